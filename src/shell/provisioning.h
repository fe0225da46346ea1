#pragma once
// The master files of the program folder: every working file the engines need is copied from
// its default copy when it is missing, at every start.
//
//   TelvorData/AncDB00/  the four master databases, from TelvorData/Default/ (the default
//                        databases are built from their shipped SQL when missing or damaged).
//                        The working dbTMST decides for the set: when it is missing, all four
//                        are copied, in the order dbTMST, dbTENDON, dbNAME, dbAncKensaku. A
//                        working file that is there but cannot be opened, is no database (an
//                        empty or cut file) or lacks its tables is rebuilt from its default
//                        copy alone; a damaged file that holds bytes is kept beside it first
//                        ("<file>.damaged-<date>-<time>").
//   AncEsty/             Bugakari.b160 and Tanka.t160, each from AncEsty/Default/ when missing.
//   HanData/             every file of HanData/Default/ that HanData/ lacks; files present are
//                        never overwritten.
#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

// A working master database that the start found damaged and rebuilt.
struct RebuiltDatabase {
    QString path;   // the working file
    QString reason; // what was wrong with it
    QString keptAs; // where the damaged file was kept (empty: it held nothing)
};

// Provisions the program folder (appfolder::appPath()) when `majorVersion` is 16, the version
// whose files these are. Returns the files (relative to the program folder) that were needed
// but could not be provided; the working databases rebuilt go to `rebuilt`. The caller holds
// the folder (appfolder::FillLock) while it runs.
QStringList ProvisionMasterFiles(int majorVersion, std::vector<RebuiltDatabase>* rebuilt = nullptr);

// The notice of the start that rebuilt working databases: each named with its reason and,
// where kept, the damaged file's new name.
QString RebuiltDatabasesText(const std::vector<RebuiltDatabase>& rebuilt);

} // namespace shell
