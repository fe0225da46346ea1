#pragma once
// The engine objects of the program: created, wired and released here, in the order of the
// program start and end.
//
// Start-up creates the anchor engine, the reaction-body engine, the cost settings engine and
// the master-database object, hands the master-database object to the reaction-body engine,
// creates the check settings and the report data, and gives the engines their folders
// (CreateEngines). It then has the anchor engine load the master databases
// (LoadMasterDatabases), resets the design, and initialises the engines (InitEngines). The
// end of the program drops them in the order of ReleaseEngines.
#include "model/design.h"

#include <QString>

namespace shell {

// Creates the engine objects that `d` lacks (keeping those it holds), in the start-up order,
// wires the cost engine's reports to the single anchor calculation and gives the engines the
// folders below the program folder `appFolder`.
void CreateEngines(Design& d, const QString& appFolder);

// The anchor engine loads the master databases: false, with the reason in `error`, when it
// cannot (the program cannot design without them).
bool LoadMasterDatabases(Design& d, QString* error = nullptr);

// The engines' Init calls: reaction-body engine, anchor engine, master-database object.
void InitEngines(Design& d);

// Drops the engine objects in the order the program ends them: the anchor engine; the
// reaction-body engine after it was given an empty master-database reference; the cost
// engine, the master-database object, the check settings and the reaction-body section
// objects.
void ReleaseEngines(Design& d);

// The everything-at-once start used by the program and by tests of the whole program:
// CreateEngines, LoadMasterDatabases, the reset of a new design, InitEngines.
bool StartEngines(Design& d, const QString& appFolder, QString* error = nullptr);

} // namespace shell
