/*
 * Forwards the result list's hand-overs and output requests to std::function members that a test
 * assigns, so the test can record a call or choose its answer. Each forwarding override checks its
 * member first, because calling an empty std::function throws std::bad_function_call. The member
 * is looked up at the time of the call, so a test can set or replace one between two calls.
 * Orientation, report type and the soil dialog's answer are plain int16_t on the test's side, and
 * the overrides convert them.
 */
#pragma once
// The result list's host for tests of the hand-overs and the list outputs: each operation above
// the list is a function of the test (an empty one does what the host does without it); the
// buttons do nothing.
#include "results/kekkahost.h"

#include <array>
#include <functional>

namespace testsupport {

class ScriptedKekkaHost : public results::KekkaHost {
public:
    // The hand-overs.
    std::function<void(int16_t index)> showOnSection;
    std::function<void(bool hourglass)> setHourglass;
    // rows refers to the caller's own variable, so a value the test writes there reaches the
    // caller. The returned number is cast to commands::SoilDialogAnswer without a range check, so
    // it must be the number of one of its enumerators.
    std::function<int16_t(int16_t& rows)> soilDialog;
    std::function<void(int16_t pattern, hanrept::DetailSource& source)> showHanRept;
    std::function<void()> toQuantityWindow;
    std::function<void()> toAnchorSettings;
    // Not owned: the test keeps the array alive for as long as a pointer obtained from
    // SaiyouFlags() may be used.
    std::array<int16_t, 2>* SaiyouFlag = nullptr;
    // The list outputs.
    std::function<void(int16_t tate, int16_t reportType, int16_t variant, int16_t headerType)> showPreview;
    std::function<void(int16_t reportType, int16_t variant, int16_t headerType)> printNow;
    std::function<void(bool enabled)> enableWindow;
    // Nothing here pairs showWait with closeWait; a test that cares about their balance or order
    // has to count the calls itself.
    std::function<void()> showWait;
    std::function<void()> closeWait;
    // name is a reference to the caller's string, so a test that needs it after the call keeps a
    // copy.
    std::function<outputs::Outcome(const QString& name, int16_t variant)> wordAnchorList;
    std::function<outputs::Outcome()> wordSenteiJyouken;
    std::function<void(bool resultWindow)> bringToFront;

    void NijiList() override {}
    void SettingAnchor(results::KekkaForm&) override {}
    void AncSuuryouList(results::KekkaForm&) override {}
    void Hanryokutai(results::KekkaForm&) override {}
    void Gaisan(results::KekkaForm&, commands::CostWorkKind) override {}
    void AnchorReport(results::KekkaForm&, commands::EngineReportOutput) override {}
    void AncJyouken(results::KekkaForm&, commands::ReportOutput) override {}
    void Ichiran(results::KekkaForm&, commands::ReportOutput, commands::CostListKind) override {}
    void HikakuTable(results::KekkaForm&) override {}

    void ShowOnSection(int16_t index) override
    {
        if (showOnSection)
            showOnSection(index);
    }
    void SetHourglass(bool on) override
    {
        if (setHourglass)
            setHourglass(on);
    }
    commands::SoilDialogAnswer SoilDialog(int16_t& rows) override
    {
        // Without a function the answer is the enumerator numbered 0, and rows stays as the caller
        // passed it.
        return static_cast<commands::SoilDialogAnswer>(soilDialog ? soilDialog(rows) : int16_t(0));
    }
    void ShowHanRept(int16_t pattern, hanrept::DetailSource& source) override
    {
        if (showHanRept)
            showHanRept(pattern, source);
    }
    void ToQuantityWindow() override
    {
        if (toQuantityWindow)
            toQuantityWindow();
    }
    void ToAnchorSettings() override
    {
        if (toAnchorSettings)
            toAnchorSettings();
    }
    std::array<int16_t, 2>* SaiyouFlags() override { return SaiyouFlag; }

    void ShowPreview(commands::PageOrientation tate, commands::ReportType type, int16_t variant, int16_t header) override
    {
        if (showPreview)
            showPreview(commands::Number(tate), commands::Number(type), variant, header);
    }
    void PrintNow(commands::ReportType type, int16_t variant, int16_t header) override
    {
        if (printNow)
            printNow(commands::Number(type), variant, header);
    }
    void EnableWindow(bool enabled) override
    {
        if (enableWindow)
            enableWindow(enabled);
    }
    void ShowWait() override
    {
        if (showWait)
            showWait();
    }
    void CloseWait() override
    {
        if (closeWait)
            closeWait();
    }
    outputs::Outcome WordAnchorList(const QString& name, int16_t variant) override
    {
        // Without a function the caller is told the output is done, although nothing was written.
        return wordAnchorList ? wordAnchorList(name, variant) : outputs::Outcome::Done;
    }
    outputs::Outcome WordSenteiJyouken() override
    {
        return wordSenteiJyouken ? wordSenteiJyouken() : outputs::Outcome::Done;
    }
    void ForceForegroundWindow(bool resultWindow) override
    {
        if (bringToFront)
            bringToFront(resultWindow);
    }
};

} // namespace testsupport
