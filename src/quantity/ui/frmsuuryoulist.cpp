/*
 * Shows the results of the quantity calculation in a fixed-size modal window with four tabs, each
 * holding one grid, and passes every output button's click to a quantity function. The figures,
 * texts and enabled states come from logic_; the code here copies them into the controls. A user
 * action first changes logic_ and then calls the matching show method, so the controls follow the
 * state and not the reverse. Load fills everything with loading_ set, which keeps the controls'
 * own signals from reaching logic_ meanwhile. ShowForm adds the modal loop and hands the two
 * remembered options back to the caller.
 */
#include "quantity/ui/frmsuuryoulist.h"

#include "platform/widgets/screenfit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/waitwindow.h"
#include "platform/windowrect.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace quantityui {

namespace {

// The window as designed (twips).
constexpr int kDesignWidth = 11655;
constexpr int kDesignHeight = 8745;
// Qt sizes a window without its frame, so the frame's share comes off the designed outer size
// before setFixedSize gets it.
constexpr int kClientW = px(kDesignWidth) - screenfit::kFrameWidth;
constexpr int kClientH = px(kDesignHeight) - screenfit::kFrameHeight;

// The grids' column widths (characters) and heading rows (points).
constexpr double kWidths[5] = {17.5, 45, 5.12, 6.75, 10.5};
constexpr double kSheetHeadingPoints = 19.09;
// Only a lower limit for the list: buildControls raises it when three lines of the grid's font
// need more.
constexpr double kListHeadingPoints = 32.73;
constexpr double kRowPoints = 18;

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    // Enter in the window presses nothing.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// The label gets its final size at once because later controls are placed from its
// geometry().right(), before any layout or show has run.
QLabel* label(const QString& text, QWidget* parent, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->adjustSize();
    l->move(x, y);
    return l;
}

// Any alignment other than Right and Centre falls to the left.
int spreadAlign(quantity::CellAlign a)
{
    return a == quantity::CellAlign::Right    ? spread::HAlignRight
           : a == quantity::CellAlign::Centre ? spread::HAlignCenter
                                              : spread::HAlignLeft;
}

// The grid starts without rows; showGrid sets the real counts at each fill. Columns are numbered
// from 1 while kWidths is indexed from 0, and the limit of 5 keeps a wider grid from reading past
// the array.
SpreadGrid* makeGrid(QWidget* parent, int columns, double headingPoints)
{
    auto* g = new SpreadGrid(parent);
    CommonControl::SetSpreadStyle(*g);
    g->setMaxCols(columns);
    g->setMaxRows(0);
    for (int c = 1; c <= std::min(columns, 5); ++c)
        g->setColWidth(c, kWidths[c - 1]);
    g->setColHeaderDisplay(spread::DisplayBlank);
    g->setHeaderRowHeight(1, headingPoints);
    return g;
}

// The 細別 column of the grids, and the columns up to which the grid's view shows every column
// whole (the sheets' five; the list's kind, sub-item, unit, quantity and first type).
constexpr int kSubItemCol = 2;
constexpr int kColsInView = 5;

// 細別 as wide as its widest text when the columns up to kColsInView then still fit the grid's
// view, else as wide as they leave it (never below its designed width); a row whose 細別 is
// wider wraps it and grows to its lines.
void fitSubItemColumn(SpreadGrid& g, int cols)
{
    const double designed = kWidths[kSubItemCol - 1];
    // Going back to the designed width first keeps the result of an earlier fit from being the
    // starting point of this one.
    g.setColWidth(kSubItemCol, designed);
    g.widenToTexts(kSubItemCol);
    const double need = g.colWidth(kSubItemCol);
    const QFontMetrics fm(g.font());
    // Column widths are counted in characters, so the width of "0" converts pixels to them; the
    // minimum of 1 rules out a division by zero.
    const double digit = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    int others = 0;
    // columnWidth counts from 0 and answers in pixels, whereas colWidth counts from 1 and answers
    // in characters. Hidden columns take no room.
    for (int c = 1; c <= std::min(cols, kColsInView); ++c)
        if (c != kSubItemCol && !g.isColHidden(c))
            others += g.columnWidth(c - 1);
    const int rowHeader = g.verticalHeader()->isVisible() ? g.verticalHeader()->width() : 0;
    // The scroll bar's width is set aside whether or not the bar is showing, so its appearance
    // does not cover the last column.
    const int view = g.width() - 2 * g.frameWidth() - rowHeader
                     - g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    const double room = (view - others - 6) / digit;
    // With a digit of 7 pixels, a view of 800 and a need of 60 characters: others of 350 leave
    // 63.4, so the width is 60; others of 450 leave 49.1, so it is 49.1 and texts wrap; others of
    // 500 leave 42, so the designed 45 holds.
    const double width = std::max(designed, std::min(need, room));
    g.setColWidth(kSubItemCol, width);
    if (need <= width)
        return;
    g.setWordWrap(true);
    // The 8 pixels allow for the cell's margins, so that lines are measured at about the width
    // they are drawn in.
    const int textWidth = g.columnWidth(kSubItemCol - 1) - 8;
    const double pointsPerPixel = 72.0 / std::max(1, g.logicalDpiY());
    for (int r = 1; r <= g.maxRows(); ++r) {
        // The height of 10000 is just a generous bound for the measurement. At 96 pixels an inch,
        // two lines of 15 pixels give (30 + 6) * 0.75 = 27 points; a single one gives 15.75 and
        // the row stays at 18.
        const QRect lines = fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, g.text(kSubItemCol, r));
        g.setRowHeight(r, std::max(kRowPoints, (lines.height() + 6) * pointsPerPixel));
    }
}

} // namespace

