// Drawing a stored case: the pattern run again (engine, layout, fit through the hooks), the
// rows drawn in layout order with rounded free lengths and their head offsets, the rows put
// in height order, the section form's boxes and grids, the case record's theta and scaffold
// area, the CAD texts, and the close of the case.
//
// Hand computation: anchor direction u = (0.8, -0.6); frame section 300 × 300 mm under every
// head, no back-fill: head offset J = 0.3. Layout order: row A head (22, 7) with raw free length
// 5.2, row B head (20, 10) with 4.1. Unit 0.5: A 0.3 + 5.2 = 5.5 stays 5.5; B 0.3 + 4.1 = 4.4
// → 4.5, below the minimum 5.0 → 5.0 and flagged. La = 3.0: L = 8.5 and 8.0. Row A's free
// length runs from S0 = (22, 7) - 0.3u = (21.76, 7.18) to S0 + 5.5u = (26.16, 3.88). Height
// order: B (y 10) before A (y 7).
#include "drawing/casedraw.h"

#include "drawing_support.h"
#include "fakes/fakeanccalc.h"
#include "layout/casepipeline.h"
#include "layout/search.h"
#include "layout/storedcase.h"

#include "testsupport.h"

#include <cmath>
#include <functional>
#include <type_traits>

using namespace drawing;
using namespace drawtest;

// The drawing of a computed case, its hooks and the computation it draws read a const design:
// a write into the design from any of them does not compile.
static_assert(std::is_invocable_v<decltype(&Draw_Kekka), const Design&, CaseCanvas&, const CaseDrawArgs&,
                                  const CaseDrawHooks&, DrawnCase&>);
static_assert(std::is_same_v<decltype(CaseDrawHooks::layoutCase),
                             DisplayHook<void(const Design&, layout::CaseWork&)>>);
static_assert(
    std::is_same_v<decltype(CaseDrawHooks::fitBodies),
                   DisplayHook<int16_t(const Design&, const CaseFitInput&, const KekkaRecord&, CaseBodies&)>>);
// A hook is a function without captures: a lambda that captures (a window's design, the window)
// is no hook (the ctests const_display_* plant such hooks and bindings).
static_assert(!std::is_convertible_v<decltype([p = static_cast<Design*>(nullptr)](draw::DrawSurface&) {
                                         p->CaseValid = 1;
                                     }),
                                     decltype(CaseDrawHooks::recogniseStrata)>);
static_assert(std::is_convertible_v<decltype([](draw::DrawSurface&) {}), decltype(CaseDrawHooks::recogniseStrata)>);
static_assert(std::is_invocable_v<decltype(&FitCaseBodies), const Design&, const CaseFitInput&, const KekkaRecord&,
                                  CaseBodies&>);
[[maybe_unused]] constexpr bool (*kComputesFromAConstDesign)(const Design&, int, float, int16_t, float,
                                                             const layout::CaseSteps&, layout::StoredCase&) =
    &layout::ComputeStoredCase;
static_assert(std::is_invocable_v<decltype(&layout::SetUpCase), const Design&, layout::SearchData&, double, int16_t,
                                  double>);
static_assert(std::is_invocable_v<decltype(&layout::LayOutCase), const Design&, layout::SearchData&,
                                  const layout::CaseSteps&, layout::CaseRun&>);
static_assert(std::is_invocable_v<decltype(&layout::DesignCase), const Design&, layout::SearchData&, layout::CaseRun&>);

namespace {

struct FormSpy : CaseFormSink {
    std::vector<CaseGridValues> grids;
    double La = -1, pitch = -1;
    int32_t LaColor = -1;
    int32_t rowsColor = -1;
    void ShowCaseGrids(const CaseGridValues& v) override { grids.push_back(v); }
    void ShowBondLength(double v, int32_t color) override { La = v, LaColor = color; }
    void ShowVerticalPitch(double v) override { pitch = v; }
    void ShowRowCountColor(int32_t color) override { rowsColor = color; }
};

KekkaRecord result(float La)
{
    KekkaRecord r;
    r.setBondLength(La);
    r.setInclination(36.9f);
    r.setTd(250.0f);
    r.setHorizontalSpacing(2.5f);
    r.setCaptionPrefix(QStringLiteral("ＳＥＥＥアンカー"));
    r.setProductName(QStringLiteral("タイプＦ"));
    r.setTendonName(QStringLiteral("F100"));
    return r;
}

struct CaseBench : Bench {
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    FormSpy form;
    CaseDrawHooks hooks;
    DrawnCase drawn;
    DisplayValue<int> fits = 0;

