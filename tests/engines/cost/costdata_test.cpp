// Cost data files, their checks, the parse-once cache, the defaults of the cost settings and
// the pending DDE reply.
#include "costfixture.h"
#include "fifoguard.h"
#include "testsupport.h"

#include "engines/cost/costfileedit.h"
#include "engines/cost/gaisancalc.h"

#include "platform/vbnum.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace Ostrel16;

namespace {

uint8_t tankaValid(const GaisanEngine& e)
{
    uint8_t v = 99;
    e.IsTankaFileValid(v);
    return v;
}

uint8_t bugakariValid(const GaisanEngine& e)
{
    uint8_t v = 99;
    e.IsBugakariFileValid(v);
    return v;
}

} // namespace

TEST_F(CostTest, FileChecksByNameAndEdition)
{
    struct Case {
        const char* unitPriceFile;
        const char* productivityFile;
        uint8_t tanka;
        uint8_t bugakari;
    };
    const Case cases[] = {
        {"Tanka.t160", "Bugakari.b160", 1, 1},
        {"Tanka_H29.t160", "Bugakari_H29.b160", 0, 0}, // older edition
        {"Tanka_kind.t160", "Tanka.t160", 0, 0},       // each names the other kind
        {"Tanka_badrow.t160", "Bugakari.b160", 0, 1},  // a malformed item line
        {"Missing.t160", "Missing.b160", 0, 0},
        {"", "", 0, 0},
        {"../AncEsty/Tanka.t160", "sub/Bugakari.b160", 0, 0}, // names with a folder part
    };
    for (const Case& c : cases) {
        settings_.setUnitPriceFile(QString::fromUtf8(c.unitPriceFile));
        settings_.setProductivityFile(QString::fromUtf8(c.productivityFile));
        engine_.SetSettings(settings_);
        EXPECT_EQ(tankaValid(engine_), c.tanka) << c.unitPriceFile;
        EXPECT_EQ(bugakariValid(engine_), c.bugakari) << c.productivityFile;
        EXPECT_EQ(engine_.TankaFileProblems().isEmpty(), c.tanka == 1) << c.unitPriceFile;
    }
}

TEST_F(CostTest, ChecksUseTheSettingsLastHandedOver)
{
    settings_.setUnitPriceFile(QStringLiteral("Tanka_H29.t160"));
    engine_.SetSettings(settings_);
    settings_.setUnitPriceFile(QStringLiteral("Tanka.t160")); // not handed over
    EXPECT_EQ(tankaValid(engine_), 0);
    engine_.SetSettings(settings_);
    EXPECT_EQ(tankaValid(engine_), 1);
}

TEST_F(CostTest, ProblemsNameTheLineAndTheEdition)
{
    const auto bad = CostDataCache::instance().file(costDir() + QStringLiteral("Tanka_badrow.t160"));
    ASSERT_EQ(bad->errors().size(), 2);
    EXPECT_TRUE(bad->errors()[0].contains(QStringLiteral("abc")));
    EXPECT_TRUE(bad->errors()[1].contains(QStringLiteral("6列")));
    // The well-formed lines are still read; the file as a whole is not valid.
    EXPECT_EQ(bad->value(QStringLiteral("A.GROUT")), 50000.0);
    EXPECT_FALSE(bad->isValid(kKindUnitPrice));

    settings_.setUnitPriceFile(QStringLiteral("Tanka_H29.t160"));
    engine_.SetSettings(settings_);
    const QStringList p = engine_.TankaFileProblems();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("H30年度版ではありません(H29)")));
}

// The engine says what is wrong with a file that is set but unusable: the file's path, the
// line (counted in the file as written, comments and blank lines included) and the value.
TEST_F(CostTest, ProblemsOfTheEngineNameTheFileTheLineAndTheValue)
{
    QFile f(costDir() + QStringLiteral("Tanka_badrow.t160"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    int abcLine = 0;
    for (int i = 0; i < lines.size() && abcLine == 0; ++i)
        if (lines[i].contains(QStringLiteral(",abc,")))
            abcLine = i + 1;
    ASSERT_GT(abcLine, 0);

    settings_.setUnitPriceFile(QStringLiteral("Tanka_badrow.t160"));
    engine_.SetSettings(settings_);
    const QStringList p = engine_.TankaFileProblems();
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].startsWith(costDir() + QStringLiteral("Tanka_badrow.t160 "))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("%1行目").arg(abcLine))) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("\"abc\""))) << p[0].toStdString();
    EXPECT_TRUE(p[1].contains(QStringLiteral("%1行目").arg(abcLine + 1))) << p[1].toStdString();
    // Through the interface the program holds.
    const IGaisanEngine& asProgram = engine_;
    EXPECT_EQ(asProgram.TankaFileProblems(), p);
    EXPECT_TRUE(asProgram.BugakariFileProblems().isEmpty());
}

