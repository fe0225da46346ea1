#pragma once
// The reaction-body window by range in the program: its report in the preview, printed at once
// and in Word, each on a request that carries the window's range texts of that moment; the wait
// window of its Word output with the session's one cancel; the window on top brought back after
// a cancel; and its hand-over to the detailed reaction-body design, which the session continues
// once the modal loops have returned. What it opens goes to the session's windows.
#include "design/hanrept.h"

namespace session {

class Session;

class RangeDetailHost final : public hanrept::HanReptHost {
public:
    explicit RangeDetailHost(Session& session) : session_(session) {}

    hanrept::HanReptReportText& ReportTexts() override;
    void ShowPreview(int16_t layout) override;
    void PrintNow(int16_t layout) override;
    outputs::Outcome WordSettiHani(int16_t layout) override;
    void ShowWait() override;
    void CloseWait() override;
    void ForceForegroundWindow() override;
    void ForceForegroundWord() override;
    void HandOver() override;

private:
    Session& session_;
};

} // namespace session
