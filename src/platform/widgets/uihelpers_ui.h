#pragma once
// Helpers that every window uses on its controls: spreadsheet cell access and the Delete key,
// the standard spreadsheet look, enabling a control with its background, the drop-down height
// of a combo box, the Delete key of a number box, opening documents and web pages through the
// desktop, bringing a window to the front, and drawing a picture bright or washed out.
#include "platform/uihelpers.h"

#include <QImage>
#include <QStyle>
#include <QString>

#include <cstdint>

class QComboBox;
class QLabel;
class QPixmap;
class QWidget;
class NumberBox;
class QIcon;
class QPushButton;
class SpreadGrid;

namespace CommonControl {

// Header and selection colours of the standard spreadsheet look.
constexpr int32_t kHeaderForeColor = 0x000000;
constexpr int32_t kHeaderBackColor = 16252640; // &HF7FEE0, a pale green
constexpr int32_t kHeaderShadowColor = 0x808080;
constexpr int32_t kSelBackColor = 0xC56A31; // RGB(49, 106, 197)
constexpr int32_t kSelForeColor = 0xFFFFFF;
inline const QString kSpreadFontName = QStringLiteral("ＭＳ ゴシック");

// The text of a cell (the active cell does not move).
QString GetSpreadText(SpreadGrid& grid, int32_t col, int32_t row);
// Writes a value (a text, or a number through setFloat) into the cell.
void SetSpreadText(SpreadGrid& grid, const QString& value, int32_t col, int32_t row);
void SetSpreadText(SpreadGrid& grid, double value, int32_t col, int32_t row);
// Delete key on a spreadsheet: 0 for any other key; -1 for Delete, after clearing the current
// cell (unless locked, static or with text selected in its editor) or every unlocked,
// non-static cell of the selected block.
int16_t SpreadDeleteKey(SpreadGrid& grid, int16_t keyCode);
// Enables the control when the flag is not 0; the background is white for exactly -1 and
// the button face otherwise.
void SetEnabledColor(int16_t enabled, QWidget& control);
// Lets the drop-down list show the given number of rows; -1 shows every item and returns
// their number in rows.
void SetComboDropRows(QComboBox& combo, int32_t& rows);
// The standard look of every spreadsheet.
void SetSpreadStyle(SpreadGrid& grid);
// No block of cells can be selected.
void ResetSpreadProperty(SpreadGrid& grid);
// The small picture buttons of the output windows: a 32 × 26 button with an 18-pixel picture
// and a tip, never pressed by Enter; the workbook's picture (a green sheet with a white
// cross) and the clipboard's (two sheets, one over the other).
QPushButton* PictureButton(const QIcon& icon, const QString& tip, QWidget* parent);
// The style's standard picture `picture` as `w`'s style draws it, read once per style and
// picture in the process (reading one decodes its picture files of every size, which a screen
// of a dozen picture buttons pays for at its opening).
QIcon StandardIcon(const QWidget& w, QStyle::StandardPixmap picture);
QIcon WorkbookIcon();
QIcon CopyIcon();
// The style sheet of the small "解説" buttons that open an explanation: blue text on a pale
// blue face in a dark blue frame, so that they read as buttons beside the labels.
QString ExplainButtonStyle();

} // namespace CommonControl

namespace CommonEvent {

// Delete key (46) on a number box: the box is emptied. Other keys are left alone.
void imNumberKeyDown(NumberBox& box, int16_t keyCode);
// Clears the text of a cell, a column (row -1), a row (col -1) or every cell (-1, -1),
// keeping the formatting.
void SetSpreadCellAction(SpreadGrid& grid, int32_t col, int32_t row);

} // namespace CommonEvent

namespace CommonConst {

// Opens a file or an address (http:, https:, mailto:, file: or "www.") with the desktop's
// program for it. A relative file name counts from the current folder. Returns -1 when it
// was handed over and 0 when it failed (a missing file included); the caller shows its own
// message.
int16_t ShellOpen(QWidget* owner, const QString& fileOrAddress);
// The same; the show command of the system (1 normal, 5 show …) has no meaning here.
int16_t ShellOpenShow(QWidget* owner, const QString& fileOrAddress, int32_t showCommand);

} // namespace CommonConst

namespace basWindow {

// Brings the window to the front and activates it (a minimised window stays minimised).
void ForceForegroundWindow(QWidget* window);

} // namespace basWindow

namespace basPicGray {

// The picture covered by the wash picture stretched over it: not at all when selected is
// exactly -1, otherwise with the wash at opacity 155/255.
QImage GrayComposite(const QImage& picture, const QImage& wash, int16_t selected);
// Shows the label's own picture bright (selected = -1) or washed out. The label keeps its
// original picture, so the call may be repeated with either flag.
void DrawGrayPicture(QLabel& target, const QPixmap& wash, int16_t selected);

} // namespace basPicGray
