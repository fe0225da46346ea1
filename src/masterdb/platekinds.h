#pragma once
// The plate kinds of the master (dbNAME, NM_PLATE1 to NM_PLATE10) as the windows show them.
#include <QString>

namespace basDB {

// A plate kind's name as the windows show it: the master writes the unit of the concrete's
// strength in plain letters ("18N/mm2"), the windows as the reports print it ("18N/mm²").
// The stored name is unchanged: a kind is chosen by its column, never by this text.
inline QString PlateKindText(const QString& stored)
{
    QString shown = stored;
    shown.replace(QStringLiteral("N/mm2"), QStringLiteral("N/mm²"));
    return shown;
}

} // namespace basDB
