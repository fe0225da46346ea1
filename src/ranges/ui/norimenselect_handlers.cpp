// The range dialog's handlers: filling the controls for a range, the sheet of end points,
// the options and boxes, Clear, the priority reorder and the explanation window.
#include "platform/messages.h"
#include "platform/drawsurface.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/vbcolor.h"
#include "platform/widgets/vbkeys.h"
#include "ranges/rangemeasure.h"
#include "ranges/ui/hosokujyogai.h"
#include "ranges/ui/norimenreplacement.h"
#include "ranges/ui/norimenselect.h"
#include "ranges/ui/rangepictures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ranges::ui {

namespace {

constexpr int32_t kActiveRowColor = 0xE1FFE1;

// A missing value empties the box instead of showing 0, so callers turn their own "no value"
// marker (`kNoValue`, or 0 for a start value) into nullopt first.
void setBox(NumberBox* box, std::optional<double> v)
{
    if (v)
        box->setValue(*v);
    else
        box->clear();
}

int16_t enabledFlag(bool on) { return on ? int16_t(-1) : int16_t(0); }

} // namespace

// The option groups, tick box and buttons are wired to `clicked`/`idClicked`, which Qt does not
// emit for `setChecked()`, so filling the controls never runs those handlers. Signals that a
// program change can also raise need a guard inside the handler: `loaded_` for the list,
// `IsFilling` for the exclusion boxes and the memo.
void Norimen_Select::connectHandlers()
{
    connect(CmbNorimen, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (loaded_ && i >= 0)
            SelectRange(i);
    });
    connect(Check2, &QCheckBox::clicked, this, &Norimen_Select::onCheck2);
    // The end number goes along so that only the cut that was edited is written to the range: 0 is
    // the top, 1 the bottom.
    for (int e = 0; e < 2; ++e)
        connect(imNumber1[static_cast<size_t>(e)], &NumberBox::changed, this, [this, e] {
            if (!IsFilling && Check2->isChecked())
                CalcYuukouNorinaga(e);
        });
    connect(noriTypeGroup_, &QButtonGroup::idClicked, this, &Norimen_Select::onNoriType);
    connect(haitiGroup_, &QButtonGroup::idClicked, this, &Norimen_Select::onOption2);
    for (int k = 1; k <= 4; ++k)
        connect(imNPich[static_cast<size_t>(k)], &NumberBox::leave, this, [this, k] { onPichLeave(k); });
    connect(ancEndGroup_, &QButtonGroup::idClicked, this, &Norimen_Select::onAncEnd);
    for (int e = 0; e < 2; ++e)
        connect(imNAncEndPich[static_cast<size_t>(e)], &NumberBox::leave, this, [this, e] { onAncEndLeave(e); });
    connect(imNMaxAnc, &NumberBox::leave, this, &Norimen_Select::onMaxAncLeave);
    connect(imNMaxAnc, &NumberBox::keyDown, this,
            [this](int key, int) { CommonEvent::imNumberKeyDown(*imNMaxAnc, static_cast<int16_t>(key)); });
    connect(TxtMemo, &TextBox::changed, this, [this] {
        if (!IsFilling)
            work().Memo = TxtMemo->text();
    });
    connect(vaSpread1, &SpreadGrid::changed, this, &Norimen_Select::onSheetChanged);
    connect(vaSpread1, &SpreadGrid::leaveCell, this, &Norimen_Select::onLeaveCell);
    connect(CmdClear, &QPushButton::clicked, this, &Norimen_Select::onClear);
    connect(CmdReplacement, &QPushButton::clicked, this, &Norimen_Select::onReplacement);
    connect(DkFlatBtnKaisetu, &QPushButton::clicked, this, &Norimen_Select::onExplanation);
    connect(CmdOK, &QPushButton::clicked, this, &Norimen_Select::onOK);
    connect(CmdCancel, &QPushButton::clicked, this, &Norimen_Select::onCancel);
}

// ---- filling ----

