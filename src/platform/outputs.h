#pragma once
// What every output of a user's file shares: the outcome of a run (done, cancelled, failed),
// the cancel that the wait window sets and the writers ask between steps, and the notice that
// names the written file and offers to open it.
//
// The notice goes through msg::MsgBox like every message; where the program serves other
// programs from its hidden window (the DDE start) no box appears: the file is opened as
// asked for and the path is written to the error output.
#include <QString>

#include <functional>

namespace outputs {

enum class Outcome {
    Done,      // the file is written whole
    Cancelled, // stopped by the user: nothing written, nothing said
    Failed,    // nothing written (an older file stays as it was); the failure has its message
};

// The cancel of one running output. The wait window's キャンセル requests it; the writer asks
// it between steps and stops with Outcome::Cancelled.
class Cancel {
public:
    void request() { requested_ = true; }
    void reset() { requested_ = false; }
    bool requested() const { return requested_; }
    // A question for writers that take one; valid while this object lives.
    std::function<bool()> asker() const
    {
        return [this] { return requested_; };
    }

private:
    bool requested_ = false;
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