TEST(CostDataFile, ParsesTheFormat)
{
    const QString text = QStringLiteral("\xFEFF# comment\r\n"
                                        "TELVOR-ANCESTY , TANKA , 1\r\n"
                                        "\r\n"
                                        "EDITION,H30\r\n"
                                        "CODE,NAME,SPEC,UNIT,VALUE,SOURCE\r\n"
                                        "# a comment between items\r\n"
                                        " A.X , 名称 , 規格 , m , 12.5 , 出典 \r\n"
                                        "A.Y,名称,,m,,出典\r\n");
    const CostDataFile f = CostDataFile::parse(text);
    EXPECT_TRUE(f.errors().isEmpty()) << f.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(f.isValid(kKindUnitPrice));
    EXPECT_FALSE(f.isValid(kKindProductivity));
    EXPECT_EQ(f.itemCount(), 2);
    ASSERT_NE(f.item(QStringLiteral("A.X")), nullptr);
    EXPECT_EQ(f.item(QStringLiteral("A.X"))->name, QStringLiteral("名称"));
    EXPECT_EQ(f.item(QStringLiteral("A.X"))->line, 7);
    EXPECT_EQ(f.value(QStringLiteral("A.X")), 12.5);
    EXPECT_EQ(f.value(QStringLiteral("A.Y")), std::nullopt); // listed without a value
    EXPECT_EQ(f.value(QStringLiteral("A.Z")), std::nullopt); // not listed
}

TEST(CostDataFile, RejectsMalformedFiles)
{
    const QString head = QStringLiteral("TELVOR-ANCESTY,TANKA,1\nEDITION,H30\nCODE,NAME,SPEC,UNIT,VALUE,SOURCE\n");
    struct Case {
        QString text;
        const char* what;
    };
    const Case cases[] = {
        {QString(), "empty file"},
        {QStringLiteral("TANKA,1\nEDITION,H30\nCODE,NAME,SPEC,UNIT,VALUE,SOURCE\n"), "no identity"},
        {QStringLiteral("TELVOR-ANCESTY,TANKA,2\nEDITION,H30\nCODE,NAME,SPEC,UNIT,VALUE,SOURCE\n"), "format 2"},
        {QStringLiteral("TELVOR-ANCESTY,TANKA,1\nCODE,NAME,SPEC,UNIT,VALUE,SOURCE\n"), "no edition line"},
        {QStringLiteral("TELVOR-ANCESTY,TANKA,1\nEDITION,H30\nCODE,NAME,UNIT,VALUE,SOURCE\n"), "wrong columns"},
        {head + QStringLiteral("A.X,n,s,m,-5,src\n"), "negative value"},
        {head + QStringLiteral("A.X,n,s,m,1e999,src\n"), "infinite value"},
        {head + QStringLiteral("A.X,n,s,m,5,\n"), "no source"},
        {head + QStringLiteral(",n,s,m,5,src\n"), "no code"},
        {head + QStringLiteral("A.X,n,s,m,5,src\nA.X,n,s,m,6,src\n"), "duplicate code"},
    };
    for (const Case& c : cases) {
        const CostDataFile f = CostDataFile::parse(c.text);
        EXPECT_FALSE(f.isValid(kKindUnitPrice)) << c.what;
        EXPECT_FALSE(f.errors().isEmpty()) << c.what;
    }
}

TEST_F(CostTest, FilesAreParsedOncePerRun)
{
    auto& cache = CostDataCache::instance();
    twoRowPattern();
    GaisanResult r;
    for (int call = 0; call < 3; ++call) {
        GaisanCalc calc; // a new object per request, as the callers make them
        calc.Calc(settings_, mode_, input_, 0, r);
        engine_.SetSettings(settings_);
        EXPECT_EQ(tankaValid(engine_), 1);
    }
    EXPECT_EQ(cache.parseCount(), 2); // the unit-price file and the productivity file

    // A changed file is read again, once.
    QFile f(costDir() + QStringLiteral("Tanka.t160"));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    GaisanCalc calc;
    calc.Calc(settings_, mode_, input_, 0, r);
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(cache.parseCount(), 3);
}

TEST_F(CostTest, ADeletedFileIsNoLongerUsed)
{
    twoRowPattern();
    GaisanCalc calc;
    GaisanResult r;
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_GT(r.AnchorCost, 0);
    ASSERT_TRUE(QFile::remove(costDir() + QStringLiteral("Tanka.t160")));
    calc.Calc(settings_, mode_, input_, 0, r);
    EXPECT_EQ(r.AnchorCost, kNoAmount);
    engine_.SetSettings(settings_);
    EXPECT_EQ(tankaValid(engine_), 0);
}

TEST(GaisanEngine, ResetFillsEveryFieldWithTheDefaults)
{
    GaisanEngine e;
    GaisanSettings s;
    // Start from a record full of other values: every byte must come from the reset.
    testsupport::fillEveryStoredByte(s, char(0x0B), QStringLiteral("x"));
    int16_t option = -1;
    e.Reset(s, option);
    EXPECT_EQ(option, -1);

    GaisanSettings expected;
    expected.setProductivityFile(QStringLiteral("Bugakari.b160"));
    expected.setUnitPriceFile(QStringLiteral("Tanka.t160"));
    expected.setMaintenanceSetting(50);
    expected.setConstructionDaysOn(-1);
    expected.setUnusedSingle(vb::kUnsetSingle);
    expected.setRelocationLength(vb::kUnsetDouble);
    expected.setScaffoldWidth(vb::kUnsetDouble);
    expected.setScaffoldHeight(vb::kUnsetDouble);
    EXPECT_TRUE(s == expected);
    EXPECT_EQ(s.fileImage(), expected.fileImage());
    // A new engine works with the defaults.
    EXPECT_TRUE(e.Settings() == expected);
}

