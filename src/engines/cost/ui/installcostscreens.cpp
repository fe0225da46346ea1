#include "engines/cost/ui/installcostscreens.h"

#include "engines/cost/costscreenhost.h"
#include "engines/cost/gaisanengine.h"
#include "engines/cost/ui/costscreens.h"
#include "engines/cost/ui/costsettingsdialog.h"

namespace Ostrel16::costui {

namespace {

class WindowCostScreens : public CostScreens {
public:
    std::function<QWidget*()> owner;
    CostReportHandler reports;
    QWidget* parent() const { return owner ? owner() : nullptr; }

    int16_t costSettings(GaisanEngine& engine, const WindowRect& rect) override
    {
        int16_t result = 0;
        costui::SettingsDialog(engine, rect.left, rect.top, rect.height, rect.width, result, parent());
        return result;
    }
    int16_t unitPrices(GaisanEngine& engine, int16_t index) override
    {
        return static_cast<int16_t>(costui::TankaDialog(engine, index, {}, parent()));
    }
    int16_t materialInfo(GaisanEngine& engine) override
    {
        return static_cast<int16_t>(costui::MaterialInfoDialog(engine, {}, parent()));
    }
    int16_t productivity(GaisanEngine& engine, ProductivityTable table) override
    {
        QWidget* p = parent();
        switch (table) {
        case ProductivityTable::Mlit: return static_cast<int16_t>(costui::BugakariMlitDialog(engine, {}, p));
        case ProductivityTable::Rsi: return static_cast<int16_t>(costui::BugakariRsiDialog(engine, {}, p));
        case ProductivityTable::Ssl: return static_cast<int16_t>(costui::BugakariSslDialog(engine, {}, p));
        case ProductivityTable::Nm: return static_cast<int16_t>(costui::BugakariNmDialog(engine, {}, p));
        case ProductivityTable::Han: return static_cast<int16_t>(costui::BugakariHanDialog(engine, {}, p));
        case ProductivityTable::Maintenance: return static_cast<int16_t>(costui::BugakariMaintDialog(engine, {}, p));
        }
        return 0;
    }
    int16_t convertFile() override { return static_cast<int16_t>(costui::ConvertFileDialog({}, parent())); }
    int16_t rsiOptions() override { return static_cast<int16_t>(costui::RsiOptionDialog(parent())); }
    bool costReport(const GaisanTable& table, const GaisanResult& result, int workKind) override
    {
        if (!reports)
            return false;
        reports(table, result, workKind);
        return true;
    }
};

WindowCostScreens& windowScreens()
{
    static WindowCostScreens screens;
    return screens;
}

} // namespace

void InstallCostScreens(CostReportHandler reports)
{
    windowScreens().reports = std::move(reports);
    setCostScreens(&windowScreens());
}

void SetScreenOwner(std::function<QWidget*()> owner) { windowScreens().owner = std::move(owner); }

void RemoveCostScreens()
{
    if (&costScreens() == &windowScreens())
        setCostScreens(nullptr);
    windowScreens().reports = {};
}

} // namespace Ostrel16::costui
