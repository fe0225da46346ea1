// The hand-overs of the result list take the figures of the ticked pattern from the design alone:
// run on the sample project and on the realistic section after a search, with the program's
// section screen open and showing another result, and with no section screen at all, each
// hand-over ("反力体範囲別計算", the cost detail, "アンカー設定へ（詳細計算）" and the anchor
// engine's report) hands on the same figures: the range window's angles and groups, the rows the
// pricing gives the cost engine, the design record of the pattern, and the design record, row
// lengths and specification of the engine's report. With the screen, each hand-over reaches it
// as the program's result list does (the session's section host), and the screen then shows the
// pattern handed over with the figures the hand-over computed: its number, θ, scaffold area,
// vertical spacing and every row's free length, length and slip angle. The angles and the
// record are also checked against figures worked out by hand.
#include "../../layout/layout_support.h"
#include "realisticscreen.h"
#include "screenstandins.h"
#include "scriptedkekkahost.h"

#include "autodesign/flow.h"
#include "fakes/fakecost.h"
#include "layout/search.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "projectfile/projectfile.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "results/resultgrid.h"
#include "sessionrig.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// What one hand-over handed on, as bytes to compare.
struct Figures {
    QByteArray range;    // the range window's source
    QByteArray priced;   // the anchor rows of every cost calculation
    QByteArray record;   // the design record after the hand-over
    QByteArray report;   // the engine report's record, specification, lengths and output
    QByteArray shown;    // after each hand-over: the result shown and the case it shows
    std::vector<double> lengths;
    bool operator==(const Figures&) const = default;
};

template <typename T> void put(QByteArray& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), static_cast<qsizetype>(sizeof(v)));
}

void putRows(QByteArray& out, const Ostrel16::GaisanInput& in)
{
    for (int i = 1; i <= 30; ++i)
        put(out, in.anc(i));
}

// Result number `number` (from 1) showing case `c` with its first `rows` rows.
void putShown(QByteArray& out, int32_t number, const layout::StoredCase& c, int rows)
{
    put(out, number);
    put(out, c.Theta);
    put(out, c.ScaffoldArea);
    put(out, c.VerticalPitch);
    put(out, rows);
    const layout::CaseWork& w = c.Case.Work;
    for (size_t i = 0; i < static_cast<size_t>(rows) && i < w.RowFreeLengths.size(); ++i) {
        put(out, w.RowFreeLengths[i]);
        put(out, w.RowTotalLengths[i]);
        put(out, w.RowSlipAngles[i]);
    }
}

// The design after a search, with the scripted cost engines, the result list loaded and a host
// that records what reaches it.
struct Searched {
    std::function<bool(Design&)> build;
    Design* d = nullptr;
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    std::shared_ptr<Ostrel16::FakeAncDB> db = std::make_shared<Ostrel16::FakeAncDB>();
    results::KekkaForm form;
    testsupport::ScriptedKekkaHost host;
    standins::AllInstalled screens;
    msg::ScriptedMessages messages;
    Figures seen;

