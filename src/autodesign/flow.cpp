#include "autodesign/flow.h"

#include "model/design.h"
#include "platform/messages.h"

#include <algorithm>

namespace autodesign {

namespace {

constexpr int kGround = 0;
constexpr int kSlip = 1;
constexpr int kAnchorage = 2;
constexpr int16_t kAngleOut = 7;

void info(const QString& text) { msg::MsgBox(text, msg::vbOKOnly + msg::vbInformation); }

// The pattern shown and the record match on kind, inclination, rows and horizontal spacing.
bool matchesPane(const KekkaRecord& r, const KekkaPane& p)
{
    return r.anchorKind() == p.AnchorKind && static_cast<double>(r.inclination()) == p.Inclination &&
           static_cast<double>(r.rows()) == p.Rows && static_cast<double>(r.horizontalSpacing()) == p.HorizontalSpacing;
}

} // namespace

QString NoGroundMessage() { return msg::NotEntered(QStringLiteral("地表面"), msg::StatementOnly); }
QString NoSlipMessage() { return msg::NotEntered(QStringLiteral("すべり面"), msg::StatementOnly); }
QString NoAnchorageMessage() { return msg::NotEntered(QStringLiteral("定着地盤"), msg::StatementOnly); }
QString NoRangeForSearchMessage()
{
    return QStringLiteral("のり面の設定が行なわれてません。[のり面指定]より指定してください。");
}
QString NoRangeForListMessage() { return QStringLiteral("のり面設定が行なわれてません。"); }
QString QuitCalcQuestion() { return QStringLiteral("計算を中断してもよろしいですか？"); }
QString NoResultShownMessage() { return QStringLiteral("表示するデータがありません。自動計算を行って下さい。"); }

int16_t HasNorimenRange(const Design& d)
{
    for (size_t s = 0; s < 10; ++s) {
        const NorimenRange& r = d.NorimenRangesWork[s];
        if (r.TopIndex != 0 && r.BottomIndex != 0)
            return -1;
    }
    return 0;
}

namespace {

// A slope range whose settings the engineer gave: a memo, the ground line as its line, end
// exclusions or a fixed restriction length (the last kept in the committed copy alone). An
// empty slot has none of them, whether a new design's or one never initialised.
bool hasOwnSettings(const NorimenRange& work, const NorimenRange& committed)
{
    return !work.Memo.isEmpty() || work.LineType != 0 || work.JyogaiFlag != 0 || committed.SeigenType == 2;
}

} // namespace

std::vector<size_t> RangesWaitingForEnds(const Design& d)
{
    std::vector<size_t> out;
    for (size_t s = 0; s < 10; ++s) {
        const NorimenRange& w = d.NorimenRangesWork[s];
        if (w.TopIndex != 0 && w.BottomIndex != 0)
            continue;
        if (w.TopIndex != 0 || w.BottomIndex != 0 || hasOwnSettings(w, d.NorimenRanges[s]) || d.NorimenEndsTaken[s])
            out.push_back(s);
    }
    return out;
}

QString RangeEndsMissingMessage(const std::vector<size_t>& ranges)
{
    QStringList names;
    for (size_t s : ranges)
        names << QStringLiteral("範囲%1").arg(s + 1);
    return QStringLiteral("配置のり面の") + names.join(QStringLiteral("・"))
           + QStringLiteral("は端点（上端・下端）が指定されていません。[のり面指定]より指定してください。");
}

// ---- the flow --------------------------------------------------------------------------------

void AutoDesignFlow::FlowButton(int index)
{
    switch (index) {
    case 0: Step0(); break;
    case 1: Step1(); break;
    case 2: Step2(); break;
    case 3: Step3(); break;
    default: break;
    }
}

void AutoDesignFlow::Step0()
{
    screen_.SelectZahyouTab(0);
    screen_.SetZahyouPaneVisible(-1);
    screen_.RedrawSection();
}

void AutoDesignFlow::Step1()
{
    if (d_.ZahyouCount[kGround] < 2)
        return;
    screen_.SetZahyouPaneVisible(-1);
    screen_.SelectZahyouTab(0);
    screen_.UncheckMouseInput();
    screen_.Form_EnabledCtrl(0);
    // The dialog hands the controls back when it unloads.
    screen_.OpenRangeDialog();
}

bool AutoDesignFlow::linesPresent()
{
    if (d_.ZahyouCount[kGround] < 2) {
        info(NoGroundMessage());
        return false;
    }
    if (d_.ZahyouCount[kSlip] < 2) {
        info(NoSlipMessage());
        return false;
    }
    if (d_.ZahyouCount[kAnchorage] < 2) {
        info(NoAnchorageMessage());
        return false;
    }
    return true;
}

void AutoDesignFlow::Step2()
{
    if (!linesPresent())
        return;
    if (screen_.RecogniseStrata(-1) != -1)
        return;
    screen_.SelectZahyouTab(0);
    // A range waiting for its ends (after a read of another ground line) is named: the search
    // would pass it by.
    const std::vector<size_t> waiting = RangesWaitingForEnds(d_);
    if (!waiting.empty()) {
        info(RangeEndsMissingMessage(waiting));
        return;
    }
    if (HasNorimenRange(d_) == 0) {
        info(NoRangeForSearchMessage());
        return;
    }
    // Again, for the recognised layers on the view; its answer was given above. Ground below
    // the recognition's edge that no recognised layer holds stops only the patterns whose
    // anchors drill it: the search names them when it ends (layout::UnseenDrilledMessage).
    screen_.RecogniseStrata(-1);

    const int16_t started = Hooks.openConditions ? Hooks.openConditions(screen_.LeftTwips(), screen_.TopTwips()) : 0;
    if (started != -1) {
        ReDrawKekka();
        return;
    }
    if (SaiyouFlag)
        *SaiyouFlag = {0, 0};
    screen_.SetBusyPointer(true);
    ShowAutoRanges();
    screen_.SetZahyouPaneVisible(0);
    screen_.DoEvents();
    screen_.Form_EnabledCtrl(0);
    if (Hooks.runSearch) {
        Hooks.runSearch(*this);
        SelectAfterSearch();
    }
    screen_.Form_EnabledCtrl(-1);
    screen_.SetBusyPointer(false);

    // An interrupted search keeps its results for step 3; the list is not opened. The pattern
    // adopted, when it was found before the interruption, is the one the screen shows.
    if (StopRequestValue != 0) {
        if (AdoptedResultOf(d_) >= 0)
            Index_Set(SelectedKekka);
        return;
    }
    AfterCalc = -1;
    Step3();
    AfterCalc = 0;
}

void AutoDesignFlow::SelectAfterSearch()
{
    const int adopted = AdoptedResultOf(d_);
    int selected = adopted >= 0 ? adopted : d_.Results.KekkaCount - 1;
    // Never a pattern the search stopped for the ground its anchors drill while it designed
    // another: then the last designed one.
    const auto& list = d_.Results.KekkaMasterList;
    if (selected >= 0 && static_cast<size_t>(selected) < list.size() && StoppedForUnseenGround(list[static_cast<size_t>(selected)]))
        for (int k = std::min<int>(d_.Results.KekkaCount, static_cast<int>(list.size())) - 1; k >= 0; --k)
            if (DesignedResult(list[static_cast<size_t>(k)])) {
                selected = k;
                break;
            }
    SelectedKekka = static_cast<int16_t>(selected);
}

void AutoDesignFlow::restoreWorkingResults()
{
    screen_.SetBusyPointer(true);
    if (d_.Results.KekkaCount > 0) {
        // The whole records, texts included; the working arrays follow the master's length.
        d_.Results.KekkaList = d_.Results.KekkaMasterList;
        d_.Results.KekkaCostList = d_.Results.KekkaMasterCostList;
    }
    d_.Results.KekkaCount = d_.Results.KekkaMasterCount;
    screen_.SetBusyPointer(false);
}

void AutoDesignFlow::openResultList(int16_t isCalc)
{
    restoreWorkingResults();
    screen_.SetZahyouPaneVisible(0);
    if (Later.openResultList)
        Later.openResultList(isCalc);
    else
        ShowWindowMissing();
}

void AutoDesignFlow::Step3()
{
    screen_.SelectZahyouTab(0);
    if (pane.Counter[0] != 0) {
        openResultList(AfterCalc);
        return;
    }
    if (screen_.RecogniseStrata(-1) != -1)
        return;
    if (HasNorimenRange(d_) == -1) {
        openResultList(0);
        return;
    }
    info(NoRangeForListMessage());
}

void AutoDesignFlow::QuitCalc_Click()
{
    const int answer = msg::MsgBox(QuitCalcQuestion(), msg::vbYesNo + msg::vbDefaultButton2 + msg::vbQuestion);
    if (answer == msg::vbYes)
        StopRequestValue = -1;
}

void AutoDesignFlow::CmdReplace_Click(int index) { screen_.SetZahyouPaneVisible(index == 0 ? 0 : -1); }

// ---- the search's view of the screen ------------------------------------------------------------

void AutoDesignFlow::SetProgressBarVisible(int16_t bVisible)
{
    if (bVisible == 0)
        screen_.SetProgress(progressMax_, 0);
    screen_.SetProgressBarVisible(bVisible);
}

void AutoDesignFlow::SetPatternCount(int32_t count)
{
    progressMax_ = std::max(count, 0);
    pane.Counter[0] = count;
    screen_.SetProgress(progressMax_, 0);
    PaneChanged();
}

void AutoDesignFlow::SetResultCount(int32_t count)
{
    pane.Counter[1] = count;
    screen_.SetProgress(progressMax_, std::clamp(count, 0, progressMax_));
    PaneChanged();
}

// ---- the result pane ----------------------------------------------------------------------------

void AutoDesignFlow::Index_Set(int16_t index)
{
    // An index from the result list or the scan is checked against the master array.
    if (index < 0 || static_cast<size_t>(index) >= d_.Results.KekkaMasterList.size())
        return;
    const KekkaRecord r = d_.Results.KekkaMasterList[static_cast<size_t>(index)];
    const int16_t status = r.status();
    pane.InclinationColor = status == kAngleOut ? kPaneRed : kPaneBlack;
    pane.TendonTextColor = status == 0 || status == kAngleOut ? kPaneBlack : kPaneRed;
    pane.AnchorKind = r.anchorKind();
    pane.TendonText = r.tendonName();
    pane.Td = r.td();
    pane.Counter[1] = index + 1;
    pane.Counter[0] = d_.Results.KekkaMasterCount;
    if (Hooks.drawCase)
        Hooks.drawCase(pane, index, r.horizontalSpacing(), r.rows(), r.inclination(), true);
    pane.HorizontalSpacing = r.horizontalSpacing();
    pane.Rows = r.rows();
    pane.Inclination = r.inclination();
    PaneChanged();
    if (Later.writeResultExchange)
        Later.writeResultExchange(static_cast<int16_t>(index + 1));
}

void AutoDesignFlow::StepButton_Click(int which)
{
    if (d_.JyoukenKakuteiFlag != -1 || d_.Results.KekkaMasterCount == 0)
        return;
    screen_.SetBusyPointer(true);
    switch (which) {
    case 0: SelectedKekka = 0; break;
    case 1:
        if (SelectedKekka > 0)
            --SelectedKekka;
        break;
    case 2:
        if (SelectedKekka < d_.Results.KekkaMasterCount - 1)
            ++SelectedKekka;
        break;
    case 3: SelectedKekka = static_cast<int16_t>(d_.Results.KekkaMasterCount - 1); break;
    default: break;
    }
    Index_Set(SelectedKekka);
    screen_.SetBusyPointer(false);
}

int16_t AutoDesignFlow::FindKekkaIndex()
{
    if (d_.Results.KekkaCount <= 0)
        return 0;
    // The result the counter names, while it is still the pattern shown: the results of one
    // case designed with several tendons are alike in kind, spacing, rows and inclination, and
    // the first of them is not the one shown when another tendon's is.
    const int shown = pane.Counter[1] - 1;
    if (shown >= 0 && shown < d_.Results.KekkaMasterCount
        && static_cast<size_t>(shown) < d_.Results.KekkaMasterList.size()) {
        const KekkaRecord& r = d_.Results.KekkaMasterList[static_cast<size_t>(shown)];
        if (matchesPane(r, pane) && r.tendonName() == pane.TendonText)
            return static_cast<int16_t>(shown);
    }
    const int upper = static_cast<int>(d_.Results.KekkaMasterList.size()) - 1;
    int i = 0;
    while (i < upper && !matchesPane(d_.Results.KekkaMasterList[static_cast<size_t>(i)], pane)) {
        screen_.DoEvents();
        ++i;
    }
    if (i == d_.Results.KekkaMasterCount)
        i = d_.Results.KekkaMasterCount - 1;
    return static_cast<int16_t>(i);
}

void AutoDesignFlow::RefreshKekka()
{
    const int16_t a = FindKekkaIndex();
    if (a <= d_.Results.KekkaMasterCount && d_.Results.KekkaMasterCount != 0) {
        SelectedKekka = a;
        Index_Set(a);
    }
}

void AutoDesignFlow::ReDrawKekka()
{
    if (d_.JyoukenKakuteiFlag != -1)
        return;
    screen_.SetBusyPointer(true);
    RefreshKekka();
    screen_.SetBusyPointer(false);
}

void AutoDesignFlow::ShowAutoRanges()
{
    for (int k = 0; k < 2; ++k) {
        const size_t i = static_cast<size_t>(k);
        pane.RangeA[i] = d_.AutoRangeA.value(k);
        pane.RangeVPitch[i] = d_.VPitchMode != 0 ? d_.VPitchFixed : d_.VPitchFactor * d_.AutoRangeA.value(k);
        pane.RangeRows[i] = d_.AutoRangeRows.value(k);
        pane.RangeAlpha[i] = d_.AutoRangeAlpha.value(k);
    }
    PaneChanged();
}

void AutoDesignFlow::ClearKekkaList()
{
    // Values to 0, texts emptied; the text colours and the sheet's rows stay as they were.
    KekkaPane cleared;
    cleared.RowSheet.resize(pane.RowSheet.size());
    cleared.RowSheetLfColor = pane.RowSheetLfColor;
    cleared.RowsColor = pane.RowsColor;
    cleared.InclinationColor = pane.InclinationColor;
    cleared.BondLengthColor = pane.BondLengthColor;
    cleared.TendonTextColor = pane.TendonTextColor;
    pane = cleared;
    d_.Results.KekkaCount = 0;
    d_.Results.KekkaMasterCount = 0;
    d_.Results.KekkaMasterList.assign(1, KekkaRecord());
    d_.Results.KekkaMasterCostList.assign(1, KekkaCostRecord());
    d_.Results.KekkaList.assign(1, KekkaRecord());
    d_.Results.KekkaCostList.assign(1, KekkaCostRecord());
    PaneChanged();
}

void AutoDesignFlow::ShowKekkaList()
{
    const int16_t count = d_.Results.KekkaMasterCount;
    if (count <= 0 || d_.JyoukenKakuteiFlag != -1)
        return;
    ShowAutoRanges();
    // The pattern a hand-over adopted, when the list holds it: the screen's case, its drawing,
    // its CAD export and its brief report are of the pattern chosen.
    if (const int adopted = AdoptedResultOf(d_); adopted >= 0)
        SelectedKekka = static_cast<int16_t>(adopted);
    if (SelectedKekka < 0 || SelectedKekka >= count)
        SelectedKekka = static_cast<int16_t>(count - 1);
    screen_.SetBusyPointer(true);
    Index_Set(SelectedKekka);
    screen_.SetBusyPointer(false);
    screen_.SetZahyouPaneVisible(0);
}

void AutoDesignFlow::ShowAdoptedResult()
{
    const int16_t count = d_.Results.KekkaMasterCount;
    if (count <= 0 || d_.JyoukenKakuteiFlag != -1)
        return;
    const int adopted = AdoptedResultOf(d_);
    if (adopted < 0 || adopted >= count || adopted == SelectedKekka)
        return;
    SelectedKekka = static_cast<int16_t>(adopted);
    screen_.SetBusyPointer(true);
    Index_Set(SelectedKekka);
    screen_.SetBusyPointer(false);
}

void AutoDesignFlow::ShowErrorExplanation()
{
    if (Later.showStatusExplanation)
        Later.showStatusExplanation();
    else
        ShowWindowMissing();
}

void AutoDesignFlow::CmdPrint_Click(int index)
{
    if (pane.Counter[1] == 0) {
        info(NoResultShownMessage());
        return;
    }
    if (Later.briefReport)
        Later.briefReport(index == 0 ? commands::ReportOutput::Preview : commands::ReportOutput::Print);
    else
        ShowWindowMissing();
}

void AutoDesignFlow::CmdPrintWord_Click()
{
    if (pane.Counter[1] == 0) {
        info(NoResultShownMessage());
        return;
    }
    if (Later.briefReport)
        Later.briefReport(commands::ReportOutput::Word);
    else
        ShowWindowMissing();
}

void AutoDesignFlow::CoordinateTables(int index)
{
    if (Later.coordinateTables)
        Later.coordinateTables(index == 0 ? commands::ReportOutput::Preview : commands::ReportOutput::Word);
    else
        ShowWindowMissing();
}

void AutoDesignFlow::ExportCad()
{
    if (Later.exportCad)
        Later.exportCad();
    else
        ShowWindowMissing();
}

} // namespace autodesign
