#include "reports/wordlist.h"

#include "platform/vberror.h"

namespace reports {

void WriteAnchorList(word::Builder&, const CostListContext&, int16_t, int32_t, const QString&)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basWordOut.WriteAnchorList"), QStringLiteral("stub"));
}

} // namespace reports
