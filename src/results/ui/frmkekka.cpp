/*
 * Shows the calculation results in three grids side by side that scroll as one. The data live in
 * form_, whose three ResultGrid models are copied into the widgets: showGrid writes texts and
 * layout, showSelection then writes ticks, back colours and active cells, and showBusy sets the
 * enabled state and cursor. A click changes form_ or goes through forward to the host, and these
 * functions then copy the outcome back. The outer controls have no layout, so placeControls must
 * run after a change of size or column widths. Ticked row and height outlive the window through
 * two optional pointers.
 */
#include "results/ui/frmkekka.h"

#include "model/design.h"
#include "platform/messages.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/waitwindow.h"
#include "platform/windowrect.h"
#include "results/kekkahost.h"
#include "results/kekkaxlsx.h"
#include "results/resultgrid.h"
#include "results/ui/frmkekkaout.h"
#include "results/ui/frmsort.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace resultsui {

namespace {


// The maker's page on maintenance work.

// The window's frame around its inside (pixels): the side borders, the title bar and the bottom.
constexpr int kFrameW = screenfit::kFrameWidth;
// Designed sizes are outer sizes, while Qt's width() and height() leave the frame out. So the
// frame is taken off before a size goes to resize, and added again when height() is turned back
// into twips.
constexpr int kFrameH = screenfit::kFrameHeight;

// Height of a header row of the grids (points).
constexpr double kHeaderRowPoints = 12.5;

const QColor kNijiListBack(0xC0, 0xFF, 0xC0);  // light green
const QColor kTdLimitBack(0xD8, 0xEC, 0xFF);   // light blue
const QColor kTdLimitFore(0x00, 0x00, 0xFF);   // blue
const QColor kGenbaFore(0x00, 0x00, 0x80);     // dark blue
const QColor kBikouFore(0xFF, 0x00, 0x00);     // red

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    // Enter in the window presses nothing.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// An invalid colour, the default, leaves the palette as inherited. A given colour holds for the
// disabled state as well, so the text keeps it while showBusy has the frame disabled.
QLabel* label(const QString& text, QWidget* parent, const QColor& fore = QColor())
{
    auto* l = new QLabel(text, parent);
    if (fore.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, fore);
        p.setColor(QPalette::Disabled, QPalette::WindowText, fore);
        l->setPalette(p);
    }
    return l;
}

// A child widget normally lets its parent's background show through, so the palette colour needs
// autoFillBackground to be painted. The role depends on the widget: Window for a frame, Button for
// a push button.
void paintBack(QWidget* w, const QColor& back, QPalette::ColorRole role = QPalette::Window)
{
    QPalette p = w->palette();
    p.setColor(role, back);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Cuts the model's colour to its 24 colour bits and makes it signed, the type the grid takes.
// showGrid and showSelection compare the grid's stored colours with this form, so a colour written
// in another form would look changed on each pass.
int32_t gridColour(uint32_t c) { return static_cast<int32_t>(c & 0xFFFFFF); }

int gridAlign(results::HAlign a)
{
    switch (a) {
    case results::HAlign::Right: return spread::HAlignRight;
    case results::HAlign::Centre: return spread::HAlignCenter;
    default: return spread::HAlignLeft;
    }
}

// The joined header cells of each grid: (column, header row, columns, rows).
struct Span {
    int col, row, cols, rows;
};
const Span kListSpans[] = {
    {1, 1, 1, 4}, {2, 1, 1, 3}, {3, 1, 1, 3}, {4, 1, 1, 3}, {5, 1, 1, 3}, {6, 1, 1, 3}, {7, 1, 1, 3}, {31, 1, 1, 3},
};
// Read as column, header row, columns, rows: {7, 1, 7, 1} joins columns 7 to 13 in header row 1,
// and {1, 2, 2, 2} joins columns 1 and 2 over rows 2 and 3. fitWidths reads the same table to
// leave out captions that stand over several columns.
const Span kMirrorSpans[] = {
    {1, 1, 3, 1}, {4, 1, 3, 1}, {7, 1, 7, 1}, {1, 2, 2, 2}, {3, 2, 1, 2}, {4, 2, 1, 2},
    {5, 2, 1, 2}, {6, 2, 1, 2}, {7, 2, 3, 1}, {10, 2, 3, 1}, {13, 2, 1, 1},
};
const Span kTotalSpans[] = {{1, 1, 2, 1}, {1, 2, 1, 2}, {2, 2, 1, 2}};

// The joined header cells of the grid with that many columns.
std::pair<const Span*, size_t> spansOf(int cols)
{
    if (cols == results::col::kListColumns)
        return {kListSpans, std::size(kListSpans)};
    if (cols == results::col::kMirrorColumns)
        return {kMirrorSpans, std::size(kMirrorSpans)};
    // Any other column count falls through to the totals grid, so a grid with a new count needs a
    // case of its own above.
    return {kTotalSpans, std::size(kTotalSpans)};
}

} // namespace

// Copies the ticked row to where the next opening reads it in Form_Load; without a store nothing
// is kept. It is called after loading, after a click on a box and after a sort, and again on
// closing.
void frmKekka::keepCheckedRow()
{
    if (checkedRowStore_)
        *checkedRowStore_ = form_.CheckedRow;
}

