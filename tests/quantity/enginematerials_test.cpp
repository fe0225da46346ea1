// The quantity report built through the cost engine itself with the shipped cost files: the
// tendon named as the tendon master names its steel kind, the cement of the drilled hole, a
// cement that cannot be computed said on its line, and one grout volume for the quantity
// sheet and the cost of the same anchor.
#include "buildrig.h"

#include "engines/cost/costdata.h"
#include "engines/cost/gaisancalc.h"
#include "engines/cost/gaisanengine.h"
#include "masterdb/basdb.h"
#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <numbers>

using namespace buildrig;

namespace {

// A program folder with the shipped cost files, the real cost engine and its default
// settings.
struct EngineRig : Rig {
    QTemporaryDir dir;

    EngineRig()
    {
        appfolder::setAppPath(dir.path() + QStringLiteral("/"));
        QDir().mkpath(dir.path() + QStringLiteral("/AncEsty"));
        for (const char* name : {"Tanka.t160", "Bugakari.b160"})
            QFile::copy(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + QString::fromLatin1(name),
                        dir.path() + QStringLiteral("/AncEsty/") + QString::fromLatin1(name));
        Ostrel16::CostDataCache::instance().clear();
        int16_t option = 0;
        Ostrel16::GaisanEngine().Reset(d.CostSettings, option);
        d.NewGaisanCalc = [] { return std::make_shared<Ostrel16::GaisanCalc>(); };
    }
    ~EngineRig()
    {
        Ostrel16::CostDataCache::instance().clear();
        appfolder::setAppPath({});
    }

    // The productivity file without the line of `code`.
    void dropOutput(const QString& code)
    {
        const QString path = dir.path() + QStringLiteral("/AncEsty/Bugakari.b160");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&code](const QString& l) { return l.startsWith(code + QLatin1Char(',')); }),
                    lines.end());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(QLatin1Char('\n')).toUtf8());
        f.close();
        Ostrel16::CostDataCache::instance().clear();
    }
};

// The row of a table whose kind is `kind`; null when there is none.
std::shared_ptr<const QtyTables::Row> rowOf(const QtyTables::Table& t, const QString& kind)
{
    for (int r = 1; r <= t.Count(); ++r)
        if (t.Item(r)->Syubetu == kind)
            return t.Item(r);
    return nullptr;
}

// The steel kinds of the shipped tendon master (TMST rows with MT_MECODE 0) with their name
// and their first method, read from the master's SQL source.
struct SteelKind {
    int16_t code;
    int16_t method;
    QString name;
};

std::vector<SteelKind> shippedSteelKinds()
{
    QFile f(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorData/Default/dbTMST.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString sql = QString::fromUtf8(f.readAll());
    const QRegularExpression row(QStringLiteral(R"(INSERT INTO TMST \([^)]*\) VALUES \((\d+), (\d+), '([^']*)')"));
    std::vector<SteelKind> kinds;
    for (auto it = row.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const auto code = static_cast<int16_t>(m.captured(1).toInt());
        const auto method = static_cast<int16_t>(m.captured(2).toInt());
        if (method == 0) {
            kinds.push_back({code, 0, m.captured(3)});
            continue;
        }
        for (SteelKind& k : kinds)
            if (k.code == code && (k.method == 0 || method < k.method))
                k.method = method;
    }
    return kinds;
}

} // namespace

// Every steel kind of the shipped master: the quantity list's material block names the tendon
// as the master names its kind (the list once called a PC bar "複合PC鋼より線束").
TEST(QuantityThroughTheCostEngine, TheListNamesEverySteelKindAsTheMasterDoes)
{
    const std::vector<SteelKind> kinds = shippedSteelKinds();
    ASSERT_EQ(kinds.size(), 5u);
    for (const SteelKind& k : kinds) {
        SCOPED_TRACE(k.name.toStdString());
        ASSERT_GT(k.method, 0);
        EngineRig rig;
        rig.f.KouzaiCode = k.code;
        rig.f.KouhouCode = k.method;
        rig.f.KikakuCode = 0;
        rig.addType(QStringLiteral("A-1"), 4, 0.5, {10.0, U, U, U, U});
        ASSERT_TRUE(rig.build()) << (rig.messages.calls().empty() ? std::string()
                                                                   : rig.messages.calls().front().text.toStdString());
        const auto& list = *rig.d.SuuryouReport.IchiranHyouList->Item(1);
        const auto kind = rowOf(list, QStringLiteral("鋼材種別"));
        const auto steel = rowOf(list, QStringLiteral("アンカー鋼材"));
        ASSERT_TRUE(kind && steel);
        EXPECT_EQ(kind->Saibetu, k.name);
        EXPECT_EQ(steel->Saibetu, k.name);
    }
}