    void prepare(Design& design)
    {
        d = &design;
        ASSERT_TRUE(layouttest::bridge());
        ASSERT_TRUE(layout::Calc_AllCases(design).Error.isEmpty());
        ASSERT_GT(design.Results.KekkaCount, 4);
        design.NewGaisanCalc = [this] { return calc; };
        design.NewAncDB = [this] { return db; };
        calc->onCalc = [this](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput& in) { putRows(seen.priced, in); };
        db->onCalc = [this](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput& in) { putRows(seen.priced, in); };
        host.showHanRept = [this](int16_t pattern, hanrept::DetailSource& s) {
            put(seen.range, pattern);
            put(seen.range, s.FaceAngles);
            put(seen.range, s.AttachAngles);
            put(seen.range, s.HanGroupCount);
            for (const Pavek16::HanGroupRecord& g : s.HanGroups) {
                seen.range.append(g.fileImage());
                for (int32_t m : g.Members)
                    put(seen.range, m);
            }
        };
        screens.anchor.reports = [this](const Ostrel16::AncCalc&, const AncDesignRecord& record, int16_t spec,
                                        const std::vector<double>& lengths, int16_t output) {
            seen.report.append(record.fileImage());
            put(seen.report, spec);
            put(seen.report, output);
            seen.lengths = lengths;
        };
        form.Load(design, true);
    }
    void tick(int idx)
    {
        for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row)
            if (form.SpreadBaseList.text(results::col::ResultIndex, row) == QString::number(idx)) {
                if (!form.SpreadBaseList.checked(row))
                    form.ClickCheckBox(row);
                return;
            }
        ADD_FAILURE() << "no row shows result " << idx;
    }
    // Each hand-over of result idx, `before` run before each and `after` after each; the design
    // record after the detailed design's.
    Figures handOver(int idx, const std::function<void()>& before, const std::function<void(int)>& after)
    {
        seen = {};
        tick(idx);
        const auto next = [&before] {
            if (before)
                before();
        };
        next();
        results::Hanryokutai(form, *d, host);
        after(idx);
        next();
        results::Gaisan(form, *d, commands::CostWorkKind::Anchor, host);
        after(idx);
        next();
        messages.queue(msg::vbYes);
        results::SettingAnchor(form, *d, host);
        seen.record.append(d->AncInput.fileImage());
        after(idx);
        next();
        results::AnchorReport(form, *d, commands::EngineReportOutput::Preview, host);
        after(idx);
        return seen;
    }
    // Without a screen: after each hand-over, the figures of the pattern as the hand-overs
    // compute them, as a screen showing it would show them.
    Figures handOver(int idx)
    {
        return handOver(idx, {}, [this](int i) {
            const auto c = std::make_unique<layout::StoredCase>();
            ASSERT_TRUE(layout::ComputeStoredCase(*d, i, *c));
            putShown(seen.shown, i + 1, *c, c->Case.Work.RowsPlaced);
        });
    }
};

bool buildSample(Design& d)
{
    layouttest::attachEngines(d);
    ResetNewDesign(d);
    return projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded;
}

// The figures of results `picks` with the program's section screen open on the design, made to
// show result `shown` before each hand-over and reached by the hand-overs through the session as
// in the program, and without a screen.
void compareWithAndWithoutScreen(const std::function<bool(Design&)>& build, const std::vector<int>& picks, int shown)
{
    std::vector<Figures> withScreen, without;
    {
        ASSERT_TRUE(layouttest::bridge());
        auto d = std::make_unique<Design>();
        ASSERT_TRUE(build(*d));
        shell::ProgramState state;
        state.WindowSizes = {0, 8895, 12630, 0};
        Searched s;
        s.prepare(*d);
        testsupport::TestSession program(*d);
        auto screen = std::make_unique<shellui::SectionScreen>(*d, state);
        screen->Session = &program.session;
        screen->ShowModeless();
        ASSERT_TRUE(screen->window());
        autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*screen->window());
        ASSERT_NE(parts, nullptr);
        // The result list's way to the screen: the session's section host shows the result.
        s.host.showOnSection = [&program](int16_t index) { program.session.SectionHost().ShowResult(index); };
        for (int idx : picks)
            withScreen.push_back(s.handOver(
                idx, [&] { parts->flow().Index_Set(static_cast<int16_t>(shown)); },
                [&](int) {
                    const drawing::DrawnCase& drawn = parts->Drawn();
                    putShown(s.seen.shown, parts->flow().pane.Counter[1], drawn, drawn.RowsDrawn);
                }));
        s.host.showOnSection = nullptr;
        screen->Unload();
    }
    {
        auto d = std::make_unique<Design>();
        ASSERT_TRUE(build(*d));
        Searched s;
        s.prepare(*d);
        for (int idx : picks)
            without.push_back(s.handOver(idx));
    }
    ASSERT_EQ(withScreen.size(), without.size());
    for (size_t k = 0; k < picks.size(); ++k) {
        const Figures& a = withScreen[k];
        EXPECT_FALSE(a.range.isEmpty() || a.priced.isEmpty() || a.record.isEmpty() || a.report.isEmpty())
            << "result " << picks[k];
        EXPECT_EQ(a.range, without[k].range) << "range window, result " << picks[k];
        EXPECT_EQ(a.priced, without[k].priced) << "priced rows, result " << picks[k];
        EXPECT_EQ(a.record, without[k].record) << "design record, result " << picks[k];
        EXPECT_EQ(a.report, without[k].report) << "engine report, result " << picks[k];
        EXPECT_EQ(a.shown, without[k].shown) << "the screen does not show the pattern handed over, result "
                                             << picks[k];
    }
}

} // namespace

