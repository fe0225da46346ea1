/*
 * Edits one group of the engine's anchor limits in a small dialog. A table of field descriptions,
 * picked by the menu index, drives everything: the captions and boxes, the range check and the
 * accessors that read and write the limits record. Values travel from the engine's record into the
 * form, from there into the boxes, and back the same way on OK. The engine is touched only after
 * the form has passed its checks, and it gets its old limits back when saving fails.
 */
#include "engines/anchor/ui/limitdialog.h"

#include "engines/anchor/anccalc.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace Ostrel16::screens {

using tablekit::makeNumberBox;
using tablekit::placeOver;
using tablekit::showInputError;
using tablekit::showSingle;
using tablekit::singleOf;

// Each row pairs a caption and unit with the getter and setter of one limit, its number format and
// its range. A new limit needs only a row here, as loading, storing, checking and the window all
// loop over the rows.
LimitForm::LimitForm(int16_t index) : index_(index)
{
    const QString deg = QStringLiteral("(°)");
    const QString m = QStringLiteral("(m)");
    switch (index) {
    case 0:
        fields_ = {{QStringLiteral("自動計算　最小傾角"), deg, &AncLimits::searchAlphaMin, &AncLimits::setSearchAlphaMin, QStringLiteral("#0.0"), 0, 90},
                   {QStringLiteral("自動計算　最大傾角"), deg, &AncLimits::searchAlphaMax, &AncLimits::setSearchAlphaMax, QStringLiteral("#0.0"), 0, 90},
                   {QStringLiteral("アンカー工計算　最小傾角"), deg, &AncLimits::singleAlphaMin, &AncLimits::setSingleAlphaMin, QStringLiteral("#0.0"), 0, 90},
                   {QStringLiteral("アンカー工計算　最大傾角"), deg, &AncLimits::singleAlphaMax, &AncLimits::setSingleAlphaMax, QStringLiteral("#0.0"), 0, 90},
                   {QStringLiteral("土留めアンカー工　最小傾角"), deg, &AncLimits::retainingAlphaMin, &AncLimits::setRetainingAlphaMin, QStringLiteral("#0.0"), 0, 90},
                   {QStringLiteral("土留めアンカー工　最大傾角"), deg, &AncLimits::retainingAlphaMax, &AncLimits::setRetainingAlphaMax, QStringLiteral("#0.0"), 0, 90}};
        // The pairs are positions in the rows above, smaller value first, so moving a row means
        // renumbering them.
        ordered_ = {{0, 1}, {2, 3}, {4, 5}};
        break;
    case 1:
        fields_ = {{QStringLiteral("設計アンカー力の上限"), QStringLiteral("(kN/本)"), &AncLimits::tdCalcLimit, &AncLimits::setTdCalcLimit, QStringLiteral("####0.0"), 0.1,
                    99999.9}};
        break;
    case 2:
        fields_ = {{QStringLiteral("アンカー体長 La の上限"), m, &AncLimits::bondLengthMax, &AncLimits::setBondLengthMax, QStringLiteral("#0.0"), 0.1, 99.9},
                   {QStringLiteral("アンカー体長 La の最小値"), m, &AncLimits::bondLengthMin, &AncLimits::setBondLengthMin, QStringLiteral("#0.0"), 0.1, 99.9},
                   {QStringLiteral("アンカー体長の丸め単位"), m, &AncLimits::bondLengthUnit, &AncLimits::setBondLengthUnit, QStringLiteral("0.0"), 0.1, 9.9},
                   {QStringLiteral("拡径型アンカーの la の上限"), m, &AncLimits::class6LaMax, &AncLimits::setClass6LaMax, QStringLiteral("#0.0"), 0.1, 99.9}};
        // Reversed against the other groups because the maximum stands in row 0 and the minimum in
        // row 1.
        ordered_ = {{1, 0}};
        break;
    case 3:
        fields_ = {{QStringLiteral("最小自由長"), m, &AncLimits::freeLengthMin, &AncLimits::setFreeLengthMin, QStringLiteral("#0.0"), 0.1, 99.9},
                   {QStringLiteral("最大自由長"), m, &AncLimits::freeLengthMax, &AncLimits::setFreeLengthMax, QStringLiteral("#0.0"), 0.1, 99.9}};
        ordered_ = {{0, 1}};
        break;
    // An unknown index leaves the form without fields, which LimitDialog answers with 0 before any
    // window is built.
    default:
        break;
    }
    // Until load or the boxes fill them, the values count as not entered and validate refuses
    // them.
    values.assign(fields_.size(), vb::kUnsetSingle);
}

