#include "shell/ui/hanrepthost.h"

#include "reports/ui/frmpreview.h"
#include "shell/laterwindows.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programreports.h"

#include <QTimer>
#include <QWidget>

namespace shellui {

void ProgramHanReptHost::ShowPreview(QWidget* owner, int16_t layout)
{
    reports::frmPreview preview(ReportBuilders(), owner);
    preview.ShowForm(0, 1, layout, 0);
}

void ProgramHanReptHost::PrintNow(QWidget* owner, int16_t layout)
{
    reports::frmPreview preview(ReportBuilders(), owner);
    preview.NotShowForm(1, layout, 0);
}

bool ProgramHanReptHost::WordSettiHani(int16_t layout)
{
    word::WordOut& out = ProgramWordOut();
    out.WordSettiHani(layout);
    return out.WordOutCancel == -1;
}

void ProgramHanReptHost::SetWordBuilderStatus(int16_t status) { ProgramWordOut().builder().SetStatus(status); }

void ProgramHanReptHost::ForceForegroundWindow(QWidget* window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

// The Word document opens in the desktop's own application, which puts itself in front.
void ProgramHanReptHost::ForceForegroundWord() {}

void ProgramHanReptHost::HandOver()
{
    QTimer::singleShot(0, [this] { CompleteHandOver(); });
}

void ProgramHanReptHost::CompleteHandOver()
{
    if (unloadResultsWindow)
        unloadResultsWindow();
    if (later_.coordinate_INPUT && later_.coordinate_INPUT->IsLoaded())
        later_.coordinate_INPUT->Unload();
    if (frmMainMenu* main = mainWindow_ ? mainWindow_() : nullptr)
        main->logic().cmdCommon_Click(1);
}

} // namespace shellui
