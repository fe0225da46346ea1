// The frame of the Word outputs (basWordOut): Start … Finish on every path, Status 3 and 4,
// cancel, failures; first on a recording builder, then on the real one.
#include "word_testsupport.h"

#include "model/design.h"
#include "platform/vbraise.h"
#include "reports/wordout.h"
#include "reports/wordwriters.h"

#include <algorithm>
#include <functional>
#include <string>

using namespace wordtest;

namespace {

// Records every call by name; Status after Start and failing calls are scripted.
class RecordingBuilder : public wordtest::NullBuilder {
public:
    // Entries are the method name, plus a space and the template name or placeholder where one is
    // logged. Status, SetStatus and MoveToEnd leave no entry, so the exact lists the tests compare
    // against don't show them.
    std::vector<QString> calls;
    // With {0, 4} the first read gives 0, the second 4, and later ones fall back to status.
    std::vector<int32_t> statusAfterStart{0}; // successive reads of Status right after Start
    int32_t status = 0;
    // Index of the next scripted read. Start sets it back to 0, so the script is replayed for each
    // output run on the same builder.
    size_t reads = 0;
    bool started = false;
    QString failReason;

    // Counts whole entries equal to "Finish", so a missing or a doubled call both show up.
    int finishes() const { return static_cast<int>(std::count(calls.begin(), calls.end(), QStringLiteral("Finish"))); }

    // Also clears a status left by SetStatus, so a cancel counts only when it is set after Start.
    void Start() override
    {
        calls.push_back(QStringLiteral("Start"));
        started = true;
        reads = 0;
        status = 0;
    }
    int32_t Status() const override
    {
        // Status is const in the interface, but a scripted read has to advance the counter. The
        // cast is well defined because the tests create their builders as non-const objects.
        auto* self = const_cast<RecordingBuilder*>(this);
        // A cancel set by a writer beats script entries not yet read. Without the last condition a
        // leftover scripted value would hide the cancel from the frame.
        if (started && reads < statusAfterStart.size() && status != word::kStatusCancelled)
            return statusAfterStart[self->reads++];
        return status;
    }
    void SetStatus(int32_t value) override { status = value; }
    void TemplateFolder(const QString&) override { calls.push_back(QStringLiteral("TemplateFolder")); }
    void AppendTemplate(const QString& name) override { calls.push_back(QStringLiteral("AppendTemplate ") + name); }
    // Logs the placeholder but not the value, and reports one replacement although there is no
    // document behind it.
    int32_t ReplaceText(const QString& p, const QVariant&, int16_t) override
    {
        calls.push_back(QStringLiteral("ReplaceText ") + p);
        return 1;
    }
    // The int32_t& argument is left as the caller passed it, so a writer that reads it back sees
    // no progress.
    void FillTable(const std::vector<const word::WordTableRow*>&, int32_t, int32_t, int32_t&, int32_t) override
    {
        calls.push_back(QStringLiteral("FillTable"));
    }
    void NewPage() override { calls.push_back(QStringLiteral("NewPage")); }
    void PageNumbers(int32_t, int32_t) override { calls.push_back(QStringLiteral("PageNumbers")); }
    void PageSetup(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override
    {
        calls.push_back(QStringLiteral("PageSetup"));
    }
    // Ends the scripted phase: from here Status returns the plain status, which still holds a
    // cancel set during the output.
    void Finish() override
    {
        calls.push_back(QStringLiteral("Finish"));
        started = false;
    }
    // The text is the same for every status. The folder name in it lets a test recognise that the
    // message shown to the user carries the builder's own explanation.
    QString StatusText() const override { return QStringLiteral("フォルダがありません。\n/x/TelvorAuto/"); }
    void Fail(const QString& reason) override
    {
        calls.push_back(QStringLiteral("Fail"));
        failReason = reason;
    }
    void MoveToEnd(int32_t) override {}
};

// A recording builder plus writers for two documents. The other writers stay empty, which the
// missing-writer test relies on. The lambdas capture this, so a Frame must stay where it was
// constructed: a copy would count into the original.
struct Frame {
    RecordingBuilder builder;
    // Goes up only in the two default writers below; a test that replaces one of them gets no
    // count from it.
    int written = 0;
    word::WordPageWriters writers;
    Frame()
    {
        writers.selectionConditions = [this](word::Builder& b, const reports::ReportRequest&) {
            ++written;
            b.AppendTemplate(QStringLiteral("選定条件ヘッダー.doc"));
        };
        writers.briefReport = [this](word::Builder& b, const reports::ReportRequest&) {
            ++written;
            b.AppendTemplate(QStringLiteral("簡易報告書1.doc"));
        };
    }
};

} // namespace

// Status 3 arrives on the first read, while status 4 follows a first read of 0, so the frame has
// to look a second time before it calls the writer.
TEST(WordOutFrame, StatusThreeOrFourWritesNothingAndFinishesOnce)
{
    for (const std::vector<int32_t>& reads : {std::vector<int32_t>{3}, std::vector<int32_t>{0, 4}}) {
        Frame f;
        f.builder.statusAfterStart = reads;
        // The object isn't passed to WordOut, yet it receives the output's messages, so it has to
        // exist before the output runs.
        msg::ScriptedMessages messages;
        word::WordOut out(f.builder, f.writers);
        outputs::Feedback feedback;
        out.setFeedback(&feedback);
        EXPECT_EQ(out.WordKaniReport({}), word::WordOutResult::Failed);
        EXPECT_EQ(f.written, 0);
        // The exact list also shows that a bad status is not passed to Fail: Finish follows Start
        // directly.
        EXPECT_EQ(f.builder.calls, (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Finish")}));
        EXPECT_EQ(feedback.outcome(), outputs::Outcome::Failed);
        // The feedback must carry the same text as the message. The empty case is handled here
        // because the check on the number of messages comes only on the next line, and indexing an
        // empty list would be undefined.
        EXPECT_EQ(feedback.failure(), messages.calls().empty() ? QString() : messages.calls()[0].text);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("TelvorAuto")));
    }
}

// The cancel comes in the middle of the pages. The recording builder still logs the later calls,
// so the test looks only at the number and position of Finish and not at the whole list. A cancel
// is the user's own choice and shows no message.
TEST(WordOutFrame, CancelDuringTheOutput)
{
    Frame f;
    f.writers.briefReport = [](word::Builder& b, const reports::ReportRequest&) {
        b.AppendTemplate(QStringLiteral("簡易報告書1.doc"));
        b.SetStatus(word::kStatusCancelled); // the wait window's Cancel
        b.AppendTemplate(QStringLiteral("簡易報告書2.doc")); // the writers carry on calling
        b.PageSetup(20, 20, 15, 15, 10, 10, 210, 297);
    };
    msg::ScriptedMessages messages;
    word::WordOut out(f.builder, f.writers);
    outputs::Feedback feedback;
    out.setFeedback(&feedback);
    EXPECT_EQ(out.WordKaniReport({}), word::WordOutResult::Cancelled);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Cancelled);
    EXPECT_EQ(f.builder.finishes(), 1);
    EXPECT_EQ(f.builder.calls.back(), QStringLiteral("Finish"));
    EXPECT_TRUE(messages.calls().empty());
}

