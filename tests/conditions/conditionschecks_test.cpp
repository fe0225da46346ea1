// The checks of 計算開始: each fires alone with its exact message, in order, and a failed check
// leaves the design untouched.
#include "conditions/conditionschecks.h"
#include "conditions_rig.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using cond::AutoCalState;
using cond::CheckInput;
using condtest::Rig;

namespace {

const QString kTitle = QStringLiteral("入力条件エラー");
constexpr int kInfo = msg::vbOKOnly + msg::vbInformation;
constexpr int kWarn = msg::vbOKOnly + msg::vbExclamation;

// The state of a frame design that passes every check.
void makeFrame(Rig& rig, AutoCalState& s)
{
    // The type is set in the fake engine and in the state, since CheckInput receives both the
    // design and the state.
    rig.han->setType(1);
    s.HanType = 1;
    s.Inputs.SectionTable = condtest::completeSectionTable();
    // Emptied first, so that exactly five frames remain whatever CopyInConditions put in the list.
    s.GenbaFrames->Clear();
    for (int k = 1; k <= 5; ++k)
        s.GenbaFrames->Add(std::make_shared<Pavek16::GenbaFrame>());
    // A box-out of 0 is refused for frames, so a passing frame state needs a diameter here.
    s.FrameConditions.BoxOutD1 = 65;
}

// Most rows give only name, change and text and take the defaults for the rest. The initialisers
// are positional, so the pattern-count rows must spell out kInfo in order to reach the title
// behind it.
struct CheckCase {
    const char* name;
    // Gets the rig as well as the state, because some inputs are read from the design or its
    // engines at check time: the inclination limits, the ground bearing and the construction-days
    // switch.
    std::function<void(Rig&, AutoCalState&)> change;
    QString text;
    int style = kInfo;
    QString title = kTitle;
};

class Checks : public ::testing::TestWithParam<CheckCase> {};

// The single-fault cases rest on this test: only if the unchanged rig and the unchanged frame
// state pass can a message in Checks be put down to the one change made there. CheckInput returns
// -1 for a pass and 0 for a refusal. The same script covers both calls, so it must still be empty
// after the second.
TEST(ChecksBase, TheRigPassesEveryCheck)
{
    Rig rig;
    AutoCalState s = cond::CopyInConditions(rig.d);
    msg::ScriptedMessages script;
    EXPECT_EQ(CheckInput(rig.d, s), -1);
    EXPECT_TRUE(script.calls().empty());
    makeFrame(rig, s);
    EXPECT_EQ(CheckInput(rig.d, s), -1);
    EXPECT_TRUE(script.calls().empty());
}

TEST_P(Checks, FiresAloneWithItsMessage)
{
    const CheckCase& c = GetParam();
    Rig rig;
    AutoCalState s = cond::CopyInConditions(rig.d);
    // Applied after the copy: a fault in the state needs the finished copy to work on, and a
    // change to the design then reaches the check only where CheckInput reads the design itself.
    c.change(rig, s);
    // Taken after the change, so the edits a case makes to the design do not count as a difference
    // below.
    const Design before = rig.d;
    msg::ScriptedMessages script;
    EXPECT_EQ(CheckInput(rig.d, s), 0) << c.name;
    // Fatal on purpose: without a recorded call the calls()[0] below would read past the end. The
    // count of 1 also shows that checking stops at the first refusal.
    ASSERT_EQ(script.calls().size(), 1u) << c.name;
    EXPECT_EQ(script.calls()[0].text, c.text) << c.name;
    EXPECT_EQ(script.calls()[0].style, c.style) << c.name;
    // An empty title in the table: the application title.
    EXPECT_EQ(script.calls()[0].title, c.title.isEmpty() ? msg::appTitle() : c.title) << c.name;
    // Three values stand in for the whole design here: a range, the frame conditions and the flag.
    // A refused check must not have written the state back to them.
    EXPECT_EQ(rig.d.AutoRangeA, before.AutoRangeA);
    EXPECT_EQ(rig.d.FrameConditions, before.FrameConditions);
    EXPECT_EQ(rig.d.JyoukenKakuteiFlag, before.JyoukenKakuteiFlag);
}

// Matches the rig's limits of 0 and 60 degrees. The two blanks before the lower limit are fixed
// text, not padding: the row with a limit of 25 has the same two before 25.0. The line break that
// ends the first sentence is not included, so the row using this adds its own QChar(13).
const QString kLimitTail = QStringLiteral("入力範囲：  0.0°～ 60.0° ") + QChar(13) + QChar(13)
    + QStringLiteral("※アンカー傾角の制限はメニュー[アンカー情報]-[アンカー制限]-[アンカー傾角の制限]で変更できます。");

// The number that opens each name is the place of the check in the order of CheckInput; the
// generated test name uses the row index instead. So check3 is not check 3 as such: rows 0 and 1
// both belong to check 1, and row 2 is "2 Pr". A row inserted in the middle renames all the tests
// after it.
INSTANTIATE_TEST_SUITE_P(
    InOrder, Checks,
    ::testing::Values(
        CheckCase{"1 pattern count 501", [](Rig&, AutoCalState& s) {
                      // (6.00 - 1.00) / 0.01 + 1 = 501 spacings, times one row count and one
                      // angle: one pattern over the limit. FiveHundredPatternsPass holds the other
                      // side of the boundary.
                      s.RangeA = {1.00, 6.00, 0.01}; s.RangeRows = {1, 1, 1}; s.RangeAlpha = {30, 30, 1}; },
                  QStringLiteral("パターン数が500件を超えてしまいました。もう少し範囲を限定してください。"), kInfo, QString()},
        CheckCase{"1 pattern count beyond 32 bits", [](Rig&, AutoCalState& s) {
                      s.RangeA = {0.01, 9.99, 0.01}; s.RangeRows = {1, 99, 1}; s.RangeAlpha = {0, 90, 0.1}; },
                  QStringLiteral("パターン数が500件を超えてしまいました。もう少し範囲を限定してください。"), kInfo, QString()},
        CheckCase{"2 Pr", [](Rig&, AutoCalState& s) { s.Pr = 0; }, QStringLiteral("必要抑止力が未入力です。 ")},
        CheckCase{"3 an emptied spacing start is not counted from 0 m", [](Rig&, AutoCalState& s) {
                      // Counted from 0, this range would give 601 patterns and check 1 would
                      // answer first. The expected text is that of check 3, so a missing start
                      // must not enter the pattern count as 0 m.
                      s.RangeA = {0, 6.00, 0.01}; s.RangeRows = {1, 1, 1}; s.RangeAlpha = {30, 30, 1}; },
                  QStringLiteral("水平間隔が入力されていません。")},
        CheckCase{"3 spacing end", [](Rig&, AutoCalState& s) { s.RangeA.End = 0; }, QStringLiteral("水平間隔が入力されていません。")},
        CheckCase{"3 spacing end before rows end", [](Rig&, AutoCalState& s) { s.RangeA.End = 0; s.RangeRows.End = 0; },
                  QStringLiteral("水平間隔が入力されていません。")},
        CheckCase{"3 rows pitch", [](Rig&, AutoCalState& s) { s.RangeRows.Pitch = 0; }, QStringLiteral("施工段数が入力されていません。")},
        CheckCase{"3 inclination start", [](Rig&, AutoCalState& s) { s.RangeAlpha.Start = vb::kUnsetDouble; },
                  QStringLiteral("アンカー傾角が入力されていません。")},
        CheckCase{"3 inclination pitch 0", [](Rig&, AutoCalState& s) { s.RangeAlpha.Pitch = 0; },
                  QStringLiteral("アンカー傾角が入力されていません。")},
        CheckCase{"3 negative spacing pitch", [](Rig&, AutoCalState& s) { s.RangeA.Pitch = -0.5; },
                  QStringLiteral("水平間隔が入力されていません。")},
        CheckCase{"3 negative rows pitch", [](Rig&, AutoCalState& s) { s.RangeRows.Pitch = -1; },
                  QStringLiteral("施工段数が入力されていません。")},
        CheckCase{"3 negative inclination pitch", [](Rig&, AutoCalState& s) { s.RangeAlpha.Pitch = -5; },
                  QStringLiteral("アンカー傾角が入力されていません。")},
        CheckCase{"4 spacing order", [](Rig&, AutoCalState& s) { s.RangeA = {2.0, 1.0, 0.5}; },
                  QStringLiteral("水平間隔の設定範囲が逆になってます。 ")},
        CheckCase{"4 rows order", [](Rig&, AutoCalState& s) { s.RangeRows = {4, 2, 1}; },
                  QStringLiteral("施工段数の設定範囲が逆になってます。 ")},
        CheckCase{"4 inclination order", [](Rig&, AutoCalState& s) { s.RangeAlpha = {30, 20, 5}; },
                  QStringLiteral("アンカー傾角の設定範囲が逆になってます。 ")},
        CheckCase{"5 inclination start limit", [](Rig& r, AutoCalState&) { r.anc->limits.setSearchAlphaMin(25.0f); },
                  QStringLiteral("アンカー傾角の開始角が制限範囲を超えています。 ") + QChar(13)
                      + QStringLiteral("入力範囲：  25.0°～ 60.0° ") + QChar(13) + QChar(13)
                      + QStringLiteral("※アンカー傾角の制限はメニュー[アンカー情報]-[アンカー制限]-[アンカー傾角の制限]で変更できます。"),
                  kWarn},
        CheckCase{"5 inclination end limit", [](Rig&, AutoCalState& s) { s.RangeAlpha = {20, 65, 5}; },
                  QStringLiteral("アンカー傾角の終了角が制限範囲を超えています。 ") + QChar(13) + kLimitTail, kWarn},
        CheckCase{"6 gradient missing", [](Rig&, AutoCalState& s) { s.ThetaMode = 0; s.ThetaValue = vb::kUnsetDouble; },
                  QStringLiteral("すべり面勾配が入力されていません。")},
        CheckCase{"6 gradient out of range though unused", [](Rig&, AutoCalState& s) { s.ThetaMode = 1; s.ThetaValue = 95; },
                  QStringLiteral("すべり面勾配が範囲を超えています。")},
        CheckCase{"7 fixed vertical spacing", [](Rig&, AutoCalState& s) { s.VPitchMode = 1; s.VPitchFixed = 0.4; },
                  QStringLiteral("縦間隔固定長が間違っています。 ")},
        CheckCase{"7 vertical factor", [](Rig&, AutoCalState& s) { s.VPitchMode = 0; s.VPitchFactor = 2.1; },
                  QStringLiteral("縦間隔の係数が間違っています。 ")},
        CheckCase{"8 drilling diameter", [](Rig&, AutoCalState& s) { s.SakukoukeiType = 1; s.SakukoukeiValue = 0; },
                  QStringLiteral("削孔径が入力されていません。")},
        CheckCase{"9 force limit", [](Rig&, AutoCalState& s) { s.TdLimitFlag = -1; s.TdLimit = 0; },
                  QStringLiteral("設計アンカー力の制限値が入力されていません。")},
        CheckCase{"10 rounding unit with option 0.5 m", [](Rig&, AutoCalState& s) { s.FreeLenRoundMode = 0; s.FreeLenRoundUnit = 0; },
                  QStringLiteral("自由長の丸め　任意の値が範囲外です。 ")},
        CheckCase{"11 allowance", [](Rig&, AutoCalState& s) { s.AnchorageAllowanceUser = 10; },
                  QStringLiteral("定着地盤挿入余裕長　任意の値が範囲外です。 ")},
        CheckCase{"12 protection name", [](Rig&, AutoCalState& s) { s.SlopeProtection.Use = 1; s.SlopeProtection.Name.clear(); },
                  QStringLiteral("のり面保護工の名称が入力されていません。")},
        CheckCase{"12 protection price", [](Rig&, AutoCalState& s) { s.SlopeProtection.Use = 1; s.SlopeProtection.Tanka = 0; },
                  QStringLiteral("のり面保護工の単価が入力されていません。")},
        CheckCase{"12 protection output", [](Rig& r, AutoCalState& s) {
                      // The construction-days switch lives in the design, not in the state. The
                      // price of 5 satisfies the price check, which leaves the daily output as the
                      // gap to report.
                      r.d.CostSettings.setConstructionDaysOn(-1); s.SlopeProtection.Use = 1; s.SlopeProtection.Tanka = 5; },
                  QStringLiteral("のり面保護工の施工量が入力されていません。")},
        CheckCase{"13 section incomplete", [](Rig& r, AutoCalState& s) {
                      // An empty effective depth is a gap only with TekkinLength 0; ChecksSection
                      // clears the same cell with TekkinLength 1 and passes.
                      makeFrame(r, s); s.TekkinLength = 0; s.Inputs.SectionTable->rows[0].value[Pavek16::ColDepth].reset(); },
                  QStringLiteral("[反力体の検討規格]タブの枠断面情報に、入力されていない箇所があります。") + QChar(10)
                      + QStringLiteral("確認してください。 ")},
        CheckCase{"13 no section examined", [](Rig& r, AutoCalState& s) { makeFrame(r, s); s.Inputs.SectionTable->rows[0].examined = false; },
                  QStringLiteral("[反力体の検討規格]タブの枠断面が選択されていません。") + QChar(10)
                      + QStringLiteral("検討欄にチェックを付けてください。")},
        CheckCase{"14 minimum size", [](Rig&, AutoCalState& s) {
                      // Both settings are needed for the refusal: ChecksPass has the same ticked,
                      // empty box accepted with HaichiType 0, and also with reaction body type 6.
                      s.NijiConditions.HaichiType = 1; s.Inputs.MinSizeChecked = true; s.Inputs.MinSizeText.clear(); },
                  QStringLiteral("反力体形状の最小寸法がが入力されていません。")},
        CheckCase{"15 small-beam spacing before the box-out", [](Rig& r, AutoCalState& s) {
                      // Two faults at once: beam interval and box-out are both 0. Only the
                      // interval is reported, which fixes the order of the two inside check 15.
                      makeFrame(r, s); s.FrameConditions.KobariUse = 1; s.FrameConditions.KobariInterval = 0; s.FrameConditions.BoxOutD1 = 0; },
                  QStringLiteral("小梁工の梁間隔の値が間違っています。")},
        CheckCase{"15 small-beam size", [](Rig& r, AutoCalState& s) {
                      // A valid interval of 2 gets past the interval check, so that the beam size
                      // of 0 is what remains.
                      makeFrame(r, s); s.FrameConditions.KobariUse = 1; s.FrameConditions.KobariInterval = 2;
                      s.FrameConditions.KobariShape = 1; s.FrameConditions.KobariSize = 0; },
                  QStringLiteral("小梁工の梁幅＝梁高の値が間違っています。")},
        CheckCase{"15 frame box-out", [](Rig& r, AutoCalState& s) { makeFrame(r, s); s.FrameConditions.BoxOutD1 = 0; },
                  QStringLiteral("アンカー箱抜径が入力されていません。")},
        CheckCase{"15 flat-block length", [](Rig& r, AutoCalState& s) {
                      // Only the state changes to type 3; the fake engine keeps the type 1 set by
                      // makeFrame. The box-out of the flat blocks is a field of its own, so the 65
                      // given to the frame conditions does not cover it.
                      makeFrame(r, s); s.HanType = 3; s.PlateConditions.BoxOutD1 = 65; s.PlateConditions.HaichiType = 0;
                      s.PlateConditions.SizeTate = {1, 0, 0}; },
                  QStringLiteral("反力体形状　縦方向の値が間違っています。")},
        CheckCase{"15 flat-block clearance shown 0.00", [](Rig& r, AutoCalState& s) {
                      // The clearance factor is judged by the text in its box: "0.00" is refused
                      // here, while ChecksPass has a cleared factor box accepted for the other
                      // direction.
                      makeFrame(r, s); s.HanType = 3; s.PlateConditions.BoxOutD1 = 65; s.PlateConditions.HaichiType = 1;
                      s.PlateConditions.AkiYoko.Mode = 1; s.Inputs.PlateAkiYokoFactorText = QStringLiteral("0.00"); },
                  QStringLiteral("反力体形状　横方向の値が間違っています。")},
        CheckCase{"15 cross-block fixed beam length", [](Rig& r, AutoCalState& s) {
                      // With HaichiType 2 the fixed beam length is required. The row for check 16
                      // uses the same set-up with a length of 2.5 to get past this point.
                      makeFrame(r, s); s.HanType = 4; s.CrossConditions.BoxOutD1 = 65; s.CrossConditions.HaichiType = 2;
                      s.CrossConditions.HariNagasa = 0; },
                  QStringLiteral("反力体形状　梁長固定の値が間違っています。")},
        CheckCase{"15 continuous-plate box-out", [](Rig& r, AutoCalState& s) { makeFrame(r, s); s.HanType = 5; },
                  QStringLiteral("アンカー箱抜径が入力されていません。")},
        CheckCase{"16 bearing capacity", [](Rig& r, AutoCalState& s) {
                      // The bearing capacity matters here because HaichiType is 1; the same flag
                      // and zero value pass with HaichiType 0, as ChecksPass shows.
                      s.NijiConditions.HaichiType = 1; r.d.HanInput.setQaFlag(-1); r.d.HanInput.setQa(0); },
                  QStringLiteral("地盤許容支持力が未入力のため、計算を開始することはできません。")},
        CheckCase{"16 flat blocks by the ground bearing", [](Rig& r, AutoCalState& s) {
                      // Flat blocks need the ground bearing with HaichiType 2. For frames the same
                      // missing value is accepted, so the change of type after makeFrame is
                      // essential.
                      makeFrame(r, s); s.HanType = 3; s.PlateConditions.BoxOutD1 = 65; s.PlateConditions.HaichiType = 2;
                      r.d.HanInput.setQaFlag(-1); r.d.HanInput.setQa(0); },
                  QStringLiteral("地盤許容支持力が未入力のため、計算を開始することはできません。")},
        CheckCase{"16 cross blocks with a fixed beam", [](Rig& r, AutoCalState& s) {
                      makeFrame(r, s); s.HanType = 4; s.CrossConditions.BoxOutD1 = 65; s.CrossConditions.HaichiType = 2;
                      s.CrossConditions.HariNagasa = 2.5; r.d.HanInput.setQaFlag(-1); r.d.HanInput.setQa(0); },
                  QStringLiteral("地盤許容支持力が未入力のため、計算を開始することはできません。")},
        CheckCase{"17 movie", [](Rig&, AutoCalState& s) { s.Inputs.MovieChecked = true; s.Inputs.MoviePath.clear(); },
                  QStringLiteral("アンカー配置画像の保存先フォルダが指定されていません。")},
        CheckCase{"18 SSL soil", [](Rig&, AutoCalState& s) { s.Kinds.SslP300 = 2; s.Inputs.SslSoilIndex = -1; },
                  QStringLiteral("SSL-P型永久アンカーの拘束部土質[その他タブ]が入力されていません。")},
        CheckCase{"19 RSI hole type", [](Rig&, AutoCalState& s) { s.Kinds.Rsi = 1; s.Inputs.RsiHoleIndex = -1; },
                  QStringLiteral("RSIグラウンドアンカーの注入孔タイプを選択してください。")},
        CheckCase{"19 RSI pours", [](Rig&, AutoCalState& s) { s.Kinds.Rsi = 1; s.Inputs.RsiHoleIndex = 1; s.Inputs.RsiPourText.clear(); },
                  QStringLiteral("RSIグラウンドアンカーの注入回数を入力してください。")},
        CheckCase{"19 RSI pours of 0", [](Rig&, AutoCalState& s) {
                      // Hole index 0 is a valid choice, as -1 means none is selected. The pour box
                      // is filled this time, but its value of 0 is refused with the same message
                      // as an empty box.
                      s.Kinds.Rsi = 1; s.Inputs.RsiHoleIndex = 0; s.Inputs.RsiPourText = QStringLiteral("0"); s.Inputs.RsiPourValue = 0; },
                  QStringLiteral("RSIグラウンドアンカーの注入回数を入力してください。")},
        CheckCase{"20 attachment angle", [](Rig&, AutoCalState& s) { s.Inputs.AttachAngleChecked = true; s.Inputs.AttachAngleText.clear(); },
                  QStringLiteral("反力体とのアンカー取付角が入力されていません。")},
        CheckCase{"21 thickness", [](Rig&, AutoCalState& s) { s.Inputs.ThicknessChecked = true; s.Inputs.ThicknessTexts.assign(1, QString()); },
                  QStringLiteral("アンカーの調整での加算厚さが入力されていません。")}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return "check" + std::to_string(info.index); });

// Conditions that look wrong but that the checks do not refuse, each with the reason.
struct PassCase {
    const char* name;
    std::function<void(Rig&, AutoCalState&)> change;
};

// The counterpart of Checks: each case comes close to one that is refused there and differs in the
// setting that switches the check off. Together they pin the condition under which a check
// applies, so a check made stricter fails here rather than there.
class ChecksPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(ChecksPass, NoMessage)
{
    const PassCase& c = GetParam();
    Rig rig;
    AutoCalState s = cond::CopyInConditions(rig.d);
    c.change(rig, s);
    msg::ScriptedMessages script;
    EXPECT_EQ(CheckInput(rig.d, s), -1) << c.name;
    // Prints the text of any message that did appear, since the return value alone would not tell
    // which check fired.
    for (const auto& call : script.calls())
        ADD_FAILURE() << c.name << ": " << call.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    NotRefused, ChecksPass,
    ::testing::Values(
        PassCase{"the RC pressure plate has no minimum-size check", [](Rig& r, AutoCalState& s) {
                     // Engine and state are both moved to type 6, so the pass does not depend on
                     // which of the two is asked.
                     r.han->setType(6); s.HanType = 6; s.NijiConditions.HaichiType = 1;
                     s.Inputs.MinSizeChecked = true; s.Inputs.MinSizeText.clear(); }},
        PassCase{"the minimum size only with the smallest shape", [](Rig&, AutoCalState& s) {
                     s.NijiConditions.HaichiType = 0; s.Inputs.MinSizeChecked = true; s.Inputs.MinSizeText.clear(); }},
        PassCase{"frames do not need the ground bearing", [](Rig& r, AutoCalState& s) {
                     makeFrame(r, s); r.d.HanInput.setQaFlag(-1); r.d.HanInput.setQa(0); }},
        PassCase{"products by the largest shape do not need the ground bearing", [](Rig& r, AutoCalState& s) {
                     s.NijiConditions.HaichiType = 0; r.d.HanInput.setQaFlag(-1); r.d.HanInput.setQa(0); }},
        PassCase{"an empty clearance factor box of flat blocks", [](Rig& r, AutoCalState& s) {
                     // All the clearance numbers are 0 and the factor box is empty, yet nothing is
                     // reported; the refusal in Checks comes from a box that shows "0.00".
                     makeFrame(r, s); s.HanType = 3; s.PlateConditions.BoxOutD1 = 65; s.PlateConditions.HaichiType = 1;
                     s.PlateConditions.AkiTate = {1, 0, 0}; s.Inputs.PlateAkiTateFactorText.clear(); }},
        PassCase{"the fixed angle out of range is not looked at when unset", [](Rig&, AutoCalState& s) {
                     // In mode 1 a gradient of 95 is refused but an unset one is accepted; in mode
                     // 0 the unset one is refused as missing.
                     s.ThetaMode = 1; s.ThetaValue = vb::kUnsetDouble; }},
        PassCase{"a fixed vertical spacing is not looked at when linked", [](Rig&, AutoCalState& s) {
                     // The fixed spacing is read only in mode 1, where Checks has 0.4 refused; in
                     // mode 0 even 0 goes unnoticed.
                     s.VPitchMode = 0; s.VPitchFixed = 0; }},
        PassCase{"slope protection off", [](Rig&, AutoCalState& s) {
                     s.SlopeProtection.Use = 0; s.SlopeProtection.Name.clear(); s.SlopeProtection.Tanka = 0; }},
        PassCase{"a movie path without the movie", [](Rig&, AutoCalState& s) {
                     s.Inputs.MovieChecked = false; s.Inputs.MoviePath.clear(); }}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return "case" + std::to_string(info.index); });

// The order of the checks: the faults are added from the last check to the first, and each
// time the check just broken is the one reported, before every later one that also fails.
void expectReportedInOrder(const char* chain, Rig& rig, AutoCalState& s,
                           const std::vector<std::pair<std::function<void(Rig&, AutoCalState&)>, QString>>& steps)
{
    // Faults pile up because the rig and state are kept between turns. The products chain starts
    // with only the thickness fault, then adds the attachment angle and expects that message, and
    // so on up to the pattern count. Each turn therefore proves the new check comes before the one
    // reported in the turn before, and the chain gives the full order.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        it->first(rig, s);
        // A fresh script for each turn, so the count of 1 below refers to this call alone.
        msg::ScriptedMessages script;
        EXPECT_EQ(CheckInput(rig.d, s), 0) << chain << ": " << it->second.toStdString();
        // A fatal failure leaves only this helper, not the test that called it, so the frames
        // chain still runs when the products chain breaks off.
        ASSERT_EQ(script.calls().size(), 1u) << chain;
        // Compares up to the first QChar(13) only. This lets the inclination message be listed
        // without its limits and menu hint; texts broken with QChar(10) are still compared whole.
        EXPECT_EQ(script.calls()[0].text.section(QChar(13), 0, 0), it->second) << chain;
    }
}

