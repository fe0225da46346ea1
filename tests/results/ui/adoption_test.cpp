// The pattern a hand-over of the result list adopts is the project's design: on the sample
// project, with the program's section screen open and its automatic design attached to the
// session, the search run through the screen's own flow and the result list opened as the
// screen opens it (the session's result list scope, the list's hand-overs through the session's
// host), each hand-over of a result that is neither the first nor the last laid out is run as
// the engineer runs it: the row ticked (the screen draws it), the button, its dialog answered.
// The closing hand-overs then close the list and unload the section screen as the session does;
// after the others the engineer closes the screen. Once the screen has closed:
//
// - "数量計算（アンカー工）" and "アンカー設定へ（詳細計算）" adopt their pattern (both raise the
//   adoption flag): the design record holds the result's spacing, rows, inclination and θ, and
//   the single design opened on it (アンカー工計算) shows them and designs the result's tendon;
// - "反力体範囲別計算", the cost detail and the engine's report only look: the design record is
//   byte for byte what it was before the search;
// - in both cases the project saved and opened in a fresh design keeps that record.
//
// A quantity hand-over cancelled in the soil classes adopts nothing either.
#include "../../layout/layout_support.h"
#include "resultlist_support.h"
#include "fakes/fakecost.h"
#include "screenstandins.h"
#include "standinwindows.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "design/anchorcalc.h"
#include "design/singlerun.h"
#include "engines/anchor/calcrunner.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "projectfile/projectfile.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "results/resultgrid.h"
#include "session/resultlisthost.h"
#include "session/session.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

// The program's windows as far as the hand-overs reach them: the result list is a form the
// engineer acts on while its scope is open, the soil classes answer "数量計算へ" (or
// "キャンセル"), the section screen's unload is the real screen's, and the window the session
// opens next is noted.
class ListWindows final : public testsupport::StandInWindows {
public:
    explicit ListWindows(Design& d) : d_(d) {}
    std::function<void(results::KekkaForm&)> inList;
    std::function<void()> unloadScreen;
    commands::SoilDialogAnswer soilAnswer = commands::SoilDialogAnswer::ToQuantity;
    std::optional<session::NextWindow> next;

    void ShowResultList(bool afterSearch, const std::function<void(results::KekkaForm&)>& connect) override
    {
        asked.push_back("ShowResultList");
        results::KekkaForm form;
        if (connect)
            connect(form);
        form.Load(d_, afterSearch);
        if (inList)
            inList(form);
    }
    void UnloadSectionScreen() override
    {
        asked.push_back("UnloadSectionScreen");
        if (unloadScreen)
            unloadScreen();
    }
    void OpenFromMainWindow(session::NextWindow w) override
    {
        next = w;
        if (opening)
            opening();
    }
    // The soil classes' "数量計算へ" rewrites the table (軟岩 as 硬岩).
    commands::SoilDialogAnswer SoilDialog(int16_t&) override
    {
        if (soilAnswer == commands::SoilDialogAnswer::ToQuantity)
            d_.SuuryouDoshitsu[8] = 5;
        return soilAnswer;
    }
    std::function<void()> opening;

private:
    Design& d_;
};

bool loadSample(Design& d)
{
    layouttest::attachEngines(d);
    ResetNewDesign(d);
    return projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded;
}

// The sample on the program's section screen, with the session of the program over stand-in
// windows and the cost engines scripted.
struct AdoptionRig {
    std::unique_ptr<Design> d = std::make_unique<Design>();
    shell::ProgramState state;
    std::unique_ptr<ListWindows> windows;
    std::unique_ptr<session::Session> session;
    std::unique_ptr<shellui::SectionScreen> screen;
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    std::shared_ptr<Ostrel16::FakeAncDB> db = std::make_shared<Ostrel16::FakeAncDB>();
    standins::AllInstalled screens;
    msg::ScriptedMessages messages;
    // The design record as the screen opened on it: what the search ran from.
    AncDesignRecord beforeSearch;
    // What the engine's report was handed.
    std::optional<AncDesignRecord> reported;
    // The records the section screen puts back when it closes (the design record, the body
    // record and the body's anchor), as they were when the screen began to close, before it put
    // them back: the close's restore hides no write of a display from these tests.
    QByteArray heldAtOpen;
    std::optional<QByteArray> heldAtClose;

