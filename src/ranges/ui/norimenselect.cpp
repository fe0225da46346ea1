// The controls of the range dialog and its opening, closing and range selection; the
// handlers of the single controls are in norimenselect_handlers.cpp.
#include "ranges/ui/norimenselect.h"

#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"
#include "ranges/rangemeasure.h"
#include "ranges/ui/rangepictures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ranges::ui {

namespace {

// Dark blue of the fixed notes, magenta of the restriction-zone label.
constexpr QRgb kNoteColor = 0x000080;
constexpr QRgb kMagenta = 0xFF00FF;

// Label in the note colour; only the text role of the palette is changed, the rest stays as the
// style gives it.
QLabel* note(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(kNoteColor));
    l->setPalette(p);
    return l;
}

// Number box of the common width; the limits are in the unit of the displayed value, metres,
// multiples or a count.
NumberBox* numberBox(QWidget* parent, const QString& format, double minValue, double maxValue)
{
    auto* b = new NumberBox(parent);
    b->setDisplayFormat(format);
    b->setRange(minValue, maxValue);
    b->setFixedWidth(px(1000));
    return b;
}

// Box with its caption before and unit after, as one row.
QHBoxLayout* boxRow(QWidget* parent, const QString& before, QWidget* box, QLabel* unit, QLabel** beforeLabel = nullptr)
{
    // The row has no parent yet, so the caller must add it to a layout. Its last item is the
    // stretch, which buildMethodFrame counts on when it inserts a note before it. beforeLabel is
    // written only when there is a caption.
    auto* row = new QHBoxLayout;
    if (!before.isEmpty()) {
        auto* l = new QLabel(before, parent);
        row->addWidget(l);
        if (beforeLabel)
            *beforeLabel = l;
    }
    row->addWidget(box);
    if (unit)
        row->addWidget(unit);
    row->addStretch();
    return row;
}

// "１０" for 10: the range names of the list are written in full-width digits.
QString fullWidthDigits(int n)
{
    // Shifts ASCII digits to the full-width block that starts at 0xFF10: "1" (0x31) becomes
    // 0xFF11, so 10 gives "１０". Meant for numbers without a sign.
    QString out;
    for (QChar c : QString::number(n))
        out += QChar(c.unicode() - u'0' + 0xFF10);
    return out;
}

} // namespace

Norimen_Select::Norimen_Select(Design& d, RangePickHost& host, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      d_(d), host_(host)
{
    setWindowTitle(QStringLiteral("配置のり面指定"));
    // Not modal, so the section drawing stays usable while the dialog is open; ShowForm therefore
    // returns before the user has decided.
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // The controls scroll where the screen is too low for them; OK and キャンセル stay below.
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("配置のり面"), this));
    CmbNorimen = new QComboBox(this);
    for (int n = 1; n <= kRangeCount; ++n)
        CmbNorimen->addItem(QStringLiteral("範囲") + fullWidthDigits(n));
    top->addWidget(CmbNorimen);
    top->addStretch();
    CmdReplacement = new QPushButton(QStringLiteral("並べ替え"), this);
    CmdClear = new QPushButton(QStringLiteral("選択中の配置のり面をクリア"), this);
    top->addWidget(CmdReplacement);
    top->addWidget(CmdClear);
    bodyLayout->addLayout(top);

    auto* rangeFrame = new QGroupBox(QStringLiteral("アンカー（反力体）設置範囲"), body);
    buildRangeFrame(rangeFrame);
    bodyLayout->addWidget(rangeFrame);
    auto* methodFrame = new QGroupBox(QStringLiteral("アンカー配置方法"), body);
    buildMethodFrame(methodFrame);
    bodyLayout->addWidget(methodFrame);
    layout->addWidget(screenfit::scrollArea(body, this), 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    layout->addLayout(buttons);
    // Close rows keep the window short enough to stand beside the section drawing.
    for (QLayout* l : findChildren<QLayout*>()) {
        // findChildren also reaches the layouts nested in the group boxes, so this loop must run
        // after both frames are built. It overwrites the margins of bodyLayout too, which is why
        // they are set to 0 again below.
        l->setSpacing(4);
        l->setContentsMargins(6, 4, 6, 4);
    }
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    setMinimumWidth(px(7575));
    screenfit::fitWindow(this, true);
    // Connected last, when the controls exist and have their initial contents, so that building
    // them sets off no handler.
    connectHandlers();
    // No default button: Enter in a box or the table opens no other window ("並べ替え", the
    // explanation) and ends nothing; only a click does.
    tablekit::keepEnterForDefault(this);
}

