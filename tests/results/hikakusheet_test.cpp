// The comparison workbook written from the shipped template, read back by openpyxl
// (tests/tools/check_xlsx.py) and by our own template reader: sheets of three proposals, the
// cost block with its copied rows and sentinels, the placeholders and pictures, and every
// failure and cancel with what it leaves behind. Cost lists: tests/fixtures/gen_proposals.py.
#include "speakingnotices.h"
#include "results/hikakusheet.h"

#include "engines/cost/gaisantable.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "results/xlsxtemplate.h"
#include "testsupport.h"
#include "xlsx_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <map>

#include <gtest/gtest.h>

namespace {

using outputs::Outcome;

// The paths are fixed at build time, so the tests use the shipped template and product pictures
// themselves and notice a change to either.
const QString kAssets = QStringLiteral(TELVOR_ASSETS_DIR);

// Reads the tab-separated fixture line by line. A line starting with "table" opens a new list
// under the name in its second column, and each other line adds one row to the list opened last. A
// "table" line must therefore come before the first row, because `current` is null until then.
std::map<QString, std::shared_ptr<Ostrel16::GaisanTable>> costLists()
{
    std::map<QString, std::shared_ptr<Ostrel16::GaisanTable>> out;
    std::shared_ptr<Ostrel16::GaisanTable> current;
    for (const QString& line : QString::fromUtf8(testsupport::fixture(QStringLiteral("proposals/costs.txt")))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Unlike the split into lines, this one keeps empty parts, so an empty column does not
        // shift the ones after it.
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f[0] == QStringLiteral("table")) {
            current = std::make_shared<Ostrel16::GaisanTable>();
            out[f[1]] = current;
        } else {
            Ostrel16::GaisanRow r;
            r.Field1 = f[1];
            r.Field2 = f[2];
            // toInt and toFloat give 0 for text they cannot read, so a mistyped number in the
            // fixture shows up as a zero in the workbook and not as an error here.
            r.Field6 = f[3].toInt();
            r.Field8 = f[4].toFloat();
            r.Field9 = f[5].toFloat();
            // The map and `current` share one table, so rows added here also appear in the entry
            // already stored in `out`.
            current->AddItem(Ostrel16::GaisanTable::kGroupAnchor, r);
        }
    }
    return out;
}

// A drawing of 300 × 300 pixels written by PIL.
QByteArray drawingPng()
{
    // Kept for the whole test run: the first call has the picture written and reads it back, later
    // calls return the same bytes. The temporary folder can go at the end of the block because the
    // content is already in memory.
    static QByteArray bytes;
    if (bytes.isEmpty()) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("drawing.png"));
        xlsxcheck::writePng(path, 300, 300);
        bytes = testsupport::readFile(path);
    }
    return bytes;
}

// Everything WriteComparisonWorkbook needs, filled with values that differ by proposal, plus a
// record of which results the hooks were asked for. Tests change the members between construction
// and write(). The hooks capture `this`, so a rig must stay where it was built. `dir` has to be
// declared before `target`, whose initializer uses it, and its folder disappears together with the
// rig.
struct SheetRig {
    QTemporaryDir dir;
    hikaku::SheetSettings s;
    results::ProposalSet p;
    hikaku::WriteHooks hooks;
    std::map<QString, std::shared_ptr<Ostrel16::GaisanTable>> lists = costLists();
    std::vector<int> drawn, priced;
    // The Japanese file name is deliberate test material too: each workbook written through this
    // rig must be saved and read back under a name outside ASCII.
    QString target = dir.filePath(QStringLiteral("比較表.xlsx"));

    // `n` proposals; proposal 2 (result 1) has the cost list of 30 rows, the others 4.
    explicit SheetRig(int n)
    {
        s.templatePath = kAssets + QStringLiteral("/TelvorAuto/Default/template比較表.xlsx");
        s.pictureFolder = kAssets + QStringLiteral("/HanData/BMP/");
        s.hanImage = QStringLiteral("GRASP.bmp");
        s.pr = 150.0f;
        p.Title = QStringLiteral("#1# 工区 比較");
        p.SlotCount = static_cast<int16_t>(n);
        for (int k = 1; k <= n; ++k) {
            results::ProposalSlot& slot = p.Slots[static_cast<size_t>(k - 1)];
            slot.Used = -1;
            // Proposals count from 1 in the texts, while slots and result indexes count from 0:
            // proposal 2 is slot 1 with result index 1.
            slot.Index = static_cast<int16_t>(k - 1);
            slot.AncMethod = QStringLiteral("工法%1").arg(k);
            slot.HanryokuName = QStringLiteral("GRASP");
            slot.HanryokuYobina = QStringLiteral("G-%1").arg(k);
            slot.Dan = static_cast<int16_t>(k);
            // The angle, Td and the price follow k, so a value written at the wrong position is
            // noticed: proposal 1 has 31, 501 and 100000, proposal 2 has 32, 502 and 200000.
            slot.kakudo = 30 + k;
            slot.TateKankaku = 2.5;
            slot.SuiheiKankaku = 2.0;
            slot.Sakukoukei = 115;
            slot.La = 7;
            slot.Td = 500 + k;
            slot.HanMoney = 100000.0 * k;
            slot.HanDay = 1.46;
            slot.Iji = 2500;
        }
        hooks.picture = [this](int index) {
            drawn.push_back(index);
            hikaku::ProposalDrawing d;
            d.png = drawingPng();
            d.shortest = 12.5;
            // Result 0 gets equal lengths and is expected as the single figure "12.5"; the others
            // get a span, expected as "12.5～14.3" after rounding 14.26 to one decimal.
            d.longest = index == 0 ? 12.5 : 14.26;
            return d;
        };
        hooks.cost = [this](int index) {
            priced.push_back(index);
            // Result index 1 is proposal 2, the one list long enough to need more rows than the
            // template has. Tests that want the template's own length replace this hook.
            return lists[index == 1 ? QStringLiteral("long") : QStringLiteral("short")];
        };
    }