void Norimen_Select::FillRange(int slot)
{
    // The earlier state is put back at the end rather than plain false, so a fill called from
    // within another fill does not lift the outer guard too early.
    const bool wasFilling = IsFilling;
    IsFilling = true;
    const NorimenRange& w = d_.NorimenRangesWork[static_cast<size_t>(slot)];
    const RangeLimits& l = limits_[static_cast<size_t>(slot)];
    // Emptied first, so that a range without both ends shows blank cells and not the points of the
    // range shown before.
    sheet_.point = {};
    // Point indices in a range count from 1 and the store counts from 0: TopIndex 5 reads element
    // 4. The check must come before the subtraction. This branch keeps `sheet_.length` as it was,
    // so `SetDataNorinaga` has to follow to fetch the length of a range that has its ends.
    if (EndsOnStore(w)) {
        const ZahyouPoint& u = d_.ZahyouXY.at(CalcIndex, w.TopIndex - 1);
        const ZahyouPoint& b = d_.ZahyouXY.at(CalcIndex, w.BottomIndex - 1);
        sheet_.cell(1, 1) = u.X;
        sheet_.cell(1, 2) = u.Y;
        sheet_.cell(2, 1) = b.X;
        sheet_.cell(2, 2) = b.Y;
        writeSheet();
        vaSpread1->setFloat(1, 4, SlopeGradient(u, b));
    } else {
        sheet_.length.reset();
        writeSheet();
        vaSpread1->clearText(1, 4);
    }
    setBox(imNMaxAnc, l.MaxAnc == kNoValue ? std::nullopt : std::optional<double>(l.MaxAnc));
    const bool jyogai = w.JyogaiFlag == 1;
    Check2->setChecked(jyogai);
    // Without exclusions the boxes show 0 whatever the record holds. They must be set before
    // `CalcYuukouNorinaga` below, which subtracts what the boxes show.
    imNumber1[0]->setValue(jyogai ? w.JyogaiTop : 0);
    imNumber1[1]->setValue(jyogai ? w.JyogaiBottom : 0);
    imNNoriLen->setValue(jyogai ? w.YuukouNorinaga : 0);
    EnableJyogai(jyogai);
    OptNoriType[w.LineType == 1 ? 1 : 0]->setChecked(true);
    UpdatePicHani();
    TxtMemo->setText(w.Memo);
    // The clamp only protects the indexing of the five buttons; the record keeps its value.
    const int rule = std::clamp<int>(w.HaitiType, 0, 4);
    Option2[static_cast<size_t>(rule)]->setChecked(true);
    ShowHaitiOption(rule);
    CheckSeigenOption(w.HaitiType);
    // A stored 0 is shown as an empty box, the reverse of `onPichLeave`, which stores an empty box
    // as 0.
    for (size_t k = 1; k <= 4; ++k)
        setBox(imNPich[k], w.HaitiValue[k] == 0 ? std::nullopt : std::optional<double>(w.HaitiValue[k]));
    CalcYuukouNorinaga(-1);
    const int seigen = std::clamp<int>(l.SeigenType, 0, 2);
    OptAncEnd[static_cast<size_t>(seigen)]->setChecked(true);
    ShowAncEndOption(seigen);
    // An emptied coefficient shows empty, as the fixed length does.
    setBox(imNAncEndPich[0], l.SeigenKeisuu == kNoValue ? std::nullopt : std::optional<double>(l.SeigenKeisuu));
    setBox(imNAncEndPich[1], l.SeigenLength == kNoValue ? std::nullopt : std::optional<double>(l.SeigenLength));
    SetLblSeigenKukan(w.HaitiType);
    // Comes after the restriction buttons are set, because the label is greyed according to
    // `OptAncEnd[0]`.
    SetLblposSame();
    IsFilling = wasFilling;
}

