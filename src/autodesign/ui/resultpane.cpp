/*
 * Builds the result pane out of Qt widgets and fills it from an autodesign::KekkaPane. The
 * constructor runs three builders, for the pattern values, the sheets and the button row, and
 * these create the widgets that the other methods write to, so those methods can rely on them
 * being there. Data comes in through showPane, which rewrites the boxes and labels on every call
 * but touches the sheets only when they differ from the copy in shownSheets_. Clicks go out
 * through the std::function members, which are looked up at the moment of the click and may be
 * empty.
 */
#include "autodesign/ui/resultpane.h"

#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/vbcolor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace autodesignui {

namespace {

// Height of one row of boxes and labels: the pane fits the smallest window's lower half.
constexpr int kRowHeight = 19;

// A box the user cannot edit, with its display format.
NumberBox* shownBox(QWidget* parent, const QString& format, double maxValue = 99999)
{
    auto* b = new NumberBox(parent);
    b->setDisplayFormat(format);
    // The one limit serves both signs, so the default allows -99999 to 99999. Callers that need
    // another range or format, such as applyUnitSystem, set it on the box later.
    b->setRange(-maxValue, maxValue);
    b->setReadOnly(true);
    // Without focus the box is also skipped by the Tab key, so the keyboard moves only among the
    // pane's buttons.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    b->setMinimumWidth(50);
    b->setFixedHeight(kRowHeight);
    b->setValue(0);
    return b;
}

// A text on light yellow, as the kind and tendon labels show.
QLabel* yellowLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    // A label normally lets its parent show through; the Window colour set below is painted only
    // with this switched on.
    l->setAutoFillBackground(true);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    l->setFixedHeight(kRowHeight);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 192));
    l->setPalette(pal);
    return l;
}

// A push button no wider than its caption needs.
QPushButton* compactButton(QWidget* parent, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    // The caption's width in the button's own font plus 16 pixels for the border. Minimum and
    // maximum are set to the same value, so the layout can neither stretch nor squeeze the button.
    // The width is measured once: a caption changed later would need it set again.
    const int w = b->fontMetrics().horizontalAdvance(text) + 16;
    b->setMinimumWidth(w);
    b->setMaximumWidth(w);
    return b;
}

// Works on a copy of the widget's palette and changes only the two text roles, so the yellow
// background given by yellowLabel stays.
void setTextColor(QWidget* w, int32_t color)
{
    QPalette pal = w->palette();
    const QColor c = vbcolor::toQColor(color);
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

void lockedSheet(SpreadGrid* g)
{
    // The settings shared by both sheets: three columns counted from 1, two header rows and locked
    // cells. Only header row 1 is filled here; buildSheets writes the units into row 2 of the row
    // sheet and cuts the total sheet down to one header row.
    CommonControl::SetSpreadStyle(*g);
    g->setMaxCols(3);
    g->setColHeaderRows(2);
    const QString top[3] = {QStringLiteral("自由長"), QStringLiteral("ｱﾝｶｰ長"), QStringLiteral("すべり面")};
    for (int c = 1; c <= 3; ++c) {
        g->setHeaderText(c, 1, top[c - 1]);
        g->setColWidth(c, 8);
        g->setHAlign(c, -1, spread::HAlignRight);
    }
    g->setLock(-1, -1, true);
}

} // namespace

// The nesting is pane, group box, scroll area, content. The button row is added to the outer
// layout, outside the scroll area, so it stays in view while the values scroll.
KekkaPaneWidget::KekkaPaneWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame3"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* frame = new QGroupBox(QStringLiteral("計算結果"), this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    // In a window smaller than the pane the pane scrolls instead of squeezing its rows.
    auto* scroll = new QScrollArea(frame);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* inner = new QVBoxLayout(content);
    inner->setContentsMargins(2, 0, 2, 0);
    inner->setSpacing(4);
    // The builders create their boxes as children of the pane; adding them to this layout moves
    // them under the content widget, so they scroll with it.
    inner->addWidget(buildPattern());
    // The stretch of 1 gives spare height to the sheets, while the pattern rows keep theirs.
    inner->addWidget(buildSheets(), 1);
    // The content gets its layout and rows before it is handed to the scroll area, and the width
    // below is measured from those finished rows. With the horizontal bar switched off, a narrower
    // area would cut the rows at the right.
    scroll->setWidget(content);
    // The pane never scrolls sideways: it is as wide as its rows need, whatever the window.
    scroll->setMinimumWidth(content->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    frameLayout->addWidget(scroll);
    layout->addWidget(frame, 1);
    layout->addWidget(buildButtons());
}