// The controls must exist before connectControls uses their pointers. Building first also means
// that the currentChanged signal sent when the first tab is added finds no handler yet.
frmSuuryouList::frmSuuryouList(quantity::SuuryouReportTables report, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      logic_(std::move(report))
{
    setWindowTitle(QStringLiteral("数量計算結果"));
    setModal(true);
    buildControls();
    connectControls();
    setFixedSize(kClientW, kClientH);
}

frmSuuryouList::~frmSuuryouList() = default;

void frmSuuryouList::buildControls()
{
    const int tabW = kClientW - 16;
    SSTab = new QTabWidget(this);
    SSTab->setGeometry(8, 8, tabW, 440);
    const int gridW = tabW - 24;

    const QStringList tabNames = {QStringLiteral("総括表"), QStringLiteral("計算書"), QStringLiteral("集計表（参考）"),
                                  QStringLiteral("一覧表")};
    // A page, its grid in SprdList and its data in logic_.grid share one index; showGrid relies on
    // this, so tabs cannot be reordered on their own.
    std::array<QWidget*, 4> pages{};
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget(SSTab);
        SSTab->addTab(pages[i], tabNames[i]);
    }

    // Tab 0: the summary.
    Label2 = label(QStringLiteral("アンカー工　総括表"), pages[0], 10, 10);
    SprdList[0] = makeGrid(pages[0], 5, kSheetHeadingPoints);
    SprdList[0]->setGeometry(10, 34, gridW, 365);

    // Tab 1: one calculation sheet with the type's band and "<<", ">>".
    Label3[0] = label(QStringLiteral("アンカー設置　計算書"), pages[1], 10, 10);
    Label1_2 = label(QStringLiteral("（アンカー1本当たり）"), pages[1], Label3[0]->geometry().right() + 16, 10);
    Shape1 = new QFrame(pages[1]);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setAutoFillBackground(true);
    {
        // The palette's Window colour is painted only because autoFillBackground is on.
        QPalette p = Shape1->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 221));
        Shape1->setPalette(p);
    }
    CmdNext[0] = button(QStringLiteral("<<"), pages[1]);
    CmdNext[1] = button(QStringLiteral(">>"), pages[1]);
    const int nextW = std::max(40, CmdNext[0]->sizeHint().width());
    // The band takes what the two buttons, the 86-pixel number box and the gaps leave, so the row
    // ends 8 pixels inside the grid's right edge: bandW + 8 + 2 * nextW + 86 = gridW - 8.
    const int bandW = gridW - 2 * nextW - 86 - 16;
    Shape1->setGeometry(10, 34, bandW, 26);
    LblAncName = new QLabel(Shape1);
    // These coordinates are relative to Shape1, the label's parent, and not to the page.
    LblAncName->setGeometry(4, 2, bandW - 8, 22);
    CmdNext[0]->setGeometry(10 + bandW + 8, 34, nextW, 26);
    imTAncNo = new QLineEdit(pages[1]);
    imTAncNo->setReadOnly(true);
    imTAncNo->setAlignment(Qt::AlignCenter);
    imTAncNo->setGeometry(10 + bandW + 8 + nextW, 34, 86, 26);
    CmdNext[1]->setGeometry(10 + bandW + 8 + nextW + 86, 34, nextW, 26);
    SprdList[1] = makeGrid(pages[1], 5, kSheetHeadingPoints);
    SprdList[1]->setGeometry(10, 66, gridW, 333);

    // Tab 2: the aggregate.
    Label3[1] = label(QStringLiteral("アンカー設置　集計表（参考）"), pages[2], 10, 10);
    SprdList[2] = makeGrid(pages[2], 5, kSheetHeadingPoints);
    SprdList[2]->setGeometry(10, 34, gridW, 365);

    // Tab 3: the list with its heading option.
    Label3[2] = label(QStringLiteral("アンカー設置　数量計算一覧表"), pages[3], 10, 10);
    Label4 = label(QStringLiteral("タイトル表示  ："), pages[3], Label3[2]->geometry().right() + 40, 10);
    OptHeaderType[0] = new QRadioButton(QStringLiteral("アンカー長"), pages[3]);
    OptHeaderType[0]->adjustSize();
    OptHeaderType[0]->move(Label4->geometry().right() + 10, 7);
    OptHeaderType[1] = new QRadioButton(QStringLiteral("全長(テンドン長)"), pages[3]);
    OptHeaderType[1]->adjustSize();
    OptHeaderType[1]->move(OptHeaderType[0]->geometry().right() + 16, 7);
    SprdList[3] = makeGrid(pages[3], 4, kListHeadingPoints);
    // Room for the three heading lines in the grid's own font (points at 96 pixels an inch).
    const double threeLines = (3 * SprdList[3]->fontMetrics().lineSpacing() + 6) * 0.75;
    // A line spacing of 15 pixels needs (45 + 6) * 0.75 = 38.25 points and replaces 32.73; a
    // spacing of 12 needs 31.5, so the designed height stays.
    SprdList[3]->setHeaderRowHeight(1, std::max(kListHeadingPoints, threeLines));
    SprdList[3]->setGeometry(10, 34, gridW, 365);

    for (SpreadGrid* g : SprdList) {
        g->setLock(-1, -1, true);
        g->setRowHeadersShown(false);
    }

    // The copy button at the top right, beside the tabs' bar.
    CmdCopy = CommonControl::PictureButton(CommonControl::CopyIcon(), QStringLiteral("クリップボードにコピー"), this);
    CmdCopy->move(kClientW - 8 - CmdCopy->width(), 4);
    // The button lies over the tab widget's rectangle, so it has to be above it in the stacking
    // order to be seen and clicked.
    CmdCopy->raise();

    // The outputs below the tabs.
    const int y = 456;
    ChkIkkatu = new QCheckBox(QStringLiteral("総括/計算/集計を一括で出力する"), this);
    ChkIkkatu->adjustSize();
    ChkIkkatu->move(12, y);
    const int by = y + 28;
    CmdExcel = CommonControl::PictureButton(CommonControl::WorkbookIcon(), QStringLiteral("Excelに出力"), this);
    CmdExcel->move(12, by);
    CmdPreview = CommonControl::PictureButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("印刷プレビュー"), this);
    CmdPreview->move(48, by);
    CmdPrinter = button(QStringLiteral("数量計算書印刷"), this);
    CmdPrinter->setGeometry(84, by, std::max(120, CmdPrinter->sizeHint().width()), 26);
    // The list's outputs start at 300 unless the print button's text is wide: a width of 120 ends
    // at 203 and leaves 300, a width of 200 ends at 283 and moves them to 323.
    const int lx = std::max(300, CmdPrinter->geometry().right() + 40);
    CmdExcelIchiran = CommonControl::PictureButton(CommonControl::WorkbookIcon(), QStringLiteral("Excelに出力"), this);
    CmdExcelIchiran->move(lx, by);
    CmdPreviewIchiran =
        CommonControl::PictureButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("印刷プレビュー"), this);
    CmdPreviewIchiran->move(lx + 36, by);
    CmdPrinterIchiran = button(QStringLiteral("一覧表印刷"), this);
    CmdPrinterIchiran->setGeometry(lx + 72, by, std::max(100, CmdPrinterIchiran->sizeHint().width()), 26);
    CancelButton = button(QStringLiteral("閉じる"), this);
    CancelButton->setGeometry(kClientW - 12 - 96, by, 96, 28);

    // The outputs' hooks of the window itself; the preview and the printer are set by the
    // installer.
    hooks_.enableWindow = [this](bool enabled) { setEnabled(enabled); };
    wait_ = std::make_unique<Hourglass2::WaitWindow>(this);
    // feedback_ is given a plain pointer while wait_ keeps the ownership, and hooks_ in turn
    // points at feedback_; all three have to stay in place as long as an output can run.
    feedback_.setView(wait_.get());
    hooks_.feedback = &feedback_;
}