frmKekka::frmKekka(Design& d, results::KekkaHost* host, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      d_(d), host_(host)
{
    setWindowTitle(QStringLiteral("自動計算結果"));
    setModal(true);
    buildControls();
    connectButtons();
    // Through this callback form_ has the window follow its busy state without knowing the
    // widgets. showBusy uses the buttons and the frame, so the callback is set after
    // buildControls.
    form_.readyChanged = [this] { showBusy(); };
    // The width is fixed and the height free between the designed one and what the screen allows,
    // so the user can change the height alone.
    setFixedWidth(px(kDesignWidth) - kFrameW);
    setMinimumHeight(px(kDesignHeight) - kFrameH);
    setMaximumHeight(screenfit::maxClientSize().height());
    resize(px(kDesignWidth) - kFrameW, px(kDesignHeight) - kFrameH);
}

frmKekka::~frmKekka()
{
    // Override cursors are stacked for the whole application. A wait cursor that showBusy set and
    // did not take back would stay after the window is gone.
    if (waitCursor_)
        QApplication::restoreOverrideCursor();
}

// The widgets are created here under their parents, which own them, and get their places later in
// placeControls; layouts are used just inside the small frames. Children of Frame are disabled
// together with it, while the bottom row of buttons belongs to the window itself.
void frmKekka::buildControls()
{
    Frame = new QFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    Frame->setFrameShape(QFrame::StyledPanel);

    LblPr = label(QString(), Frame);
    FrameTdLimit = new QFrame(Frame);
    FrameTdLimit->setObjectName(QStringLiteral("FrameTdLimit"));
    FrameTdLimit->setFrameShape(QFrame::Box);
    paintBack(FrameTdLimit, kTdLimitBack);
    LblTdLimit = label(QString(), FrameTdLimit, kTdLimitFore);
    auto* td = new QHBoxLayout(FrameTdLimit);
    td->setContentsMargins(6, 1, 6, 1);
    td->addWidget(LblTdLimit);
    LblFrameName = new QLineEdit(Frame);
    LblFrameName->setObjectName(QStringLiteral("LblFrameName"));
    LblFrameName->setReadOnly(true);
    LblFrameName->setFocusPolicy(Qt::NoFocus);

    CmdNijiList = button(QStringLiteral("規格一覧"), Frame);
    paintBack(CmdNijiList, kNijiListBack, QPalette::Button);
    CmdSort = button(QStringLiteral("並べ替え"), Frame);
    CmdCopy = CommonControl::PictureButton(CommonControl::CopyIcon(), QStringLiteral("クリップボードにコピー"), Frame);
    CmdExcelSelf = CommonControl::PictureButton(CommonControl::WorkbookIcon(), QStringLiteral("Excelに出力"), Frame);
    DkFlatBtn1 = button(QStringLiteral("解説"), Frame);
    DkFlatBtn2 = button(QStringLiteral("解説"), Frame);
    for (QPushButton* b : {DkFlatBtn1, DkFlatBtn2})
        b->setStyleSheet(CommonControl::ExplainButtonStyle());

    SpreadBaseList = new SpreadGrid(Frame);
    SpreadBaseList->setObjectName(QStringLiteral("SpreadBaseList"));
    SpreadKekka = new SpreadGrid(Frame);
    SpreadKekka->setObjectName(QStringLiteral("SpreadKekka"));
    SpreadTotal = new SpreadGrid(Frame);
    SpreadTotal->setObjectName(QStringLiteral("SpreadTotal"));
    for (SpreadGrid* g : {SpreadBaseList, SpreadKekka, SpreadTotal}) {
        CommonControl::SetSpreadStyle(*g);
        CommonControl::ResetSpreadProperty(*g);
        g->setDeleteKeyClears(false);
        g->setClipboardKeys(false);
    }
    // One vertical scroll bar, on the right-hand grid, moves all three; only the mirror grid,
    // narrower than its columns, scrolls sideways.
    SpreadBaseList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SpreadKekka->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SpreadBaseList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SpreadTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SpreadTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SpreadKekka->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The row numbers stand once, beside the list; the ticked row is shown by its colour, not
    // by a selection.
    SpreadKekka->setRowHeadersShown(false);
    SpreadTotal->setRowHeadersShown(false);
    // The row numbers' column takes the corner's "No." and three digits.
    QHeaderView* rowNumbers = SpreadBaseList->verticalHeader();
    rowNumbers->setMinimumWidth(rowNumbers->fontMetrics().horizontalAdvance(QStringLiteral("No.")) + 14);
    for (SpreadGrid* g : {SpreadBaseList, SpreadKekka, SpreadTotal})
        g->setSelectionMode(QAbstractItemView::NoSelection);

    LblGenbaComment = label(QStringLiteral("反力体規格の”－”となる場合は、設置範囲ごとに断面形状が異なるためです"), Frame, kGenbaFore);
    LblBikou[0] = label(QStringLiteral("※ここでの金額は、概算数量と参考価格による概算工事費です。"), Frame, kBikouFore);
    LblBikou[1] = label(QStringLiteral("必要な場合は、メーカー等に確認することをお勧めします。"), Frame, kBikouFore);

    FrameEsty = new QFrame(Frame);
    FrameEsty->setObjectName(QStringLiteral("FrameEsty"));
    FrameEsty->setFrameShape(QFrame::StyledPanel);
    LblTitleEsty = label(QStringLiteral("　概算工事費（延長１０．０m当り） 総括表 "), FrameEsty);
    const QString gaisan[3] = {QStringLiteral("アンカー工"), QStringLiteral("反力体工"), QStringLiteral("維持管理工")};
    // The index carries meaning: connectButtons pairs 0, 1 and 2 with the kinds of cost work in
    // this order, and showLabels switches number 2, the maintenance button.
    for (size_t i = 0; i < 3; ++i)
        CmdGaisan[i] = button(gaisan[i], FrameEsty);
    DkFlatBtnIjikanri = button(QStringLiteral("維持管理について"), FrameEsty);
    DkFlatBtnIjikanri->setFlat(true);
    {
        auto* v = new QVBoxLayout(FrameEsty);
        v->setContentsMargins(6, 3, 6, 4);
        v->setSpacing(3);
        auto* top = new QHBoxLayout;
        top->addWidget(LblTitleEsty);
        top->addStretch();
        top->addWidget(DkFlatBtnIjikanri);
        v->addLayout(top);
        auto* row = new QHBoxLayout;
        for (QPushButton* b : CmdGaisan)
            row->addWidget(b);
        v->addLayout(row);
    }

    ShapeIchiran = new QFrame(Frame);
    ShapeIchiran->setObjectName(QStringLiteral("ShapeIchiran"));
    ShapeIchiran->setFrameShape(QFrame::Box);
    LblIchiran = label(QStringLiteral("一覧表"), ShapeIchiran);
    // Radio buttons with the same parent exclude one another, so these two form a group without a
    // QButtonGroup. The choice is read when a list output is clicked.
    OptIchiranType[0] = new QRadioButton(QStringLiteral("金額"), ShapeIchiran);
    OptIchiranType[1] = new QRadioButton(QStringLiteral("金額＋施工日数"), ShapeIchiran);
    CmdIchiranPrinter = button(QStringLiteral("工事費一覧表印刷"), ShapeIchiran);
    CmdIchiranPreview = CommonControl::PictureButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("印刷プレビュー"), ShapeIchiran);
    CmdIchiranWord = CommonControl::PictureButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Word出力"), ShapeIchiran);
    {
        auto* v = new QVBoxLayout(ShapeIchiran);
        v->setContentsMargins(6, 3, 6, 4);
        v->setSpacing(3);
        auto* top = new QHBoxLayout;
        top->addWidget(LblIchiran);
        top->addSpacing(8);
        top->addWidget(OptIchiranType[0]);
        top->addWidget(OptIchiranType[1]);
        top->addStretch();
        v->addLayout(top);
        auto* row = new QHBoxLayout;
        row->addWidget(CmdIchiranPrinter);
        row->addWidget(CmdIchiranPreview);
        row->addWidget(CmdIchiranWord);
        row->addStretch();
        v->addLayout(row);
    }

    FrameButtons = new QFrame(Frame);
    FrameButtons->setObjectName(QStringLiteral("FrameButtons"));
    // The selection conditions: 0 Word, 1 preview, 2 print (shown as print, preview, Word).
    CmdAncJyouken[0] = CommonControl::PictureButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Word出力"), FrameButtons);
    CmdAncJyouken[1] = CommonControl::PictureButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("印刷プレビュー"), FrameButtons);
    CmdAncJyouken[2] = button(QStringLiteral("アンカー選定条件印刷"), FrameButtons);
    CmdAnchorReport[0] = button(QStringLiteral("アンカー報告書印刷"), FrameButtons);
    CmdAnchorReport[1] = CommonControl::PictureButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("印刷プレビュー"), FrameButtons);
    CmdAnchorReport[2] = CommonControl::PictureButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Word出力"), FrameButtons);
    CmdHanryokutai = button(QStringLiteral("反力体範囲別計算"), FrameButtons);
    {
        auto* v = new QVBoxLayout(FrameButtons);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(3);
        const std::array<QPushButton*, 3> rows[2] = {{CmdAncJyouken[2], CmdAncJyouken[1], CmdAncJyouken[0]},
                                                     {CmdAnchorReport[0], CmdAnchorReport[1], CmdAnchorReport[2]}};
        for (const auto& buttons : rows) {
            auto* row = new QHBoxLayout;
            for (QPushButton* b : buttons)
                row->addWidget(b);
            row->addStretch();
            v->addLayout(row);
        }
        auto* row = new QHBoxLayout;
        row->addWidget(CmdHanryokutai);
        row->addStretch();
        v->addLayout(row);
        v->addStretch();
    }
    // The two texted buttons of a row are as wide as the wider of them.
    const int wide = std::max(CmdAncJyouken[2]->sizeHint().width(), CmdAnchorReport[0]->sizeHint().width());
    for (QPushButton* b : {CmdAncJyouken[2], CmdAnchorReport[0], CmdHanryokutai})
        b->setMinimumWidth(wide);

    CmdSettingAnchor = button(QStringLiteral("アンカー設定へ（詳細計算）"), this);
    CmdAncSuuryouList = button(QStringLiteral("数量計算（アンカー工）"), this);
    CmdHikakuTable = button(QStringLiteral("比較表"), this);
    CmdClose = button(QStringLiteral("閉じる"), this);
    // placeControls takes the minimum width as the button's real width, so it is set to 110 pixels
    // or to what the text needs, whichever is more.
    for (QPushButton* b : {CmdSettingAnchor, CmdAncSuuryouList, CmdHikakuTable, CmdClose})
        b->setMinimumWidth(std::max(b->sizeHint().width(), 110));
}