// Builds the upper frame: the coordinate table, the ground line kind, the two exclusion lengths
// with the effective length, and the memo. The controls get only their formats and limits here;
// the values of a range come later through SelectRange.
void Norimen_Select::buildRangeFrame(QWidget* frame)
{
    auto* v = new QVBoxLayout(frame);
    auto* upper = new QHBoxLayout;
    vaSpread1 = new SpreadGrid(frame);
    CommonControl::SetSpreadStyle(*vaSpread1);
    CommonControl::ResetSpreadProperty(*vaSpread1);
    vaSpread1->setMaxCols(2);
    vaSpread1->setMaxRows(4);
    vaSpread1->setText(1, 0, QStringLiteral("X座標"));
    vaSpread1->setText(2, 0, QStringLiteral("Y座標"));
    vaSpread1->setText(0, 1, QStringLiteral("上端点*"));
    vaSpread1->setText(0, 2, QStringLiteral("下端点 "));
    vaSpread1->setText(0, 3, QStringLiteral("のり長"));
    vaSpread1->setText(0, 4, QStringLiteral("のり面勾配"));
    vaSpread1->setCornerText(QStringLiteral("配置範囲"));
    // Row 3 is formatted here in both columns, though its second cell is the unit text; the static
    // type set below must come after this loop or the cell would be a number again.
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 2; ++col) {
            vaSpread1->setCellType(col, row, spread::TypeFloat);
            vaSpread1->setDecimals(col, row, 3);
            vaSpread1->setNumberRange(col, row, -99999999.999, 99999999.999);
        }
    vaSpread1->setCellType(1, 4, spread::TypeFloat);
    vaSpread1->setDecimals(1, 4, 1);
    vaSpread1->setCellType(2, 3, spread::TypeStaticText);
    vaSpread1->setCellType(2, 4, spread::TypeStaticText);
    vaSpread1->setText(2, 3, QStringLiteral(" (m)"));
    vaSpread1->setText(2, 4, QStringLiteral(" (°)"));
    // Column -1 addresses the whole row: length and gradient are shown, not typed, so only the end
    // points in rows 1 and 2 can be edited.
    vaSpread1->setLock(-1, 3, true);
    vaSpread1->setLock(-1, 4, true);
    vaSpread1->setColWidth(0, 11);
    vaSpread1->setColWidth(1, 11);
    vaSpread1->setColWidth(2, 11);
    vaSpread1->setFixedSize(vaSpread1->contentSize(4));
    upper->addWidget(vaSpread1);

    auto* kind = new QGroupBox(QStringLiteral("地表線"), frame);
    auto* kv = new QVBoxLayout(kind);
    noriTypeGroup_ = new QButtonGroup(this);
    const QStringList kinds{QStringLiteral("単線"), QStringLiteral("連続線")};
    for (int k = 0; k < 2; ++k) {
        OptNoriType[static_cast<size_t>(k)] = new QRadioButton(kinds[k], kind);
        // The button id equals the index in OptNoriType, so the id of the checked button can be
        // used directly as the index.
        noriTypeGroup_->addButton(OptNoriType[static_cast<size_t>(k)], k);
        kv->addWidget(OptNoriType[static_cast<size_t>(k)]);
    }
    upper->addWidget(kind);
    PicHani = new QLabel(frame);
    PicHani->setFixedSize(px(1500), px(900));
    upper->addWidget(PicHani);
    upper->addStretch();
    v->addLayout(upper);
    auto* pickNote = new QHBoxLayout;
    pickNote->addWidget(note(QStringLiteral("※地表面の"), frame));
    pickNote->addWidget(note(QStringLiteral("座標点をｸﾘｯｸすると選択できます"), frame));
    pickNote->addStretch();
    v->addLayout(pickNote);

    Check2 = new QCheckBox(QStringLiteral("設置範囲内で除外区間を設定する"), frame);
    v->addWidget(Check2);
    auto* grid = new QGridLayout;
    const QStringList befores{QStringLiteral("上端点から"), QStringLiteral("下端点から")};
    for (int e = 0; e < 2; ++e) {
        imNumber1[static_cast<size_t>(e)] = numberBox(frame, QStringLiteral("##0.000"), 0, 99999.999);
        jyogaiLabels_[static_cast<size_t>(e)] = new QLabel(befores[e], frame);
        grid->addWidget(jyogaiLabels_[static_cast<size_t>(e)], e, 0);
        grid->addWidget(imNumber1[static_cast<size_t>(e)], e, 1);
        grid->addWidget(new QLabel(QStringLiteral("（m） まで除外"), frame), e, 2);
    }
    // Unlike the boxes for the excluded lengths, this one admits negative values: SelectRange
    // reads a value below 0 as a wrong range and refuses to leave it. The box is read-only, so its
    // value is set by code.
    imNNoriLen = numberBox(frame, QStringLiteral("##0.000"), -99999.999, 99999.999);
    imNNoriLen->setReadOnly(true);
    jyogaiLabels_[2] = new QLabel(QStringLiteral("有効のり長"), frame);
    grid->addWidget(jyogaiLabels_[2], 2, 0);
    grid->addWidget(imNNoriLen, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("（m）"), frame), 2, 2);
    grid->addWidget(note(QStringLiteral("※座標指定したのり長をカットします。"), frame), 0, 3);
    grid->addWidget(note(QStringLiteral("反力体が除外区間に入ると配置OUTになります。"), frame), 1, 3);
    grid->setColumnStretch(4, 1);
    v->addLayout(grid);
    TxtMemo = new TextBox(frame);
    jyogaiLabels_[3] = new QLabel(QStringLiteral("メモ"), frame);
    auto* memo = new QHBoxLayout;
    memo->addWidget(jyogaiLabels_[3]);
    memo->addWidget(TxtMemo, 1);
    v->addLayout(memo);
}

