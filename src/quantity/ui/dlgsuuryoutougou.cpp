/*
 * Shows the anchor types about to be merged in an upper grid and the merged row in a lower one,
 * and reports whether the user confirmed. All texts come from state_, which is built from the two
 * lists before any widget exists. Both grids take their columns from the same specification, so
 * the merged row lines up under its sources. The order is columns and headings, then rows, and
 * last the fitting to the font, which compares against the widths already set.
 */
#include "quantity/ui/dlgsuuryoutougou.h"

#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"
#include "quantity/ui/refdlgkit.h"
#include "quantity/ancgrid.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quantityui {

namespace {

using quantity::AncCellKind;
using quantity::kTougouColumns;
using quantity::tougouColumn;

void tougouPlace(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QLabel* tougouLabel(QWidget* parent, const QString& text, const char* name, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    tougouPlace(l, left, top, width, height);
    return l;
}

} // namespace

DlgSuuryouTougou::DlgSuuryouTougou(const QString& tendonText, const CDataAncTyouList& source,
                                   const CDataAncTyouList& merged, QWidget* parent)
    : QDialog(parent), state_(tendonText, source, merged)
{
    refkit::setupDialog(this, QStringLiteral("アンカータイプの統合"), 12585, 5235);

    // The slot is set to null because no label is made for it; code that goes through the labels
    // has to name indexes 1 and 2, as fitToFont does.
    Label1[0] = nullptr;
    Label1[2] = tougouLabel(this, QStringLiteral("【選択データ】"), "Label1(2)", 210, 210, 1665, 225);
    SprdList = new SpreadGrid(this);
    SprdList->setObjectName(QStringLiteral("SprdList"));
    tougouPlace(SprdList, 180, 480, 12165, 3255);
    Label2 = tougouLabel(this, QStringLiteral("↓"), "Label2", 5550, 3810, 405, 375);
    Label2->setAlignment(Qt::AlignCenter);
    SprdAnchorInf = new SpreadGrid(this);
    SprdAnchorInf->setObjectName(QStringLiteral("SprdAnchorInf"));
    tougouPlace(SprdAnchorInf, 180, 4080, 11895, 315);
    Label1[1] = tougouLabel(this,
                      QStringLiteral("※反力体等厚さ(m)および各削孔土質(m)は、本数を重みとした加重平均値となります。"),
                      "Label1(1)", 240, 4470, 8025, 255);
    OKButton = refkit::button(this, QStringLiteral("統合"), "OKButton", 9450, 4740, 1215, 375);
    CancelButton = refkit::button(this, QStringLiteral("キャンセル"), "CancelButton", 10860, 4740, 1215, 375);

    // Form_Load.
    setupGrid(*SprdList, quantity::kTougouListLockColor);
    setupGrid(*SprdAnchorInf, quantity::kTougouMergedLockColor);
    for (const quantity::AncHeaderCell& h : quantity::tougouHeaderCells()) {
        // Heading cells of column 0 are left out, since that column holds the row headings.
        if (h.col == 0)
            continue;
        SprdList->setHeaderText(h.col, h.row, h.text);
        if (h.rowSpan > 1 || h.colSpan > 1)
            SprdList->setHeaderSpan(h.col, h.row, h.colSpan, h.rowSpan);
    }
    // The lower grid has no column headings of its own. Its columns are read by the headings of
    // the upper grid, which is why the widths of both must stay equal.
    SprdAnchorInf->setColHeadersShown(false);
    SprdAnchorInf->setText(0, 1, quantity::TougouMergedRowHeader());

    // Drawing stays off in both grids until all rows are written. SetSpreadRow switches it off as
    // well but restores the state it found, so it does not turn drawing on again in the middle of
    // the loop.
    SprdList->setRedraw(false);
    SprdAnchorInf->setRedraw(false);
    const int n = state_.sourceCount();
    SprdList->setMaxRows(n);
    for (int i = 1; i <= n; ++i) {
        SetSpreadRow(*SprdList, i);
        writeRow(*SprdList, i, state_.sourceRow(i));
    }
    SprdAnchorInf->setMaxRows(1);
    SetSpreadRow(*SprdAnchorInf, 1);
    writeRow(*SprdAnchorInf, 1, state_.mergedRow());
    SprdList->setRedraw(true);
    SprdAnchorInf->setRedraw(true);
    fitToFont();

    connect(OKButton, &QPushButton::clicked, this, [this] {
        // ok() must run before the dialog closes, because ShowForm returns the result kept in
        // state_. "キャンセル" and the close box end in reject() without touching state_.
        state_.ok();
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DlgSuuryouTougou::setupGrid(SpreadGrid& grid, int32_t lockColor)
{
    CommonControl::SetSpreadStyle(grid);
    grid.setLockBackColor(lockColor);
    grid.setMaxCols(kTougouColumns);
    grid.setColHeaderRows(3);
    const auto& heights = quantity::ancHeaderRowHeights();
    // Header rows count from 1 and the array from 0, so row 1 takes heights[0].
    for (int r = 1; r <= 3; ++r)
        grid.setHeaderRowHeight(r, heights[static_cast<size_t>(r) - 1]);
    grid.setColWidth(0, quantity::kTougouRowHeaderWidth);
    // A specified width of 0 leaves the grid's default width in place.
    for (int c = 1; c <= kTougouColumns; ++c)
        if (tougouColumn(c).width > 0)
            grid.setColWidth(c, tougouColumn(c).width);
}

// Prepares the cell types, limits, alignment and locks of one row. The row must already exist, so
// setMaxRows comes first, and writeRow follows because the texts belong into cells that have their
// final type.
void DlgSuuryouTougou::SetSpreadRow(SpreadGrid& grid, int row)
{
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.setRowHeight(row, quantity::kTougouRowHeight);
    for (int c = 1; c <= kTougouColumns; ++c) {
        const quantity::AncColumnSpec& spec = tougouColumn(c);
        if (spec.kind == AncCellKind::Text) {
            grid.setCellType(c, row, spread::TypeEdit);
            if (spec.maxLength > 0)
                grid.setTypeMaxEditLen(c, row, spec.maxLength);
        } else {
            // Every kind other than Text is treated as a number with the decimals and limits of
            // its column.
            grid.setCellType(c, row, spread::TypeFloat);
            spread::NumberFormat format;
            format.decimals = spec.decimals;
            format.minValue = spec.minValue;
            format.maxValue = spec.maxValue;
            grid.setNumberFormat(c, row, format);
            // A formula cell works out its own value. writeRow leaves these columns out so that no
            // text replaces the formula's result.
            if (!spec.formula.isEmpty())
                grid.setFormula(c, row, spec.formula);
        }
        grid.setHAlign(c, row, spec.rightAligned ? spread::HAlignRight : spread::HAlignLeft);
        grid.setVAlign(c, row, spread::VAlignCenter);
        grid.setLock(c, row, spec.locked);
    }
    grid.setRedraw(redraw);
}

// texts starts at 0 and the columns at 1, so column 1 takes texts[0]. value() yields an empty
// string past the end, so a list that is too short gives blank cells instead of an access out of
// range.
void DlgSuuryouTougou::writeRow(SpreadGrid& grid, int row, const QStringList& texts)
{
    for (int c = 1; c <= kTougouColumns; ++c)
        if (tougouColumn(c).formula.isEmpty())
            grid.setText(c, row, texts.value(c - 1));
}

// The places and widths above are those of a 9-point bitmap font. A font that needs more
// room gets it: the header rows grow to their lines, a column whose own heading does not fit
// widens (in both grids alike), the note under the grids and the heading above them widen.
void DlgSuuryouTougou::fitToFont()
{
    SpreadGrid& g = *SprdList;
    const QFontMetrics fm = g.fontMetrics();
    const double dpi = g.logicalDpiY();
    // A point is 1/72 inch: at 96 dpi, 20 pixels are 20 * 72 / 96 = 15 points.
    auto points = [dpi](int pixels) { return pixels * 72.0 / dpi; };
    const int line = fm.height();
    g.setHeaderRowHeight(1, points(line + 6));
    g.setHeaderRowHeight(2, points(line + 6));
    // The third header row gets room for two lines. With a line height of 15 pixels it needs 36
    // pixels, which is 27 points at 96 dpi, while each row above needs 21 pixels.
    g.setHeaderRowHeight(3, points(2 * line + 6));

    // The lower bound of 1 keeps the division below from failing with a font that reports no width
    // for "0".
    const int zero = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    for (const quantity::AncHeaderCell& h : quantity::tougouHeaderCells()) {
        // A heading that spans several columns can use their combined width, so it does not widen
        // any one of them.
        if (h.col < 1 || h.colSpan != 1)
            continue;
        int need = 0;
        for (const QString& part : h.text.split(QChar(10)))
            need = std::max(need, fm.horizontalAdvance(part) + 8);
        // Column widths count in widths of "0". A longest line of 60 pixels gives need = 68, and
        // with a "0" of 7 pixels the column needs (68 - 6) / 7, about 8.9.
        const double chars = static_cast<double>(need - 6) / zero;
        if (chars > g.colWidth(h.col)) {
            g.setColWidth(h.col, chars);
            SprdAnchorInf->setColWidth(h.col, chars);
        }
    }

    for (QLabel* l : {Label1[1], Label1[2], Label2}) {
        const QSize hint = l->sizeHint();
        l->resize(std::max(l->width(), hint.width()), std::max(l->height(), hint.height()));
    }
    const int noteBottom = Label1[1]->y() + Label1[1]->height();
    // By design the note ends at 4470 + 255 = 4725 and the buttons start at 4740, so they move
    // only when the note has grown. Both get the same new top and stay in line.
    if (noteBottom > OKButton->y()) {
        OKButton->move(OKButton->x(), noteBottom + px(30));
        CancelButton->move(CancelButton->x(), noteBottom + px(30));
    }
}

int16_t DlgSuuryouTougou::ShowForm(const QString& tendonText, const CDataAncTyouList& source,
                                   const CDataAncTyouList& merged, QWidget* parent)
{
    DlgSuuryouTougou dlg(tendonText, source, merged, parent);
    dlg.exec();
    return dlg.result();
}

} // namespace quantityui