    explicit CaseBench(int results = 2)
    {
        slipFallsRight(false);
        design.AncEngine = anc;
        han->setType(1);
        anc->limits.setFreeLengthMin(5.0f);
        anc->limits.setFreeLengthMax(45.0f);
        anc->limits.setBondLengthMax(10.0f);
        Ostrel16::FakeAncCalc::CaseScript script;
        for (int k = 0; k < results; ++k)
            script.results.push_back(result(3.0f));
        anc->scriptCase(script);
        design.Results.KekkaList = {result(3.0f), result(3.0f)};
        design.Results.CaseRowFreeLengths.resize(3);
        design.FreeLenRoundMode = 0;
        design.VPitchMode = 0;
        design.VPitchFactor = 1.2;
        design.ThetaMode = 0;
        design.ThetaValue = 31.5;
        hooks.fillForm = true;
        hooks.layoutCase = [](const Design&, layout::CaseWork& w) {
            w.RowsPlaced = 2;
            w.AnchorAngle = std::atan2(-0.6, 0.8);
            const PointXY heads[] = {{22, 7}, {20, 10}};
            const double raw[] = {5.2, 4.1};
            for (size_t i = 0; i < 2; ++i) {
                w.RowHeadPoints[i] = w.RowHeadPointsSorted[i] = heads[i];
                w.RowFreeLengths[i] = raw[i];
                w.RowSlipAngles[i] = 30.0 + static_cast<double>(i);
                w.HaichiWorkArrays[i] = {heads[i].X, heads[i].Y, 0.0, 0};
            }
            w.GroupCounts[0] = 2;
            w.KouzoubutsuList[0] = {heads[0], heads[1]};
        };
        hooks.fitBodies = decltype(hooks.fitBodies)::bind([](DisplayValue<int>* count, const Design&, const CaseFitInput& in,
                                                             const KekkaRecord&, CaseBodies& out) {
            ++count->value;
            EXPECT_EQ(in.CurrentSpec, 1); // result 1 of a case with two results
            EXPECT_EQ(in.Counts[0], 2);
            out.RowSections[1] = out.RowSections[2] = {300, 300};
            out.Groups[0] = {0.5, 0.5, 300.0f, 300.0f, QString(), {3.0, 2.5}};
            out.FitResult = 0;
            return int16_t(0);
        }, &fits);
    }
    bool draw(bool noGrids = false)
    {
        return show(Draw_Kekka(design, canvas, CaseDrawArgs{1, 2.5f, 2, 36.87f, noGrids}, hooks, drawn));
    }
    // The section form as the screen shows it after a drawing.
    bool show(bool drew)
    {
        if (drew)
            ShowCaseForm(form, drawn.Form);
        return drew;
    }
};

int linesOfColor(const std::vector<WorldLine>& lines, int32_t color)
{
    int n = 0;
    for (const auto& l : lines)
        n += l.color == color ? 1 : 0;
    return n;
}

} // namespace

