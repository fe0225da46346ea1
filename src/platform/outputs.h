#pragma once
// What every output of a user's file shares: the outcome of a run (done, cancelled, failed),
// its feedback (the cancel that the wait window sets and the writers ask between steps, the
// progress, the message and why it failed), and the notice that names the written file and
// offers to open it.
//
// The notice goes through msg::MsgBox like every message; where the program serves other
// programs from its hidden window (the DDE start) no box appears: the file is opened as
// asked for and the path is written to the error output.
#include <QString>

#include <functional>

namespace outputs {

// Every call that returns one is looked at ([[nodiscard]]): a failed output is never taken
// for a done one by a caller that forgot it.
enum class [[nodiscard]] Outcome {
    Done,      // the file is written whole
    Cancelled, // stopped by the user: nothing written, nothing said
    Failed,    // nothing written (an older file stays as it was); the failure has its message
};

class Feedback;

// The wait window as a running output sees it. The window layer implements it (the wait window
// itself, and the program's windows, session::Windows, over the window on top); a headless run
// has none (the feedback only records), tests record what it was told. Each operation has this
// one name from the hosts' interfaces down to the window.
class WaitView {
public:
    virtual ~WaitView() = default;
    // Shows the wait window over the program's front window; its キャンセル calls
    // feedback.requestCancel(). The feedback outlives the window's showing.
    virtual void ShowWait(Feedback& feedback) = 0;
    // The text and the progress of the wait window shown (nothing when none is shown).
    virtual void SetWaitMessage(const QString& text) = 0;
    // How far the output has come: `done` of `total` steps; a total of 0 shows no figure.
    virtual void SetWaitProgress(int done, int total) = 0;
    // Lets the window's events run, so that キャンセル is heard between two steps.
    virtual void DoEvents() = 0;
    // Closes the wait window (nothing when none is shown).
    virtual void CloseWait() = 0;
};

// The feedback of one long output (cancel, progress, message): handed to the output, which
// reports how far it has come and asks between its steps whether it is to stop; read by its
// caller afterwards, who branches on the outcome and never on anything else.
//
// begin() starts a run: the cancel, the progress and the last outcome are reset and the wait
// window (when there is a view) is shown. end() closes the window and records the outcome; a
// run that never reaches end() (it threw) is Failed, so a broken output is never reported as
// done. A cancel requested after the file was written whole leaves the run Done.
//
// An output handed a feedback runs it: it begins the run unless its caller already has (a
// caller that shows the wait window before it gathers what the output reads), records why it
// failed and ends the run with its outcome. The caller then branches on outcome(): Done, the
// output has said where the file went; Cancelled, nothing is written and nothing said; Failed,
// nothing is written (an older file stays) and failure() holds the message that said why.
class Feedback {
public:
    Feedback() = default;
    explicit Feedback(WaitView* view) : view_(view) {}
    ~Feedback();
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    // The wait window of the runs from now on (null: none).
    void setView(WaitView* view) { view_ = view; }
    WaitView* view() const { return view_; }

    // ---- the output's side ----
    void begin(const QString& message = {});
    void setMessage(const QString& text);
    void setProgress(int done, int total);
    // Lets the window's events run, then answers whether キャンセル was pressed.
    bool cancelled();
    // The same question for writers that take a function; valid while this object lives.
    std::function<bool()> asker();
    // Records why the run failed (the text its message gave); returns Failed.
    Outcome fail(const QString& why);
    // Ends the run: the wait window closes and `outcome` is recorded (Done with a failure
    // recorded by fail() stays Failed). Returns the recorded outcome.
    Outcome end(Outcome outcome);
    // Closes the wait window while the run goes on (before the notice of a file written whole).
    void closeWindow();

    // ---- the wait window's side ----
    void requestCancel() { cancelRequested_ = true; }

    // ---- the caller's side ----
    Outcome outcome() const { return outcome_; }
    bool done() const { return outcome_ == Outcome::Done; }
    bool running() const { return running_; }
    bool cancelRequested() const { return cancelRequested_; }
    // Why the last run failed; empty when it did not or said nothing.
    const QString& failure() const { return failure_; }
    const QString& message() const { return message_; }
    int progressDone() const { return done_; }
    int progressTotal() const { return total_; }

private:
    WaitView* view_ = nullptr;
    bool running_ = false;
    bool shown_ = false;
    bool cancelRequested_ = false;
    Outcome outcome_ = Outcome::Failed;
    QString failure_;
    QString message_;
    int done_ = 0;
    int total_ = 0;
};

// A run of `feedback` for the lifetime of this object: begin() now (unless the caller has begun
// the run: then only the message is set), and end(Failed) when the scope is left without end()
// (an exception), so the wait window never stays open.
class FeedbackRun {
public:
    explicit FeedbackRun(Feedback& feedback, const QString& message = {}) : feedback_(feedback)
    {
        if (!feedback_.running())
            feedback_.begin(message);
        else if (!message.isEmpty())
            feedback_.setMessage(message);
    }
    ~FeedbackRun()
    {
        if (feedback_.running())
            static_cast<void>(feedback_.end(Outcome::Failed)); // the run's owner reads it from the feedback
    }
    FeedbackRun(const FeedbackRun&) = delete;
    FeedbackRun& operator=(const FeedbackRun&) = delete;

private:
    Feedback& feedback_;
};

// Opens a file in the desktop's application for its kind; false when none could be started.
using Opener = std::function<bool(const QString& path)>;
// The program installs the desktop's opener (a window system is needed); without one nothing
// opens. Returns the opener installed before.
Opener setOpener(Opener opener);
// Opens `path` with the installed opener: false when there is none or it failed.
bool openFile(const QString& path);
// An opener installed for its lifetime (tests).
class ScopedOpener {
public:
    explicit ScopedOpener(Opener opener) : previous_(setOpener(std::move(opener))) {}
    ~ScopedOpener() { setOpener(std::move(previous_)); }
    ScopedOpener(const ScopedOpener&) = delete;
    ScopedOpener& operator=(const ScopedOpener&) = delete;

private:
    Opener previous_;
};

// The notices are quiet while `quiet` answers true (the hidden window of the DDE start);
// an empty function makes them speak again. Returns the function installed before.
using QuietWhen = std::function<bool()>;
QuietWhen setQuietWhen(QuietWhen quiet);
bool quiet();

// The kinds of file the outputs write, as the notices name them.
QString ExcelFile();  // "Excelファイル"
QString WordFile();   // "Word 文書"
QString PdfFile();    // "PDFファイル"
QString CadFile();    // "CADファイル"
QString MovieFile();  // "動画ファイル"

// The notice's texts, built in one place. `headline` replaces "<kind>を保存しました。" where an
// output has a completion text of its own.
QString WrittenMessage(const QString& kind, const QString& path, const QString& headline = {});
QString NotOpenedMessage(const QString& kind, const QString& path);

// Says where a written file went: "<kind>を保存しました。", its full path, and the question
// whether to open it (Yes the default). Yes opens it; when the desktop's application cannot
// be started a second notice says so and names the path again. Quiet: no box, the file is
// opened and the path is written to the error output. Returns true when the file was opened.
// `opener` (when given) opens the file in place of the installed one.
bool AnnounceWritten(const QString& kind, const QString& path, const Opener& opener = {});
bool AnnounceWritten(const QString& kind, const QString& path, const QString& headline, const Opener& opener = {});

} // namespace outputs