    static QByteArray heldRecords(const Design& design)
    {
        QByteArray out = design.AncInput.fileImage() + design.HanInput.fileImage();
        const BodyAnchor& b = design.SlopeBodyAnchor;
        out.append(reinterpret_cast<const char*>(&b.From), sizeof b.From);
        out.append(reinterpret_cast<const char*>(b.Tendon.data()), sizeof b.Tendon);
        out.append(reinterpret_cast<const char*>(&b.Inclination), sizeof b.Inclination);
        out.append(reinterpret_cast<const char*>(&b.DrillDiameter), sizeof b.DrillDiameter);
        out.append(reinterpret_cast<const char*>(&b.SlopeRange), sizeof b.SlopeRange);
        return out;
    }
    // The engineer closes the section screen (or a hand-over closes it).
    void closeScreen()
    {
        if (screen && screen->IsLoaded()) {
            heldAtClose = heldRecords(*d);
            screen->Unload();
        }
    }

    bool open()
    {
        if (!layouttest::bridge() || !loadSample(*d))
            return false;
        d->NewGaisanCalc = [this] { return calc; };
        d->NewAncDB = [this] { return db; };
        screens.anchor.reports = [this](const Ostrel16::AncCalc&, const AncDesignRecord& record, int16_t,
                                        const std::vector<double>&, int16_t) { reported = record; };
        windows = std::make_unique<ListWindows>(*d);
        session = std::make_unique<session::Session>(*d, *windows);
        session->ResultHost().SaiyouFlag = &state.Steps.SaiyouFlag;
        windows->unloadScreen = [this] { closeScreen(); };
        state.WindowSizes = {0, 8895, 12630, 0};
        // The main window's 自動計算 on a project whose screen is not loaded: the records kept as
        // they are, both adoption flags up, then the screen.
        d->AncInput.setDesignKind(AncDesignRecord::kSlopeAnchors);
        state.Steps.SaiyouFlag = {-1, -1};
        d->HanDataBackup = d->HanInput;
        d->AncDataBackup = d->AncInput;
        screen = std::make_unique<shellui::SectionScreen>(*d, state);
        screen->Session = session.get();
        screen->ShowModeless();
        if (!screen->window() || !autodesignui::FindAutoDesign(*screen->window()))
            return false;
        beforeSearch = d->AncInput;
        heldAtOpen = heldRecords(*d);
        return true;
    }
    autodesign::AutoDesignFlow& flow() { return autodesignui::FindAutoDesign(*screen->window())->flow(); }
    // 計算開始 with the conditions confirmed: the search, then the result list, in which the
    // engineer does `inList`.
    void searchAndOpenList(std::function<void(results::KekkaForm&)> inList)
    {
        windows->inList = std::move(inList);
        flow().Hooks.openConditions = [](int32_t, int32_t) { return int16_t(-1); };
        flow().Step2();
    }
    ~AdoptionRig()
    {
        if (screen && screen->IsLoaded())
            screen->Unload();
    }
};

QString two(float v) { return vb::Format(v, QStringLiteral("0.00")); }
QString one(float v) { return vb::Format(v, QStringLiteral("0.0")); }

// A result in the middle of the search whose pattern (spacing, rows, inclination) is neither
// the first's nor the last's, and that a hand-over can take (Td and La).
int middleResult(const Design& d)
{
    const std::vector<KekkaRecord>& m = d.Results.KekkaMasterList;
    const int count = d.Results.KekkaMasterCount;
    const auto samePattern = [](const KekkaRecord& a, const KekkaRecord& b) {
        return two(a.horizontalSpacing()) == two(b.horizontalSpacing()) && a.rows() == b.rows()
               && one(a.inclination()) == one(b.inclination());
    };
    for (int k = count / 2; k < count - 1; ++k) {
        const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(k)];
        if (r.td() != 0 && r.bondLength() != 0 && !samePattern(m[static_cast<size_t>(k)], m.front())
            && !samePattern(m[static_cast<size_t>(k)], m[static_cast<size_t>(count - 1)]))
            return k;
    }
    return -1;
}

