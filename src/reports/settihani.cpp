#include "reports/settihani.h"

#include "platform/vberror.h"

namespace reports {

int16_t PrintSettiHani(Vireolib80::ReportApi&, const hanrept::HanReportStrRecord&, int16_t, int16_t&)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basPreview.PrintSettiHani"), QStringLiteral("stub"));
}

void WriteSettiHani(word::Builder&, const hanrept::HanReportStrRecord&, int16_t, int16_t&)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basWordOut.WriteSettiHani"), QStringLiteral("stub"));
}

} // namespace reports
