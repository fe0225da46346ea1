#include "platform/widgets/messageboxpresenter.h"
#include "platform/widgets/screenfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>

#include <algorithm>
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

namespace {

// Characters of a word that a line never breaks inside: katakana with the long vowel mark and
// the middle dot, Latin letters and digits (full and half width), and the signs that hold a
// number and its unit together.
bool inWord(QChar c)
{
    const char16_t u = c.unicode();
    if (u > 0x20 && u < 0x7F)
        return true; // ASCII letters, digits and signs: "800kN", "N/mm2", "(m)", "1,000"
    if (u >= 0x30A0 && u <= 0x30FF)
        return true; // katakana, ・ and ー
    if (u >= 0xFF10 && u <= 0xFF19)
        return true; // full-width digits
    if ((u >= 0xFF21 && u <= 0xFF3A) || (u >= 0xFF41 && u <= 0xFF5A))
        return true; // full-width letters
    if (u >= 0xFF65 && u <= 0xFF9F)
        return true; // half-width katakana
    return u == 0x00B0 || u == 0x2103 || u == 0xFF05 || u == 0x339C || u == 0x339D || u == 0x339E || u == 0x33A1;
}

// Characters that never begin a line.
bool closing(QChar c)
{
    static const QString kClosing = QStringLiteral("、。，．）」』】〕］｝〉》ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ！？：；・…");
    return kClosing.contains(c);
}

// Characters that never end a line.
bool opening(QChar c)
{
    static const QString kOpening = QStringLiteral("（「『【〔［｛〈《");
    return kOpening.contains(c);
}

// May a line break between a and b?
bool breakable(QChar a, QChar b)
{
    if (a == QLatin1Char(' ') || a == QChar(0x3000))
        return true;
    if (b == QLatin1Char(' ') || b == QChar(0x3000))
        return false;
    if (inWord(a) && inWord(b))
        return false;
    return !closing(b) && !opening(a);
}

QString breakLine(const QString& line, const QFontMetrics& fm, int maxWidth)
{
    QStringList out;
    QString rest = line;
    while (fm.horizontalAdvance(rest) > maxWidth) {
        // The longest head that fits, then back to the last place where the line may break.
        int fit = 0;
        while (fit < rest.size() && fm.horizontalAdvance(rest.left(fit + 1)) <= maxWidth)
            ++fit;
        int at = -1;
        for (int i = std::min<int>(fit, static_cast<int>(rest.size()) - 1); i > 0; --i)
            if (breakable(rest[i - 1], rest[i])) {
                at = i;
                break;
            }
        if (at <= 0) {
            // No place within the width: break at the first place after it, if any.
            for (int i = fit + 1; i < rest.size(); ++i)
                if (breakable(rest[i - 1], rest[i])) {
                    at = i;
                    break;
                }
        }
        if (at <= 0)
            break;
        QString head = rest.left(at);
        while (head.endsWith(QLatin1Char(' ')))
            head.chop(1);
        out << head;
        rest = rest.mid(at);
    }
    out << rest;
    return out.join(QLatin1Char('\n'));
}

// Widest line that QMessageBox shows without breaking it itself (its "hard limit" less room for
// the icon and the margins).
int widestLine(const QWidget& box)
{
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1366;
    const int hardLimit = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    return std::max(200, std::min(640, hardLimit - 120));
}

// Highest text that a box shows whole: the window's room on the smallest screen the program
// supports (or on a smaller one), less the box's margins and its row of buttons.
int tallestText(const QWidget& box)
{
    const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    int room = screenfit::maxClientSize().height();
    if (screen)
        room = std::min(room, screen->availableGeometry().height() - screenfit::kFrameHeight);
    const int buttons = QPushButton(QStringLiteral("いいえ")).sizeHint().height();
    return std::max(120, room - buttons - 72);
}

// A text too high for the screen scrolls inside the box, in the label's place, so that the
// buttons stay in sight: its first lines show, the rest a scroll away.
void scrollTallText(QMessageBox& box, QLabel* label, const QString& text, const QFontMetrics& fm)
{
    const int tallest = tallestText(box);
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || lines * fm.lineSpacing() + 8 <= tallest)
        return;
    const int at = grid->indexOf(label);
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    auto* area = new QScrollArea(&box);
    area->setObjectName(QStringLiteral("msgbox_scroll"));
    auto* shown = new QLabel(text);
    shown->setObjectName(QStringLiteral("msgbox_scrolled_text"));
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(label->font());
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    shown->setMinimumWidth(label->minimumWidth());
    area->setWidget(shown);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setFixedHeight(tallest);
    area->setMinimumWidth(label->minimumWidth() + area->verticalScrollBar()->sizeHint().width() + 4);
    area->setFocusPolicy(Qt::NoFocus);
    label->hide();
    grid->addWidget(area, row, column, rows, columns);
}

} // namespace

QString breakLines(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = breakLine(line, metrics, maxWidth);
    return lines.join(QLatin1Char('\n'));
}

void prepare(QMessageBox& box, const msg::Request& request, std::map<QAbstractButton*, QMessageBox::StandardButton>* kinds)
{
    const BoxSetup s = setupFor(request.style);
    box.setWindowTitle(request.title.isEmpty() ? msg::appTitle() : request.title);
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box.setTextFormat(Qt::PlainText);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QFontMetrics fm(label ? label->font() : box.font());
    const int limit = widestLine(box);
    text = breakLines(text, fm, limit);
    box.setText(text);
    // The label is as wide as its widest line, so that the box never breaks a line itself
    // (it would break Japanese text anywhere, inside a word).
    if (!label)
        label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
        // (A line without any place to break, a long path, is left to the box.)
        // A short text leaves the box no narrower than its title with the title bar's buttons,
        // which the window manager would otherwise cut ("TELVOR …").
        const int title = QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) + 96;
        label->setMinimumWidth(std::max(std::min(widest, limit) + 4, std::min(title, limit)));
    }
    box.setIcon(s.icon);
    // Buttons of one role keep the order in which they are added, whatever the desktop's
    // button layout, so the box shows them in the system's order.
    QPushButton* escape = nullptr;
    for (qsizetype i = 0; i < s.buttons.size(); ++i) {
        const QMessageBox::StandardButton b = s.buttons[i];
        // A question that names its answers gives its own captions.
        const QString caption = i < request.buttonTexts.size() && !request.buttonTexts[i].isEmpty()
            ? request.buttonTexts[i]
            : buttonText(b);
        QPushButton* pb = box.addButton(caption, QMessageBox::ActionRole);
        if (kinds)
            (*kinds)[pb] = b;
        if (b == s.defaultButton)
            box.setDefaultButton(pb);
        if (b == s.escapeButton)
            escape = pb;
    }
    box.setEscapeButton(escape);
    // Last: the box lays itself out again when its icon is set.
    scrollTallText(box, label, text, fm);
}

int present(const msg::Request& request, QWidget* parent)
{
    const BoxSetup s = setupFor(request.style);
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    std::map<QAbstractButton*, QMessageBox::StandardButton> kinds;
    prepare(box, request, &kinds);
    box.exec();
    const auto it = kinds.find(box.clickedButton());
    return answerFor(it != kinds.end() ? it->second : s.escapeButton);
}

msg::Presenter install()
{
    return msg::setPresenter([](const msg::Request& r) { return present(r); });
}

outputs::Opener installDesktopOpener()
{
    return outputs::setOpener([](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
}

} // namespace msgui