// The single design's result screen: notes the designs of the run and takes design `take`.
struct NoteDesigns : Ostrel16::IRunPresenter {
    explicit NoteDesigns(int16_t t) : take(t) {}
    int16_t take;
    std::vector<Ostrel16::RunDesignRow> rows;
    Ostrel16::RunChoice choose(const Ostrel16::SingleRun& run) override
    {
        for (int16_t i = 1; i <= run.count(); ++i)
            rows.push_back(run.row(i));
        return {Ostrel16::RunChoice::Accept, take};
    }
    void showCostList(const Ostrel16::SingleRun&, int16_t) override {}
};

// アンカー工計算 → 計算 → OK on design `take` of the design's record: the designs of the run.
std::vector<Ostrel16::RunDesignRow> singleDesign(Design& d, int16_t take)
{
    QTemporaryDir folder; // the interchange file of the run
    appfolder::setAppPath(folder.path() + QStringLiteral("/"));
    auto screen = std::make_shared<NoteDesigns>(take);
    d.AncEngine->Run().setPresenter(screen);
    {
        anchorcalc::AnchorCalcInputs inputs;
        singlerun::AnchorCalcCommands single(d, inputs, {});
        single.Begin();
        msg::ScriptedMessages quiet;
        single.cmdButton_Click(2);
        for (const msg::Request& m : quiet.calls())
            ADD_FAILURE() << "the single design said " << m.text.toStdString();
    }
    d.AncEngine->Run().setPresenter(nullptr);
    appfolder::setAppPath({});
    return screen->rows;
}

// The case fields of a design record as アンカー工計算 shows them.
struct Shown {
    QString a, start, end, theta;
    int16_t m = 0;
    bool operator==(const Shown&) const = default;
};
Shown shownBy(const AncDesignRecord& r)
{
    anchorcalc::AnchorCalcInputs inputs;
    inputs.Load(r);
    const anchorcalc::WorkingValues& v = inputs.values();
    return {two(v.a), one(v.start), one(v.end), two(v.theta), v.m};
}
std::ostream& operator<<(std::ostream& o, const Shown& s)
{
    return o << "a " << s.a.toStdString() << " m " << s.m << " α " << s.start.toStdString() << "–"
             << s.end.toStdString() << " θ " << s.theta.toStdString();
}

// The design record of the project saved from `d` and opened in a fresh design.
AncDesignRecord reopened(Design& d)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/adopted.tw16");
    EXPECT_EQ(projectfile::Save_AncFile(d, path), 0);
    auto fresh = std::make_unique<Design>();
    layouttest::attachEngines(*fresh);
    ResetNewDesign(*fresh);
    EXPECT_TRUE(projectfile::Load_AncFile(*fresh, path).loaded);
    return fresh->AncInput;
}

struct HandOverCase {
    const char* name;
    bool adopts;
    bool closesScreen;
    std::function<void(AdoptionRig&, results::KekkaForm&)> click;
};

} // namespace