void Norimen_Select::SetDataNorinaga(int16_t NoriNo)
{
    // The length can only be had by drawing the range through the host. A length of 0 counts as
    // none: the sheet's cell is emptied, and the closing `CalcYuukouNorinaga` then clears the
    // effective length and stores 0 for it.
    const float length = host_.NorimenLine(NoriNo, -1);
    // The sheet holds the length as the Single's decimal text gives it (2.236, not the
    // binary neighbour of 2.236 that widening the Single would give).
    if (length == 0)
        sheet_.length.reset();
    else
        sheet_.length = vb::CDbl(vb::CStr(length));
    writeSheet();
    const NorimenRange& w = d_.NorimenRangesWork[static_cast<size_t>(NoriNo)];
    if (EndsOnStore(w))
        vaSpread1->setFloat(1, 4, SlopeGradient(d_.ZahyouXY.at(CalcIndex, w.TopIndex - 1),
                                                d_.ZahyouXY.at(CalcIndex, w.BottomIndex - 1)));
    else
        vaSpread1->clearText(1, 4);
    // -1 names no box: the effective length is renewed while the stored cuts stay as they are.
    CalcYuukouNorinaga(-1);
}

void Norimen_Select::CalcYuukouNorinaga(int changedBox)
{
    NorimenRange& w = work();
    // Effective length is the slope length less both cuts, an empty box counting as 0: 12.5 with
    // cuts of 1 and 0.5 gives 11. The record takes the value back from the box, so both hold the
    // same figure.
    if (sheet_.length) {
        imNNoriLen->setValue(*sheet_.length - imNumber1[0]->valueOr(0) - imNumber1[1]->valueOr(0));
        w.YuukouNorinaga = imNNoriLen->value();
    } else {
        imNNoriLen->clear();
        w.YuukouNorinaga = 0;
    }
    // The cuts are stored only on request, so a mere refresh cannot overwrite them with the zeros
    // shown while exclusions are off.
    if (changedBox == 0)
        w.JyogaiTop = imNumber1[0]->valueOr(0);
    else if (changedBox == 1)
        w.JyogaiBottom = imNumber1[1]->valueOr(0);
}

void Norimen_Select::EnableJyogai(bool on)
{
    CommonControl::SetEnabledColor(enabledFlag(on), *imNumber1[0]);
    CommonControl::SetEnabledColor(enabledFlag(on), *imNumber1[1]);
    CommonControl::SetEnabledColor(enabledFlag(on), *TxtMemo);
    imNNoriLen->setEnabled(on);
    // Set after the enabling, so the computed length keeps the button-face colour in both states,
    // unlike the boxes open to input.
    imNNoriLen->setBackColor(vbcolor::kButtonFace);
    for (QLabel* l : jyogaiLabels_)
        l->setEnabled(on);
}

void Norimen_Select::CheckSeigenOption(int16_t rule)
{
    // Start rule 0 has no start value that the restriction could share, so "same as start" is
    // barred. A range that was on it moves to the spacing multiple; as `setChecked()` runs no
    // click handler, the boxes are switched and the limit stored here. During a fill only the
    // display moves. Going back to another rule re-enables the option but does not choose it
    // again.
    if (rule == 0) {
        OptAncEnd[0]->setEnabled(false);
        if (limits_[static_cast<size_t>(currentRange())].SeigenType == SeigenSameAsStart) {
            OptAncEnd[1]->setChecked(true);
            ShowAncEndOption(1);
            if (!IsFilling)
                limits_[static_cast<size_t>(currentRange())].SeigenType = SeigenTimesSpacing;
        }
    } else {
        OptAncEnd[0]->setEnabled(true);
    }
}

void Norimen_Select::SetLblSeigenKukan(int16_t rule)
{
    QString side = QStringLiteral("両端から割付");
    if (rule == 1 || rule == 3)
        side = QStringLiteral("下端側から割付");
    else if (rule == 2 || rule == 4)
        side = QStringLiteral("上端側から割付");
    LblSeigenKukan->setText(QStringLiteral("制限区間 ： ") + side);
}