// Builds the lower frame: five ways to start the layout, and the limit that keeps anchors out of
// the lower zone by one of three rules or by a largest count. Button ids equal the array indices
// in both groups.
void Norimen_Select::buildMethodFrame(QWidget* frame)
{
    auto* v = new QVBoxLayout(frame);
    auto* start = new QGroupBox(QStringLiteral("配置開始位置"), frame);
    auto* sh = new QHBoxLayout(start);
    auto* sg = new QGridLayout;
    haitiGroup_ = new QButtonGroup(this);
    const QStringList captions{QStringLiteral("範囲内で中央割付"), QStringLiteral("上端側から割付"), QStringLiteral("下端側から割付"),
                               QStringLiteral("上端側から割付"), QStringLiteral("下端側から割付")};
    const QStringList units{QString(), QStringLiteral("（m）"), QStringLiteral("（m）"), QStringLiteral("（倍）"),
                            QStringLiteral("（倍）")};
    for (int k = 0; k <= 4; ++k) {
        const size_t i = static_cast<size_t>(k);
        Option2[i] = new QRadioButton(captions[k], start);
        haitiGroup_->addButton(Option2[i], k);
        sg->addWidget(Option2[i], k, 0);
        // Choice 0 centres the layout and needs no distance, so imNPich[0] and lblPichUnit[0] get
        // no widget here; loops over these arrays must begin at 1. Choices 1 and 2 take metres, 3
        // and 4 a multiple.
        if (k >= 1) {
            imNPich[i] = numberBox(start, QStringLiteral("##0.000"), 0, 9999.999);
            lblPichUnit[i] = new QLabel(units[k], start);
            sg->addWidget(imNPich[i], k, 1);
            sg->addWidget(lblPichUnit[i], k, 2);
        }
    }
    sh->addLayout(sg);
    PicHaiti = new QLabel(start);
    PicHaiti->setFixedSize(px(1800), px(1080));
    sh->addWidget(PicHaiti);
    sh->addStretch();
    v->addWidget(start);

    auto* limit = new QGroupBox(QStringLiteral("配置制限（繰上げ設定）"), frame);
    auto* lv = new QVBoxLayout(limit);
    LblSeigenKukan = new QLabel(QStringLiteral("制限区間 ： "), limit);
    QPalette mp = LblSeigenKukan->palette();
    mp.setColor(QPalette::WindowText, QColor::fromRgb(kMagenta));
    LblSeigenKukan->setPalette(mp);
    lv->addWidget(LblSeigenKukan);
    ancEndGroup_ = new QButtonGroup(this);
    const QStringList ends{QStringLiteral("配置開始位置と同じ"), QStringLiteral("縦間隔×係数"), QStringLiteral("固定長")};
    for (int k = 0; k <= 2; ++k) {
        OptAncEnd[static_cast<size_t>(k)] = new QRadioButton(ends[k], limit);
        ancEndGroup_->addButton(OptAncEnd[static_cast<size_t>(k)], k);
    }
    LblposSame = new QLabel(QStringLiteral("(固定長 ＝ 0.000  m)"), limit);
    // Keeps spare room beyond the initial text, so a longer number in the label does not push the
    // row wider.
    LblposSame->setMinimumWidth(LblposSame->sizeHint().width() + px(600));
    auto* row0 = new QHBoxLayout;
    row0->addWidget(OptAncEnd[0]);
    row0->addWidget(LblposSame);
    row0->addStretch();
    lv->addLayout(row0);
    imNAncEndPich[0] = numberBox(limit, QStringLiteral("##0.000"), 0, 9999.999);
    imNAncEndPich[1] = numberBox(limit, QStringLiteral("##0.000"), 0, 9999.999);
    lblAncEndUnit[0] = new QLabel(QStringLiteral("（倍）"), limit);
    lblAncEndUnit[1] = new QLabel(QStringLiteral("（m）"), limit);
    lv->addLayout(boxRow(limit, QString(), imNAncEndPich[0], lblAncEndUnit[0]));
    // Fetches the row added just before, the last item of lv, and puts the radio button in front
    // of its box. Nothing may be added to lv between the two calls, and the cast holds because
    // boxRow returns a QHBoxLayout.
    static_cast<QHBoxLayout*>(lv->itemAt(lv->count() - 1)->layout())->insertWidget(0, OptAncEnd[1]);
    lv->addLayout(boxRow(limit, QString(), imNAncEndPich[1], lblAncEndUnit[1]));
    static_cast<QHBoxLayout*>(lv->itemAt(lv->count() - 1)->layout())->insertWidget(0, OptAncEnd[2]);
    imNMaxAnc = numberBox(limit, QStringLiteral("##0"), 0, 999);
    imNMaxAnc->setDeleteClears(false);
    auto* maxRow = boxRow(limit, QStringLiteral("最大本数"), imNMaxAnc, new QLabel(QStringLiteral("（本） まで"), limit));
    // The row holds caption, box, unit and stretch, so count() - 1 is 3 and the note lands between
    // the unit and the stretch.
    maxRow->insertWidget(maxRow->count() - 1, note(QStringLiteral("※空白は制限なし"), limit));
    lv->addLayout(maxRow);
    for (const char* text : {"※制限区間に入るアンカーは、", "次の配置のり面に打設します。", "反力体の配置は影響しません。"})
        lv->addWidget(note(QString::fromUtf8(text), limit));
    v->addWidget(limit);

    DkFlatBtnKaisetu = new QPushButton(QStringLiteral("除外区間と制限区間について"), frame);
    DkFlatBtnKaisetu->setFlat(true);
    auto* k = new QHBoxLayout;
    k->addStretch();
    k->addWidget(DkFlatBtnKaisetu);
    v->addLayout(k);
}

