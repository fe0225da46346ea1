#pragma once
// The automatic design as the section screen leads it: the four flow steps ("座標入力",
// "のり面指定", "自動計算 (配置条件)", "概算工事費結果一覧") with their checks and messages,
// the conditions window, the search and the result list started in turn, the pane switch,
// the busy state and the interrupt; and the result pane ("計算結果"): the values of one
// pattern, the counter, the step buttons, the redraw of the pattern shown and the pane's
// report buttons.
//
// The section screen is one view of the flow: its widgets come in as AutoDesignScreen, and
// the search sees it through SearchLink. The conditions window, the search and the drawing
// of a case are AutoDesignHooks (the screen's parts fill them with the conditions window and
// ScreenSearch); the windows of the results, the reports and the exports are LaterWindows.
#include "autodesign/laterwindows.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class Design;

namespace autodesign {

// Red and black as the pane's colours are stored (0x00BBGGRR).
constexpr int32_t kPaneRed = 0x000000FF;
constexpr int32_t kPaneBlack = 0;

// What the result pane shows. The widgets mirror it after every change (PaneChanged).
struct KekkaPane {
    // The search ranges: [0] lower, [1] upper end.
    std::array<double, 2> RangeA{}; // horizontal spacing, m
    std::array<double, 2> RangeVPitch{}; // vertical spacing, m
    std::array<double, 2> RangeRows{}; // rows
    std::array<double, 2> RangeAlpha{}; // inclination, degrees
    // The pattern shown.
    double HorizontalSpacing = 0;  // horizontal spacing, m
    double VerticalSpacing = 0;  // vertical spacing, m
    double Rows = 0;  // rows
    double Inclination = 0;  // inclination, degrees
    double BondLength = 0;  // bond length La, m
    double Td = 0; // design anchor force Td
    int32_t RowsColor = kPaneBlack; // red when the ranges did not take the pattern's rows
    int32_t InclinationColor = kPaneBlack;
    int32_t BondLengthColor = kPaneBlack;
    QString AnchorKind; // anchor kind
    QString TendonText; // tendon specification or the status text in its place
    int32_t TendonTextColor = kPaneBlack;
    // Counter[1] "/" Counter[0]: the number of the result shown (from 1) and the count.
    std::array<int32_t, 2> Counter{};
    // The sheets of the pattern: per anchor row free length, anchor length, angle at the slip
    // surface (texts as written); the totals "計" and "10ｍ当り".
    std::vector<std::array<QString, 3>> RowSheet;
    // Text colour of each row's free length (column 1): red above the maximum free length,
    // blue when it was raised to the minimum, else black. Clearing the texts keeps them.
    std::vector<int32_t> RowSheetLfColor;
    std::array<std::array<QString, 3>, 2> TotalSheet;
};

// The section screen as the search sees it while it runs (Calc_AllCases).
class SearchLink {
public:
    virtual ~SearchLink() = default;
    // The progress bar and "中断" in place of the coordinate read-out (-1), or back (0).
    virtual void SetProgressBarVisible(int16_t bVisible) = 0;
    // At the start: Counter[0] and the bar's maximum = the pattern count, value 0.
    virtual void SetPatternCount(int32_t count) = 0;
    // After each case: Counter[1] and the bar's value = the results so far.
    virtual void SetResultCount(int32_t count) = 0;
    // The pane the search writes case by case; PaneChanged shows it.
    virtual KekkaPane& Pane() = 0;
    virtual void PaneChanged() = 0;
    // One pass of the message loop (the window stays responsive, "中断" can be pressed).
    virtual void DoEvents() = 0;
    // StopRequest: -1 once the user asked to stop; the search sets it to 0 at its start.
    virtual int16_t& StopRequest() = 0;
    // -1 when the scaffold display switch "足場の描画を行う" is on, else 0.
    virtual int16_t DrawAshibaFlag() const = 0;
};

// The conditions window, the search and the drawing of a case, filled when the flow is put
// on a screen. A hook left empty does nothing (the conditions window then counts as closed
// without a start).
struct AutoDesignHooks {
    // Auto_Cal.ShowForm at the screen's position (twips): -1 when "計算開始" confirmed the
    // conditions, 0 otherwise.
    std::function<int16_t(int32_t left, int32_t top)> openConditions;
    // Anchor_DrawModule.Calc_AllCases on the screen's drawing surface and CAD control; it
    // leaves the results in the design's working and master arrays.
    std::function<void(SearchLink& screen)> runSearch;
    // Anchor_DrawModule.Draw_Kekka: draws result `index` of the working arrays on the
    // screen's view; writes the pane's bond length (with its colour), vertical spacing and,
    // with fillSheets, the two sheets.
    std::function<void(KekkaPane& pane, int16_t index, float a, int16_t rows, float alpha, bool fillSheets)> drawCase;
};

// What the flow needs of the screen's widgets.
class AutoDesignScreen {
public:
    virtual ~AutoDesignScreen() = default;
    virtual void SelectZahyouTab(int16_t tab) = 0;
    virtual void SetZahyouPaneVisible(int16_t bVisible) = 0;
    virtual void UncheckMouseInput() = 0;
    virtual void Form_EnabledCtrl(int16_t flag) = 0;
    virtual void SetProgressBarVisible(int16_t bVisible) = 0;
    // The bar's range 0 .. maximum and its value.
    virtual void SetProgress(int32_t maximum, int32_t value) = 0;
    // The strata check with its soil test (-1 usable; it reports its own message).
    virtual int16_t RecogniseStrata(int16_t checkSoil) = 0;
    virtual void RedrawSection() = 0;
    virtual void OpenRangeDialog() = 0;
    virtual void SetBusyPointer(bool busy) = 0;
    virtual void DoEvents() = 0;
    virtual void PaneChanged(const KekkaPane& pane) = 0;
    virtual int16_t DrawAshibaFlag() const = 0;
    // The screen's Left and Top, twips.
    virtual int32_t LeftTwips() const = 0;
    virtual int32_t TopTwips() const = 0;
};

// The messages of the flow, byte for byte.
QString NoGroundMessage();       // "地表面が入力されていません。"
QString NoSlipMessage();         // "すべり面が入力されていません。"
QString NoAnchorageMessage();    // "定着地盤が入力されていません。"
QString NoRangeForSearchMessage(); // "のり面の設定が行なわれてません。[のり面指定]より指定してください。"
QString NoRangeForListMessage(); // "のり面設定が行なわれてません。"
QString QuitCalcQuestion();      // "計算を中断してもよろしいですか？"
QString NoResultShownMessage();  // "表示するデータがありません。自動計算を行って下さい。"

// -1 when a slope range 1 to 10 of the working copy has both ends set, else 0.
int16_t HasNorimenRange(const Design& d);
// The slope ranges 1 to 10 (slots from 0) of the working copy that wait for their ends before a
// search: a range with one end only, and a range without ends whose settings the engineer gave
// (a memo, 連続線, end exclusions, a fixed restriction length), as a read of another ground
// line leaves a range whose ends are no points of it. The search would pass them by.
std::vector<size_t> RangesWaitingForEnds(const Design& d);
// "配置のり面の範囲1・範囲3は端点（上端・下端）が指定されていません。[のり面指定]より指定してください。"
QString RangeEndsMissingMessage(const std::vector<size_t>& ranges);

class AutoDesignFlow final : public SearchLink {
public:
    AutoDesignFlow(Design& d, AutoDesignScreen& screen) : d_(d), screen_(screen) {}

