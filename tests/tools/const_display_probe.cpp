// Compiled by the ctests `const_display_*` only (the targets are never built otherwise): a display
// reads a `const Design&`, and nothing the design holds, shares or hands to a display hook can be
// written through it. Each test builds this file with one planted write switched on
// (PLANT_<case>) and passes when the compiler refuses that very line (the line marked
// "plant: <case>"); the test `const_display_control` builds it with none and must succeed, so
// that a probe broken for another reason cannot pass as refused.
#include "data/anctyou.h"
#include "drawing/casedraw.h"
#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/gaisancalc.h"
#include "engines/cost/gaisantable.h"
#include "engines/cost/qtytables.h"
#include "engines/reaction/hancalc.h"
#include "masterdb/masterdatabase.h"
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
    int total = (checks ? checks->CheckSetting1() : 0) + (shared ? 1 : 0) + (conditions ? 1 : 0);
    // Every list, item and sub-object read through the const design, to the last member.
    total += checks->CheckFlags1()->Count() + checks->GroupFlags(2)->Count();
    total += conditions->AnctyouList()->count() + conditions->AnctyouList()->item(1)->AncHonsuu();
    total += design.ThicknessList->item(1)->Thickness();
    for (const auto& item : *design.ThicknessList)
        total += item->Thickness();
    total += design.ProposalList->item(1)->Dan();
    const auto exchange = design.Results.TrelKekkaList->item(1);
    total += exchange->NoriList()->count() + exchange->AncTyoList()->count();
    total += static_cast<int>(exchange->NoriList()->item(1)->basePoint()->Xvalue());
    const auto frame = design.HanSectionObjects.GenbaFrameList->Item(1);
    total += frame->DanmenList()->Count() + static_cast<int>(frame->DanmenCommon()->CommonValue1());
    total += frame->DanmenList()->Item(1)->TekkinRange()->RebarValue1();
    total += static_cast<int>(design.HanSectionObjects.SeinouKeisuu->GammaKeisuu()->Gamma1(1));
    total += design.HanSectionObjects.Uragome->BackfillList1()->Count();
    total += static_cast<int>(design.SuuryouReport.SoukatuHyou->Item(1)->Suuryou);
    total += design.SuuryouReport.KeisanHyouList->Item(1)->Count();
    total += design.GaisanList->Item(1, 1)->Field6 + design.GaisanCalcObject->GetList()->ItemCount(1);
    total += design.AncEngine->Run().State() + design.AncCaseRun()->ErrorCode() + design.HanCaseRun()->State();
    total += design.HanEngine->ancDB() ? 1 : 0;
    return static_cast<int16_t>(total);
}

