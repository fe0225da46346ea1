#include "shell/ui/sectionscreen.h"

#include "autodesign/ui/autodesignparts.h"
#include "design/bas_hensu.h"
#include "autodesign/ui/resultpane.h"
#include "platform/messages.h"
#include "platform/scratch.h"
#include "platform/widgets/drawview.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/waitwindow.h"
#include "reports/ui/frmpreview.h"
#include "results/ui/frmkekka.h"
#include "results/ui/frmkekkaout.h"
#include "reports/zahyou.h"
#include "section/ui/sectionviewwidget.h"
#include "drawing/cadexport.h"
#include "drawing/ui/dlgexportcad.h"
#include "links/trelinlibrary.h"
#include "links/trelinputxml.h"
#include "links/trelinlink.h"
#include "links/trelinputxml.h"
#include "links/trelinslipdraw.h"
#include "model/design.h"
#include "section/ui/coordinate_input.h"
#include "session/session.h"
#include "section/sectionview.h"
#include "section/strata_bridge.h"
#include "section/ui/sectionimporthooks.h"
#include "section/ui/sectionscreenparts.h"
#include "shell/settingsfiles.h"
#include "shell/ui/formkit.h"
#include "shell/ui/mainwindow.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

namespace shellui {

namespace {

// The section screen's part of the CAD export build.
class ScreenCadHost final : public drawing::CadExportHost {
public:
    ScreenCadHost(sectionui::coordinate_INPUT& screen, autodesign::AutoDesignFlow& flow,
                  const section::BridgeStrataPolygons* strata, autodesignui::AutoDesignParts& parts)
        : screen_(screen), flow_(flow), strata_(strata), parts_(parts)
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
};

} // namespace

SectionScreen::SectionScreen(Design& d, shell::ProgramState& s) : d_(d), s_(s) {}

SectionScreen::~SectionScreen()
{
    if (Session)
        Session->SetBriefSource({}); // it reads this screen's automatic design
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
    shell.SaveAs = [this] {
        if (main_)
            main_->logic().mnuFileX_Click(5);
    };
    shell.cmdCommon_Click = [this](int16_t index) {
        if (main_)
            main_->logic().cmdCommon_Click(index);
    };
    shell.CurrentFilePath = [this] { return s_.CurrentFilePath; };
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
    shell.WriteColorIni = [this] { shell::WriteColorIni(shell::GetAppFolder(s_), s_.LayerColorDefaults); };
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
    autodesign::AutoDesignFlow& flow = autodesignui::AttachAutoDesign(*window_, d_).flow();
    flow.SaiyouFlag = &s_.Steps.SaiyouFlag;
    flow.Later = AutoDesignWindows;
    if (!flow.Later.exportCad)
        flow.Later.exportCad = [this] { OpenCadExport(); };
    window_->hooks.ExportCad = [this] { OpenCadExport(); };
    if (!flow.Later.openResultList)
        flow.Later.openResultList = [this, &flow](int16_t isCalc) { OpenResultList(flow, isCalc); };
    if (!flow.Later.showStatusExplanation)
        flow.Later.showStatusExplanation = [this] { resultsui::ShowKekkaOUT(window_.data()); };
    if (!flow.Later.coordinateTables)
        flow.Later.coordinateTables = [this](int index) { CoordinateTables(index); };
    if (!flow.Later.briefReport)
        flow.Later.briefReport = [this](int index) { BriefReport(index); };
    if (!flow.Later.briefReportWord)
        flow.Later.briefReportWord = [this] { BriefReportWord(); };
    // The result shown is the one the stability program finds in the exchange file.
    if (!flow.Later.writeResultExchange)
        flow.Later.writeResultExchange = [this](int16_t number) {
            ConectXML::WriteTrelInputXml(d_, shell::GetAppFolder(s_), number);
        };
    // The brief report reads the result pane and the case drawn, without the widgets.
    if (Session) {
        autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*window_);
        Session->SetBriefSource({&flow.pane, parts ? &parts->Drawn() : nullptr});
    }
}

void SectionScreen::OpenResultList(autodesign::AutoDesignFlow& flow, int16_t isCalc)
{
    // The hand-overs of the result list (reports, detail windows, comparison table) go to the
    // program's host of them.
    resultsui::frmKekka list(d_, ResultHost, window_.data());
    list.setHeightStore(&s_.WindowSizes.KekkaHeight);
    const QString folder = shell::GetAppFolder(s_);
    results::KekkaForm& form = list.form();
    form.showResult = [&flow](int16_t index) {
        // The close button's hand-over makes the result the chosen one; the load only shows it.
        if (resultsui::frmKekka::OpenInstance())
            flow.SelectedKekka = index;
        flow.Index_Set(index);
    };
    form.writeExchange = [this, folder](int16_t number) { ConectXML::WriteTrelInputXml(d_, folder, number); };
    form.deleteExchange = [folder] { ConectXML::DeleteTrelInputXml(folder); };
    // The hand-overs asked for inside the list continue once its loop has returned.
    session::ResultListScope open(Session, &form);
    list.ShowForm(isCalc != 0);
}

