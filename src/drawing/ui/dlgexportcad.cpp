// The CAD export dialog and its preview.
#include "drawing/ui/dlgexportcad.h"

#include "drawing/cadlayers.h"
#include "drawing/cadsave.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/savefolders.h"
#include "platform/scratch.h"
#include "platform/vberror.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace drawingui {

namespace {

// ---- the preview's mouse ----
constexpr double kWheelStep = 1.25; // one notch of the wheel

// Positions and sizes are in twips, and px turns them into pixels.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QFont fontOf(const QString& first, const QString& roman)
{
    QFont f;
    // The families are tried in order: the Japanese name, its roman spelling, then fonts found on
    // systems without either.
    f.setFamilies({first, roman, QStringLiteral("IPAexGothic"), QStringLiteral("IPAGothic"),
                   QStringLiteral("Noto Sans CJK JP")});
    f.setPointSizeF(9.0);
    return f;
}

QLabel* label(QWidget* parent, const QString& text, int left, int top)
{
    auto* l = new QLabel(text, parent);
    l->move(px(left), px(top));
    l->adjustSize();
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    place(b, left, top, width, height);
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press the
    // one that has the focus.
    b->setAutoDefault(false);
    b->setFont(fontOf(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic")));
    return b;
}

// `filter` goes in as the preselected file type and comes back as the chosen one. An empty result
// means that the user cancelled.
QString askSavePathWithDialog(QWidget* parent, const QString& title, const QStringList& filters, int& filter,
                              savefolders::SaveFolders& folders)
{
    QFileDialog dlg(parent, title, folders.StartFolder(savefolders::Kind::CadDrawing));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(filters);
    if (filter >= 0 && filter < filters.size())
        dlg.selectNameFilter(filters[filter]);
    // The project's name, in the folder the dialog opens in.
    const QString proposal = drawing::ProposedCadFileName(folders.projectFile ? folders.projectFile() : QString());
    if (!proposal.isEmpty())
        dlg.selectFile(folders.StartPath(savefolders::Kind::CadDrawing, proposal));
    // A name without an extension takes the chosen type's, before the dialog asks whether to
    // overwrite an existing file (it asks by default); there is no read-only box.
    const auto suffixOf = [](const QString& f) {
        // A filter that matches no known type gives an empty suffix, so no extension is added to
        // the name.
        const int type = drawing::CadFileTypeOfFilter(f);
        return type >= 0 ? drawing::CadFileTypes()[static_cast<size_t>(type)].extension : QString();
    };
    // The signal reports later changes of the filter, so the suffix for the one selected at the
    // start has to be set here.
    dlg.setDefaultSuffix(suffixOf(dlg.selectedNameFilter()));
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg,
                     [&dlg, suffixOf](const QString& f) { dlg.setDefaultSuffix(suffixOf(f)); });
    // On cancel the function leaves before `filter` and the remembered folder are touched.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    filter = static_cast<int>(filters.indexOf(dlg.selectedNameFilter()));
    folders.Remember(savefolders::Kind::CadDrawing, dlg.selectedFiles().front());
    return dlg.selectedFiles().front();
}

// The runner lives in a static inside the function, so it exists from the first use on and is
// shared by later dialogs. While it is unset, ShowForm runs the dialog modally.
DlgExportCAD::Runner& runner()
{
    static DlgExportCAD::Runner r;
    return r;
}

DlgExportCAD::SavePathAsker& savePathAsker()
{
    static DlgExportCAD::SavePathAsker a;
    return a;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// CadPreviewView

CadPreviewView::CadPreviewView(QWidget* parent) : DrawSurfaceView(parent)
{
    // Panning and zooming go through view_, so the scroll bars have no part in moving the drawing.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    surface_.setBackColor(0x000000);
    setSurface(&surface_);
    menu_ = new QMenu(this);
    menu_->addAction(QStringLiteral("初期状態に戻す"), this, [this] { zoomAll(); });
}

// surface_ is destroyed before the base class, which must not keep a pointer to it.
CadPreviewView::~CadPreviewView() { setSurface(nullptr); }

// The document is not owned and must outlive its use here; a null pointer empties the view. The
// current zoom is kept, since fitting is left to zoomAll.
void CadPreviewView::setDocument(const cad::CadDocument* doc)
{
    doc_ = doc;
    redrawDocument();
}

QSizeF CadPreviewView::pixels() const { return QSizeF(viewport()->size()); }

void CadPreviewView::applyView() { drawing::ApplyCadView(surface_, view_, pixels()); }

// The contents are drawn anew and the existing view is applied to them, so a rebuilt drawing keeps
// the user's zoom and position.
void CadPreviewView::redrawDocument()
{
    if (doc_)
        drawing::DrawCadDocument(*doc_, surface_);
    else
        surface_.Clear();
    applyView();
}

void CadPreviewView::zoomAll()
{
    // The flag is set even without a document, so a resize after one arrives fits it to the
    // window.
    fitted_ = true;
    if (doc_)
        view_ = drawing::FitCadView(*doc_, pixels());
    applyView();
}

void CadPreviewView::zoomAt(QPointF pixel, double factor)
{
    // Once the user has chosen a view, a resize must no longer fit the drawing.
    fitted_ = false;
    view_ = drawing::ZoomCadView(view_, pixels(), pixel, factor);
    applyView();
}

void CadPreviewView::panBy(QPointF delta)
{
    fitted_ = false;
    view_ = drawing::PanCadView(view_, delta);
    applyView();
}

void CadPreviewView::wheelEvent(QWheelEvent* e)
{
    // One notch reports 120. Two notches up give 1.25 x 1.25 = 1.5625, one notch down gives 0.8,
    // and a movement of less than a notch comes to 0 and leaves the zoom alone.
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0)
        zoomAt(e->position(), std::pow(kWheelStep, steps));
    e->accept();
}

void CadPreviewView::mousePressEvent(QMouseEvent* e)
{
    DrawSurfaceView::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        dragging_ = true;
        dragFrom_ = e->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
    }
}

void CadPreviewView::mouseMoveEvent(QMouseEvent* e)
{
    DrawSurfaceView::mouseMoveEvent(e);
    if (dragging_) {
        const QPoint at = e->position().toPoint();
        // panBy adds to the current view, so each move passes the distance since the last event;
        // measured from the press, the distances would add up.
        panBy(QPointF(at - dragFrom_));
        dragFrom_ = at;
    }
}

void CadPreviewView::mouseReleaseEvent(QMouseEvent* e)
{
    DrawSurfaceView::mouseReleaseEvent(e);
    // Releasing another button during a drag does not end it.
    if (e->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        viewport()->unsetCursor();
    }
}

void CadPreviewView::contextMenuEvent(QContextMenuEvent* e)
{
    // popup returns at once and the chosen action runs later, so the menu is kept as a member.
    menu_->popup(e->globalPos());
    e->accept();
}

void CadPreviewView::resizeEvent(QResizeEvent* e)
{
    DrawSurfaceView::resizeEvent(e);
    // A fitted drawing stays whole in the new size; a zoomed one keeps its centre and scale.
    if (fitted_)
        zoomAll();
    else
        applyView();
}

// ---------------------------------------------------------------------------------------------
// DlgExportCAD

DlgExportCAD::DlgExportCAD(Design& d, cad::CadDocument& vd5, drawing::CadExportState& state,
                           drawing::CadExportHost& host, QWidget* owner)
    : QDialog(owner), d_(d), vd5_(vd5), state_(state), host_(host)
{
    // The preview file: in a working folder of the dialog's own in the user's temporary folder,
    // never shared by two dialogs; the folder goes with the dialog, and one that a killed program
    // left is removed at the next start (scratch::RemoveStale, by the folder's lock).
    previewFolder_ = std::make_unique<scratch::WorkFolder>(QStringLiteral("cadpreview"));
    if (previewFolder_->isValid()) {
        QFile made(previewFolder_->filePath(QStringLiteral("preview.") + cad::CadDocument::DocumentExtension()));
        // Opening for writing creates an empty file, which is closed when `made` leaves its scope.
        // If the folder or the file cannot be made, previewFile_ stays empty and the destructor
        // has no file to remove.
        if (made.open(QIODevice::WriteOnly))
            previewFile_ = made.fileName();
    }
    // The controls must exist before the list is styled and filled and before the first export
    // reads its settings from them.
    build();

    // Load: the standard look of the list, the controls, the first build.
    busy_ = -1;
    CommonControl::SetSpreadStyle(*SprdList);
    // The sixteen rows in the list's height, without scrolling (15 px a row).
    SprdList->verticalHeader()->setMinimumSectionSize(1);
    SprdList->setRowHeight(-1, 11.25);
    InitControls();
    // The first build asks for a new drawing and for a fit to the window; -1 stands for yes in
    // both arguments.
    ExportDrawing(-1, -1);
    busy_ = 0;
    // The handlers come last, so filling the controls above cannot start a rebuild.
    connectHandlers();
}

DlgExportCAD::~DlgExportCAD()
{
    // The boxes lose the focus while the window goes: nothing is rebuilt then.
    busy_ = -1;
    // The child widgets are destroyed after this body has run, so their signals must no longer
    // reach the dialog's handlers.
    for (QObject* control : findChildren<QObject*>())
        control->disconnect(this);
    // preview_ is a member and goes before the child widgets do, so the view has to let go of it
    // first.
    CADOUT->setDocument(nullptr);
    // Both callbacks capture the dialog and use the view, so they are cleared before either is
    // torn down.
    preview_.onZoomAll = nullptr;
    preview_.onRedraw = nullptr;
    if (!previewFile_.isEmpty() && QFile::exists(previewFile_))
        QFile::remove(previewFile_);
}

void DlgExportCAD::build()
{
    setWindowTitle(QStringLiteral("CADへ書出し"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(fontOf(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")));

    LblTitle = label(this, QStringLiteral("タイトル"), 180, 270);
    imTTitle = new TextBox(this);
    place(imTTitle, 1230, 210, 7215, 315);

    LblPaper = label(this, QStringLiteral("用紙サイズ"), 180, 690);
    CmbPaperSize = new QComboBox(this);
    place(CmbPaperSize, 1230, 630, 3075, 330);
    LblScale = label(this, QStringLiteral("スケール"), 4740, 690);
    CmbScale = new QComboBox(this);
    place(CmbScale, 5610, 630, 1365, 330);

    auto* dl = new QGroupBox(QStringLiteral("DL標高の設定"), this);
    FrameDL = dl;
    place(dl, 8970, 150, 3555, 795);
    ChkAutoDL = new QCheckBox(QStringLiteral("自動設定"), dl);
    place(ChkAutoDL, 120, 330, 1140, 315);
    LblDL = label(dl, QStringLiteral("DL ="), 1290, 375);
    imNDL = new NumberBox(dl);
    imNDL->setDisplayFormat(QStringLiteral("0.0"));
    imNDL->setRange(-99999.9, 99999.9);
    imNDL->setAccessibleName(QStringLiteral("DL標高")); // named in its messages as the frame names it
    place(imNDL, 1830, 330, 1080, 315);
    LblDLUnit = label(dl, QStringLiteral("(m)"), 2970, 375);

    CmdON = button(this, QStringLiteral("全ON"), 180, 1140, 705, 345);
    CmdOFF = button(this, QStringLiteral("全OFF"), 900, 1140, 705, 345);

    SprdList = new SpreadGrid(this);
    place(SprdList, 180, 1500, 3945, 4200);
    SprdList->setMaxCols(3);
    SprdList->setMaxRows(drawing::kCadLayerCount);
    // Row 0 of the grid is its header; the layers fill rows 1 to kCadLayerCount.
    SprdList->setText(1, 0, QStringLiteral("出力"));
    SprdList->setText(2, 0, QStringLiteral("項目"));
    SprdList->setText(3, 0, QStringLiteral("レイヤ名"));
    SprdList->setRowHeadersShown(false);
    SprdList->setCellType(1, -1, spread::TypeCheckBox);
    SprdList->setHAlign(1, -1, spread::HAlignCenter);
    SprdList->setCellType(2, -1, spread::TypeStaticText);
    SprdList->setCellType(3, -1, spread::TypeStaticText);
    SprdList->setColWidth(1, 4.5);
    SprdList->setColWidth(2, 12.5);
    SprdList->setColWidth(3, 17);
    for (int r = 1; r <= drawing::kCadLayerCount; ++r)
        SprdList->setText(2, r, drawing::CadLayerTable()[static_cast<size_t>(r - 1)].name);

    LblComment = new QLabel(QStringLiteral("※土質定数の数値はすべて\"0\"で出力されます"), this);
    LblComment->move(px(180), px(5760));
    LblComment->adjustSize();
    LblComment->setStyleSheet(QStringLiteral("color: #ff0000;"));
    // The note applies to the soil table's layer and is shown by ShowComment when that layer is
    // switched on.
    LblComment->setVisible(false);

    auto* table = new QGroupBox(QStringLiteral("土質表の位置設定"), this);
    FrameTable = table;
    place(table, 180, 6180, 2535, 795);
    OptTable[0] = new QRadioButton(QStringLiteral("左側"), table);
    place(OptTable[0], 240, 360, 1000, 315);
    OptTable[1] = new QRadioButton(QStringLiteral("右側"), table);
    place(OptTable[1], 1320, 360, 1000, 315);

    CADOUT = new CadPreviewView(this);
    place(CADOUT, 4470, 1140, 8055, 6435);
    // The preview document calls back through these two functions, which keeps it free of any
    // knowledge of the view. They are set before the document is attached and long before the
    // first export.
    preview_.onZoomAll = [this] { CADOUT->zoomAll(); };
    preview_.onRedraw = [this] { CADOUT->redrawDocument(); };
    CADOUT->setDocument(&preview_);
    Label4 = label(this, QStringLiteral("※右クリックで「初期状態に戻す」"), 4500, 7620);
    Label4->setStyleSheet(QStringLiteral("color: #0000ff;"));

    OKButton = button(this, QStringLiteral("出力"), 9960, 7710, 1200, 345);
    CancelButton = button(this, QStringLiteral("閉じる"), 11340, 7710, 1200, 345);

    // The window's twips include its frame; the inside holds every control with a margin.
    const int width = std::max(px(12780) - 16, CADOUT->geometry().right() + px(180));
    const int height = std::max(px(8175) - 39, CancelButton->geometry().bottom() + px(120));
    setFixedSize(width, height);
    tablekit::keepEnterForDefault(this);
}

void DlgExportCAD::connectHandlers()
{
    // `activated` reports a choice made by the user, not a setCurrentIndex in the code. A new
    // paper size or scale changes the extent of the drawing, so these two rebuilds also refit the
    // view.
    connect(CmbPaperSize, &QComboBox::activated, this, [this] { rebuildIfIdle(-1); });
    connect(CmbScale, &QComboBox::activated, this, [this] { rebuildIfIdle(-1); });
    connect(ChkAutoDL, &QCheckBox::clicked, this, [this](bool checked) {
        if (busy_ == -1)
            return;
        // With the automatic setting on, the field is disabled and shows the computed level.
        // Switching it off leaves that level in the field as the starting value.
        CommonControl::SetEnabledColor(checked ? int16_t(0) : int16_t(-1), *imNDL);
        if (checked)
            imNDL->setValue(drawing::GetAutoDL(d_));
        ExportDrawing(0, 0);
    });
    connect(imNDL, &NumberBox::leave, this, [this] { rebuildAfterLeave(); });
    connect(imTTitle, &TextBox::leave, this, [this] { rebuildAfterLeave(); });
    // The title reaches the design at each change, while the drawing waits until the field is
    // left.
    connect(imTTitle, &TextBox::changed, this, [this] { d_.ReportTitles[0] = imTTitle->text(); });
    for (QRadioButton* o : OptTable)
        connect(o, &QRadioButton::clicked, this, [this] { rebuildIfIdle(0); });
    connect(SprdList, &SpreadGrid::buttonClicked, this, [this](int col, int row, int state) {
        if (busy_ == -1)
            return;
        // The layer numbers start at 0 and the grid rows at 1, hence the + 1. Column 1 holds the
        // check boxes.
        if (col == 1 && row == drawing::CadLayerNo::TisouTable + 1)
            ShowComment(static_cast<int16_t>(state));
        ExportDrawing(0, 0);
    });
    connect(CmdON, &QPushButton::clicked, this, [this] {
        // While busy_ is -1 the list's own handler returns at once, so changing the whole column
        // leads to the single build below.
        busy_ = -1;
        SetAllLayers(1);
        ShowComment(1);
        ExportDrawing(0, 0);
        busy_ = 0;
    });
    connect(CmdOFF, &QPushButton::clicked, this, [this] {
        busy_ = -1;
        SetAllLayers(0);
        ShowComment(0);
        ExportDrawing(0, 0);
        busy_ = 0;
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OKButton, &QPushButton::clicked, this, [this] { static_cast<void>(Save()); }); // Save tells its outcome
}

// Entry point of the handlers that need a rebuild but no new drawing; it does nothing while
// controls are being set from code or the dialog is closing.
void DlgExportCAD::rebuildIfIdle(int16_t zoomAll)
{
    if (busy_ == -1)
        return;
    ExportDrawing(0, zoomAll);
}

void DlgExportCAD::rebuildAfterLeave()
{
    if (busy_ == -1)
        return;
    // Built at once, the section screen's redraw would let the button's release run before
    // its press: the first click on 出力 would be lost.
    QWidget* now = QApplication::focusWidget();
    // Nothing is lost by skipping the rebuild: Save builds the drawing itself before it asks for a
    // name, and closing does not need one.
    if (now == OKButton || now == CancelButton)
        return;
    // The rebuild runs after the current event has been handled, and busy_ is tested again at that
    // moment. Tied to the dialog, the timer does not fire once the dialog is gone.
    QTimer::singleShot(0, this, [this] { rebuildIfIdle(0); });
}

void DlgExportCAD::InitControls()
{
    const auto& layers = drawing::CadLayerTable();
    for (int r = 1; r <= drawing::kCadLayerCount; ++r)
        SprdList->setText(3, r, layers[static_cast<size_t>(r - 1)].romanName);

    CmbScale->clear();
    for (const drawing::CadScaleEntry& s : drawing::CadScale())
        CmbScale->addItem(s.listText);
    // The fourth scale and, below, the second paper size are the starting choices.
    CmbScale->setCurrentIndex(3);
    CmbPaperSize->clear();
    for (const drawing::CadPaper& p : drawing::CadPaperSize())
        CmbPaperSize->addItem(p.listText);
    CmbPaperSize->setCurrentIndex(1);
    int32_t rows = drawing::kCadPaperCount;
    CommonControl::SetComboDropRows(*CmbPaperSize, rows);

    imTTitle->setText(d_.ReportTitles[0]);

    // The dialog opens with the automatic level: the value is computed, the box ticked and the
    // field disabled to match.
    imNDL->setValue(drawing::GetAutoDL(d_));
    ChkAutoDL->setChecked(true);
    CommonControl::SetEnabledColor(0, *imNDL);

    // The ticks come from the shared export state, which ShowForm has reset to the defaults just
    // before.
    for (int r = 1; r <= drawing::kCadLayerCount; ++r)
        SprdList->setText(1, r, QString::number(state_.CadLayerFlags[static_cast<size_t>(r - 1)]));

    OptTable[0]->setChecked(true);
}

void DlgExportCAD::SetAllLayers(int16_t value)
{
    for (int r = 1; r <= drawing::kCadLayerCount; ++r)
        SprdList->setText(1, r, QString::number(value));
}

// Only the value 1 shows the note; any other check state hides it.
void DlgExportCAD::ShowComment(int16_t value) { LblComment->setVisible(value == 1); }

// Reads the controls afresh for each build, so the dialog keeps no second copy of the settings
// that could fall out of step.
drawing::CadExportSettings DlgExportCAD::settings() const
{
    drawing::CadExportSettings s;
    s.title = imTTitle->text();
    s.dl = imNDL->value();
    s.soilTableLeft = OptTable[0]->isChecked();
    // Text that is not a number, an empty cell included, converts to 0 and leaves the layer out.
    for (int r = 1; r <= drawing::kCadLayerCount; ++r)
        s.layerList[static_cast<size_t>(r - 1)] = static_cast<int16_t>(SprdList->text(1, r).toInt());
    return s;
}

// Builds the drawing with the dialog's settings and can be called again while it is still running,
// because events may be handled during a build. Such a call only leaves a note, and one more build
// follows when the current one ends.
void DlgExportCAD::ExportDrawing(int16_t newDrawing, int16_t zoomAll)
{
    if (exporting_) {
        // Several requests during one build merge into a single repeat. A wish to refit is kept
        // even if a later request does not ask for it.
        again_ = true;
        if (zoomAll == -1)
            againZoom_ = -1;
        return;
    }
    exporting_ = true;
    // Clears the flag on any way out, also for an exception that neither handler below catches;
    // otherwise later builds would just be noted and not run.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{exporting_};
    // A failed build is reported and the dialog stays open. A repeat that was requested meanwhile
    // still runs.
    try {
        drawing::ExportDrawing(d_, state_, host_, settings(), vd5_, preview_, previewFile_,
                               static_cast<int16_t>(CmbPaperSize->currentIndex()),
                               static_cast<int16_t>(CmbScale->currentIndex()), newDrawing, zoomAll);
    } catch (const vb::VbError& e) {
        msg::MsgBox(e.description(), msg::vbExclamation);
    } catch (const std::exception& e) {
        msg::MsgBox(QString::fromLocal8Bit(e.what()), msg::vbExclamation);
    }
    // The flag must be cleared before the repeat: with it still set, the nested call would only
    // note itself again. `done` clears it once more on return, which changes nothing.
    exporting_ = false;
    if (again_) {
        again_ = false;
        // The wish is copied and cleared before the call, because the nested build may receive
        // requests of its own.
        const int16_t zoom = againZoom_;
        againZoom_ = 0;
        ExportDrawing(0, zoom);
    }
}

outputs::Outcome DlgExportCAD::Save()
{
    // Asked while the drawing is being rebuilt: the save runs once that has ended (it tells its
    // outcome then); nothing is saved yet.
    if (exporting_) {
        // The timer comes round again as long as a build is running, so the save starts from a
        // finished drawing.
        QTimer::singleShot(0, this, [this] { static_cast<void>(Save()); });
        return outputs::Outcome::Cancelled;
    }
    // Brings the document up to date first, including a title or level whose rebuild was skipped
    // when the focus moved to the button.
    ExportDrawing(0, 0);
    int filter = drawing::kCadDefaultFileType;
    const QStringList filters = drawing::CadSaveFilters();
    const QString title = QStringLiteral("CADへ書出し");
    // Stands in when the host has no folder store; what is remembered in it ends with this call.
    savefolders::SaveFolders none;
    savefolders::SaveFolders& folders = host_.SaveFolders() ? *host_.SaveFolders() : none;
    // A cancelled dialog gives an empty path, which is handed on to SaveCadDrawing like any other.
    // `filter` may have changed here and tells it which file type to write.
    const QString chosen = savePathAsker() ? savePathAsker()(this, title, filters, filter)
                                           : askSavePathWithDialog(this, title, filters, filter, folders);
    // The save tells its own outcome (the notice of the written file or why it failed); the
    // dialog stays open either way for another format or another name.
    return drawing::SaveCadDrawing(vd5_, chosen, filter);
}

void DlgExportCAD::setRunner(Runner r) { runner() = std::move(r); }

void DlgExportCAD::setSavePathAsker(SavePathAsker asker) { savePathAsker() = std::move(asker); }

void DlgExportCAD::ShowForm(Design& d, cad::CadDocument& vd5, drawing::CadExportState& state,
                            drawing::CadExportHost& host, QWidget* owner)
{
    // Each opening starts from the default layers, so the choices of an earlier dialog are not
    // carried over. This must come before the constructor, which copies the flags into the list
    // and builds the first drawing from them.
    state.CadLayerFlags = drawing::DefaultCadLayerFlags();
    DlgExportCAD dlg(d, vd5, state, host, owner);
    if (owner)
        tablekit::placeOver(&dlg, toWindowRect(owner->frameGeometry()));
    // A runner that has been set takes the place of the modal loop and receives the finished
    // dialog. The dialog is a local object, so it is gone when this function returns and the
    // runner must not keep it.
    if (runner())
        runner()(dlg);
    else
        dlg.exec();
}

} // namespace drawingui
