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
#include "resultlist_support.h"
#include "realisticscreen.h"
#include "screenstandins.h"
#include "scriptedkekkahost.h"

#include "autodesign/flow.h"
#include "design/anchorcalc.h"
#include "design/singlerun.h"
#include "engines/anchor/calcrunner.h"
#include "fakes/fakecost.h"
#include "layout/search.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "projectfile/projectfile.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "results/resultgrid.h"
#include "sessionrig.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"
#include "testsupport.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <memory>

namespace {

// What one hand-over handed on, as bytes to compare.
struct Figures {
    QByteArray range;    // the range window's source
    QByteArray priced;   // the anchor rows of every cost calculation
    QByteArray inUse;    // the same, only the rows the calculation prices (its anchor row count)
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

void putRows(QByteArray& out, const Ostrel16::GaisanInput& in, int rows = 30)
{
    for (int i = 1; i <= rows; ++i)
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
        const auto note = [this](const Ostrel16::GaisanMode& mode, const Ostrel16::GaisanInput& in) {
            putRows(seen.priced, in);
            put(seen.inUse, mode.anchorRowCount());
            putRows(seen.inUse, in, std::clamp<int>(mode.anchorRowCount(), 0, 30));
        };
        calc->onCalc = note;
        db->onCalc = note;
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
    void tick(int idx) { resultlisttest::tickResult(form, idx); }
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
    // Without a screen (`before` run before each hand-over): after each hand-over, the figures
    // of the pattern as the hand-overs compute them, as a screen showing it would show them.
    Figures handOver(int idx, const std::function<void()>& before = {})
    {
        return handOver(idx, before, [this](int i) {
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

namespace {

// The search's per-tendon records and count, as bytes.
QByteArray searchRecords(const Design& d)
{
    QByteArray out;
    put(out, d.AncRecordCount);
    for (const AncTendonResult& r : d.AncRecords)
        out.append(r.fileImage());
    return out;
}

// The search's results (every list of every result), as bytes.
QByteArray dumpResults(const Design& d)
{
    QByteArray out;
    const CaseResults& r = d.Results;
    put(out, r.KekkaCount);
    for (int k = 0; k < r.KekkaCount; ++k) {
        const CaseResult c = r.At(k);
        out.append(c.Record.fileImage());
        out.append(c.Cost.fileImage());
        put(out, c.RowFreeLengths);
        put(out, c.StrataLengths);
        for (const auto& g : c.HanGroups)
            out.append(g.fileImage());
        put(out, c.GroupRows);
    }
    for (const KekkaRecord& m : r.KekkaMasterList)
        out.append(m.fileImage());
    return out;
}

// The quantity conditions after "数量計算（アンカー工）" of result idx, as their project-file bytes.
QByteArray quantityHandOver(Searched& s, int idx)
{
    s.tick(idx);
    s.host.soilDialog = [](int16_t&) { return static_cast<int16_t>(commands::SoilDialogAnswer::ToQuantity); };
    s.d->SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
    results::AncSuuryouList(s.form, *s.d, s.host);
    EXPECT_GT(s.d->SuuryouJyouken->Td(), 0.0f) << "no quantity conditions from result " << idx;
    EXPECT_GT(s.d->SuuryouJyouken->La(), 0.0) << "no quantity conditions from result " << idx;
    return testsupport::written(
        [&](int16_t f) { CDataSuuryouJyouken::Serialize(*s.d->SuuryouJyouken, f, testsupport::kSave, 0); });
}

// The result screen of the single design: 計算 → OK takes design 1.
struct TakeDesignOne : Ostrel16::IRunPresenter {
    Ostrel16::RunChoice choose(const Ostrel16::SingleRun&) override { return {Ostrel16::RunChoice::Accept, 1}; }
    void showCostList(const Ostrel16::SingleRun&, int16_t) override {}
};

// アンカー工計算 → 計算 → OK on the design's own record, with the values the sample leaves
// empty (2.5 m, 3 rows, 15° to 30° by 5°, a slip surface of 30°), as the engineer gives them.
// What the run prices for its own designs is not a hand-over's: the cost engines' notes pause.
void runSingleDesign(Searched& s)
{
    Design& d = *s.d;
    const auto calcNote = std::exchange(s.calc->onCalc, {});
    const auto dbNote = std::exchange(s.db->onCalc, {});
    QTemporaryDir folder; // the interchange file of the run
    appfolder::setAppPath(folder.path() + QStringLiteral("/"));
    AncDesignRecord& r = d.AncInput;
    if (!(r.horizontalSpacing() > 0))
        r.setHorizontalSpacing(2.5f);
    if (r.rows() <= 0)
        r.setRows(3);
    if (!(r.inclination() > 0)) {
        r.setInclination(15.0f);
        r.setInclinationEnd(30.0f);
        r.setInclinationPitch(5.0f);
    }
    if (!(r.slipGradient() > 0))
        r.setSlipGradient(30.0f);
    auto screen = std::make_shared<TakeDesignOne>();
    d.AncEngine->Run().setPresenter(screen);
    {
        anchorcalc::AnchorCalcInputs inputs;
        singlerun::AnchorCalcCommands single(d, inputs, {});
        single.Begin();
        msg::ScriptedMessages quiet;
        EXPECT_TRUE(single.cmdButton_Click(2));
        EXPECT_EQ(single.result(), singlerun::Result::Calculated);
        for (const msg::Request& m : quiet.calls())
            ADD_FAILURE() << "the single design said " << m.text.toStdString();
    }
    d.AncEngine->Run().setPresenter(nullptr);
    appfolder::setAppPath({});
    s.calc->onCalc = calcNote;
    s.db->onCalc = dbNote;
}

// The results of a search of the project saved at `path`, opened in a fresh design.
QByteArray searchedAfterReopening(const QString& path)
{
    auto d = std::make_unique<Design>();
    layouttest::attachEngines(*d);
    ResetNewDesign(*d);
    EXPECT_TRUE(projectfile::Load_AncFile(*d, path).loaded);
    msg::ScriptedMessages quiet;
    EXPECT_TRUE(layout::Calc_AllCases(*d).Error.isEmpty());
    return dumpResults(*d);
}

// Each hand-over of results 1 and k, with the single design run before it, gives the figures it
// gives in a process that never ran the single design, and the search's records stay as the
// search left them; the project saved after the single design, opened and searched in a fresh
// design, gives the results of the project saved without it byte for byte.
void compareWithAndWithoutSingleDesign(const std::function<bool(Design&)>& build, const std::vector<int>& picks)
{
    ASSERT_TRUE(layouttest::bridge());
    QTemporaryDir dir;
    const QString plainSaved = dir.path() + QStringLiteral("/plain.tw16");
    const QString singleSaved = dir.path() + QStringLiteral("/after-single.tw16");
    std::vector<Figures> plain, single;
    std::vector<QByteArray> plainQuantity, singleQuantity;
    QByteArray searchedRecords;
    {
        auto d = std::make_unique<Design>();
        ASSERT_TRUE(build(*d));
        Searched s;
        s.prepare(*d);
        searchedRecords = searchRecords(*d);
        for (int idx : picks) {
            plainQuantity.push_back(quantityHandOver(s, idx));
            plain.push_back(s.handOver(idx));
        }
        ASSERT_EQ(projectfile::Save_AncFile(*d, plainSaved), 0);
    }
    {
        auto d = std::make_unique<Design>();
        ASSERT_TRUE(build(*d));
        Searched s;
        s.prepare(*d);
        runSingleDesign(s);
        EXPECT_EQ(searchRecords(*d), searchedRecords) << "the search's records after the single design";
        for (int idx : picks) {
            runSingleDesign(s);
            singleQuantity.push_back(quantityHandOver(s, idx));
            single.push_back(s.handOver(idx, [&] { runSingleDesign(s); }));
        }
        EXPECT_EQ(searchRecords(*d), searchedRecords) << "the search's records after every hand-over";
        ASSERT_EQ(projectfile::Save_AncFile(*d, singleSaved), 0);
    }
    for (size_t k = 0; k < picks.size(); ++k) {
        SCOPED_TRACE(picks[k]);
        EXPECT_FALSE(plain[k].inUse.isEmpty() || plain[k].range.isEmpty() || plainQuantity[k].isEmpty());
        EXPECT_EQ(single[k].range, plain[k].range) << "反力体範囲別計算";
        // The rows the cost engine prices (those past a pattern's rows keep whatever was written
        // there last, and are read by no calculation).
        EXPECT_EQ(single[k].inUse, plain[k].inUse) << "priced rows (概算工事費, アンカー設定へ)";
        EXPECT_EQ(single[k].record, plain[k].record) << "アンカー設定へ: the design record";
        EXPECT_EQ(single[k].report, plain[k].report) << "engine report";
        EXPECT_EQ(singleQuantity[k], plainQuantity[k]) << "数量計算";
    }
    const QByteArray reopened = searchedAfterReopening(plainSaved);
    EXPECT_GT(reopened.size(), 1000);
    EXPECT_EQ(searchedAfterReopening(singleSaved), reopened);
}

} // namespace

TEST(HandOverFigures, TheSingleDesignChangesNoHandOverOfTheRealisticSection)
{
    compareWithAndWithoutSingleDesign(
        [](Design& d) {
            layouttest::buildRealistic(d);
            return true;
        },
        {0, 6});
}

TEST(HandOverFigures, TheSingleDesignChangesNoHandOverOfTheSample)
{
    compareWithAndWithoutSingleDesign(buildSample, {0, 13});
}
