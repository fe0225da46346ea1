#pragma once
// What the reaction-body detail window reaches of the program: the preview and direct print of
// the installation-range list (report type 1), its Word document, the Word builder's status,
// the windows brought to the front, and the hand-over to the detailed reaction-body design.
#include "design/hanrept.h"

#include <functional>

class Design;

namespace session {
class Session;
}

namespace shellui {

class ProgramHanReptHost final : public hanrept::HanReptHost {
public:
    // The hand-over continues through `session` once the modal loops have returned.
    explicit ProgramHanReptHost(session::Session& session) : session_(session) {}

    hanrept::HanReptReportText& ReportTexts() override;
    void ShowPreview(QWidget* owner, int16_t layout) override;
    void PrintNow(QWidget* owner, int16_t layout) override;
    bool WordSettiHani(int16_t layout) override;
    void SetWordBuilderStatus(int16_t status) override;
    void ForceForegroundWindow(QWidget* window) override;
    void ForceForegroundWord() override;
    // Nothing inside the call: from the event loop the results window is closed, and once the
    // modal loops it ran in have returned the section window is unloaded and the main window
    // opens the reaction-body settings.
    void HandOver() override;

private:
    session::Session& session_;
};

} // namespace shellui
