#pragma once
// The result exchange file for the stability program: one fixed file in the program folder
// describing the result the engineer works with (its tendon, the anchor rows of each slope
// range, the design conditions, the anchor lengths), rewritten whenever a result is chosen or
// shown and deleted when the results go away. The program itself never reads it.
#include <QString>

#include <cstdint>

class Design;

namespace ConectXML {

inline const QString kTrelInputXmlName = QStringLiteral("tmpTRELInput.xml");

// Writes the file into `folder` (the program folder, with its closing "/") for item `number`
// (from 1) of the design's TrelKekkaList. False when nothing could be written.
bool WriteTrelInputXml(const Design& d, const QString& folder, int16_t number);
// Deletes the file in `folder`; no file is no error.
void DeleteTrelInputXml(const QString& folder);

} // namespace ConectXML