// Some steps replace an earlier fault instead of adding to it. The spacing {2.0, 1.0, 0.5} is
// reversed; with its end set to 0 it is both missing and reversed, and the missing value must win.
// The pattern-count step then overwrites all three ranges, which leaves Pr = 0 as the next fault
// it has to precede.
TEST(ChecksOrder, EachCheckComesBeforeEveryLaterOne)
{
    Rig rig;
    AutoCalState s = cond::CopyInConditions(rig.d);
    // Switched on before the chain begins, because the slope protection step relies on it to have
    // its unset daily output reported.
    rig.d.CostSettings.setConstructionDaysOn(-1);
    expectReportedInOrder("products", rig, s, {
        {[](Rig&, AutoCalState& st) { st.RangeA = {1.00, 6.00, 0.01}; st.RangeRows = {1, 1, 1}; st.RangeAlpha = {30, 30, 1}; },
         QStringLiteral("パターン数が500件を超えてしまいました。もう少し範囲を限定してください。")},
        {[](Rig&, AutoCalState& st) { st.Pr = 0; }, QStringLiteral("必要抑止力が未入力です。 ")},
        {[](Rig&, AutoCalState& st) { st.RangeA.End = 0; }, QStringLiteral("水平間隔が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.RangeA = {2.0, 1.0, 0.5}; }, QStringLiteral("水平間隔の設定範囲が逆になってます。 ")},
        {[](Rig& r, AutoCalState&) { r.anc->limits.setSearchAlphaMin(25.0f); },
         QStringLiteral("アンカー傾角の開始角が制限範囲を超えています。 ")},
        {[](Rig&, AutoCalState& st) { st.ThetaMode = 0; st.ThetaValue = vb::kUnsetDouble; },
         QStringLiteral("すべり面勾配が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.VPitchMode = 0; st.VPitchFactor = 0.05; }, QStringLiteral("縦間隔の係数が間違っています。 ")},
        {[](Rig&, AutoCalState& st) { st.SakukoukeiType = 1; st.SakukoukeiValue = 0; }, QStringLiteral("削孔径が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.TdLimitFlag = -1; st.TdLimit = 0; },
         QStringLiteral("設計アンカー力の制限値が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.FreeLenRoundUnit = 10; }, QStringLiteral("自由長の丸め　任意の値が範囲外です。 ")},
        {[](Rig&, AutoCalState& st) { st.AnchorageAllowanceUser = -0.5; },
         QStringLiteral("定着地盤挿入余裕長　任意の値が範囲外です。 ")},
        {[](Rig&, AutoCalState& st) { st.SlopeProtection.Use = 1; st.SlopeProtection.Name = QStringLiteral("のり枠");
             // Name and price are valid, so the output is the only thing wrong with the slope
             // protection.
             st.SlopeProtection.Tanka = 5; st.SlopeProtection.DailyOutput = vb::kUnsetSingle; },
         QStringLiteral("のり面保護工の施工量が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.NijiConditions.HaichiType = 1; st.Inputs.MinSizeChecked = true; st.Inputs.MinSizeText.clear(); },
         QStringLiteral("反力体形状の最小寸法がが入力されていません。")},
        {[](Rig& r, AutoCalState&) { r.d.HanInput.setQaFlag(-1); r.d.HanInput.setQa(0); },
         QStringLiteral("地盤許容支持力が未入力のため、計算を開始することはできません。")},
        {[](Rig&, AutoCalState& st) { st.Inputs.MovieChecked = true; st.Inputs.MoviePath.clear(); },
         QStringLiteral("アンカー配置画像の保存先フォルダが指定されていません。")},
        {[](Rig&, AutoCalState& st) { st.Kinds.SslP300 = 2; st.Inputs.SslSoilIndex = -1; },
         QStringLiteral("SSL-P型永久アンカーの拘束部土質[その他タブ]が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.Kinds.Rsi = 1; st.Inputs.RsiHoleIndex = -1; },
         QStringLiteral("RSIグラウンドアンカーの注入孔タイプを選択してください。")},
        {[](Rig&, AutoCalState& st) { st.Inputs.AttachAngleChecked = true; st.Inputs.AttachAngleText.clear(); },
         QStringLiteral("反力体とのアンカー取付角が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.Inputs.ThicknessChecked = true; st.Inputs.ThicknessTexts.assign(1, QString()); },
         QStringLiteral("アンカーの調整での加算厚さが入力されていません。")},
    });

    // A second rig, since the first one now carries every fault of its chain. Frames need their
    // own chain: the section table, small beams and frame box-out are checked for them, while the
    // minimum size and ground bearing steps above belong to products.
    Rig frame;
    AutoCalState f = cond::CopyInConditions(frame.d);
    makeFrame(frame, f);
    expectReportedInOrder("frames", frame, f, {
        {[](Rig&, AutoCalState& st) { st.SlopeProtection.Use = 1; st.SlopeProtection.Name.clear(); },
         QStringLiteral("のり面保護工の名称が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.Inputs.SectionTable->rows[0].examined = false; },
         QStringLiteral("[反力体の検討規格]タブの枠断面が選択されていません。") + QChar(10)
             + QStringLiteral("検討欄にチェックを付けてください。")},
        {[](Rig&, AutoCalState& st) { st.FrameConditions.KobariUse = 1; st.FrameConditions.KobariInterval = 0; },
         QStringLiteral("小梁工の梁間隔の値が間違っています。")},
        {[](Rig&, AutoCalState& st) { st.FrameConditions.BoxOutD1 = 0; }, QStringLiteral("アンカー箱抜径が入力されていません。")},
        {[](Rig&, AutoCalState& st) { st.Inputs.MovieChecked = true; st.Inputs.MoviePath.clear(); },
         QStringLiteral("アンカー配置画像の保存先フォルダが指定されていません。")},
    });
}

TEST(ChecksBoundary, FiveHundredPatternsPass)
{
    Rig rig;
    AutoCalState s = cond::CopyInConditions(rig.d);
    // (5.99 - 1.00) / 0.01 + 1 = 500 patterns, the highest number accepted. One more step, to
    // 6.00, gives the refused 501.
    s.RangeA = {1.00, 5.99, 0.01};
    s.RangeRows = {1, 1, 1};
    s.RangeAlpha = {30, 30, 1};
    msg::ScriptedMessages script;
    EXPECT_EQ(CheckInput(rig.d, s), -1);
    EXPECT_TRUE(script.calls().empty());
}

TEST(ChecksFocus, BoxOutMessageNamesTheTabAndBox)
{
    Rig rig;
    AutoCalState s = cond::CopyInConditions(rig.d);
    makeFrame(rig, s);
    s.HanType = 4;
    s.CrossConditions.HaichiType = 0;
    // Both sizes are filled in, so the box-out of 0 is the one gap left for type 4.
    s.CrossConditions.SizeTate = {0, 1.0, 0};
    s.CrossConditions.SizeYoko = {0, 1.0, 0};
    s.CrossConditions.BoxOutD1 = 0;
    msg::ScriptedMessages script;
    // The third argument of CheckInput is optional; the other tests leave it out and look only at
    // the message and the result.
    cond::CheckFocus focus;
    EXPECT_EQ(CheckInput(rig.d, s, &focus), 0);
    EXPECT_EQ(focus.box, cond::MissingBox::BoxOut);
    EXPECT_EQ(focus.index, 2);
}

TEST(ChecksSection, ReadsTheTableBackIntoTheWorkingFrameOnly)
{
    Rig rig;
    AutoCalState s = cond::CopyInConditions(rig.d);
    makeFrame(rig, s);
    msg::ScriptedMessages script;
    ASSERT_EQ(CheckInput(rig.d, s), -1);
    // makeFrame added empty frames, so the one section found here was written by CheckInput from
    // the section table. Item counts from 1.
    EXPECT_EQ(s.GenbaFrames->Item(1)->DanmenList()->Count(), 1);
    // The table's true arrives in the frame as -1.
    EXPECT_EQ(s.GenbaFrames->Item(1)->DanmenList()->Item(1)->Examined(), -1);
    // With the method "from the core cover" a missing effective depth is no gap.
    s.TekkinLength = 1;
    // The same cell is cleared as in the "13 section incomplete" case, where TekkinLength 0 makes
    // it a refusal. The script is shared with the first call, so the final expectation covers
    // both.
    s.Inputs.SectionTable->rows[0].value[Pavek16::ColDepth].reset();
    EXPECT_EQ(CheckInput(rig.d, s), -1);
    EXPECT_TRUE(script.calls().empty());
}

} // namespace
