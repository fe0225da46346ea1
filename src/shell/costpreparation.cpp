#include "shell/costpreparation.h"

#include "design/bas_gaisan.h"
#include "design/msubanchor.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "shell/commandline.h"
#include "shell/programstate.h"

#include <algorithm>
#include <vector>

namespace shell {

bool DesignCostPreparation::ddeServer() const { return s_.StartMode == StartModeCode::DdeServer; }

void DesignCostPreparation::ClearGaisanRows() { bas_Gaisan::ClearGaisanRows(d_); }

void DesignCostPreparation::SetHanCostType(int16_t engineType)
{
    d_.GaisanInput.anc(1).HanCostType = bas_Gaisan::ToGaisanHanType(engineType);
}

void DesignCostPreparation::ClearSakukouTyo()
{
    bas_Gaisan::ClearSakukouTyo(d_, d_.GaisanMode.anchorRowCount(), ddeServer());
}

void DesignCostPreparation::CollectStepRecords()
{
    // The step's records are the last run's entries, which its prices and its quantity hand-over
    // read. The search's per-tendon records stay as the search left them: the result list hands
    // over its own patterns after an earth-retaining run as before it.
    const std::vector<AncTendonResult> search = d_.AncRecords;
    const int16_t count = d_.AncRecordCount;
    const int16_t position = d_.AncRecordPos;
    d_.AncRecordCount = 0;
    AddAncRecords(d_);
    if (search.size() == d_.AncRecords.size())
        d_.AncRecords = search;
    else // none collected before: the list made for the step holds nothing of it
        std::fill(d_.AncRecords.begin(), d_.AncRecords.end(), AncTendonResult());
    d_.AncRecordCount = count;
    d_.AncRecordPos = position;
}

void DesignCostPreparation::SetStepRecordValue(int16_t index, float value)
{
    ancrecords::ensureLists(d_);
    if (index >= 0 && static_cast<size_t>(index) < d_.AncHanRecords.size()) {
        d_.AncHanRecords[static_cast<size_t>(index)].setSpacing(value);
        d_.AncHanFilled = std::max<int16_t>(d_.AncHanFilled, static_cast<int16_t>(index + 1));
    }
}

void DesignCostPreparation::CreateGaisanDB() { bas_Gaisan::CreateGaisanDB(d_); }

void DesignCostPreparation::SetGaisanData(int16_t p, uint8_t runMode, int16_t option, uint8_t kind, int16_t)
{
    // A record of the earth-retaining run is priced as the whole anchor its settings give.
    if (kind == 2)
        bas_Gaisan::SetRetainingLengths(d_, p);
    bas_Gaisan::SetGaisanData(d_, p, runMode, option, kind, ddeServer());
}

void DesignCostPreparation::SetHandOverRows(int16_t p)
{
    if (p < 1 || p > d_.AncHanRecordCount)
        return;
    bas_Gaisan::SetRetainingLengths(d_, p);
    bas_Gaisan::SetLastRunRows(d_, p, ddeServer());
}

void DesignCostPreparation::ReleaseGaisanDB() { bas_Gaisan::ReleaseGaisanDB(d_); }

void DesignCostPreparation::SetSuuryouJyouken(AncTendonResult& work, int16_t count)
{
    msubAnchor::SetSuuryouJyouken(d_, work, count);
}

} // namespace shell