// The buttons fall into two groups: sorting, copying, the workbook, closing and the explanations
// are handled by the window, the others go through forward to the host. Outputs that differ in one
// argument share a loop, and the array before the loop ties a button to its argument by index. The
// arrays and the button order in buildControls therefore have to change together.
void frmKekka::connectButtons()
{
    connect(CmdSort, &QPushButton::clicked, this, [this] { CmdSort_Click(); });
    connect(CmdCopy, &QPushButton::clicked, this, [this] { CmdCopy_Click(); });
    connect(CmdExcelSelf, &QPushButton::clicked, this, [this] { CmdExcelSelf_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { CmdClose_Click(); });
    connect(DkFlatBtn1, &QPushButton::clicked, this, [this] { ShowKekkaOUT(this); });
    connect(DkFlatBtn2, &QPushButton::clicked, this, [this] { ShowKekkaOUT2(this); });
    connect(DkFlatBtnIjikanri, &QPushButton::clicked, this, [] {
        msg::MsgBox(results::NoMaintenancePageMessage(), msg::vbOKOnly + msg::vbInformation);
    });

    using results::KekkaHost;
    connect(CmdNijiList, &QPushButton::clicked, this, [this] { forward([](KekkaHost& h) { h.NijiList(); }); });
    connect(CmdSettingAnchor, &QPushButton::clicked, this,
            [this] { forward([this](KekkaHost& h) { h.SettingAnchor(form_); }); });
    connect(CmdAncSuuryouList, &QPushButton::clicked, this,
            [this] { forward([this](KekkaHost& h) { h.AncSuuryouList(form_); }); });
    connect(CmdHanryokutai, &QPushButton::clicked, this,
            [this] { forward([this](KekkaHost& h) { h.Hanryokutai(form_); }); });
    connect(CmdHikakuTable, &QPushButton::clicked, this,
            [this] { forward([this](KekkaHost& h) { h.HikakuTable(form_); }); });
    // CmdGaisan(0) "アンカー工", (1) "反力体工", (2) "維持管理工"; CmdAnchorReport(0) the printed
    // report, (1) its preview, (2) Word.
    using commands::CostWorkKind;
    using commands::EngineReportOutput;
    const CostWorkKind kinds[3] = {CostWorkKind::Anchor, CostWorkKind::ReactionBody, CostWorkKind::Maintenance};
    const EngineReportOutput reports[3] = {EngineReportOutput::Print, EngineReportOutput::Preview,
                                           EngineReportOutput::Word};
    for (size_t k = 0; k < 3; ++k) {
        // The lambdas run long after this function has returned, so they take copies of kind and
        // report and not references into the local arrays.
        const CostWorkKind kind = kinds[k];
        const EngineReportOutput report = reports[k];
        connect(CmdGaisan[k], &QPushButton::clicked, this,
                [this, kind] { forward([this, kind](KekkaHost& h) { h.Gaisan(form_, kind); }); });
        connect(CmdAnchorReport[k], &QPushButton::clicked, this,
                [this, report] { forward([this, report](KekkaHost& h) { h.AnchorReport(form_, report); }); });
    }
    // CmdAncJyouken(0) Word, (1) preview, (2) printed.
    using commands::ReportOutput;
    const ReportOutput conditions[3] = {ReportOutput::Word, ReportOutput::Preview, ReportOutput::Print};
    for (size_t k = 0; k < 3; ++k) {
        const ReportOutput output = conditions[k];
        connect(CmdAncJyouken[k], &QPushButton::clicked, this,
                [this, output] { forward([this, output](KekkaHost& h) { h.AncJyouken(form_, output); }); });
    }
    const std::pair<QPushButton*, ReportOutput> lists[] = {
        {CmdIchiranPrinter, ReportOutput::Print}, {CmdIchiranPreview, ReportOutput::Preview}, {CmdIchiranWord, ReportOutput::Word}};
    for (const auto& [button, output] : lists) {
        // output = output makes a copy under the same name, because a structured binding cannot be
        // captured directly in C++17. Which list to produce is read at the click, not at
        // connection time.
        connect(button, &QPushButton::clicked, this, [this, output = output] {
            const commands::CostListKind kind =
                OptIchiranType[1]->isChecked() ? commands::CostListKind::AmountsAndDays : commands::CostListKind::Amounts;
            forward([this, output, kind](KekkaHost& h) { h.Ichiran(form_, output, kind); });
        });
    }

    connect(SpreadBaseList, &SpreadGrid::changed, this, [this](int col, int row) { onCheckChanged(col, row); });
    for (SpreadGrid* g : {SpreadBaseList, SpreadKekka, SpreadTotal})
        connect(g, &SpreadGrid::topLeftChanged, this, [this, g](int, int, int, int newTop) { onTopLeft(g, newTop); });
}

// ---- opening ----

void frmKekka::Form_Load(bool isCalc)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Load starts from the row kept at the last opening, or from 0 without a store. The row it
    // settles on is written back right after.
    form_.CheckedRow = checkedRowStore_ ? *checkedRowStore_ : int16_t(0);
    form_.Load(d_, isCalc);
    keepCheckedRow();
    showLabels();
    showGrids();
    showBusy();
    QApplication::restoreOverrideCursor();

    // The height kept from the last opening, within the designed height and the screen.
    int height = px(kDesignHeight) - kFrameH;
    // The store holds the outer height in twips, as keepHeight writes it; without a store, or with
    // 0 in it, the designed height stands.
    if (heightStore_ && *heightStore_ > 0)
        height = px(*heightStore_) - kFrameH;
    // The minimum height is the designed one, so a smaller kept height opens at the design and a
    // larger one is used up to the screen's limit.
    resize(width(), std::clamp(height, minimumHeight(), maximumHeight()));
    // A resize to the same size sends no resize event, and showGrids may have changed the column
    // widths, so the placing is asked for explicitly.
    placeControls();
}

