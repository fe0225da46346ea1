#pragma once
// The result exchange file for the stability program: one fixed file in the program folder
// describing the result the engineer works with (its tendon, the anchor rows of each slope
// range, the design conditions, the anchor lengths), rewritten whenever a result is chosen or
// shown and deleted when the results go away. The program itself never reads it.
//
// The stability program must never find a file that belongs to another result than the one
// shown: a write replaces the file in one step (a temporary file beside it takes its place),
// and a write that fails removes the file written before. Such a failure, or a delete that
// fails, is told once per program run with a message naming the file; the screens go on.
#include <QByteArray>
#include <QString>

#include <cstdint>

class CDataTRELKekkaItem;
class Design;

namespace ConectXML {

inline const QString kTrelInputXmlName = QStringLiteral("tmpTRELInput.xml");

// The whole file for one result item (CP932 bytes, the layout of XMLModule::DocumentBytes).
QByteArray TrelInputXmlBytes(const CDataTRELKekkaItem& item);

// Writes the file into `folder` (the program folder, with its closing "/") for item `number`
// (from 1) of the design's TrelKekkaList. True when the file holds that result. An empty list
// writes nothing and leaves a file written before; a number outside the list or a file that
// cannot be written removes the old file and is told (once a run). An empty or relative
// folder (no program folder known) writes nothing: the file never lands in the current folder.
bool WriteTrelInputXml(const Design& d, const QString& folder, int16_t number);
// Deletes the file in `folder`; no file is no error. A file that stays is told (once a run).
// An empty or relative folder deletes nothing.
void DeleteTrelInputXml(const QString& folder);

// The message shown when the file cannot be written or removed.
QString TrelInputXmlFailureText(const QString& path, const QString& reason);
// A new program run as far as the message is concerned: the next failure is told again.
void ResetTrelInputXmlWarning();

} // namespace ConectXML
