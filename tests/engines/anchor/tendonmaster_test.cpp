// The tendon master read from database files, and the engine designing with it.
#include "anchor_support.h"

#include "platform/appfolder.h"
#include "masterdb/basdb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <numbers>

using namespace anchortest;
using Ostrel16::AncCalc;

namespace {

// Runs statements on a new database file.
void makeDb(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("tendonmaster_test");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A folder with the three master files: kind 1 (strands) with method 10 and two standards,
// the second of which takes its drilling diameters from column 2; kind 3 (deformed bars).
void makeMasterFolder(const QString& dir, bool withName = true)
{
    makeDb(dir + QStringLiteral("/dbTMST.sqlite"),
           {QStringLiteral("CREATE TABLE TMST (MT_CODE INTEGER, MT_MECODE INTEGER, MT_MENAME TEXT, MT_DLTFLG TEXT, "
                           "MT_STANUM INTEGER, MT_STANAME1 TEXT, MT_STANAME2 TEXT, MT_STANAME3 TEXT, MT_STANAME4 TEXT, "
                           "MT_STANAME5 TEXT, MT_STANAME6 TEXT, MT_STANAME7 TEXT, MT_SAKUF1 INTEGER, MT_SAKUF2 INTEGER, "
                           "MT_SAKUF3 INTEGER, MT_SAKUF4 INTEGER, MT_SAKUF5 INTEGER, MT_SAKUF6 INTEGER, MT_SAKUF7 INTEGER)"),
            QStringLiteral("INSERT INTO TMST (MT_CODE, MT_MECODE, MT_MENAME, MT_DLTFLG, MT_STANUM) "
                           "VALUES (1, 0, 'PC鋼より線', '0', 1)"),
            QStringLiteral("INSERT INTO TMST (MT_CODE, MT_MECODE, MT_MENAME, MT_DLTFLG, MT_STANUM, MT_STANAME1, "
                           "MT_STANAME2, MT_SAKUF1, MT_SAKUF2) VALUES (1, 10, '永久アンカー（標準型）', '0', 2, "
                           "'φ12.7', 'φ15.2', 0, 1)"),
            QStringLiteral("INSERT INTO TMST (MT_CODE, MT_MECODE, MT_MENAME, MT_DLTFLG, MT_STANUM) "
                           "VALUES (3, 0, '異形棒鋼', '0', 1)"),
            QStringLiteral("INSERT INTO TMST (MT_CODE, MT_MECODE, MT_MENAME, MT_DLTFLG, MT_STANUM, MT_STANAME1, "
                           "MT_SAKUF1) VALUES (3, 1, '鉄筋挿入アンカー', '0', 1, 'SD345', 0)")});
    QStringList tendon = {QStringLiteral(
        "CREATE TABLE TENDON (TD_CODE INTEGER, TD_MECODE INTEGER, TD_STCODE INTEGER, TD_NUM INTEGER, TD_NAME TEXT, "
        "TD_DIAMETER REAL, TD_SYUTYOU REAL, TD_TENLD REAL, TD_TENLDSI REAL, TD_SURLD REAL, TD_SURLDSI REAL, "
        "TD_REMAIN INTEGER, TD_PLTLEG1 REAL, TD_PLTTHK1 REAL, TD_SAKU1 INTEGER, TD_SAKU2 INTEGER, TD_SAKU3 INTEGER, "
        "TD_SAKU4 INTEGER, TD_SAKU5 INTEGER)")};
    // φ15.2: rows inserted out of order, 1 to 4 strands; drilling column 2 holds the diameters
    // that count (column 1 a smaller one that must not be taken).
    for (int n : {3, 1, 4, 2}) {
        tendon << QStringLiteral("INSERT INTO TENDON VALUES (1, 10, 1, %1, '%2S15.2', 15.2, %3, 0, %4, 0, %5, 1000, "
                                 "%6, 19, 50, %7, 0, 0, 0)")
                      .arg(n - 1)
                      .arg(n)
                      .arg(n * std::numbers::pi * 15.2)
                      .arg(n * 261000)
                      .arg(n * 222000)
                      .arg(200 + 10 * n)
                      .arg(drillFor(n));
    }
    tendon << QStringLiteral("INSERT INTO TENDON VALUES (1, 10, 0, 0, '1S12.7', 12.7, 39.9, 0, 183000, 0, 156000, "
                             "1000, 200, 19, 90, 115, 0, 0, 0)");
    tendon << QStringLiteral("INSERT INTO TENDON VALUES (3, 1, 0, 0, 'D32', 31.8, 100, 0, 389158, 0, 273999, 500, "
                             "0, 0, 90, 0, 0, 0, 0)");
    makeDb(dir + QStringLiteral("/dbTENDON.sqlite"), tendon);
    if (withName) {
        makeDb(dir + QStringLiteral("/dbNAME.sqlite"),
               {QStringLiteral("CREATE TABLE NAME (NM_CODE INTEGER, NM_MECODE INTEGER, NM_PLATE1 TEXT, NM_PLATE2 TEXT)"),
                QStringLiteral("INSERT INTO NAME VALUES (1, 10, '18N/mm2', '24N/mm2')")});
    }
}

TEST(TendonMasterDb, SeriesOfASpecification)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    makeMasterFolder(dir.path());
    QString error;
    auto master = Ostrel16::loadTendonMaster(dir.path(), &error);
    ASSERT_TRUE(master) << error.toStdString();
    EXPECT_EQ(master->count(), 3);

    const Ostrel16::TendonSeries* s = master->series(1, 10, 1);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->kindName, QStringLiteral("PC鋼より線"));
    EXPECT_EQ(s->methodName, QStringLiteral("永久アンカー（標準型）"));
    EXPECT_EQ(s->standardName, QStringLiteral("φ15.2"));
    EXPECT_EQ(s->plateKind, QStringLiteral("18N/mm2"));
    EXPECT_EQ(s->bondClass, Ostrel16::standard::BondClass::Strand);
    EXPECT_EQ(s->anchorClass, 0);
    ASSERT_EQ(s->tendons.size(), 4u);
    for (int n = 1; n <= 4; ++n) {
        const Ostrel16::TendonRow& t = s->tendons[static_cast<size_t>(n - 1)];
        SCOPED_TRACE(n);
        EXPECT_EQ(t.name, QStringLiteral("%1S15.2").arg(n));
        EXPECT_EQ(t.number, n - 1);
        EXPECT_DOUBLE_EQ(t.tus, 261.0 * n); // N → kN
        EXPECT_DOUBLE_EQ(t.tys, 222.0 * n);
        EXPECT_EQ(t.strands, n);
        EXPECT_EQ(t.drillDiameter, drillFor(n)); // the standard's column 2
        EXPECT_EQ(t.extraLength, 1000);
        EXPECT_EQ(t.plateSide, 200 + 10 * n);
        EXPECT_FLOAT_EQ(t.plateThickness, 19.0f);
    }
    const Ostrel16::TendonSeries* small = master->series(1, 10, 0);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->standardName, QStringLiteral("φ12.7"));
    EXPECT_EQ(small->tendons[0].drillDiameter, 90); // column 1

    const Ostrel16::TendonSeries* bars = master->series(3, 1, 0);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->bondClass, Ostrel16::standard::BondClass::DeformedBar);
    EXPECT_EQ(bars->anchorClass, 1);
    EXPECT_EQ(bars->tendons[0].strands, 1);
    EXPECT_EQ(bars->plateKind, QString());

    EXPECT_EQ(master->series(1, 10, 2), nullptr);
}