void frmKekka::ShowForm(bool isCalc)
{
    // Loading comes first because it settles the size of the window that is then placed; exec()
    // blocks until the window is closed.
    Form_Load(isCalc);
    tablekit::placeOver(this, {});
    exec();
}

void frmKekka::showLabels()
{
    const results::KekkaLabels& l = form_.Labels;
    LblPr->setText(l.Pr);
    FrameTdLimit->setVisible(l.TdLimitVisible);
    LblTdLimit->setText(l.TdLimit);
    LblFrameName->setText(l.FrameName);
    // A text longer than its box would show its end; the cursor at 0 brings its start into view.
    LblFrameName->setCursorPosition(0);
    for (QPushButton* b : CmdAncJyouken)
        b->setVisible(l.AncJyoukenVisible);
    CmdGaisan[2]->setEnabled(l.MaintButtonEnabled);
    // Each load goes back to the amounts before the days option is enabled or disabled, so a
    // disabled option is not left as the chosen one.
    OptIchiranType[0]->setChecked(true);
    OptIchiranType[1]->setEnabled(l.DaysOptionVisible);
    LblGenbaComment->setVisible(l.GenbaCommentVisible);
    CmdNijiList->setVisible(l.NijiListVisible);
}

// showSelection comes last: showGrid sets the number of rows it works on, and leaves the values of
// the check boxes and the back colours to it.
void frmKekka::showGrids()
{
    showGrid(*SpreadBaseList, form_.SpreadBaseList);
    showGrid(*SpreadKekka, form_.SpreadKekka);
    showGrid(*SpreadTotal, form_.SpreadTotal);
    showSelection();
}

