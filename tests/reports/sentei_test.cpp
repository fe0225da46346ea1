// The anchor selection conditions: the printed page's calls on a recording report library,
// the shipped form on the real library, the Word pages' calls on a recording builder, and the
// Word document written by the real builder and read back by another program.
#include "briefcase.h"
#include "fakes/recordingreport.h"
#include "platform/drawsurface.h"
#include "platform/vberror.h"
#include "word_testsupport.h"

#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "records/checkset.h"
#include "reports/reportcontexts.h"
#include "reports/reportform.h"
#include "reports/sentei.h"
#include "reports/vireolib.h"
#include "reports/wordout.h"
#include "reports/wordwriters.h"
#include "reports_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>

using namespace reports;
using reporttest::kAssets;
using testsupport::RecordingReport;

namespace {

// The first value is the Method, which must not be zero for the entry to count as filled. Number 2
// becomes 工法2 with F20 and is printed as "・工法2 [F20]".
SenteiTendon tendon(int i) { return {1, QStringLiteral("工法%1").arg(i), QStringLiteral("F%1").arg(i * 10)}; }

// A context with the groups' flags and `count` registered tendons (every entry of the
// record filled, so that only the count and an empty entry stop the list).
SenteiContext context(std::array<std::vector<bool>, 4> groups, int count)
{
    // The list always holds 33 entries whatever the count, so a test can ask for 40 and see the
    // cap, or empty one entry and see the list stop there.
    SenteiContext c;
    c.Groups = std::move(groups);
    c.TendonCount = static_cast<int16_t>(count);
    for (int i = 1; i <= 33; ++i)
        c.Tendons.push_back(tendon(i));
    return c;
}

// Also checks for every caller that the page count returned is 1, so the tests only need to look
// at the calls.
QStringList recorded(const SenteiContext& c)
{
    RecordingReport r;
    EXPECT_EQ(PrintSenteiJyouken(r, c), 1);
    return r.calls;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The printed page on the recording library.

TEST(SenteiPrint, CallsInOrderFromStartToEnd)
{
    // Group 1 False, True, False, True; group 2 without flags; group 3 all False; group 5 one
    // flag set; the third tendon entry empty although the count says 5.
    SenteiContext c = context({std::vector<bool>{false, true, false, true}, {}, {false, false}, {true}}, 5);
    // A Method of 0 marks the entry as empty. The list ends before it, so two tendons are printed
    // although the count is 5.
    c.Tendons[2].Method = 0;
    // Shows that the printed text takes only the two strings; the Method value 3 appears nowhere
    // in the expected calls.
    c.Tendons[0] = {3, QStringLiteral("A"), QStringLiteral("B")};
    // The top margin moves down before each part: 4000 after the heading, then 3000, 3600, 3000
    // and 2500 more for the groups, which puts the list at 16100. A group without flags and a
    // group whose flags are all false both choose the なし part. Fields are filled between choosing
    // a part and drawing it.
    const QStringList expected{
        "OutDevice=5", "ImageFileName=ANC_SET.rdf", "ImageWidth=0", "ImageHeight=0", "TopMargin=0",
        "FormName=選定条件.vfm", "CharOverFlow=1", "PrintMode=2", "Start",
        "TopMargin=0", "LeftMargin=0", "PageName=ヘッダー", "DrawForm", "TopMargin=4000",
        "PageNo=0", "PageName=1", "Field Check2=○", "Field Check4=○", "DrawForm", "TopMargin=7000",
        "PageNo=0", "PageName=2なし", "DrawForm", "TopMargin=10600",
        "PageNo=0", "PageName=3なし", "DrawForm", "TopMargin=13600",
        "PageNo=0", "PageName=5", "Field Check1=○", "DrawForm", "TopMargin=16100",
        "PageNo=0", "PageName=一覧17", "Field Anc1=・A [B]", "Field Anc2=・工法2 [F20]", "DrawForm", "NewPage",
        "maxPage=1", "End"};
    EXPECT_EQ(recorded(c), expected);
}

TEST(SenteiPrint, TheListPartFitsTheCountAndGroupFiveIsDrawnOnce)
{
    struct Row {
        int count;
        QString part;
        int listed;
    };
    // The counts lie on both sides of each limit: 17 still fits the small list and 18 needs the
    // next, 30 fits and 31 needs the largest. A count of 40 is cut to the 33 entries, and -1 lists
    // nothing but still draws the small list part.
    for (const Row& t : {Row{0, "一覧17", 0}, Row{1, "一覧17", 1}, Row{17, "一覧17", 17}, Row{18, "一覧30", 18},
                         Row{29, "一覧30", 29}, Row{30, "一覧30", 30}, Row{31, "一覧33", 31}, Row{33, "一覧33", 33},
                         Row{40, "一覧33", 33}, Row{-1, "一覧17", 0}}) {
        const QStringList calls = recorded(context({}, t.count));
        // Searches for the whole call, so a part whose name merely begins the same way is not
        // taken for it.
        const qsizetype list = calls.indexOf(QStringLiteral("PageName=") + t.part);
        ASSERT_GE(list, 0) << t.count;
        // The filter matches any list part, which proves that no second list was chosen besides
        // the expected one.
        EXPECT_EQ(calls.filter(QStringLiteral("PageName=一覧")).size(), 1) << t.count;
        // The heading, four groups and the list: six parts, the group-5 part once.
        EXPECT_EQ(calls.count(QStringLiteral("DrawForm")), 6) << t.count;
        EXPECT_EQ(calls.count(QStringLiteral("PageName=5なし")), 1) << t.count;
        const QStringList anc = calls.filter(QStringLiteral("Field Anc"));
        // Asserted because the loop and first() below rely on this many entries.
        ASSERT_EQ(anc.size(), t.listed) << t.count;
        for (int i = 0; i < t.listed; ++i)
            EXPECT_TRUE(anc[i].startsWith(QStringLiteral("Field Anc%1=").arg(i + 1))) << anc[i].toStdString();
        // Every tendon field follows the list part's choice.
        if (t.listed > 0) {
            // Fields belong to the part chosen last, so a tendon written before the list part was
            // named would land on another part.
            EXPECT_GT(calls.indexOf(anc.first()), list);
        }
    }
}

TEST(SenteiPrint, AnEmptyEntryStopsTheListWhateverTheCount)
{
    // The third entry is empty each time. With a count of 3 it is the last one counted, and with
    // 33 there are 30 filled entries after it that must not be printed.
    for (int count : {3, 17, 30, 33}) {
        SenteiContext c = context({}, count);
        c.Tendons[2].Method = 0;
        // The counting function and the printed page have to agree on two, since the page's list
        // part is meant to fit what is listed.
        EXPECT_EQ(SenteiListedTendons(c), 2) << count;
        const QStringList anc = recorded(c).filter(QStringLiteral("Field Anc"));
        EXPECT_EQ(anc, (QStringList{"Field Anc1=・工法1 [F10]", "Field Anc2=・工法2 [F20]"})) << count;
    }
}

TEST(SenteiPrint, FlagsBeyondThePartsChecksAreNamedNeverTickedElsewhere)
{
    // Group 1's part carries 6 checks. Flag 8 alone still chooses the part "1" and is named.
    std::vector<bool> g1(8, false);
    // Flags are numbered from 1, so index 7 is flag 8, two beyond the last check of this part.
    g1[7] = true;
    // Group 2 (9 checks): flag 2 ticked, 11 and 12 named.
    std::vector<bool> g2(12, false);
    // Indexes 1, 10 and 11 are flags 2, 11 and 12; only the first has a check on the part.
    g2[1] = g2[10] = g2[11] = true;
    const QStringList calls = recorded(context({g1, g2, {}, {}}, 0));
    const qsizetype part1 = calls.indexOf(QStringLiteral("PageName=1"));
    const qsizetype part2 = calls.indexOf(QStringLiteral("PageName=2"));
    ASSERT_GE(part1, 0);
    ASSERT_GT(part2, part1);
    // Cuts out the calls between the two parts, so that a field of group 2 cannot be mistaken for
    // one of group 1. The only field left is CheckOther, which means that no check was ticked for
    // flag 8.
    EXPECT_EQ(calls.mid(part1, part2 - part1).filter(QStringLiteral("Field")),
              QStringList{QStringLiteral("Field CheckOther=このほかに設定されている条件：No.8")});
    // The slice runs to the end of the page, but groups 3 and 5 are empty here and the list fills
    // no Check field.
    EXPECT_EQ(calls.mid(part2).filter(QStringLiteral("Field Check")),
              (QStringList{QStringLiteral("Field Check2=○"),
                           QStringLiteral("Field CheckOther=このほかに設定されている条件：No.11, No.12")}));
}

TEST(SenteiPrint, TheOtherFlagsTextNamesEightAndCountsTheRest)
{
    std::vector<bool> flags(40, true);
    // Of the 40 flags 6 have checks, which leaves 34: numbers 7 to 14 are named and the other 26
    // are counted.
    EXPECT_EQ(SenteiOtherChecks(flags, 6),
              QStringLiteral("このほかに設定されている条件：No.7, No.8, No.9, No.10, No.11, No.12, No.13, No.14 ほか26件"));
    // With exactly as many flags as checks nothing is left over, and in the next case a seventh
    // flag exists but is not set. Both give an empty text.
    EXPECT_EQ(SenteiOtherChecks(std::vector<bool>(6, true), 6), QString());
    EXPECT_EQ(SenteiOtherChecks({false, false, false, false, false, false, false}, 6), QString());
}

TEST(SenteiPrint, ALibraryErrorPassesToTheCaller)
{
    RecordingReport r;
    // With a count of 1 the builder does write Anc1, so the refused field is sure to be reached.
    r.refuseFields.insert(QStringLiteral("Anc1"));
    EXPECT_THROW(PrintSenteiJyouken(r, context({}, 1)), vb::VbError);
}

// ---------------------------------------------------------------------------------------------
// The shipped form on the real library.

TEST(SenteiForm, EveryPartHoldsTheFieldsTheBuilderFills)
{
    const FormReadResult read = ReadReportForm(kAssets + QStringLiteral("/TelvorAuto/選定条件.vfm"));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const ReportForm& form = *read.form;
    ASSERT_NE(form.part(QStringLiteral("ヘッダー")), nullptr);
    // The index runs over four groups whose names are 1, 2, 3 and 5; SenteiGroupName makes the
    // step from the index 3 to the name 5.
    for (size_t g = 0; g < 4; ++g) {
        const QString name = SenteiGroupName(g);
        const FormPart* part = form.part(name);
        ASSERT_NE(part, nullptr) << name.toStdString();
        ASSERT_NE(form.part(name + QStringLiteral("なし")), nullptr) << name.toStdString();
        // Exactly the checks the builder ticks, and the field for the others.
        int checks = 0;
        // CheckOther begins with Check too and has to be left out of the count.
        for (const FormField& f : part->fields)
            if (f.name.startsWith(QStringLiteral("Check")) && f.name != QStringLiteral("CheckOther"))
                ++checks;
        // The number and the names are checked together: the right count plus Check1 up to the
        // last one means that the form has neither a gap nor a check the builder would never tick.
        // Changing the form or SenteiCheckCount alone breaks this.
        EXPECT_EQ(checks, SenteiCheckCount(g)) << name.toStdString();
        for (int i = 1; i <= SenteiCheckCount(g); ++i)
            EXPECT_NE(part->field(QStringLiteral("Check%1").arg(i)), nullptr) << name.toStdString() << i;
        EXPECT_NE(part->field(QStringLiteral("CheckOther")), nullptr) << name.toStdString();
    }
    for (const auto& [list, n] : {std::pair{"一覧17", 17}, std::pair{"一覧30", 30}, std::pair{"一覧33", 33}}) {
        const FormPart* part = form.part(QString::fromUtf8(list));
        ASSERT_NE(part, nullptr) << list;
        // A list part holds its tendon fields and no others, so the total number of fields is
        // compared.
        EXPECT_EQ(static_cast<int>(part->fields.size()), n) << list;
        for (int i = 1; i <= n; ++i)
            EXPECT_NE(part->field(QStringLiteral("Anc%1").arg(i)), nullptr) << list << i;
    }
}

TEST(SenteiForm, EveryGroupFullAndEveryListFullBuildOnTheRealLibrary)
{
    // Declared before the loops so that it outlives every report built in them, which find the
    // form below this folder.
    briefcase::ProgramFolder folder(kAssets);
    // Each group with all its checks and extra flags set, then each with none; each list full.
    for (int count : {17, 30, 33}) {
        for (bool all : {true, false}) {
            std::array<std::vector<bool>, 4> groups;
            for (size_t g = 0; g < 4; ++g)
                groups[g] = std::vector<bool>(static_cast<size_t>(SenteiCheckCount(g)) + 3, all);
            Vireolib80::Report r;
            EXPECT_EQ(PrintSenteiJyouken(r, context(groups, count)), 1);
            // Checked apart from the return value, because the library can hold a failure even
            // when a builder has returned normally.
            ASSERT_FALSE(r.failed()) << count << ": " << r.failureMessage().toStdString();
            // With every group and the longest list filled, the form must still fit on a single
            // page.
            EXPECT_EQ(r.Document().pageCount(), 1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The Word pages on a recording builder.

namespace {

// Writes down each call as one line of text in the order received, so a test compares whole
// sequences. Status and missing are set by the test beforehand and steer the writer; nothing here
// produces a document.
class SenteiRecordingBuilder : public wordtest::NullBuilder {
public:
    QStringList calls;
    int32_t status = 0;
    QSet<QString> missing; // placeholders that replace nothing

    void Start() override { calls << QStringLiteral("Start"); }
    int32_t Status() const override { return status; }
    void SetStatus(int32_t value) override { status = value; }
    void TemplateFolder(const QString& f) override { calls << QStringLiteral("TemplateFolder ") + f; }
    void AppendTemplate(const QString& name) override { calls << QStringLiteral("AppendTemplate ") + name; }
    // The call is recorded before the answer is given, so a placeholder that fails still shows in
    // the list. The result is the number of replacements, and 0 is what the writer takes for a
    // missing placeholder.
    int32_t ReplaceText(const QString& p, const QVariant& v, int16_t flag) override
    {
        calls << QStringLiteral("ReplaceText %1=%2 (%3)").arg(p, word::valueText(v)).arg(flag);
        return missing.contains(p) ? 0 : 1;
    }
    void NewPage() override { calls << QStringLiteral("NewPage"); }
    void FinishPart() override { calls << QStringLiteral("FinishPart"); }
    void Finalize(int32_t v) override { calls << QStringLiteral("Finalize %1").arg(v); }
    void PageNumbers(int32_t a, int32_t f) override { calls << QStringLiteral("PageNumbers %1,%2").arg(a).arg(f); }
    void PageSetup(int32_t t, int32_t b, int32_t l, int32_t r, int32_t h, int32_t f, int32_t w, int32_t ht) override
    {
        calls << QStringLiteral("PageSetup %1,%2,%3,%4,%5,%6,%7,%8").arg(t).arg(b).arg(l).arg(r).arg(h).arg(f).arg(w).arg(ht);
    }
    void Finish() override { calls << QStringLiteral("Finish"); }
    void Fail(const QString&) override { calls << QStringLiteral("Fail"); }
    // Left out of the record, so the expected sequences say nothing about it.
    void MoveToEnd(int32_t) override {}
};

} // namespace

TEST(SenteiWord, CallsInOrder)
{
    briefcase::ProgramFolder folder(kAssets);
    // The same conditions as in the printed page's test, so the two outputs can be compared side
    // by side.
    SenteiContext c = context({std::vector<bool>{false, true, false, true}, {}, {false, false}, {true}}, 5);
    c.Tendons[2].Method = 0;
    c.Tendons[0] = {3, QStringLiteral("A"), QStringLiteral("B")};
    // A value of -1 asks for page numbers; the next test leaves it alone and gets none.
    c.PrintPageNo = -1;
    SenteiRecordingBuilder b;
    WriteSenteiJyouken(b, c);
    // Only set checks are replaced by name, and CheckOther is replaced even when there is nothing
    // to add. Each group ends with FinishPart, while the heading runs straight into group 1 and
    // the list is closed by Finalize. The page setup comes last: margins of 20 and 15, then an A4
    // sheet of 210 by 297.
    const QStringList expected{
        "TemplateFolder " + appfolder::appPath() + "TelvorAuto/", "AppendTemplate 選定条件ヘッダー.doc",
        "AppendTemplate 選定条件1.doc", "ReplaceText #Check2#=○ (0)", "ReplaceText #Check4#=○ (0)",
        "ReplaceText #CheckOther#= (0)", "FinishPart",
        "AppendTemplate 選定条件2なし.doc", "FinishPart",
        "AppendTemplate 選定条件3なし.doc", "FinishPart",
        "AppendTemplate 選定条件5.doc", "ReplaceText #Check1#=○ (0)", "ReplaceText #CheckOther#= (0)", "FinishPart",
        "AppendTemplate 選定条件一覧.doc", "ReplaceText #Anc1#=・A [B] (0)", "ReplaceText #Anc2#=・工法2 [F20] (0)",
        "Finalize 1", "PageNumbers 1,0", "PageSetup 20,20,15,15,10,10,210,297"};
    EXPECT_EQ(b.calls, expected);
}

TEST(SenteiWord, PageNumbersOnlyWhenAskedAndNothingWithStatusThree)
{
    SenteiRecordingBuilder b;
    // An empty context still goes through all four groups, each with its なし template, and still
    // sets up the page.
    WriteSenteiJyouken(b, context({}, 0));
    EXPECT_EQ(b.calls.filter(QStringLiteral("PageNumbers")).size(), 0);
    EXPECT_EQ(b.calls.filter(QStringLiteral("PageSetup")).size(), 1);
    EXPECT_EQ(b.calls.filter(QStringLiteral("なし.doc")).size(), 4);

    SenteiRecordingBuilder three;
    // With this status the writer stops right after naming the template folder, so the flag and
    // the three tendons given here leave no trace.
    three.status = word::kStatusNoTemplates;
    WriteSenteiJyouken(three, context({std::vector<bool>{true}, {}, {}, {}}, 3));
    ASSERT_EQ(three.calls.size(), 1);
    EXPECT_TRUE(three.calls[0].startsWith(QStringLiteral("TemplateFolder")));
}

TEST(SenteiWord, TheTendonPlaceholdersFollowTheCountUpToThirtyThree)
{
    // Unlike the printed page, Word has one list template for all lengths, so only the number of
    // placeholders changes. A count of 40 stops at 33.
    for (const auto& [count, listed] : {std::pair{17, 17}, std::pair{18, 18}, std::pair{30, 30}, std::pair{31, 31},
                                        std::pair{33, 33}, std::pair{40, 33}}) {
        SenteiRecordingBuilder b;
        WriteSenteiJyouken(b, context({}, count));
        const QStringList anc = b.calls.filter(QStringLiteral("ReplaceText #Anc"));
        ASSERT_EQ(anc.size(), listed) << count;
        // The last call has to carry the last number, which together with the size shows that the
        // list was neither cut short nor begun late.
        EXPECT_TRUE(anc.last().startsWith(QStringLiteral("ReplaceText #Anc%1#=").arg(listed)));
    }
}

TEST(SenteiWord, APlaceholderMissingFromItsTemplateFailsNamingBoth)
{
    SenteiRecordingBuilder b;
    b.missing.insert(QStringLiteral("#Check3#"));
    std::array<std::vector<bool>, 4> groups;
    // The second group is named 2 and its third flag is set, so the writer has to replace #Check3#
    // in 選定条件2.doc.
    groups[1] = {false, false, true};
    // Caught by hand because the text is checked: it must name both the template and the
    // placeholder.
    try {
        WriteSenteiJyouken(b, context(groups, 0));
        FAIL() << "no error";
    } catch (const vb::VbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("選定条件2.doc"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("#Check3#")));
    }
    // A cancelled output replaces nothing and is no error.
    SenteiRecordingBuilder cancelled;
    // The same placeholder replaces nothing, but after a cancel the writer must not read 0 as a
    // fault in the template.
    cancelled.status = word::kStatusCancelled;
    cancelled.missing.insert(QStringLiteral("#Check3#"));
    EXPECT_NO_THROW(WriteSenteiJyouken(cancelled, context(groups, 0)));
}

// ---------------------------------------------------------------------------------------------
// The Word document through the real builder, read back by python3-docx.

namespace {

// Takes a context through the real writers and builder to a saved file, then returns what the
// reader found in it. Each test calls write first and checks result before it trusts the returned
// object, since an output without a file gives an empty one.
class SenteiWordDoc : public wordtest::BuilderFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the builder is then pointed at the built templates.
        wordtest::BuilderFixture::SetUp();
        builder.setDefaultTemplateFolder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorAuto/"));
    }

    QJsonObject write(const SenteiContext& c)
    {
        // Only needed while the document is being written; the file is read back by its own path.
        briefcase::ProgramFolder folder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/"));
        Design d;
        word::WordOut out(builder, ProgramWordWriters(d));
        ReportRequest request;
        request.ReportType = commands::ReportType::SelectionConditions;
        request.Sentei = c;
        // Kept in the member because the return value is taken up by the document's content.
        result = out.WordSenteiJyouken(request);
        if (builder.savedFile().isEmpty())
            return {};
        return wordtest::readDocx(builder.savedFile());
    }

    // The mark cell before each caption of the group tables: caption → mark.
    static QMap<QString, QString> marks(const QJsonObject& doc)
    {
        // The map is keyed by caption, so the order of the tables does not matter, and a missing
        // caption shows as a missing key rather than as an empty mark.
        QMap<QString, QString> out;
        for (const QJsonValue& t : doc[QStringLiteral("tables")].toArray())
            for (const QJsonValue& row : t.toArray()) {
                const QStringList cells = wordtest::strings(row);
                // A row of the group tables has three pairs of mark and caption. Rows of any other
                // width belong to something else and are passed over.
                if (cells.size() != 6)
                    continue;
                // Steps over the pairs at cells 0, 2 and 4; a pair without a caption is an unused
                // place in the row and is skipped.
                for (int k = 0; k + 1 < cells.size(); k += 2)
                    if (!cells[k + 1].isEmpty())
                        out.insert(cells[k + 1], cells[k]);
            }
        return out;
    }

    // Starts as Failed, so a test that never reached the output cannot read it as done.
    word::WordOutResult result = word::WordOutResult::Failed;
};

} // namespace

TEST_F(SenteiWordDoc, TicksStandBesideTheirCaptionsAndEveryTendonIsListed)
{
    // Group 1: checks 2 and 4 (摩擦型圧縮方式, 摩擦・支圧併用型); group 2: check 9 and flag 11
    // beyond its captions; group 3 none; group 5: check 1 (二重管削孔). 33 tendons.
    std::vector<bool> g2(11, false);
    // Index 8 is flag 9, the last caption of the group, and index 10 is flag 11, which has no
    // caption and must appear in the text for the others.
    g2[8] = g2[10] = true;
    SenteiContext c = context({std::vector<bool>{false, true, false, true}, g2, {false}, {true}}, 33);
    c.PrintPageNo = -1;
    const QJsonObject doc = write(c);
    ASSERT_EQ(result, word::WordOutResult::Done);
    EXPECT_TRUE(doc[QStringLiteral("bad_parts")].toArray().isEmpty());
    // Checks that were not set must have lost their placeholders too, although the writer replaces
    // only the set ones by name.
    EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty())
        << QJsonDocument(doc[QStringLiteral("placeholders")].toArray()).toJson().toStdString();

    const QMap<QString, QString> m = marks(doc);
    // Twenty-one captions: 6 of group 1, 9 of group 2 and 6 of group 5. Group 3 has no flag set,
    // so its captions are absent from the document. Comparing the whole map also catches a tick
    // beside a wrong caption.
    const QMap<QString, QString> expected{
        {"摩擦型引張方式", ""}, {"摩擦型圧縮方式", "○"}, {"支圧型", ""}, {"摩擦・支圧併用型", "○"},
        {"引張荷重分散型", ""}, {"圧縮荷重分散型", ""},
        {"PC鋼より線", ""}, {"多重PC鋼より線", ""}, {"エポキシ樹脂被覆PC鋼より線", ""}, {"PC鋼棒", ""},
        {"連続繊維補強材", ""}, {"アンボンドPC鋼より線", ""}, {"くさび定着", ""}, {"ナット定着", ""},
        {"くさび・ナット併用定着", "○"},
        {"二重管削孔", "○"}, {"湧水・被圧水のある地盤", ""}, {"崩壊性の地盤", ""}, {"小型削孔機による施工", ""},
        {"足場上での施工", ""}, {"既設構造物に近接した施工", ""}};
    EXPECT_EQ(m, expected);

    const QString text = wordtest::allText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("アンカー選定条件")));
    EXPECT_TRUE(text.contains(QStringLiteral("このほかに設定されている条件：No.11")));
    // Exactly one: a second would mean that a group with ticks had received the なし template as
    // well.
    EXPECT_EQ(text.count(QStringLiteral("設定されている条件はありません。")), 1); // group 3
    for (int i = 1; i <= 33; ++i)
        EXPECT_TRUE(text.contains(SenteiTendonText(tendon(i)))) << i;