TEST(CaseDraw, TwoRowsDrawnOrderedAndShown)
{
    CaseBench b;
    b.cadMode(true);
    AncDesignRecord in;
    b.anc->onCalculate = [&in](AncDesignRecord& given) { in = given; };
    const QByteArray recordBefore = b.design.AncInput.fileImage();
    const KekkaRecord resultBefore = b.design.Results.KekkaList[1];
    ASSERT_TRUE(b.draw());

    // The engine ran the pattern: spacing, rows, inclination "0.0", pitch 1, vertical spacing
    // 1.2 × 2.5, theta; the design keeps its own record.
    EXPECT_EQ(b.design.AncInput.fileImage(), recordBefore);
    EXPECT_EQ(in.horizontalSpacing(), 2.5f);
    EXPECT_EQ(in.rows(), 2);
    EXPECT_EQ(in.inclination(), 36.9f);
    EXPECT_EQ(in.inclinationEnd(), 36.9f);
    EXPECT_EQ(in.inclinationPitch(), 1.0f);
    EXPECT_DOUBLE_EQ(in.verticalSpacing(), 3.0);
    EXPECT_EQ(in.slipGradient(), 31.5f);
    EXPECT_EQ(b.fits, 1);

    // Screen: per row a free-length line and the four edges of the bond body (blue), and the
    // four edges of the frame piece under the head (dark red).
    const auto lines = worldLines(b.surface);
    EXPECT_EQ(linesOfColor(lines, 0xFF0000), 10);
    EXPECT_EQ(linesOfColor(lines, 0x6000BF), 8);
    expectNear(lines[0].a, 21.76, 7.18, "row A free length start");
    expectNear(lines[0].b, 26.16, 3.88, "row A free length end");

    // Height order and the rounded, raised free lengths.
    const auto& w = b.drawn.Case.Work;
    EXPECT_EQ(b.drawn.RowsDrawn, 2);
    EXPECT_EQ(w.HaichiDanCount, 2);
    EXPECT_DOUBLE_EQ(w.RowFreeLengths[0], 5.0);
    EXPECT_DOUBLE_EQ(w.RowFreeLengths[1], 5.5);
    EXPECT_DOUBLE_EQ(w.RowTotalLengths[0], 8.0);
    EXPECT_DOUBLE_EQ(w.RowTotalLengths[1], 8.5);
    EXPECT_EQ(w.MinFreeFlags[0], 1);
    EXPECT_EQ(w.MinFreeFlags[1], 0);
    EXPECT_DOUBLE_EQ(w.RowSlipAngles[0], 31.0);
    EXPECT_EQ(w.RowHeadPointsSorted[0], (PointXY{22, 7})); // layout order kept
    EXPECT_EQ(w.RowHeadPoints[0], (PointXY{}));            // first copy cleared at the close
    EXPECT_EQ(w.RowsPlaced, 0);
    const auto& completed = b.drawn.Result.RowFreeLengths;
    EXPECT_DOUBLE_EQ(completed[0], 5.0);
    EXPECT_DOUBLE_EQ(completed[1], 5.5);
    EXPECT_EQ(b.design.Results.CaseRowFreeLengths[1], AncRowFreeLengths{}); // the stored ones stay
    EXPECT_DOUBLE_EQ(w.FreeLenRoundUnitInForce, 0.5);
    EXPECT_EQ(b.design.FreeLenRoundUnit, 0.0); // the user's value stays

    // The case's θ and scaffold area, the stored result as it was, and the section form.
    EXPECT_DOUBLE_EQ(b.drawn.Theta, 31.5);
    EXPECT_DOUBLE_EQ(b.drawn.ScaffoldArea, 0.0);
    EXPECT_TRUE(b.design.Results.KekkaList[1] == resultBefore);
    EXPECT_EQ(b.form.La, 3.0);
    EXPECT_EQ(b.form.LaColor, 0);
    EXPECT_DOUBLE_EQ(b.form.pitch, 3.0);
    ASSERT_EQ(b.form.grids.size(), 1u);
    const auto& g = b.form.grids[0];
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_EQ(g.rows[0].lfColor, 0xFF0000); // raised: blue
    EXPECT_EQ(g.totals[1][0].toString(), QStringLiteral("42.00")); // 10.5 × 10 / 2.5
    EXPECT_EQ(g.totals[1][1].toString(), QStringLiteral("66.00")); // 16.5 × 10 / 2.5
    EXPECT_EQ(g.totals[1][2].toString(), QStringLiteral("角度固定"));

    // CAD texts: three dimensions per row, a row number per row, one inclination mark and the
    // leader on the last row of the height order (row A, the lower head).
    const auto& n = b.cadState.notes;
    EXPECT_EQ(n.CadSizeLineList->count(), 6);
    ASSERT_EQ(n.CadFontList->count(), 2);
    // Row number of row B: T = (20, 10) + (3 + 5 - 0.3 + 0.3)u = (26.4, 5.2).
    EXPECT_NEAR(n.CadFontList->item(1)->X(), 26.4, 1e-9);
    EXPECT_NEAR(n.CadFontList->item(1)->y(), 5.2, 1e-9);
    EXPECT_EQ(n.CadAngleList->count(), 1);
    ASSERT_EQ(n.CadArrowList->count(), 1);
    // Row A: T = (22, 7) + (3 + 5.5 - 0.3 + 0.3)u = (28.8, 1.9); the leader 0.8 beyond.
    EXPECT_NEAR(n.CadArrowList->item(1)->X(), 28.8 + 0.64, 1e-9);
    EXPECT_NEAR(n.CadArrowList->item(1)->y(), 1.9 - 0.48, 1e-9);
    EXPECT_EQ(n.CadArrowList->item(1)->offsetY(), 2.0);

    // Both engines closed their case run, the reaction-body engine with its own type number
    // of the design record's type (code 0, cast-in-place frames: type 1).
    EXPECT_EQ(b.anc->count("EndCaseRun"), 1);
    ASSERT_EQ(b.han->endedRuns.size(), 1u);
    EXPECT_EQ(b.han->endedRuns[0], 1);
}