void Norimen_Select::SetLblposSame()
{
    // Rule and value are read from the record, not the controls, so callers store their change
    // before calling.
    const NorimenRange& w = work();
    const int rule = w.HaitiType;
    if (rule < 1 || rule > 4) {
        LblposSame->setVisible(false);
        return;
    }
    LblposSame->setVisible(true);
    LblposSame->setEnabled(OptAncEnd[0]->isChecked());
    const double v = w.HaitiValue[static_cast<size_t>(rule)];
    // Rules 1 and 2 hold a length in metres, 3 and 4 a multiple of the row spacing. With rule 1 a
    // value of 1.5 reads 1.500 m, with rule 3 it reads 1.500 倍; 0 leaves a gap for the figure.
    const QString text = v == 0 ? QStringLiteral(" 　  ") : vb::Format(v, QStringLiteral("0.000"));
    if (rule <= 2)
        LblposSame->setText(QStringLiteral("(固定長 ＝ ") + text + QStringLiteral("  m)"));
    else
        LblposSame->setText(QStringLiteral("(縦間隔 × ") + text + QStringLiteral(" 倍)"));
}

void Norimen_Select::ShowHaitiOption(int k)
{
    // At most the box belonging to the chosen rule is open; rule 0 closes all four.
    for (size_t i = 1; i <= 4; ++i) {
        const bool on = static_cast<int>(i) == k;
        CommonControl::SetEnabledColor(enabledFlag(on), *imNPich[i]);
        lblPichUnit[i]->setEnabled(on);
    }
    PicHaiti->setPixmap(haitiPicture(k + 1, PicHaiti->size()));
}

void Norimen_Select::ShowAncEndOption(int k)
{
    CommonControl::SetEnabledColor(enabledFlag(k == 1), *imNAncEndPich[0]);
    CommonControl::SetEnabledColor(enabledFlag(k == 2), *imNAncEndPich[1]);
    lblAncEndUnit[0]->setEnabled(k == 1);
    lblAncEndUnit[1]->setEnabled(k == 2);
}

void Norimen_Select::UpdatePicHani()
{
    // Pictures 1 and 2 are the single line, 3 and 4 the continuous one, the second of each pair
    // with exclusions: continuous and ticked gives 3 + 1 = 4. The controls are read here, so they
    // must be set first.
    const int base = OptNoriType[1]->isChecked() ? 3 : 1;
    PicHani->setPixmap(haniPicture(base + (Check2->isChecked() ? 1 : 0), PicHani->size()));
}

// ---- the sheet of end points ----

void Norimen_Select::writeSheet()
{
    // Without the block, the program's own writing could come back through `onSheetChanged` as a
    // typed point, which ends in `writeSheet` again.
    const QSignalBlocker block(vaSpread1);
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 2; ++col) {
            // `sheet_` is addressed by row then column, the spread by column then row.
            if (const auto& v = sheet_.cell(row, col))
                vaSpread1->setFloat(col, row, *v);
            else
                vaSpread1->clearText(col, row);
        }
    if (sheet_.length)
        vaSpread1->setFloat(1, 3, *sheet_.length);
    else
        vaSpread1->clearText(1, 3);
}

void Norimen_Select::readSheetPoints()
{
    // Reads just the two point rows; the length and gradient rows are output and are never taken
    // back.
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 2; ++col) {
            const QString v = vaSpread1->value(col, row).trimmed();
            sheet_.cell(row, col) = v.isEmpty() ? std::nullopt : std::optional<double>(vb::Val(v));
        }
}

void Norimen_Select::SetPointBackColor(int32_t NewRow, int32_t OldRow)
{
    if (NewRow == -1 || NewRow > 2 || OldRow > 2)
        return;
    // An old row of 0 means the previous row is not known, so both point rows are whitened before
    // the new one is coloured.
    if (OldRow == 0) {
        vaSpread1->setBackColor(-1, 1, vbcolor::kWhite);
        vaSpread1->setBackColor(-1, 2, vbcolor::kWhite);
    } else {
        vaSpread1->setBackColor(-1, OldRow, vbcolor::kWhite);
    }
    vaSpread1->setBackColor(-1, NewRow, kActiveRowColor);
    vaSpread1->setText(0, 1, NewRow == 1 ? QStringLiteral("上端点*") : QStringLiteral("上端点 "));
    vaSpread1->setText(0, 2, NewRow == 1 ? QStringLiteral("下端点 ") : QStringLiteral("下端点*"));
    sheet_.highlightRow = NewRow;
}

