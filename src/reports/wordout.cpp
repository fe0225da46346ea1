/*
 * Turns one request into one Word document and one outcome. The four entry points choose a mode,
 * WordOutMain maps it to a page writer and a document name, and WordWriterOut takes a caller's own
 * writer; both hand a closure to bracket. There the builder is started, the closure fills it,
 * errors become a failure text and Finish ends the run. The builder and its status are shared by
 * these steps, so one output has to end before the next starts.
 */
#include "reports/wordout.h"

#include "platform/messages.h"
#include "platform/vberror.h"

#include <exception>
#include <optional>

namespace word {

// Ten rows or fewer, none included, take one page. Adding 24 before the division rounds up: 35
// rows give 1 + 49 / 25 = 2 pages, 36 give 1 + 50 / 25 = 3.
int32_t ListPageCount(int32_t resultRows)
{
    if (resultRows <= 10)
        return 1;
    // One page for the first 10 rows and one for each started block of 25 more.
    return 1 + (resultRows - 10 + 24) / 25;
}

WordOutResult WordOut::WordAnchorList(const reports::ReportRequest& request)
{
    return WordOutMain(kModeList, 0, request);
}

WordOutResult WordOut::WordKaniReport(const reports::ReportRequest& request)
{
    return WordOutMain(kModeBrief, 0, request);
}

WordOutResult WordOut::WordSettiHani(const reports::ReportRequest& request)
{
    return WordOutMain(kModeSettiHani, 0, request);
}

WordOutResult WordOut::WordSenteiJyouken(const reports::ReportRequest& request)
{
    return WordOutMain(kModeList, 1, request);
}

namespace {
// The name of the written file ("<name>_<date>_<time>.docx"): the cost list and the selection
// conditions go by the names their previews and PDFs carry.
QString outputName(int32_t mode, int16_t headerFlag)
{
    switch (mode) {
    case kModeList: return headerFlag != 0 ? QStringLiteral("アンカー選定条件") : QStringLiteral("工事費一覧表");
    case kModeBrief: return QStringLiteral("簡易報告書");
    case kModeSettiHani: return QStringLiteral("設置範囲");
    default: return QStringLiteral("Word文書");
    }
}

[[noreturn]] void noWriter(const QString& output)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basWordOut.WordOutMain"),
              QStringLiteral("「%1」の Word 出力は組み込まれていません。").arg(output));
}

QString describe(const vb::VbError& e)
{
    QString text = e.description();
    if (!e.source().isEmpty())
        text += QStringLiteral("\n（") + e.source() + QStringLiteral("）");
    return text;
}
} // namespace

WordOutResult WordOut::WordOutMain(int32_t mode, int16_t headerFlag, const reports::ReportRequest& request)
{
    const QString output = outputName(mode, headerFlag);
    // Points at the slot in writers_ and stays null for an unknown mode. A slot that holds no
    // function is reported by the body, inside the bracket, so that it ends like a writer's own
    // failure.
    const PageWriter* writer = nullptr;
    switch (mode) {
    case kModeList: writer = headerFlag != 0 ? &writers_.selectionConditions : &writers_.anchorList; break;
    case kModeBrief: writer = &writers_.briefReport; break;
    case kModeSettiHani: writer = &writers_.installationRange; break;
    default: break;
    }
    return bracket(output, [&] {
        if (!writer)
            return;
        if (!*writer)
            noWriter(output);
        (*writer)(builder_, request);
    });
}

WordOutResult WordOut::WordWriterOut(const QString& name, const std::function<void(Builder&)>& writer)
{
    return bracket(name, [&] {
        if (!writer)
            noWriter(name);
        writer(builder_);
    });
}

WordOutResult WordOut::bracket(const QString& name, const std::function<void()>& body)
{
    // Lives to the end of the function, so the run spans the message as well.
    std::optional<outputs::FeedbackRun> run;
    if (feedback_)
        run.emplace(*feedback_);
    WordOutResult result = WordOutResult::Done;
    QString failure;
    QString impossible;
    try {
        builder_.Start();
        builder_.SetDocumentName(name);
        // Without templates or an output folder the body is skipped, and the status text becomes
        // the message without a call of Fail.
        if (builder_.Status() == kStatusNoTemplates || builder_.Status() == kStatusNoOutputFolder) {
            result = WordOutResult::Failed;
            impossible = builder_.StatusText();
        } else {
            body();
        }
    } catch (const vb::VbError& e) {
        result = WordOutResult::Failed;
        failure = describe(e);
    } catch (const std::exception& e) {
        result = WordOutResult::Failed;
        failure = QString::fromLocal8Bit(e.what());
    }
    if (result == WordOutResult::Failed && impossible.isEmpty())
        builder_.Fail(failure); // the partial document is neither saved nor opened

    // The end block, on every path.
    const bool cancelled = builder_.Status() == kStatusCancelled;
    try {
        builder_.Finish();
    } catch (const vb::VbError& e) {
        // An earlier failure keeps its text; an error of Finish counts only when all went well
        // before.
        if (result == WordOutResult::Done) {
            result = WordOutResult::Failed;
            failure = describe(e);
        }
    }
    // Cancel outranks a failure, so no message is built below and no box appears.
    if (cancelled)
        result = WordOutResult::Cancelled;
    QString message;
    if (result == WordOutResult::Failed)
        message = !impossible.isEmpty() ? impossible : QStringLiteral("Word 文書を作成できませんでした。\n") + failure;
    // The wait window goes before the message.
    if (feedback_) {
        if (!message.isEmpty())
            static_cast<void>(feedback_->fail(message));
        static_cast<void>(feedback_->end(result)); // the feedback keeps it for its caller
    }
    if (!message.isEmpty())
        msg::MsgBox(message, msg::vbExclamation);
    return result;
}

} // namespace word
