#include "platform/widgets/messageboxpresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <map>

namespace msgui {

BoxSetup setupFor(int style)
{
    using SB = QMessageBox::StandardButton;
    BoxSetup s;
    msg::Request r;
    r.style = style;
    switch (r.buttons()) {
    case msg::vbOKCancel: s.buttons = {SB::Ok, SB::Cancel}; s.escapeButton = SB::Cancel; break;
    case msg::vbAbortRetryIgnore: s.buttons = {SB::Abort, SB::Retry, SB::Ignore}; s.escapeButton = SB::Abort; break;
    case msg::vbYesNoCancel: s.buttons = {SB::Yes, SB::No, SB::Cancel}; s.escapeButton = SB::Cancel; break;
    case msg::vbYesNo: s.buttons = {SB::Yes, SB::No}; s.escapeButton = SB::No; break;
    case msg::vbRetryCancel: s.buttons = {SB::Retry, SB::Cancel}; s.escapeButton = SB::Cancel; break;
    default: s.buttons = {SB::Ok}; s.escapeButton = SB::Ok; break;
    }
    switch (r.icon()) {
    case msg::vbCritical: s.icon = QMessageBox::Critical; break;
    case msg::vbQuestion: s.icon = QMessageBox::Question; break;
    case msg::vbExclamation: s.icon = QMessageBox::Warning; break;
    case msg::vbInformation: s.icon = QMessageBox::Information; break;
    default: s.icon = QMessageBox::NoIcon; break;
    }
    // The default button is the one a box answers when nobody presses a button.
    const int answer = msg::defaultAnswer(r);
    s.defaultButton = s.buttons.first();
    for (SB b : s.buttons)
        if (answerFor(b) == answer)
            s.defaultButton = b;
    return s;
}

QString buttonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return QStringLiteral("OK");
    case QMessageBox::Cancel: return QStringLiteral("キャンセル");
    case QMessageBox::Yes: return QStringLiteral("はい");
    case QMessageBox::No: return QStringLiteral("いいえ");
    case QMessageBox::Abort: return QStringLiteral("中止");
    case QMessageBox::Retry: return QStringLiteral("再試行");
    case QMessageBox::Ignore: return QStringLiteral("無視");
    default: return {};
    }
}

int answerFor(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return msg::vbOK;
    case QMessageBox::Cancel: return msg::vbCancel;
    case QMessageBox::Abort: return msg::vbAbort;
    case QMessageBox::Retry: return msg::vbRetry;
    case QMessageBox::Ignore: return msg::vbIgnore;
    case QMessageBox::Yes: return msg::vbYes;
    case QMessageBox::No: return msg::vbNo;
    default: return 0;
    }
}

int present(const msg::Request& request, QWidget* parent)
{
    const BoxSetup s = setupFor(request.style);
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setWindowTitle(request.title.isEmpty() ? msg::appTitle() : request.title);
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(s.icon);
    // Buttons of one role keep the order in which they are added, whatever the desktop's
    // button layout, so the box shows them in the system's order.
    std::map<QAbstractButton*, QMessageBox::StandardButton> kinds;
    QPushButton* escape = nullptr;
    for (QMessageBox::StandardButton b : s.buttons) {
        QPushButton* pb = box.addButton(buttonText(b), QMessageBox::ActionRole);
        kinds[pb] = b;
        if (b == s.defaultButton)
            box.setDefaultButton(pb);
        if (b == s.escapeButton)
            escape = pb;
    }
    box.setEscapeButton(escape);
    box.exec();
    const auto it = kinds.find(box.clickedButton());
    return answerFor(it != kinds.end() ? it->second : s.escapeButton);
}

msg::Presenter install()
{
    return msg::setPresenter([](const msg::Request& r) { return present(r); });
}

} // namespace msgui
