/*
 * These tests fix what a design holds before any reset, what each reset writes into it, and how
 * two designs share the objects they point to. For the condition and view records, filled puts a
 * marker number into the fields, the reset runs, and valuesOf flattens the record through its own
 * visit, so a field the reset skips still shows the marker. The tests on whole designs spoil a few
 * fields first and then look for the defaults. The rules on const access are checked while
 * compiling, so breaking one stops the build instead of failing a test.
 */
#include "model/design.h"
#include "model/displayhook.h"
#include "platform/vbnum.h"
#include "records/checkset.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <utility>

TEST(DesignState, BeforeTheFirstResetEverythingIsZero)
{
    const Design state;
    EXPECT_EQ(state.UnitSystem, 0);
    // Two checks on each image: its bytes are as many zeros as its memory size, and it equals an
    // image newly built from the same layout. The layout's name in the message tells which of the
    // records failed.
    for (const rec::RecordImage* r : std::initializer_list<const rec::RecordImage*>{
             &state.AncInput, &state.DodomeAncInput, &state.HanInput, &state.HanAuxInput,
             &state.CostSettings, &state.SaveEnvInfo, &state.AncDataBackup, &state.HanDataBackup}) {
        EXPECT_EQ(r->bytes(), QByteArray(r->memorySize(), '\0')) << r->layout().name().toStdString();
        EXPECT_EQ(*r, rec::RecordImage(r->layout()));
    }
    EXPECT_EQ(state.DrawRange, ViewSettingsRecord());
    EXPECT_EQ(state.SlopeProtection, ::SlopeProtection());
    EXPECT_EQ(state.FrameConditions, ::FrameConditions());
    EXPECT_EQ(state.NijiConditions, ::NijiConditions());
    // The codes are fixed as numbers because a design not yet reset holds 0 and so reads as
    // Gravitational; ResetDesignData moves it to SI, which is 1.
    EXPECT_EQ(UnitSystemCode::Gravitational, 0);
    EXPECT_EQ(UnitSystemCode::SI, 1);
}

TEST(DesignState, SlopeProtectionDefaults)
{
    ::SlopeProtection r;
    r.Use = 1;
    r.Tanka = 55;
    resetSlopeProtection(r);
    EXPECT_EQ(r.Use, 0);
    EXPECT_EQ(r.Name, QStringLiteral("のり枠"));
    EXPECT_EQ(r.Tanka, 0);
    // This field's default is the unset marker, unlike Tanka, which goes back to a plain 0.
    EXPECT_EQ(r.DailyOutput, vb::kUnsetSingle);
}

namespace {

// Every field in declaration order as a double (texts are left out).
struct Values {
    std::vector<double> out;
    void operator()(const int16_t& v) { out.push_back(v); }
    void operator()(const double& v) { out.push_back(v); }
    void operator()(const float& v) { out.push_back(v); }
    void operator()(const QString&) {}
    // A nested rule is visited with this same object, so its numbers land in the list at the
    // rule's own place among the record's fields.
    void operator()(const LengthRule& r) { LengthRule::visit(r, *this); }
};

template <class R> std::vector<double> valuesOf(const R& r)
{
    Values v;
    R::visit(r, v);
    return v.out;
}

// A record whose every field holds 77, so that kept fields show.
template <class R> R filled()
{
    R r;
    R::visit(r, [](auto& f) {
        using F = std::remove_cvref_t<decltype(f)>;
        // A LengthRule is marked member by member. Texts fall through both branches and keep their
        // default, which does no harm since valuesOf leaves them out.
        if constexpr (std::is_same_v<F, LengthRule>) {
            f.Mode = 77;
            f.FixedValue = 77;
            f.Factor = 77;
        } else if constexpr (!std::is_same_v<F, QString>) {
            f = static_cast<F>(77);
        }
    });
    return r;
}

// Must stay the same number that filled writes: the expected lists below use K for a field that
// still holds the marker.
constexpr double K = 77; // a field the reset keeps

} // namespace