TEST(TendonMasterDb, NameFileIsOptional)
{
    QTemporaryDir dir;
    makeMasterFolder(dir.path(), false);
    auto master = Ostrel16::loadTendonMaster(dir.path());
    ASSERT_TRUE(master);
    EXPECT_EQ(master->series(1, 10, 1)->plateKind, QString());
}

TEST(TendonMasterDb, MissingFileGivesNoMaster)
{
    QTemporaryDir dir;
    makeMasterFolder(dir.path());
    QFile::remove(dir.path() + QStringLiteral("/dbTENDON.sqlite"));
    QString error;
    EXPECT_FALSE(Ostrel16::loadTendonMaster(dir.path(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("dbTENDON.sqlite")));
    // the file is not created by the attempt
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/dbTENDON.sqlite")));
}

TEST(TendonMasterDb, TableWithoutTheColumnsGivesNoMaster)
{
    QTemporaryDir dir;
    makeMasterFolder(dir.path());
    QFile::remove(dir.path() + QStringLiteral("/dbTMST.sqlite"));
    makeDb(dir.path() + QStringLiteral("/dbTMST.sqlite"), {QStringLiteral("CREATE TABLE TMST (MT_CODE INTEGER)")});
    QString error;
    EXPECT_FALSE(Ostrel16::loadTendonMaster(dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());
}

// The engine loads the master once from its folders and designs with it.
TEST(TendonMasterDb, EngineLoadsTheMasterDatabases)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("TelvorData/AncDB00"));
    makeMasterFolder(dir.path() + QStringLiteral("/TelvorData/AncDB00"));

    AncCalc engine;
    engine.SetAppPath(dir.path() + QStringLiteral("/"));
    engine.SetDataFolder(dir.path() + QStringLiteral("\\TelvorData\\"));
    engine.SetDBFolder(QStringLiteral("AncDB00\\"));
    int16_t ok = 0;
    engine.LoadMasterDB(ok);
    ASSERT_EQ(ok, -1) << engine.LastError().toStdString();

    AncDesignRecord r = exampleRecord();
    runCase(engine, r);
    ASSERT_EQ(engine.ResultCount(), 1);
    const KekkaRecord k = results(engine)[0];
    EXPECT_EQ(k.tendonName(), QStringLiteral("4S15.2"));
    EXPECT_NEAR(k.la(), 6.544, 0.005);

    // A failed reload keeps the master in use.
    engine.SetDBFolder(QStringLiteral("nowhere"));
    engine.LoadMasterDB(ok);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(engine.LastError().isEmpty());
    runCase(engine, r);
    EXPECT_EQ(results(engine)[0].tendonName(), QStringLiteral("4S15.2"));
}