// The grid has seven columns: name, value, "(", lower limit, "-", upper limit, unit. Rows 0 to 3
// hold the four pattern values, 4 and 5 the kind and the tendon, 6 the force and the bond length,
// 7 the counter.
QWidget* KekkaPaneWidget::buildPattern()
{
    // Each value of the pattern with its search range to the right of it:
    // 水平間隔 [a] ( [lower] - [upper] m ), and so on; below them the anchor kind, the tendon,
    // the design force and the bond length, then the counter with the step buttons.
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("PatternValues"));
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    imNumber5 = shownBox(box, QStringLiteral("####0.00"));
    imNumber6 = shownBox(box, QStringLiteral("####0.00"));
    imNumber7 = shownBox(box, QStringLiteral("####0"));
    imNumber8 = shownBox(box, QStringLiteral("####0.0"));
    const QString names[4] = {QStringLiteral("水平間隔"), QStringLiteral("縦間隔"), QStringLiteral("施工段数"),
                              QStringLiteral("ｱﾝｶｰ傾角")};
    // The arrays names, values, formats, units and ranges run in parallel: index k means the same
    // quantity in each, and also the grid row. A new quantity has to go into all of them at the
    // same place.
    NumberBox* values[4] = {imNumber5, imNumber6, imNumber7, imNumber8};
    const QString formats[4] = {QStringLiteral("####0.00"), QStringLiteral("####0.00"), QStringLiteral("####0"),
                                QStringLiteral("####0.0")};
    const QString units[4] = {QStringLiteral("m )"), QStringLiteral("m )"), QStringLiteral("段 )"),
                              QStringLiteral("°)")};
    // Pointers to the member arrays, so the loop stores each new box straight into imNumber1 to
    // imNumber4. For k = 2 and e = 1 the box becomes imNumber3[1], the upper limit of the rows.
    std::array<NumberBox*, 2>* ranges[4] = {&imNumber1, &imNumber2, &imNumber3, &imNumber4};
    for (int k = 0; k < 4; ++k) {
        g->addWidget(new QLabel(names[k], box), k, 0);
        g->addWidget(values[k], k, 1);
        g->addWidget(new QLabel(QStringLiteral("("), box), k, 2);
        for (size_t e = 0; e < 2; ++e) {
            // The search ranges are shown, never entered (disabled, their values readable).
            NumberBox* b = shownBox(box, formats[k]);
            b->setMinimumWidth(44);
            b->setEnabled(false);
            (*ranges[k])[e] = b;
            // The lower limit goes to column 3 and the upper to column 5, leaving column 4 for the
            // dash.
            g->addWidget(b, k, e == 0 ? 3 : 5);
        }
        g->addWidget(new QLabel(QStringLiteral("-"), box), k, 4);
        g->addWidget(new QLabel(units[k], box), k, 6);
    }
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);

    Label15 = yellowLabel(box);
    Label15->setObjectName(QStringLiteral("Label15"));
    Label16 = yellowLabel(box);
    Label16->setObjectName(QStringLiteral("Label16"));
    imTAuto = new QLabel(QStringLiteral("自動計算中 ..."), box);
    imTAuto->setObjectName(QStringLiteral("imTAuto"));
    imTAuto->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    // Hidden at first because it shares its cells with the two yellow labels; setBusy swaps them
    // so that they are not shown over each other.
    imTAuto->hide();
    g->addWidget(new QLabel(QStringLiteral("ｱﾝｶｰ種別"), box), 4, 0);
    g->addWidget(Label15, 4, 1, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("ﾃﾝﾄﾞﾝ規格"), box), 5, 0);
    g->addWidget(Label16, 5, 1, 1, 6);
    // Spans rows 4 and 5, the same area as Label15 and Label16 together.
    g->addWidget(imTAuto, 4, 1, 2, 6);

    // Design force and bond length on one line.
    imNumber11 = shownBox(box, QStringLiteral("####0.0"));
    imNumber9 = shownBox(box, QStringLiteral("####0.0"));
    Label9 = new QLabel(QStringLiteral("（kN/本）"), box);
    g->addWidget(new QLabel(QStringLiteral("設計ｱﾝｶｰ力"), box), 6, 0);
    g->addWidget(imNumber11, 6, 1);
    g->addWidget(Label9, 6, 2, 1, 2);
    auto* bond = new QHBoxLayout;
    bond->setContentsMargins(0, 0, 0, 0);
    bond->setSpacing(3);
    bond->addWidget(new QLabel(QStringLiteral("ｱﾝｶｰ体長"), box));
    bond->addWidget(imNumber9, 1);
    g->addLayout(bond, 6, 4, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("(m)"), box), 6, 6);

    // The counter with the step buttons.
    auto* counter = new QWidget(box);
    counter->setObjectName(QStringLiteral("Frame10"));
    auto* c = new QHBoxLayout(counter);
    c->setContentsMargins(0, 2, 0, 0);
    c->setSpacing(2);
    const QString steps[4] = {QStringLiteral("《"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("》")};
    // The step buttons are made in two halves so that 0 and 1 stand left of the counter and 2 and
    // 3 right of it. The index is the number passed to stepClicked.
    for (size_t i = 0; i < 2; ++i) {
        Command20[i] = new QPushButton(steps[i], counter);
        Command20[i]->setToolTip(QStringLiteral("ステップ計算"));
        Command20[i]->setFixedWidth(32);
        c->addWidget(Command20[i]);
    }
    // The order is reversed on purpose of display: element 1 stands before the slash and element 0
    // after it. With Counter = {120, 7} the pane reads 7 / 120.
    imNCounter[1] = shownBox(counter, QStringLiteral("####0"));
    imNCounter[0] = shownBox(counter, QStringLiteral("####0"));
    for (NumberBox* b : imNCounter)
        b->setMaximumWidth(64);
    c->addWidget(imNCounter[1]);
    c->addWidget(new QLabel(QStringLiteral("/"), counter));
    c->addWidget(imNCounter[0]);
    for (size_t i = 2; i < 4; ++i) {
        Command20[i] = new QPushButton(steps[i], counter);
        Command20[i]->setToolTip(QStringLiteral("ステップ計算"));
        Command20[i]->setFixedWidth(32);
        c->addWidget(Command20[i]);
    }
    c->addStretch(1);
    g->addWidget(counter, 7, 0, 1, 7);
    // The index is captured by value, since the loop variable is gone when a click comes. The
    // callback is tested at each click, so it can be set after the pane is built or left empty.
    for (int i = 0; i < 4; ++i)
        connect(Command20[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
            if (stepClicked)
                stepClicked(i);
        });
    return box;
}