// A combo box without a selection reports -1; that is taken as the first range, so work() does not
// index before the start of the array.
int Norimen_Select::currentRange() const { return std::max(0, CmbNorimen->currentIndex()); }

// Refers into the working ranges, not a copy: a change made through it is in the design's working
// set at once, but reaches the committed ranges only through CommitRanges.
NorimenRange& Norimen_Select::work() { return d_.NorimenRangesWork[static_cast<size_t>(currentRange())]; }

// Opens the dialog for a new round and returns at once. The returned OkFlag is thus the 0 set
// here, not the user's decision; onOK sets -1 later, before unloaded() is emitted.
int16_t Norimen_Select::ShowForm(int32_t PosLeft, int32_t PosTop, int16_t calcIndex)
{
    OkFlag = 0;
    IsFilling = false;
    PrevNoriNo = 0;
    snapshot_ = SnapshotCommitted(d_);
    // Taken from the committed ranges at opening; onOK passes the same limits to the check and to
    // the commit.
    limits_ = TakeLimits(d_.NorimenRanges);
    // A negative top is raised to 0, so the title bar is not placed above the screen edge.
    move(px(PosLeft), px(std::max<int32_t>(PosTop, 0)));
    CalcIndex = calcIndex;
    loadWindow();
    show();
    return OkFlag;
}