// The master databases that ship with the program, built into a temporary program folder.
std::shared_ptr<Ostrel16::MemoryTendonMaster> shippedMaster(const QTemporaryDir& dir)
{
    appfolder::setAppPath(dir.path() + QStringLiteral("/"));
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    QStringList failed;
    const bool provisioned = basDB::EnsureDefaultDatabases(&failed);
    appfolder::setAppPath({});
    appfolder::setAssetsPath({});
    EXPECT_TRUE(provisioned) << failed.join(QLatin1Char(',')).toStdString();
    QString error;
    auto master = Ostrel16::loadTendonMaster(dir.path() + QStringLiteral("/TelvorData/AncDB00"), &error);
    EXPECT_TRUE(master) << error.toStdString();
    return master;
}

// Every tendon of the shipped master can be designed with, and the worked example finds 4S15.2
// in the 135 mm hole registered for it: la = 567.42 × 2.5 / (π × 135 × 0.6) = 5.575 m; the
// apparent perimeter of four strands in a ring is U = π × 15.2 × (1 + 1/sin 45°) = 115.3 mm, so
// lsa = 567.42 / (115.3 × 0.8) = 6.151 m governs and La = 6.5 m.
TEST(TendonMasterDb, ShippedMasterDatabases)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto master = shippedMaster(dir);
    ASSERT_TRUE(master);
    EXPECT_GT(master->count(), 10);
    master->forEach([](const Ostrel16::TendonSeries& s) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(s.group).arg(s.method).arg(s.type).toStdString());
        EXPECT_FALSE(s.methodName.isEmpty());
        EXPECT_FALSE(s.tendons.empty());
        for (const Ostrel16::TendonRow& t : s.tendons) {
            EXPECT_GT(t.tys, 0.0) << t.name.toStdString();
            EXPECT_GE(t.tus, t.tys) << t.name.toStdString();
            EXPECT_GT(t.perimeter, 0.0) << t.name.toStdString();
            EXPECT_GT(t.drillDiameter, 0) << t.name.toStdString();
            // The strands are the tendon's own: "4S15.2" four, "1S21.8" (a 19-wire strand) one,
            // "KP5-3" three; a bar is one.
            const QRegularExpressionMatch lead = QRegularExpression(QStringLiteral("^(\\d+)S")).match(t.name);
            const QRegularExpressionMatch kp = QRegularExpression(QStringLiteral("^KP\\d-(\\d+)$")).match(t.name);
            const int named = lead.hasMatch() ? lead.captured(1).toInt() : kp.hasMatch() ? kp.captured(1).toInt() : 1;
            EXPECT_EQ(t.strands, named) << t.name.toStdString();
        }
    });

    AncCalc engine;
    engine.SetMaster(master);
    AncDesignRecord r = exampleRecord();
    runCase(engine, r);
    ASSERT_EQ(engine.ResultCount(), 1);
    const KekkaRecord k = results(engine)[0];
    EXPECT_EQ(k.tendonName(), QStringLiteral("4S15.2"));
    EXPECT_EQ(k.strandCount(), 4);
    // The per-tendon record the cost rows count from carries the same strands.
    std::vector<AncTendonResult> records(2);
    engine.GetAncRecords(records);
    EXPECT_EQ(records[1].strandCount(), 4);
    EXPECT_DOUBLE_EQ(k.drillDiameter(), 135.0);
    EXPECT_NEAR(k.perimeter(), 115.3, 1e-9);
    EXPECT_NEAR(k.la(), 5.575, 0.005);
    EXPECT_NEAR(k.lsa(), 6.151, 0.005);
    EXPECT_FLOAT_EQ(k.bondLength(), 6.5f);
    EXPECT_DOUBLE_EQ(k.tus(), 1044.0);
    EXPECT_DOUBLE_EQ(k.tys(), 888.0);
}