void Norimen_Select::afterPick(int slot)
{
    writeSheet();
    // The redraw comes before `SetDataNorinaga`, which has the range drawn as selected on top of
    // the fresh section.
    host_.RedrawSection();
    SetDataNorinaga(static_cast<int16_t>(slot));
}

void Norimen_Select::PickClick(double x, double y)
{
    if (!loaded_)
        return;
    const int slot = currentRange();
    // The pick may move the highlight to the other end, so the old row is kept to tell whether the
    // cursor has to follow.
    const int before = sheet_.highlightRow;
    // Qualified because the plain name would find this member function instead of the one in
    // `ranges`.
    ranges::PickClick(d_, host_.SlopeFlag(), slot, sheet_, x, y);
    if (sheet_.highlightRow != before) {
        // Two clicks set both ends: the cursor and the highlight move to the other end row.
        const QSignalBlocker block(vaSpread1);
        vaSpread1->setActiveCell(sheet_.activeCol, sheet_.activeRow);
        SetPointBackColor(sheet_.highlightRow, 0);
    }
    afterPick(slot);
}

void Norimen_Select::onSheetChanged(int col, int row)
{
    if (row != 1 && row != 2)
        return;
    readSheetPoints();
    // A half-entered point is not picked: with X typed and Y still blank nothing happens until Y
    // arrives.
    if (!sheet_.cell(row, 1) || !sheet_.cell(row, 2))
        return;
    sheet_.activeRow = row;
    sheet_.activeCol = col;
    const int slot = currentRange();
    ranges::PickTyped(d_, host_.SlopeFlag(), slot, sheet_, row, vb::CSng(*sheet_.cell(row, 1)),
                      vb::CSng(*sheet_.cell(row, 2)));
    afterPick(slot);
}

void Norimen_Select::onLeaveCell(int, int row, int newCol, int newRow)
{
    if (newRow < 1)
        return;
    // Row 3 holds the length and takes no point, so the cursor wraps to row 1. The sheet is still
    // in the middle of its own move, hence the queued call, which places the cursor once control
    // is back in the event loop.
    if (newRow == 3) {
        newRow = 1;
        QMetaObject::invokeMethod(
            this, [this, newCol] { const QSignalBlocker b(vaSpread1); vaSpread1->setActiveCell(newCol, 1); },
            Qt::QueuedConnection);
    }
    sheet_.activeRow = newRow;
    sheet_.activeCol = newCol;
    // Moving down from row 2 arrives as 3, has become 1, and so gives `SetPointBackColor(1, 2)`.
    // Coming from a row that is not a point row passes 0.
    if ((newRow == 1 || newRow == 2) && newRow != sheet_.highlightRow)
        SetPointBackColor(newRow, row == 1 || row == 2 ? row : 0);
}

// ---- the controls of the range ----

void Norimen_Select::onCheck2(bool ticked)
{
    NorimenRange& w = work();
    if (ticked) {
        w.JyogaiFlag = 1;
        EnableJyogai(true);
    } else {
        w.JyogaiFlag = 0;
        EnableJyogai(false);
        // Held while the boxes are zeroed, so that they are stored once, by the two explicit calls
        // below. Those write both cuts as 0 and bring the effective length back to the full slope
        // length.
        IsFilling = true;
        imNumber1[0]->setValue(0);
        imNumber1[1]->setValue(0);
        imNNoriLen->setValue(0);
        IsFilling = false;
        CalcYuukouNorinaga(0);
        CalcYuukouNorinaga(1);
    }
    UpdatePicHani();
}

