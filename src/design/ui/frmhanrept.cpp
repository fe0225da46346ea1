/*
 * Builds a dialog in code and keeps its widgets in step with logic_, which holds the grid model
 * and the state behind the buttons. ShowForm loads a pattern through Form_Load, which fills the
 * list and the value boxes, and then blocks until the window closes. Ticks made in the list go to
 * logic_ and are read back from it, so the model has the last word. The print, preview and Word
 * handlers first have logic_ fill the host's report strings and then pass its layout to the host.
 * SetBusy brackets the Word output, and closing is refused while logic_.busy() is -1.
 */
#include "design/ui/frmhanrept.h"

#include "design/hanreportstr.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace designui {

namespace {

// The back colour of the display frame (&H00DFFFFF).
const QColor kFrame1Back(0xFF, 0xFF, 0xDF);
// The fore colour of the 45° note (&H00C00000).
const QColor kNoteFore(0x00, 0x00, 0xC0);

QLabel* hanreptLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    return l;
}

// The box takes its decimals from the mask. It is created with its parent, which owns and deletes
// it.
NumberBox* box(const QString& mask, QWidget* parent)
{
    auto* b = new NumberBox(parent);
    b->setDisplayFormat(mask);
    b->setFixedWidth(px(900));
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return b;
}

QPushButton* button(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    // Enter in the window presses nothing.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumHeight(px(495));
    return b;
}

// Left and Right map one to one; whatever else the model holds is shown centred.
int gridAlign(hanrept::HAlign a)
{
    switch (a) {
    case hanrept::HAlign::Left: return spread::HAlignLeft;
    case hanrept::HAlign::Right: return spread::HAlignRight;
    default: return spread::HAlignCenter;
    }
}

} // namespace

