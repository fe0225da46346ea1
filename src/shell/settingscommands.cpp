// The settings buttons of the main window (anchor, reaction-body and approximate-cost
// settings of the engines) with the next step chosen on each screen, and the anchor-
// information menu.
//
// A screen's answer may mark the design as changed; it never clears a change that was
// pending before the screen opened (a cancelled screen leaves the design as it was, so the
// earlier change still needs saving).
#include "shell/mainmenu.h"

#include "data/thickness.h"
#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "records/haninputset.h"

#include <algorithm>
#include <vector>

namespace shell {

namespace {

int registeredAnchors(const AncDesignRecord& r)
{
    return std::clamp<int>(r.tendonCount(), 0, AncDesignRecord::kTendonEntries);
}

// The cost rows of a record's registered specifications; false when the anchor engine
// cannot describe one (the command then ends).
bool costRows(const Ostrel16::IAncCalc& engine, const AncDesignRecord& r, std::vector<Ostrel16::GaisanCostRow>& rows)
{
    for (int i = 0; i < registeredAnchors(r); ++i) {
        Ostrel16::GaisanCostRow row;
        int16_t value = 0;
        int16_t flag = 0;
        engine.GetTendonCostRow(r.tendonGroup(i), r.tendonMethod(i), r.tendonType(i), row.Text1, row.Text2,
                                r.tendonCostValue(i), row.Text3, value, flag);
        if (flag == 0)
            return false;
        row.Value1 = value;
        row.Value2 = r.tendonCostValue(i);
        row.Value3 = r.tendonMaintenance(i, 0);
        row.Value4 = r.tendonMaintenance(i, 1);
        rows.push_back(row);
    }
    return true;
}

// The maintenance values of list `list` back into the record's specifications.
void takeRowsBack(const Ostrel16::IGaisanEngine& engine, int16_t list, AncDesignRecord& r, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        Ostrel16::GaisanCostRow row;
        engine.SettingExchange(list, static_cast<int16_t>(i), row);
        r.setTendonMaintenance(static_cast<int32_t>(i), 0, row.Value3);
        r.setTendonMaintenance(static_cast<int32_t>(i), 1, row.Value4);
    }
}

} // namespace

void MainMenuLogic::cmdCommon_Click(commands::SettingsScreen screen)
{
    ChangeMark mark(*this);
    switch (screen) {
    case commands::SettingsScreen::Anchor: anchorSettings(); break;
    case commands::SettingsScreen::ReactionBody: reactionSettings(); break;
    case commands::SettingsScreen::Cost: costSettings(); break;
    }
}

void MainMenuLogic::anchorSettings()
{
    d_.AncInput.setDesignKind(AncDesignRecord::kSlopeAnchors);
    const WindowRect rect = host_.windowRect();
    if (!d_.AncCheckSet)
        d_.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    int16_t anchorage = d_.CostSettings.anchorageMethod();
    int16_t value48 = d_.CostSettings.anchorScreenValueA();
    int16_t value50 = d_.CostSettings.anchorScreenValueB();
    int16_t modified = d_.DesignModified;
    AncTendonResult work;
    AncDesignRecord out = d_.AncInput;
    d_.AncEngine->SettingsDialog(d_.AncInput, d_.AncCheckArgs.Second, d_.AncCheckArgs.First, *d_.AncCheckSet, work,
                                 rect.left, rect.top, rect.height, rect.width, anchorage, value48, value50, modified,
                                 out);
    d_.CostSettings.setAnchorageMethod(anchorage);
    d_.CostSettings.setAnchorScreenValueA(value48);
    d_.CostSettings.setAnchorScreenValueB(value50);
    d_.AncInput = out;
    if (modified == -1)
        d_.DesignModified = -1;
    // Another case stored: the pattern adopted from the result list is no longer this design.
    ForgetChangedAdoption(d_);

    // Thicknesses follow the tendon specifications now registered.
    std::vector<ThicknessSpecCode> specs;
    for (int i = 0; i < registeredAnchors(d_.AncInput); ++i)
        specs.push_back({d_.AncInput.tendonGroup(i), d_.AncInput.tendonMethod(i), d_.AncInput.tendonType(i)});
    const CDataThicknessList none;
    d_.ThicknessList = RebuildThicknessList(d_.ThicknessList ? *d_.ThicknessList : none, specs);

    uint8_t next = 0;
    d_.AncEngine->SettingsState(next);
    switch (next) {
    case 2: cmdAnchor_Click(commands::DesignStep::AnchorCalculation); break;
    case 3: cmdCommon_Click(commands::SettingsScreen::ReactionBody); break;
    case 4: cmdAnchor_Click(commands::DesignStep::AutoDesign); break;
    default: break;
    }
}

