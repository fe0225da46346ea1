/*
 * Routes the anchor engine's screen requests to real dialogs. One adapter object is registered
 * with the engine; a request opens the matching dialog over the owner window and hands its int
 * answer back as int16_t. Report requests open no dialog here but go to the handler stored at
 * installation. Owner and handler sit in the same object, so they can be set in either order.
 */
#include "engines/anchor/ui/installscreens.h"

#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/anchor/enginescreens.h"
#include "engines/anchor/ui/allowabletables.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/anchor/ui/limitdialog.h"
#include "engines/anchor/ui/mastertables.h"
#include "engines/anchor/ui/runresultdialog.h"

namespace Ostrel16::ui {

namespace {

class WindowScreens : public EngineScreens {
public:
    // Called afresh for each screen that opens, so the parent can change between two screens
    // without a new installation.
    std::function<QWidget*()> owner;
    AnchorReportHandler reports;
    QWidget* parent() const { return owner ? owner() : nullptr; }

    int16_t ancSettings(AncCalc& engine, SingleRun& run, const AncDesignRecord& record, int16_t& checkArg2,
                        int16_t& checkArg1, CheckSet& checks, rec::RecordImage& work, const WindowRect& rect,
                        int16_t& anchorageMethod, int16_t& anchorScreenValueA, int16_t& anchorScreenValueB, int16_t& modified,
                        AncDesignRecord& out, uint8_t& nextStep) override
    {
        const int answer = screens::SettingsDialog(record, checkArg2, checkArg1, checks, work, rect.left, rect.top,
                                                   rect.height, rect.width, anchorageMethod, anchorScreenValueA,
                                                   anchorScreenValueB, modified, out, nextStep, engine.UnitFlag(),
                                                   &run, nullptr, parent());
        return static_cast<int16_t>(answer);
    }
    int16_t limits(AncCalc& engine, int16_t index) override
    {
        return static_cast<int16_t>(screens::LimitDialog(engine, index, {}, parent()));
    }
    int16_t allowable(int16_t index) override
    {
        return static_cast<int16_t>(screens::AllowableDialog(index, {}, parent()));
    }
    int16_t drillDiameters(int16_t material) override
    {
        return static_cast<int16_t>(screens::DrillDiameterDialog(material, {}, parent()));
    }
    int16_t tendonStandards(int16_t material, QString* reply) override
    {
        return static_cast<int16_t>(screens::TendonStandardDialog(material, {}, reply, parent()));
    }
    int16_t searchTable() override { return static_cast<int16_t>(screens::SearchTableDialog({}, parent())); }
    bool anchorReport(const AncCalc& engine, const AncDesignRecord& record, int16_t spec,
                      const std::vector<double>& lengths, int16_t output) override
    {
        // False means no handler took the report; true only means the handler was called.
        if (!reports)
            return false;
        reports(engine, record, spec, lengths, output);
        return true;
    }
};

WindowScreens& windowScreens()
{
    // The engine keeps a bare pointer to this object, so it must outlive every installation; a
    // function static does.
    static WindowScreens screens;
    return screens;
}

} // namespace

void InstallScreens(AnchorReportHandler reports)
{
    // A second call replaces the handler, and one without an argument empties it.
    windowScreens().reports = std::move(reports);
    setEngineScreens(&windowScreens());
    screens::installDefaultRunPresenter();
}

void SetScreenOwner(std::function<QWidget*()> owner) { windowScreens().owner = std::move(owner); }

QWidget* ScreenOwner() { return windowScreens().parent(); }

void RemoveScreens()
{
    // Another set of screens registered in the meantime stays in place; the default run presenter
    // below is cleared in either case.
    if (&engineScreens() == &windowScreens())
        setEngineScreens(nullptr);
    windowScreens().reports = {};
    setDefaultRunPresenter(nullptr);
}

} // namespace Ostrel16::ui
