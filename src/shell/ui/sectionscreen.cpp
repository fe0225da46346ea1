#include "shell/ui/sectionscreen.h"
#include "platform/widgets/openinghold.h"

#include "autodesign/ui/autodesignparts.h"
#include "drawing/cadexport.h"
#include "drawing/ui/dlgexportcad.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "links/trelinslipdraw.h"
#include "model/design.h"
#include "section/sectionview.h"
#include "section/strata_bridge.h"
#include "section/ui/coordinate_input.h"
#include "section/ui/sectionimporthooks.h"
#include "section/ui/sectionscreenparts.h"
#include "session/session.h"
#include "shell/settingsfiles.h"
#include "shell/ui/formkit.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/proposalpicture.h"

namespace shellui {

namespace {

// The section screen's part of the CAD export build.
class ScreenCadHost final : public drawing::CadExportHost {
public:
    ScreenCadHost(sectionui::coordinate_INPUT& screen, autodesign::AutoDesignFlow& flow,
                  const section::BridgeStrataPolygons* strata, autodesignui::AutoDesignParts& parts,
                  savefolders::SaveFolders* folders)
        : screen_(screen), flow_(flow), strata_(strata), parts_(parts), folders_(folders)
    {
    }

    void RecogniseStrata() override
    {
        if (screen_.hooks.StrataCanvas)
            screen_.Tisou_Ninshiki(*screen_.hooks.StrataCanvas, -1);
    }
    void RedrawCase() override { flow_.ReDrawKekka(); }
    int16_t CadSuberiLine(cad::CadControl& cad, int16_t arcStyle) override
    {
        return arcLine(links::CadSuberiLine, cad, arcStyle);
    }
    int16_t CadTeityakuLine(cad::CadControl& cad, int16_t arcStyle) override
    {
        return arcLine(links::CadTeityakuLine, cad, arcStyle);
    }
    PointXY StratumLabelPoint(int i) const override
    {
        if (!strata_)
            return {};
        return {strata_->PolyInnerX(i), strata_->PolyInnerY(i)};
    }
    DrawViewRecord DrawView() const override
    {
        sectionview::SectionView* view = parts_.sectionView();
        return view ? view->DrawView : DrawViewRecord{};
    }
    std::vector<std::pair<PointXY, PointXY>> ShownAnchors() const override { return drawing::AnchorLinesOf(parts_.Drawn()); }
    savefolders::SaveFolders* SaveFolders() override { return folders_; }

private:
    using ArcLine = int16_t (*)(links::TrelInLibrary&, cad::CadControl&, int16_t, links::TrelBuffers&);
    // The line with its arcs through the bridge library and the screen's line buffers, which the
    // recognition just refreshed; without the library the line is not written.
    int16_t arcLine(ArcLine line, cad::CadControl& cad, int16_t arcStyle)
    {
        links::TrelBuffers* buffers = sectionui::LineBuffers(screen_);
        if (!buffers)
            return 0;
        auto lib = links::TrelInLibrary::sharedQuietly();
        if (!lib)
            return 0;
        return line(*lib, cad, arcStyle, *buffers);
    }