// The defaults field by field in declared order (I = 16-bit, D = double, S = single).
TEST(DesignState, ConditionRecordDefaultsInDeclaredOrder)
{
    auto frame = filled<::FrameConditions>();
    resetFrameConditions(frame);
    EXPECT_EQ(valuesOf(frame), (std::vector<double>{0, 0, 4.0, 0, 0, 1, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1, 0, 0.5,
                                                    1, 0, 0.5, 0, 0, 0, 0, 0}));

    auto plate = filled<::PlateConditions>();
    resetPlateConditions(plate);
    EXPECT_EQ(valuesOf(plate),
              (std::vector<double>{2, K, 1, 1, 0, 1.0, 1, 0, 1.0, 1, 0, 0.5, 1, 0, 0.5, 0, 0}));

    auto cross = filled<::CrossConditions>();
    // This reset keeps four fields, the K entries, so calling it on a record in use does not clear
    // everything. The frame and niji resets have no K and overwrite each number.
    resetCrossConditions(cross);
    EXPECT_EQ(valuesOf(cross),
              (std::vector<double>{1, 1, K, 1.0, 1, K, 1.0, 1, K, 0.5, 1, K, 0.5, 0, 0, 0, 0}));

    auto cont = filled<::ContinuousConditions>();
    resetContinuousConditions(cont);
    EXPECT_EQ(valuesOf(cont), (std::vector<double>{2, K, 4, 0, 0, 1, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1,
                                                   0, 0.5, 0}));

    auto niji = filled<::NijiConditions>();
    resetNijiConditions(niji);
    EXPECT_EQ(valuesOf(niji), (std::vector<double>{1, 1, 0, 0.5, 1, 0, 0.5, 0, vb::kUnsetDouble, 0, 0, 0}));
}

TEST(DesignState, ViewSettingsDefaults)
{
    auto v = filled<ViewSettingsRecord>();
    resetViewSettings(v);
    EXPECT_EQ(valuesOf(v), (std::vector<double>{0, 100, 0, 100, 1, 1, 10, 10, 20, 20}));
}

// ---------------------------------------------------------------------------------------------
// The resets of the open design, on a design of their own.

TEST(DesignResets, ResetDesignDataGivesTheDefaultsOfANewDesign)
{
    Design d;
    d.UnitSystem = 0;
    d.CadOutMode = 3;
    d.DesignModified = -1;
    d.AutoCalcModified = -1;
    d.JyoukenKakuteiFlag = -1;
    d.CaseValid = -1;
    // The counts and list sizes disagree on purpose (7 against 9 and 4). After the reset each of
    // the four lists holds one blank entry while both counts are 0, so a list's size does not tell
    // how many results there are.
    d.Results.KekkaCount = 7;
    d.Results.KekkaMasterCount = 7;
    d.Results.KekkaList.resize(9);
    d.Results.KekkaMasterCostList.resize(4);
    ResetDesignData(d);
    EXPECT_EQ(d.UnitSystem, UnitSystemCode::SI);
    EXPECT_EQ(d.CadOutMode, 0);
    EXPECT_EQ(d.AncInput.anchorRank(), 1);
    EXPECT_EQ(d.AncInput.pullEffect(), 1);
    EXPECT_EQ(d.AncInput.formulaKind(), 1);
    for (const size_t n : {d.Results.KekkaList.size(), d.Results.KekkaCostList.size(), d.Results.KekkaMasterList.size(),
                           d.Results.KekkaMasterCostList.size()})
        EXPECT_EQ(n, 1u);
    EXPECT_EQ(d.Results.KekkaList[0], KekkaRecord());
    EXPECT_EQ(d.Results.KekkaCount, 0);
    EXPECT_EQ(d.Results.KekkaMasterCount, 0);
    EXPECT_EQ(d.DesignModified, 0);
    EXPECT_EQ(d.AutoCalcModified, 0);
    EXPECT_EQ(d.JyoukenKakuteiFlag, 0);
    EXPECT_EQ(d.CaseValid, 0);
    EXPECT_EQ(d.DrawRange.Xend, 100);
    EXPECT_EQ(d.SlopeProtection.Name, QStringLiteral("のり枠"));
    const HanSectionObjectSet& s = d.HanSectionObjects;
    EXPECT_TRUE(s.DanmenCommon && s.TekkinRange && s.StirrupRange && s.SeinouKeisuu && s.GenbaFrameList && s.Uragome);
}

TEST(DesignResets, SectionObjectsAreReplacedNotCleared)
{
    Design d;
    ResetDesignData(d);
    // The copied pointers keep the first objects alive through the second reset, so a new object
    // cannot take an old one's address and upset the comparison. Code that keeps such a pointer
    // across a reset is left with the old object.
    const auto held = d.HanSectionObjects.Uragome;
    const auto frames = d.HanSectionObjects.GenbaFrameList;
    ResetDesignData(d);
    EXPECT_NE(d.HanSectionObjects.Uragome, held);
    EXPECT_NE(d.HanSectionObjects.GenbaFrameList, frames);
}

