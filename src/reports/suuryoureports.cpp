#include "reports/suuryoureports.h"

#include "platform/vberror.h"

namespace reports {

int16_t PrintSuuryouSheets(Vireolib80::ReportApi&, const Design::SuuryouReportTables&)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basPreview.PrintSuuryouSheets"), QStringLiteral("stub"));
}

int16_t PrintSuuryouIchiran(Vireolib80::ReportApi&, const Design::SuuryouReportTables&, int16_t&)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basPreview.PrintSuuryouIchiran"), QStringLiteral("stub"));
}

int32_t GetAnsiLenB(const QString&) { return 0; }
QString GetLossRituText(const QString& t) { return t; }

} // namespace reports
