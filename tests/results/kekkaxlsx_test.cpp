// The result list workbook, read back by openpyxl (tests/tools/check_xlsx.py): page setup,
// headers, number formats, text columns, rules, the four column layouts of the cost
// settings, the empty list, a cancel and the hand-over to the desktop.
#include "speakingnotices.h"
#include "results/kekkaxlsx.h"

#include "platform/outputs.h"

#include "platform/messages.h"
#include "testsupport.h"
#include "xlsx_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

#include <gtest/gtest.h>

namespace {

using namespace kekkaxlsx;

// Three displayed rows of the grid: numbers as the grid writes them, texts that look like
// numbers or dates in the text columns, and a status text and an empty cell among the numbers.
ResultListTable sampleTable()
{
    ResultListTable t;
    for (int i = 0; i < 3; ++i) {
        QStringList r;
        for (int c = 0; c <= 31; ++c)
            r << QString();
        r[2] = QStringLiteral("3");
        r[3] = QStringLiteral("2.00");
        r[4] = QStringLiteral("30.0");
        r[5] = QStringLiteral("412.5");
        r[6] = QStringLiteral("1E5");
        r[7] = QStringLiteral("2024-01-02");
        r[8] = QStringLiteral("3.51");
        r[9] = QStringLiteral("3.60");
        r[10] = QStringLiteral("4.0");
        r[11] = QStringLiteral("8.5");
        r[12] = QStringLiteral("4.0");
        r[13] = QStringLiteral("12.5");
        r[14] = QStringLiteral("37.50");
        r[15] = QStringLiteral("1,234");
        r[16] = QStringLiteral("12.00");
        r[17] = QStringLiteral("567");
        r[18] = QStringLiteral("1,801");
        r[26] = QStringLiteral("89");
        r[28] = QStringLiteral("3.5");
        r[29] = QStringLiteral("2.0");
        r[30] = QStringLiteral("5.5");
        r[31] = QStringLiteral("007");
        t.rows.push_back(r);
    }
    t.rows[1][5] = QStringLiteral("計算不能");
    t.rows[1][10] = QString();
    t.rows[2] = t.rows[2].mid(0, 20); // a short row: the later columns are empty
    t.checkedRow = 2;
    t.hanType = 1;
    return t;
}

QJsonObject writeAndRead(const ResultListTable& t, const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    QString error;
    EXPECT_EQ(writeResultList(t, path, &error), outputs::Outcome::Done) << error.toStdString();
    const QJsonArray sheets = xlsxcheck::sheets(path);
    EXPECT_EQ(sheets.size(), 1);
    return sheets[0].toObject();
}

QString field(const QJsonObject& sheet, const QString& ref, const char* name)
{
    const QJsonValue v = xlsxcheck::cell(sheet, ref).value(QString::fromLatin1(name));
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

TEST(ResultListWorkbook, SheetHeadersFormatsAndTexts)
{
    QTemporaryDir dir;
    const QJsonObject s = writeAndRead(sampleTable(), dir);
    EXPECT_EQ(s.value(QStringLiteral("name")).toString(), QStringLiteral("アンカー配置別概算工事費一覧表"));
    EXPECT_EQ(s.value(QStringLiteral("paper")).toInt(), 8);
    EXPECT_EQ(s.value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
    EXPECT_EQ(s.value(QStringLiteral("max_row")).toInt(), 9);
    EXPECT_EQ(s.value(QStringLiteral("max_column")).toInt(), 24);
    // The standard font of the workbook is the sheet's Mincho, and the sheet prints one page wide.
    const QJsonObject font = s.value(QStringLiteral("standard_font")).toObject();
    EXPECT_EQ(font.value(QStringLiteral("name")).toString(), QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(font.value(QStringLiteral("size")).toDouble(), 9.0);
    const QJsonObject fit = s.value(QStringLiteral("fit")).toObject();
    EXPECT_TRUE(fit.value(QStringLiteral("page")).toBool());
    EXPECT_EQ(fit.value(QStringLiteral("width")).toInt(), 1);
    EXPECT_EQ(fit.value(QStringLiteral("height")).toInt(), 0);

    struct Expect {
        const char* ref;
        const char* name;
        const char* value;
    };
    const Expect cases[] = {
        {"A1", "v", "アンカー配置別概算工事費一覧表"}, {"A1", "align", "centerContinuous"},
        {"X1", "align", "centerContinuous"},
        {"A3", "v", "No"}, {"A3", "align", "center"}, {"J3", "v", "1本当りアンカー体長"},
        {"J3", "align", "centerContinuous"}, {"K3", "align", "centerContinuous"}, {"M3", "align", "centerContinuous"},
        {"P3", "v", "施工延長10m当り 参考工費"}, {"S6", "v", "(m)"}, {"F6", "v", "Td(kN/本)"}, {"E6", "v", "α(°)"},
        // Running numbers and the mark of the checked row.
        {"A7", "v", "1"}, {"A7", "t", "n"}, {"A9", "v", "3"}, {"B8", "v", "☆"}, {"B8", "align", "center"},
        // Numbers with their formats; a status text and an empty grid cell stay so.
        {"C7", "v", "3"}, {"C7", "fmt", "0"}, {"D7", "v", "2"}, {"D7", "fmt", "0.00"}, {"E7", "fmt", "0.0"},
        {"Q7", "v", "1234"}, {"Q7", "fmt", "#,#"}, {"W7", "v", "1801"}, {"X7", "v", "5.5"}, {"D7", "align", "right"},
        {"F8", "v", "計算不能"}, {"F8", "t", "s"}, {"L8", "v", ""}, {"L8", "fmt", "0.0"},
        {"X9", "v", ""},
        // Tendon, kind and product names are never numbers or dates.
        {"G7", "v", "1E5"}, {"G7", "t", "s"}, {"G7", "fmt", "@"}, {"G7", "align", "left"},
        {"H7", "v", "2024-01-02"}, {"H7", "t", "s"}, {"I7", "v", "007"}, {"I7", "t", "s"}, {"I9", "v", ""},
        // Rules: the outline, the column rules from their rows, the group edges.
        {"A3", "border", "LRT"}, {"J3", "border", "T"}, {"J4", "border", "T"}, {"J5", "border", "T"},
        {"J6", "border", "RT"}, {"K5", "border", "RT"}, {"M4", "border", "RT"}, {"X5", "border", "R"},
        {"C6", "border", "RT"}, {"A7", "border", "LRT"}, {"K8", "border", "RT"}, {"X9", "border", "RTB"},
        {"C9", "border", "RTB"},
    };
    for (const Expect& e : cases)
        EXPECT_EQ(field(s, QString::fromLatin1(e.ref), e.name), QString::fromUtf8(e.value)) << e.ref << " " << e.name;
    const QJsonObject widths = s.value(QStringLiteral("widths")).toObject();
    const std::pair<const char*, double> expectedWidths[] = {{"A", 5}, {"B", 5}, {"C", 6}, {"D", 9}, {"G", 11},
                                                             {"H", 11}, {"I", 15}, {"P", 11}, {"X", 9}};
    for (const auto& [letter, width] : expectedWidths)
        EXPECT_NEAR(widths.value(QString::fromLatin1(letter)).toDouble(), width, 0.75) << letter;
}

// The cost settings leave out the construction-days and maintenance columns; the cells that
// take the place of a removed group edge get it back.
TEST(ResultListWorkbook, FourColumnLayoutsOfTheCostSettings)
{
    struct Case {
        bool days, maintenance;
        const char* letters;
        const char* total;       // the cell of "合計" in row 3
        const char* totalBorder; // its edges with results
        const char* upkeep;      // the cell of "維持管理" in row 4 ("" none)
    };
    const Case cases[] = {
        {true, true, "ABCDEFGHIJKLMNOPQRSTUVWX", "W3", "T", "V4"},
        {true, false, "ABCDEFGHIJKLMNOPQRSTUWX", "V3", "LT", ""},
        {false, true, "ABCDEFGHIJKLMNOPQSTVW", "U3", "RT", "T4"},
        {false, false, "ABCDEFGHIJKLMNOPQSTW", "T3", "LRT", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letters);
        QString letters;
        for (const ListColumn& col : listColumns(c.days, c.maintenance, 0))
            letters += QLatin1Char(col.letter);
        EXPECT_EQ(letters, QString::fromLatin1(c.letters));

        ResultListTable t = sampleTable();
        t.constructionDays = c.days;
        t.maintenance = c.maintenance;
        QTemporaryDir dir;
        const QJsonObject s = writeAndRead(t, dir);
        EXPECT_EQ(s.value(QStringLiteral("max_column")).toInt(), static_cast<int>(std::strlen(c.letters)));
        EXPECT_EQ(field(s, QString::fromLatin1(c.total), "v"), QStringLiteral("合計"));
        EXPECT_EQ(field(s, QString::fromLatin1(c.total), "border"), QString::fromLatin1(c.totalBorder));
        int days = 0, upkeep = 0;
        const QJsonObject cells = s.value(QStringLiteral("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString v = it.value().toObject().value(QStringLiteral("v")).toString();
            days += v == QStringLiteral("施工日数");
            upkeep += v == QStringLiteral("維持管理");
        }
        EXPECT_EQ(days, c.days ? 3 : 0);
        EXPECT_EQ(upkeep, c.maintenance ? 1 : 0);
        if (c.maintenance) {
            EXPECT_EQ(field(s, QString::fromLatin1(c.upkeep), "v"), QStringLiteral("維持管理"));
            if (!c.days) {
                EXPECT_EQ(field(s, QString::fromLatin1(c.upkeep), "border"), QStringLiteral("LRT"));
            }
        }
        // The last column still closes the outline, with its data.
        const QString lastCol = QString(QLatin1Char(c.letters[std::strlen(c.letters) - 1]));
        const QString lastLetter = QString(QChar(u'A' + static_cast<int>(std::strlen(c.letters)) - 1));
        EXPECT_TRUE(field(s, lastLetter + QStringLiteral("9"), "border").contains(QLatin1Char('R'))) << lastCol.toStdString();
    }
}

TEST(ResultListWorkbook, UnitOfTheReactionBodyQuantity)
{
    for (const auto& [type, unit] : {std::pair{1, "(m)"}, {2, "(m)"}, {5, "(㎡)"}, {3, "(基)"}, {0, "(基)"}, {-1, "(基)"}, {7, "(基)"}})
        EXPECT_EQ(quantityUnit(type), QString::fromUtf8(unit)) << type;
}

TEST(ResultListWorkbook, EmptyListHasTitleAndHeadersWithoutRules)
{
    for (const bool days : {true, false}) {
        ResultListTable t;
        t.constructionDays = days;
        t.maintenance = false;
        QTemporaryDir dir;
        const QJsonObject s = writeAndRead(t, dir);
        EXPECT_EQ(s.value(QStringLiteral("max_row")).toInt(), 6);
        EXPECT_EQ(field(s, QStringLiteral("A1"), "v"), QStringLiteral("アンカー配置別概算工事費一覧表"));
        EXPECT_EQ(field(s, QStringLiteral("A3"), "v"), QStringLiteral("No"));
        const QJsonObject cells = s.value(QStringLiteral("cells")).toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QString border = it.value().toObject().value(QStringLiteral("border")).toString();
            // Only the edge that closes the total group after the removal.
            const QString expected = it.key() == (days ? QStringLiteral("V3") : QStringLiteral("T3"))
                                         ? (days ? QStringLiteral("L") : QStringLiteral("LR"))
                                         : QString();
            EXPECT_EQ(border, expected) << it.key().toStdString();
        }
    }
}

TEST(ResultListWorkbook, CancelLeavesNoFileAndTheOlderOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    testsupport::writeFile(path, "older");
    int asked = 0;
    QString error;
    EXPECT_EQ(writeResultList(sampleTable(), path, &error, [&] { return ++asked == 2; }), outputs::Outcome::Cancelled);
    EXPECT_EQ(asked, 2); // it stopped after the second row
    EXPECT_EQ(testsupport::readFile(path), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xlsx")});
}

// A wait window that presses キャンセル while the events run for the `pressAt`-th time.
class PressingWait : public outputs::WaitView {
public:
    explicit PressingWait(int pressAt) : pressAt_(pressAt) {}
    void ShowWait(outputs::Feedback& feedback) override
    {
        feedback_ = &feedback;
        ++shown;
    }
    void SetWaitMessage(const QString& text) override { message = text; }
    void SetWaitProgress(int done, int total) override { progress = {done, total}; }
    void DoEvents() override
    {
        if (++asked == pressAt_)
            feedback_->requestCancel();
    }
    void CloseWait() override { ++closed; }

    int shown = 0;
    int closed = 0;
    int asked = 0;
    QString message;
    std::pair<int, int> progress;

private:
    int pressAt_;
    outputs::Feedback* feedback_ = nullptr;
};

// The wait window's キャンセル stops the workbook after the row it was pressed in: no workbook,
// no folder, nothing said; the window showed the rows written and went.
TEST(ResultListExport, TheOutputsCancelStopsTheWorkbook)
{
    msg::ScriptedMessages messages;
    PressingWait wait(2);
    outputs::Feedback feedback(&wait);
    const QStringList before = QDir(QDir::tempPath()).entryList({QStringLiteral("telvor-list-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs);
    const ResultListTable table = sampleTable();
    const ExportResult r = exportResultList(table, feedback);
    EXPECT_EQ(r.written, outputs::Outcome::Cancelled);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Cancelled);
    EXPECT_EQ(wait.asked, 2);
    EXPECT_EQ(wait.progress, std::make_pair(2, static_cast<int>(table.rows.size()) + 1));
    EXPECT_EQ(wait.message, QStringLiteral("Excelファイルに出力しています。"));
    EXPECT_EQ(wait.shown, 1);
    EXPECT_EQ(wait.closed, 1);
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("telvor-list-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs), before);

    // Written straight to a path, a cancel pressed at the first row leaves the older file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.xlsx"));
    testsupport::writeFile(path, "older");
    QString error;
    PressingWait first(1);
    outputs::Feedback straight(&first);
    straight.begin();
    EXPECT_EQ(writeResultList(table, path, &error, straight), outputs::Outcome::Cancelled);
    static_cast<void>(straight.end(outputs::Outcome::Cancelled));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(path), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.xlsx")});
}

// The workbook cannot be written (its name leads into a folder that is not there): a failure is
// reported as one, with its message, and leaves no folder behind.
TEST(ResultListExport, AFailedWorkbookIsNeverDone)
{
    msg::ScriptedMessages messages;
    PressingWait wait(0);
    outputs::Feedback feedback(&wait);
    ResultListTable table = sampleTable();
    table.title = QStringLiteral("無い/一覧表");
    const QStringList before = QDir(QDir::tempPath()).entryList({QStringLiteral("telvor-list-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs);
    const ExportResult r = exportResultList(table, feedback);
    EXPECT_EQ(r.written, outputs::Outcome::Failed);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Failed);
    EXPECT_FALSE(feedback.failure().isEmpty());
    EXPECT_TRUE(r.path.isEmpty());
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, feedback.failure());
    EXPECT_EQ(wait.closed, 1);
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("telvor-list-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs), before);
}

TEST(ResultListExport, NamesTheWorkbookInAPerUserTemporaryFolderAndOpensItWhenAsked)
{
    const testsupport::SpeakingNotices notices;
    msg::ScriptedMessages messages;
    QString opened;
    bool opens = true;
    outputs::ScopedOpener opener([&](const QString& path) {
        opened = path;
        return opens;
    });
    outputs::Feedback hooks; // no wait window
    ExportResult r = exportResultList(sampleTable(), hooks);
    ASSERT_EQ(r.written, outputs::Outcome::Done);
    EXPECT_EQ(opened, r.path); // the notice's default answer opens it
    EXPECT_TRUE(r.path.startsWith(QDir::tempPath() + QLatin1Char('/'))) << r.path.toStdString();
    EXPECT_TRUE(r.path.endsWith(QStringLiteral("/アンカー配置別概算工事費一覧表.xlsx")));
    EXPECT_TRUE(QFile::exists(r.path));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, outputs::WrittenMessage(outputs::ExcelFile(), r.path));
    EXPECT_TRUE(messages.calls()[0].text.contains(QDir::toNativeSeparators(r.path)));
    EXPECT_EQ(messages.calls()[0].buttons(), msg::vbYesNo);
    ExportResult second = exportResultList(sampleTable(), hooks);
    EXPECT_NE(QFileInfo(second.path).path(), QFileInfo(r.path).path()); // a new folder each time
    QDir(QFileInfo(r.path).path()).removeRecursively();
    QDir(QFileInfo(second.path).path()).removeRecursively();

    // No: nothing opens, the workbook stays.
    messages.clear();
    opened.clear();
    messages.queue(msg::vbNo);
    r = exportResultList(sampleTable(), hooks);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(QFile::exists(r.path));
    EXPECT_EQ(messages.calls().size(), 1u);
    QDir(QFileInfo(r.path).path()).removeRecursively();

    // Nothing could open it: a second message says so and where it is.
    messages.clear();
    opens = false;
    r = exportResultList(sampleTable(), hooks);
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_EQ(messages.calls()[1].text, outputs::NotOpenedMessage(outputs::ExcelFile(), r.path));
    EXPECT_TRUE(messages.calls()[1].text.contains(QDir::toNativeSeparators(r.path)));
    QDir(QFileInfo(r.path).path()).removeRecursively();

    // A cancel shows nothing and leaves no folder.
    messages.clear();
    const QStringList before = QDir(QDir::tempPath()).entryList({QStringLiteral("telvor-list-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs);
    PressingWait pressing(1);
    hooks.setView(&pressing);
    r = exportResultList(sampleTable(), hooks);
    EXPECT_EQ(r.written, outputs::Outcome::Cancelled);
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({QStringLiteral("telvor-list-%1-*").arg(QCoreApplication::applicationPid())}, QDir::Dirs), before);
}

} // namespace
