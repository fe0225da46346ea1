/*
 * Carries out the commands of the result list, mostly by calling the functions of `results` with
 * callbacks that reach the program's windows, reports and Word output. The commands build these
 * callbacks anew with the result window as owner and run inside guarded(), which turns a run-time
 * error into a message box. The drawn section comes from the section window while that is loaded,
 * the report builders and the Word output from the session. A move to the quantity or anchor
 * window is handed to the session instead of being opened here.
 */
#include "shell/ui/kekkahost.h"

#include "results/kekkaform.h"

#include "autodesign/ui/autodesignparts.h"
#include "design/ui/frmhanrept.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/widgets/waitwindow.h"
#include "reports/ui/frmpreview.h"
#include "results/ui/frmhikakureport.h"
#include "shell/laterwindows.h"
#include "shell/mainmenu.h"
#include "shell/programstate.h"
#include "shell/ui/hanrepthost.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/proposalpicture.h"
#include "shell/ui/sectionscreen.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QWidget>

#include <exception>
#include <memory>

namespace shellui {

ProgramKekkaHost::ProgramKekkaHost(Design& d, shell::ProgramState& s, const shell::LaterWindows& later,
                                   ProgramHanReptHost& hanRept, session::Session& session)
    : d_(d), s_(s), later_(later), hanRept_(hanRept), session_(session)
{
}

autodesignui::AutoDesignParts* ProgramKekkaHost::sectionParts() const
{
    // The cast gives null both for a null pointer and for a window of another type, so one test
    // covers either case.
    auto* screen = dynamic_cast<SectionScreen*>(later_.coordinate_INPUT);
    if (!screen || !screen->window() || !screen->IsLoaded())
        return nullptr;
    return autodesignui::FindAutoDesign(*screen->window());
}

void ProgramKekkaHost::guarded(const std::function<void()>& handler)
{
    // The message is shown after the try block, when the objects of the failed handler are already
    // destroyed. A VB error without a description gets the standard text of its number. An
    // exception of a type not caught here passes on to the caller.
    QString error;
    try {
        handler();
        return;
    } catch (const vb::VbError& e) {
        error = e.description().isEmpty() ? vb::standardDescription(e.number()) : e.description();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    msg::MsgBox(error, msg::vbOKOnly + msg::vbExclamation);
}

results::HandOverHooks ProgramKekkaHost::handOverHooks(QWidget* owner)
{
    // The callbacks keep `owner` and this host as plain pointers, so they must not be used after
    // either is gone.
    results::HandOverHooks h;
    h.drawResult = [this](int16_t index) -> const layout::CaseWork* {
        autodesignui::AutoDesignParts* parts = sectionParts();
        if (!parts)
            return nullptr;
        // The index is set first, so that the work read next is that of the chosen pattern. The
        // result points into the section window's parts, and null tells the caller that no such
        // window is loaded.
        parts->flow().Index_Set(index);
        return &parts->Drawn().Case.Work;
    };
    h.setHourglass = [owner](bool on) {
        if (!owner)
            return;
        if (on)
            owner->setCursor(Qt::WaitCursor);
        else
            owner->unsetCursor();
    };
    h.soilDialog = [this](int16_t& rows) -> int16_t {
        // Without a dialog the answer is 0 and `rows` stays as the caller set it.
        return later_.DlgSuuryouDoshitsu ? later_.DlgSuuryouDoshitsu->ShowForm(rows) : int16_t(0);
    };
    h.showHanRept = [this, owner](int16_t pattern, hanrept::DetailSource& source) {
        designui::frmHanRept window(d_, source, hanRept_, owner);
        // The window gets the address of the program's own flag, not a copy, and must have it
        // before ShowForm runs.
        window.setSaiyouFlag(&s_.Steps.SaiyouFlag);
        window.ShowForm(pattern);
    };
    h.toQuantityWindow = [this] { session_.HandOver(session::NextWindow::QuantityConditions); };
    h.toAnchorSettings = [this] { session_.HandOver(session::NextWindow::AnchorSettings); };
    h.SaiyouFlag = &s_.Steps.SaiyouFlag;
    return h;
}

results::ListOutputHooks ProgramKekkaHost::listOutputHooks(results::KekkaForm& form, QWidget* owner)
{
    results::ListOutputHooks h;
    // The cost list reads the text table of the list the outputs filled just before.
    h.showPreview = [this, owner, &form](int16_t tate, int16_t type, int16_t variant, int16_t header) {
        // Declared before the preview and therefore destroyed after it: the list stays in use for
        // the whole life of the preview.
        session::UsingResultList list(session_, form);
        reports::frmPreview preview(session_.Builders(), owner);
        preview.ShowForm(tate, type, variant, header);
    };
    h.printNow = [this, owner, &form](int16_t type, int16_t variant, int16_t header) {
        session::UsingResultList list(session_, form);
        reports::frmPreview preview(session_.Builders(), owner);
        preview.NotShowForm(type, variant, header);
    };
    h.enableWindow = [owner](bool enabled) {
        if (owner)
            owner->setEnabled(enabled);
    };
    // The wait window of one output; its Cancel stops the Word builder at its next check.
    auto wait = std::make_shared<std::unique_ptr<Hourglass2::WaitWindow>>();
    // showWait and closeWait share one slot for the window through the shared pointer, which also
    // keeps the slot alive as long as a copy of either callback exists. A second call before
    // closeWait shows the same window again, without a second connection to its Cancel button.
    h.showWait = [this, wait, owner] {
        if (!*wait) {
            *wait = std::make_unique<Hourglass2::WaitWindow>(owner);
            QObject::connect(wait->get(), &Hourglass2::WaitWindow::OnCancelButtonClicked, wait->get(), [this] {
                // Pending events are served first, so the cancelled status is written after
                // whatever they do.
                QCoreApplication::processEvents();
                session_.WordBuilder().SetStatus(word::kStatusCancelled);
            });
        }
        (*wait)->Show(owner);
    };
    h.closeWait = [wait] {
        if (!*wait)
            return;
        (*wait)->Close();
        // Destroying the window also ends its connection; the next showWait makes a new one.
        // Closing without a window shown does nothing.
        wait->reset();
    };
    h.wordAnchorList = [this, &form](const QString& name, int16_t variant) {
        session::UsingResultList list(session_, form);
        word::WordOut& out = session_.WordOut();
        // The count must be in the Word output before WordAnchorList starts.
        out.KekkaMasterCount = d_.Results.KekkaMasterCount;
        out.WordAnchorList(name, variant);
        return out.WordOutCancel == -1;
    };
    h.wordSenteiJyouken = [this] {
        word::WordOut& out = session_.WordOut();
        out.WordSenteiJyouken();
        return out.WordOutCancel == -1;
    };
    // A finished document opens in the desktop's own application, which comes to the front.
    h.bringToFront = [owner](bool resultWindow) {
        if (resultWindow && owner) {
            owner->raise();
            owner->activateWindow();
        }
    };
    return h;
}

void ProgramKekkaHost::NijiList(QWidget*)
{
    guarded([this] {
        // Without a reaction-body engine the command ends silently.
        if (d_.HanEngine)
            d_.HanEngine->ProductList(d_.HanInput.hanTypeIndex(), 0);
    });
}

void ProgramKekkaHost::SettingAnchor(results::KekkaForm& form, QWidget* owner)
{
    // The hooks are a temporary that lives until results::SettingAnchor returns, which is long
    // enough for its callbacks; the other hand-overs below work the same way.
    guarded([&] { results::SettingAnchor(form, d_, handOverHooks(owner)); });
}

void ProgramKekkaHost::AncSuuryouList(results::KekkaForm& form, QWidget* owner)
{
    guarded([&] { results::AncSuuryouList(form, d_, handOverHooks(owner)); });
}

void ProgramKekkaHost::Hanryokutai(results::KekkaForm& form, QWidget* owner)
{
    guarded([&] { results::Hanryokutai(form, d_, handOverHooks(owner)); });
}

void ProgramKekkaHost::Gaisan(results::KekkaForm& form, int16_t kind, QWidget* owner)
{
    guarded([&] { results::Gaisan(form, d_, kind, handOverHooks(owner)); });
}

void ProgramKekkaHost::AnchorReport(results::KekkaForm& form, int16_t index, QWidget* owner)
{
    guarded([&] { results::AnchorReport(form, d_, index, handOverHooks(owner)); });
}

void ProgramKekkaHost::AncJyouken(results::KekkaForm& form, int16_t index, QWidget* owner)
{
    guarded([&] { results::AncJyouken(form, index, listOutputHooks(form, owner)); });
}

void ProgramKekkaHost::Ichiran(results::KekkaForm& form, int16_t button, int16_t listType, QWidget* owner)
{
    guarded([&] {
        // Worked out inside guarded(), so that an error here is reported like one of the output
        // itself.
        const int16_t variant = results::ListVariant(listType);
        const results::ListOutputHooks hooks = listOutputHooks(form, owner);
        switch (button) {
        case 0: results::IchiranPrinter(form, variant, hooks); break;
        case 1: results::IchiranPreview(form, variant, hooks); break;
        case 2: results::IchiranWord(form, d_, variant, hooks); break;
        // A button number other than 0, 1 or 2 produces no output and no message.
        default: break;
        }
    });
}

// The comparison window is connected with the comparison table's own work.
void ProgramKekkaHost::HikakuTable(results::KekkaForm& form, QWidget* owner)
{
    guarded([&] {
        // The section parts go in as a function and not as a pointer, so they are looked up when
        // the picture asks for them. If the section window is not loaded at that time, the
        // function gives null.
        resultsui::ShowHikakuReport(d_, form, ProposalPictureOf(d_, [this] { return sectionParts(); }), owner,
                                    &s_.WebPageValue);
    });
}

} // namespace shellui
