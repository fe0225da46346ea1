/*
 * Gives the windows free functions that act on the controls passed to them, so no object has to be
 * set up first. Spreadsheet calls are forwarded to the grid, colours pass through vbcolor, and
 * documents and addresses end in one URL for the desktop. Two things outlive a call: the table of
 * standard icons, and the original picture that DrawGrayPicture leaves on its label. Flags and
 * results follow the convention of -1 for yes and 0 for no.
 */
#include "platform/widgets/uihelpers_ui.h"

#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/vbcolor.h"
#include "platform/widgets/vbkeys.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QIcon>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace CommonControl {

QString GetSpreadText(SpreadGrid& grid, int32_t col, int32_t row)
{
    return grid.text(col, row);
}

void SetSpreadText(SpreadGrid& grid, const QString& value, int32_t col, int32_t row)
{
    grid.setText(col, row, value);
}

void SetSpreadText(SpreadGrid& grid, double value, int32_t col, int32_t row)
{
    grid.setFloat(col, row, value);
}

int16_t SpreadDeleteKey(SpreadGrid& grid, int16_t keyCode)
{
    return grid.deleteKey(keyCode);
}

void SetEnabledColor(int16_t enabled, QWidget& control)
{
    control.setEnabled(enabled != 0);
    // White needs exactly -1: a flag of 1 enables the control but gives it the button face.
    const int32_t color = enabled == -1 ? vbcolor::kWhite : vbcolor::kButtonFace;
    // A NumberBox takes the colour value itself; other controls need it turned into a QColor
    // first.
    if (auto* box = qobject_cast<NumberBox*>(&control))
        box->setBackColor(color);
    else
        vbcolor::setBackColor(&control, vbcolor::toQColor(color));
}

void SetComboDropRows(QComboBox& combo, int32_t& rows)
{
    // rows is also a result: with 12 items, -1 comes back as 12. Other negative values stay as
    // they are in rows and only count as 0 for the list.
    if (rows == -1)
        rows = combo.count();
    combo.setMaxVisibleItems(std::max<int32_t>(0, rows));
}

void SetSpreadStyle(SpreadGrid& grid)
{
    grid.setFlat(true);
    grid.setHeaderForeColor(kHeaderForeColor);
    grid.setHeaderBackColor(kHeaderBackColor);
    grid.setHeaderShadowColor(kHeaderShadowColor);
    grid.setSelBackColor(kSelBackColor);
    grid.setSelForeColor(kSelForeColor);
    grid.setFontName(kSpreadFontName);
    grid.setClipboardKeys(true);
}

void ResetSpreadProperty(SpreadGrid& grid)
{
    grid.setAllowBlockSelection(false);
}

QIcon StandardIcon(const QWidget& w, QStyle::StandardPixmap picture)
{
    static QHash<QPair<const QStyle*, int>, QIcon> read; // the windows' thread only
    const QPair<const QStyle*, int> key(w.style(), static_cast<int>(picture));
    // The test is for the entry, not for the icon's content, so a style that gives an empty icon
    // is asked only once too.
    if (const auto it = read.constFind(key); it != read.constEnd())
        return it.value();
    const QIcon icon = w.style()->standardIcon(picture, nullptr, &w);
    read.insert(key, icon);
    return icon;
}

QPushButton* PictureButton(const QIcon& icon, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    // Enter in the window presses nothing.
    b->setAutoDefault(false);
    // Both flags matter: a push button in a QDialog is auto-default from the start, and the dialog
    // could make it the default again.
    b->setDefault(false);
    b->setIcon(icon);
    b->setIconSize(QSize(18, 18));
    b->setToolTip(tip);
    b->setFixedSize(32, 26);
    return b;
}

QIcon WorkbookIcon()
{
    QPixmap pm(18, 18);
    // A new pixmap has undefined content, so it is cleared before painting. Its 18 pixels match
    // the icon size set in PictureButton.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1D, 0x6F, 0x42));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 16, 16), 2, 2);
    p.setPen(QPen(Qt::white, 2.2));
    p.drawLine(QPointF(5.5, 5), QPointF(12.5, 13));
    p.drawLine(QPointF(12.5, 5), QPointF(5.5, 13));
    return QIcon(pm);
}

