#include "engines/cost/ui/installcostscreens.h"

#include "engines/cost/costscreenhost.h"
#include "engines/cost/gaisanengine.h"
#include "engines/cost/ui/costscreens.h"
#include "engines/cost/ui/costsettingsdialog.h"

namespace Ostrel16::costui {

namespace {

class WindowCostScreens : public CostScreens {
public:
    int16_t costSettings(GaisanEngine& engine, const WindowRect& rect) override
    {
        int16_t result = 0;
        costui::SettingsDialog(engine, rect.left, rect.top, rect.height, rect.width, result);
        return result;
    }
    int16_t unitPrices(GaisanEngine& engine, int16_t index) override
    {
        return static_cast<int16_t>(costui::TankaDialog(engine, index));
    }
    int16_t materialInfo(GaisanEngine& engine) override
    {
        return static_cast<int16_t>(costui::MaterialInfoDialog(engine));
    }
    int16_t productivity(GaisanEngine& engine, ProductivityTable table) override
    {
        switch (table) {
        case ProductivityTable::Mlit: return static_cast<int16_t>(costui::BugakariMlitDialog(engine));
        case ProductivityTable::Rsi: return static_cast<int16_t>(costui::BugakariRsiDialog(engine));
        case ProductivityTable::Ssl: return static_cast<int16_t>(costui::BugakariSslDialog(engine));
        case ProductivityTable::Nm: return static_cast<int16_t>(costui::BugakariNmDialog(engine));
        case ProductivityTable::Han: return static_cast<int16_t>(costui::BugakariHanDialog(engine));
        case ProductivityTable::Maintenance: return static_cast<int16_t>(costui::BugakariMaintDialog(engine));
        }
        return 0;
    }
    int16_t convertFile() override { return static_cast<int16_t>(costui::ConvertFileDialog()); }
    int16_t rsiOptions() override { return static_cast<int16_t>(costui::RsiOptionDialog()); }
};

WindowCostScreens& windowScreens()
{
    static WindowCostScreens screens;
    return screens;
}

} // namespace

void InstallCostScreens() { setCostScreens(&windowScreens()); }

void RemoveCostScreens()
{
    if (&costScreens() == &windowScreens())
        setCostScreens(nullptr);
}

} // namespace Ostrel16::costui