// Creates the per-row sheet above the total sheet. Both go through lockedSheet first and are then
// adjusted, so the lines below override its settings.
QWidget* KekkaPaneWidget::buildSheets()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 4, 0, 0);
    SpdKekkaList = new SpreadGrid(box);
    SpdKekkaList->setObjectName(QStringLiteral("SpdKekkaList"));
    lockedSheet(SpdKekkaList);
    const QString units[3] = {QStringLiteral("lf(m)"), QStringLiteral("L(m)"), QStringLiteral("θ(°)")};
    for (int c = 1; c <= 3; ++c)
        SpdKekkaList->setHeaderText(c, 2, units[c - 1]);
    // Starts without rows; showPane sets the count to the number of rows in the result.
    SpdKekkaList->setMaxRows(0);
    vaSpread2 = new SpreadGrid(box);
    vaSpread2->setObjectName(QStringLiteral("vaSpread2"));
    lockedSheet(vaSpread2);
    // Overrides the two header rows of lockedSheet: the totals stand under the row sheet, whose
    // header already gives the units.
    vaSpread2->setColHeaderRows(1);
    vaSpread2->setMaxRows(2);
    // Column 0 is the row header. It names the two fixed rows that showPane fills from
    // TotalSheet[0] and TotalSheet[1].
    vaSpread2->setText(0, 1, QStringLiteral("計"));
    vaSpread2->setText(0, 2, QStringLiteral("10ｍ当り"));
    vaSpread2->setColWidth(0, 8);
    // Room for one header row and two value rows at 22 pixels each plus 4, which makes 70. The row
    // sheet gets at least 4 * 22 + 4 = 92 pixels and takes the spare height.
    vaSpread2->setFixedHeight(3 * 22 + 4);
    SpdKekkaList->setMinimumHeight(4 * 22 + 4);
    v->addWidget(SpdKekkaList, 1);
    v->addWidget(vaSpread2);
    return box;
}

