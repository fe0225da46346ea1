// Compiled by the ctests `const_display_*` only (the targets are never built otherwise): a display
// reads a `const Design&`, and nothing the design holds, shares or hands to a display hook can be
// written through it. Each test builds this file with one planted write switched on
// (PLANT_<case>) and passes when the compiler refuses that very line (the line marked
// "plant: <case>"); the test `const_display_control` builds it with none and must succeed, so
// that a probe broken for another reason cannot pass as refused.
#include "drawing/casedraw.h"
#include "model/design.h"
#include "records/checkset.h"
#include "section/sectionview.h"
#include "section/viewsetup.h"

#include <memory>
#include <type_traits>

// A writable pointer to what `member` of a const design points to.
#define TAKE_WRITABLE(member)                                                                                     \
    std::remove_const_t<std::remove_reference_t<decltype(*design.member)>>* writable = design.member.get();     \
    static_cast<void>(writable)

namespace {

// What a display may do: read through the const design, bind its hooks to a const design.
int16_t readsOnly(const Design& design)
{
    const Ostrel16::CheckSet* checks = design.AncCheckSet.get();
    std::shared_ptr<const Ostrel16::CheckSet> shared = design.AncCheckSet;
    const CDataSuuryouJyouken* conditions = design.SuuryouJyouken.get();
    return static_cast<int16_t>((checks ? checks->CheckSetting1() : 0) + (shared ? 1 : 0) + (conditions ? 1 : 0));
}

void writesThroughTheWritableDesign(Design& design)
{
    design.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    *design.AncCheckSet = Ostrel16::CheckSet();
    std::shared_ptr<Ostrel16::CheckSet> shared = design.AncCheckSet;
    ConstShared<Ostrel16::CheckSet> copy = design.AncCheckSet;
    static_cast<void>(shared);
    static_cast<void>(copy);
    TAKE_WRITABLE(HanSectionObjects.GenbaFrameList);
}

void bindsHooks(Design& screenDesign, sectionview::SectionView& view, drawing::CaseDrawHooks& hooks)
{
    const Design* shown = &screenDesign;
    hooks.drawSection = decltype(hooks.drawSection)::bind(
        [](const Design* d, sectionview::SectionView* v, draw::DrawSurface&) {
            if (d->AncCheckSet)
                v->ALL_Redraw(0);
        },
        shown, &view);
    hooks.layoutCase = [](const Design&, layout::CaseWork&) {};
    view.Hooks.drawRanges = nullptr;
}

void planted(const Design& design, Design& screenDesign, sectionview::SectionView& view,
             drawing::CaseDrawHooks& hooks)
{
    static_cast<void>(design);
    static_cast<void>(screenDesign);
    static_cast<void>(view);
    static_cast<void>(hooks);
#ifdef PLANT_checkset_emptied
    *design.AncCheckSet = Ostrel16::CheckSet(); // plant: checkset_emptied
#endif
#ifdef PLANT_checkset_shared_out
    std::shared_ptr<Ostrel16::CheckSet> out = design.AncCheckSet; // plant: checkset_shared_out
#endif
#ifdef PLANT_checkset_copied_out
    ConstShared<Ostrel16::CheckSet> out = design.AncCheckSet; // plant: checkset_copied_out
#endif
#ifdef PLANT_anc_engine
    TAKE_WRITABLE(AncEngine); // plant: anc_engine
#endif
#ifdef PLANT_han_engine
    TAKE_WRITABLE(HanEngine); // plant: han_engine
#endif
#ifdef PLANT_cost_engine
    TAKE_WRITABLE(CostEngine); // plant: cost_engine
#endif
#ifdef PLANT_master_db
    TAKE_WRITABLE(AncMasterDB); // plant: master_db
#endif
#ifdef PLANT_check_set
    TAKE_WRITABLE(AncCheckSet); // plant: check_set
#endif
#ifdef PLANT_han_report_data
    TAKE_WRITABLE(HanReportData); // plant: han_report_data
#endif
#ifdef PLANT_thickness_list
    TAKE_WRITABLE(ThicknessList); // plant: thickness_list
#endif
#ifdef PLANT_quantity_conditions
    TAKE_WRITABLE(SuuryouJyouken); // plant: quantity_conditions
#endif
#ifdef PLANT_danmen_common
    TAKE_WRITABLE(HanSectionObjects.DanmenCommon); // plant: danmen_common
#endif
#ifdef PLANT_tekkin_range
    TAKE_WRITABLE(HanSectionObjects.TekkinRange); // plant: tekkin_range
#endif
#ifdef PLANT_stirrup_range
    TAKE_WRITABLE(HanSectionObjects.StirrupRange); // plant: stirrup_range
#endif
#ifdef PLANT_seinou_keisuu
    TAKE_WRITABLE(HanSectionObjects.SeinouKeisuu); // plant: seinou_keisuu
#endif
#ifdef PLANT_genba_frame_list
    TAKE_WRITABLE(HanSectionObjects.GenbaFrameList); // plant: genba_frame_list
#endif
#ifdef PLANT_frame_list_item
    *design.HanSectionObjects.GenbaFrameList->Item(1) = *design.HanSectionObjects.GenbaFrameList->Item(2); // plant: frame_list_item
#endif
#ifdef PLANT_uragome
    TAKE_WRITABLE(HanSectionObjects.Uragome); // plant: uragome
#endif
#ifdef PLANT_exchange_list
    TAKE_WRITABLE(Results.TrelKekkaList); // plant: exchange_list
#endif
#ifdef PLANT_proposal_list
    TAKE_WRITABLE(ProposalList); // plant: proposal_list
#endif
#ifdef PLANT_cost_list
    TAKE_WRITABLE(GaisanList); // plant: cost_list
#endif
#ifdef PLANT_cost_calc_object
    TAKE_WRITABLE(GaisanCalcObject); // plant: cost_calc_object
#endif
#ifdef PLANT_cost_db_object
    TAKE_WRITABLE(AncDBObject); // plant: cost_db_object
#endif
#ifdef PLANT_summary_table
    TAKE_WRITABLE(SuuryouReport.SoukatuHyou); // plant: summary_table
#endif
#ifdef PLANT_sheet_tables
    TAKE_WRITABLE(SuuryouReport.KeisanHyouList); // plant: sheet_tables
#endif
#ifdef PLANT_aggregate_table
    TAKE_WRITABLE(SuuryouReport.SyuukeiHyou); // plant: aggregate_table
#endif
#ifdef PLANT_list_tables
    TAKE_WRITABLE(SuuryouReport.IchiranHyouList); // plant: list_tables
#endif
#ifdef PLANT_hook_captures_design
    hooks.drawSection = [&screenDesign](draw::DrawSurface&) { screenDesign.AncInput = AncDesignRecord(); }; // plant: hook_captures_design
#endif
#ifdef PLANT_hook_captures_all
    hooks.labelRows = [&](draw::DrawSurface&, const layout::CaseWork&) { screenDesign.CaseValid = 1; }; // plant: hook_captures_all
#endif
#ifdef PLANT_hook_bound_to_design
    hooks.drawSection = decltype(hooks.drawSection)::bind([](Design* d, draw::DrawSurface&) { d->CaseValid = 1; }, &screenDesign); // plant: hook_bound_to_design
#endif
#ifdef PLANT_hook_bound_to_function
    std::function<void()> write = [&screenDesign] { screenDesign.CaseValid = 1; };
    hooks.drawSection = decltype(hooks.drawSection)::bind([](std::function<void()>* f, draw::DrawSurface&) { (*f)(); }, &write); // plant: hook_bound_to_function
#endif
#ifdef PLANT_view_hook_captures_design
    view.Hooks.drawRanges = [&screenDesign](draw::DrawSurface&) { screenDesign.AncCheckSet.reset(); }; // plant: view_hook_captures_design
#endif
}

} // namespace

int16_t constDisplayProbe(Design& design, sectionview::SectionView& view, drawing::CaseDrawHooks& hooks)
{
    writesThroughTheWritableDesign(design);
    bindsHooks(design, view, hooks);
    planted(design, design, view, hooks);
    return readsOnly(design);
}
