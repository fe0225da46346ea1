#pragma once
// The take-over of the tendon master databases: the tendon standards and drilling diameters
// that the user registered in an older TELVOR program folder (our database files lying in
// TelvorData/ of the program folder, left by an installation of version 11.00 or 11.01)
// replace the working set in TelvorData/AncDB00/ and are brought to the data level "11.02";
// or the shipped default databases are put back. After either, the anchor engine loads the
// databases again.
//
// The Access files (.mdb) that an older installation of this program left cannot be read
// here: the take-over says so instead of copying anything.
//
// Both hold the program folder while they copy and load (appfolder::FillLock), as a start holds
// it while it fills it.
//
// The take-over comes back whole or finishes, whenever the program is killed: the four older
// files are copied into the folder `.takeover` beside the working files and brought to the data
// level there; only when all four are copied, at the level and sound is a plan written there
// ("commit", naming which working files there were; masterfolder/takeoverplan.h), and then each working file is kept there
// (a second name of the same file, with its journals) and the upgraded copy renamed over it.
// The engine then loads them: when it cannot, the plan becomes "rollback" and the kept files
// are renamed back (a working name that had no file loses the copy put there, and no other
// file). A start (FinishLeftTakeOver, before the start looks at the databases) finds a plan
// left by a killed take-over and finishes it as it stands: before "commit" nothing of the
// working set has changed and the copies are removed; "commit" is carried to its end;
// "rollback" too. Either way the four working files are of one kind, all taken over or all
// as before, and the start says which. The work itself is masterfolder/takeover.h's; this
// class asks the engineer and shows what it returns. A plan that cannot be read (or is no regular file) is
// none; but once a working file was kept in the folder, the start then removes nothing and says
// where the kept files are.
#include "masterfolder/repair.h"

#include <QString>

namespace Ostrel16 {
class IAncCalc;
}

namespace shell {

using masterfolder::RepairTelling;

class MasterTakeOver {
public:
    explicit MasterTakeOver(Ostrel16::IAncCalc& engine) : engine_(engine) {}

    // "取り込み": true when the dialog closes (the data were taken over and loaded).
    bool TakeOver();
    // "初期状態に戻す": true when the dialog closes (the defaults were loaded). A working file that
    // holds the engineer's bytes is kept aside first, and the kept copies are named.
    bool ResetToDefault();

    // The note of an older folder that holds only Access files.
    static const QString kAccessNote;

    // Finishes a take-over that a killed program left (see above), the program folder held by
    // the caller. Empty when there was none (or only what a finished one had still to remove);
    // else the message that says what the start did with it. With `telling`, a commit or a
    // putting back it finished is told by the caller: its plan stays, marked done with what was
    // finished and the kept copies it made, until ForgetToldRepair(`telling`), so that a start
    // killed before its notice leaves the next start to tell it (a plan whose notice another
    // running start holds is left to that start). Without, the plan goes at once.
    static QString FinishLeftTakeOver(RepairTelling* telling = nullptr);
    // Removes the plan of a finished take-over once it was told (the folder held here).
    static void ForgetToldTakeOver();
    // The folder of the copies and the plan of a take-over, beside the working files.
    static QString StageFolder();

private:
    Ostrel16::IAncCalc& engine_;
};

// For the tests of a take-over killed at each of its steps: `step` is called after each step
// with its name ("copied", "upgraded", "checked", "committed", "kept", "replaced", "loaded",
// "rolling back", "restored", "done") and the file it concerns (empty for the whole set). The
// program sets none.
namespace testing {
void setTakeOverStep(void (*step)(const char* name, const QString& file));
} // namespace testing

} // namespace shell
