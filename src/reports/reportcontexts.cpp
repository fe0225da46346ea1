#include "reports/reportcontexts.h"

#include "design/bas_hensu.h"
#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "records/checkset.h"

namespace reports {

QString CostListContext::cell(int column, int row) const
{
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= Grid.size())
        return {};
    const std::vector<QString>& c = Grid[static_cast<size_t>(column)];
    return static_cast<size_t>(row) < c.size() ? c[static_cast<size_t>(row)] : QString();
}

CostListContext MakeCostListContext(const Design& d, std::vector<std::vector<QString>> grid, int16_t printPageNo)
{
    CostListContext c;
    c.Grid = std::move(grid);
    c.PatternCount = d.Results.KekkaMasterCount;
    c.HanTypeCode = d.HanInput.hanTypeIndex();
    c.HanEngineType = d.HanEngine ? d.HanEngine->HanType() : hanEngineType(c.HanTypeCode);
    c.MaintenanceFlag = d.CostSettings.maintenanceOn();
    c.PrintPageNo = printPageNo;
    c.Anc = d.AncInput;
    c.UnitSystem = d.UnitSystem;
    c.ThetaMode = d.ThetaMode;
    c.ThetaValue = d.ThetaValue;
    if (d.AncEngine) {
        c.ResultCount = d.AncEngine->ResultCount();
        if (c.ResultCount == 1) {
            int16_t first = 0;
            c.TendonType = d.AncEngine->GetReportValue(first);
        }
    }
    c.HanName = bas_hensu::GetHanryokuName(d.HanInput, c.HanEngineType, -1);
    c.NijiTypeName = bas_hensu::GetNijiTypeName(d.HanInput, d.HanAuxInput);
    return c;
}

SenteiContext MakeSenteiContext(const Design& d, int16_t printPageNo)
{
    SenteiContext c;
    if (d.AncCheckSet) {
        for (size_t g = 0; g < SenteiContext::kGroupNumbers.size(); ++g) {
            const Ostrel16::FlagListPtr& list = d.AncCheckSet->GroupFlags(SenteiContext::kGroupNumbers[g]);
            if (!list)
                continue;
            for (int i = 1; i <= list->Count(); ++i)
                c.Groups[g].push_back(list->Item(i) != 0);
        }
    }
    c.TendonCount = d.AncInput.tendonCount();
    for (int32_t i = 0; i < AncDesignRecord::kTendonEntries; ++i)
        c.Tendons.push_back({d.AncInput.tendonMethod(i), d.AncInput.tendonText(i, 0), d.AncInput.tendonText(i, 1)});
    c.PrintPageNo = printPageNo;
    return c;
}

} // namespace reports
