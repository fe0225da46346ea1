/*
 * Runs the input checks one after another and stops at the first failure. Each check answers -1
 * for passed and 0 for failed, so `!check(...)` reads as "failed" and a chain of them with ||
 * shows a single message. Checks for a missing entry also fill a CheckFocus through missing(),
 * while those for a wrong value go through fail() or their own message and leave it at None.
 * Almost everything is read-only; sectionTable alone writes, and only to the working state.
 */
#include "conditions/conditionschecks.h"

#include "conditions/patterncount.h"
#include "engines/anchor/anccalc.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

namespace cond {

namespace {

const QString kTitle = QStringLiteral("入力条件エラー");
const QChar kCr(13);
const QChar kLf(10);

// Returns 0 so that a check can show its message and report failure in one return statement.
int16_t fail(const QString& text)
{
    msg::MsgBox(text, msg::vbOKOnly + msg::vbInformation, kTitle);
    return 0;
}

// A message about a box left empty: `focus` names the box for the window to show.
int16_t missing(CheckFocus& focus, const QString& text, MissingBox box, int index = -1)
{
    // The index stays -1 for boxes that do not belong to a numbered group.
    focus = CheckFocus{box, index};
    return fail(text);
}

// The value a length rule uses: the fixed value in mode 0, else the factor.
double usedValue(const LengthRule& r) { return r.Mode == 0 ? r.FixedValue : r.Factor; }

// 1: the pattern count, wide, against the limit. Ranges not all entered are not counted (an
// empty box is no 0): check 3 names what is missing.
bool patternsOk(const Design& d, const AutoCalState& s)
{
    if (!RangesEntered(s.RangeA, s.RangeRows, s.RangeAlpha))
        return true;
    // The limit itself is still allowed: only a count above kMaxPatterns stops the run.
    const int64_t n = GetCaseCount(s.RangeA, s.RangeRows, s.RangeAlpha, d.AncInput.tendonCount());
    if (n <= kMaxPatterns)
        return true;
    msg::MsgBox(PatternLimitMessage(), msg::vbOKOnly + msg::vbInformation);
    return false;
}

// 3: every start, end and pitch present; a pitch of 0 or below counts as missing for all
// three ranges, since it would give a walk without values or without end.
int16_t rangesPresent(const AutoCalState& s, CheckFocus& focus)
{
    // The position is the outer loop, so all three starts are examined before any end. With the
    // end of RangeA and the start of RangeAlpha both empty, the start of RangeAlpha is the one
    // reported.
    for (int i = 0; i <= 2; ++i) {
        const bool pitch = i == 2;
        const double a = s.RangeA.value(i);
        const double m = s.RangeRows.value(i);
        const double alpha = s.RangeAlpha.value(i);
        if (a == 0 || (pitch && a < 0))
            return missing(focus, msg::NotEntered(QStringLiteral("水平間隔"), msg::StatementOnly), MissingBox::RangeA, i);
        if (m == 0 || (pitch && m < 0))
            return missing(focus, msg::NotEntered(QStringLiteral("施工段数"), msg::StatementOnly), MissingBox::RangeRows, i);
        // An inclination of 0 is a valid start or end, so emptiness is told by the unset value
        // here, whereas spacing and row count treat 0 as empty.
        if (vb::isUnset(alpha) || (pitch && alpha <= 0))
            return missing(focus, msg::NotEntered(QStringLiteral("アンカー傾角"), msg::StatementOnly), MissingBox::RangeAlpha,
                           i);
    }
    return -1;
}

// 4: start not above end.
int16_t rangeOrder(const AutoCalState& s)
{
    // Equal start and end pass, which gives a range of a single value. rangesPresent has to run
    // first, or the value of an empty box would be compared as if it had been entered.
    if (s.RangeA.Start > s.RangeA.End)
        return fail(QStringLiteral("水平間隔の設定範囲が逆になってます。 "));
    if (s.RangeRows.Start > s.RangeRows.End)
        return fail(QStringLiteral("施工段数の設定範囲が逆になってます。 "));
    if (s.RangeAlpha.Start > s.RangeAlpha.End)
        return fail(QStringLiteral("アンカー傾角の設定範囲が逆になってます。 "));
    return -1;
}

// 5: start and end of the inclination within the engine's limits of the automatic design.
int16_t inclinationLimits(const Design& d, const AutoCalState& s)
{
    // Without an anchor engine the limits keep the values a new AncLimits starts with.
    AncLimits limits;
    if (d.AncEngine)
        d.AncEngine->GetLimits(limits);
    const float lo = limits.searchAlphaMin();
    const float hi = limits.searchAlphaMax();
    auto outside = [&](double v) {
        // The limits are floats, so the value is narrowed before comparing. As a double, 10.1 is
        // slightly below 10.1f (about 10.1000004) and would be refused at a lower limit of 10.1;
        // as a float it equals the limit and passes.
        const float f = static_cast<float>(v);
        return f < lo || f > hi;
    };
    // Shows the permitted range with the message and uses the exclamation icon, which is why it
    // does not go through fail().
    auto warn = [&](const QString& first) {
        const QString text = first + kCr + QStringLiteral("入力範囲：  ") + vb::Format(lo, QStringLiteral("0.0"))
            + QStringLiteral("°～ ") + vb::Format(hi, QStringLiteral("0.0")) + QStringLiteral("° ") + kCr + kCr
            + QStringLiteral("※アンカー傾角の制限はメニュー[アンカー情報]-[アンカー制限]-[アンカー傾角の制限]で変更できます。");
        msg::MsgBox(text, msg::vbOKOnly + msg::vbExclamation, kTitle);
        return int16_t(0);
    };
    if (outside(s.RangeAlpha.Start))
        return warn(QStringLiteral("アンカー傾角の開始角が制限範囲を超えています。 "));
    if (outside(s.RangeAlpha.End))
        return warn(QStringLiteral("アンカー傾角の終了角が制限範囲を超えています。 "));
    return -1;
}

// 6 to 12: gradient, vertical spacing, drilling diameter, force limit, rounding, allowance,
// slope protection.
int16_t scalars(const Design& d, const AutoCalState& s, CheckFocus& focus)
{
    // Mode 0 needs a gradient. In the other modes the box may stay unset, but a value that is
    // present must still lie within -90 to 90.
    if (s.ThetaMode == 0 && vb::isUnset(s.ThetaValue))
        return missing(focus, msg::NotEntered(QStringLiteral("すべり面勾配"), msg::StatementOnly), MissingBox::Theta);
    if (!vb::isUnset(s.ThetaValue) && (s.ThetaValue < -90 || s.ThetaValue > 90))
        return fail(QStringLiteral("すべり面勾配が範囲を超えています。"));
    // Only the value belonging to the chosen mode is checked: the fixed length from 0.5 to 9.99,
    // or the factor from 0.1 to 2, limits included.
    if (s.VPitchMode != 0) {
        if (s.VPitchFixed < 0.5 || s.VPitchFixed > 9.99)
            return fail(QStringLiteral("縦間隔固定長が間違っています。 "));
    } else if (s.VPitchFactor > 2 || s.VPitchFactor < 0.1) {
        return fail(QStringLiteral("縦間隔の係数が間違っています。 "));
    }
    if (s.SakukoukeiType == 1 && s.SakukoukeiValue == 0)
        return missing(focus, msg::NotEntered(QStringLiteral("削孔径"), msg::StatementOnly), MissingBox::Drilling);
    // Flags of this kind use -1 for on. With the limit switched off, a stored 0 is accepted.
    if (s.TdLimitFlag == -1 && s.TdLimit == 0)
        return missing(focus, msg::NotEntered(QStringLiteral("設計アンカー力の制限値"), msg::StatementOnly),
                       MissingBox::ForceLimit);
    // This range and the next are checked whatever rounding mode or allowance option is chosen, so
    // both values must be valid even when another option is active.
    if (s.FreeLenRoundUnit < 0.1 || s.FreeLenRoundUnit > 9.9)
        return fail(QStringLiteral("自由長の丸め　任意の値が範囲外です。 "));
    if (s.AnchorageAllowanceUser < 0 || s.AnchorageAllowanceUser > 9.9)
        return fail(QStringLiteral("定着地盤挿入余裕長　任意の値が範囲外です。 "));
    const SlopeProtection& p = s.SlopeProtection;
    if (p.Use == 1) {
        if (p.Name.isEmpty())
            return missing(focus, msg::NotEntered(QStringLiteral("のり面保護工の名称"), msg::StatementOnly),
                           MissingBox::ProtectionName);
        // A price outside 1 to 9999 is treated like an empty one, so the user is sent to the price
        // box.
        if (p.Tanka < 1 || p.Tanka > 9999)
            return missing(focus, msg::NotEntered(QStringLiteral("のり面保護工の単価"), msg::StatementOnly),
                           MissingBox::ProtectionPrice);
        // The daily output matters only while construction days are switched on in the cost
        // settings.
        if (d.CostSettings.constructionDaysOn() == -1 && vb::isUnset(p.DailyOutput))
            return missing(focus, msg::NotEntered(QStringLiteral("のり面保護工の施工量"), msg::StatementOnly),
                           MissingBox::ProtectionOutput);
    }
    return -1;
}

// 13: the section table of types 1 to 5, read back into the working site frame.
int16_t sectionTable(AutoCalState& s, CheckFocus& focus)
{
    const int16_t typeCode = hanTypeCode(s.HanType);
    Pavek16::SectionTable table;
    if (s.Inputs.SectionTable)
        table = *s.Inputs.SectionTable;
    // The frame list is addressed by HanType counted from 1, hence the comparison with Count().
    // The table is written to the working frame before it is judged, so a table that fails below
    // has already reached the working state, though not the design.
    if (s.GenbaFrames && s.HanType <= s.GenbaFrames->Count())
        Pavek16::DataConverter::TableDataToGenbaFrame(table, *s.GenbaFrames->Item(s.HanType));
    // SiteFrameComplete skips rows that are not examined. With no row ticked it can fail only on
    // the common values, and if those are present the loop below reports the missing tick.
    if (!SiteFrameComplete(table, typeCode, s.TekkinLength))
        return missing(focus, QStringLiteral("[反力体の検討規格]タブの枠断面情報に、入力されていない箇所があります。") + kLf
                    + QStringLiteral("確認してください。 "),
                       MissingBox::SectionTable);
    for (const Pavek16::SectionRow& r : table.rows)
        if (r.examined)
            return -1;
    return missing(focus, QStringLiteral("[反力体の検討規格]タブの枠断面が選択されていません。") + kLf
                       + QStringLiteral("検討欄にチェックを付けてください。"),
                   MissingBox::SectionTable);
}

// Common last step of the cases in shapes(): a diameter of 0 counts as not entered, and `index`
// tells the window which shape's box is meant.
int16_t boxOut(float d1, int index, CheckFocus& focus)
{
    if (d1 != 0)
        return -1;
    return missing(focus, msg::NotEntered(QStringLiteral("アンカー箱抜径"), msg::StatementOnly), MissingBox::BoxOut, index);
}

const QString kTateMsg = QStringLiteral("反力体形状　縦方向の値が間違っています。");
const QString kYokoMsg = QStringLiteral("反力体形状　横方向の値が間違っています。");

// 15: shapes and box-out diameters by type.
int16_t shapes(const AutoCalState& s, CheckFocus& focus)
{
    // Within each type the placement method decides which dimensions are needed; the box-out
    // diameter is needed for types 1 to 5 in every method.
    switch (s.HanType) {
    case 1:
    case 2: {
        const FrameConditions& f = s.FrameConditions;
        if (f.KobariUse == 1) {
            if (f.KobariInterval == 0)
                return fail(QStringLiteral("小梁工の梁間隔の値が間違っています。"));
            // The beam size is needed only for shape 1, and neither beam value is looked at while
            // KobariUse is not 1.
            if (f.KobariShape == 1 && f.KobariSize == 0)
                return fail(QStringLiteral("小梁工の梁幅＝梁高の値が間違っています。"));
        }
        return boxOut(f.BoxOutD1, 0, focus);
    }
    case 3: {
        const PlateConditions& p = s.PlateConditions;
        // Method 0 works from the two sizes, each either fixed or a factor as usedValue picks it.
        // Method 1 works from clearances, and those are checked only in factor mode.
        if (p.HaichiType == 0) {
            if (usedValue(p.SizeTate) == 0)
                return fail(kTateMsg);
            if (usedValue(p.SizeYoko) == 0)
                return fail(kYokoMsg);
        } else if (p.HaichiType == 1) {
            if (p.AkiTate.Mode == 1 && s.Inputs.PlateAkiTateFactorText == QStringLiteral("0.00"))
                return fail(kTateMsg);
            if (p.AkiYoko.Mode == 1 && s.Inputs.PlateAkiYokoFactorText == QStringLiteral("0.00"))
                return fail(kYokoMsg);
        }
        return boxOut(p.BoxOutD1, 1, focus);
    }
    case 4: {
        const CrossConditions& c = s.CrossConditions;
        if (c.HaichiType == 0) {
            if (usedValue(c.SizeTate) == 0)
                return fail(kTateMsg);
            if (usedValue(c.SizeYoko) == 0)
                return fail(kYokoMsg);
        } else if (c.HaichiType == 2 && c.HariNagasa == 0) {
            return fail(QStringLiteral("反力体形状　梁長固定の値が間違っています。"));
        }
        return boxOut(c.BoxOutD1, 2, focus);
    }
    case 5:
        return boxOut(s.ContinuousConditions.BoxOutD1, 3, focus);
    // RC pressure plates and products have no shape entries to check here.
    default:
        return -1;
    }
}

// 16: the allowable bearing capacity where the placement depends on it.
int16_t bearing(const Design& d, const AutoCalState& s)
{
    const int16_t code = s.TypeCode();
    // Three cases depend on the bearing capacity: flat blocks and cross blocks with method 2, and
    // types without a section table with method 1. The value is then required only if qaFlag is
    // -1.
    const bool uses = (code == HanTypeCode::FlatBlock && s.PlateConditions.HaichiType == 2)
        || (code == HanTypeCode::CrossBlock && s.CrossConditions.HaichiType == 2)
        || (!IsSectionTableType(code) && s.NijiConditions.HaichiType == 1);
    if (uses && d.HanInput.qaFlag() == -1 && d.HanInput.qa() == 0)
        return fail(QStringLiteral("地盤許容支持力が未入力のため、計算を開始することはできません。"));
    return -1;
}

// 17 to 21: the inputs read from the controls.
int16_t controlInputs(const Design& d, const AutoCalState& s, CheckFocus& focus)
{
    const ControlInputs& in = s.Inputs;
    if (in.MovieChecked && in.MoviePath.isEmpty())
        return missing(focus, QStringLiteral("アンカー配置画像の保存先フォルダが指定されていません。"), MissingBox::MoviePath);
    // An index below 0 means that nothing is chosen in the combo. The soil is asked for only if a
    // tendon of method 16, type 0 was found when the window opened.
    if (s.Kinds.SslP300 == 2 && in.SslSoilIndex < 0)
        return missing(focus, msg::NotEntered(QStringLiteral("SSL-P型永久アンカーの拘束部土質[その他タブ]"), msg::StatementOnly),
                       MissingBox::SslSoil);
    if (s.Kinds.Rsi == 1) {
        if (in.RsiHoleIndex < 0)
            return missing(focus, QStringLiteral("RSIグラウンドアンカーの注入孔タイプを選択してください。"), MissingBox::RsiHole);
        // Both text and value are tested, so an empty box and an entered 0 give the same message.
        if (in.RsiPourText.isEmpty() || in.RsiPourValue == 0)
            return missing(focus, QStringLiteral("RSIグラウンドアンカーの注入回数を入力してください。"), MissingBox::RsiPour);
    }
    if (in.AttachAngleChecked && in.AttachAngleText.isEmpty())
        return missing(focus, msg::NotEntered(QStringLiteral("反力体とのアンカー取付角"), msg::StatementOnly),
                       MissingBox::AttachAngle);
    if (in.ThicknessChecked && d.ThicknessList) {
        const int rows = d.ThicknessList->count();
        for (int r = 0; r < rows; ++r) {
            const size_t i = static_cast<size_t>(r);
            // The thickness list sets the number of rows, and a row without a text counts as
            // empty. With 3 rows and 2 filled texts, rows 0 and 1 pass and row 2 is reported. The
            // size test must stay first, since it guards the access to the element.
            if (i >= in.ThicknessTexts.size() || in.ThicknessTexts[i].isEmpty())
                return missing(focus, msg::NotEntered(QStringLiteral("アンカーの調整での加算厚さ"), msg::StatementOnly),
                               MissingBox::Thickness, r);
        }
    }
    return -1;
}

int16_t runChecks(const Design& d, AutoCalState& s, CheckFocus& focus)
{
    // The pattern count comes first, so too large a search is reported before any single missing
    // entry.
    if (!patternsOk(d, s))
        return 0;
    if (s.Pr == 0)
        return missing(focus, QStringLiteral("必要抑止力が未入力です。 "), MissingBox::Pr);
    // The order matters: rangeOrder and inclinationLimits rely on rangesPresent having ruled out
    // empty boxes, and || stops at the first 0 so that later checks show no message.
    if (!rangesPresent(s, focus) || !rangeOrder(s) || !inclinationLimits(d, s) || !scalars(d, s, focus))
        return 0;
    const int16_t code = s.TypeCode();
    if (IsSectionTableType(code)) {
        // Only the section-table types have a table to read back; products placed by method 1 have
        // the minimum size checked instead, and RC pressure plates have neither.
        if (!sectionTable(s, focus))
            return 0;
    } else if (code != HanTypeCode::RcPlate && s.NijiConditions.HaichiType == 1) {
        if (s.Inputs.MinSizeChecked && s.Inputs.MinSizeText.isEmpty())
            // The doubled "がが" is this message's own wording.
            return missing(focus, msg::NotEntered(QStringLiteral("反力体形状の最小寸法が"), msg::StatementOnly),
                           MissingBox::MinSize);
    }
    if (!shapes(s, focus) || !bearing(d, s) || !controlInputs(d, s, focus))
        return 0;
    return -1;
}

} // namespace

int16_t CheckInput(const Design& d, AutoCalState& s, CheckFocus* focusOut)
{
    // A local focus lets the checks write it without testing for null. The caller's object is
    // overwritten on success too, and box None then means there is no box to go to.
    CheckFocus focus;
    const int16_t result = runChecks(d, s, focus);
    if (focusOut)
        *focusOut = focus;
    return result;
}

} // namespace cond