QWidget* KekkaPaneWidget::buildButtons()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("Frame33"));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(3);
    CmdRedraw = compactButton(row, QStringLiteral("再表示"));
    CmdRedraw->setToolTip(QStringLiteral("ユーザの設定条件により再表示"));
    DkFErrNo = compactButton(row, QStringLiteral("解説"));
    CmdReplace1 = compactButton(row, QStringLiteral("座標表示"));
    CmdReplace1->setToolTip(QStringLiteral("画面切り替え"));
    // The brief report of the result shown: print preview, printed at once, Word document.
    auto* preview = new QToolButton(row);
    preview->setObjectName(QStringLiteral("CmdPrint0"));
    preview->setIcon(CommonControl::StandardIcon(*this, QStyle::SP_FileDialogContentsView));
    preview->setToolTip(QStringLiteral("印刷プレビュー"));
    QPushButton* print = compactButton(row, QStringLiteral("簡易報告書印刷"));
    print->setObjectName(QStringLiteral("CmdPrint1"));
    print->setToolTip(QStringLiteral("地形の報告書印刷"));
    // The two buttons are of different classes, so the array holds their common base. The position
    // is the index given to printClicked: 0 for the preview, 1 for printing.
    CmdPrint = {preview, print};
    CmdPrintWord = new QToolButton(row);
    CmdPrintWord->setObjectName(QStringLiteral("CmdPrintWord"));
    CmdPrintWord->setIcon(CommonControl::StandardIcon(*this, QStyle::SP_FileIcon));
    CmdPrintWord->setToolTip(QStringLiteral("地形の報告書印刷"));
    // One row, as wide as the pane: the buttons are as wide as their captions.
    h->addWidget(CmdRedraw);
    h->addWidget(DkFErrNo);
    h->addWidget(preview);
    h->addWidget(print);
    h->addWidget(CmdPrintWord);
    // The stretch pushes CmdReplace1 to the right edge, apart from the other buttons.
    h->addStretch(1);
    h->addWidget(CmdReplace1);
    connect(CmdRedraw, &QPushButton::clicked, this, [this] { if (redrawClicked) redrawClicked(); });
    connect(DkFErrNo, &QPushButton::clicked, this, [this] { if (explanationClicked) explanationClicked(); });
    connect(CmdReplace1, &QPushButton::clicked, this, [this] { if (coordinatesClicked) coordinatesClicked(); });
    for (int i = 0; i < 2; ++i)
        connect(CmdPrint[static_cast<size_t>(i)], &QAbstractButton::clicked, this, [this, i] {
            if (printClicked)
                printClicked(i);
        });
    connect(CmdPrintWord, &QToolButton::clicked, this, [this] { if (printWordClicked) printWordClicked(); });
    return row;
}