TEST(CaseDraw, OutsideCadModeAndWithoutGrids)
{
    CaseBench b;
    b.cadMode(false);
    ASSERT_TRUE(b.draw(true));
    EXPECT_TRUE(b.form.grids.empty()); // noGrids leaves the grids alone
    EXPECT_EQ(b.form.La, 3.0);         // the boxes still show the case
    const auto& n = b.cadState.notes;
    EXPECT_EQ(n.CadSizeLineList->count() + n.CadFontList->count() + n.CadArrowList->count()
                  + n.CadAngleList->count(),
              0);
    // No entity reaches the CAD control; it is only told layer 5 by the bodies at the heads,
    // which select it in every mode.
    for (const QString& call : b.cad.calls())
        EXPECT_EQ(call, QStringLiteral("SetCurrentLayer 5"));
    EXPECT_TRUE(b.cad.allEntities().empty());
}

TEST(CaseDraw, HeadOffsetWithTheRegisteredPlateThickness)
{
    // The registered thickness of the drawn specification (result 1: entry 2) raises every
    // head when that option is on; an entry never given a thickness, or no entry at all, adds
    // nothing (never -32.768 m).
    struct Case {
        const char* what;
        int16_t option;
        int entries;
        int16_t thickness;
        double J;
    };
    const Case cases[] = {
        {"option off", 0, 2, 20, 0.3},
        {"option on, 20 mm", -1, 2, 20, 0.32},
        {"option on, thickness never entered", -1, 2, -32768, 0.3},
        {"option on, no entry for the tendon specification", -1, 1, 20, 0.3},
    };
    for (const Case& c : cases) {
        CaseBench b;
        b.design.ThicknessOther = c.option;
        b.design.ThicknessList = std::make_shared<CDataThicknessList>();
        for (int k = 0; k < c.entries; ++k)
            b.design.ThicknessList->AddNew()->setThickness(c.thickness);
        ASSERT_TRUE(b.draw()) << c.what;
        EXPECT_NEAR(b.drawn.HeadOffsets[0], c.J, 1e-12) << c.what;
        EXPECT_NEAR(b.drawn.HeadOffsets[1], c.J, 1e-12) << c.what;
    }
}

TEST(CaseDraw, NoResultAndBadIndex)
{
    // The engine returns nothing: no anchor, no body, no fit; the grids show the raw free
    // lengths with zero anchor lengths.
    CaseBench b(0);
    b.cadMode(false);
    ASSERT_TRUE(b.draw());
    EXPECT_EQ(b.fits, 0);
    EXPECT_TRUE(worldLines(b.surface).empty());
    ASSERT_EQ(b.form.grids.size(), 1u);
    const auto& g = b.form.grids[0];
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(g.rows[0].lf, 4.1); // height order: (20, 10) first
    EXPECT_DOUBLE_EQ(g.rows[0].L, 0.0);

    // An index that names no result draws nothing and leaves the engines alone.
    CaseBench c;
    EXPECT_FALSE(Draw_Kekka(c.design, c.canvas, CaseDrawArgs{5, 2.5f, 2, 36.87f, false}, c.hooks, c.drawn));
    EXPECT_TRUE(c.anc->calls.empty());
    EXPECT_TRUE(worldLines(c.surface).empty());
}

TEST(CaseDraw, EqualHeightsAreExchangedWhenCompared)
{
    CaseBench b;
    b.hooks.layoutCase = [](const Design&, layout::CaseWork& w) {
        w.RowsPlaced = 2;
        w.AnchorAngle = std::atan2(-0.6, 0.8);
        w.RowHeadPoints[0] = w.RowHeadPointsSorted[0] = {10, 5};
        w.RowHeadPoints[1] = w.RowHeadPointsSorted[1] = {30, 5};
        w.RowFreeLengths[0] = 6.0;
        w.RowFreeLengths[1] = 7.0;
        w.GroupCounts[0] = 2;
    };
    ASSERT_TRUE(b.draw());
    // Free lengths 6.5 and 7.5 (0.3 + raw, up to 0.5) exchanged with their rows.
    EXPECT_DOUBLE_EQ(b.drawn.Case.Work.RowFreeLengths[0], 7.5);
    EXPECT_DOUBLE_EQ(b.drawn.Case.Work.RowFreeLengths[1], 6.5);
}

TEST(CaseDraw, TheRowsBoxTurnsRedWhenTheRangesTookFewerRowsThanThePattern)
{
    // The layout places two rows; a pattern of two shows its rows in black, one of three in red.
    const struct {
        int16_t rows;
        int32_t color;
    } cases[] = {{2, 0}, {3, 255}};
    for (const auto& c : cases) {
        CaseBench b;
        ASSERT_TRUE(b.show(Draw_Kekka(b.design, b.canvas, CaseDrawArgs{1, 2.5f, c.rows, 36.87f, false}, b.hooks, b.drawn)));
        EXPECT_EQ(b.form.rowsColor, c.color) << c.rows;
    }
}
