#pragma once
// The master files of the program folder: every working file the engines need is copied from
// its default copy when it is missing, at every start.
//
//   TelvorData/AncDB00/  the four master databases, from TelvorData/Default/: the repair of the
//                        master folder (masterfolder/repair.h), whose outcome the start shows.
//   AncEsty/             Bugakari.b160 and Tanka.t160, each from AncEsty/Default/ when missing.
//   HanData/             every file of HanData/Default/ that HanData/ lacks; files present are
//                        never overwritten.
#include "masterfolder/repair.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace shell {

using masterfolder::HoldNotice;
using masterfolder::RebuiltDatabase;
using masterfolder::RepairTelling;
using masterfolder::UnprovidedFile;

// Provisions the program folder (appfolder::appPath()) when `majorVersion` is 16, the version
// whose files these are. Returns the files (relative to the program folder) that were needed
// but could not be provided; the working databases taken back to their defaults go to
// `rebuilt` (none on a first start, which finds no working database); the messages of the
// names refused for what they are (a FIFO, a device, a folder, a link, under a database's name
// or a journal's name beside it, or a database another program is writing) to `refused`; the
// working databases not provided, each with its cause, to `unprovided`; what the start found
// under the repair note's name and did not go by, to `notices` (each a text for the engineer).
// The caller holds the folder (appfolder::FillLock) while it runs. The note of a repair it
// finished stays until ForgetToldRepair(`telling`) (without `telling`, for the next start to
// tell).
QStringList ProvisionMasterFiles(int majorVersion, std::vector<RebuiltDatabase>* rebuilt = nullptr,
                                 QStringList* refused = nullptr, std::vector<UnprovidedFile>* unprovided = nullptr,
                                 QStringList* notices = nullptr, RepairTelling* telling = nullptr);

// Removes the note of the repair this process's start finished, once the engineer has been told
// of it (the box closed, the line written): a start killed before that leaves the note, and the
// next start tells the repair. Only the note as this start left it is removed, holding the
// folder (appfolder::FillLock): one that another start has written since stays. The notes this
// start set aside and told (`notices`) are told no more: a start killed before tells them at the
// next start.
void ForgetToldRepair(RepairTelling& telling);

// The notice of the working databases the start could not provide: each named with its cause
// and what it is used for, and that every start says so until they are provided.
QString UnprovidedFilesText(const std::vector<UnprovidedFile>& unprovided);

// The notice of the start that took working databases back to their defaults: each named with
// its reason and, where kept, the kept copy's name; how to take a copy back; how many kept
// copies stay and which older ones this start removed.
QString RebuiltDatabasesText(const std::vector<RebuiltDatabase>& rebuilt);

} // namespace shell
