#pragma once
// What the result list reaches of the rest of the program. The result window forwards each of
// its hand-over and output buttons here with its form; the hand-overs (handover.h) and the list
// outputs (listoutputs.h) reach the windows above the list through the same host: the pointer, the soil classes, the range window, the preview and the printer,
// the wait window, the Word outputs and the window brought to the front. Every window the host
// opens belongs to the window on top, which the host knows; no caller names one.
//
// The program implements it once, in its session; every operation is pure, so a host that
// leaves one out does not compile (tests write out theirs in tests/support).
#include "design/hanrept.h"
#include "platform/outputs.h"
#include "model/commands.h"

#include <QString>

#include <array>
#include <cstdint>

namespace results {

class KekkaForm;

class KekkaHost {
public:
    virtual ~KekkaHost() = default;

    // ---- the buttons of the result window ----
    // CmdNijiList "規格一覧": the reaction-body engine's list of bought products.
    virtual void NijiList() = 0;
    // CmdSettingAnchor "アンカー設定へ（詳細計算）": the ticked pattern to the single anchor design.
    virtual void SettingAnchor(KekkaForm& form) = 0;
    // CmdAncSuuryouList "数量計算（アンカー工）": the quantity conditions of the ticked pattern.
    virtual void AncSuuryouList(KekkaForm& form) = 0;
    // CmdHanryokutai "反力体範囲別計算": the reaction-body window by installation range.
    virtual void Hanryokutai(KekkaForm& form) = 0;
    // CmdGaisan: the cost detail of one work kind.
    virtual void Gaisan(KekkaForm& form, commands::CostWorkKind kind) = 0;
    // CmdAnchorReport: the anchor engine's design report of the ticked pattern, printed, in the
    // preview or in Word.
    virtual void AnchorReport(KekkaForm& form, commands::EngineReportOutput output) = 0;
    // CmdAncJyouken: the selection conditions in Word, in the preview or printed.
    virtual void AncJyouken(KekkaForm& form, commands::ReportOutput output) = 0;
    // The cost list (CmdIchiranPrinter, CmdIchiranPreview, CmdIchiranWord) of the kind chosen in
    // OptIchiranType.
    virtual void Ichiran(KekkaForm& form, commands::ReportOutput output, commands::CostListKind kind) = 0;
    // CmdHikakuTable "比較表": the proposals of the list and the comparison window.
    virtual void HikakuTable(KekkaForm& form) = 0;

    // ---- what the hand-overs reach above the list ----
    // coordinate_INPUT.Index_Set: the section window, when one is open, shows and draws result
    // `index`, the pattern handed over, once the hand-over has its figures. Only shown: the
    // hand-overs take their figures from the design (layout::ComputeStoredCase), with or without
    // the window, and the drawing leaves the design as it was.
    virtual void ShowOnSection(int16_t index) = 0;
    // The pointer over the window on top: true the hourglass, false the default.
    virtual void SetHourglass(bool hourglass) = 0;
    // DlgSuuryouDoshitsu.ShowForm on the anchor cost rows with the pattern's row count: -1 after
    // "数量計算へ", 0 after "キャンセル".
    virtual commands::SoilDialogAnswer SoilDialog(int16_t& rows) = 0;
    // frmHanRept.ShowForm on pattern `pattern` (result index + 1) with the values prepared for it.
    virtual void ShowHanRept(int16_t pattern, hanrept::DetailSource& source) = 0;
    // Unloads the result window and the section window (which keeps the adopted pattern's design
    // record in AncInput as it closes), then opens the quantity conditions window.
    virtual void ToQuantityWindow() = 0;
    // The same, then frmMainMenu.cmdCommon_Click(0): the anchor settings of the single design.
    virtual void ToAnchorSettings() = 0;
    // The program's adoption flags ([0] the slope-anchor record); null: not kept.
    virtual std::array<int16_t, 2>* SaiyouFlags() = 0;

    // ---- what the list outputs reach above the list ----
    // frmPreview.ShowForm(tate, report type, variant, header type), modal.
    virtual void ShowPreview(commands::PageOrientation orientation, commands::ReportType reportType, int16_t variant,
                             int16_t headerType) = 0;
    // frmPreview.NotShowForm(report type, variant, header type), then the preview unloaded.
    virtual void PrintNow(commands::ReportType reportType, int16_t variant, int16_t headerType) = 0;
    // The result window enabled (true) or disabled (false) around a print.
    virtual void EnableWindow(bool enabled) = 0;
    // The wait window with its Cancel button over the result window, and its close (nothing
    // when there is none).
    virtual void ShowWait() = 0;
    virtual void CloseWait() = 0;
    // basWordOut.WordAnchorList(reaction-body name, variant) and basWordOut.WordSenteiJyouken:
    // the output's outcome (Done only when the document was written).
    virtual outputs::Outcome WordAnchorList(const QString& name, int16_t variant) = 0;
    virtual outputs::Outcome WordSenteiJyouken() = 0;
    // After a Word output: the result window (true) or the document (false) to the front.
    virtual void ForceForegroundWindow(bool resultWindow) = 0;
};

} // namespace results