    // Runs the writer with the rig's current settings. The writer gets a real string each time,
    // and the caller's string is set on success as well, so a test can also check that it stayed
    // empty.
    Outcome write(QString* error = nullptr)
    {
        QString e;
        const Outcome w = hikaku::WriteComparisonWorkbook(p, s, target, hooks, &e);
        if (error)
            *error = e;
        return w;
    }
};

// Gives the raw JSON value, so a number and a text that looks like one stay distinct. The
// emptiness checks need an explicit null for an empty cell: isNull() is false for the undefined
// value that a missing key would give.
QJsonValue v(const QJsonObject& sheet, const char* ref) { return xlsxcheck::cell(sheet, QString::fromLatin1(ref)).value(QStringLiteral("v")); }
QString t(const QJsonObject& sheet, const char* ref) { return xlsxcheck::text(sheet, QString::fromLatin1(ref)); }

// The pictures of a sheet as (column, row) → width in EMU.
std::map<std::pair<int, int>, int> pictures(const QJsonObject& sheet)
{
    // Columns and rows count from 1 here, so B4 is {2, 4} and F4 is {6, 4}. Two pictures at the
    // same cell would share one entry, which the checks on the size of the map would show as a
    // missing picture.
    std::map<std::pair<int, int>, int> out;
    for (const auto& p : sheet.value(QStringLiteral("pictures")).toArray()) {
        const QJsonObject o = p.toObject();
        EXPECT_TRUE(o.value(QStringLiteral("png")).toBool());
        out[{o.value(QStringLiteral("col")).toInt(), o.value(QStringLiteral("row")).toInt()}] = o.value(QStringLiteral("cx")).toInt();
    }
    return out;
}

// There are 12700 EMU to a point, so a drawing is expected to be 220 points wide, or 2794000 EMU,
// whatever its size in pixels.
constexpr int kDrawingEmu = 220 * 12700;
// 200 pixels at 96 dpi are 200 / 96 × 72 = 150 points, or 1905000 EMU.
constexpr int kProductEmu = 150 * 12700; // 200 px at 96 dpi

