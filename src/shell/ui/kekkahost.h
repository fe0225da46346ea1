#pragma once
// What the result list reaches of the program: the hand-overs of the ticked pattern to the
// section window, the reaction-body window by installation range, the cost detail, the single
// anchor design and the quantity conditions window, the anchor engine's design report, the
// reaction-body engine's product list, and the list outputs to the print preview and Word.
// The logic of each lies in results/handover.h and results/listoutputs.h; this host gives it
// the program's windows, engines and reports.
#include "results/handover.h"
#include "results/kekkahost.h"
#include "results/listoutputs.h"

#include <functional>
#include <memory>

class Design;

namespace shell {
struct LaterWindows;
struct ProgramState;
} // namespace shell

namespace autodesignui {
class AutoDesignParts;
}

namespace session {
class Session;
}

namespace shellui {

class frmMainMenu;
class ProgramHanReptHost;

class ProgramKekkaHost final : public results::KekkaHost {
public:
    // The closing hand-overs continue through `session` once the modal loops have returned.
    ProgramKekkaHost(Design& d, shell::ProgramState& s, const shell::LaterWindows& later, ProgramHanReptHost& hanRept,
                     session::Session& session);

    void NijiList(QWidget* owner) override;
    void SettingAnchor(results::KekkaForm& form, QWidget* owner) override;
    void AncSuuryouList(results::KekkaForm& form, QWidget* owner) override;
    void Hanryokutai(results::KekkaForm& form, QWidget* owner) override;
    void Gaisan(results::KekkaForm& form, int16_t kind, QWidget* owner) override;
    void AnchorReport(results::KekkaForm& form, int16_t index, QWidget* owner) override;
    void AncJyouken(results::KekkaForm& form, int16_t index, QWidget* owner) override;
    void Ichiran(results::KekkaForm& form, int16_t button, int16_t listType, QWidget* owner) override;
    void HikakuTable(results::KekkaForm& form, QWidget* owner) override;

    // The hooks of the hand-overs and of the list outputs with `owner` as the result window.
    results::HandOverHooks handOverHooks(QWidget* owner);
    results::ListOutputHooks listOutputHooks(results::KekkaForm& form, QWidget* owner);

private:
    // The automatic design on the section window (null when the window is not open).
    autodesignui::AutoDesignParts* sectionParts() const;
    // Runs a handler; a run-time error ends it with a message of its description.
    void guarded(const std::function<void()>& handler);

    Design& d_;
    shell::ProgramState& s_;
    const shell::LaterWindows& later_;
    ProgramHanReptHost& hanRept_;
    session::Session& session_;
};

} // namespace shellui