void Norimen_Select::onNoriType(int k)
{
    // Stored before the redraw and the new measurement, so that both are asked for with the new
    // line kind in place.
    work().LineType = static_cast<int16_t>(k);
    host_.RedrawSection();
    SetDataNorinaga(static_cast<int16_t>(currentRange()));
    UpdatePicHani();
}

void Norimen_Select::onOption2(int k)
{
    ShowHaitiOption(k);
    if (IsFilling)
        return;
    // The order matters: the rule is stored first, `CheckSeigenOption` may then change the
    // restriction button, and `SetLblposSame` reads both.
    work().HaitiType = static_cast<int16_t>(k);
    CheckSeigenOption(static_cast<int16_t>(k));
    SetLblSeigenKukan(static_cast<int16_t>(k));
    SetLblposSame();
}

void Norimen_Select::onPichLeave(int k)
{
    NumberBox* box = imNPich[static_cast<size_t>(k)];
    work().HaitiValue[static_cast<size_t>(k)] = box->isEmpty() ? 0 : box->value();
    SetLblposSame();
}

void Norimen_Select::onAncEnd(int k)
{
    ShowAncEndOption(k);
    if (IsFilling)
        return;
    limits_[static_cast<size_t>(currentRange())].SeigenType = static_cast<int16_t>(k);
    SetLblposSame();
}

void Norimen_Select::onAncEndLeave(int e)
{
    NumberBox* box = imNAncEndPich[static_cast<size_t>(e)];
    RangeLimits& l = limits_[static_cast<size_t>(currentRange())];
    // Empty is stored as `kNoValue`, not 0 as for the start values, which keeps an entered 0 apart
    // from no entry.
    const double v = box->isEmpty() ? double(kNoValue) : box->value();
    (e == 0 ? l.SeigenKeisuu : l.SeigenLength) = v;
}

void Norimen_Select::onMaxAncLeave()
{
    limits_[static_cast<size_t>(currentRange())].MaxAnc = imNMaxAnc->isEmpty() ? kNoValue : vb::CInt(imNMaxAnc->value());
}

// ---- the buttons ----

void Norimen_Select::onClear()
{
    const int slot = currentRange();
    ClearRange(d_, limits_, slot);
    // Taken again after clearing, so the snapshot holds the emptied range and not its former ends.
    snapshot_ = SnapshotWorking(d_, limits_);
    ComputeNorinaga();
    d_.NoriPickBottom = 0;
    d_.NoriPickTop = 0;
    FillRange(slot);
    EnableJyogai(false);
    host_.RedrawSection();
}

void Norimen_Select::onReplacement()
{
    // The ranges as they stand now, with the lengths of what was picked since the opening.
    snapshot_ = SnapshotWorking(d_, limits_);
    ComputeNorinaga();
    std::array<double, kRangeCount> lengths{};
    bool any = false;
    for (size_t i = 0; i < lengths.size(); ++i) {
        lengths[i] = Norinaga_[i];
        // -1 marks a range without a length. If all ten are so, there is nothing to order and the
        // window is not opened.
        any = any || lengths[i] != -1;
    }
    if (!any)
        return;
    // Starts as the unchanged order; a result other than -1 leaves before anything has been moved.
    PriorityOrder replace{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    if (Norimen_Replacement::ShowForm(replace, lengths, this) != -1)
        return;
    ApplyPriority(d_, limits_, snapshot_, replace);
    // Renewed so that the snapshot matches the new order before the lengths are computed again.
    snapshot_ = SnapshotWorking(d_, limits_);
    host_.RedrawSection();
    ComputeNorinaga();
    // The list stays on the same slot, which may now hold another range, so every control is
    // refilled. `SetDataNorinaga` then supplies the length, which `FillRange` does not fetch.
    FillRange(currentRange());
    SetDataNorinaga(static_cast<int16_t>(currentRange()));
}

void Norimen_Select::onExplanation() { frmHosokuJyogaikukan::ShowForm(this); }

} // namespace ranges::ui