    // Sizes and margins read from the saved file must equal those the writer passes to PageSetup,
    // 210 by 297 with 20 at the top and 15 at the left.
    const QJsonObject s = doc[QStringLiteral("sections")].toArray()[0].toObject();
    EXPECT_EQ(s[QStringLiteral("width")].toDouble(), 210.0);
    EXPECT_EQ(s[QStringLiteral("height")].toDouble(), 297.0);
    EXPECT_EQ(s[QStringLiteral("top")].toDouble(), 20.0);
    EXPECT_EQ(s[QStringLiteral("left")].toDouble(), 15.0);
    EXPECT_TRUE(doc[QStringLiteral("page_field")].toBool());
}

TEST_F(SenteiWordDoc, AllGroupsEmptyGiveTheirNoneTemplates)
{
    const QJsonObject doc = write(context({}, 0));
    ASSERT_EQ(result, word::WordOutResult::Done);
    EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty());
    // The なし templates hold no row of marks, so nothing is collected.
    EXPECT_TRUE(marks(doc).isEmpty());
    EXPECT_EQ(wordtest::allText(doc).count(QStringLiteral("設定されている条件はありません。")), 4);
    // PrintPageNo was left alone, so the file must have no page number field.
    EXPECT_FALSE(doc[QStringLiteral("page_field")].toBool());
}