TEST(HikakuSheet, FourProposalsOnTwoSheetsWithCostBlocksAndPictures)
{
    SheetRig rig(4);
    QString error;
    // Without a finished workbook the checks below have nothing to read, so this one ends the test
    // and prints the writer's own message.
    ASSERT_EQ(rig.write(&error), outputs::Outcome::Done) << error.toStdString();
    // Every proposal priced once and drawn once.
    EXPECT_EQ(rig.priced, (std::vector<int>{0, 1, 2, 3}));
    // The vectors hold the calls in order, so this catches a proposal that is skipped, asked for
    // twice or handled out of turn.
    EXPECT_EQ(rig.drawn, (std::vector<int>{0, 1, 2, 3}));

    const QJsonArray sheets = xlsxcheck::sheets(rig.target);
    // Must be fatal, because both sheets are taken by index on the next line.
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject s1 = sheets[0].toObject(), s2 = sheets[1].toObject();
    EXPECT_EQ(s1.value(QStringLiteral("name")).toString(), QStringLiteral("1"));
    EXPECT_EQ(s2.value(QStringLiteral("name")).toString(), QStringLiteral("2"));
    // 30 cost rows with maintenance need 32 rows: 7 copies of row 19 on both sheets.
    EXPECT_EQ(s1.value(QStringLiteral("max_row")).toInt(), 50);
    // Sheet 2 holds only the four-row list of proposal 4, yet it is expected to be as long as
    // sheet 1. The cost block of the template runs from row 19 to 43, which is 25 rows; 32 - 25 =
    // 7 more rows move its end to 50.
    EXPECT_EQ(s2.value(QStringLiteral("max_row")).toInt(), 50);

    // The title with "#" in it stays; the numbers count on over the sheets.
    EXPECT_EQ(t(s1, "B1"), QStringLiteral("#1# 工区 比較"));
    EXPECT_EQ(t(s2, "B1"), QStringLiteral("#1# 工区 比較"));
    EXPECT_EQ(t(s1, "B3"), QStringLiteral("第1案"));
    EXPECT_EQ(t(s1, "J3"), QStringLiteral("第2案"));
    EXPECT_EQ(t(s1, "R3"), QStringLiteral("第3案"));
    // Three proposals fill a sheet, so the first position of sheet 2 is number 3 + 1 = 4.
    EXPECT_EQ(t(s2, "B3"), QStringLiteral("第4案"));
    // Positions 2 and 3 of sheet 2 keep no placeholder text.
    for (const char* ref : {"J3", "R3", "L12", "T12", "P17", "X17", "L4", "N4"})
        EXPECT_TRUE(v(s2, ref).isNull()) << ref;
    EXPECT_TRUE(v(s1, "D4").isNull()); // #Image11# is not used with a product picture

    // The figures of proposal 1 and 2.
    EXPECT_EQ(t(s1, "B11"), QStringLiteral("必要抑止力 : 150.0 (kN/m)"));
    EXPECT_EQ(t(s1, "D12"), QStringLiteral("工法1"));
    EXPECT_EQ(t(s1, "D13"), QStringLiteral("GRASP(G-1)"));
    EXPECT_EQ(t(s1, "D14"), QStringLiteral("12.5"));
    EXPECT_EQ(t(s1, "L14"), QStringLiteral("12.5～14.3"));
    // The figures are numbers with their number formats.
    const struct {
        const char* ref;
        double value;
        const char* format;
    } figures[] = {{"H14", 115, "0.00"}, {"D15", 1, "0"},   {"H15", 501, "0.0"}, {"D16", 2.5, "0.00"},
                   {"H16", 2, "0.00"},   {"D17", 31, "0.00"}, {"H17", 7, "0.00"}, {"L15", 2, "0"}, {"P15", 502, "0.0"}};
    for (const auto& f : figures) {
        const QJsonObject c = xlsxcheck::cell(s1, QString::fromLatin1(f.ref));
        // The cell type is checked apart from the value, so that a figure stored as text fails
        // here even if it reads the same.
        EXPECT_EQ(c.value(QStringLiteral("t")).toString(), QStringLiteral("n")) << f.ref;
        EXPECT_DOUBLE_EQ(c.value(QStringLiteral("v")).toDouble(), f.value) << f.ref;
        EXPECT_EQ(c.value(QStringLiteral("fmt")).toString(), QString::fromLatin1(f.format)) << f.ref;
    }

    // Every position's cost block says its basis, on every sheet.
    for (const QJsonObject* sheet : {&s1, &s2})
        for (const char* ref : {"B18", "J18", "R18"})
            EXPECT_EQ(t(*sheet, ref), QStringLiteral("概算工事費\n(延長10m当り)")) << ref;

    // Position 1: four rows of cost list (three items), the body row and the maintenance row.
    EXPECT_EQ(t(s1, "D19"), QStringLiteral("削孔工"));
    EXPECT_EQ(t(s1, "F19"), QStringLiteral("φ115"));
    EXPECT_EQ(v(s1, "H19").toDouble(), 812000);
    // The comparison is exact. The double nearest to 17.8 must be in the file; a value rounded as
    // a float and then widened would differ in its later digits and fail.
    EXPECT_EQ(v(s1, "I19").toDouble(), 17.8); // 17.81778 days, to a tenth as the result list shows them
    // Some days cells hold a text in place of a number. The two blanks after the dash belong to it
    // and are compared as well.
    EXPECT_EQ(t(s1, "I20"), QStringLiteral("-  "));
    EXPECT_TRUE(v(s1, "H21").isNull()); // -9999999 is not written
    EXPECT_TRUE(v(s1, "I21").isNull()); // days without a value
    EXPECT_EQ(t(s1, "D23"), QStringLiteral("GRASP"));
    EXPECT_EQ(t(s1, "F23"), QStringLiteral("G-1"));
    EXPECT_EQ(v(s1, "H23").toDouble(), 100000);
    EXPECT_EQ(v(s1, "I23").toDouble(), 1.5); // 1.46 days
    EXPECT_EQ(t(s1, "D24"), QStringLiteral("維持管理工"));
    EXPECT_EQ(t(s1, "F24"), QStringLiteral("一式"));
    EXPECT_EQ(v(s1, "H24").toDouble(), 2500);
    EXPECT_EQ(t(s1, "I24"), QStringLiteral("-  "));
    // Position 2: 29 items down to row 47, the body row 49, maintenance 50.
    EXPECT_EQ(t(s1, "L19"), QStringLiteral("項目1"));
    // 0.25 has an exact binary form, so this is a true tie: rounding halves to even would give 0.2
    // instead.
    EXPECT_EQ(v(s1, "Q19").toDouble(), 0.3); // 0.25, halves away from zero
    EXPECT_EQ(t(s1, "Q20"), QStringLiteral("-  "));
    EXPECT_TRUE(v(s1, "Q21").isNull());
    EXPECT_TRUE(v(s1, "P23").isNull());
    EXPECT_EQ(v(s1, "P24").toDouble(), 60000);
    // Item n stands in row 18 + n, which puts item 29 in row 47. The list has 30 rows, so row 48
    // still belongs to it and stays blank, and the body row comes at 19 + 30 = 49.
    EXPECT_EQ(t(s1, "L47"), QStringLiteral("項目29"));
    EXPECT_TRUE(v(s1, "L48").isNull());
    EXPECT_EQ(t(s1, "L49"), QStringLiteral("GRASP"));
    EXPECT_EQ(v(s1, "P49").toDouble(), 200000);
    EXPECT_EQ(t(s1, "L50"), QStringLiteral("維持管理工"));
    EXPECT_EQ(t(s1, "Q50"), QStringLiteral("-  "));

    // Drawings at #Image n#, product pictures at #HanImg n#, embedded as PNG.
    const auto p1 = pictures(s1);
    // Three drawings and three product pictures. The positions lie eight columns apart, which
    // gives columns B, J and R for the drawings and F, N and V for the products.
    EXPECT_EQ(p1.size(), 6u);
    for (int col : {2, 10, 18})
        EXPECT_EQ(p1.at({col, 4}), kDrawingEmu) << col;
    for (int col : {6, 14, 22})
        EXPECT_EQ(p1.at({col, 4}), kProductEmu) << col;
    const auto p2 = pictures(s2);
    // Only proposal 4 is on this sheet, so the two unused positions must bring neither a drawing
    // nor a product picture.
    EXPECT_EQ(p2.size(), 2u);
    EXPECT_EQ(p2.at({2, 4}), kDrawingEmu);
    EXPECT_EQ(p2.at({6, 4}), kProductEmu);

    // Our own reader sees the same workbook.
    xlsx::TemplateBook back;
    ASSERT_TRUE(back.open(rig.target, &error)) << error.toStdString();
    EXPECT_EQ(back.sheetCount(), 2);
    // The arguments are sheet, row and column, each counted from 1: this is B3 of the second
    // sheet, and the next check reads L47 of the first.
    EXPECT_EQ(back.cellText(2, 3, 2), QStringLiteral("第4案"));
    EXPECT_EQ(back.cellText(1, 47, 12), QStringLiteral("項目29"));
}

