// Copies, defaults and the values the engine derives from its section objects.
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/vberror.h"
#include "records/haninputset.h"

#include <gtest/gtest.h>

using namespace Pavek16;

namespace {

TEST(SectionObjects, FrameListCopyIsDeepAndSetItemTakesTheObject)
{
    GenbaFrameList list;
    auto frame = std::make_shared<GenbaFrame>();
    auto d = std::make_shared<Danmen>();
    d->setSectionValue1(300);
    d->TekkinRange()->setRebarValue2(6);
    frame->DanmenList()->Add(d);
    frame->DanmenCommon()->setCommonValue1(50);
    list.Add(frame);

    GenbaFrameList copy;
    copy.Copy(list);
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_NE(copy.Item(1), frame);
    EXPECT_NE(copy.Item(1)->DanmenList()->Item(1), d);
    EXPECT_EQ(copy.Item(1)->DanmenList()->Item(1)->SectionValue1(), 300);
    EXPECT_EQ(copy.Item(1)->DanmenList()->Item(1)->TekkinRange()->RebarValue2(), 6);
    EXPECT_EQ(copy.Item(1)->DanmenCommon()->CommonValue1(), 50.0f);
    d->setSectionValue1(400);
    EXPECT_EQ(copy.Item(1)->DanmenList()->Item(1)->SectionValue1(), 300);

    auto other = std::make_shared<GenbaFrame>();
    copy.SetItem(1, other);
    EXPECT_EQ(copy.Item(1), other);
    EXPECT_THROW(copy.SetItem(2, other), vb::VbError);
    EXPECT_THROW(copy.SetItem(1, nullptr), vb::VbError);
}

TEST(SectionObjects, PerformanceCoefficientsResetAndCopy)
{
    SeinouKeisuu s;
    EXPECT_EQ(s.DesignStrength(), -1e38f);
    s.Reset();
    EXPECT_EQ(s.DesignStrength(), 24.0f);
    EXPECT_EQ(s.CrackWidthFactorType(), 0);
    EXPECT_EQ(s.GammaKeisuu()->Gamma1(1), 1.3f);
    EXPECT_EQ(s.GammaKeisuu()->Gamma6(3), 1.3f);
    SeinouKeisuu t;
    const GammaKeisuuPtr own = t.GammaKeisuu();
    t.CopyFrom(s);
    EXPECT_EQ(t.GammaKeisuu(), own); // copied into its own object
    EXPECT_EQ(t.GammaKeisuu()->Gamma5(1), 1.1f);
    EXPECT_EQ(t.SeinouText2(), QStringLiteral("SD345"));
}

TEST(SectionObjects, BackfillThicknessAndHeadOffset)
{
    Uragome u;
    EXPECT_EQ(u.HeadOffsetM(), 0);
    u.setUseBackfill(-1);
    u.setBackfillValue6(-1);
    struct Case {
        int16_t direct, cls, cm;
        int16_t expected;
    } cases[] = {{0, 0, 0, 5}, {0, 1, 0, 10}, {0, 7, 0, 70}, {0, 8, 0, 0}, {-1, 3, 25, 25}};
    for (const Case& c : cases) {
        u.setBackfillThicknessDirect(c.direct);
        u.setBackfillThicknessClass(c.cls);
        u.setBackfillThickness(c.cm);
        EXPECT_EQ(u.ResolvedThicknessCm(), c.expected);
        EXPECT_DOUBLE_EQ(u.HeadOffsetM(), c.expected / 100.0);
    }
    u.setBackfillValue7(1);
    u.setBackfillValue8(120);
    EXPECT_DOUBLE_EQ(u.HeadOffsetM(), 0.12);
    // A given offset that was never entered adds nothing.
    u.setBackfillValue8(-32768);
    EXPECT_DOUBLE_EQ(u.HeadOffsetM(), 0.0);
    u.setBackfillValue8(120);

    Uragome fresh;
    const auto list = fresh.BackfillList1();
    fresh.CopyFrom(u);
    EXPECT_EQ(fresh.BackfillList1(), list);
    EXPECT_EQ(fresh.BackfillValue8(), 120);
    fresh.Reset();
    EXPECT_EQ(fresh.BackfillValue8(), -32768);
    EXPECT_EQ(fresh.BackfillList3()->Count(), 5);
}

TEST(SectionObjects, InputSetCopiesValuesIntoItsOwnObjects)
{
    HanInputSet a, b;
    a.TekkinRange()->setRebarValue1(3);
    a.SeinouKeisuu()->Reset();
    a.Uragome()->setUseBackfill(-1);
    const TekkinRangePtr own = b.TekkinRange();
    b.CopyFrom(a);
    EXPECT_EQ(b.TekkinRange(), own);
    EXPECT_EQ(b.TekkinRange()->RebarValue1(), 3);
    EXPECT_EQ(b.SeinouKeisuu()->DesignStrength(), 24.0f);
    EXPECT_EQ(b.Uragome()->UseBackfill(), -1);
    EXPECT_THROW(b.setGenbaFrame(nullptr), vb::VbError);
}

} // namespace

namespace {

// A new design's performance coefficients hold the engine's defaults, so that a limit-state
// frame of a new design can be designed without opening the settings first.
TEST(SectionObjects, ANewDesignStartsWithTheDefaultCoefficients)
{
    Design d;
    ResetDesignData(d);
    const SeinouKeisuu& s = *d.HanSectionObjects.SeinouKeisuu;
    SeinouKeisuu defaults;
    defaults.Reset();
    EXPECT_EQ(s.DesignStrength(), defaults.DesignStrength());
    EXPECT_EQ(s.RebarYieldStrength(), defaults.RebarYieldStrength());
    EXPECT_EQ(s.CrackWidthFactorType(), defaults.CrackWidthFactorType());
    EXPECT_EQ(s.ShearRebarStressLimit(), defaults.ShearRebarStressLimit());
    for (int i = 1; i <= 2; ++i)
        EXPECT_EQ(s.GammaKeisuu()->Gamma5(i), defaults.GammaKeisuu()->Gamma5(i));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(s.GammaKeisuu()->Gamma6(i), defaults.GammaKeisuu()->Gamma6(i));

    // A limit-state frame fit with the new design's coefficients finds a section.
    HanCalc calc;
    calc.SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
    HanDesignRecord record;
    HanAuxRecord aux;
    calc.ResetRecords(record, aux);
    record.setDesignMethod(0);
    HanInputSet set;
    set.GenbaFrame()->CopyFrom(*calc.GetFrameList()->Item(1));
    set.SeinouKeisuu()->CopyFrom(s);
    FitFrameRecord in, out;
    for (int i = 0; i < 2; ++i) {
        in.setPitches(i, 2.5f);
        in.setSpans(i, 3);
        in.setOverhangA(i, 1.0f);
        in.setOverhangB(i, 1.0f);
    }
    in.setTd(200);
    calc.FitFrame(record, aux, in, set, out);
    EXPECT_EQ(out.Found(), -1);
    EXPECT_TRUE(calc.lastChecks().has(CheckKind::FlexuralSafety));
    EXPECT_TRUE(calc.lastChecks().ok());
}

} // namespace