    AutoDesignHooks Hooks;
    // The windows the flow opens that other subsystems build (a window not there says so).
    LaterWindows Later;
    KekkaPane pane;
    int16_t StopRequestValue = 0;
    int16_t AfterCalc = 0;
    // Index (from 0) into the master arrays of the result shown.
    int16_t SelectedKekka = 0;
    // The result a search that just ended leaves chosen: the pattern a hand-over adopted, when
    // the new results hold it (AdoptedResultOf), else the last result found.
    void SelectAfterSearch();
    // The two adoption flags, both set to 0 when a search starts (may be null).
    std::array<int16_t, 2>* SaiyouFlag = nullptr;

    // ---- the flow ----
    // A click on flow button 0 to 3.
    void FlowButton(int index);
    void Step0();
    void Step1();
    void Step2();
    void Step3();
    // "中断": asks, and on Yes only sets StopRequest to -1.
    void QuitCalc_Click();
    // "結果表示" (0) and "座標表示" (1).
    void CmdReplace_Click(int index);

    // ---- the result pane ----
    void Index_Set(int16_t index);
    // "《" (0), "<" (1), ">" (2), "》" (3).
    void StepButton_Click(int which);
    // The index of the result shown: the one the counter names while the pane shows it (its
    // kind, spacing, rows, inclination and tendon), else the first result of the pane's kind,
    // spacing, rows and inclination.
    int16_t FindKekkaIndex();
    void RefreshKekka();
    void ReDrawKekka();
    void ShowAutoRanges();
    void ClearKekkaList();
    // The search's results on a screen built afresh (the main window's 自動計算 after the design
    // changed, or after a save): the result pane with the result shown last (else the last
    // result, as the search leaves it) drawn, the ranges searched beside it. Nothing without
    // results.
    void ShowKekkaList();
    // The screen shown again as it was: when a hand-over or a confirmed tendon adopted another
    // pattern of the results since, that pattern is shown (its drawing, CAD export and brief
    // report); otherwise nothing changes.
    void ShowAdoptedResult();
    // "解説": the explanation of the status texts.
    void ShowErrorExplanation();
    // The brief design report of the result shown: "印刷プレビュー" (0) and "簡易報告書印刷"
    // (1), and its Word document; each needs a result shown.
    void CmdPrint_Click(int index);
    void CmdPrintWord_Click();
    // The coordinate tables of the ground tab: 0 print preview, 1 Word document.
    void CoordinateTables(int index);
    // The CAD export of the section with the result drawn.
    void ExportCad();

    // ---- SearchLink ----
    void SetProgressBarVisible(int16_t bVisible) override;
    void SetPatternCount(int32_t count) override;
    void SetResultCount(int32_t count) override;
    KekkaPane& Pane() override { return pane; }
    void PaneChanged() override { screen_.PaneChanged(pane); }
    void DoEvents() override { screen_.DoEvents(); }
    int16_t& StopRequest() override { return StopRequestValue; }
    int16_t DrawAshibaFlag() const override { return screen_.DrawAshibaFlag(); }

private:
    void restoreWorkingResults();
    void openResultList(int16_t isCalc);
    bool linesPresent();

    Design& d_;
    AutoDesignScreen& screen_;
    int32_t progressMax_ = 0;
};

} // namespace autodesign