QString ExplainButtonStyle()
{
    // These values are 0x00BBGGRR, so 0xFF0000 is blue ("#0000ff") and 0xF9DFAA becomes "#aadff9",
    // the byte order that a style sheet expects.
    const QString text = vbcolor::toQColor(0xFF0000).name();
    const QString pressed = vbcolor::toQColor(0x800000).name();
    const QString back = vbcolor::toQColor(0xF9DFAA).name();
    const QString border = vbcolor::toQColor(0x800000).name();
    return QStringLiteral("QPushButton { color: %1; background: %3; border: 2px solid %4; padding: 0px 4px; }"
                          "QPushButton:pressed { color: %2; background: %3; }"
                          "QPushButton:disabled { color: gray; border-color: gray; }")
        .arg(text, pressed, back, border);
}

QIcon CopyIcon()
{
    QPixmap pm(18, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 10, 12));
    // Drawn second, 5 to the right and 3 down; its white fill hides the part of the first sheet
    // that it overlaps. The text lines below fall inside this sheet.
    p.drawRect(QRectF(6.5, 4.5, 10, 12));
    for (int y = 8; y <= 14; y += 3)
        p.drawLine(QPointF(8.5, y), QPointF(14.5, y));
    return QIcon(pm);
}

} // namespace CommonControl

namespace CommonEvent {

void imNumberKeyDown(NumberBox& box, int16_t keyCode)
{
    if (keyCode == vbkeys::vbKeyDelete)
        box.clear();
}

void SetSpreadCellAction(SpreadGrid& grid, int32_t col, int32_t row)
{
    grid.clearText(col, row);
}

} // namespace CommonEvent

namespace CommonConst {

int16_t ShellOpen(QWidget* owner, const QString& fileOrAddress)
{
    return ShellOpenShow(owner, fileOrAddress, 1);
}

int16_t ShellOpenShow(QWidget* /*owner*/, const QString& fileOrAddress, int32_t /*showCommand*/)
{
    const QString target = fileOrAddress.trimmed();
    if (target.isEmpty())
        return 0;
    QUrl url;
    const QString lower = target.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")) ||
        lower.startsWith(QLatin1String("mailto:")) || lower.startsWith(QLatin1String("www."))) {
        url = QUrl::fromUserInput(target);
    } else {
        QString path = target;
        if (lower.startsWith(QLatin1String("file:")))
            path = QUrl(target).toLocalFile();
        // An absolute path ignores the folder given here. The existence test comes before the
        // desktop is involved, so a wrong name gives 0 without a message from the system.
        const QFileInfo info(QDir::current(), path);
        if (!info.exists())
            return 0;
        url = QUrl::fromLocalFile(info.absoluteFilePath());
    }
    if (!url.isValid())
        return 0;
    return QDesktopServices::openUrl(url) ? -1 : 0;
}

} // namespace CommonConst

namespace basWindow {

void ForceForegroundWindow(QWidget* window)
{
    if (!window)
        return;
    // Any control may be passed: raising and activating work on its top-level window.
    QWidget* top = window->window();
    top->raise();
    top->activateWindow();
}

} // namespace basWindow

namespace basPicGray {

QImage GrayComposite(const QImage& picture, const QImage& wash, int16_t selected)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // For -1, a is 255 and alpha 0, so the picture returns unwashed. Otherwise alpha is 255 - 100
    // = 155, and black under an opaque white wash becomes a grey of about 155.
    const int a = selected == -1 ? 255 : 100;
    const int alpha = 255 - a;
    if (alpha == 0 || wash.isNull() || out.isNull())
        return out;
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(alpha / 255.0);
    p.drawImage(QRect(0, 0, out.width(), out.height()), wash);
    p.end();
    return out;
}

void DrawGrayPicture(QLabel& target, const QPixmap& wash, int16_t selected)
{
    static const char* kOriginal = "telvorOriginalPicture";
    QVariant stored = target.property(kOriginal);
    // The picture is saved on the first call and each drawing starts from that copy. Starting from
    // the shown pixmap would add wash upon wash: about 39% of the picture is left after one, 15%
    // after two.
    if (!stored.isValid()) {
        stored = QVariant::fromValue(target.pixmap());
        target.setProperty(kOriginal, stored);
    }
    const QPixmap original = stored.value<QPixmap>();
    target.setPixmap(QPixmap::fromImage(GrayComposite(original.toImage(), wash.toImage(), selected)));
}

} // namespace basPicGray
