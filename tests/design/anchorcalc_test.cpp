// The single anchor calculation window's values without the window: loading from the design
// record, the change and Delete-key rules of the boxes, the enabled controls, the input check
// in its order with its messages, and the store back into the record.
#include "design/anchorcalc.h"
#include "anchorcalcrecord.h"

#include "fakes/fakeanccalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using anchorcalc::AnchorCalcInputs;
using anchorcalc::Box;
using testsupport::u8;

namespace {

constexpr float kUnset = vb::kUnsetSingle;
const QString CR(QChar(13));

AncDesignRecord validRecord() { return validAnchorCalcRecord(); }

// The same with a prescribed design force: only the start angle, no gradient and no Pr.
AncDesignRecord validTdRecord()
{
    AncDesignRecord r = validRecord();
    r.setTdSiteiFlag(-1);
    r.setTdSitei(150.0f);
    r.setInclinationEnd(kUnset);
    r.setInclinationPitch(kUnset);
    r.setSlipGradient(kUnset);
    r.setPr(1, 0.0f);
    return r;
}

AncLimits limits(float min, float max)
{
    AncLimits l;
    l.setSingleAlphaMin(min);
    l.setSingleAlphaMax(max);
    return l;
}

QString limitText(const char* first, const char* min, const char* max)
{
    return u8(first) + CR + u8("入力範囲：  ") + u8(min) + u8("°～ ") + u8(max) + u8("° ") + CR + CR
        + u8("※アンカー傾角の制限はメニュー[アンカー情報]-[アンカー制限]-[アンカー傾角の制限]で変更できます。");
}

} // namespace

// Each check fires alone, in its place of the order, with its exact text; with a prescribed
// design force the range, gradient and Pr are not checked, and the limits are plain numbers.
TEST(AnchorCalcInputs, EachCheckFiresAloneWithItsMessage)
{
    struct Case {
        const char* what;
        bool td;
        std::function<void(AncDesignRecord&)> record;
        std::function<void(AnchorCalcInputs&)> edit;
        float pr;
        int order;
        QString message;
    };
    const auto none = [](AncDesignRecord&) {};
    const auto noEdit = [](AnchorCalcInputs&) {};
    const std::vector<Case> cases = {
        {"spacing emptied", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::SuiheiKankaku, std::nullopt); },
         260, 1, u8("水平間隔が入力されていません。")},
        {"rows emptied", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::Dan, std::nullopt); }, 260, 2,
         u8("施工段数が入力されていません。")},
        {"fixed diameter missing", false, none, [](AnchorCalcInputs& in) { in.OptSakukou_Click(1); }, 260, 3,
         u8("削孔径が入力されていません。")},
        {"start emptied", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::AncKeikaku0, std::nullopt); },
         260, 4, u8("アンカー傾角が入力されていません。")},
        {"end emptied", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::AncKeikaku1, std::nullopt); },
         260, 5, u8("アンカー傾角が入力されていません。")},
        {"pitch emptied", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::AncKeikaku2, std::nullopt); },
         260, 6, u8("アンカー傾角のピッチが入力されていません。")},
        {"range reversed", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::AncKeikaku0, 31.0); }, 260, 7,
         u8("アンカー傾角の設定範囲が逆になってます。 ")},
        {"start below the limit", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::AncKeikaku0, 14.5); },
         260, 8, limitText("アンカー傾角の開始角が制限範囲を超えています。 ", "15.0", "37.5")},
        {"end above the limit", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::AncKeikaku1, 37.6); },
         260, 9, limitText("アンカー傾角の終了角が制限範囲を超えています。 ", "15.0", "37.5")},
        {"gradient emptied", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::Koubai, std::nullopt); },
         260, 10, u8("すべり面勾配が入力されていません。")},
        {"gradient above 90", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::Koubai, 90.5); }, 260, 11,
         u8("すべり面勾配に範囲外の数値が入力されました。") + CR + u8("入力範囲：  0°≦ θ ≦ 90° ")},
        {"gradient below 0", false, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::Koubai, -5.0); }, 260, 11,
         u8("すべり面勾配に範囲外の数値が入力されました。") + CR + u8("入力範囲：  0°≦ θ ≦ 90° ")},
        {"no Pr", false, none, noEdit, 0, 12, u8("必要抑止力が入力されていません。")},
        {"vertical spacing missing", false, none, [](AnchorCalcInputs& in) { in.ChkTate_Click(true); }, 260, 13,
         u8("縦間隔が入力されていません。")},
        {"Td: start outside the limits", true, none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::AncKeikaku0, 40.0); },
         0, 5, limitText("アンカー傾角の開始角が制限範囲を超えています。 ", "15", "37.5")},
        {"Td emptied", true, none, [](AnchorCalcInputs& in) { in.BoxKeyDown(Box::Td, 46); }, 0, 6,
         u8("指定する設計アンカー力が入力されていません。")},
        {"Td: vertical spacing missing", true, none, [](AnchorCalcInputs& in) { in.ChkTate_Click(true); }, 0, 13,
         u8("縦間隔が入力されていません。")},
    };
    const AncLimits l = limits(15.0f, 37.5f);
    for (const Case& c : cases) {
        AncDesignRecord r = c.td ? validTdRecord() : validRecord();
        c.record(r);
        AnchorCalcInputs in;
        in.Load(r);
        ASSERT_FALSE(in.FirstInputError(l, 260.0f)) << c.what << ": the starting point passes";
        c.edit(in);
        const auto error = in.FirstInputError(l, c.pr);
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->order, c.order) << c.what;
        EXPECT_EQ(error->message, c.message) << c.what;
    }
}