// Brings a widget grid to the state of its model. The structure comes first, then the column
// defaults, then the cells, where a value that is already right is not written again. Repainting
// is off in between, so an early return added here would have to turn it on again.
void frmKekka::showGrid(SpreadGrid& g, const results::ResultGrid& m)
{
    g.setRedraw(false);
    const int cols = m.maxCols();
    const int rows = m.maxRows();
    // Cell types, header rows and joined headers depend on the number of columns alone, so they
    // are set up on the first fill and kept on later ones, such as after a sort.
    if (g.maxCols() != cols) {
        g.setMaxCols(cols);
        g.setColHeaderRows(results::ResultGrid::kHeaderRows);
        for (int h = 1; h <= results::ResultGrid::kHeaderRows; ++h)
            g.setHeaderRowHeight(h, kHeaderRowPoints);
        // Row -1 addresses the whole column. A column number alone does not tell the three grids
        // apart, hence the second test for the list's column count.
        for (int c = 1; c <= cols; ++c)
            g.setCellType(c, -1, c == results::col::Check && cols == results::col::kListColumns ? spread::TypeCheckBox
                                                                                                    : spread::TypeStaticText);
        const auto spans = spansOf(cols);
        for (size_t i = 0; i < spans.second; ++i) {
            const Span& s = spans.first[i];
            g.setHeaderSpan(s.col, s.row, s.cols, s.rows);
        }
    }
    if (g.maxRows() != rows)
        g.setMaxRows(rows);
    g.setCornerText(m.corner());
    for (int c = 1; c <= cols; ++c) {
        g.setColHidden(c, m.columnHidden(c));
        for (int h = 1; h <= results::ResultGrid::kHeaderRows; ++h)
            g.setHeaderText(c, h, m.header(h, c));
    }
    fitWidths(g, m);
    // Each column first takes the alignment and colour of its first row and the lock, so that
    // only the cells that differ are written one by one.
    if (rows > 0) {
        for (int c = 1; c <= cols; ++c) {
            const results::GridCell& first = m.cell(c, 1);
            g.setHAlign(c, -1, gridAlign(first.align));
            g.setForeColor(c, -1, gridColour(first.foreColor));
            g.setLock(c, -1, first.locked);
        }
    }
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            const results::GridCell& mc = m.cell(c, r);
            const spread::Cell* gc = g.cell(c, r);
            if (!gc)
                continue;
            // Check boxes are passed over here because showSelection compares and writes the
            // ticks.
            if (gc->type != spread::TypeCheckBox && gc->value != mc.text)
                g.setText(c, r, mc.text);
            const int align = gridAlign(mc.align);
            if (gc->hAlign != align)
                g.setHAlign(c, r, align);
            const int32_t fore = gridColour(mc.foreColor);
            // An unset colour would read as 0 and pass for black, so the second test has black
            // written explicitly as well.
            if (gc->foreColor.value_or(0) != fore || !gc->foreColor)
                g.setForeColor(c, r, fore);
            if (gc->locked != mc.locked)
                g.setLock(c, r, mc.locked);
        }
    }
    g.setRedraw(true);
}