namespace {
// 300 dpi in dots per metre.
constexpr int kPictureDotsPerMetre = 11811;
// The picture of the section: 6 inches square at 300 dpi.
constexpr int kPicturePixels = 1800;
} // namespace

bool SectionScreen::SaveSectionPicture(const QString& path, QString* reason)
{
    autodesignui::AutoDesignParts* parts = window_ ? autodesignui::FindAutoDesign(*window_) : nullptr;
    draw::DrawSurface* surface = parts ? parts->surface() : nullptr;
    if (!surface) {
        if (reason)
            *reason = QStringLiteral("断面図の画面がありません。");
        return false;
    }
    QImage image = drawview::renderFittedImage(*surface, QSize(kPicturePixels, kPicturePixels));
    image.setDotsPerMeterX(kPictureDotsPerMetre);
    image.setDotsPerMeterY(kPictureDotsPerMetre);
    QFile file(path);
    if (image.isNull() || !file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG")) {
        if (reason)
            *reason = QStringLiteral("断面図の画像を書き込めませんでした。\n%1").arg(path);
        file.close();
        QFile::remove(path);
        return false;
    }
    return true;
}

word::WordOutResult SectionScreen::RunWordOutput(const std::function<word::WordOutResult()>& output)
{
    window_->SetBusyMode(0);
    // Its キャンセル requests the session's cancel, on which the Word builder stops.
    auto* wait = new Hourglass2::WaitWindow(window_.data());
    if (Session)
        wait->useCancel(Session->OutputCancel());
    wait->Show(window_.data());
    word::WordOutResult result = word::WordOutResult::Failed;
    try {
        result = output();
    } catch (...) {
        wait->Close();
        delete wait;
        if (Session)
            Session->OutputCancel().reset();
        window_->SetBusyMode(1);
        throw;
    }
    wait->Close();
    delete wait;
    if (Session)
        Session->OutputCancel().reset();
    window_->SetBusyMode(1);
    // Done: the desktop opened the document in front. Otherwise the screen comes back.
    if (result != word::WordOutResult::Done) {
        window_->raise();
        window_->activateWindow();
    }
    return result;
}

void SectionScreen::CoordinateTables(int index)
{
    if (!window_ || !Session)
        return;
    if (index == 0) {
        reports::frmPreview preview(Session->Builders(), window_.data());
        if (PreparePreview)
            PreparePreview(preview);
        preview.ShowRequest(-1, Session->Request(3));
        return;
    }
    RunWordOutput([this] {
        word::WordOut& out = Session->WordOut();
        return basZahyou::WriteZahyouWord(out.builder(), d_, s_.PrintPageNo, out.WordOutCancel);
    });
}

void SectionScreen::BriefReport(int index)
{
    if (!window_ || !Session)
        return;
    if (index == 0) {
        reports::frmPreview preview(Session->Builders(), window_.data());
        if (PreparePreview)
            PreparePreview(preview);
        preview.ShowRequest(-1, Session->Request(0));
        return;
    }
    bas_hensu::DeleteAncSetFile();
    window_->setEnabled(false);
    {
        reports::frmPreview preview(Session->Builders(), window_.data());
        if (PreparePreview)
            PreparePreview(preview);
        preview.PrintRequest(Session->Request(0));
    } // the preview window goes with its scope
    window_->setEnabled(true);
}

void SectionScreen::BriefReportWord()
{
    if (!window_ || !Session)
        return;
    reports::ReportRequest request = Session->Request(0);
    // The picture lives in a folder of its own that goes on every path.
    QTemporaryDir folder(scratch::FolderTemplate(QStringLiteral("picture")));
    QString reason;
    if (!folder.isValid()) {
        msg::MsgBox(QStringLiteral("断面図の画像を置く一時フォルダを作成できませんでした。"), msg::vbExclamation);
        return;
    }
    const QString picture = folder.filePath(QStringLiteral("tikeizu.png"));
    if (!SaveSectionPicture(picture, &reason)) {
        msg::MsgBox(reason, msg::vbExclamation);
        return;
    }
    word::WordOut& out = Session->WordOut();
    if (request.BriefWord)
        request.BriefWord->picturePath = picture;
    RunWordOutput([&request, &out] { return out.WordKaniReport(request); });
}

void SectionScreen::OpenCadExport()
{
    if (!window_)
        return;
    autodesignui::AutoDesignParts* parts = autodesignui::FindAutoDesign(*window_);
    if (!parts)
        return;
    ScreenCadHost host(*window_, parts->flow(), strata_.get(), *parts);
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
        Session->SetBriefSource({});
    // Unloading runs the screen's closing as closing it does: the main window gets its input
    // back and the adopted drilling values of a hand-over are taken over.
    if (window_ && window_->isLoaded())
        window_->close();
    delete window_.data();
    window_ = nullptr;
}

void SectionScreen::ClearKekkaList()
{
    if (window_)
        window_->ClearKekkaList();
}

int16_t SectionScreen::WindowState() const { return window_ ? window_->windowStateCode() : int16_t(0); }

WindowRect SectionScreen::Rect() const
{
    if (!window_)
        return {};
    return toWindowRect(window_->frameGeometry());
}

void SectionScreen::Move(int32_t left, int32_t top)
{
    if (window_)
        window_->move(px(left), px(top));
}

} // namespace shellui
