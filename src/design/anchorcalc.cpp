/*
 * Holds the inputs of an anchor calculation form apart from its widgets: what each box shows, the
 * working values behind the boxes and which controls are enabled. Load fills all three from a
 * design record, the event methods keep them in step while the user types, CheckInput reports the
 * first problem, and StoreInputs writes the working values back. An empty box is held as 0 where 0
 * is no usable entry, and as the unset marker for angles, where 0 is a real value.
 */
#include "design/anchorcalc.h"

#include "engines/anchor/anccalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <cmath>

namespace anchorcalc {

namespace {

constexpr float kUnset = vb::kUnsetSingle;
constexpr int16_t kDeleteKey = 46;
const QChar kCR(13);

const std::array<BoxFormat, kBoxCount>& formats()
{
    // Rows must stand in the order of the Box values, because boxFormat uses the enum value as the
    // index. The table is built once, on the first call.
    static const std::array<BoxFormat, kBoxCount> table = {{
        {QStringLiteral("###0.0"), 0.1, 9999.9, QStringLiteral("設計アンカー力")}, // Td
        {QStringLiteral("0.00"), 0.01, 9.99, QStringLiteral("水平間隔")},          // a
        {QStringLiteral("0.00"), 0.01, 9.99, QStringLiteral("縦間隔")},            // b
        {QStringLiteral("#0"), 1, 99, QStringLiteral("施工段数")},                 // m
        {QStringLiteral("#0.0"), 0, 90, QStringLiteral("アンカー傾角の開始角")},   // start
        {QStringLiteral("#0.0"), 0, 90, QStringLiteral("アンカー傾角の終了角")},   // end
        {QStringLiteral("#0.0"), 0, 45, QStringLiteral("アンカー傾角のピッチ")},   // pitch
        {QStringLiteral("#0.00"), -90, 90, QStringLiteral("すべり面勾配")},        // θ
        {QStringLiteral("##0"), 1, 999, QStringLiteral("削孔径")},                 // drilling diameter
    }};
    return table;
}

// A value outside the 16-bit range cannot be typed into the boxes; one set by the program is
// held at the range's ends.
int16_t toInt16(double v)
{
    // The negated test also catches NaN, which fails every comparison and so ends as -32768
    // instead of reaching CInt.
    if (!(v > -32768.5))
        return INT16_MIN;
    // From 32767.5 on, rounding would give 32768, which does not fit; 40000 is held at 32767 and
    // 32767.4 still goes through CInt.
    if (v >= 32767.5)
        return INT16_MAX;
    return vb::CInt(v);
}

// Message S or E: the start or end angle outside the limits, with the limits as `minText`
// and `maxText`.
QString limitMessage(bool start, const QString& minText, const QString& maxText)
{
    const QString first = start ? QStringLiteral("アンカー傾角の開始角が制限範囲を超えています。 ")
                                : QStringLiteral("アンカー傾角の終了角が制限範囲を超えています。 ");
    return first + kCR + QStringLiteral("入力範囲：  ") + minText + QStringLiteral("°～ ") + maxText
        + QStringLiteral("° ") + kCR + kCR
        + QStringLiteral("※アンカー傾角の制限はメニュー[アンカー情報]-[アンカー制限]-[アンカー傾角の制限]で変更できます。");
}

} // namespace

const BoxFormat& boxFormat(Box box) { return formats()[static_cast<size_t>(box)]; }

void AnchorCalcInputs::Load(const AncDesignRecord& r)
{
    // Load sets the working values directly and not through BoxChanged. Otherwise, with a
    // prescribed force, showing the start angle would overwrite the stored end angle and pitch.
    v_ = WorkingValues();
    shown_.fill(std::nullopt);
    enabled_ = EnabledStates();

    // 1. Spacing and rows: shown within the box's range; outside it the box is empty, and so
    // is the working value.
    const float a = r.horizontalSpacing();
    if (a >= 0.01f && a <= 9.99f) {
        v_.a = a;
        show(Box::SuiheiKankaku, a);
    }
    const int16_t m = r.rows();
    if (m >= 1 && m <= 99) {
        v_.m = m;
        show(Box::Dan, m);
    }

    // 2. The inclination range and the gradient, unless unset.
    v_.start = r.inclination();
    v_.end = r.inclinationEnd();
    v_.pitch = r.inclinationPitch();
    v_.theta = r.slipGradient();
    // Tested against the unset marker and not against 0, since an angle of 0° is a valid entry
    // that has to be shown.
    if (!vb::isUnset(v_.start))
        show(Box::AncKeikaku0, v_.start);
    if (!vb::isUnset(v_.end))
        show(Box::AncKeikaku1, v_.end);
    if (!vb::isUnset(v_.pitch))
        show(Box::AncKeikaku2, v_.pitch);
    if (!vb::isUnset(v_.theta))
        show(Box::Koubai, v_.theta);

    // 3. The drilling diameter.
    v_.drillOption = r.drillOption();
    v_.drillDiameter = r.fixedDrillDiameter();
    if (v_.drillDiameter != 0)
        show(Box::Sakukou, v_.drillDiameter);
    enabled_.sakukou = v_.drillOption == 1;

    // 4. The prescribed design force.
    tdChecked_ = r.tdSiteiFlag() == -1;
    SetTdMode(tdChecked_ ? int16_t(-1) : int16_t(0));
    v_.td = r.tdSitei();
    if (v_.td != 0)
        show(Box::Td, v_.td);

    // 5. The prescribed vertical spacing.
    tateChecked_ = r.verticalGiven() == -1;
    SetTateMode(tateChecked_ ? int16_t(-1) : int16_t(0));
    v_.b = r.verticalSpacing();
    if (v_.b != 0)
        show(Box::Tate, v_.b);
}

void AnchorCalcInputs::BoxChanged(Box box, std::optional<double> value)
{
    // Must come first: the angle case below reads the start box back through shown().
    show(box, value);
    const bool has = value.has_value();
    const double x = value.value_or(0.0);
    switch (box) {
    case Box::SuiheiKankaku:
        // Zero and negative entries become 0, the value FirstInputError reports as not entered.
        v_.a = has && x > 0 ? static_cast<float>(x) : 0.0f;
        break;
    case Box::Dan:
        v_.m = has && x > 0 ? toInt16(x) : int16_t(0);
        break;
    case Box::Tate:
        v_.b = has && x > 0 ? x : 0.0;
        break;
    case Box::Sakukou:
        v_.drillDiameter = has && x > 0 ? toInt16(x) : int16_t(0);
        break;
    case Box::Td:
        v_.td = has ? static_cast<float>(x) : 0.0f;
        break;
    case Box::Koubai:
        // An emptied gradient box gives the unset marker, because 0 would pass as a gradient of
        // 0°.
        v_.theta = has ? static_cast<float>(x) : kUnset;
        break;
    case Box::AncKeikaku0:
    case Box::AncKeikaku1:
    case Box::AncKeikaku2: {
        float& target = box == Box::AncKeikaku0 ? v_.start : box == Box::AncKeikaku1 ? v_.end : v_.pitch;
        target = has ? static_cast<float>(x) : kUnset;
        // Applies to a change in any of the three angle boxes, so with a start of 30 an end typed
        // as 40 goes straight back to 30.
        if (tdChecked_) {
            // Only the start angle is entered: the end angle takes the start box's text (as
            // shown, so the rounded value counts) and the pitch 1.
            const std::optional<double> s = shown(Box::AncKeikaku0);
            std::optional<double> endShown;
            // A start of 12.34 is formatted as 12.3, so v_.end becomes 12.3 while v_.start keeps
            // 12.34. An empty start, or one above the end box's maximum of 90, leaves the end
            // empty and unset.
            if (s && *s <= boxFormat(Box::AncKeikaku1).max)
                endShown = vb::Val(vb::Format(*s, boxFormat(Box::AncKeikaku0).pattern));
            show(Box::AncKeikaku1, endShown);
            v_.end = endShown ? static_cast<float>(*endShown) : kUnset;
            show(Box::AncKeikaku2, 1.0);
            v_.pitch = 1.0f;
        }
        break;
    }
    }
}

void AnchorCalcInputs::BoxKeyDown(Box box, int16_t keyCode)
{
    // Delete empties the whole box and follows the same path as an empty entry, including the
    // angle coupling.
    if (keyCode == kDeleteKey)
        BoxChanged(box, std::nullopt);
}

// Ticking alone does not change the end angle or the pitch; they follow the start at the next
// change of an angle box.
void AnchorCalcInputs::ChkTd_Click(bool checked)
{
    tdChecked_ = checked;
    SetTdMode(checked ? int16_t(-1) : int16_t(0));
}

void AnchorCalcInputs::ChkTate_Click(bool checked)
{
    tateChecked_ = checked;
    SetTateMode(checked ? int16_t(-1) : int16_t(0));
}

// The diameter is kept when the option changes, so returning to option 1 finds the earlier entry
// again.
void AnchorCalcInputs::OptSakukou_Click(int16_t index)
{
    v_.drillOption = index;
    enabled_.sakukou = index != 0;
    enabled_.lblSakukou = index != 0;
}

void AnchorCalcInputs::TakeReferenceDiameter(int32_t diameter)
{
    BoxChanged(Box::Sakukou, static_cast<double>(diameter));
    v_.drillDiameter = toInt16(static_cast<double>(diameter));
}

// The force box and the angle range exclude each other: -1 enables the first, 0 the second.
// Another flag would disable both.
void AnchorCalcInputs::SetTdMode(int16_t flag)
{
    enabled_.td = flag == -1;
    enabled_.range = flag == 0;
}

void AnchorCalcInputs::SetTateMode(int16_t flag) { enabled_.tate = flag == -1; }

// Returns at the first failing test, so the order of the tests decides which message appears. The
// two branches reuse the numbers 5 and 6, so a number identifies a test only together with the
// state of tdChecked_.
std::optional<InputError> AnchorCalcInputs::FirstInputError(const AncLimits& limits, float pr) const
{
    const float min = limits.singleAlphaMin();
    const float max = limits.singleAlphaMax();
    auto notEntered = [](int order, const QString& item) {
        return InputError{order, msg::NotEntered(item, msg::StatementOnly)};
    };
    if (v_.a == 0)
        return notEntered(1, QStringLiteral("水平間隔"));
    if (v_.m == 0)
        return notEntered(2, QStringLiteral("施工段数"));
    if (v_.drillOption == 1 && v_.drillDiameter == 0)
        return notEntered(3, QStringLiteral("削孔径"));
    if (vb::isUnset(v_.start))
        return notEntered(4, QStringLiteral("アンカー傾角"));
    // With a prescribed force the end angle, pitch, gradient and pr are not looked at.
    if (tdChecked_) {
        // Both limits are allowed values. The message here prints a limit of 5 as "5", while the
        // other branch prints "5.0".
        if (v_.start < min || v_.start > max)
            return InputError{5, limitMessage(true, vb::CStr(min), vb::CStr(max))};
        if (v_.td == 0)
            return notEntered(6, QStringLiteral("指定する設計アンカー力"));
    } else {
        const QString zero1 = QStringLiteral("0.0");
        if (vb::isUnset(v_.end))
            return notEntered(5, QStringLiteral("アンカー傾角"));
        // A single angle (the range from α to the same α) needs no pitch.
        if (vb::isUnset(v_.pitch) && v_.start != v_.end)
            return notEntered(6, QStringLiteral("アンカー傾角のピッチ"));
        // Comes before the limit tests: a range from 30 to 20 is reported as reversed even when 30
        // is also over the limit.
        if (v_.start > v_.end)
            return InputError{7, QStringLiteral("アンカー傾角の設定範囲が逆になってます。 ")};
        if (v_.start < min || v_.start > max)
            return InputError{8, limitMessage(true, vb::Format(min, zero1), vb::Format(max, zero1))};
        if (v_.end < min || v_.end > max)
            return InputError{9, limitMessage(false, vb::Format(min, zero1), vb::Format(max, zero1))};
        if (vb::isUnset(v_.theta))
            return notEntered(10, QStringLiteral("すべり面勾配"));
        // The gradient lies between 0° and 90°, as the message says.
        if (v_.theta < 0 || v_.theta > 90)
            return InputError{11, QStringLiteral("すべり面勾配に範囲外の数値が入力されました。") + kCR
                                      + QStringLiteral("入力範囲：  0°≦ θ ≦ 90° ")};
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(pr > 0))
            return notEntered(12, QStringLiteral("必要抑止力"));
    }
    if (tateChecked_ && v_.b == 0)
        return notEntered(13, QStringLiteral("縦間隔"));
    return std::nullopt;
}

