#pragma once
// The result list's host in the program: its buttons run the hand-overs (results/handover.h) and
// the list outputs (results/listoutputs.h) with a run-time error ended by a message of its
// description; what they reach above the list goes to the session's windows, the closing
// hand-overs to the session, and the reports built meanwhile read the list the button was
// pressed on.
#include "results/kekkahost.h"

#include <array>
#include <cstdint>
#include <functional>

class Design;

namespace session {

class Session;

class ResultListHost final : public results::KekkaHost {
public:
    explicit ResultListHost(Session& session);

    // The program's adoption flags (null: not kept).
    std::array<int16_t, 2>* SaiyouFlag = nullptr;

    void NijiList() override;
    void SettingAnchor(results::KekkaForm& form) override;
    void AncSuuryouList(results::KekkaForm& form) override;
    void Hanryokutai(results::KekkaForm& form) override;
    void Gaisan(results::KekkaForm& form, commands::CostWorkKind kind) override;
    void AnchorReport(results::KekkaForm& form, commands::EngineReportOutput output) override;
    void AncJyouken(results::KekkaForm& form, commands::ReportOutput output) override;
    void Ichiran(results::KekkaForm& form, commands::ReportOutput output, commands::CostListKind kind) override;
    void HikakuTable(results::KekkaForm& form) override;

    void ShowOnSection(int16_t index) override;
    void SetHourglass(bool hourglass) override;
    commands::SoilDialogAnswer SoilDialog(int16_t& rows) override;
    void ShowHanRept(int16_t pattern, hanrept::DetailSource& source) override;
    void ToQuantityWindow() override;
    void ToAnchorSettings() override;
    std::array<int16_t, 2>* SaiyouFlags() override { return SaiyouFlag; }

    void ShowPreview(commands::PageOrientation orientation, commands::ReportType reportType, int16_t variant,
                     int16_t headerType) override;
    void PrintNow(commands::ReportType reportType, int16_t variant, int16_t headerType) override;
    void EnableWindow(bool enabled) override;
    void ShowWait() override;
    void CloseWait() override;
    outputs::Outcome WordAnchorList(const QString& name, int16_t variant) override;
    outputs::Outcome WordSenteiJyouken() override;
    void ForceForegroundWindow(bool resultWindow) override;

private:
    // Runs a button's handler on `form` (the list the reports read meanwhile); a run-time error
    // ends it with a message of its description.
    void guarded(results::KekkaForm* form, const std::function<void()>& handler);

    Session& session_;
};

} // namespace session