// The number of sheets is the number of proposals divided by three and rounded up. Twelve
// proposals give four full sheets, so the last one ends with proposal 12 at the third position,
// R3.
TEST(HikakuSheet, SheetCountFollowsTheProposals)
{
    const struct {
        int proposals, sheets;
        const char* lastRef;
        const char* lastText;
    } cases[] = {{1, 1, "B3", "第1案"}, {3, 1, "R3", "第3案"}, {12, 4, "R3", "第12案"}};
    for (const auto& c : cases) {
        SheetRig rig(c.proposals);
        // The rig would give proposal 2 the long list and so lengthen the sheets. With short lists
        // for all, a block needs 4 + 2 = 6 rows.
        rig.hooks.cost = [&rig](int) { return rig.lists[QStringLiteral("short")]; };
        ASSERT_EQ(rig.write(), outputs::Outcome::Done) << c.proposals;
        const QJsonArray sheets = xlsxcheck::sheets(rig.target);
        ASSERT_EQ(sheets.size(), c.sheets) << c.proposals;
        const QJsonObject last = sheets[c.sheets - 1].toObject();
        EXPECT_EQ(last.value(QStringLiteral("name")).toString(), QString::number(c.sheets));
        EXPECT_EQ(t(last, c.lastRef), QString::fromUtf8(c.lastText));
        // The short lists fit the template's 25 rows: nothing inserted.
        EXPECT_EQ(last.value(QStringLiteral("max_row")).toInt(), 43);
    }
}