// The bond perimeter of a multi-strand tendon is the apparent perimeter of the bundle, the
// circle around n strands of diameter d laid in a ring, π·d·(1 + 1/sin(π/n)); one strand π·d
// and two strands 2π·d, where the outline and the sum of the strand perimeters agree. Every
// strand row of the shipped master keeps to it (the KP rows carry their maker's own values).
TEST(TendonMasterDb, ShippedStrandRowsTakeTheApparentPerimeter)
{
    QTemporaryDir dir;
    auto master = shippedMaster(dir);
    ASSERT_TRUE(master);
    int checked = 0;
    master->forEach([&checked](const Ostrel16::TendonSeries& s) {
        if (s.group != 1 || s.method == 18)
            return;
        for (const Ostrel16::TendonRow& t : s.tendons) {
            SCOPED_TRACE(QStringLiteral("%1/%2/%3 %4").arg(s.group).arg(s.method).arg(s.type).arg(t.name).toStdString());
            const int n = t.strands;
            const double d = t.diameter;
            const double expected = n == 1 ? std::numbers::pi * d
                                           : std::numbers::pi * d * (1.0 + 1.0 / std::sin(std::numbers::pi / n));
            EXPECT_NEAR(t.perimeter, expected, 0.05);
            EXPECT_LE(t.perimeter, n * std::numbers::pi * d + 0.05); // never more than the strands' own
            if (n >= 3)
                ++checked;
        }
    });
    EXPECT_GT(checked, 250); // the rows of 3 to 12 strands of every method and standard
}