void MainMenuLogic::reactionSettings()
{
    const std::optional<QByteArray> before = designImage();
    ClampHanRecord();
    HanSectionObjectSet& own = d_.HanSectionObjects;
    if (!own.SeinouKeisuu)
        own.SeinouKeisuu = Pavek16::SeinouKeisuu::NewDefault();
    if (!own.Uragome)
        own.Uragome = std::make_shared<Pavek16::Uragome>();
    Pavek16::HanInputSet set;
    set.setSeinouKeisuu(own.SeinouKeisuu);
    set.setUragome(own.Uragome);
    d_.HanEngine->GetChoiceObject()->SetChoice(d_.CostSettings);
    const WindowRect rect = host_.windowRect();
    const int16_t answer =
        d_.HanEngine->SettingsDialog(d_.HanInput, d_.HanAuxInput, set, rect.left, rect.top, rect.height, rect.width);
    if (answer == -1) {
        own.SeinouKeisuu = set.SeinouKeisuu();
        own.Uragome = set.Uragome();
        const int16_t type = d_.HanInput.hanTypeIndex();
        if (type >= HanTypeCode::FrameCastInPlace && type <= HanTypeCode::ContinuousPlate)
            d_.NijiConditions.HaichiType = 1;
        // Confirmed: a change marks the design; confirmed as it was, the screen was looked at.
        if (changedSince(before))
            d_.DesignModified = -1;
    }
    switch (d_.HanEngine->State()) {
    case 1: cmdAnchor_Click(commands::DesignStep::ReactionBodyCalculation); break;
    case 2: cmdAnchor_Click(commands::DesignStep::AutoDesign); break;
    default: break;
    }
}

void MainMenuLogic::costSettings()
{
    const std::optional<QByteArray> before = designImage();
    std::vector<Ostrel16::GaisanCostRow> slope;
    std::vector<Ostrel16::GaisanCostRow> retaining;
    if (!costRows(*d_.AncEngine, d_.AncInput, slope) || !costRows(*d_.AncEngine, d_.DodomeAncInput, retaining))
        return;
    d_.CostEngine->SetSettings(d_.CostSettings);
    d_.CostEngine->SettingExchange(slope, retaining);
    const WindowRect rect = host_.windowRect();
    int16_t answer = 0;
    d_.CostEngine->SettingsDialog(rect.left, rect.top, rect.height, rect.width, answer);
    d_.CostEngine->SettingExchange(d_.CostSettings);
    takeRowsBack(*d_.CostEngine, 0, d_.AncInput, slope.size());
    takeRowsBack(*d_.CostEngine, 1, d_.DodomeAncInput, retaining.size());
    // Confirmed: a change marks the design; confirmed as it was, the screen was looked at.
    if ((answer == 1 || answer == 2) && changedSince(before))
        d_.DesignModified = -1;
    if (answer == 2)
        cmdAnchor_Click(commands::DesignStep::AutoDesign);
}

// ---- the anchor-information menu ------------------------------------------------------------

// The screens of this menu edit the engine's master tables and limits; the design is marked
// only when what a save writes changed (the limits copied into the reaction-body record).
void MainMenuLogic::mnuAKikakuX_Click(commands::TendonMaterial material)
{
    ChangeMark mark(*this);
    d_.AncEngine->TendonStandardDialog(commands::Number(material));
}

void MainMenuLogic::mnuASakuX_Click(commands::TendonMaterial material)
{
    ChangeMark mark(*this);
    d_.AncEngine->DrillDiameterDialog(commands::Number(material));
}

void MainMenuLogic::mnuAKyoX_Click(commands::AnchorAllowable value)
{
    ChangeMark mark(*this);
    d_.AncEngine->AllowableDialog(commands::Number(value));
}

void MainMenuLogic::mnuALimitX_Click(commands::AnchorLimit limit)
{
    ChangeMark mark(*this);
    d_.AncEngine->LimitDialog(commands::Number(limit));
    Ostrel16::AncLimits limits;
    d_.AncEngine->GetLimits(limits);
    d_.HanInput.setAnchorLimit(0, limits.singleAlphaMin());
    d_.HanInput.setAnchorLimit(1, limits.singleAlphaMax());
}

void MainMenuLogic::mnuSearchTable_Click()
{
    ChangeMark mark(*this);
    d_.AncEngine->SearchTableDialog();
}

} // namespace shell
