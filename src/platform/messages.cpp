/*
 * Sends each message to one process-wide presenter, or answers it with the default button when
 * none is installed. MsgBox packs its arguments into a Request, with the stored application title
 * in place of an empty one. ScriptedMessages installs itself through setPresenter and puts the
 * earlier presenter back when it ends. The remaining functions prepare standard error and the
 * standard descriptors.
 */
#include "platform/messages.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace msg {
namespace {
QString& titleStore()
{
    // The program's title from the start: every copy of this layer holds it, the bridge
    // library's own copy (whose messages the program never titles) among them.
    static QString title = QStringLiteral("TELVOR Version16");
    return title;
}
Presenter& presenterStore()
{
    static Presenter presenter;
    return presenter;
}
} // namespace

void setAppTitle(const QString& title) { titleStore() = title; }
QString appTitle() { return titleStore(); }

QString NotEntered(const QString& item, NotEnteredForm form)
{
    QString text = item + QStringLiteral("が入力されていません。");
    if (form == AskToEnter)
        text += QStringLiteral("入力して下さい。");
    return text;
}

int defaultAnswer(const Request& request)
{
    // Rows are button sets 0 to 5, columns the default button's position; short sets repeat their
    // last button. Style 260 (vbYesNo + vbDefaultButton2) gives row 260 & 15 = 4 and column 256 /
    // 256 = 1, so vbNo.
    static const int answers[6][3] = {
        {vbOK, vbOK, vbOK},
        {vbOK, vbCancel, vbCancel},
        {vbAbort, vbRetry, vbIgnore},
        {vbYes, vbNo, vbCancel},
        {vbYes, vbNo, vbNo},
        {vbRetry, vbCancel, vbCancel},
    };
    int b = request.buttons();
    if (b < 0 || b > 5) b = 0;
    int d = request.defaultButton() / 256;
    // The mask 0x300 also lets 768 through, which would be column 3; it falls back to the first
    // button.
    if (d > 2) d = 0;
    return answers[b][d];
}

int MsgBox(const QString& text, int style, const QString& title) { return MsgBox(text, style, title, {}); }

int MsgBox(const QString& text, int style, const QString& title, const QStringList& buttonTexts)
{
    Request r{text, style, title.isEmpty() ? appTitle() : title, buttonTexts};
    const Presenter& p = presenterStore();
    return p ? p(r) : defaultAnswer(r);
}

QString ErrorLine(const QString& text)
{
    return QStringLiteral("TELVOR16: ") + text.simplified();
}

bool WriteErrorLine(const QString& text)
{
    const QByteArray line = ErrorLine(text).toUtf8() + '\n';
    const size_t written = std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    const bool flushed = std::fflush(stderr) == 0;
    // fwrite may only fill the buffer, so a full count proves nothing until the flush has
    // succeeded too.
    const bool told = written == static_cast<size_t>(line.size()) && flushed && !std::ferror(stderr);
    // A reader that has gone takes nothing: the next line is tried afresh.
    std::clearerr(stderr);
    return told;
}

void holdStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() takes the lowest free number, and the loop climbs from 0, so the result is
        // normally fd itself and simply stays open.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

void ignoreBrokenPipeSignal() { std::signal(SIGPIPE, SIG_IGN); }

Presenter setPresenter(Presenter presenter)
{
    Presenter old = std::move(presenterStore());
    presenterStore() = std::move(presenter);
    return old;
}

ScriptedMessages::ScriptedMessages()
{
    // The lambda holds this object's address, which is why the class cannot be copied.
    previous_ = setPresenter([this](const Request& r) {
        calls_.push_back(r);
        if (replies_.empty())
            return defaultAnswer(r);
        int a = replies_.front();
        replies_.erase(replies_.begin());
        return a;
    });
}

ScriptedMessages::~ScriptedMessages()
{
    // Nested scripts must end in reverse order, as each restores the presenter it found.
    setPresenter(std::move(previous_));
}

} // namespace msg