TEST(HandOverAdoption, TheAdoptedPatternIsTheDesignAfterTheScreenClosesAndAfterAReopen)
{
    const HandOverCase cases[] = {
        {"数量計算", true, true,
         [](AdoptionRig& r, results::KekkaForm& f) { r.session->ResultHost().AncSuuryouList(f); }},
        {"アンカー設定へ", true, true,
         [](AdoptionRig& r, results::KekkaForm& f) {
             r.messages.queue(msg::vbYes);
             r.session->ResultHost().SettingAnchor(f);
         }},
        {"概算工事費", false, false,
         [](AdoptionRig& r, results::KekkaForm& f) {
             r.session->ResultHost().Gaisan(f, commands::CostWorkKind::Anchor);
         }},
        {"反力体範囲別計算", false, false,
         [](AdoptionRig& r, results::KekkaForm& f) { r.session->ResultHost().Hanryokutai(f); }},
        {"アンカー報告書", false, false,
         [](AdoptionRig& r, results::KekkaForm& f) {
             r.session->ResultHost().AnchorReport(f, commands::EngineReportOutput::Preview);
         }},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdoptionRig r;
        ASSERT_TRUE(r.open());
        int k = -1;
        KekkaRecord result;
        float searchedTheta = 0;
        r.searchAndOpenList([&](results::KekkaForm& form) {
            k = middleResult(*r.d);
            ASSERT_GE(k, 0);
            result = r.d->Results.KekkaList[static_cast<size_t>(k)];
            searchedTheta = result.slipAngle();
            resultlisttest::tickResult(form, k);
            c.click(r, form);
            if (!c.closesScreen)
                form.Close(*r.d);
        });
        ASSERT_GE(k, 0);
        if (!c.closesScreen) {
            EXPECT_TRUE(r.screen->IsLoaded());
            r.closeScreen(); // the engineer closes the section screen
        }
        EXPECT_FALSE(r.screen->IsLoaded());
        ASSERT_TRUE(r.heldAtClose.has_value());
        if (!c.adopts) {
            EXPECT_TRUE(*r.heldAtClose == r.heldAtOpen) << "the records changed before the screen's close put them back";
        } else {
            // The adopted record was the design's before the close, which only keeps it.
            EXPECT_TRUE(r.heldAtClose->left(r.d->AncInput.fileImage().size()) != r.beforeSearch.fileImage());
        }
        EXPECT_EQ(r.state.Steps.SaiyouFlag[0], 0); // taken over (or not raised) at the unload
        if (c.closesScreen) {
            EXPECT_TRUE(r.windows->next.has_value());
        }

        Design& d = *r.d;
        const Shown expected = c.adopts ? Shown{two(result.horizontalSpacing()), one(result.inclination()),
                                                one(result.inclination()), two(searchedTheta), result.rows()}
                                        : shownBy(r.beforeSearch);
        if (!c.adopts) {
            EXPECT_EQ(d.AncInput.fileImage(), r.beforeSearch.fileImage())
                << "the design record changed without an adoption";
        }
        // アンカー工計算 opens on the record.
        EXPECT_EQ(shownBy(d.AncInput), expected) << "result " << k;
        if (c.adopts) {
            EXPECT_FLOAT_EQ(d.AncInput.slipGradient(), searchedTheta);
        }
        if (r.reported) { // the engine's report was of the pattern's record
            EXPECT_EQ(shownBy(*r.reported), (Shown{two(result.horizontalSpacing()), one(result.inclination()),
                                                   one(result.inclination()), two(searchedTheta), result.rows()}));
        }

        // Saved and opened in a fresh design.
        const AncDesignRecord again = reopened(d);
        EXPECT_EQ(shownBy(again), expected) << "after a reopen";
        EXPECT_EQ(again.fileImage(), d.AncInput.fileImage()) << "after a reopen";

        // The single design on the adopted record designs the result's tendon.
        if (c.adopts) {
            const int16_t spec = results::PatternOf(d, k).Spec;
            const std::vector<Ostrel16::RunDesignRow> designs = singleDesign(d, spec);
            ASSERT_GE(designs.size(), static_cast<size_t>(spec));
            const Ostrel16::RunDesignRow& row = designs[static_cast<size_t>(spec) - 1];
            EXPECT_EQ(row.tendonName, result.tendonName()) << "result " << k;
            EXPECT_FLOAT_EQ(row.td, result.td());
            EXPECT_FLOAT_EQ(row.la, result.bondLength());
        }
    }
}

// "数量計算（アンカー工）" cancelled in the soil classes: nothing adopted, the design record after the
// screen closes is what it was before the search.
TEST(HandOverAdoption, AQuantityHandOverCancelledInTheSoilClassesAdoptsNothing)
{
    AdoptionRig r;
    ASSERT_TRUE(r.open());
    r.windows->soilAnswer = commands::SoilDialogAnswer::Cancelled;
    r.searchAndOpenList([&](results::KekkaForm& form) {
        const int k = middleResult(*r.d);
        ASSERT_GE(k, 0);
        resultlisttest::tickResult(form, k);
        r.session->ResultHost().AncSuuryouList(form);
        EXPECT_EQ(r.state.Steps.SaiyouFlag[0], 0);
        form.Close(*r.d);
    });
    ASSERT_TRUE(r.screen->IsLoaded());
    r.closeScreen();
    ASSERT_TRUE(r.heldAtClose.has_value());
    EXPECT_TRUE(*r.heldAtClose == r.heldAtOpen) << "the records changed before the screen's close put them back";
    EXPECT_EQ(r.d->AncInput.fileImage(), r.beforeSearch.fileImage());
    EXPECT_FALSE(r.windows->next.has_value());
}