// A range from α to the same α is one angle: it needs no pitch. A range of two angles does.
TEST(AnchorCalcInputs, ASingleAngleNeedsNoPitch)
{
    const struct {
        double start, end;
        bool pitchAsked;
    } cases[] = {{20, 20, false}, {20, 25, true}, {37.5, 37.5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        AnchorCalcInputs in;
        in.Load(validRecord());
        in.BoxChanged(Box::AncKeikaku0, c.start);
        in.BoxChanged(Box::AncKeikaku1, c.end);
        in.BoxChanged(Box::AncKeikaku2, std::nullopt);
        const auto error = in.FirstInputError(limits(15.0f, 37.5f), 260.0f);
        if (c.pitchAsked) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->message, u8("アンカー傾角のピッチが入力されていません。"));
        } else {
            EXPECT_FALSE(error) << error->message.toStdString();
        }
    }
}

// The button's check reads the engine's limits and the record's Pr, and shows the first
// failure with its title, the exclamation icon and OK alone.
TEST(AnchorCalcInputs, CheckInputShowsTheFirstFailure)
{
    Design d;
    auto anc = std::make_shared<Ostrel16::FakeAncCalc>();
    anc->limits = limits(25.0f, 60.0f);
    d.AncEngine = anc;
    d.AncInput = validRecord();
    AnchorCalcInputs in;
    in.Load(d.AncInput);
    msg::ScriptedMessages messages;
    EXPECT_EQ(in.CheckInput(d), 0); // start 20 is below 25
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].title, u8("入力条件エラー"));
    EXPECT_EQ(messages.calls()[0].style, msg::vbOKOnly + msg::vbExclamation);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(u8("アンカー傾角の開始角")));
    EXPECT_EQ(anc->count("GetLimits"), 1);

    anc->limits = limits(5.0f, 60.0f);
    messages.clear();
    EXPECT_EQ(in.CheckInput(d), 1);
    EXPECT_TRUE(messages.calls().empty());
}

