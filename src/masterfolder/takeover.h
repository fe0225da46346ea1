#pragma once
// The take-over of the tendon master databases below the shell (shell/mastertakeover.h asks the
// engineer and shows what these return): the four older files of TelvorData/ copied as SQLite
// reads them into the stage TelvorData/AncDB00/.takeover/, brought to the data level there and
// put in place under the plan (masterfolder/takeoverplan.h); a take-over a killed program left,
// finished or taken back by the next start. (The defaults put back, each working file that
// holds the engineer's bytes kept aside first, go under a record as a repair does:
// masterfolder/repair.h.) Every caller holds the program folder (appfolder::FillLock).
#include "masterfolder/repair.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace masterfolder {

// The folder of the copies and the plan of a take-over, beside the working files.
QString StageFolder();

// What a take-over of the older files ended in: the message of its failure (empty: taken over),
// and the text that names the working files it kept aside (empty: none).
struct TakeOverOutcome {
    QString failure;
    QString done;
};

// Takes the older files over (the older dbTMST is there; the engineer said yes); `load` has the
// engine load the working set and says whether it did. When it cannot, the working set is put
// back as it was and loaded again.
TakeOverOutcome TakeOverOlder(const std::function<bool()>& load);

// Finishes a take-over that a killed program left (see shell/mastertakeover.h). Empty when there
// was none; else the message that says what the start did with it.
QString FinishLeftTakeOver(RepairTelling* telling = nullptr);

// Removes the plan of a finished take-over once it was told.
void ForgetToldTakeOver();

// The text that names the working files a take-over, its finishing, its putting back or a reset
// kept aside; empty for none.
QString TakeOverKeptText(const QStringList& kept);

namespace testing {
void setTakeOverStep(void (*step)(const char* name, const QString& file));
} // namespace testing

} // namespace masterfolder