TEST_F(SenteiWordDoc, TheShippedTemplatesHoldEveryPlaceholder)
{
    // Each template read on its own: the group templates their checks and CheckOther, the list
    // all 33 tendon entries.
    const QString folder = QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorAuto/");
    for (size_t g = 0; g < 4; ++g) {
        const QString name = QStringLiteral("選定条件") + SenteiGroupName(g);
        // The wanted list is the exact set: a placeholder too many in the template fails as surely
        // as one too few.
        QStringList want{QStringLiteral("#CheckOther#")};
        for (int i = 1; i <= SenteiCheckCount(g); ++i)
            want << QStringLiteral("#Check%1#").arg(i);
        // The lists are compared in order, so the wanted one is put into plain text order.
        want.sort();
        EXPECT_EQ(wordtest::strings(wordtest::readDocx(folder + name + QStringLiteral(".docx"))[QStringLiteral("placeholders")]),
                  want)
            << name.toStdString();
        // The writer replaces nothing in these templates, so any placeholder in them would be left
        // without a value.
        EXPECT_TRUE(wordtest::strings(
                        wordtest::readDocx(folder + name + QStringLiteral("なし.docx"))[QStringLiteral("placeholders")])
                        .isEmpty());
    }
    QStringList anc;
    for (int i = 1; i <= 33; ++i)
        anc << QStringLiteral("#Anc%1#").arg(i);
    // Text order differs from number order: #Anc1# is followed by #Anc10#, and #Anc2# comes only
    // after #Anc19#.
    anc.sort();
    EXPECT_EQ(wordtest::strings(wordtest::readDocx(folder + QStringLiteral("選定条件一覧.docx"))[QStringLiteral("placeholders")]),
              anc);
}