void frmSuuryouList::connectControls()
{
    connect(SSTab, &QTabWidget::currentChanged, this, [this](int index) {
        if (loading_)
            return;
        // SelectTab comes first because showButtons reads the enabled flags from logic_
        // afterwards.
        logic_.SelectTab(index);
        showButtons();
    });
    connect(ChkIkkatu, &QCheckBox::toggled, this, [this](bool on) {
        if (!loading_)
            logic_.ChkIkkatuClick(on);
    });
    for (int i = 0; i < 2; ++i) {
        // The loop index is captured by value, 0 for "<<" and 1 for ">>"; a reference would dangle
        // once the loop has ended.
        connect(CmdNext[i], &QPushButton::clicked, this, [this, i] {
            logic_.CmdNext(i);
            showKeisan();
        });
        // A change of heading toggles both radio buttons, one off and one on. Ignoring the one
        // going off makes the list rebuild once.
        connect(OptHeaderType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on || loading_)
                return;
            logic_.OptHeaderTypeClick(i);
            showGrid(quantity::kTabIchiran);
        });
    }
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdPreview, &QPushButton::clicked, this, [this] { quantity::CmdPreview(logic_, hooks_); });
    connect(CmdPrinter, &QPushButton::clicked, this, [this] { quantity::CmdPrinter(logic_, hooks_); });
    connect(CmdPreviewIchiran, &QPushButton::clicked, this, [this] { quantity::CmdPreviewIchiran(logic_, hooks_); });
    connect(CmdPrinterIchiran, &QPushButton::clicked, this, [this] { quantity::CmdPrinterIchiran(logic_, hooks_); });
    // Each workbook tells its own outcome (the notice naming the file, or why it failed); the
    // window stays as it is either way.
    connect(CmdExcel, &QPushButton::clicked, this, [this] { static_cast<void>(quantity::CmdExcel(logic_, hooks_)); });
    connect(CmdExcelIchiran, &QPushButton::clicked, this,
            [this] { static_cast<void>(quantity::CmdExcelIchiran(logic_, hooks_)); });
    connect(CmdCopy, &QPushButton::clicked, this, [this] { quantity::CmdCopy(logic_, hooks_); });
}

