#include "links/trelinputxml.h"

#include <QFile>

namespace ConectXML {

bool WriteTrelInputXml(const Design&, const QString&, int16_t)
{
    return false;
}

void DeleteTrelInputXml(const QString& folder)
{
    QFile::remove(folder + kTrelInputXmlName);
}

} // namespace ConectXML
