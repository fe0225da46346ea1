#pragma once
// The frame of every Word output (module basWordOut): the four entry points the windows
// call, the dispatcher WordOutMain with its Start … Finish bracket and cancel protocol, and
// the program's one builder object.
//
// WordOutMain calls Finish exactly once on every path. Status 3 or 4 after Start: nothing is
// written and a message names the missing folder. Cancel (Status 2): WordOutCancel is -1,
// no file is left and nothing opens. A failure of a page writer or of the builder ends the
// output: the partial document is neither saved nor opened, and a message names the failing
// step (the builder operation, or the writer's own text naming its row). The callers bring
// their own window to the front unless the result is Done.
#include "platform/outputs.h"
#include "reports/wordbuilder.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>

namespace word {

// The inputs of the brief report handed over by the section window: values 0 to 8 of its
// result pane and the two cells of its summary grid (column 3, rows 1 and 2).
struct KaniReportInputs {
    std::array<QVariant, 9> values;
    QString summaryAngle;
    QString summaryMethod;
    // The section drawing as a picture file, made by the caller for this output and removed
    // by it afterwards.
    QString picturePath;
};

// The page writers of the four documents; an output whose writer is not set fails with a
// message naming it.
struct WordPageWriters {
    std::function<void(Builder&, int16_t withDays, int32_t listPages, const QString& hanName)> anchorList;
    std::function<void(Builder&)> selectionConditions;
    std::function<void(Builder&, const KaniReportInputs&)> briefReport;
    std::function<void(Builder&, int16_t kind)> installationRange;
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

    // 0 during an output; -1 when it ended cancelled (Status 2).
    int16_t WordOutCancel = 0;
    // The result rows of the automatic design (KekkaMasterCount) for the list's page count.
    int32_t KekkaMasterCount = 0;
    // Stored by the entry points.
    int32_t ListPages = 0;
    QString HanName;
    KaniReportInputs Kani;
    int16_t SettiKind = 0;

    WordOutResult WordAnchorList(const QString& name, int16_t withDays);
    WordOutResult WordKaniReport(const KaniReportInputs& inputs);
    WordOutResult WordSettiHani(int16_t kind);
    WordOutResult WordSenteiJyouken();
    WordOutResult WordOutMain(int32_t mode, int16_t headerFlag, int16_t withDays);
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
};

} // namespace word
