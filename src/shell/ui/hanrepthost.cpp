/*
 * Turns the requests of the reaction-body detail window into report requests of the session, made
 * afresh with the given layout at each call, and runs them through the preview, the printer or
 * Word.
 */
#include "shell/ui/hanrepthost.h"

#include "reports/ui/frmpreview.h"
#include "session/session.h"

#include <QWidget>

namespace shellui {

hanrept::HanReptReportText& ProgramHanReptHost::ReportTexts() { return session_.RangeTexts(); }

void ProgramHanReptHost::ShowPreview(QWidget* owner, int16_t layout)
{
    reports::frmPreview preview(session_.Builders(), owner);
    preview.ShowRequest(0, session_.Request(1, layout, 0));
}

void ProgramHanReptHost::PrintNow(QWidget* owner, int16_t layout)
{
    reports::frmPreview preview(session_.Builders(), owner);
    preview.PrintRequest(session_.Request(1, layout, 0));
}

bool ProgramHanReptHost::WordSettiHani(int16_t layout)
{
    word::WordOut& out = session_.WordOut();
    out.WordSettiHani(session_.Request(1, layout));
    // The outcome is read after the run: -1 in WordOutCancel gives true, another value false.
    return out.WordOutCancel == -1;
}

void ProgramHanReptHost::SetWordBuilderStatus(int16_t status) { session_.WordOut().builder().SetStatus(status); }

void ProgramHanReptHost::ForceForegroundWindow(QWidget* window)
{
    if (!window)
        return;
    // Raising changes only the stacking order; activating asks for the keyboard focus as well.
    window->raise();
    window->activateWindow();
}

// The Word document opens in the desktop's own application, which puts itself in front.
void ProgramHanReptHost::ForceForegroundWord() {}

void ProgramHanReptHost::HandOver() { session_.HandOver(session::NextWindow::ReactionBodySettings); }

} // namespace shellui