// An emptied box is an unset value whichever way it was emptied, and the check that needs it
// fires: no hidden value stays behind, the Delete key in θ leaves it unset (not 0), and a
// stored value that the box cannot show is unset as well.
TEST(AnchorCalcInputs, AnEmptiedBoxIsUnsetAndItsCheckFires)
{
    struct Case {
        const char* what;
        std::function<void(AncDesignRecord&)> record;
        std::function<void(AnchorCalcInputs&)> empty;
        Box box;
        int order;
    };
    const auto none = [](AncDesignRecord&) {};
    const std::vector<Case> cases = {
        {"θ by Delete", none, [](AnchorCalcInputs& in) { in.BoxKeyDown(Box::Koubai, 46); }, Box::Koubai, 10},
        {"θ by deleting its text", none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::Koubai, std::nullopt); },
         Box::Koubai, 10},
        {"a by Delete", none, [](AnchorCalcInputs& in) { in.BoxKeyDown(Box::SuiheiKankaku, 46); }, Box::SuiheiKankaku, 1},
        {"a by deleting its text", none,
         [](AnchorCalcInputs& in) { in.BoxChanged(Box::SuiheiKankaku, std::nullopt); }, Box::SuiheiKankaku, 1},
        {"m by deleting its text", none, [](AnchorCalcInputs& in) { in.BoxChanged(Box::Dan, std::nullopt); }, Box::Dan, 2},
        {"a stored as 12.5", [](AncDesignRecord& r) { r.setHorizontalSpacing(12.5f); }, [](AnchorCalcInputs&) {},
         Box::SuiheiKankaku, 1},
        {"a stored as 0.005", [](AncDesignRecord& r) { r.setHorizontalSpacing(0.005f); }, [](AnchorCalcInputs&) {},
         Box::SuiheiKankaku, 1},
        {"m stored as 100", [](AncDesignRecord& r) { r.setRows(100); }, [](AnchorCalcInputs&) {}, Box::Dan, 2},
        {"m stored as -3", [](AncDesignRecord& r) { r.setRows(-3); }, [](AnchorCalcInputs&) {}, Box::Dan, 2},
        {"fixed diameter by deleting its text",
         [](AncDesignRecord& r) {
             r.setDrillOption(1);
             r.setFixedDrillDiameter(135);
         },
         [](AnchorCalcInputs& in) { in.BoxChanged(Box::Sakukou, std::nullopt); }, Box::Sakukou, 3},
    };
    for (const Case& c : cases) {
        AncDesignRecord r = validRecord();
        c.record(r);
        AnchorCalcInputs in;
        in.Load(r);
        c.empty(in);
        EXPECT_FALSE(in.shown(c.box)) << c.what;
        const auto error = in.FirstInputError(limits(5, 60), 260);
        ASSERT_TRUE(error) << c.what;
        EXPECT_EQ(error->order, c.order) << c.what;
        // What is stored is what the box shows: nothing.
        AncDesignRecord out = r;
        in.StoreInputs(out);
        if (c.box == Box::Koubai) {
            EXPECT_EQ(out.slipGradient(), kUnset) << c.what;
        }
        if (c.box == Box::SuiheiKankaku) {
            EXPECT_EQ(out.horizontalSpacing(), 0.0f) << c.what;
        }
        if (c.box == Box::Dan) {
            EXPECT_EQ(out.rows(), 0) << c.what;
        }
        if (c.box == Box::Sakukou) {
            EXPECT_EQ(out.fixedDrillDiameter(), 0) << c.what;
        }
    }
}

// Loading shows what the record holds: unset angles and zero values as empty boxes, the
// boundaries of the spacing and rows still shown; the check boxes, modes and option follow
// the record's flags.
TEST(AnchorCalcInputs, LoadingShowsTheRecord)
{
    AncDesignRecord r = validRecord();
    r.setHorizontalSpacing(9.99f);
    r.setRows(99);
    r.setInclinationPitch(kUnset);
    r.setDrillOption(1);
    r.setFixedDrillDiameter(146);
    r.setVerticalGiven(-1);
    r.setVerticalSpacing(3.5);
    AnchorCalcInputs in;
    in.Load(r);
    EXPECT_EQ(in.shown(Box::SuiheiKankaku), std::optional<double>(9.99f));
    EXPECT_EQ(in.shown(Box::Dan), std::optional<double>(99));
    EXPECT_EQ(in.shown(Box::AncKeikaku0), std::optional<double>(20));
    EXPECT_FALSE(in.shown(Box::AncKeikaku2));
    EXPECT_FALSE(in.shown(Box::Td)); // Td 0
    EXPECT_EQ(in.shown(Box::Sakukou), std::optional<double>(146));
    EXPECT_EQ(in.shown(Box::Tate), std::optional<double>(3.5));
    EXPECT_FALSE(in.tdChecked());
    EXPECT_TRUE(in.tateChecked());
    EXPECT_FALSE(in.enabled().td);
    EXPECT_TRUE(in.enabled().range);
    EXPECT_TRUE(in.enabled().tate);
    EXPECT_TRUE(in.enabled().sakukou);

    r.setDrillOption(0);
    r.setVerticalGiven(0);
    r.setTdSiteiFlag(-1);
    r.setTdSitei(120.0f);
    in.Load(r);
    EXPECT_TRUE(in.tdChecked());
    EXPECT_EQ(in.shown(Box::Td), std::optional<double>(120));
    EXPECT_TRUE(in.enabled().td);
    EXPECT_FALSE(in.enabled().range);
    EXPECT_FALSE(in.enabled().tate);
    EXPECT_FALSE(in.enabled().sakukou);
    // The label of the diameter follows the option buttons' clicks only.
    EXPECT_TRUE(in.enabled().lblSakukou);
    in.OptSakukou_Click(0);
    EXPECT_FALSE(in.enabled().lblSakukou);
    in.OptSakukou_Click(1);
    EXPECT_TRUE(in.enabled().sakukou);
    EXPECT_TRUE(in.enabled().lblSakukou);
    EXPECT_EQ(in.values().drillOption, 1);
}