uint8_t AnchorCalcInputs::CheckInput(const Design& d) const
{
    // Without an engine the limits keep their default-constructed values.
    AncLimits limits;
    if (d.AncEngine)
        d.AncEngine->GetLimits(limits);
    const std::optional<InputError> error = FirstInputError(limits, d.AncInput.pr(UnitSystemCode::SI));
    if (!error)
        return 1;
    msg::MsgBox(error->message, msg::vbOKOnly + msg::vbExclamation, kCheckTitle);
    return 0;
}

// Checks nothing, so call CheckInput first. Empty entries are written as well: a spacing that Load
// found out of range, such as 12, is replaced in the record by the empty value.
void AnchorCalcInputs::StoreInputs(AncDesignRecord& r) const
{
    r.setHorizontalSpacing(v_.a);
    r.setRows(v_.m);
    r.setInclination(v_.start);
    r.setInclinationEnd(v_.end);
    r.setInclinationPitch(v_.pitch);
    r.setSlipGradient(v_.theta);
    r.setDrillOption(v_.drillOption);
    r.setFixedDrillDiameter(v_.drillDiameter);
    r.setTdSitei(v_.td);
    r.setVerticalSpacing(v_.b);
    r.setVerticalGiven(tateChecked_ ? int16_t(-1) : int16_t(0));
    r.setTdSiteiFlag(tdChecked_ ? int16_t(-1) : int16_t(0));
}

} // namespace anchorcalc
