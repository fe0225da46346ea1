#pragma once
// The one message-box function of the program. Every message of the program goes through
// MsgBox; the program installs a presenter that shows a real box, tests install a script
// that answers and records each call.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace msg {

// Buttons, icons and default button, combined by addition as each message asks.
enum Style : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
// Answers.
enum Answer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct Request {
    QString text;
    int style = vbOKOnly;
    QString title; // empty: the application title
    // The captions of the buttons, in their order, where a question names its answers
    // (「上書き保存」「名前を付けて保存」「キャンセル」); empty: the system's captions. The answers
    // stay those of the style's buttons.
    QStringList buttonTexts;
    int buttons() const { return style & 0x0F; }
    int icon() const { return style & 0x70; }
    int defaultButton() const { return style & 0x300; } // 0, 256 or 512
};

using Presenter = std::function<int(const Request&)>;

// The application title used when a message names none.
void setAppTitle(const QString& title);
QString appTitle();

// Shows a message box and returns the button pressed.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = {});
// The same with captions of its own on the buttons (Request::buttonTexts).
int MsgBox(const QString& text, int style, const QString& title, const QStringList& buttonTexts);

// The message about an input that was left empty: "<item>が入力されていません。入力して下さい。",
// or with StatementOnly its first sentence alone, "<item>が入力されていません。". Every such
// message is built here.
enum NotEnteredForm { AskToEnter, StatementOnly };
QString NotEntered(const QString& item, NotEnteredForm form = AskToEnter);

// Installs the presenter (the program's window layer, or a test script); returns the old one.
// Without any presenter, MsgBox answers the default button and records nothing.
Presenter setPresenter(Presenter presenter);

// The answer a box gets when nobody is there to press a button: its default button.
int defaultAnswer(const Request& request);

// A message of a program that shows no window (a DDE start, a start without a display): one
// line on standard error, "TELVOR16: " and the text with its line breaks and runs of spaces
// made single spaces, so that a caller reads it with one line read. Written at once. True when
// the whole line was written without an error: false when standard error is closed (see
// holdStandardStreams) or its reader has gone, so that what must reach the engineer is kept
// for another telling.
QString ErrorLine(const QString& text);
bool WriteErrorLine(const QString& text);

// Gives each of the standard streams (input, output, error) that the program was started without
// a descriptor of its own that takes nothing (the null device, opened for reading only): no file
// the program opens later gets a standard stream's number (a line meant for standard error would
// be written into it), and a line written to a stream that was closed fails as it would have. The
// program calls it first thing.
void holdStandardStreams();

// Makes a write to a pipe or socket whose reader has gone (standard error piped to a program
// that stopped reading it, a client that closed its connection) fail with EPIPE instead of
// ending the process with SIGPIPE: the program then goes on as if the line had been read. The
// program calls it first thing.
void ignoreBrokenPipeSignal();

// A test script: answers queued replies in order (the default button when the queue is
// empty) and records every request. Installed for its lifetime.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void queue(int answer) { replies_.push_back(answer); }
    const std::vector<Request>& calls() const { return calls_; }
    void clear() { calls_.clear(); replies_.clear(); }

private:
    Presenter previous_;
    std::vector<Request> calls_;
    std::vector<int> replies_;
};

} // namespace msg
