#pragma once
// The program's cost preparation (design/bas_gaisan.h) behind the main window's slot: the
// cost rows, the per-tendon records of the earth-retaining run and its pricing.
#include "shell/installedwindows.h"

class Design;

namespace shell {

class ProgramState;

class DesignCostPreparation final : public CostPreparation {
public:
    DesignCostPreparation(Design& d, const ProgramState& s) : d_(d), s_(s) {}

    void ClearGaisanRows() override;
    void SetHanCostType(int16_t engineType) override;
    void ClearSakukouTyo() override;
    void CollectStepRecords() override;
    void SetStepRecordValue(int16_t index, float value) override;
    void CreateGaisanDB() override;
    void SetGaisanData(int16_t p, uint8_t runMode, int16_t option, uint8_t kind, int16_t unused) override;
    void ReleaseGaisanDB() override;
    void SetHandOverRows(int16_t p) override;
    // The quantity conditions of the design rebuilt from a per-tendon record and the first
    // `count` anchor cost rows (design/msubanchor.h).
    void SetSuuryouJyouken(AncTendonResult& work, int16_t count) override;

private:
    bool ddeServer() const;

    Design& d_;
    const ProgramState& s_;
};

} // namespace shell