// logic_.ShowForm has to run before the controls are set, since they are filled from its results.
// It can be called without the modal loop.
void frmSuuryouList::Load(int16_t printAll, int16_t headerType)
{
    loading_ = true;
    logic_.ShowForm(printAll, headerType);
    SSTab->setCurrentIndex(quantity::kTabSoukatu);
    // The option is a number in which -1 means on; any other value, 1 included, leaves the box
    // unchecked.
    ChkIkkatu->setChecked(logic_.IkkatuOutput == -1);
    // Any HeaderType other than 1 selects the first button. Both buttons have the same parent, so
    // Qt unchecks the other one.
    OptHeaderType[logic_.HeaderType == 1 ? 1 : 0]->setChecked(true);
    for (int i = 0; i < 4; ++i)
        showGrid(i);
    showKeisan();
    showButtons();
    loading_ = false;
}

// Both arguments are read on entry and overwritten after the window closes. The result of exec is
// ignored, so the choices are kept however the user closes it.
void frmSuuryouList::ShowForm(int16_t& printAll, int16_t& headerType)
{
    Load(printAll, headerType);
    exec();
    printAll = logic_.IkkatuOutput;
    headerType = logic_.HeaderType;
}

void frmSuuryouList::showGrid(int index)
{
    SpreadGrid* g = SprdList[static_cast<size_t>(index)];
    const quantity::ShownGrid& s = logic_.grid[static_cast<size_t>(index)];
    // Redrawing is off during the fill and must be turned on again at the end, so an early return
    // added in between would leave the grid frozen.
    g->setRedraw(false);
    g->setMaxCols(s.cols);
    g->setMaxRows(s.rows);
    // Row 0 of the data holds the headings, and its rows from 1 on match the grid's rows.
    for (int c = 1; c <= s.cols; ++c)
        g->setHeaderText(c, 1, s.text(c, 0));
    for (int r = 1; r <= s.rows; ++r) {
        // The height is reset because an earlier fill may have grown this row for wrapped text,
        // and fitSubItemColumn sets heights only when it has to wrap.
        g->setRowHeight(r, kRowPoints);
        for (int c = 1; c <= s.cols; ++c) {
            g->setText(c, r, s.text(c, r));
            g->setHAlign(c, r, spreadAlign(s.align(c, r)));
        }
    }
    if (index == quantity::kTabIchiran) {
        for (int c = 1; c <= std::min(4, s.cols); ++c)
            g->setColWidth(c, kWidths[c - 1]);
        if (s.cols >= 5)
            g->setColWidth(s.cols, 10);
    }
    // No name or figure is cut: every column takes its widest text, except 細別, which takes
    // the room the other columns leave it in the grid (never less than designed) and wraps a
    // longer text onto more lines of its row, so that the quantities stay in view.
    for (int c = 1; c <= s.cols; ++c)
        if (c != kSubItemCol)
            g->widenToTexts(c);
    // This comes last because it measures the columns just widened.
    if (s.cols >= kSubItemCol)
        fitSubItemColumn(*g, s.cols);
    g->setLock(-1, -1, true);
    g->setRedraw(true);
}

// The name band, the number box and the two step buttons change together with the sheet, so this
// is the call to use after a step rather than showGrid alone.
void frmSuuryouList::showKeisan()
{
    LblAncName->setText(logic_.LblAncName);
    imTAncNo->setText(logic_.imTAncNo);
    CmdNext[0]->setEnabled(logic_.prevEnabled);
    CmdNext[1]->setEnabled(logic_.nextEnabled);
    showGrid(quantity::kTabKeisan);
}

// The sheets' outputs and the list's outputs follow separate flags; copying and closing are not
// touched and stay available on every tab.
void frmSuuryouList::showButtons()
{
    const bool sheets = logic_.sheetOutputsEnabled;
    const bool list = logic_.listOutputsEnabled;
    ChkIkkatu->setEnabled(sheets);
    CmdExcel->setEnabled(sheets);
    CmdPreview->setEnabled(sheets);
    CmdPrinter->setEnabled(sheets);
    CmdExcelIchiran->setEnabled(list);
    CmdPreviewIchiran->setEnabled(list);
    CmdPrinterIchiran->setEnabled(list);
}

} // namespace quantityui
