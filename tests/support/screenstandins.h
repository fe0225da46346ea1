#pragma once
// Stand-ins of the engines' screens for tests of logic: every screen answers "cancelled" (0,
// nothing changed) and is noted by name, each member written out. A test derives from one to
// script the screens it drives. An engine's report is noted too and handed to `reports`, the
// output a test gives the stand-in as the program gives the session's to its screens (none
// given: the stand-in answers that it has no output, and the engine refuses the report).
// `Installed` puts a stand-in in place for a scope and restores what was there before.
// `SilentSectionScreen` is the section screen's widgets as the automatic design's flow sees them,
// for flows that never reach them: the layers usable, nothing drawn.
#include "autodesign/flow.h"
#include "engines/anchor/enginescreens.h"
#include "engines/cost/costscreenhost.h"
#include "engines/reaction/hanscreens.h"

#include <string>
#include <vector>

namespace standins {

class CancellingHanScreens : public Pavek16::HanScreens {
public:
    std::vector<std::string> asked;

    int16_t SettingsDialog(Pavek16::HanCalc&, HanDesignRecord&, HanAuxRecord&, Pavek16::HanInputSet&,
                           const Pavek16::OwnerRect&, int16_t& state) override
    {
        asked.push_back("SettingsDialog");
        state = 0;
        return 0;
    }
    int16_t CalculationResult(Pavek16::HanCalc&, const HanDesignRecord&, const Pavek16::HanReportInfo&) override
    {
        asked.push_back("CalculationResult");
        return 0;
    }
    void WaleResult(Pavek16::HanCalc&, const HanDesignRecord&, const Pavek16::HanReportInfo&) override
    {
        asked.push_back("WaleResult");
    }
    int16_t AllowableStressDialog(Pavek16::HanCalc&, int16_t) override { return note("AllowableStressDialog"); }
    int16_t SafetyFactorDialog(Pavek16::HanCalc&, Pavek16::HanInputSet&) override
    {
        return note("SafetyFactorDialog");
    }
    int16_t RebarDialog(Pavek16::HanCalc&) override { return note("RebarDialog"); }
    int16_t SteelDialog(Pavek16::HanCalc&, int16_t) override { return note("SteelDialog"); }
    int16_t GraspDialog(Pavek16::HanCalc&) override { return note("GraspDialog"); }
    int16_t ProductList(Pavek16::HanCalc&, int16_t, int16_t) override { return note("ProductList"); }
    int16_t StandardSection(Pavek16::HanCalc&, int16_t, bool, bool, const Pavek16::OwnerRect&) override
    {
        return note("StandardSection");
    }
    int16_t BoxOutD1(Pavek16::HanCalc&, const std::vector<std::pair<float, QString>>&, float&, int16_t) override
    {
        return note("BoxOutD1");
    }
    bool Report(const HanDesignRecord& record, const QString& name, const Pavek16::HanReportInfo& report) override
    {
        asked.push_back("Report");
        if (!reports)
            return false;
        reports(record, name, report);
        return true;
    }
    Pavek16::HanReportHandler reports;

private:
    int16_t note(const char* name)
    {
        asked.push_back(name);
        return 0;
    }
};

class CancellingEngineScreens : public Ostrel16::EngineScreens {
public:
    std::vector<std::string> asked;

    int16_t ancSettings(Ostrel16::AncCalc&, Ostrel16::SingleRun&, const AncDesignRecord& record, int16_t&, int16_t&,
                        Ostrel16::CheckSet&, rec::RecordImage&, const WindowRect&, int16_t&, int16_t&, int16_t&,
                        int16_t&, AncDesignRecord& out, uint8_t& nextStep) override
    {
        asked.push_back("ancSettings");
        out = record;
        nextStep = 0;
        return 0;
    }
    int16_t limits(Ostrel16::AncCalc&, int16_t) override { return note("limits"); }
    int16_t allowable(int16_t) override { return note("allowable"); }
    int16_t drillDiameters(int16_t) override { return note("drillDiameters"); }
    int16_t tendonStandards(int16_t, QString*) override { return note("tendonStandards"); }
    int16_t searchTable() override { return note("searchTable"); }
    bool anchorReport(const Ostrel16::AncCalc& engine, const AncDesignRecord& record, int16_t spec,
                      const std::vector<double>& lengths, int16_t output) override
    {
        asked.push_back("anchorReport");
        if (!reports)
            return false;
        reports(engine, record, spec, lengths, output);
        return true;
    }
    Ostrel16::AnchorReportHandler reports;

private:
    int16_t note(const char* name)
    {
        asked.push_back(name);
        return 0;
    }
};

class CancellingCostScreens : public Ostrel16::CostScreens {
public:
    std::vector<std::string> asked;

    int16_t costSettings(Ostrel16::GaisanEngine&, const WindowRect&) override { return note("costSettings"); }
    int16_t unitPrices(Ostrel16::GaisanEngine&, int16_t) override { return note("unitPrices"); }
    int16_t materialInfo(Ostrel16::GaisanEngine&) override { return note("materialInfo"); }
    int16_t productivity(Ostrel16::GaisanEngine&, Ostrel16::ProductivityTable) override
    {
        return note("productivity");
    }
    int16_t convertFile() override { return note("convertFile"); }
    int16_t rsiOptions() override { return note("rsiOptions"); }
    bool costReport(const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result, int workKind) override
    {
        asked.push_back("costReport");
        if (!reports)
            return false;
        reports(table, result, workKind);
        return true;
    }
    Ostrel16::CostReportHandler reports;

private:
    int16_t note(const char* name)
    {
        asked.push_back(name);
        return 0;
    }
};

// Installs `screens` through `install` (setHanScreens, setEngineScreens, setCostScreens) for
// the scope.
template <class Screens> class Installed {
public:
    using Installer = Screens* (*)(Screens*);
    Installed(Screens& screens, Installer install) : install_(install), before_(install(&screens)) {}
    ~Installed() { install_(before_); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    Installer install_;
    Screens* before_;
};

// The stand-ins of all three engines installed for the scope; a test gives each its output of
// the engine's reports (`anchor.reports`, `cost.reports`, `reaction.reports`).
struct AllInstalled {
    CancellingEngineScreens anchor;
    CancellingCostScreens cost;
    CancellingHanScreens reaction;
    Installed<Ostrel16::EngineScreens> anchorInstalled{anchor, Ostrel16::setEngineScreens};
    Installed<Ostrel16::CostScreens> costInstalled{cost, Ostrel16::setCostScreens};
    Installed<Pavek16::HanScreens> reactionInstalled{reaction, Pavek16::setHanScreens};
};

// The section screen's widgets as the automatic design's flow sees them: the layers usable,
// nothing shown, nothing drawn.
class SilentSectionScreen final : public autodesign::AutoDesignScreen {
public:
    void SelectZahyouTab(int16_t) override {}
    void SetZahyouPaneVisible(int16_t) override {}
    void UncheckMouseInput() override {}
    void Form_EnabledCtrl(int16_t) override {}
    void SetProgressBarVisible(int16_t) override {}
    void SetProgress(int32_t, int32_t) override {}
    int16_t RecogniseStrata(int16_t) override { return -1; }
    void RedrawSection() override {}
    void OpenRangeDialog() override {}
    void SetBusyPointer(bool) override {}
    void DoEvents() override {}
    void PaneChanged(const autodesign::KekkaPane&) override {}
    int16_t DrawAshibaFlag() const override { return 0; }
    int32_t LeftTwips() const override { return 0; }
    int32_t TopTwips() const override { return 0; }
};

} // namespace standins
