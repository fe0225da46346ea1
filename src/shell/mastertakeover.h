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
// it while it fills it. The working set is kept in memory before anything is copied: when a copy fails, or the
// engine cannot load the taken-over files, the working set is put back and loaded again, so
// the program goes on with the master data it had.
#include <QString>

namespace Ostrel16 {
class IAncCalc;
}

namespace shell {

class MasterTakeOver {
public:
    explicit MasterTakeOver(Ostrel16::IAncCalc& engine) : engine_(engine) {}

    // "取り込み": true when the dialog closes (the data were taken over and loaded).
    bool TakeOver();
    // "初期状態に戻す": true when the dialog closes (the defaults were loaded).
    bool ResetToDefault();

    // The note of an older folder that holds only Access files.
    static const QString kAccessNote;

private:
    Ostrel16::IAncCalc& engine_;
};

} // namespace shell