// The cement fills the drilled hole: 10.0 m drilled at φ90 under a 0.5 m reaction body gives
// π/4 · 0.09² · 10.0 · 1220 kg = 77.613 kg per anchor (not the 81.494 kg of 10.5 m), four
// anchors 310.452 kg in the list.
TEST(QuantityThroughTheCostEngine, CementOfTheDrilledLengthOnly)
{
    EngineRig rig;
    rig.addType(QStringLiteral("A-1"), 4, 0.5, {10.0, U, U, U, U});
    ASSERT_TRUE(rig.build());
    const auto sheet = rowOf(*rig.d.SuuryouReport.KeisanHyouList->Item(1), QStringLiteral("グラウト材(セメント)"));
    const auto listed = rowOf(*rig.d.SuuryouReport.IchiranHyouList->Item(1), QStringLiteral("グラウト材(セメント)"));
    ASSERT_TRUE(sheet && listed);
    EXPECT_EQ(sheet->SuuryouText, QStringLiteral("77.613"));
    EXPECT_EQ(listed->SuuryouText, QStringLiteral("310.452"));
}

// A productivity file without the cement per m³ keeps the cement line on every table, "－"
// with the reason, instead of dropping it.
TEST(QuantityThroughTheCostEngine, MissingCementIsSaidOnItsLine)
{
    EngineRig rig;
    rig.dropOutput(QStringLiteral("A.CEMENT"));
    rig.addType(QStringLiteral("A-1"), 4, 0.5, {10.0, U, U, U, U});
    rig.addType(QStringLiteral("A-2"), 2, 0.5, {8.0, U, U, U, U});
    ASSERT_TRUE(rig.build());
    const auto& report = rig.d.SuuryouReport;
    const std::vector<const QtyTables::Table*> tables = {report.KeisanHyouList->Item(1).get(),
                                                         report.SyuukeiHyou.get(),
                                                         report.IchiranHyouList->Item(2).get()};
    for (const QtyTables::Table* t : tables) {
        const auto cement = rowOf(*t, QStringLiteral("グラウト材(セメント)"));
        ASSERT_TRUE(cement) << t->Title.toStdString();
        EXPECT_EQ(cement->SuuryouText, QStringLiteral("－"));
        EXPECT_TRUE(cement->Bikou.contains(QStringLiteral("A.CEMENT"))) << cement->Bikou.toStdString();
    }
}

// One anchor of 10.0 m drilled at φ90: the quantity sheet's grout π/4 · 0.09² · 10.0 · (1 + 2.2)
// = 0.2036 m³ (shown 0.20) and the cost engine's grout of the same anchor, priced from the
// row the build handed it, are one volume.
TEST(QuantityThroughTheCostEngine, CostAndQuantityGiveOneGroutVolume)
{
    EngineRig rig;
    rig.addType(QStringLiteral("A-1"), 1, 0.5, {6.0, 4.0, U, U, U});
    ASSERT_TRUE(rig.build());
    const double v = std::numbers::pi / 4.0 * 0.09 * 0.09 * 10.0 * 3.2;
    EXPECT_NEAR(rig.f.WorkJyouken->AnctyouList()->item(1)->Grout(), 0.20, 1e-9);

    Ostrel16::GaisanInput& in = rig.d.GaisanInput;
    in.anc(1).AnchorsPer10m = 1.0f;
    Ostrel16::GaisanMode mode = rig.d.GaisanMode;
    mode.setWorkKind(0);
    Ostrel16::GaisanCalc calc;
    Ostrel16::GaisanResult r;
    calc.Calc(rig.d.CostSettings, mode, in, 0, r);
    EXPECT_NEAR(r.GroutVolume, v, 1e-5);
    EXPECT_NEAR(r.GroutVolume, rig.f.WorkJyouken->AnctyouList()->item(1)->Grout(), 0.005);
}