QString LimitForm::title() const
{
    switch (index_) {
    case 0: return QStringLiteral("アンカー傾角の制限");
    case 1: return QStringLiteral("必要アンカー力の計算上の制限");
    case 2: return QStringLiteral("アンカー体長の制限");
    case 3: return QStringLiteral("アンカー自由長の制限");
    default: return QStringLiteral("アンカー制限");
    }
}

void LimitForm::load(const AncLimits& limits)
{
    for (size_t i = 0; i < fields_.size(); ++i)
        values[i] = (limits.*(fields_[i].get))();
}

// Writes only the fields of this group; the rest of the record keeps what the caller put there.
void LimitForm::store(AncLimits& limits) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        (limits.*(fields_[i].set))(values[i]);
}

QString LimitForm::validate() const
{
    for (size_t i = 0; i < fields_.size(); ++i) {
        const float v = values[i];
        // Must come before the range test: NaN compares false with both bounds and would pass it.
        if (!std::isfinite(v) || vb::isUnset(v))
            return msg::NotEntered(fields_[i].caption);
        if (v < fields_[i].minValue - 1e-6 || v > fields_[i].maxValue + 1e-6)
            return fields_[i].caption + QStringLiteral("に範囲外の数値が入力されました。");
    }
    // Reached only when each single value is in range. A minimum free length of 5.0 with a maximum
    // of 4.0 is refused, while 4.0 with 4.0 passes, since equal values are allowed.
    for (const auto& [small, large] : ordered_)
        if (values[static_cast<size_t>(small)] > values[static_cast<size_t>(large)])
            return fields_[static_cast<size_t>(small)].caption + QStringLiteral("が")
                + fields_[static_cast<size_t>(large)].caption + QStringLiteral("を超えています。");
    return {};
}

LimitDialogWindow::LimitDialogWindow(LimitForm& form, QWidget* parent) : QDialog(parent), form_(form)
{
    setWindowTitle(form.title());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (size_t i = 0; i < form.fields().size(); ++i) {
        const LimitField& f = form.fields()[i];
        // Boxes are created in field order; accept reads them back by the same position.
        auto* box = makeNumberBox(this, f.caption, f.format, f.minValue, f.maxValue);
        box->setObjectName(QStringLiteral("limit%1").arg(i));
        showSingle(box, form.values[i]);
        grid->addWidget(new QLabel(f.caption, this), static_cast<int>(i), 0);
        grid->addWidget(box, static_cast<int>(i), 1);
        grid->addWidget(new QLabel(f.unit, this), static_cast<int>(i), 2);
        boxes_.push_back(box);
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &LimitDialogWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LimitDialogWindow::reject);
    layout->addWidget(buttons);
}

void LimitDialogWindow::accept()
{
    // Kept because validate works on the form's own values, which the loop below overwrites.
    std::vector<float> before = form_.values;
    for (size_t i = 0; i < boxes_.size(); ++i)
        form_.values[i] = singleOf(boxes_[i]);
    const QString problem = form_.validate();
    if (!problem.isEmpty()) {
        // The form returns to its last good values, but the boxes keep what was typed. Returning
        // without QDialog::accept leaves the window open for a correction.
        form_.values = std::move(before);
        showInputError(problem);
        return;
    }
    QDialog::accept();
}

int LimitDialog(AncCalc& engine, int16_t index, const WindowRect& rect, QWidget* parent)
{
    LimitForm form(index);
    if (form.fields().empty())
        return 0;
    const AncLimits before = engine.Limits();
    // Starts as a full copy, so the limits of the other groups go back to the engine unchanged.
    AncLimits limits = before;
    form.load(limits);
    LimitDialogWindow window(form, parent);
    placeOver(&window, rect);
    if (window.exec() != QDialog::Accepted)
        return 0;
    form.store(limits);
    // SaveLimits takes no record and works on the engine, so the new limits have to be set first.
    // If it fails, the copy taken before the dialog is put back and the answer is 0, as after a
    // cancel.
    engine.SetLimits(limits);
    if (!engine.SaveLimits()) {
        engine.SetLimits(before);
        msg::MsgBox(QStringLiteral("アンカー制限を保存できませんでした。"), msg::vbOKOnly + msg::vbExclamation);
        return 0;
    }
    return -1;
}

} // namespace Ostrel16::screens