// Refills the dialog from the design. The working copy must be made first, since ComputeNorinaga
// and the selection work on it. The combo box is set with its signals blocked and the first range
// is then selected by a direct call, so it is filled once even when the index was already 0.
void Norimen_Select::loadWindow()
{
    IsFilling = true;
    CopyNorimenSet(d_);
    ComputeNorinaga();
    loaded_ = true;
    {
        const QSignalBlocker block(CmbNorimen);
        CmbNorimen->setCurrentIndex(0);
    }
    SelectRange(0);
    IsFilling = false;
}

// Slope length of each working range, with -1 left in the slots that are not set; the host
// measures the others.
void Norimen_Select::ComputeNorinaga()
{
    Norinaga_.fill(-1);
    for (int i = 0; i < kRangeCount; ++i)
        if (IsSet(d_.NorimenRangesWork[static_cast<size_t>(i)]))
            Norinaga_[static_cast<size_t>(i)] = host_.NorimenLine(static_cast<int16_t>(i), 0);
}

// Switches the controls to the range in `slot`, unless the range being left has a negative
// effective length. At this point the box still holds the length of the old range, because
// FillRange has not run yet.
void Norimen_Select::SelectRange(int slot)
{
    if (!imNNoriLen->isEmpty() && imNNoriLen->value() < 0) {
        msg::MsgBox(QStringLiteral("指定範囲が間違っています。入力しなおしてください。"), msg::vbExclamation);
        imNNoriLen->setValue(0);
        // The request is dropped and the old range is filled again. Going from slot 2 to slot 5
        // with -1.5 in the box sets slot back to 2 and the combo box to "範囲３"; its signals are
        // blocked so that this does not start another selection.
        slot = PrevNoriNo;
        const QSignalBlocker block(CmbNorimen);
        CmbNorimen->setCurrentIndex(slot);
    }
    host_.RedrawSection();
    FillRange(slot);
    SetDataNorinaga(static_cast<int16_t>(slot));
    // The active cell is kept in sheet_ as well as in the grid. The grid is moved with its signals
    // blocked, so both must be set here to stay in step.
    sheet_.activeRow = 1;
    sheet_.activeCol = 1;
    {
        const QSignalBlocker block(vaSpread1);
        vaSpread1->setActiveCell(1, 1);
    }
    SetPointBackColor(1, 0);
    // Updated last, since the test at the top needs the slot that was filled before.
    PrevNoriNo = slot;
}

// Common end of the four ways out: OK, cancel, the close box and Escape. Clearing loaded_ first
// keeps a later close or reject from running it a second time. It neither commits nor restores, so
// a caller that needs either must do so beforehand.
void Norimen_Select::unload()
{
    loaded_ = false;
    host_.RedrawSection();
    host_.EnableSectionControls();
    emit unloaded();
}

void Norimen_Select::closeEvent(QCloseEvent* e)
{
    // The close box: no commit and no restore.
    if (loaded_)
        unload();
    // QDialog's handler calls reject() on a visible dialog; with loaded_ already false, the
    // override below does not unload again.
    QDialog::closeEvent(e);
}

void Norimen_Select::reject()
{
    // Escape closes like the close box.
    if (loaded_)
        unload();
    QDialog::reject();
}

void Norimen_Select::onOK()
{
    // Code 0 means the ranges passed. With any other code the message is shown and the dialog
    // stays open, with nothing committed.
    const int16_t code = CheckRanges(d_, limits_);
    if (code != 0) {
        msg::MsgBox(CheckMessage(code), msg::vbExclamation);
        return;
    }
    // The flag and the commit come before unload(), so the redraw and the receivers of unloaded()
    // already find the result and the committed ranges.
    OkFlag = -1;
    CommitRanges(d_, limits_);
    unload();
    hide();
}

void Norimen_Select::onCancel()
{
    // Restored before unload(), so the section is redrawn from the restored ranges. OkFlag keeps
    // the 0 from ShowForm.
    RestoreRanges(d_);
    unload();
    hide();
}

} // namespace ranges::ui