// What the case run may do through a const design: run the case, read the engines.
void runsTheCase(const Design& design, AncDesignRecord& input, HanDesignRecord& han, Ostrel16::CheckSet& checks)
{
    int16_t first = 0, second = 0;
    design.AncCaseRun().setErrorCode(0);
    design.AncCaseRun().CalculateCase(input, second, first, checks);
    design.AncCaseRun().EndCaseRun();
    design.HanCaseRun().PutRecord(han);
    design.HanCaseRun().EndCaseRun(0);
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
    // The writable design hands out writable lists, items and sub-objects.
    design.AncCheckSet->CheckFlags1()->Clear();
    design.AncCheckSet->GroupFlags(2)->Clear();
    design.SuuryouJyouken->AnctyouList()->item(1)->setAncHonsuu(0);
    design.ThicknessList->item(1)->setThickness(0);
    for (const auto& item : *design.ThicknessList)
        item->setThickness(0);
    design.HanSectionObjects.GenbaFrameList->Item(1)->DanmenList()->Item(1)->TekkinRange()->setRebarValue1(0);
    design.HanSectionObjects.Uragome->BackfillList1()->Clear();
    design.SuuryouReport.SoukatuHyou->Item(1)->Suuryou = 0;
    design.AncEngine->Run().setState(0);
    design.AncEngine->SetUnitFlag(1);
    // The rest of the plants' writes, each valid through the writable design.
    design.AncCheckSet->CheckFlags5()->Remove(1);
    design.SuuryouJyouken->AnctyouList()->Clear();
    design.ProposalList->item(1)->setTd(0);
    design.Results.TrelKekkaList->item(1)->setTd(0);
    design.Results.TrelKekkaList->item(1)->NoriList()->item(1)->basePoint()->setXvalue(0);
    design.Results.TrelKekkaList->item(1)->AncTyoList()->item(1)->setJiyutyo(0);
    design.Results.TrelKekkaList->item(1)->NoriList()->Clear();
    design.HanSectionObjects.GenbaFrameList->Item(1)->DanmenList()->Item(1)->StirrupRange()->setStirrupValue1(0);
    design.HanSectionObjects.GenbaFrameList->Item(1)->DanmenCommon()->setCommonValue1(0);
    design.HanSectionObjects.GenbaFrameList->Item(1)->DanmenList()->Clear();
    design.HanSectionObjects.SeinouKeisuu->GammaKeisuu()->setGamma1(1, 0);
    design.HanSectionObjects.Uragome->List3()->setItem(1, 0);
    design.SuuryouReport.KeisanHyouList->Item(1)->Title = QString();
    design.GaisanList->AddItem(1, Ostrel16::GaisanRow());
    design.HanEngine->SetUnitFlag(false);
}

