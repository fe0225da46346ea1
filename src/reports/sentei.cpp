#include "reports/sentei.h"

#include "platform/vberror.h"

namespace reports {

int16_t PrintSenteiJyouken(Vireolib80::ReportApi&, const SenteiContext&)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basPreview.PrintSenteiJyouken"), QStringLiteral("stub"));
}

void WriteSenteiJyouken(word::Builder&, const SenteiContext&)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basWordOut.WriteSenteiJyouken"), QStringLiteral("stub"));
}

} // namespace reports