// With a prescribed design force the start angle fills the end angle with its shown text
// (rounded half away from zero to one decimal) and the pitch with 1; an empty start empties
// the end. Without it the boxes stay independent.
TEST(AnchorCalcInputs, StartAngleFillsTheRangeWithAPrescribedForce)
{
    struct Case {
        bool td;
        std::optional<double> typed;
        std::optional<double> end;
        float endValue;
        float pitchValue;
    };
    const Case cases[] = {
        {true, 30.0, 30.0, 30.0f, 1.0f},
        {true, 30.25, 30.3, 30.3f, 1.0f},
        {true, std::nullopt, std::nullopt, kUnset, 1.0f},
        {false, 30.0, 30.0, 30.0f, 5.0f}, // the end box keeps its own 30
    };
    for (const Case& c : cases) {
        AnchorCalcInputs in;
        in.Load(validRecord());
        in.ChkTd_Click(c.td);
        EXPECT_EQ(in.enabled().td, c.td);
        EXPECT_EQ(in.enabled().range, !c.td);
        in.BoxChanged(Box::AncKeikaku0, c.typed);
        EXPECT_EQ(in.shown(Box::AncKeikaku1), c.end);
        EXPECT_EQ(in.values().end, c.endValue);
        EXPECT_EQ(in.values().pitch, c.pitchValue);
        if (c.td) {
            EXPECT_EQ(in.shown(Box::AncKeikaku2), std::optional<double>(1.0));
        }
    }
}

// "OK" and "アンカー設定へ" store every working value and both flags, whatever the checks would
// say; values typed into the boxes replace the loaded ones.
TEST(AnchorCalcInputs, StoreInputsWritesEveryWorkingValue)
{
    AnchorCalcInputs in;
    in.Load(validRecord());
    in.BoxChanged(Box::SuiheiKankaku, 3.25);
    in.BoxChanged(Box::Dan, 6);
    in.BoxChanged(Box::AncKeikaku0, 22.5);
    in.BoxChanged(Box::AncKeikaku1, 41);
    in.BoxChanged(Box::AncKeikaku2, 2.5);
    in.BoxChanged(Box::Koubai, -12.25);
    in.OptSakukou_Click(1);
    in.TakeReferenceDiameter(165);
    in.ChkTd_Click(true);
    in.BoxChanged(Box::Td, 432.1);
    in.ChkTate_Click(true);
    in.BoxChanged(Box::Tate, 2.75);
    AncDesignRecord out;
    out.setPr(1, 77.0f);
    in.StoreInputs(out);
    EXPECT_EQ(out.horizontalSpacing(), 3.25f);
    EXPECT_EQ(out.rows(), 6);
    EXPECT_EQ(out.inclination(), 22.5f);
    EXPECT_EQ(out.inclinationEnd(), 41.0f);
    EXPECT_EQ(out.inclinationPitch(), 2.5f);
    EXPECT_EQ(out.slipGradient(), -12.25f);
    EXPECT_EQ(out.drillOption(), 1);
    EXPECT_EQ(out.fixedDrillDiameter(), 165);
    EXPECT_EQ(in.shown(Box::Sakukou), std::optional<double>(165));
    EXPECT_EQ(out.tdSitei(), 432.1f);
    EXPECT_EQ(out.tdSiteiFlag(), -1);
    EXPECT_EQ(out.verticalSpacing(), 2.75);
    EXPECT_EQ(out.verticalGiven(), -1);
    EXPECT_EQ(out.pr(1), 77.0f); // Pr is the main window's

    in.ChkTd_Click(false);
    in.ChkTate_Click(false);
    in.StoreInputs(out);
    EXPECT_EQ(out.tdSiteiFlag(), 0);
    EXPECT_EQ(out.verticalGiven(), 0);
}
