#pragma once
// Start-up of the reaction-body engine for the program folder.
#include "engines/reaction/hancalc.h"

#include <QString>

#include <memory>

namespace Ostrel16 {
class IAncDB;
}

namespace Pavek16 {

// Creates the engine of the program folder `appFolder` (with a closing separator): hands it
// the master-database object of the anchor side, the program folder and the data folder
// "HanData/" below it, and reads its tables. `ready` receives the answer of Init (0 every
// table was found).
std::shared_ptr<HanCalc> startHanEngine(const QString& appFolder, std::shared_ptr<Ostrel16::IAncDB> database,
                                        int16_t* ready = nullptr);

} // namespace Pavek16
