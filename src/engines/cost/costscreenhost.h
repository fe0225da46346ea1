#pragma once
// The screens of the cost engine, as the engine opens them.
//
// The engine lives in a logic library and knows no windows: the window layer installs an
// implementation of CostScreens at start-up (Ostrel16::costui::InstallCostScreens). Without
// one, every screen answers as cancelled (0) and changes nothing. The engine calls these only
// from its own screen operations (GaisanEngine::SettingsDialog, GaisanEngine::TankaDialog …).
#include "platform/windowrect.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace Ostrel16 {

class GaisanEngine;

// The productivity tables of the cost data ("歩掛").
enum class ProductivityTable { Mlit, Rsi, Ssl, Nm, Han, Maintenance };

class CostScreens {
public:
    virtual ~CostScreens() = default;

    // "概算工事費設定" on the engine's settings and rows: 0 cancelled, 1 confirmed, 2 confirmed
    // with the automatic design requested.
    virtual int16_t costSettings(GaisanEngine& engine, const WindowRect& rect) = 0;
    // Unit prices (1 anchors, 2 reaction bodies, 3 others), material information, the
    // productivity tables and the file conversion; -1 when a file was written.
    virtual int16_t unitPrices(GaisanEngine& engine, int16_t index) = 0;
    virtual int16_t materialInfo(GaisanEngine& engine) = 0;
    virtual int16_t productivity(GaisanEngine& engine, ProductivityTable table) = 0;
    virtual int16_t convertFile() = 0;
    // The explanation of the RSI options.
    virtual int16_t rsiOptions() = 0;
};

// The screens in use (null: none installed).
CostScreens* costScreens();
// Installs `screens` (not owned; null removes) and returns the one it replaces.
CostScreens* setCostScreens(CostScreens* screens);

// Where a cost calculation reports what it priced while a single anchor calculation waits
// for it: the program connects it to that run at start-up. Without a listener nothing is
// reported.
class CostRunListener {
public:
    virtual ~CostRunListener() = default;
    // The anchor-work cost (yen) and working days of the design just priced.
    virtual void postCurrentCost(int32_t cost, float days) = 0;
    // The anchor-work lines of the cost list just made (see costListRows in ancdb.h).
    virtual void postCurrentCostList(std::vector<QStringList> rows) = 0;
};

// The listener in use (null: none) and its installation (not owned; null removes).
CostRunListener* costRunListener();
CostRunListener* setCostRunListener(CostRunListener* listener);

} // namespace Ostrel16