TEST(HikakuSheet, WithoutProductPictureTheDrawingTakesTheWidePlace)
{
    SheetRig rig(2);
    // An empty picture name is what selects the wide place; the slots still carry their product
    // names unless they are cleared below.
    rig.s.hanImage.clear();
    rig.p.Slots[1].HanryokuName.clear();
    rig.p.Slots[1].HanryokuYobina.clear();
    // The lowest int16_t value marks a row count that is not set. It must leave L15 empty and not
    // appear as a number.
    rig.p.Slots[1].Dan = -32768;
    ASSERT_EQ(rig.write(), outputs::Outcome::Done);
    const QJsonObject s1 = xlsxcheck::sheets(rig.target)[0].toObject();
    const auto p = pictures(s1);
    EXPECT_EQ(p.size(), 2u);
    EXPECT_EQ(p.at({4, 4}), kDrawingEmu);  // #Image11# at D4
    EXPECT_EQ(p.at({12, 4}), kDrawingEmu); // #Image22# at L4
    EXPECT_TRUE(v(s1, "F4").isNull());
    EXPECT_TRUE(v(s1, "B4").isNull());
    // The brackets are written even when both the name and the designation are empty.
    EXPECT_EQ(t(s1, "L13"), QStringLiteral("()"));
    EXPECT_TRUE(v(s1, "L15").isNull()); // no row count
}

TEST(HikakuSheet, CostFlagsOffWriteNoDaysAndNoMaintenanceRow)
{
    SheetRig rig(1);
    rig.s.constructionDays = false;
    rig.s.maintenance = false;
    ASSERT_EQ(rig.write(), outputs::Outcome::Done);
    const QJsonObject s1 = xlsxcheck::sheets(rig.target)[0].toObject();
    for (const char* ref : {"I19", "I20", "I21", "I23", "I24"})
        EXPECT_TRUE(v(s1, ref).isNull()) << ref;
    EXPECT_EQ(t(s1, "D23"), QStringLiteral("GRASP"));
    EXPECT_TRUE(v(s1, "D24").isNull());
}

TEST(HikakuSheet, AMissingProductPictureOrDrawingLeavesItsPlaceEmpty)
{
    SheetRig rig(1);
    QTemporaryDir empty;
    // The folder exists but holds no GRASP.bmp. A product picture that is not there is no failure,
    // unlike a file of that name that cannot be read as a picture, which makes the output fail in
    // the test below.
    rig.s.pictureFolder = empty.path() + QLatin1Char('/');
    ASSERT_EQ(rig.write(), outputs::Outcome::Done);
    QJsonObject s1 = xlsxcheck::sheets(rig.target)[0].toObject();
    auto p = pictures(s1);
    EXPECT_EQ(p.size(), 1u);
    // The drawing stays at B4 and does not move to the wide place at D4, because a picture name is
    // still set even though its file was not found.
    EXPECT_EQ(p.count({2, 4}), 1u);
    EXPECT_TRUE(v(s1, "F4").isNull());

    SheetRig rig2(1);
    // A default drawing has no PNG data, and the output must still succeed with the product
    // picture alone.
    rig2.hooks.picture = [](int) { return hikaku::ProposalDrawing{}; };
    ASSERT_EQ(rig2.write(), outputs::Outcome::Done);
    s1 = xlsxcheck::sheets(rig2.target)[0].toObject();
    p = pictures(s1);
    EXPECT_EQ(p.size(), 1u);
    EXPECT_EQ(p.count({6, 4}), 1u);
    EXPECT_TRUE(v(s1, "B4").isNull());
    EXPECT_TRUE(v(s1, "D14").isNull()); // no lengths without a drawing
}

