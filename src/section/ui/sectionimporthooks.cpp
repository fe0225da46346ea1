#include "section/ui/sectionimporthooks.h"

#include "links/ui/dlgxml.h"
#include "links/ui/frmvoraridoread.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/windowrect.h"
#include "section/sectionshell.h"
#include "section/ui/coordinate_input.h"
#include "strata/recordlayers.h"
#include "strata/tikeilayers.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QTabWidget>

#include "platform/widgets/spreadgrid.h"

#include <algorithm>
#include <memory>

namespace sectionui {

namespace {

// The file dialog of the common terrain file ("名前 (*.xml)" from the filter's first part),
// opened in the folder of the project file; a save proposes the project's name.
QString askTikeiPath(QWidget* parent, bool save, const QString& projectPath)
{
    const QString filter = links::tikeiFileFilter().section(QLatin1Char('|'), 0, 0);
    const QString folder = links::TikeiDialogFolder(projectPath);
    QFileDialog dlg(parent, save ? links::tikeiSaveTitle() : links::tikeiOpenTitle(), folder, filter);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("xml"));
    if (const QString proposal = links::ProposedTikeiFileName(projectPath); save && !proposal.isEmpty())
        dlg.selectFile(QDir(folder).filePath(proposal));
    return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front() : QString();
}

void refillStrataTable(coordinate_INPUT& screen)
{
    screen.SetTisouRows(screen.TisouRowCount);
    screen.FillTisouRows();
}

// The screen's part of the command, owned by the screen.
class ImportParts final : public QObject {
public:
    ImportParts(coordinate_INPUT& screen, Design& d, std::function<void()> fitView) : QObject(&screen)
    {
        hooks_ = MakeImportHooks(screen, d, bridge_, std::move(fitView));
        screen.hooks.DataExchange = [this, &d] { links::DataExchangeCommand(d, hooks_); };
    }

    // The transfer buffers of the slip surface and anchorage ground drawn with their arcs.
    links::TrelBuffers& lineBuffers() { return *lineBuffers_; }

private:
    links::TrelInBridge bridge_; // the program's library, loaded when an import starts
    std::unique_ptr<links::TrelBuffers> lineBuffers_ = std::make_unique<links::TrelBuffers>();
    links::SectionHooks hooks_;
};

} // namespace

ConectXML::TikeiWriteInput TikeiWriteInputOf(const Design& d)
{
    return strata::PlanTikeiLayers(d);
}

links::TrelBuffers* LineBuffers(coordinate_INPUT& screen)
{
    for (QObject* child : screen.children())
        if (auto* parts = dynamic_cast<ImportParts*>(child))
            return &parts->lineBuffers();
    return nullptr;
}

links::SectionHooks MakeImportHooks(coordinate_INPUT& screen, Design& d, links::BridgeApi& bridge,
                                    std::function<void()> fitView)
{
    links::SectionHooks h;
    coordinate_INPUT* scr = &screen;
    h.bridge = &bridge;
    h.showChooser = [scr] {
        const QRect g = scr->frameGeometry();
        return linksui::DlgXML::ShowForm(toTwips(g.left()) + 2800, toTwips(g.top()) + 1600, scr);
    };
    h.setStrataNotifications = [scr](bool on) {
        if (scr->SpdTisou)
            scr->SpdTisou->blockSignals(!on);
    };
    h.uncheckMouseInput = [scr] {
        if (scr->Check2)
            scr->Check2->setChecked(false);
    };
    auto projectPath = [scr] {
        return scr->sectionShell().CurrentFilePath ? scr->sectionShell().CurrentFilePath() : QString();
    };
    h.askOpenPath = [scr, projectPath] { return askTikeiPath(scr, false, projectPath()); };
    h.askSavePath = [scr, projectPath] {
        const QString path = askTikeiPath(scr, true, projectPath());
        // Its folder is swept at the next start as the other outputs' are.
        if (!path.isEmpty() && scr->sectionShell().SaveFolders)
            scr->sectionShell().SaveFolders->Keep(path);
        return path;
    };
    h.tikeiWriteInput = [&d] { return TikeiWriteInputOf(d); };
    // Called as a file's lines are about to replace the section's: the rows typed into the
    // sheets and not in their lines go with the section replaced, told (before the lines change,
    // so that the message names the rows as the engineer left them).
    h.clearResults = [scr] {
        scr->TellDroppedUntakenRows(section::RowsDropped::FileRead);
        scr->ClearKekkaList();
    };
    h.resetTisouTable = [scr] { scr->ResetTisouTable(); };
    h.clearZahyouData = [scr] {
        // The rows typed into the sheets and not in their lines go with the section replaced, told.
        scr->TellDroppedUntakenRows(section::RowsDropped::FileRead);
        scr->ClearZahyouData();
    };
    h.showReadTikei = [scr, fitView] {
        scr->SetZahyouSheet();
        refillStrataTable(*scr);
        if (fitView)
            fitView();
        scr->ALL_Redraw();
        // A read with the 地質 tab shown fills its sheet at once, as a click on the tab would.
        scr->RefreshShownStrata();
        // The site texts read with the section show in the main window.
        if (scr->sectionShell().RefreshGenbaDisplay)
            scr->sectionShell().RefreshGenbaDisplay();
    };
    h.showImported = [scr, fitView] {
        if (scr->SSTab1)
            scr->SSTab1->setCurrentIndex(0);
        scr->SetZahyouSheet();
        if (fitView)
            fitView();
    };
    h.recogniseStrata = [scr](int16_t nonMessage) {
        std::vector<ZahyouPoint> inner;
        if (!scr->hooks.StrataCanvas)
            return inner;
        const int16_t n = scr->Tisou_Ninshiki(*scr->hooks.StrataCanvas, nonMessage);
        scr->TisouRowCount = static_cast<int16_t>(std::clamp<int>(n, 0, links::kTrelMaxImportedLayers));
        refillStrataTable(*scr);
        // The inner points of the polygons that recognition just built.
        if (const section::StrataPolygons* bridge = scr->StrataBridge())
            for (int i = 0; i < std::min<int>(n, links::kTrelPolygons); ++i)
                inner.push_back({bridge->PolyInnerX(i), bridge->PolyInnerY(i)});
        return inner;
    };
    h.recordLayers = [](Design& design, double bottom) { strata::RecordLayers(design, bottom); };
    h.moveSheetEnd = [scr] { scr->MoveZahyouSheetEnd(); };
    h.exportCad = [scr] {
        if (scr->hooks.ExportCad)
            scr->hooks.ExportCad();
    };
    h.showCoordinatePane = [scr] {
        if (scr->hooks.ReplacePane)
            scr->hooks.ReplacePane(1);
    };
    h.showGeologyDialog = [scr, &d](links::GeologyRows& rows) {
        return linksui::frmVorarIDORead::ShowForm(d, rows, scr);
    };
    return h;
}

links::TrelBuffers& AttachImportHooks(coordinate_INPUT& screen, Design& d, std::function<void()> fitView)
{
    return (new ImportParts(screen, d, std::move(fitView)))->lineBuffers();
}

} // namespace sectionui
