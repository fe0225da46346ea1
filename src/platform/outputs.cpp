/*
 * Keeps the state of one output run, mirrors it to an optional wait view, and tells the user where
 * a written file went. A Feedback goes from begin() through messages, progress and cancel
 * questions to end(), and works the same without a view, only recording. AnnounceWritten asks
 * quiet() first and then either opens the file and writes a line, or asks through msg::MsgBox. The
 * opener and the quiet test sit in process-wide stores that their setters swap.
 */
#include "platform/outputs.h"

#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace outputs {

namespace {
Opener& openerStore()
{
    static Opener opener;
    return opener;
}
QuietWhen& quietStore()
{
    static QuietWhen quiet;
    return quiet;
}
QString fullPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }
} // namespace

Feedback::~Feedback()
{
    // The view is not owned: it must still exist here if its window is shown.
    if (shown_ && view_)
        view_->CloseWait();
}

void Feedback::begin(const QString& message)
{
    if (shown_ && view_)
        view_->CloseWait();
    // All state is reset before ShowWait, which receives this object: a cancel requested while the
    // window is being shown is therefore kept.
    running_ = true;
    shown_ = false;
    cancelRequested_ = false;
    outcome_ = Outcome::Failed;
    failure_.clear();
    message_ = message;
    done_ = 0;
    total_ = 0;
    if (view_) {
        view_->ShowWait(*this);
        shown_ = true;
        if (!message.isEmpty())
            view_->SetWaitMessage(message);
    }
}

void Feedback::setMessage(const QString& text)
{
    message_ = text;
    if (shown_ && view_)
        view_->SetWaitMessage(text);
}

void Feedback::setProgress(int done, int total)
{
    done_ = done;
    total_ = total;
    if (shown_ && view_)
        view_->SetWaitProgress(done, total);
}

bool Feedback::cancelled()
{
    // Events run before the flag is read, so a press handled now counts in this very answer. The
    // flag then stays set until the next begin().
    if (shown_ && view_)
        view_->DoEvents();
    return cancelRequested_;
}

std::function<bool()> Feedback::asker()
{
    return [this] { return cancelled(); };
}

Outcome Feedback::fail(const QString& why)
{
    failure_ = why;
    outcome_ = Outcome::Failed;
    return Outcome::Failed;
}

Outcome Feedback::end(Outcome outcome)
{
    if (shown_ && view_)
        view_->CloseWait();
    shown_ = false;
    running_ = false;
    // A recorded failure outranks the outcome passed in: after fail() with a text, even
    // end(Cancelled) gives Failed.
    outcome_ = failure_.isEmpty() ? outcome : Outcome::Failed;
    return outcome_;
}

void Feedback::closeWindow()
{
    if (shown_ && view_)
        view_->CloseWait();
    // With shown_ cleared, end() does not close the window a second time, and later messages and
    // progress are only recorded. running_ stays true, so the run still needs its end().
    shown_ = false;
}

Opener setOpener(Opener opener)
{
    Opener old = std::move(openerStore());
    openerStore() = std::move(opener);
    return old;
}

bool openFile(const QString& path)
{
    const Opener& o = openerStore();
    // Calling an empty std::function throws, hence the test first.
    return o && o(path);
}

QuietWhen setQuietWhen(QuietWhen quiet)
{
    QuietWhen old = std::move(quietStore());
    quietStore() = std::move(quiet);
    return old;
}

bool quiet()
{
    const QuietWhen& q = quietStore();
    return q && q();
}

QString ExcelFile() { return QStringLiteral("Excelファイル"); }
QString WordFile() { return QStringLiteral("Word 文書"); }
QString PdfFile() { return QStringLiteral("PDFファイル"); }
QString CadFile() { return QStringLiteral("CADファイル"); }
QString MovieFile() { return QStringLiteral("動画ファイル"); }

QString WrittenMessage(const QString& kind, const QString& path, const QString& headline)
{
    // Line one is the headline, line two the path. The quiet notice cuts the text by these line
    // positions, so a headline has to be a single line.
    return (headline.isEmpty() ? kind + QStringLiteral("を保存しました。") : headline) + QLatin1Char('\n') + fullPath(path)
           + QStringLiteral("\n\nこのファイルを開きますか？");
}

QString NotOpenedMessage(const QString& kind, const QString& path)
{
    return kind + QStringLiteral("を開くアプリケーションを起動できませんでした。\nファイルは次の場所に保存されています。\n")
           + fullPath(path);
}

bool AnnounceWritten(const QString& kind, const QString& path, const Opener& opener)
{
    return AnnounceWritten(kind, path, QString(), opener);
}

bool AnnounceWritten(const QString& kind, const QString& path, const QString& headline, const Opener& opener)
{
    const auto open = [&] { return opener ? opener(path) : openFile(path); };
    if (quiet()) {
        const bool opened = open();
        // Sections 0 to 1 are the headline and the path; the question is dropped and the newline
        // between them becomes a space. The line is the same whether or not the file opened.
        std::fprintf(stderr, "TELVOR16: %s\n", WrittenMessage(kind, path, headline).section(QLatin1Char('\n'), 0, 1)
                                                   .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                                   .toUtf8()
                                                   .constData());
        std::fflush(stderr);
        return opened;
    }
    // With no presenter installed the answer is vbYes (68 & 15 = 4, default button first), so the
    // file is opened.
    if (msg::MsgBox(WrittenMessage(kind, path, headline), msg::vbYesNo + msg::vbInformation) != msg::vbYes)
        return false;
    if (open())
        return true;
    msg::MsgBox(NotOpenedMessage(kind, path), msg::vbExclamation);
    return false;
}

} // namespace outputs
