#pragma once
// The screens of the cost engine, as the engine opens them.
//
// The engine knows no windows: the program installs the window layer's implementation of
// CostScreens at start-up (setCostScreens, through Ostrel16::costui::InstallCostScreens).
// The interface has no answers of its own: a screen asked for before any were installed is a
// run-time error (platform/screenhost.h). The engine calls these
// only from its own screen operations (GaisanEngine::SettingsDialog, GaisanEngine::TankaDialog …).
//
// The cost sheet of a work kind that the cost database object's Calc makes goes up the same
// way (costReport): the window layer's screens hand it to the report output the program gave
// them when it installed them (the session's, CostReportHandler). A pricing with no screens
// installed (logic alone: the rigs of the single calculation, a DDE request's tests) only
// computes; installed screens without a report output refuse the sheet in a message.
#include "platform/windowrect.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace Ostrel16 {

class GaisanEngine;
class GaisanTable;
struct GaisanResult;

// The program's output of a cost sheet: the cost table, the result and the work kind (0 anchor
// work, 1 reaction-body work, 2 maintenance).
using CostReportHandler = std::function<void(const GaisanTable& table, const GaisanResult& result, int workKind)>;

// The productivity tables of the cost data ("歩掛").
enum class ProductivityTable { Mlit, Rsi, Ssl, Nm, Han, Maintenance };

class CostScreens {
public:
    virtual ~CostScreens() = default;

    // "概算工事費設定" on the engine's settings and rows: 0 cancelled, 1 confirmed, 2 confirmed
    // with the automatic design requested.
    virtual int16_t costSettings(GaisanEngine&, const WindowRect&) = 0;
    // Unit prices (1 anchors, 2 reaction bodies, 3 others), material information, the
    // productivity tables and the file conversion; -1 when a file was written.
    virtual int16_t unitPrices(GaisanEngine&, int16_t index) = 0;
    virtual int16_t materialInfo(GaisanEngine&) = 0;
    virtual int16_t productivity(GaisanEngine&, ProductivityTable) = 0;
    virtual int16_t convertFile() = 0;
    // The explanation of the RSI options.
    virtual int16_t rsiOptions() = 0;
    // The cost sheet of a calculation handed to the program's report output (see
    // CostReportHandler); false when these screens were given none.
    virtual bool costReport(const GaisanTable& table, const GaisanResult& result, int workKind) = 0;
};

// The screens in use; a run-time error when none were installed.
CostScreens& costScreens();
// Installs `screens` (not owned; null: none) and returns the ones it replaces (null: none).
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
    // Why the design just priced has no cost: the remark of its first line without an
    // amount, in the user's words.
    virtual void postCurrentCostReason(const QString& reason) = 0;
};

// The listener in use (null: none) and its installation (not owned; null removes).
CostRunListener* costRunListener();
CostRunListener* setCostRunListener(CostRunListener* listener);

} // namespace Ostrel16