TEST(DesignResets, InitDesignObjects)
{
    Design d;
    d.AncCheckArgs = {5, 5};
    d.ThicknessOther = -1;
    d.AttachAngleLimit = 30;
    // The 9 marks entries the call leaves alone: codes 0 and 1 still read 9 afterwards, while code
    // 6 becomes 2 and code 8 becomes 4.
    d.SuuryouDoshitsu.fill(9);
    InitDesignObjects(d);
    EXPECT_EQ(d.AncCheckArgs.First, 0);
    EXPECT_EQ(d.AncCheckArgs.Second, 1);
    EXPECT_EQ(d.RsiHoleType, 1);
    EXPECT_EQ(d.RsiPourCount, 1);
    ASSERT_TRUE(d.SuuryouJyouken);
    ASSERT_TRUE(d.ThicknessList);
    EXPECT_EQ(d.ThicknessList->count(), 0);
    EXPECT_EQ(d.ThicknessOther, 0);
    EXPECT_EQ(d.AttachAngleLimit, vb::kUnsetDouble);
    EXPECT_EQ(d.ReportTitles[0], QStringLiteral("標準断面図"));
    EXPECT_EQ(d.ReportTitles[1], QStringLiteral("アンカー工法による比較表"));
    // Soil codes 0 and 1 keep what they hold; 2 to 10 get their classes.
    const SoilClassTable expected{9, 9, 1, 1, 2, 2, 2, 3, 4, 5, 5};
    EXPECT_EQ(d.SuuryouDoshitsu, expected);
}

TEST(DesignResets, TheProposalListIsCreatedOnFirstUse)
{
    Design d;
    EXPECT_FALSE(d.ProposalList);
    // The first call creates the list and later calls return the same one, so code reading
    // ProposalList directly must expect null until then.
    CDataProposalList& list = d.proposals();
    EXPECT_EQ(&list, d.ProposalList.get());
    EXPECT_EQ(&d.proposals(), &list);
}

// What the design shares is const through a const design, and a const design hands out no
// writable pointer to it, nor a copy that would give one; a writable design hands out the object.
static_assert(std::is_same_v<decltype(std::declval<const Design&>().AncCheckSet.get()), const Ostrel16::CheckSet*>);
static_assert(std::is_same_v<decltype(*std::declval<const Design&>().SuuryouJyouken), const CDataSuuryouJyouken&>);
// Copying a const holder would yield a writable one, so both that copy and the conversion to a
// writable pointer are ruled out; only a pointer to const can be taken.
static_assert(!std::is_convertible_v<const ConstShared<Ostrel16::CheckSet>&, std::shared_ptr<Ostrel16::CheckSet>>);
static_assert(!std::is_constructible_v<ConstShared<Ostrel16::CheckSet>, const ConstShared<Ostrel16::CheckSet>&>);
static_assert(std::is_convertible_v<const ConstShared<Ostrel16::CheckSet>&, std::shared_ptr<const Ostrel16::CheckSet>>);
static_assert(std::is_same_v<decltype(std::declval<Design&>().AncCheckSet.get()), Ostrel16::CheckSet*>);
// The copy trait asks for a copy from a const Design, which must not compile; copying from a
// writable one does. A function given a const Design& therefore has to pass the reference on.
static_assert(!std::is_copy_constructible_v<Design> && std::is_constructible_v<Design, Design&>);

TEST(DesignShares, ACopyOfAWritableDesignSharesItsObjectsAndAConstOneReadsThem)
{
    Design d;
    d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    Design copy = d;
    EXPECT_EQ(copy.AncCheckSet.get(), d.AncCheckSet.get());
    // The two owners are d and copy. The count is taken before read is made below, which would add
    // a third.
    EXPECT_EQ(d.AncCheckSet.use_count(), 2);
    const Design& shown = d;
    const std::shared_ptr<const Ostrel16::CheckSet> read = shown.AncCheckSet;
    EXPECT_EQ(read.get(), d.AncCheckSet.get());
    // Clearing one design's pointer gives up only its own share; the copy still holds the object.
    d.AncCheckSet = nullptr;
    EXPECT_TRUE(d.AncCheckSet == nullptr);
    EXPECT_FALSE(copy.AncCheckSet == nullptr);
}

// A display hook calls its function with the bound values before its own arguments; an empty
// hook is no function.
TEST(DisplayHooks, TheBoundValuesComeFirstAndAnEmptyHookIsNone)
{
    DisplayHook<int(int)> hook;
    EXPECT_FALSE(hook);
    EXPECT_FALSE(hook.function());
    DisplayValue<int> seen = 0;
    // The call hook(7) runs the function with &seen, 3 and 7, so 3 * 7 = 21 is both returned and
    // written to seen. The hook keeps only the address, so seen must outlive its calls.
    hook = DisplayHook<int(int)>::bind([](DisplayValue<int>* out, int factor, int x) { return out->value = factor * x; },
                                       &seen, 3);
    ASSERT_TRUE(hook);
    EXPECT_EQ(hook(7), 21);
    EXPECT_EQ(seen, 21);
    // Assigning a plain function replaces the bound one along with its values: 4 gives -4, with no
    // factor applied.
    hook = [](int x) { return -x; };
    EXPECT_EQ(hook.function()(4), -4);
    hook = nullptr;
    EXPECT_FALSE(hook);
}
