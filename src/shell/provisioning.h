#pragma once
// The master files of the program folder: every working file the engines need is copied from
// its default copy when it is missing, at every start.
//
//   TelvorData/AncDB00/  the four master databases, from TelvorData/Default/ (the default
//                        databases are built from their shipped SQL when missing). The working
//                        dbTMST decides for the set: when it is missing, all four are copied,
//                        in the order dbTMST, dbTENDON, dbNAME, dbAncKensaku.
//   AncEsty/             Bugakari.b160 and Tanka.t160, each from AncEsty/Default/ when missing.
//   HanData/             every file of HanData/Default/ that HanData/ lacks; files present are
//                        never overwritten.
#include <QString>
#include <QStringList>

namespace shell {

// Provisions the program folder (appfolder::appPath()) when `majorVersion` is 16, the version
// whose files these are. Returns the files (relative to the program folder) that were needed
// but could not be provided.
QStringList ProvisionMasterFiles(int majorVersion);

} // namespace shell