void frmKekka::fitWidths(SpreadGrid& g, const results::ResultGrid& m)
{
    // A column is as wide as it was designed, or as its widest header line or text where this
    // font needs more: no text is cut. A header joined over several columns is left out.
    const QFontMetrics cells(g.font());
    const QFontMetrics heads(g.horizontalHeader()->font());
    // Held at 1 or more because chars divides by it.
    const double digit = std::max(1, cells.horizontalAdvance(QLatin1Char('0')));
    // Turns pixels into the grid's column unit, the width of the digit 0, with 2 pixels added on
    // balance: at 7 pixels a digit, a text of 68 pixels gives 70 / 7 = 10.
    const auto chars = [digit](int pixels) { return (pixels + 8 - 6) / digit; };
    // The rows repeat their texts (kinds, names, the same lengths and prices): each distinct
    // text is measured once.
    QHash<QString, int> advances;
    const auto advance = [&cells, &advances](const QString& text) {
        auto found = advances.constFind(text);
        if (found == advances.constEnd())
            found = advances.insert(text, cells.horizontalAdvance(text));
        return *found;
    };
    const auto [spans, spanCount] = spansOf(m.maxCols());
    for (int c = 1; c <= m.maxCols(); ++c) {
        if (m.columnHidden(c))
            continue;
        double width = m.columnWidth(c);
        for (int h = 1; h <= results::ResultGrid::kHeaderRows; ++h) {
            // A caption over several columns would push its first column to the width of the whole
            // caption. One joined over rows alone, such as {2, 1, 1, 3}, still counts.
            const bool joined = std::any_of(spans, spans + spanCount,
                                            [c, h](const Span& s) { return s.col == c && s.row == h && s.cols > 1; });
            if (joined)
                continue;
            // A header may hold line feeds, so its longest line decides and not the whole text.
            for (const QString& line : m.header(h, c).split(QChar(10)))
                width = std::max(width, chars(heads.horizontalAdvance(line)));
        }
        // The text of a check box is its value and not a caption, so it does not count towards the
        // width.
        for (int r = 1; r <= m.maxRows(); ++r)
            if (m.cell(c, r).type != results::CellType::CheckBox)
                width = std::max(width, chars(advance(m.text(c, r))));
        g.setColWidth(c, width);
    }
}

// Copies ticks, back colours and the active cell from the models to the widgets. Values are
// compared first: when the model has moved the tick from row 3 to row 8, those two rows are
// written and the others stay untouched.
void frmKekka::showSelection()
{
    const results::ResultGrid* models[] = {&form_.SpreadBaseList, &form_.SpreadKekka, &form_.SpreadTotal};
    SpreadGrid* grids[] = {SpreadBaseList, SpreadKekka, SpreadTotal};
    for (int i = 0; i < 3; ++i) {
        const results::ResultGrid& m = *models[i];
        SpreadGrid& g = *grids[i];
        g.setRedraw(false);
        for (int r = 1; r <= m.maxRows(); ++r) {
            // Index 0 is the list, the one grid of the three with a column of check boxes.
            if (i == 0) {
                const QString tick = m.checked(r) ? QStringLiteral("1") : QStringLiteral("0");
                if (g.text(results::col::Check, r) != tick)
                    g.setText(results::col::Check, r, tick);
            }
            for (int c = 1; c <= m.maxCols(); ++c) {
                const int32_t back = gridColour(m.cell(c, r).backColor);
                const spread::Cell* gc = g.cell(c, r);
                // A cell without a colour of its own counts as white, so a fresh grid is not
                // written cell by cell just to stay white.
                if (gc && gc->backColor.value_or(gridColour(results::kWhite)) != back)
                    g.setBackColor(c, r, back);
            }
        }
        // Row or column 0 means that the model has no active cell, and a row past the end is
        // passed over as well. The widget is moved when it stands on another cell.
        if (m.activeRow() >= 1 && m.activeRow() <= m.maxRows() && m.activeCol() >= 1
            && (g.activeRow() != m.activeRow() || g.activeCol() != m.activeCol())) {
            // The middle grid's active cell is in its last column: the grid shows its row but
            // stays at the columns the engineer scrolled to.
            QScrollBar* across = g.horizontalScrollBar();
            const int left = across->value();
            g.setActiveCell(m.activeCol(), m.activeRow());
            across->setValue(left);
        }
        // The active cell stays the current one, without the selection's colour over it.
        g.selectionModel()->clearSelection();
        g.setRedraw(true);
    }
}

void frmKekka::showEvent(QShowEvent* e)
{
    // The grids brought their active cells into view as they were shown; the middle grid
    // opens at its first column all the same.
    QDialog::showEvent(e);
    SpreadKekka->horizontalScrollBar()->setValue(SpreadKekka->horizontalScrollBar()->minimum());
}