TEST(GaisanEngine, DdeReplyRoundTrip)
{
    GaisanEngine e;
    EXPECT_EQ(e.GetDdeReply(), QString());
    const QString texts[] = {
        QStringLiteral("DIALOGOK"),
        QStringLiteral("DIALOGRETURN,1,0,Tanka.t160,Bugakari.b160"),
        QStringLiteral("123456,削孔,単管 φ90 粘性土・砂質土,m,76,10000,760000,,[EOF],") + QChar(0),
        QString(),
    };
    for (const QString& t : texts) {
        e.SetDdeReply(t);
        EXPECT_EQ(e.GetDdeReply(), t);
        EXPECT_EQ(e.GetDdeReply().size(), t.size());
    }
    int16_t flag = -1;
    e.SetDdeServerFlag(flag);
    EXPECT_EQ(e.DdeServerFlag(), -1);
}

TEST(GaisanEngine, SettingExchangeGivesBackSettingsAndRows)
{
    GaisanEngine e;
    GaisanSettings s;
    int16_t option = 0;
    e.Reset(s, option);
    s.setMaintenanceOn(-1);
    e.SetSettings(s);
    const std::vector<GaisanCostRow> slope = {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), 1, 2, 5, 10},
                                              {QStringLiteral("d"), {}, {}, 3, 4, -1, -1}};
    const std::vector<GaisanCostRow> retaining = {{QStringLiteral("e"), {}, {}, 5, 6, 7, 8}};
    e.SettingExchange(slope, retaining);
    e.ExchangeRows(0)[1].Value3 = 3; // as the screen edits it
    GaisanSettings back;
    e.SettingExchange(back);
    EXPECT_TRUE(back == s);
    GaisanCostRow row;
    e.SettingExchange(0, 1, row);
    EXPECT_EQ(row.Value3, 3);
    e.SettingExchange(1, 0, row);
    EXPECT_TRUE(row == retaining[0]);
    EXPECT_THROW(e.SettingExchange(1, 1, row), vb::VbError);
    EXPECT_THROW(e.SettingExchange(2, 0, row), vb::VbError);
}

// A cost file larger than any cost file is refused by its size, unread: the engine finds it
// invalid and says why, naming the file; the converter's reader refuses it the same way. A file
// at the limit is read.
TEST_F(CostTest, AFileLargerThanAnyCostFileIsRefusedUnreadAndTold)
{
    const QByteArray head = testsupport::readFile(costDir() + QStringLiteral("Tanka.t160"));
    const QString huge = costDir() + QStringLiteral("Huge.t160");
    testsupport::writeSparseFile(huge, head, qint64(1) << 30);
    settings_.setUnitPriceFile(QStringLiteral("Huge.t160"));
    engine_.SetSettings(settings_);
    EXPECT_EQ(tankaValid(engine_), 0);
    const QStringList p = engine_.TankaFileProblems();
    ASSERT_FALSE(p.isEmpty());
    EXPECT_EQ(p[0], huge + QStringLiteral(" 大きすぎるため読み込めません（4,194,304 バイトを超えています）。"));

    QString error;
    CostFileText text;
    EXPECT_FALSE(text.load(huge, error));
    EXPECT_EQ(error,
              QStringLiteral("ファイル「") + huge + QStringLiteral("」は大きすぎるため読み込めません（4,194,304 バイトを超えています）。"));

    // At the limit: read (the zeros after the items are no item line, so the file is read and
    // found wanting on its own terms, not refused by its size).
    const QString atLimit = costDir() + QStringLiteral("Limit.t160");
    testsupport::writeSparseFile(atLimit, head, kMaxCostFileBytes);
    const auto read = CostDataCache::instance().file(atLimit);
    EXPECT_TRUE(read->exists());
    EXPECT_GT(read->itemCount(), 0);
}

// A FIFO in a cost file's place is refused at once, unopened: the converter's reader names it
// and says what it is; the engine finds no file there.
TEST_F(CostTest, AFifoInACostFilesPlaceIsRefusedAtOnce)
{
    const QString pipe = costDir() + QStringLiteral("Pipe.t160");
    testsupport::FifoGuard fifo(pipe);
    ASSERT_TRUE(fifo.made());
    QString error;
    CostFileText text;
    EXPECT_FALSE(text.load(pipe, error));
    EXPECT_EQ(error, QStringLiteral("ファイル「") + pipe + QStringLiteral("」は通常のファイルではありません（FIFO、デバイスなど）。"));
    EXPECT_FALSE(CostDataCache::instance().file(pipe)->exists());
    EXPECT_FALSE(fifo.rescued());
}