// Each failure gives its message and leaves an older file as it was.
TEST(HikakuSheet, FailuresNameTheirCauseAndKeepTheOlderFile)
{
    const QByteArray older("older workbook");
    // `setup` spoils one thing in an otherwise valid rig. `message` is only searched for within
    // the error text, so it can be the name of the placeholder or file that the message must
    // mention.
    struct Case {
        const char* what;
        std::function<void(SheetRig&, QTemporaryDir&)> setup;
        QString message;
    };
    const Case cases[] = {
        {"missing template",
         [](SheetRig& r, QTemporaryDir&) { r.s.templatePath = r.dir.filePath(QStringLiteral("なし.xlsx")); },
         QStringLiteral("比較表のテンプレートが見つかりません。")},
        {"missing placeholder",
         [](SheetRig& r, QTemporaryDir&) {
             r.s.templatePath = QStringLiteral(TELVOR_FIXTURE_DIR "/proposals/template_without_La2.xlsx");
         },
         QStringLiteral("La2")},
        {"bad picture",
         [](SheetRig& r, QTemporaryDir& pics) {
             // The broken picture goes into a folder of its own, so it does not count in the check
             // of the files beside the target.
             testsupport::writeFile(pics.filePath(QStringLiteral("GRASP.bmp")), QByteArray("not a picture"));
             r.s.pictureFolder = pics.path() + QLatin1Char('/');
         },
         QStringLiteral("GRASP.bmp")},
    };
    for (const Case& c : cases) {
        SheetRig rig(3);
        QTemporaryDir pics;
        // The older file has to be in place before the writer runs, so that the comparison below
        // can tell whether it was touched.
        testsupport::writeFile(rig.target, older);
        c.setup(rig, pics);
        QString error;
        EXPECT_EQ(rig.write(&error), outputs::Outcome::Failed) << c.what;
        EXPECT_TRUE(error.contains(c.message)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(testsupport::readFile(rig.target), older) << c.what;
        // The one file allowed is the older workbook. Hidden files are counted too, so a partly
        // written copy next to the target would be found.
        EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << c.what;
    }
}

TEST(HikakuSheet, UnwritableTargetGivesTheFileInUseMessage)
{
    SheetRig rig(1);
    // A file cannot replace a folder of the same name, so saving fails at the last step without
    // another program having to hold the file open.
    ASSERT_TRUE(QDir().mkpath(rig.target)); // a folder where the file should go
    QString error;
    EXPECT_EQ(rig.write(&error), outputs::Outcome::Failed);
    EXPECT_EQ(error, QStringLiteral("保存しようとしたファイルが開かれているため、Excelファイルへの出力ができませんでした。"));
}

// What a writer left in the temporary folder `temp`, the rig's own folder `own` not counted.
QStringList leftIn(const QString& temp, const QString& own)
{
    QStringList left = QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    // The entries are bare names, so the rig's folder is taken out by its last path part. It is
    // listed at all because the rig creates it while TMPDIR points to `temp`.
    left.removeAll(QFileInfo(own).fileName());
    return left;
}

// TMPDIR points to an empty folder during this test, so anything the writer leaves among the
// temporary files becomes visible. The setting holds for the whole process and is put back at the
// end; the checks here are therefore all EXPECT, since a failed ASSERT would return before that
// and change the later tests.
TEST(HikakuSheet, CancelLeavesNoWorkbookAndTheOlderFileIntact)
{
    const QByteArray tmp = qgetenv("TMPDIR");
    QTemporaryDir temp;
    // Set before a rig is built, because the rig's own temporary folder and those made during the
    // output are to lie inside `temp`.
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    for (bool withOlder : {false, true}) {
        SheetRig rig(6);
        if (withOlder)
            testsupport::writeFile(rig.target, QByteArray("older"));
        int asked = 0;
        // The first question is answered with no and each later one with yes, so the output is
        // already under way when it is cancelled.
        rig.hooks.cancelled = [&asked] { return ++asked >= 2; };
        QString error;
        EXPECT_EQ(rig.write(&error), outputs::Outcome::Cancelled);
        EXPECT_TRUE(error.isEmpty());
        EXPECT_EQ(rig.drawn.size(), 2u); // stopped after the second proposal
        if (withOlder) {
            EXPECT_EQ(testsupport::readFile(rig.target), QByteArray("older"));
        } else {
            EXPECT_FALSE(QFile::exists(rig.target));
        }
        EXPECT_EQ(QDir(rig.dir.path()).entryList(QDir::Files | QDir::Hidden).size(), withOlder ? 1 : 0);
        // No work copy, drawing or working folder was ever left in the temporary folder.
        EXPECT_EQ(leftIn(temp.path(), rig.dir.path()), QStringList());
    }
    // A complete output leaves nothing there either.
    SheetRig rig(2);
    EXPECT_EQ(rig.write(), outputs::Outcome::Done);
    EXPECT_EQ(leftIn(temp.path(), rig.dir.path()), QStringList());
    // qgetenv gives a null array for a variable that was not set and an empty one for a variable
    // set to nothing, so the two cases can be restored differently.
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}

// Each case sets the type and gives the option only to the shape code of that type, with 0 in the
// others, so a lookup that reads the code of another type is noticed where the option is not 0. An
// empty name is expected for types without a picture and for options outside a type's range, such
// as 3 for type 6 or -1 for type 12.
TEST(HikakuSheet, ProductPictureNamesByTypeAndShape)
{
    const struct {
        int16_t type;
        int16_t option; // written at the byte of the type's shape option
        const char* name;
    } cases[] = {
        {5, 0, "GRASP.bmp"},        {6, 2, "PCスクエア.bmp"},     {7, 1, "PUCセミスクエア.bmp"},
        {8, 1, "FITWEB型.bmp"},     {11, 3, "FFUスクエアFRC.bmp"}, {12, 3, "KTBオクト.bmp"},
        {14, 0, "ACRクロス.bmp"},   {15, 1, "GETスター.bmp"},     {16, 1, "KALクロス組立.bmp"},
        {17, 1, "RCCスクエア.bmp"}, {18, 1, "KITセミスクエア.bmp"}, {19, 1, "DSCDS.bmp"},
        {20, 0, "アンカーパネル.bmp"}, {21, 0, "AS.bmp"},          {22, 1, "ASRCスクエア.bmp"},
        {23, 1, "ESCONセミスクエア.bmp"},
        {6, 3, ""}, {12, -1, ""}, {0, 0, ""}, {4, 0, ""}, {9, 0, ""}, {10, 0, ""}, {13, 0, ""}, {24, 0, ""},
    };
    for (const auto& c : cases) {
        Design d;
        d.HanInput.setHanTypeIndex(c.type);
        d.HanInput.setShapeCode6(c.type == 6 ? c.option : 0);
        d.HanInput.setShapeCode7(c.type == 7 ? c.option : 0);
        d.HanInput.setShapeCode8(c.type == 8 ? c.option : 0);
        d.HanInput.setShapeCode11(c.type == 11 ? c.option : 0);
        d.HanInput.setShapeCode12(c.type == 12 ? c.option : 0);
        d.HanInput.setShapeCode14(c.type == 14 ? c.option : 0);
        d.HanInput.setShapeCode15(c.type == 15 ? c.option : 0);
        d.HanInput.setShapeCode16(c.type == 16 ? c.option : 0);
        d.HanInput.setShapeCode17(c.type == 17 ? c.option : 0);
        d.HanInput.setShapeCode18(c.type == 18 ? c.option : 0);
        d.HanInput.setShapeCode19(c.type == 19 ? c.option : 0);
        // Types 22 and 23 keep their shape code in the second input object, which is why
        // GetHanImageName takes both.
        d.HanAuxInput.setShapeCode22(c.type == 22 ? c.option : 0);
        d.HanAuxInput.setShapeCode23(c.type == 23 ? c.option : 0);
        EXPECT_EQ(hikaku::GetHanImageName(d.HanInput, d.HanAuxInput), QString::fromUtf8(c.name)) << c.type << "/" << c.option;
    }
}

TEST(HikakuSheet, EveryProductPictureShipsAsAReadablePicture)
{
    const QStringList names = hikaku::HanImageNames();
    EXPECT_EQ(names.size(), 36);
    // Each one a BMP file (the signature "BM" and its own length in its header).
    for (const QString& n : names) {
        const QByteArray b = testsupport::readFile(kAssets + QStringLiteral("/HanData/BMP/") + n);
        // A BMP starts with a file header of 14 bytes, commonly followed by an information header
        // of 40, together 54. The check is fatal because the bytes read below must exist.
        ASSERT_GE(b.size(), 54) << n.toStdString();
        EXPECT_EQ(b.left(2), QByteArray("BM")) << n.toStdString();
        // Read as unsigned bytes: with a signed char, a byte of 0x80 or more would turn negative
        // and spoil the sum.
        const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
        // The length is stored in bytes 2 to 5 with the lowest byte first: 36 10 00 00 in
        // hexadecimal means 0x1036, or 4150 bytes. A file that was cut short no longer matches it.
        EXPECT_EQ(p[2] | p[3] << 8 | p[4] << 16 | p[5] << 24, b.size()) << n.toStdString();
    }
}

// ---- the button ----

struct ExportRig {
    Design d;
    results::HikakuForm form;
    msg::ScriptedMessages messages;
    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("out.xlsx"));
    std::map<QString, std::shared_ptr<Ostrel16::GaisanTable>> lists = costLists();
    hikaku::ExportHooks hooks;
    int chosen = 0, started = 0, finished = 0;
    QStringList opened;
    // The answer the replaced opener gives; a test sets it to false to act out a file that was
    // written but could not be opened.
    bool opens = true;
    outputs::ScopedOpener opener{[this](const QString& p) {
        opened << p;
        return opens;
    }};

    // The program folder is a setting of the whole process, so it is reset here; otherwise later
    // tests would look in a temporary folder that no longer exists.
    ~ExportRig() { appfolder::setAppPath(QString()); }
    ExportRig()
    {
        // The program folder with its template.
        appfolder::setAppPath(dir.filePath(QStringLiteral("program")));
        QDir().mkpath(dir.filePath(QStringLiteral("program/TelvorAuto/Default")));
        QFile::copy(kAssets + QStringLiteral("/TelvorAuto/Default/template比較表.xlsx"), hikaku::TemplatePath());
        d.CostSettings.setMaintenanceOn(-1);
        d.CostSettings.setConstructionDaysOn(-1);
        d.Results.KekkaCount = 3;
        for (int i = 0; i < 3; ++i)
            d.proposals().AddNew()->setIndex(static_cast<int16_t>(i));
        // Loaded after the design has its three results; ticks are set by each test afterwards.
        form.Load(d);
        hooks.chooseFile = [this] {
            ++chosen;
            return target;
        };
        hooks.cost = [this](int) { return lists[QStringLiteral("short")]; };
        hooks.started = [this] { ++started; };
        hooks.finished = [this] { ++finished; };
    }
};