// Creates the controls once and loads no pattern, so Form_Load must run before the window has
// anything to show. The widgets belong to their Qt parents and need no delete. host_ is kept as a
// reference, so the host must outlive the window.
frmHanRept::frmHanRept(Design& d, hanrept::DetailSource& source, hanrept::HanReptHost& host, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      host_(host), logic_(d, source)
{
    setModal(true);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(px(120), px(90), px(120), px(90));
    v->setSpacing(px(90));

    // Frame1: the pattern's values, display only.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    // Without this the frame would not paint its own background and the colour set below would not
    // show.
    Frame1->setAutoFillBackground(true);
    QPalette pal = Frame1->palette();
    pal.setColor(QPalette::Window, kFrame1Back);
    Frame1->setPalette(pal);
    auto* f = new QVBoxLayout(Frame1);
    f->setContentsMargins(px(150), px(90), px(150), px(90));
    f->setSpacing(px(60));
    auto* values = new QHBoxLayout;
    values->setSpacing(px(60));
    imNumber1 = box(QStringLiteral("0.00"), Frame1);
    imNumber2 = box(QStringLiteral("#0.00"), Frame1);
    imNumber3 = box(QStringLiteral("###0.0"), Frame1);
    imNumber4 = box(QStringLiteral("#0.0"), Frame1);
    // The captions are narrow literals decoded by fromUtf8 below, so the source must be compiled
    // with UTF-8 as the execution character set.
    const struct {
        const char* caption;
        NumberBox* box;
        const char* unit;
    } items[] = {
        {"アンカー水平間隔", imNumber1, "(m)"},
        {"縦間隔", imNumber2, "(m)"},
        {"設計アンカー力", imNumber3, "（kN/本）"},
        {"アンカー傾角", imNumber4, "(°)"},
    };
    bool first = true;
    for (const auto& item : items) {
        // The wide gap separates the groups, so none goes before the first one.
        if (!first)
            values->addSpacing(px(240));
        first = false;
        values->addWidget(hanreptLabel(QString::fromUtf8(item.caption), Frame1));
        values->addWidget(item.box);
        values->addWidget(hanreptLabel(QString::fromUtf8(item.unit), Frame1));
    }
    values->addStretch();
    f->addLayout(values);
    auto* limitRow = new QHBoxLayout;
    limitRow->setSpacing(px(60));
    LblToritukekaku[0] = hanreptLabel(QStringLiteral("取付角の制限値　： ±"), Frame1);
    imNToritukekaku = box(QStringLiteral("###0.0"), Frame1);
    imNToritukekaku->setRange(0, 99.9);
    LblToritukekaku[1] = hanreptLabel(QStringLiteral("(°)"), Frame1);
    LblSemiSquer45do = hanreptLabel(QStringLiteral("※反力体は45°傾ける"), Frame1);
    QPalette note = LblSemiSquer45do->palette();
    note.setColor(QPalette::WindowText, kNoteFore);
    // Form_Load disables Frame1 and this label with it; the colour has to hold in the disabled
    // state too, or the note would turn grey.
    note.setColor(QPalette::Disabled, QPalette::WindowText, kNoteFore);
    LblSemiSquer45do->setPalette(note);
    limitRow->addWidget(LblToritukekaku[0]);
    limitRow->addWidget(imNToritukekaku);
    limitRow->addWidget(LblToritukekaku[1]);
    limitRow->addStretch();
    limitRow->addWidget(LblSemiSquer45do);
    f->addLayout(limitRow);
    // The limit row keeps its height when its controls are hidden.
    Frame1->setFixedHeight(Frame1->sizeHint().height());
    v->addWidget(Frame1);

    // The list.
    sprdList = new SpreadGrid(this);
    sprdList->setObjectName(QStringLiteral("sprdList"));
    // The stretch factor gives the spare height to the list, while the frame above and the buttons
    // below keep theirs.
    v->addWidget(sprdList, 1);

    // The buttons.
    FrameButton = new QFrame(this);
    FrameButton->setObjectName(QStringLiteral("FrameButton"));
    auto* b = new QHBoxLayout(FrameButton);
    b->setContentsMargins(0, 0, 0, 0);
    b->setSpacing(px(90));
    Command4 = button(QStringLiteral("反力体設定へ（詳細計算）"), FrameButton);
    CmdWordOut = button(QString(), FrameButton);
    CmdWordOut->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    CmdWordOut->setToolTip(QStringLiteral("Word出力"));
    CmdPrint[0] = button(QString(), FrameButton);
    CmdPrint[0]->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    CmdPrint[0]->setToolTip(QStringLiteral("印刷プレビュー"));
    CmdPrint[1] = button(QStringLiteral("範囲別一覧印刷"), FrameButton);
    CmdHanReportOut = button(QStringLiteral("反力体報告書出力"), FrameButton);
    CmdClose = button(QStringLiteral("閉じる"), FrameButton);
    for (QPushButton* picture : {CmdWordOut, CmdPrint[0]}) {
        picture->setIconSize(QSize(px(360), px(360)));
        picture->setFixedWidth(px(720));
    }
    b->addWidget(Command4);
    b->addStretch();
    b->addWidget(CmdWordOut);
    b->addWidget(CmdPrint[0]);
    b->addWidget(CmdPrint[1]);
    b->addWidget(CmdHanReportOut);
    b->addSpacing(px(240));
    b->addWidget(CmdClose);
    v->addWidget(FrameButton);

    // showGrid uses the same two figures again, as its least width and its height, so a change
    // here has to be made there as well.
    setFixedSize(px(12645) - 16, px(7785) - 39);

    connect(CmdPrint[0], &QPushButton::clicked, this, [this] { CmdPrint_Click(0); });
    connect(CmdPrint[1], &QPushButton::clicked, this, [this] { CmdPrint_Click(1); });
    connect(CmdWordOut, &QPushButton::clicked, this, [this] { CmdWordOut_Click(); });
    connect(CmdHanReportOut, &QPushButton::clicked, this, [this] { CmdHanReportOut_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(CmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(sprdList, &SpreadGrid::buttonClicked, this,
            [this](int col, int row, int down) { sprdList_ButtonClicked(col, row, down); });
    // A change that comes without a click runs through the same handler. The 0 is a filler,
    // because the handler ignores its third argument.
    connect(sprdList, &SpreadGrid::changed, this, [this](int col, int row) { sprdList_ButtonClicked(col, row, 0); });
}

// Override cursors are application-wide and stacked. A window destroyed in the wait state has to
// take its own one off, or the whole program would keep the wait cursor.
frmHanRept::~frmHanRept()
{
    if (waitCursor_)
        QApplication::restoreOverrideCursor();
}

// Loading comes before exec() so that the texts and the final window size are in place when the
// window first shows. The same object can be opened again, since Form_Load resets what an earlier
// pattern left.
int16_t frmHanRept::ShowForm(int16_t pattern)
{
    Form_Load(pattern);
    exec();
    return 0;
}

void frmHanRept::Form_Load(int16_t pattern)
{
    CommonControl::SetSpreadStyle(*sprdList);
    // Caption, grid, box values and the two visibility flags below are read from logic_, so the
    // load has to come before them.
    logic_.Load(pattern);
    setWindowTitle(logic_.caption());
    showGrid();

    Frame1->setEnabled(false);
    const std::array<double, 4> values = logic_.boxValues();
    const std::array<NumberBox*, 4> boxes{imNumber1, imNumber2, imNumber3, imNumber4};
    // One text decides for the four boxes: if SuiheiKankaku is empty they are blanked, so that no
    // number stands where the pattern has no values.
    const bool hasValues = !logic_.boxTexts().SuiheiKankaku.isEmpty();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (hasValues)
            boxes[i]->setValue(values[i]);
        else
            boxes[i]->clear();
    }
    LblSemiSquer45do->setVisible(logic_.show45());
    const bool limit = logic_.showLimit();
    LblToritukekaku[0]->setVisible(limit);
    LblToritukekaku[1]->setVisible(limit);
    imNToritukekaku->setVisible(limit);
    imNToritukekaku->setValue(logic_.limit());
}

// Rebuilds the list from logic_.grid(). Columns and rows count from 1, and -1 as the row addresses
// a whole column. The order matters: the column loop also covers the total row, whose caption
// cells are therefore set after it, and the window width is computed last, from the final column
// widths.
void frmHanRept::showGrid()
{
    using namespace hanrept;
    const DetailGrid& g = logic_.grid();
    SpreadGrid& s = *sprdList;
    // Drawing stays off until the end of the fill, so an early return added in between would leave
    // the list frozen.
    s.setRedraw(false);
    s.setMaxCols(kColumns);
    s.setMaxRows(kTotalRow);
    // The fill loop below skips empty texts, so cells left from an earlier pattern would survive
    // without this.
    s.clearText(-1, -1);
    s.setRowHeadersShown(false);
    s.setColHeaderRows(kHeaderRows);
    s.setHeaderRowHeight(1, 24);
    s.setHeaderRowHeight(2, 24);
    s.setAllowBlockSelection(false);
    for (int col = 1; col <= kColumns; ++col) {
        const ColumnSpec& c = g.column(col);
        switch (c.kind) {
        case CellKind::CheckBox: s.setCellType(col, -1, spread::TypeCheckBox); break;
        case CellKind::WholeNumber:
        case CellKind::Decimal:
        case CellKind::Money: {
            s.setCellType(col, -1, spread::TypeFloat);
            spread::NumberFormat format;
            format.mask = c.mask;
            // The number of decimals is what follows the point in the mask: "#0.00" has 5
            // characters with the point at index 2, giving 5 - 2 - 1 = 2. A mask without a point
            // gives 0.
            const qsizetype point = c.mask.indexOf(QLatin1Char('.'));
            format.decimals = point < 0 ? 0 : static_cast<int>(c.mask.size() - point - 1);
            format.separator = c.kind == CellKind::Money;
            s.setNumberFormat(col, -1, format);
            break;
        }
        default: s.setCellType(col, -1, spread::TypeStaticText); break;
        }
        s.setLock(col, -1, c.kind != CellKind::CheckBox);
        s.setHAlign(col, -1, gridAlign(c.hAlign));
        s.setVAlign(col, -1, spread::VAlignCenter);
        s.setColWidth(col, c.width);
        s.setColHidden(col, c.hidden);
        // Spans and header texts go back to single empty cells first, because headers() need not
        // name every cell and old ones would otherwise remain.
        s.setHeaderSpan(col, 1, 1, 1);
        s.setHeaderSpan(col, 2, 1, 1);
        s.setHeaderText(col, 1, QString());
        s.setHeaderText(col, 2, QString());
    }
    for (const HeaderCell& h : g.headers()) {
        s.setHeaderText(h.col, h.row, h.text);
        s.setHeaderSpan(h.col, h.row, h.colSpan, h.rowSpan);
    }
    // The total row's caption runs over the check, range and span cells.
    s.setCellType(kCheckCol, kTotalRow, spread::TypeStaticText);
    // The column loop left the whole check column unlocked, so this cell has to be locked again.
    s.setLock(kCheckCol, kTotalRow, true);
    s.setHAlign(kCheckCol, kTotalRow, spread::HAlignRight);
    s.setVAlign(kCheckCol, kTotalRow, spread::VAlignCenter);
    // Unlike the calls around it, this one takes the row before the column and counts both from 0,
    // hence kTotalRow - 1 and column 0.
    s.setSpan(kTotalRow - 1, 0, 1, 3);
    for (int row = 1; row <= kTotalRow; ++row) {
        for (int col = 1; col <= kColumns; ++col) {
            const QString t = g.text(col, row);
            if (!t.isEmpty())
                CommonControl::SetSpreadText(s, t, col, row);
        }
    }
    // An amount is never cut: a cost column is widened to its widest amount (the grid then
    // scrolls sideways where it must).
    const QFontMetrics metrics(s.font());
    // Held to at least 1 because the widths below are divided by it.
    const double digit = std::max(1, metrics.horizontalAdvance(QLatin1Char('0')));
    // Widths are counted in digits, with one digit to spare. With a digit of 10 pixels, a text of
    // 95 pixels needs (95 + 10) / 10 = 10.5: a column of width 8 grows to 10.5 and one of width 12
    // stays.
    for (int col = kAncCostCol; col <= kTotalCostCol; ++col) {
        double chars = g.column(col).width;
        for (int row = 1; row <= kTotalRow; ++row)
            chars = std::max(chars, (metrics.horizontalAdvance(g.text(col, row)) + digit) / digit);
        s.setColWidth(col, chars);
    }
    s.setRedraw(true);
    // The window grows sideways, as far as the screen allows, so that every column shows.
    const QMargins m = layout() ? layout()->contentsMargins() : QMargins();
    // The header length is the sum of the column widths, hidden columns counting nothing, so it
    // can be taken only after the widths above are set.
    const int needed = m.left() + m.right() + 2 * s.frameWidth() + s.verticalHeader()->sizeHint().width()
        + s.horizontalHeader()->length() + 2;
    // Starts from the base width and not from the current one, so a window widened for one pattern
    // can shrink again for the next.
    int widthNow = px(12645) - 16;
    if (needed > widthNow) {
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        // Where no screen is known, the room equals the need and sets no limit.
        const int room = screen ? screen->availableGeometry().width() - 16 : needed;
        // The base width wins over a narrow screen. With a base of 800, a need of 1200 gives 1000
        // on a screen with room for 1000, but 800 where there is room for 700.
        widthNow = std::min(needed, std::max(widthNow, room));
    }
    setFixedSize(widthNow, px(7785) - 39);
}

// Copies the model's ticks to the range rows, taking any text other than "1" as "0". Cells that
// already agree are not written. If a write does raise a notification, sprdList_ButtonClicked
// finds both sides equal and returns, so the two cannot call each other endlessly.
void frmHanRept::showChecks()
{
    const hanrept::DetailGrid& g = logic_.grid();
    for (int row = 1; row <= hanrept::kRangeRows; ++row) {
        const QString t = g.text(hanrept::kCheckCol, row) == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0");
        if (sprdList->text(hanrept::kCheckCol, row) != t)
            sprdList->setText(hanrept::kCheckCol, row, t);
    }
}

void frmHanRept::sprdList_ButtonClicked(int col, int row, int /*buttonDown*/)
{
    // A click, the space bar, Delete or a paste on a box: whichever notification comes first
    // takes the change, the other finds nothing left to do.
    if (col != hanrept::kCheckCol || row < 1 || row > hanrept::kRangeRows)
        return;
    const bool ticked = sprdList->text(col, row) == QStringLiteral("1");
    if (ticked == (logic_.grid().text(col, row) == QStringLiteral("1")))
        return;
    logic_.CheckClicked(row, ticked);
    // The range rows are read back together, not just the clicked one, so whatever CheckClicked
    // changed in the model reaches the list.
    showChecks();
}

// Escape arrives here without a close event, which is why the busy test stands both here and in
// closeEvent.
void frmHanRept::reject()
{
    // Form_QueryUnload: the window stays while the Word output runs.
    if (logic_.busy() == -1)
        return;
    QDialog::reject();
}

void frmHanRept::closeEvent(QCloseEvent* e)
{
    if (logic_.busy() == -1) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void frmHanRept::SetButtonsEnabled(int16_t flag) { FrameButton->setEnabled(flag != 0); }

// The flag reads backwards: 0 starts the wait state and any other value ends it. The buttons get 0
// or -1 accordingly. waitCursor_ keeps the cursor calls paired, so a repeated SetBusy(0) pushes no
// second cursor that a single SetBusy(1) would leave behind.
void frmHanRept::SetBusy(int16_t flag)
{
    logic_.SetBusy(flag);
    SetButtonsEnabled(flag == 0 ? int16_t(0) : int16_t(-1));
    if (flag == 0 && !waitCursor_) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
    } else if (flag != 0 && waitCursor_) {
        QApplication::restoreOverrideCursor();
        waitCursor_ = false;
    }
}

void frmHanRept::CmdPrint_Click(int index)
{
    logic_.FillReportStrings(host_.ReportTexts());
    if (index == 0)
        host_.ShowPreview(logic_.layout());
    else
        host_.PrintNow(logic_.layout());
}

// The strings are filled before the busy state begins, so an exception there leaves the window
// usable.
void frmHanRept::CmdWordOut_Click()
{
    logic_.FillReportStrings(host_.ReportTexts());
    SetBusy(0);
    host_.ShowWait();
    outputs::Outcome outcome = outputs::Outcome::Failed;
    try {
        outcome = host_.WordSettiHani(logic_.layout());
    } catch (...) {
        // The wait window and the busy state are undone before the exception goes on; otherwise
        // the buttons would stay disabled and the window would refuse to close.
        host_.CloseWait();
        SetBusy(1);
        throw;
    }
    host_.CloseWait();
    SetBusy(1);
    // The document comes to the front only when it was written.
    if (outcome != outputs::Outcome::Done)
        host_.ForceForegroundWindow();
    else
        host_.ForceForegroundWord();
}

void frmHanRept::CmdHanReportOut_Click() { logic_.CmdHanReportOut(); }

// If logic_ declines, the window stays open and nothing is handed over. Otherwise done() ends the
// dialog directly, without passing through reject().
void frmHanRept::Command4_Click()
{
    if (!logic_.Command4())
        return;
    // The results window and the section window go once this window's and the results
    // window's modal loops have returned: the host does it after them.
    done(0);
    host_.HandOver();
}

} // namespace designui