TEST(HandOverFigures, TheSameWithAndWithoutTheSectionScreenOnTheRealisticSection)
{
    compareWithAndWithoutScreen(
        [](Design& d) {
            layouttest::buildRealistic(d);
            return true;
        },
        {0, 3, 7}, 5);
}

TEST(HandOverFigures, TheSameWithAndWithoutTheSectionScreenWithScaffolding)
{
    compareWithAndWithoutScreen(
        [](Design& d) {
            layouttest::buildRealistic(d, -1.0);
            d.CostSettings.setScaffoldOn(-1);
            d.CostSettings.setScaffoldWidth(1.5);
            d.CostSettings.setScaffoldHeight(1.0);
            return true;
        },
        {2, 9}, 4);
}

TEST(HandOverFigures, TheSameWithAndWithoutTheSectionScreenOnTheSample)
{
    compareWithAndWithoutScreen(buildSample, {1, 13, 40}, 20);
}

// On the realistic section: both ranges lie on ground faces rising 10 m over 20 m (ground points
// 4–5, (32, 110)–(52, 120), and the chord of points 2–3, (10, 100)–(30, 110)), so each face angle
// is atan(10 / 20) = 26.565°, 26.6 to 0.1°, and the attachment angle of anchors at α is
// 90 − (α + 26.6). The design record handed on holds the pattern (a, rows, α, the vertical
// spacing VPitchFactor · a or the fixed one); the report's lengths are La + lf of each row.
TEST(HandOverFigures, TheRangeAnglesDesignRecordAndLengthsByHand)
{
    Design d;
    ASSERT_TRUE(layouttest::bridge());
    layouttest::buildRealistic(d);
    Searched s;
    s.prepare(d);
    const int idx = 3;
    std::array<double, 11> face{}, attach{};
    s.host.showHanRept = [&](int16_t, hanrept::DetailSource& src) {
        std::copy(src.FaceAngles.begin(), src.FaceAngles.end(), face.begin());
        std::copy(src.AttachAngles.begin(), src.AttachAngles.end(), attach.begin());
    };
    s.handOver(idx);
    const KekkaRecord& m = d.Results.KekkaMasterList[static_cast<size_t>(idx)];
    const double alpha = vb::CDbl(vb::Format(m.inclination(), QStringLiteral("0.0")));
    EXPECT_DOUBLE_EQ(face[0], 26.6);
    EXPECT_DOUBLE_EQ(face[1], 26.6);
    EXPECT_NEAR(attach[0], 90 - (alpha + 26.6), 1e-9);
    EXPECT_NEAR(attach[1], 90 - (alpha + 26.6), 1e-9);

    const AncDesignRecord& r = d.AncInput;
    EXPECT_FLOAT_EQ(r.horizontalSpacing(), m.horizontalSpacing());
    EXPECT_EQ(r.rows(), m.rows());
    EXPECT_FLOAT_EQ(r.inclination(), static_cast<float>(alpha));
    const double pitch = d.VPitchMode != 0 ? d.VPitchFixed : d.VPitchFactor * m.horizontalSpacing();
    EXPECT_NEAR(r.verticalSpacing(), pitch, 1e-4);
    EXPECT_EQ(r.verticalGiven(), -1);

    const KekkaRecord& k = d.Results.KekkaList[static_cast<size_t>(idx)];
    const AncRowFreeLengths& lf = d.Results.CaseRowFreeLengths[static_cast<size_t>(idx)];
    ASSERT_GE(s.seen.lengths.size(), static_cast<size_t>(m.rows()));
    int placed = 0;
    for (int i = 0; i < m.rows(); ++i) {
        if (lf[static_cast<size_t>(i)] <= 0)
            continue;
        ++placed;
        EXPECT_NEAR(s.seen.lengths[static_cast<size_t>(i)], k.bondLength() + lf[static_cast<size_t>(i)], 1e-6) << i;
    }
    EXPECT_GT(placed, 0);
}