// Status 2 set when the last page was already written: the output still counts as cancelled.
TEST(WordOutFrame, CancelAfterTheLastPage)
{
    Frame f;
    // SetStatus is the writer's last call, so no later builder call can react to it. The result is
    // Cancelled only if the status is read again after the writer returns.
    f.writers.selectionConditions = [](word::Builder& b, const reports::ReportRequest&) {
        b.AppendTemplate(QStringLiteral("選定条件一覧.doc"));
        b.PageSetup(20, 20, 15, 15, 10, 10, 210, 297);
        b.SetStatus(word::kStatusCancelled);
    };
    word::WordOut out(f.builder, f.writers);
    outputs::Feedback feedback;
    out.setFeedback(&feedback);
    EXPECT_EQ(out.WordSenteiJyouken({}), word::WordOutResult::Cancelled);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Cancelled);
    EXPECT_EQ(f.builder.finishes(), 1);
}

// A failing writer ends the output: the builder is told before Finish (so nothing is saved),
// Finish comes once, and a message names the failing step.
TEST(WordOutFrame, AFailingWriterIsReportedAndFinishedOnce)
{
    Frame f;
    f.writers.briefReport = [](word::Builder& b, const reports::ReportRequest&) {
        b.AppendTemplate(QStringLiteral("簡易報告書2.doc"));
        // The error leaves the writer with a source and a description; the checks below expect
        // both in the message, and the description in the feedback as well.
        vb::raise(vb::ErrOverflow, QStringLiteral("basWordOut.WriteKaniStageTable"),
                  QStringLiteral("段 12 の自由長が大きすぎます。"));
    };
    msg::ScriptedMessages messages;
    word::WordOut out(f.builder, f.writers);
    outputs::Feedback feedback;
    out.setFeedback(&feedback);
    EXPECT_EQ(out.WordKaniReport({}), word::WordOutResult::Failed);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Failed);
    EXPECT_TRUE(feedback.failure().contains(QStringLiteral("段 12 の自由長が大きすぎます。")));
    EXPECT_EQ(f.builder.finishes(), 1);
    const auto fail = std::find(f.builder.calls.begin(), f.builder.calls.end(), QStringLiteral("Fail"));
    // Must stop the test when there is no Fail entry, because the next line reads the entry after
    // it.
    ASSERT_NE(fail, f.builder.calls.end());
    EXPECT_EQ(*(fail + 1), QStringLiteral("Finish"));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("段 12")));
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("WriteKaniStageTable")));
}