    sectionui::coordinate_INPUT& screen_;
    autodesign::AutoDesignFlow& flow_;
    const section::BridgeStrataPolygons* strata_;
    autodesignui::AutoDesignParts& parts_;
    savefolders::SaveFolders* folders_;
};

} // namespace

SectionScreen::SectionScreen(Design& d, shell::ProgramState& s) : d_(d), s_(s) {}

SectionScreen::~SectionScreen()
{
    if (Session)
        Session->SectionHost().Attach({}); // it reads this screen's automatic design
    delete window_.data();
}

void SectionScreen::create()
{
    section::SectionShell shell;
    shell.ShowTaskbar = [this] {
        if (main_)
            main_->logic().ShowTaskbar();
    };
    shell.RefreshGenbaDisplay = [this] {
        if (main_)
            main_->RefreshGenbaDisplay();
    };
    shell.Save = [this] {
        if (main_)
            main_->logic().mnuFileX_Click(commands::FileCommand::Save);
    };
    shell.cmdCommon_Click = [this](commands::SettingsScreen screen) {
        if (main_)
            main_->logic().cmdCommon_Click(screen);
    };
    shell.CurrentFilePath = [this] { return s_.CurrentFilePath; };
    shell.SaveFolders = Session ? &Session->SaveFolders() : nullptr;
    shell.SaiyouFlag = &s_.Steps.SaiyouFlag;
    shell.placement = [this] {
        const shell::WindowSizeSet& w = s_.WindowSizes;
        return section::SectionPlacement{w.AutoCalcState, w.AutoCalcHeight, w.AutoCalcWidth};
    };
    shell.setPlacement = [this](const section::SectionPlacement& p) {
        s_.WindowSizes.AutoCalcState = p.State;
        s_.WindowSizes.AutoCalcHeight = p.Height;
        s_.WindowSizes.AutoCalcWidth = p.Width;
    };
    shell.LayerColorDefaults = &s_.LayerColorDefaults;
    shell.BuiltInLayerColors = shell::DefaultLayerColors();
    shell.WriteColorIni = [this] {
        if (!shell::WriteChangedColors(s_))
            shell::TellSettingsNotSaved(GetAppFolder(s_), shell::kColorFileName);
    };
    // The strata polygons come from the bridge library, loaded on the first recognition.
    if (!strata_)
        strata_ = std::make_unique<section::BridgeStrataPolygons>(d_);
    // A window of its own, not a child of the main window: the main window is disabled while
    // the screen is open, and a disabled parent would disable the screen with it.
    window_ = new sectionui::coordinate_INPUT(d_, std::move(shell), strata_.get(), nullptr);
    sectionui::AttachSectionParts(*window_, d_, strata_.get());
    connectAutoDesign();
}

void SectionScreen::connectAutoDesign()
{
    autodesignui::AutoDesignParts& parts = autodesignui::AttachAutoDesign(*window_, d_);
    autodesign::AutoDesignFlow& flow = parts.flow();
    flow.SaiyouFlag = &s_.Steps.SaiyouFlag;
    window_->hooks.ExportCad = [this] { OpenCadExport(); };
    // The screen's later windows run in the session, which reads its automatic design.
    if (Session) {
        autodesignui::AutoDesignParts* p = &parts;
        auto picture = [p](QString* reason) {
            const draw::DrawSurface* surface = p->surface();
            if (!surface) {
                if (reason)
                    *reason = QStringLiteral("断面図の画面がありません。");
                return QImage();
            }
            return SurfacePicture(*surface);
        };
        Session->SectionHost().Attach({&flow, &flow.pane, &parts.Drawn(), picture});
        flow.Later = Session->SectionHost().Later();
    }
}

void SectionScreen::SetBusy(bool busy)
{
    if (window_ && window_->isLoaded())
        window_->SetBusyMode(busy ? 0 : 1);
}

void SectionScreen::OpenCadExport()
{
    if (!window_)
        return;
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*window_);
    if (!parts)
        return;
    ScreenCadHost host(*window_, parts->flow(), strata_.get(), *parts, Session ? &Session->SaveFolders() : nullptr);
    drawingui::DlgExportCAD::ShowForm(d_, parts->VD5(), parts->CadState(), host, window_.data());
}

sectionui::coordinate_INPUT* SectionScreen::window() const { return window_.data(); }

bool SectionScreen::IsLoaded() const { return window_ && window_->isLoaded(); }

bool SectionScreen::IsVisible() const { return window_ && window_->isVisible(); }

void SectionScreen::ShowModeless()
{
    if (!window_)
        create();
    if (!window_->isLoaded())
        window_->Form_Load();
    // What the start still loads ahead and the report fonts' registration wait for its paint.
    if (!window_->isVisible())
        openinghold::HoldUntilPainted(*window_);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SectionScreen::Form_Load()
{
    if (!window_)
        create();
    window_->Form_Load();
}

void SectionScreen::Unload()
{
    if (Session)
        Session->SectionHost().Attach({});
    // Unloading runs the screen's closing as closing it does: the main window gets its input
    // back and the adopted drilling values of a hand-over are taken over.
    if (window_ && window_->isLoaded()) {
        // The coordinates typed into its sheets and not in their lines go with it, told.
        window_->TellDroppedUntakenRows(section::RowsDropped::Closed);
        window_->close();
    }
    delete window_.data();
    window_ = nullptr;
}

void SectionScreen::ShowKekkaList()
{
    if (window_)
        window_->ShowKekkaList();
}

void SectionScreen::ShowAdoptedResult()
{
    if (window_)
        window_->ShowAdoptedResult();
}

int16_t SectionScreen::WindowState() const { return window_ ? window_->windowStateCode() : int16_t(0); }

WindowRect SectionScreen::Rect() const
{
    if (!window_)
        return {};
    return toWindowRect(window_->frameGeometry());
}

bool SectionScreen::GoOnWithoutUntakenRows(commands::TypedRowsRoad road)
{
    if (!window_ || !window_->isLoaded())
        return true;
    return window_->GoOnWithoutUntakenRows(road);
}

void SectionScreen::DropUntakenRows()
{
    if (window_ && window_->isLoaded())
        window_->DropUntakenRows();
}

void SectionScreen::Move(int32_t left, int32_t top)
{
    if (window_)
        window_->move(px(left), px(top));
}

} // namespace shellui