namespace {

// Every tendon of the shipped master as its SQL source lists it: the four codes and the name.
struct ShippedTendon {
    int16_t steel, method, standard, number;
    QString name;
};

std::vector<ShippedTendon> shippedTendons()
{
    QFile f(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorData/Default/dbTENDON.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString sql = QString::fromUtf8(f.readAll());
    const QRegularExpression row(
        QStringLiteral(R"(INSERT INTO TENDON \([^)]*\) VALUES \((\d+), (\d+), (\d+), (\d+), \d+, '([^']*)')"));
    std::vector<ShippedTendon> tendons;
    for (auto it = row.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        tendons.push_back({static_cast<int16_t>(m.captured(1).toInt()), static_cast<int16_t>(m.captured(2).toInt()),
                           static_cast<int16_t>(m.captured(3).toInt()), static_cast<int16_t>(m.captured(4).toInt()),
                           m.captured(5)});
    }
    return tendons;
}

// The strands a tendon's name says: "4S15.2" four, "1S21.8" one, "KP5-3" three; 0 for a bar.
int namedStrands(const QString& name)
{
    const auto lead = QRegularExpression(QStringLiteral(R"(^(\d+)S)")).match(name);
    if (lead.hasMatch())
        return lead.captured(1).toInt();
    const auto kp = QRegularExpression(QStringLiteral(R"(^KP\d-(\d+)$)")).match(name);
    return kp.hasMatch() ? kp.captured(1).toInt() : 0;
}

} // namespace

// Every tendon of the shipped master, through the quantity conditions, the cost row and the
// cost engine: the strand count is the tendon's own (1S21.8 one strand, not four) and the
// strands' length is the tendon length times that count. The tendon length is the same for
// every tendon: 10.0 m drilled under a 0.5 m body is an anchor of 10.5 m, with 1.5 m of extra
// length a tendon of 12.0 m (1S21.8: 12.0 m of strand, not 48.0 m).
TEST(QuantityThroughTheCostEngine, EveryTendonOfTheMasterCountsItsOwnStrands)
{
    const std::vector<ShippedTendon> tendons = shippedTendons();
    ASSERT_GT(tendons.size(), 400u);
    EngineRig rig;
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    ASSERT_TRUE(basDB::EnsureDefaultDatabases());
    rig.addType(QStringLiteral("A-1"), 2, 0.5, {10.0, U, U, U, U});
    const quantity::SuuryouBuildSteps steps = quantity::WindowBuildSteps();
    int strandTendons = 0;
    QString tendonLength;
    for (const ShippedTendon& t : tendons) {
        SCOPED_TRACE(QStringLiteral("%1/%2/%3 %4").arg(t.steel).arg(t.method).arg(t.standard).arg(t.name).toStdString());
        rig.f.KouzaiCode = t.steel;
        rig.f.KouhouCode = t.method;
        rig.f.KikakuCode = t.standard;
        rig.f.YobinaCode = t.number;
        rig.tendon = {};
        ASSERT_EQ(steps.tendonValues(rig.f, rig.tendon), -1);
        ASSERT_TRUE(rig.build());
        const int n = namedStrands(t.name);
        const auto& sheet = *rig.d.SuuryouReport.KeisanHyouList->Item(1);
        const auto steel = rowOf(sheet, QStringLiteral("アンカー鋼材"));
        const auto strands = rowOf(sheet, QStringLiteral("より線"));
        ASSERT_TRUE(steel);
        if (tendonLength.isEmpty())
            tendonLength = steel->SuuryouText;
        EXPECT_EQ(steel->SuuryouText, tendonLength);
        if (t.steel == 1 || t.steel == 4) {
            ++strandTendons;
            ASSERT_GT(n, 0);
            EXPECT_EQ(rig.d.GaisanInput.anc(1).SteelCount, n);
            ASSERT_TRUE(strands);
            EXPECT_EQ(strands->Saibetu, QString::number(n) + QStringLiteral("本"));
            EXPECT_NEAR(strands->Suuryou, n * steel->Suuryou, 1e-3);
        } else {
            // A bar has no strands: no strand line, or one without a quantity.
            EXPECT_EQ(n, 0);
            EXPECT_TRUE(!strands || strands->SuuryouText == QStringLiteral("－"));
        }
    }
    EXPECT_EQ(tendonLength, QStringLiteral("12.000"));
    EXPECT_GT(strandTendons, 300);
    appfolder::setAssetsPath({});
}