// An output whose page writer is not there fails with a message naming the output.
TEST(WordOutFrame, AMissingWriterIsNamed)
{
    Frame f;
    msg::ScriptedMessages messages;
    word::WordOut out(f.builder, f.writers);
    outputs::Feedback feedback;
    out.setFeedback(&feedback);
    // Frame sets no installationRange writer, so this output has nothing to call. It must still
    // close the builder with one Finish.
    EXPECT_EQ(out.WordSettiHani({}), word::WordOutResult::Failed);
    EXPECT_EQ(f.builder.finishes(), 1);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("設置範囲")));
}

TEST(WordOutFrame, OtherModesWriteNothing)
{
    Frame f;
    word::WordOut out(f.builder, f.writers);
    outputs::Feedback feedback;
    out.setFeedback(&feedback);
    // Mode 7 selects no document. Unlike a missing writer this is no failure: the result is Done
    // and Start is still paired with Finish.
    EXPECT_EQ(out.WordOutMain(7, 0, {}), word::WordOutResult::Done);
    EXPECT_EQ(f.builder.calls, (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Finish")}));
}

TEST(WordOutFrame, ListPageCount)
{
    // The cases fit 10 rows on the first page and 25 on each further one. So 35 rows fill two
    // pages and 36 need a third; 500 rows leave 490 after the first page, which take 20 more, 21
    // in all. Zero rows still count as one page.
    const std::vector<std::pair<int32_t, int32_t>> cases{{0, 1},  {1, 1},  {10, 1}, {11, 2}, {35, 2},
                                                         {36, 3}, {60, 3}, {61, 4}, {500, 21}};
    for (const auto& [rows, pages] : cases)
        EXPECT_EQ(word::ListPageCount(rows), pages) << rows;
}

// Each document's writer is handed the request the output was asked with, as it was asked.
TEST(WordOutFrame, EachWriterGetsTheRequestItsOutputWasHanded)
{
    reports::ReportRequest asked;
    asked.ReportType = commands::ReportType::CostList;
    asked.Variant = 1;
    asked.HanName = QStringLiteral("受圧板");
    // Ranges has to hold a value before Title can be set through it; a request that lost it would
    // be recorded as "-".
    asked.Ranges = hanrept::HanReptReportText{};
    asked.Ranges->Title = QStringLiteral("(のり枠)");
    Frame f;
    std::vector<std::string> seen;
    // Builds a writer that notes its label and the request's Variant, HanName and Ranges title.
    // The label is a pointer to a string literal and is captured by value, so it stays valid after
    // recorder returns; seen is shared by reference.
    auto recorder = [&seen](const char* writer) {
        return [&seen, writer](word::Builder&, const reports::ReportRequest& r) {
            seen.push_back(std::string(writer) + " " + std::to_string(r.Variant) + " " + r.HanName.toStdString() + " "
                           + (r.Ranges ? r.Ranges->Title.toStdString() : std::string("-")));
        };
    };
    f.writers.anchorList = recorder("list");
    f.writers.selectionConditions = recorder("conditions");
    f.writers.briefReport = recorder("brief");
    f.writers.installationRange = recorder("ranges");
    word::WordOut out(f.builder, f.writers);
    outputs::Feedback feedback;
    out.setFeedback(&feedback);
    const struct {
        std::function<word::WordOutResult()> output;
        std::string written;
    } cases[] = {
        {[&] { return out.WordAnchorList(asked); }, "list 1 受圧板 (のり枠)"},
        {[&] { return out.WordSenteiJyouken(asked); }, "conditions 1 受圧板 (のり枠)"},
        {[&] { return out.WordKaniReport(asked); }, "brief 1 受圧板 (のり枠)"},
        {[&] { return out.WordSettiHani(asked); }, "ranges 1 受圧板 (のり枠)"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that comparing with a one-element list proves that the
        // matching writer ran once and no other writer ran.
        seen.clear();
        EXPECT_EQ(c.output(), word::WordOutResult::Done) << c.written;
        EXPECT_EQ(seen, std::vector<std::string>{c.written});
    }
}

// The program's writers read only the request: one without the context its document needs
// fails the output with a message naming what is missing, and nothing is written.
TEST(WordOutFrame, TheProgramsWritersRefuseARequestWithoutTheirContext)
{
    Design d;
    const struct {
        const char* name;
        // Takes the WordOut as a parameter because the loop builds a new one, with its own
        // builder, for each case.
        std::function<word::WordOutResult(word::WordOut&)> output;
        QString named;
    } cases[] = {
        {"anchor list", [](word::WordOut& o) { return o.WordAnchorList({}); }, QStringLiteral("アンカー一覧表")},
        {"conditions", [](word::WordOut& o) { return o.WordSenteiJyouken({}); }, QStringLiteral("アンカー選定条件")},
        {"brief", [](word::WordOut& o) { return o.WordKaniReport({}); }, QStringLiteral("断面入力画面の結果")},
        {"ranges", [](word::WordOut& o) { return o.WordSettiHani({}); }, QStringLiteral("反力体の範囲")},
    };
    for (const auto& c : cases) {
        // Adds the case name to any failure below, since all four cases share the same assertions.
        SCOPED_TRACE(c.name);
        RecordingBuilder b;
        msg::ScriptedMessages messages;
        word::WordOut out(b, reports::ProgramWordWriters(d));
        outputs::Feedback feedback;
        out.setFeedback(&feedback);
        EXPECT_EQ(c.output(out), word::WordOutResult::Failed);
        // Neither TemplateFolder nor AppendTemplate appears, so the writer gives up before its
        // first logged builder call.
        EXPECT_EQ(b.calls, (std::vector<QString>{QStringLiteral("Start"), QStringLiteral("Fail"), QStringLiteral("Finish")}));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.contains(c.named)) << messages.calls()[0].text.toStdString();
    }
}

// The frame on the real builder: a failing table fill leaves no file and opens nothing; a
// cancel leaves no file either; a complete output is saved and opened once.
class WordOutOnTheBuilder : public BuilderFixture {};

// One WordOut runs three outputs in turn. The failure and the cancel come first, while the output
// folder must still be empty; the complete output comes last and shows that neither of them spoils
// the next run.
TEST_F(WordOutOnTheBuilder, FailureAndCancelLeaveNothingCompleteOutputsOpen)
{
    word::WordPageWriters writers;
    // The writer captures this by reference, so changing it between runs changes what the same
    // writer does.
    int mode = 0;
    const std::vector<TextRow> rows{TextRow({QStringLiteral("1"), QStringLiteral("2")}),
                                    TextRow({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                             QStringLiteral("4")})};
    writers.briefReport = [&](word::Builder& b, const reports::ReportRequest&) {
        b.TemplateFolder(testTemplates());
        if (b.Status() == word::kStatusNoTemplates)
            return;
        b.AppendTemplate(QStringLiteral("WordTest.doc"));
        b.ReplaceText(QStringLiteral("#見出し#"), QStringLiteral("報告"), 0);
        // A named variable is needed because FillTable takes this argument by non-const reference.
        int32_t first = 3;
        // Filling starts at table row 3, so the second entry lands in row 4 and its fourth cell
        // finds no column. That is the row 4, column 4 the message is expected to name.
        if (mode == 1) // the second row has a fourth column the template lacks
            b.FillTable(pointers(rows), 4, 2, first, 0);
        // PageSetup is still called after the cancel, as a writer that doesn't check the status
        // would do.
        if (mode == 2)
            b.SetStatus(word::kStatusCancelled);
        b.PageSetup(20, 20, 15, 15, 10, 10, 210, 297);
    };
    word::WordOut out(builder, writers);
    outputs::Feedback feedback;
    out.setFeedback(&feedback);

    mode = 1;
    EXPECT_EQ(out.WordKaniReport({}), word::WordOutResult::Failed);
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("4 行目に 4 列目"))) << messages.calls()[0].text.toStdString();
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("FillTable")));

    mode = 2;
    EXPECT_EQ(out.WordKaniReport({}), word::WordOutResult::Cancelled);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Cancelled);
    EXPECT_TRUE(outputFiles().isEmpty());
    EXPECT_TRUE(opened.isEmpty());

    mode = 0;
    EXPECT_EQ(out.WordKaniReport({}), word::WordOutResult::Done);
    EXPECT_EQ(feedback.outcome(), outputs::Outcome::Done);
    // Both sizes are asserted rather than expected, because the lines below index opened[0].
    ASSERT_EQ(outputFiles().size(), 1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("簡易報告書_")));
    const QJsonObject doc = readDocx(opened[0]);
    EXPECT_EQ(strings(doc[QStringLiteral("paragraphs")])[0], QStringLiteral("報告"));
    // No placeholder may be left in the saved document; the one in the template was replaced by
    // the text checked above.
    EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty());
}