TEST(HikakuExport, NothingTickedIsReportedBeforeAnyDialog)
{
    ExportRig rig;
    EXPECT_EQ(hikaku::ExportComparison(rig.d, rig.form, rig.hooks), outputs::Outcome::Failed);
    ASSERT_EQ(rig.messages.calls().size(), 1u);
    EXPECT_EQ(rig.messages.calls()[0].text, QStringLiteral("比較項目にチェックが付いていません。"));
    // The check for ticks comes before the file dialog, so the user is not asked for a name in
    // vain.
    EXPECT_EQ(rig.chosen, 0);
}

TEST(HikakuExport, WrittenWorkbookIsNamedAndOpensWhenAsked)
{
    const testsupport::SpeakingNotices notices;
    ExportRig rig;
    // Ticks count from 1 and result indexes from 0. Only the second is ticked, so it moves up to
    // slot 0 of the proposal set and keeps its own index 1, as checked below.
    rig.form.SetTick(2, true);
    QString written;
    EXPECT_EQ(hikaku::ExportComparison(rig.d, rig.form, rig.hooks, &written), outputs::Outcome::Done);
    EXPECT_EQ(written, rig.target);
    EXPECT_EQ(rig.opened, QStringList{rig.target});
    ASSERT_EQ(rig.messages.calls().size(), 1u);
    EXPECT_EQ(rig.messages.calls()[0].text, outputs::WrittenMessage(outputs::ExcelFile(), rig.target));
    EXPECT_EQ(rig.started, 1);
    EXPECT_EQ(rig.finished, 1);
    EXPECT_EQ(rig.form.Proposals.SlotCount, 1);
    EXPECT_EQ(rig.form.Proposals.Slots[0].Index, 1);

    rig.messages.clear();
    // The same form is exported again, this time with an opener that fails. The workbook itself is
    // complete, so the outcome stays Done and a second message follows the one about the written
    // file.
    rig.opens = false;
    EXPECT_EQ(hikaku::ExportComparison(rig.d, rig.form, rig.hooks), outputs::Outcome::Done);
    ASSERT_EQ(rig.messages.calls().size(), 2u);
    EXPECT_EQ(rig.messages.calls()[1].text, outputs::NotOpenedMessage(outputs::ExcelFile(), rig.target));
    EXPECT_TRUE(rig.messages.calls()[1].text.contains(QDir::toNativeSeparators(rig.target)));
}