void KekkaPaneWidget::showPane(const autodesign::KekkaPane& p)
{
    // For the four ranges element 0 is the lower limit and 1 the upper. The counter merely shares
    // the loop; its two elements are not limits.
    for (size_t e = 0; e < 2; ++e) {
        imNumber1[e]->setValue(p.RangeA[e]);
        imNumber2[e]->setValue(p.RangeVPitch[e]);
        imNumber3[e]->setValue(p.RangeRows[e]);
        imNumber4[e]->setValue(p.RangeAlpha[e]);
        imNCounter[e]->setValue(p.Counter[e]);
    }
    imNumber5->setValue(p.HorizontalSpacing);
    imNumber6->setValue(p.VerticalSpacing);
    imNumber7->setValue(p.Rows);
    imNumber8->setValue(p.Inclination);
    imNumber9->setValue(p.BondLength);
    imNumber11->setValue(p.Td);
    imNumber7->setForeColor(p.RowsColor);
    imNumber8->setForeColor(p.InclinationColor);
    imNumber9->setForeColor(p.BondLengthColor);
    Label15->setText(p.AnchorKind);
    Label16->setText(p.TendonText);
    // The kind label takes the tendon's colour too, so the two lines change colour together.
    setTextColor(Label15, p.TendonTextColor);
    setTextColor(Label16, p.TendonTextColor);

    // The colours are compared as well as the texts, because a colour can change while the text
    // stays the same. Everything below is skipped when nothing changed, so code that must run on
    // every call belongs above this test.
    if (shownSheets_ && shownSheets_->rows == p.RowSheet && shownSheets_->rowLfColors == p.RowSheetLfColor
        && shownSheets_->totals == p.TotalSheet)
        return;
    shownSheets_ = ShownSheets{p.RowSheet, p.RowSheetLfColor, p.TotalSheet};
    // Drawing is held back while the rows are rewritten and must be switched on again after the
    // loop.
    SpdKekkaList->setRedraw(false);
    SpdKekkaList->clearText(-1, -1);
    SpdKekkaList->setMaxRows(static_cast<int>(p.RowSheet.size()));
    for (size_t r = 0; r < p.RowSheet.size(); ++r) {
        // Sheet rows and columns count from 1, the result's arrays from 0: RowSheet[0][2] goes to
        // column 3 of row 1.
        const int row = static_cast<int>(r) + 1;
        // Only the first column is coloured. The colour list may be shorter than the rows; rows
        // beyond its end get colour 0.
        SpdKekkaList->setForeColor(1, row, r < p.RowSheetLfColor.size() ? p.RowSheetLfColor[r] : 0);
        for (int c = 1; c <= 3; ++c)
            SpdKekkaList->setText(c, row, p.RowSheet[r][static_cast<size_t>(c) - 1]);
    }
    SpdKekkaList->setRedraw(true);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            vaSpread2->setText(c, r, p.TotalSheet[static_cast<size_t>(r) - 1][static_cast<size_t>(c) - 1]);
    // No text is cut (the name of the angle's mode is the longest); the two sheets keep their
    // columns one above the other.
    for (int c = 1; c <= 3; ++c) {
        SpdKekkaList->widenToTexts(c);
        vaSpread2->widenToTexts(c);
        // Both sheets get the larger of the two widths. If a column needs 9 in one sheet and 11.5
        // in the other, both become 11.5.
        const double wide = std::max(SpdKekkaList->colWidth(c), vaSpread2->colWidth(c));
        SpdKekkaList->setColWidth(c, wide);
        vaSpread2->setColWidth(c, wide);
    }
}

void KekkaPaneWidget::setBusy(bool busy)
{
    // All three labels are switched together because they share the same grid cells.
    Label15->setVisible(!busy);
    Label16->setVisible(!busy);
    imTAuto->setVisible(busy);
}

void KekkaPaneWidget::applyUnitSystem(int16_t unitSystem)
{
    // Only the range, the format and the caption change here; the number in the box is not
    // converted. The caller has to show a pane whose Td is in the new unit.
    if (unitSystem == 0) {
        imNumber11->setRange(-9999, 9999);
        imNumber11->setDisplayFormat(QStringLiteral("####0.00"));
        Label9->setText(QStringLiteral("（tf/本）"));
    } else if (unitSystem == 1) {
        imNumber11->setRange(-99999, 99999);
        imNumber11->setDisplayFormat(QStringLiteral("####0.0"));
        Label9->setText(QStringLiteral("（kN/本）"));
    }
}

} // namespace autodesignui
