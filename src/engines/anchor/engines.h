#pragma once
// The objects of the anchor-engine library that live as long as the program runs, and the
// library's part of the program start.
//
// The program holds one anchor engine (`AncEngine`), one cost settings engine
// (`CostEngine`), one master-database object (`AncMasterDB`, also handed to the reaction-body
// engine) and one check-settings object (`AncCheckSet`). InitEngines creates them and gives
// them what the program start gives them, in its order: the program folder (the engine reads
// its limits and allowable values there), the cost folder, the master-database folders, the
// master databases, and the Init calls that wire the single calculation to the engine. The
// window layer installs the engines' screens separately (Ostrel16::ui::InstallScreens).
#include "engines/anchor/anccalc.h"
#include "engines/anchor/checkset.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/gaisanengine.h"

#include <QString>

#include <memory>

namespace Ostrel16 {

struct Engines {
    std::shared_ptr<AncCalc> AncEngine;
    std::shared_ptr<GaisanEngine> CostEngine;
    std::shared_ptr<AncDB> AncMasterDB;
    std::shared_ptr<CheckSet> AncCheckSet;
};

// The library's objects (empty before InitEngines and after ReleaseEngines).
Engines& engines();

// Creates the objects (keeping those that exist) and starts them for the program folder
// `appPath`: folders "TelvorData/" and "AncDB00/", the master databases, the check settings
// at their defaults, the cost settings engine at its defaults and the Init calls. False, with
// the reason in `error`, when the master databases cannot be read (the program cannot design
// without them).
bool InitEngines(const QString& appPath, QString* error = nullptr);

// Drops the objects in the order the program ends them.
void ReleaseEngines();

} // namespace Ostrel16