TEST(HikakuExport, CancelledDialogOrWaitShowsNothingAndAFailureShowsItsMessage)
{
    ExportRig rig;
    rig.form.SetTick(1, true);
    // An empty path stands for a closed file dialog. The export must end before `started` is
    // called.
    rig.hooks.chooseFile = [] { return QString(); };
    EXPECT_EQ(hikaku::ExportComparison(rig.d, rig.form, rig.hooks), outputs::Outcome::Cancelled);
    EXPECT_EQ(rig.started, 0);

    // キャンセル pressed as soon as the wait window shows.
    struct PressesCancel final : outputs::WaitView {
        // Asks for the cancel from within the call that shows the window, the earliest moment a
        // user could press the button.
        void ShowWait(outputs::Feedback& f) override { f.requestCancel(); }
        void SetWaitMessage(const QString&) override {}
        void SetWaitProgress(int, int) override {}
        void DoEvents() override {}
        void CloseWait() override {}
    } pressesCancel;
    // Keeps a pointer to the view, so the view is declared first and outlives it.
    outputs::Feedback feedback(&pressesCancel);
    rig.hooks.feedback = &feedback;
    rig.hooks.chooseFile = [&rig] { return rig.target; };
    EXPECT_EQ(hikaku::ExportComparison(rig.d, rig.form, rig.hooks), outputs::Outcome::Cancelled);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Cancelled);
    EXPECT_TRUE(rig.messages.calls().empty());
    EXPECT_FALSE(QFile::exists(rig.target));
    // Only the second export got past the dialog, and `finished` must follow even though that one
    // was cancelled.
    EXPECT_EQ(rig.finished, 1);
    EXPECT_TRUE(rig.opened.isEmpty());

    // Without the view nothing presses cancel any more. The same feedback object is used again, so
    // the earlier request must not carry over into the next export, which has to end as Failed and
    // not as Cancelled.
    feedback.setView(nullptr);
    ASSERT_TRUE(QDir().mkpath(rig.target));
    EXPECT_EQ(hikaku::ExportComparison(rig.d, rig.form, rig.hooks), outputs::Outcome::Failed);
    ASSERT_EQ(rig.messages.calls().size(), 1u);
    EXPECT_EQ(rig.messages.calls()[0].text,
              QStringLiteral("保存しようとしたファイルが開かれているため、Excelファイルへの出力ができませんでした。"));
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Failed);
    // The feedback must hold the same text the user was shown, and the single message counted
    // above means it was not shown twice.
    EXPECT_EQ(feedback.failure(), rig.messages.calls()[0].text);
    EXPECT_EQ(rig.finished, 2);
}

} // namespace