// "数量計算（アンカー工）" handed over and its quantity conditions left without confirming: the
// session hands the window that opens them what the hand-over wrote before, and putting it back
// gives the design its own conditions object (the typed count in it), its soil classes and the
// design record the screen's close leaves without an adoption.
TEST(HandOverAdoption, AQuantityHandOverLeftUnconfirmedIsPutBackWhole)
{
    AdoptionRig r;
    ASSERT_TRUE(r.open());
    r.d->SuuryouJyouken->AnctyouList()->AddNew()->setAncHonsuu(9);
    const std::shared_ptr<CDataSuuryouJyouken> own = r.d->SuuryouJyouken;
    const SoilClassTable classes = r.d->SuuryouDoshitsu;
    std::optional<QuantityStep> step;
    r.windows->opening = [&r, &step] { step = r.session->TakeQuantityStep(); };
    r.searchAndOpenList([&](results::KekkaForm& form) {
        const int k = middleResult(*r.d);
        ASSERT_GE(k, 0);
        resultlisttest::tickResult(form, k);
        r.session->ResultHost().AncSuuryouList(form);
    });
    ASSERT_EQ(r.windows->next, session::NextWindow::QuantityConditions);
    ASSERT_TRUE(step.has_value()) << "the hand-over kept nothing to put back";
    EXPECT_FALSE(r.session->TakeQuantityStep().has_value()) << "taken once";
    // What the hand-over wrote: the pattern's conditions, the soil classes, the adopted record.
    EXPECT_NE(r.d->SuuryouJyouken, own);
    EXPECT_EQ(r.d->SuuryouDoshitsu[8], 5);
    EXPECT_NE(r.d->AncInput.fileImage(), r.beforeSearch.fileImage());
    ASSERT_EQ(own->AnctyouList()->count(), 1);
    EXPECT_EQ(own->AnctyouList()->item(1)->AncHonsuu(), 9) << "the kept conditions were written";

    step->PutBack(*r.d);
    EXPECT_EQ(r.d->SuuryouJyouken, own);
    EXPECT_TRUE(r.d->SuuryouDoshitsu == classes);
    EXPECT_EQ(r.d->AncInput.fileImage(), r.beforeSearch.fileImage());
    EXPECT_EQ(r.d->AncDataBackup.fileImage(), r.beforeSearch.fileImage());
}

// A quantity hand-over stopped in the soil classes leaves the design its own conditions object
// untouched (the drilling method is not set before "数量計算へ") and keeps nothing to put back.
TEST(HandOverAdoption, AQuantityHandOverCancelledInTheSoilClassesLeavesTheConditions)
{
    AdoptionRig r;
    ASSERT_TRUE(r.open());
    r.windows->soilAnswer = commands::SoilDialogAnswer::Cancelled;
    // The cost engine drills the patterns with double tubes; the conditions say single.
    r.calc->drillInfo->SakukouType = 1;
    r.d->SuuryouJyouken->setSakukoutype(0);
    const std::shared_ptr<CDataSuuryouJyouken> own = r.d->SuuryouJyouken;
    CDataSuuryouJyouken before;
    before.Copy(*own);
    r.searchAndOpenList([&](results::KekkaForm& form) {
        for (int k = 0; k < r.d->Results.KekkaMasterCount; ++k) {
            const KekkaRecord& result = r.d->Results.KekkaList[static_cast<size_t>(k)];
            if (result.td() == 0 || result.bondLength() == 0)
                continue;
            resultlisttest::tickResult(form, k);
            r.session->ResultHost().AncSuuryouList(form);
            ASSERT_EQ(r.d->SuuryouJyouken, own) << "result " << k;
            EXPECT_FALSE(own->CheckModify(before)) << "result " << k;
        }
        form.Close(*r.d);
    });
    EXPECT_FALSE(r.session->TakeQuantityStep().has_value());
    r.screen->Unload();
}
