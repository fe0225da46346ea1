#include "reports/costlist.h"

#include "platform/vberror.h"

namespace reports {

int16_t PrintCostList(Vireolib80::ReportApi&, const CostListContext&, int16_t&, int16_t&)
{
    vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basPreview.PrintCostList"), QStringLiteral("stub"));
}

int16_t CostListPageCount(int32_t) { return 1; }

} // namespace reports
