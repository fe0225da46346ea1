#pragma once
// The program's session: the state and the flows that cross windows, without a window.
//
// The closing hand-overs of the result list ("数量計算へ" after the soil classes, the detailed
// anchor design, the detailed reaction-body design from the range window) leave the result
// list and the section screen and continue in the main window. They are asked for inside the
// handlers of modal windows that the section screen owns, so the session closes those windows
// only from the event loop, and unloads the section screen and opens the next window only once
// every modal loop above it has returned: the result list's loop is bracketed by
// ResultListOpening / ResultListClosed.
//
// The session also owns what the reports read, gathered by it when a report is asked for and
// never read back from a window: the open result list's form (the cost list and the Word
// anchor list read its grid text), the range window's report texts, the brief report's values
// from the result pane and the case drawn on the section screen (both headless, attached to the
// section screen's host), the print preview's builder table and the Word output with its builder.
#include "design/hanreportstr.h"
#include "engines/anchor/enginescreens.h"
#include "engines/cost/costscreenhost.h"
#include "engines/reaction/hanscreens.h"
#include "model/quantitystep.h"
#include "platform/outputs.h"
#include "platform/savefolders.h"
#include "reports/briefreport.h"
#include "results/hikakusheet.h"
#include "reports/previewlogic.h"
#include "reports/reportcontexts.h"
#include "reports/reportrequest.h"
#include "reports/wordbuilder.h"
#include "reports/wordout.h"
#include "session/quantityhost.h"
#include "session/rangedetailhost.h"
#include "session/resultlisthost.h"
#include "session/sectionscreenhost.h"
#include "session/windows.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class Design;

namespace results {
class HikakuForm;
class KekkaForm;
}

namespace session {

// The outputs of the engines' own reports, which the program gives the engines' screens when it
// installs them (the reports go up through the screens, see platform/screenhost.h).
struct EngineReportHandlers {
    Ostrel16::AnchorReportHandler anchor;
    Ostrel16::CostReportHandler cost;
    Pavek16::HanReportHandler reaction;
};

// The program's print options as the reports read them when they are built.
struct PrintOptions {
    int16_t PrintPageNo = 0;       // -1: page numbers
    int16_t PrinterHasMTExtra = 0; // the printer's fonts for the script letter
    int16_t PrinterHasTimes = 0;
};

class Session {
public:
    Session(Design& d, Windows& windows);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Windows& windows() const { return windows_; }

    // ---- the hosts of the lower layers' windows, which reach the windows through windows() ----
    // The section screen's later windows: its automatic design's result list, reports, CAD
    // export and result exchange file.
    SectionScreenHost& SectionHost() { return sectionHost_; }
    const SectionScreenHost& SectionHost() const { return sectionHost_; }
    // The result list's host: its buttons' hand-overs and outputs.
    ResultListHost& ResultHost() { return resultHost_; }
    // The reaction-body window by range's host: its report's outputs and its hand-over.
    RangeDetailHost& RangeHost() { return rangeHost_; }
    // The quantity conditions window's host: its sheets' and list's preview and print.
    QuantityHost& QuantityOutputs() { return quantityHost_; }

    // ---- the closing hand-overs ----
    // Asks for the hand-over to `next`. Nothing happens inside the call: from the event loop
    // the result list is closed, and once its loop has returned the section screen is unloaded
    // and `next` opened. A hand-over asked for while one is pending is dropped.
    void HandOver(NextWindow next);
    // The hand-over asked for and not yet done.
    std::optional<NextWindow> PendingHandOver() const { return pending_; }

    // What the result list's quantity hand-over wrote before the quantity conditions open, kept
    // while the hand-over goes on: the window that opens them takes it, and puts it back when
    // the engineer leaves them without confirming (model/quantitystep.h).
    void KeepQuantityStep(QuantityStep step) { quantityStep_.emplace(std::move(step)); }
    std::optional<QuantityStep> TakeQuantityStep()
    {
        std::optional<QuantityStep> step = std::move(quantityStep_);
        quantityStep_.reset();
        return step;
    }

    // The result list's modal loop starts and has returned (they nest: a count).
    void ResultListOpening();
    void ResultListClosed();
    bool ResultListOpen() const { return resultLists_ > 0; }

    // ---- what the reports read ----
    // The open result list's form (null while none is open).
    void SetResultList(const results::KekkaForm* form) { resultList_ = form; }
    const results::KekkaForm* ResultList() const { return resultList_; }
    // The range window's report texts.
    hanrept::HanReptReportText& RangeTexts() { return rangeTexts_; }
    // Where the print options come from (default: none set, all 0).
    std::function<PrintOptions()> printOptions;
    // Where the program folder is (the result exchange file is written there; default: none).
    std::function<QString()> programFolder;
    QString ProgramFolder() const { return programFolder ? programFolder() : QString(); }
    // Where the save dialogs of this run's outputs open (the folder of the last file of each
    // kind, else the project's, whose file the program gives it, else the documents folder);
    // the windows that ask for a file are handed them.
    savefolders::SaveFolders& SaveFolders() { return saveFolders_; }