void bindsHooks(Design& screenDesign, sectionview::SectionView& view, drawing::CaseDrawHooks& hooks)
{
    static_cast<void>(screenDesign);
    // The section view the case is drawn over, which reads the design as a const one; the hooks
    // take the design and the view's transform as arguments and are bound to numbers and the
    // display's own values.
    hooks.section = &view;
    hooks.labelRows = decltype(hooks.labelRows)::bind(
        [](int16_t flag, draw::DrawSurface&, const DrawViewRecord&, const layout::CaseWork&) { static_cast<void>(flag); },
        int16_t(1));
    hooks.layoutCase = [](const Design&, layout::CaseWork&) {};
    hooks.fillForm = true;
    static DisplayValue<int16_t> measured = 0;
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind(
        [](DisplayValue<int16_t>* flag, draw::DrawSurface&) { *flag = 1; }, &measured);
    view.Hooks.drawRanges = decltype(view.Hooks.drawRanges)::bind(
        [](DisplayValue<int16_t>* flag, const Design& d, const DrawViewRecord&, draw::DrawSurface&) {
            *flag = d.AncCheckSet ? 1 : 0;
        },
        &measured);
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
    hooks.recogniseStrata = [&screenDesign](draw::DrawSurface&) { screenDesign.AncInput = AncDesignRecord(); }; // plant: hook_captures_design
#endif
#ifdef PLANT_hook_captures_all
    hooks.labelRows = [&](draw::DrawSurface&, const DrawViewRecord&, const layout::CaseWork&) { screenDesign.CaseValid = 1; }; // plant: hook_captures_all
#endif
#ifdef PLANT_hook_bound_to_design
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind([](Design* d, draw::DrawSurface&) { d->CaseValid = 1; }, &screenDesign); // plant: hook_bound_to_design
#endif
#ifdef PLANT_hook_bound_to_function
    std::function<void()> write = [&screenDesign] { screenDesign.CaseValid = 1; };
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind([](std::function<void()>* f, draw::DrawSurface&) { (*f)(); }, &write); // plant: hook_bound_to_function
#endif
#ifdef PLANT_hook_bound_to_design_pointer_const
    Design* const writable = &screenDesign;
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind([](Design* const* d, draw::DrawSurface&) { (*d)->CaseValid = 1; }, &writable); // plant: hook_bound_to_design_pointer_const
#endif
#ifdef PLANT_hook_bound_to_shared_check_set
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind([](const std::shared_ptr<Ostrel16::CheckSet>* c, draw::DrawSurface&) { **c = Ostrel16::CheckSet(); }, static_cast<const std::shared_ptr<Ostrel16::CheckSet>*>(&screenDesign.AncCheckSet.shared())); // plant: hook_bound_to_shared_check_set
#endif
#ifdef PLANT_hook_bound_to_design_holder
    struct DesignHolder {
        Design* design;
    };
    const DesignHolder holder{&screenDesign};
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind([](const DesignHolder* h, draw::DrawSurface&) { h->design->CaseValid = 1; }, &holder); // plant: hook_bound_to_design_holder
#endif
#ifdef PLANT_hook_bound_to_const_function
    const std::function<void()> write = [&screenDesign] { screenDesign.CaseValid = 1; };
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind([](const std::function<void()>* f, draw::DrawSurface&) { (*f)(); }, &write); // plant: hook_bound_to_const_function
#endif
#ifdef PLANT_recognised_inner_reset
    design.Recognised.Inner.reset(); // plant: recognised_inner_reset
#endif
#ifdef PLANT_recognised_inner_point
    (*design.Recognised.Inner)[0].X = 0; // plant: recognised_inner_point
#endif
#ifdef PLANT_recognised_memory_reset
    design.Recognised.Memory.reset(); // plant: recognised_memory_reset
#endif
#ifdef PLANT_check_flags_emptied
    design.AncCheckSet->CheckFlags1()->Clear(); // plant: check_flags_emptied
#endif
#ifdef PLANT_check_group_flags_emptied
    design.AncCheckSet->GroupFlags(3)->Clear(); // plant: check_group_flags_emptied
#endif
#ifdef PLANT_check_flag_removed
    design.AncCheckSet->CheckFlags5()->Remove(1); // plant: check_flag_removed
#endif
#ifdef PLANT_quantity_rows_emptied
    design.SuuryouJyouken->AnctyouList()->Clear(); // plant: quantity_rows_emptied
#endif
#ifdef PLANT_quantity_row_count
    design.SuuryouJyouken->AnctyouList()->item(1)->setAncHonsuu(0); // plant: quantity_row_count
#endif
#ifdef PLANT_thickness_item
    design.ThicknessList->item(1)->setThickness(0); // plant: thickness_item
#endif
#ifdef PLANT_thickness_walked
    for (const auto& item : *design.ThicknessList) item->setThickness(0); // plant: thickness_walked
#endif
#ifdef PLANT_proposal_item
    design.ProposalList->item(1)->setTd(0); // plant: proposal_item
#endif
#ifdef PLANT_exchange_item
    design.Results.TrelKekkaList->item(1)->setTd(0); // plant: exchange_item
#endif
#ifdef PLANT_exchange_ranges
    design.Results.TrelKekkaList->item(1)->NoriList()->Clear(); // plant: exchange_ranges
#endif
#ifdef PLANT_exchange_point
    design.Results.TrelKekkaList->item(1)->NoriList()->item(1)->basePoint()->setXvalue(0); // plant: exchange_point
#endif
#ifdef PLANT_exchange_rows
    design.Results.TrelKekkaList->item(1)->AncTyoList()->item(1)->setJiyutyo(0); // plant: exchange_rows
#endif
#ifdef PLANT_frame_sections_emptied
    design.HanSectionObjects.GenbaFrameList->Item(1)->DanmenList()->Clear(); // plant: frame_sections_emptied
#endif
#ifdef PLANT_frame_common
    design.HanSectionObjects.GenbaFrameList->Item(1)->DanmenCommon()->setCommonValue1(0); // plant: frame_common
#endif
#ifdef PLANT_section_rebar
    design.HanSectionObjects.GenbaFrameList->Item(1)->DanmenList()->Item(1)->TekkinRange()->setRebarValue1(0); // plant: section_rebar
#endif
#ifdef PLANT_section_stirrup
    design.HanSectionObjects.GenbaFrameList->Item(1)->DanmenList()->Item(1)->StirrupRange()->setStirrupValue1(0); // plant: section_stirrup
#endif
#ifdef PLANT_safety_factors
    design.HanSectionObjects.SeinouKeisuu->GammaKeisuu()->setGamma1(1, 0); // plant: safety_factors
#endif
#ifdef PLANT_backfill_list
    design.HanSectionObjects.Uragome->BackfillList1()->Clear(); // plant: backfill_list
#endif
#ifdef PLANT_backfill_values
    design.HanSectionObjects.Uragome->List3()->setItem(1, 0); // plant: backfill_values
#endif
#ifdef PLANT_summary_row
    design.SuuryouReport.SoukatuHyou->Item(1)->Suuryou = 0; // plant: summary_row
#endif
#ifdef PLANT_sheet_table
    design.SuuryouReport.KeisanHyouList->Item(1)->Title = QString(); // plant: sheet_table
#endif
#ifdef PLANT_cost_row
    design.GaisanList->Item(1, 1)->Field6 = 0; // plant: cost_row
#endif
#ifdef PLANT_cost_calc_table
    design.GaisanCalcObject->GetList()->AddItem(1, Ostrel16::GaisanRow()); // plant: cost_calc_table
#endif
#ifdef PLANT_single_run
    design.AncEngine->Run().setState(0); // plant: single_run
#endif
#ifdef PLANT_case_run_unit_flag
    design.AncCaseRun()->SetUnitFlag(1); // plant: case_run_unit_flag
#endif
#ifdef PLANT_case_run_han_unit_flag
    design.HanCaseRun()->SetUnitFlag(false); // plant: case_run_han_unit_flag
#endif
#ifdef PLANT_han_master_object
    design.HanEngine->ancDB()->SetAppPath(QString()); // plant: han_master_object
#endif
#ifdef PLANT_hook_bound_to_design_value
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind([](int16_t* v, draw::DrawSurface&) { *v = 1; }, &screenDesign.CaseValid); // plant: hook_bound_to_design_value
#endif
#if defined(PLANT_form_sink_holds_design) || defined(PLANT_sink_bound_to_hook)
    // A form sink that holds the screen's writable design.
    struct DesignSink final : drawing::CaseFormSink {
        explicit DesignSink(Design& d) : design(d) {}
        void ShowCaseGrids(const drawing::CaseGridValues&) override { design.CaseValid = 1; }
        void ShowBondLength(double, int32_t) override {}
        void ShowVerticalPitch(double) override {}
        void ShowRowCountColor(int32_t) override {}
        Design& design;
    };
    DesignSink sink(screenDesign);
#endif
#ifdef PLANT_form_sink_holds_design
    hooks.form = &sink; // plant: form_sink_holds_design
#endif
#ifdef PLANT_sink_bound_to_hook
    hooks.recogniseStrata = decltype(hooks.recogniseStrata)::bind([](DesignSink* s, draw::DrawSurface&) { s->ShowBondLength(0, 0); }, &sink); // plant: sink_bound_to_hook
#endif
#ifdef PLANT_view_hook_captures_design
    view.Hooks.drawRanges = [&screenDesign](const Design&, const DrawViewRecord&, draw::DrawSurface&) { screenDesign.AncCheckSet.reset(); }; // plant: view_hook_captures_design
#endif
}

} // namespace

int16_t constDisplayProbe(Design& design, sectionview::SectionView& view, drawing::CaseDrawHooks& hooks)
{
    writesThroughTheWritableDesign(design);
    bindsHooks(design, view, hooks);
    planted(design, design, view, hooks);
    AncDesignRecord input;
    HanDesignRecord han;
    Ostrel16::CheckSet checks;
    runsTheCase(design, input, han, checks);
    return readsOnly(design);
}