// ---------------------------------------------------------------------------------------------
// From the project file to the report: a file (written by the fixture generator) with one
// condition under each of the four headings prints that condition ticked under its heading, on
// paper and in Word, and no heading says that none is set.

TEST(SenteiFromFile, EveryHeadingPrintsTheConditionTheFileSets)
{
    // The project is loaded from a copy, which keeps the shared fixture out of reach of the load.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sentei.tw16"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TELVOR_FIXTURE_DIR "/projectfile/sentei16.tw16"), path));
    Design d;
    d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    msg::ScriptedMessages msgs;
    ASSERT_TRUE(projectfile::Load_AncFile(d, path).loaded);

    const SenteiContext c = MakeSenteiContext(d, 0);
    // Headings 1, 2, 3 and 5 (the file's check groups): flags 2, 4, 1 and 6 set.
    const struct {
        const char* heading;
        const char* check;
    } expected[] = {{"1", "Check2"}, {"2", "Check4"}, {"3", "Check1"}, {"5", "Check6"}};

    RecordingReport r;
    PrintSenteiJyoukenPage(r, c);
    for (const auto& h : expected) {
        SCOPED_TRACE(h.heading);
        const QString heading = QString::fromUtf8(h.heading);
        const qsizetype at = r.calls.indexOf(QStringLiteral("PageName=") + heading);
        ASSERT_GE(at, 0) << r.calls.join(QLatin1Char('\n')).toStdString();
        // The tick must be the very next call after the part is chosen, so no check with a lower
        // number was ticked before it. value() gives an empty text past the end, which fails the
        // comparison instead of stopping the program.
        EXPECT_EQ(r.calls.value(at + 1), QStringLiteral("Field ") + QString::fromUtf8(h.check) + QStringLiteral("=○"));
        EXPECT_FALSE(r.calls.contains(QStringLiteral("PageName=") + heading + QStringLiteral("なし")));
    }

    SenteiRecordingBuilder b;
    // Word is given the same context, so a difference between the two outputs must come from the
    // writers and not from the loading.
    WriteSenteiPages(b, c);
    for (const auto& h : expected) {
        SCOPED_TRACE(h.heading);
        const QString heading = QString::fromUtf8(h.heading);
        const qsizetype at = b.calls.indexOf(QStringLiteral("AppendTemplate 選定条件") + heading + QStringLiteral(".doc"));
        ASSERT_GE(at, 0) << b.calls.join(QLatin1Char('\n')).toStdString();
        // As on paper, the replacement has to follow its template directly, before another
        // template is appended.
        EXPECT_EQ(b.calls.value(at + 1),
                  QStringLiteral("ReplaceText #") + QString::fromUtf8(h.check) + QStringLiteral("#=○ (0)"));
        // The なし template must not be appended besides the ticked one.
        EXPECT_FALSE(b.calls.contains(QStringLiteral("AppendTemplate 選定条件") + heading + QStringLiteral("なし.doc")));
    }
}