    // A report as it is asked for now: type, variant and header with the context its builder
    // reads, gathered from the open result list, the range texts, the section screen's result
    // and the print options. The brief report's values are left out while the section screen
    // shows no result (its builder then refuses).
    reports::ReportRequest Request(commands::ReportType type, int16_t variant = 0, int16_t headerType = 0) const;

    // The contexts of the reports, gathered now.
    // The cost list of the open result list's grid as it shows it (no list: no rows).
    reports::CostListContext CostList() const;
    reports::SenteiContext Sentei() const;
    // The brief report's values of the result shown: a run-time error when the section screen
    // shows none.
    reports::KaniScreenValues BriefValues() const;
    // The values of the result pane handed to the brief Word report (empty without a screen).
    word::KaniReportInputs BriefWordInputs() const;

    // The print preview's builders by report type, each building from the request it is handed
    // (without one: from the type, variant and header alone, no context gathered, so the brief
    // report refuses), and the Word output on the session's builder.
    reports::BuilderTable& Builders() { return builders_; }
    word::WordBuilder& WordBuilder() { return wordBuilder_; }
    word::WordOut& WordOut() { return wordOut_; }
    // The one feedback of the session's long outputs (cancel, progress, message, outcome), its
    // wait window the windows': the Word outputs and the comparison workbook run it, their
    // wait window's キャンセル requests its cancel, the Word builder and the workbook stop on it,
    // and their callers branch on its outcome.
    outputs::Feedback& OutputFeedback() { return outputFeedback_; }
    // The wait window of one output, as every host shows and closes it: the run of the
    // feedback begins before the request is gathered (its キャンセル requests the feedback's
    // cancel, on which the Word builder stops at its next step); the output ends the run with
    // its outcome, and a run the output never reached (an error before it) ends Failed here.
    void BeginOutputWait();
    void EndOutputWait();
    // Registers the builders of report types 0 to 6 and the Word page writers on this session's
    // state; calling it again replaces them.
    void InstallReports();
    // The outputs of the engines' reports on this session: each sheet to windows().EngineReport
    // (a cost sheet not while the single anchor calculation runs: its result screens show what
    // it priced). The program installs them with the engines' screens. A handler called after
    // its session has gone does nothing.
    EngineReportHandlers EngineReports();

    // "Excel出力" of the comparison window: the comparison workbook of the ticked proposals of
    // `form`, the path asked through the windows, written under the wait window of the
    // session's feedback (progress shown, its cancel asked), the file named in a message
    // afterwards; the window on top comes back to the front. `cost` empty: the cost engine's
    // tables.
    outputs::Outcome ExportComparison(results::HikakuForm& form, const hikaku::ProposalPicture& picture,
                                      const hikaku::CostTableSource& cost = {});

    Design& design() const { return d_; }

private:
    void schedule();
    void continueHandOver();

    PrintOptions print() const;

    Design& d_;
    Windows& windows_;
    std::optional<NextWindow> pending_;
    std::optional<QuantityStep> quantityStep_;
    int resultLists_ = 0;
    bool scheduled_ = false;
    const results::KekkaForm* resultList_ = nullptr;
    hanrept::HanReptReportText rangeTexts_;
    savefolders::SaveFolders saveFolders_;
    reports::BuilderTable builders_;
    outputs::Feedback outputFeedback_{&windows_};
    word::WordBuilder wordBuilder_;
    word::WordOut wordOut_{wordBuilder_, {}};
    ResultListHost resultHost_{*this};
    RangeDetailHost rangeHost_{*this};
    QuantityHost quantityHost_{*this};
    SectionScreenHost sectionHost_{*this};
    // A task posted before the session went away does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The result list's modal loop as a scope: opening on construction, closed on every way out
// (a null session is not told); while it lasts `form` is the open result list's form.
class ResultListScope {
public:
    explicit ResultListScope(Session* s, const results::KekkaForm* form = nullptr) : s_(s)
    {
        if (!s_)
            return;
        previous_ = s_->ResultList();
        if (form)
            s_->SetResultList(form);
        s_->ResultListOpening();
    }
    ~ResultListScope()
    {
        if (!s_)
            return;
        s_->SetResultList(previous_);
        s_->ResultListClosed();
    }
    ResultListScope(const ResultListScope&) = delete;
    ResultListScope& operator=(const ResultListScope&) = delete;

private:
    Session* s_;
    const results::KekkaForm* previous_ = nullptr;
};

// The result list's form for the reports built while it lasts (the list's host, whose outputs
// run inside the list's own loop, names the form it was handed).
class UsingResultList {
public:
    UsingResultList(Session& s, const results::KekkaForm& form) : s_(s), previous_(s.ResultList())
    {
        s_.SetResultList(&form);
    }
    ~UsingResultList() { s_.SetResultList(previous_); }
    UsingResultList(const UsingResultList&) = delete;
    UsingResultList& operator=(const UsingResultList&) = delete;

private:
    Session& s_;
    const results::KekkaForm* previous_;
};

} // namespace session
