#pragma once
// The frame of every Word output (module basWordOut): the four entry points the windows
// call, the dispatcher WordOutMain with its Start … Finish bracket and cancel protocol, and
// the program's one builder object.
//
// WordOutMain calls Finish exactly once on every path. Status 3 or 4 after Start: nothing is
// written and a message names the missing folder. Cancel (Status 2): Cancelled, no file is
// left and nothing opens. A failure of a page writer or of the builder ends the output: the
// partial document is neither saved nor opened, and a message names the failing step (the
// builder operation, or the writer's own text naming its row). With a feedback set, every
// output runs it (outputs::Feedback): begun unless the caller began it, the failure's text
// recorded, ended with the outcome before any message. The callers branch on the outcome and
// bring their own window to the front unless it is Done.
#include "platform/outputs.h"
#include "reports/reportrequest.h"
#include "reports/wordbuilder.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace word {

// The page writers of the four documents, each writing from the request it is handed and
// nothing else; an output whose writer is not set fails with a message naming it.
using PageWriter = std::function<void(Builder&, const reports::ReportRequest&)>;
struct WordPageWriters {
    PageWriter anchorList;
    PageWriter selectionConditions;
    PageWriter briefReport;
    PageWriter installationRange;
};

// The outcome of a Word output: Done when the document was written (and saved, when it had
// content); Cancelled on Status 2; Failed when Status was 3 or 4 after Start or a writer or the
// builder failed.
using WordOutResult = outputs::Outcome;

// WordOutMain's modes.
constexpr int32_t kModeList = 1;
constexpr int32_t kModeBrief = 2;
constexpr int32_t kModeSettiHani = 3;

// The list pages of the anchor list for n result rows: the first page takes 10 rows, every
// further page 25.
int32_t ListPageCount(int32_t resultRows);

// The module state of basWordOut and its entry points.
class WordOut {
public:
    WordOut(Builder& builder, WordPageWriters writers) : builder_(builder), writers_(std::move(writers)) {}

    // The feedback every output runs (null: none); the builder reads its cancel. It must
    // outlive the outputs.
    void setFeedback(outputs::Feedback* feedback) { feedback_ = feedback; }
    outputs::Feedback* feedback() const { return feedback_; }

    // The four documents, each on the request gathered before it is written: the anchor list
    // (a cost list, variant withDays, HanName), the brief report (Brief and BriefWord), the
    // installation ranges (Ranges, variant the layout code) and the selection conditions
    // (Sentei).
    WordOutResult WordAnchorList(const reports::ReportRequest& request);
    WordOutResult WordKaniReport(const reports::ReportRequest& request);
    WordOutResult WordSettiHani(const reports::ReportRequest& request);
    WordOutResult WordSenteiJyouken(const reports::ReportRequest& request);
    // headerFlag not 0 with mode 1: the selection conditions instead of the anchor list.
    WordOutResult WordOutMain(int32_t mode, int16_t headerFlag, const reports::ReportRequest& request);
    // A document of its own page writer (the engines' reports) in the same bracket: Start,
    // Status 3 and 4, the writer, cancel and failures as above; the saved file starts with
    // `name`.
    WordOutResult WordWriterOut(const QString& name, const std::function<void(Builder&)>& writer);

    Builder& builder() { return builder_; }
    // The page writers, filled by the program at its start.
    WordPageWriters& Writers() { return writers_; }

private:
    WordOutResult bracket(const QString& name, const std::function<void()>& body);

    Builder& builder_;
    WordPageWriters writers_;
    outputs::Feedback* feedback_ = nullptr;
};

} // namespace word