// Runs from form_'s callback, from Form_Load and from forward, so it may be called several times
// in the same state. waitCursor_ records that this window has pushed a cursor: two busy calls in a
// row push one, and the next ready call takes exactly that one off.
void frmKekka::showBusy()
{
    const bool enabled = form_.ControlsEnabled;
    Frame->setEnabled(enabled);
    CmdSettingAnchor->setEnabled(enabled);
    CmdAncSuuryouList->setEnabled(enabled);
    CmdClose->setEnabled(enabled);
    if (form_.HourglassPointer && !waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    } else if (!form_.HourglassPointer && waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

// ---- the grids' notifications ----

void frmKekka::onCheckChanged(int col, int row)
{
    // A click, the space bar or a paste switched a box: the logic takes it as the click on
    // the box, and the grids show what it made of it.
    if (col != results::col::Check || row < 1 || row > form_.SpreadBaseList.maxRows())
        return;
    const bool ticked = SpreadBaseList->text(col, row) == QStringLiteral("1");
    // ClickCheckBox acts as a click on the box, so calling it for a state the model already has
    // would count as a second click. The comparison also keeps a change written by showSelection
    // from reaching the model again.
    if (ticked != form_.SpreadBaseList.checked(row))
        form_.ClickCheckBox(row);
    keepCheckedRow();
    // The model may decide otherwise than the box shows, so the grids are brought back to the
    // model after the click.
    showSelection();
}

void frmKekka::onTopLeft(SpreadGrid* grid, int newTop)
{
    // Setting another grid's top row can raise its own topLeftChanged. With the flag, scrolling
    // the right grid to row 40 tells form_ once, moves the other two to 40 and ends their echoes
    // here.
    if (scrolling_)
        return;
    scrolling_ = true;
    form_.OnTopLeftChange(newTop);
    for (SpreadGrid* g : {SpreadBaseList, SpreadKekka, SpreadTotal})
        if (g != grid && g->topRow() != newTop)
            g->setTopRow(newTop);
    scrolling_ = false;
}

// One way to the host for the buttons it serves, so that a missing host and the refresh afterwards
// are handled in one place. Without a host such a button does nothing.
void frmKekka::forward(const std::function<void(results::KekkaHost&)>& call)
{
    if (!host_)
        return;
    call(*host_);
    // The host may have ticked or set the busy state: the window shows the logic as it is now.
    showSelection();
    showBusy();
}

// ---- buttons ----

void frmKekka::CmdSort_Click()
{
    if (form_.SpreadBaseList.maxRows() < 1)
        return;
    frmSort dialog(d_, this);
    const int16_t result = dialog.ShowForm();
    // The dialog is given the design, so the sort keys are read from there after it has closed.
    // The result -1 stands for OK; with another result the grids are not redrawn.
    form_.SortAfterDialog(d_.Results.KekkaSortKeys, result);
    if (result == -1) {
        keepCheckedRow();
        showGrids();
        // Fitting the columns again can change the width of the outer grids, and the controls
        // beside them are placed from those widths.
        placeControls();
    }
}

void frmKekka::CmdCopy_Click()
{
    const QString text = form_.ClipboardText();
    // Leaving before clear() keeps the former contents of the clipboard when there is nothing to
    // copy.
    if (text.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
    msg::MsgBox(results::CopiedMessage(), msg::vbInformation);
}

void frmKekka::CmdExcelSelf_Click()
{
    if (!form_.HasRowsToOutput())
        return;
    // The table is taken while the window is still in its ready state; the export then works with
    // the table and the feedback alone.
    const kekkaxlsx::ResultListTable table = form_.ListTable(d_);
    form_.SetReadyState(0);
    // The wait window: how far the sheet has come, and キャンセル.
    Hourglass2::WaitWindow wait(this);
    outputs::Feedback feedback(&wait);
    try {
        kekkaxlsx::exportResultList(table, feedback);
    } catch (...) {
        // The ready state has to come back after a failure too, or the window would stay busy. The
        // exception then goes on to the caller.
        form_.SetReadyState(1);
        throw;
    }
    form_.SetReadyState(1);
}

void frmKekka::CmdClose_Click()
{
    if (!form_.CanClose())
        return;
    // The section screen draws the chosen result meanwhile.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool closed = form_.Close(d_);
    QApplication::restoreOverrideCursor();
    // done is this class's own override, so the ticked row and the height are stored on the way
    // out. When Close refuses, the window stays open.
    if (closed)
        done(0);
}

// Goes straight to the base class, so unlike done it stores neither height nor ticked row, and it
// does not ask CanClose.
void frmKekka::Unload() { QDialog::done(0); }

// ---- closing ----

void frmKekka::keepHeight()
{
    keepCheckedRow();
    // Stored with the frame and in twips, because Form_Load converts the value to pixels and takes
    // the frame off again.
    if (heightStore_)
        *heightStore_ = toTwips(height() + kFrameH);
}

void frmKekka::reject()
{
    // The close box closes, but never while an output runs.
    if (!form_.CanClose())
        return;
    // The base class ends in the virtual done, so closing by the title bar stores the height and
    // the ticked row as well.
    QDialog::reject();
}

void frmKekka::done(int r)
{
    keepHeight();
    QDialog::done(r);
}

void frmKekka::closeEvent(QCloseEvent* e)
{
    // An accepted close event hides the window, so a refusal has to be told to Qt through
    // ignore(). Otherwise QDialog's handler goes on to reject().
    if (!form_.CanClose()) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmKekka::keyPressEvent(QKeyEvent* e)
{
    // QDialog would close on Escape and look for a default button on Enter. Accepting these keys
    // ends them here, so the window is left by its button or the close box.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: e->accept(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// ---- layout ----

void frmKekka::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    placeControls();
}

// Places by absolute positions what buildControls created. The lists hang from the top and the
// parts below them are measured from the frame's bottom, so a taller window gives its extra height
// to the lists. Positions of Frame's children count from Frame's corner, those of the bottom
// buttons from the window's.
void frmKekka::placeControls()
{
    // Sizes in twips as the window was designed: its outer height H, the frame H - 1300, the
    // lists H - 2650 below a band of 450, the cost summary at the frame's height - 1600, the
    // list outputs and the hand-over buttons 300 above it, the bottom buttons at H - 1050.
    const int H = toTwips(height() + kFrameH);
    const int frameTw = H - 1300;
    const int margin = 4;
    const int frameW = width() - 2 * margin;
    const int frameH = px(frameTw);
    Frame->setGeometry(margin, 2, frameW, frameH);

    // The band above the lists: two rows of labels and buttons.
    const int rowH = 24;
    const int row1 = 4;
    const int row2 = row1 + rowH + 3;
    // With rows of 24 pixels and gaps of 3, row 1 starts at 4, row 2 at 31 and the lists at 58.
    const int gridTop = row2 + rowH + 3;
    const int inner = 6;

    // The lists: the left and right ones as wide as their columns, the mirror grid between.
    const auto contentWidth = [](SpreadGrid* g) {
        // The row header as the table view sizes it.
        const QHeaderView* v = g->verticalHeader();
        // isVisibleTo also answers rightly before the window is shown, when isVisible() is still
        // false. A hidden header, as in the middle and right grids, counts 0.
        const int rowHeader = v->isVisibleTo(g) ? std::max(v->minimumWidth(), v->sizeHint().width()) : 0;
        return rowHeader + g->horizontalHeader()->length() + 2 * g->frameWidth();
    };
    const int baseW = contentWidth(SpreadBaseList);
    // The right grid carries the shared vertical scroll bar, so the bar's width comes on top of
    // the columns.
    const int totalW = contentWidth(SpreadTotal) + SpreadTotal->verticalScrollBar()->sizeHint().width();
    // What the band takes beyond 450 twips is taken off the height of the lists, so their lower
    // edge stays at px(frameTw - 2650) + px(450) however high the band is.
    const int gridH = px(frameTw - 2650) - (gridTop - px(450));
    const int hbar = SpreadKekka->horizontalScrollBar()->sizeHint().height();
    SpreadBaseList->setGeometry(inner, gridTop, baseW, gridH);
    const int totalX = frameW - inner - totalW;
    SpreadTotal->setGeometry(totalX, gridTop, totalW, gridH);
    // The middle grid gets what is left between the outer two, with a gap of 2 pixels on either
    // side.
    const int mirrorX = inner + baseW + 2;
    // The mirror grid is taller by its horizontal scroll bar, so that its rows stand level.
    SpreadKekka->setGeometry(mirrorX, gridTop, totalX - 2 - mirrorX, gridH + hbar);

    // Row 1: the required force, the Td limit and the reaction-body kind; the list's tools at
    // the right.
    const auto place = [](QWidget* w, int x, int y, int h) {
        const int wd = std::max(w->minimumWidth(), w->sizeHint().width());
        w->setGeometry(x, y, wd, h);
        // The right edge is returned so that the next control can start from it: a label 100
        // pixels wide at 8 returns 108, and with the gap of 18 the next one starts at 126.
        return x + wd;
    };
    int x = place(LblPr, inner + 2, row1, rowH) + 18;
    // Without a Td limit no gap is kept for it: the name box moves up beside the first label.
    if (FrameTdLimit->isVisibleTo(this))
        x = place(FrameTdLimit, x, row1, rowH) + 18;
    const QFontMetrics fm(LblFrameName->font());
    LblFrameName->setGeometry(x, row1, std::max(260, fm.horizontalAdvance(LblFrameName->text()) + 16), rowH);
    int right = frameW - inner;
    // Runs from the right edge to the left, so the first one named stands outermost. CmdNijiList,
    // which showLabels can hide, comes last and so leaves no hole between the others. Picture
    // buttons keep the size they were made with; a text button is at least 84 pixels wide.
    for (QPushButton* b : {CmdExcelSelf, CmdCopy, CmdSort, CmdNijiList}) {
        const bool picture = b == CmdCopy || b == CmdExcelSelf;
        const int wd = picture ? b->width() : std::max(b->sizeHint().width(), 84);
        right -= wd;
        b->setGeometry(right, row1, wd, picture ? b->height() : rowH);
        right -= 4;
    }
    // Row 2: the explanations beside the left and the middle list.
    const int flatW = DkFlatBtn1->sizeHint().width();
    DkFlatBtn1->setGeometry(inner + baseW - flatW, row2, flatW, rowH);
    DkFlatBtn2->setGeometry(mirrorX + SpreadKekka->width() - flatW, row2, flatW, rowH);

    // Below the lists.
    const int estyTop = px(frameTw - 1600);
    const int estyH = 56;
    // At least as wide as the left list above it; the controls to its right are placed from this
    // width.
    const int estyW = std::max(baseW, FrameEsty->sizeHint().width());
    FrameEsty->setGeometry(inner, estyTop, estyW, estyH);
    const int bikouTop = estyTop + estyH + px(100);
    const int bikouH = LblBikou[0]->sizeHint().height();
    LblBikou[0]->setGeometry(inner + 4, bikouTop, LblBikou[0]->sizeHint().width(), bikouH);
    LblBikou[1]->setGeometry(inner + 4, bikouTop + bikouH, LblBikou[1]->sizeHint().width(), bikouH);

    const int shapeTop = estyTop - px(300);
    const int shapeX = inner + estyW + 10;
    const int shapeH = 56;
    const int shapeW = ShapeIchiran->sizeHint().width() + 8;
    ShapeIchiran->setGeometry(shapeX, shapeTop, shapeW, shapeH);
    const int genbaTop = shapeTop + shapeH + px(100);
    // Cut to the room left in the frame, so the comment is not laid out past the right edge.
    LblGenbaComment->setGeometry(shapeX, genbaTop, std::min(LblGenbaComment->sizeHint().width(), frameW - inner - shapeX),
                                 LblGenbaComment->sizeHint().height());
    const int buttonsX = shapeX + shapeW + 10;
    const int buttonsW = frameW - inner - buttonsX;
    // These buttons take the remaining width and end 2 pixels above the top of the comment line.
    FrameButtons->setGeometry(buttonsX, shapeTop, buttonsW, genbaTop - shapeTop - 2);

    // The bottom buttons.
    const int bottomTop = px(H - 1050);
    const int bottomH = 26;
    x = margin + 2;
    for (QPushButton* b : {CmdSettingAnchor, CmdAncSuuryouList}) {
        b->setGeometry(x, bottomTop, b->minimumWidth(), bottomH);
        x += b->minimumWidth() + 8;
    }
    right = width() - margin - 2;
    // Placed from the right edge inwards, so CmdClose stands outermost and CmdHikakuTable 24
    // pixels to its left.
    for (QPushButton* b : {CmdClose, CmdHikakuTable}) {
        right -= b->minimumWidth();
        b->setGeometry(right, bottomTop, b->minimumWidth(), bottomH);
        right -= 24;
    }
}

} // namespace resultsui