// 12 strands of 15.2 mm, permanent anchor, Td = its own Ta = 12 × 156.6 = 1879.2 kN: the ring
// is D = 15.2 × (1 + 1/sin 15°) = 73.93 mm, U = 232.3 mm, lsa = 1879.2 / (232.3 × 0.8) =
// 10.112 m (with the sum 12π × 15.2 = 573.0 mm it would be 4.10 m): La 10.5 m is over the
// 10 m limit.
TEST(TendonMasterDb, TwelveStrandTendonBondsOverItsApparentPerimeter)
{
    QTemporaryDir dir;
    auto master = shippedMaster(dir);
    ASSERT_TRUE(master);
    AncCalc engine;
    engine.SetMaster(master);
    AncDesignRecord r = exampleRecord();
    r.setTdSiteiFlag(-1);
    r.setTdSitei(1879.2f);
    r.setSkinFriction(1, 2.0f); // hard ground: the tendon bond governs
    runCase(engine, r);
    ASSERT_EQ(engine.ResultCount(), 1);
    const KekkaRecord k = results(engine)[0];
    EXPECT_EQ(k.tendonName(), QStringLiteral("12S15.2"));
    EXPECT_EQ(k.strandCount(), 12);
    EXPECT_NEAR(k.perimeter(), 232.3, 1e-9);
    EXPECT_NEAR(k.lsa(), 10.112, 0.005);
    EXPECT_FLOAT_EQ(k.bondLength(), 10.5f);
    EXPECT_EQ(k.overLimitFlag(), -1);
    EXPECT_EQ(k.status(), KekkaStatus::LaOutOfRange);
}

// The strand count of a tendon comes from its own master row: its tensile load over the strand
// load of its standard, else the count its name gives; the KP rows (diameter 0) included.
TEST(TendonMasterDb, StrandCountsComeFromTheRows)
{
    QTemporaryDir dir;
    auto master = shippedMaster(dir);
    ASSERT_TRUE(master);
    const struct {
        int16_t group, method, type, number;
        const char* name;
        int16_t strands;
    } cases[] = {
        {1, 18, 0, 6, "KP5-7", 7}, {1, 18, 1, 2, "KP6-3", 3},  {1, 18, 0, 0, "KP5-1", 1},
        {1, 10, 1, 11, "12S15.2", 12}, {1, 4, 0, 5, "6S9.5", 6}, {4, 1, 0, 2, "1S21.8", 1},
        {2, 1, 0, 1, "φ26", 1},      {3, 2, 0, 0, "D22", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ostrel16::TendonSeries* s = master->series(c.group, c.method, c.type);
        ASSERT_TRUE(s);
        ASSERT_LT(static_cast<size_t>(c.number), s->tendons.size());
        const Ostrel16::TendonRow& t = s->tendons[static_cast<size_t>(c.number)];
        EXPECT_EQ(t.name, QString::fromUtf8(c.name));
        EXPECT_EQ(t.strands, c.strands);
    }
}

TEST(TendonMaster, StrandCountOfARow)
{
    const struct {
        double tus, strandTus;
        const char* name;
        int16_t strands;
    } cases[] = {
        {1281000, 183000, "KP5-7", 7},     // the loads decide
        {1827000, 261000, "x", 7},         // the name is not needed
        {1827000, 261000, "3S15.2", 7},    // the loads win over a name that says otherwise
        {1000000, 261000, "3S15.2", 3},    // loads that are no whole multiple: the name
        {0, 0, "12S15.2", 12},             // no loads: the leading count
        {0, 0, "KP6-5", 5},                // no loads: the trailing count
        {0, 0, "φ23", 1},                  // nothing tells: one
        {0, 0, "", 1},
        {std::nan(""), 261000, "4S15.2", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ostrel16::strandCountOf(c.tus, c.strandTus, QString::fromUtf8(c.name)), c.strands);
    }
}

TEST(TendonMaster, BondClassOfKindNames)
{
    using Ostrel16::standard::BondClass;
    EXPECT_EQ(Ostrel16::bondClassOfKind(QStringLiteral("PC鋼より線")), BondClass::Strand);
    EXPECT_EQ(Ostrel16::bondClassOfKind(QStringLiteral("PC鋼より線（19本より）")), BondClass::Strand);
    EXPECT_EQ(Ostrel16::bondClassOfKind(QStringLiteral("異形棒鋼")), BondClass::DeformedBar);
    EXPECT_EQ(Ostrel16::bondClassOfKind(QStringLiteral("PC鋼棒")), BondClass::PlainBar);
}

} // namespace
