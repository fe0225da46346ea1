// The window of the CAD import and its preview.
#include "bridge/cad_dialog.h"

#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/vbkeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace trelcad {

namespace {

// Dialog units of the window's font (ＭＳ Ｐゴシック 9 pt) to pixels.
QRect du(int x, int y, int w, int h)
{
    // One unit is 1.5 pixels across and 1.625 down, each number rounded on its own. The rectangle
    // 288, 7, 75, 15 becomes 432, 11, 113, 24.
    auto hx = [](int v) { return static_cast<int>(std::lround(v * 1.5)); };
    auto hy = [](int v) { return static_cast<int>(std::lround(v * 1.625)); };
    return {hx(x), hy(y), hx(w), hy(h)};
}

// Places a control; a label or check box grows to the width its text needs.
template <class W>
W* at(W* w, int x, int y, int width, int height)
{
    // Only the width can grow, and to the right, so the control keeps its place and height. The
    // size hint depends on the font, so the window's font must be set before its controls are
    // placed.
    QRect r = du(x, y, width, height);
    if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w))
        r.setWidth(std::max(r.width(), w->sizeHint().width()));
    w->setGeometry(r);
    return w;
}

// Fifteen significant digits show a typed decimal as it was entered: 0.1 stays 0.1, without the
// tail of its binary form.
QString numberText(double v) { return QString::number(v, 'g', 15); }

// The Windows file-dialog filter ("text|pattern|…||") as a Qt name filter list.
QString qtFilter(const QString& filter)
{
    // Dropping the empty parts removes the closing bars, and the rest is read as pairs of text and
    // pattern. "DXF|*.dxf;*.dxb||" becomes "DXF (*.dxf *.dxb)". A last text without a pattern is
    // left out.
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

std::function<int(CadImportDialog&)>& dialogRunner()
{
    // The one runner shared by setCadDialogRunner and runCadImport. It stays empty until it is
    // set, and an empty runner means the dialog is run in the usual way.
    static std::function<int(CadImportDialog&)> runner;
    return runner;
}

// Mapping of drawing points to the preview canvas.
struct CanvasMap {
    // The middle of the drawing falls on the centre of the canvas. The y offset is subtracted
    // because pixels count downwards. Offsets are cut to whole pixels towards zero: with scale 2
    // and midX 10, x = 12.7 gives 5.4 and is drawn 5 pixels right of the centre.
    QPointF centre;
    double midX = 0, midY = 0, scale = 0;
    QPointF operator()(double x, double y) const
    {
        return {centre.x() + std::trunc((x - midX) * scale), centre.y() - std::trunc((y - midY) * scale)};
    }
};

void drawPieces(QPainter& p, const CanvasMap& map, const std::vector<Piece>& pieces)
{
    // Each piece is drawn as a polyline of its own, so no line joins the end of one piece to the
    // start of the next. A piece needs as many ys as xs.
    for (const Piece& piece : pieces) {
        QPolygonF poly;
        for (size_t k = 0; k < piece.xs.size(); ++k)
            poly << map(piece.xs[k], piece.ys[k]);
        p.drawPolyline(poly);
    }
}

void drawSlide(QPainter& p, const CanvasMap& map, const std::vector<SlideDrawPoint>& points)
{
    for (const PreviewLine& l : slidePreviewLines(points))
        p.drawLine(map(l.x1, l.y1), map(l.x2, l.y2));
}

} // namespace

// ---- the drawing view ----

CadDrawingView::CadDrawingView(const CadImportDialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {}

// Draws the lines of every layer in black, whatever layers are chosen in the lists. It measures
// the drawing afresh at each paint and does not use the extents kept by the logic.
void CadDrawingView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The whole drawing, fitted into the view.
    double xmin = 9e32, xmax = -9e32, ymin = 9e32, ymax = -9e32;
    // The limits start the wrong way round, so the first point replaces them all. If there is no
    // point, xmin stays above xmax and only the white ground is painted.
    const CadDrawing& drawing = dialog_.logic().drawing();
    for (const CadLayer& l : drawing.layers()) {
        for (const CadEntity& e : l.entities) {
            for (size_t k = 0; k < e.xs.size(); ++k) {
                xmin = std::min(xmin, e.xs[k]);
                xmax = std::max(xmax, e.xs[k]);
                ymin = std::min(ymin, e.ys[k]);
                ymax = std::max(ymax, e.ys[k]);
            }
        }
    }
    if (xmin > xmax)
        return;
    // The tiny lower bound avoids a division by zero for a drawing that is only a horizontal or
    // vertical line; the other direction then sets the scale.
    const double w = std::max(xmax - xmin, 1e-9), h = std::max(ymax - ymin, 1e-9);
    // The smaller ratio makes both directions fit, and 0.95 leaves a margin. A drawing of 100 by
    // 50 in a view of 392 by 278 pixels gets 0.95 * min(3.92, 5.56) = 3.724.
    const double s = 0.95 * std::min(width() / w, height() / h);
    const CanvasMap map{QPointF(rect().center()), (xmin + xmax) / 2, (ymin + ymax) / 2, s};
    p.setPen(QPen(Qt::black, 1));
    for (const CadLayer& l : drawing.layers()) {
        for (const CadEntity& e : l.entities) {
            QPolygonF poly;
            for (size_t k = 0; k < e.xs.size(); ++k)
                poly << map(e.xs[k], e.ys[k]);
            p.drawPolyline(poly);
        }
    }
}

// ---- the preview ----

CadPreview::CadPreview(CadImportDialog& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {}

// Paints the chosen layers from the extents the logic last measured; it does not measure them
// itself. Changes therefore have to go through refreshPreview, which measures first and then asks
// for this paint.
void CadPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, QColor(236, 233, 216));
    // One pixel less in width and height, because a one-pixel outline would otherwise fall outside
    // the widget at the right and bottom.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const CadImportLogic& logic = dialog_.logic();
    const Extents& e = logic.extents();
    if (!e.found())
        return;
    // Extents without width or without height are scaled by the other direction alone, which
    // avoids dividing by zero. The factor 0.8 leaves a border around the lines, where the
    // coordinate labels stand.
    const double dx = e.xmax - e.xmin, dy = e.ymax - e.ymin;
    double s = 0;
    if (dx > 0 && dy > 0)
        s = 0.8 * std::min(r.width() / dx, r.height() / dy);
    else if (dx > 0)
        s = 0.8 * r.width() / dx;
    else if (dy > 0)
        s = 0.8 * r.height() / dy;
    else
        return; // a single point: nothing to scale
    const CanvasMap map{QPointF(r.center()), (e.xmin + e.xmax) / 2, (e.ymin + e.ymax) / 2, s};
    // Keeps lines that reach beyond the extents inside the preview.
    p.setClipRect(r);
    p.setBackgroundMode(Qt::TransparentMode);

    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    // The dotted rectangle marks the measured extents. It is drawn first, so the layers lie over
    // it.
    p.drawPolygon(QPolygonF{map(e.xmin, e.ymin), map(e.xmax, e.ymin), map(e.xmax, e.ymax), map(e.xmin, e.ymax)});

    p.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine));
    drawPieces(p, map, logic.layerPieces(LayerRole::Terrain));
    p.setPen(QPen(QColor(128, 128, 0), 1, Qt::SolidLine));
    drawPieces(p, map, logic.layerPieces(LayerRole::Strata));
    p.setPen(QPen(QColor(0, 0, 128), 1, Qt::DashDotLine));
    drawPieces(p, map, logic.layerPieces(LayerRole::Water));

    p.setPen(QPen(QColor(255, 0, 0), 1, Qt::SolidLine));
    // The slide points held by the sink come first; refreshPreview has the logic hand the slide to
    // the sink before the paint. Only when the sink has none is a shape put together from the
    // chosen slide layer.
    std::vector<SlideDrawPoint> slide = const_cast<CadImportDialog&>(dialog_).sink().slideDrawPoints();
    if (slide.empty()) {
        const SlideShape f = assembleSlide(logic.chosenLayer(LayerRole::Slide));
        for (size_t k = 0; k < f.xs.size(); ++k)
            slide.push_back({f.xs[k], f.ys[k]});
    }
    drawSlide(p, map, slide);

    QFont font(QStringLiteral("ＭＳ ゴシック"));
    // A size in pixels, as the label offsets below are in pixels too.
    font.setPixelSize(10);
    font.setStyleHint(QFont::Monospace);
    p.setFont(font);
    p.setPen(QColor(0, 0, 255));
    const auto label = [](double v) { return QString::asprintf("%.3f", v); };
    // The label is placed by the drawing's own coordinate but shows the corrected one. It is
    // turned by 90 degrees, so it reads downwards from the top edge; save and restore keep one
    // label's shift and turn from adding to the next.
    for (const double x : {e.xmin, e.xmax}) {
        p.save();
        p.translate(map(x, e.ymin).x() - 6, 1);
        p.rotate(90);
        p.drawText(QPointF(0, 0), label(logic.correctX(x)));
        p.restore();
    }
    // The lowest and highest y stand at the left edge, upright, each 6 pixels above its level.
    for (const double y : {e.ymin, e.ymax})
        p.drawText(QPointF(1, map(e.xmin, y).y() - 6), label(logic.correctY(y)));
}

// ---- the dialog ----

CadImportDialog::CadImportDialog(CadDialogSettings settings, CadModelSink& sink, double& modelBottom, QWidget* parent)
    : QDialog(parent), logic_(std::move(settings)), sink_(sink), modelBottom_(modelBottom)
{
    setWindowTitle(QStringLiteral("CADから挿入"));
    // Set before any control is made, because at() measures labels and check boxes in the font
    // they inherit from the window.
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
    const QRect size = du(0, 0, 378, 353);
    // The window is 378 units wide, 567 pixels, plus 40 more, which makes 607; its height is 574
    // pixels.
    setFixedSize(size.width() + 40, size.height());

    drawingView = at(new CadDrawingView(*this, this), 7, 7, 261, 171);
    auto* frame = at(new QFrame(this), 7, 183, 261, 163);
    frame->setFrameShape(QFrame::Box);
    preview = new CadPreview(*this, this);
    // One pixel inside the frame on each side, so the preview does not paint over the frame's
    // border.
    preview->setGeometry(frame->geometry().adjusted(1, 1, -1, -1));

    btnOpen = at(new QPushButton(QStringLiteral("ファイルを開く"), this), 288, 7, 75, 15);
    // The group boxes are siblings of the controls they surround, not their parents. Lowering them
    // puts them behind, so they do not cover the controls or take their clicks.
    at(new QGroupBox(QStringLiteral("レイヤー選択"), this), 278, 29, 93, 143)->lower();
    const char* names[] = {"地形", "地層", "水位", "すべり面"};
    const int labelY[] = {42, 72, 103, 136};
    const int listY[] = {52, 83, 114, 147};
    const bool shown[] = {logic_.settings().showTerrain, logic_.settings().showStrata, logic_.settings().showWater,
                          logic_.settings().showSlide};
    // The index r is also the LayerRole, so the four arrays above must keep the order of that
    // enumeration. Lists that are not wanted are hidden, not left out, so layerLists has no null
    // entries when openFile fills it.
    for (int r = 0; r < kRoleCount; ++r) {
        layerLabels[static_cast<size_t>(r)] = at(new QLabel(QString::fromUtf8(names[r]), this), 286, labelY[r], 65, 8);
        auto* list = at(new QComboBox(this), 284, listY[r], 81, 12);
        list->addItems(logic_.layerItems());
        layerLists[static_cast<size_t>(r)] = list;
        layerLabels[static_cast<size_t>(r)]->setVisible(shown[r]);
        list->setVisible(shown[r]);
        // The signal activated comes only from a choice by the user. Filling the lists in openFile
        // does not raise it, and openFile refreshes the preview once by itself.
        connect(list, &QComboBox::activated, this, [this, r](int index) {
            logic_.selectLayer(static_cast<LayerRole>(r), index);
            refreshPreview();
        });
    }

    at(new QGroupBox(QStringLiteral("補正"), this), 278, 179, 93, 81)->lower();
    at(new QLabel(QStringLiteral("倍率"), this), 288, 193, 18, 8);
    edtScale = at(tablekit::makeNumberBox(this, QStringLiteral("0.########"), kMinScale, kMaxScale), 309, 190, 50, 13);
    edtScale->setAccessibleName(QStringLiteral("倍率"));
    chkMinimum = at(new QCheckBox(QStringLiteral("地形座標の最小値を指定"), this), 281, 210, 87, 10);
    at(new QLabel(QStringLiteral("x"), this), 294, 227, 8, 8);
    edtX0 = at(new QLineEdit(this), 309, 225, 50, 13);
    at(new QLabel(QStringLiteral("y"), this), 294, 243, 8, 8);
    edtY0 = at(new QLineEdit(this), 309, 240, 50, 13);
    grpBottom = at(new QGroupBox(this), 278, 263, 93, 42);
    grpBottom->lower();
    chkAutoBottom = at(new QCheckBox(QStringLiteral("底面標高を自動設定"), this), 281, 274, 80, 10);
    lblYb = at(new QLabel(QStringLiteral("yb"), this), 291, 289, 8, 8);
    edtYb = at(new QLineEdit(this), 309, 287, 50, 13);
    for (QLineEdit* e : {edtX0, edtY0, edtYb})
        e->setAlignment(Qt::AlignRight);
    const bool bottom = logic_.settings().showBottom;
    for (QWidget* w : std::initializer_list<QWidget*>{grpBottom, chkAutoBottom, lblYb, edtYb})
        w->setVisible(bottom);

    btnOK = at(new QPushButton(QStringLiteral("OK"), this), 288, 309, 75, 15);
    btnCancel = at(new QPushButton(QStringLiteral("キャンセル"), this), 288, 330, 75, 15);
    for (QPushButton* b : {btnOpen, btnOK, btnCancel}) {
        // Otherwise Enter in a box would press one of these buttons; keyPressEvent uses that key
        // to move on.
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Kept in a member so that another way of asking can be put in its place. It returns an empty
    // string when the user cancels, and the open button then does nothing.
    askPath = [this] {
        const QString start = logic_.settings().folder.isEmpty() ? QString() : logic_.settings().folder;
        const QString filters = qtFilter(logic_.fileFilter());
        QFileDialog dlg(nullptr, QString(), start, filters);
        dlg.setFileMode(QFileDialog::ExistingFile);
        // The dialog starts on the DXF files, which can be read here; the file name it proposes
        // is kept only when it is of that type.
        dlg.selectNameFilter(filters.split(QStringLiteral(";;")).value(logic_.initialFilterIndex()));
        const bool dxf = logic_.defaultExtension().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0;
        dlg.setDefaultSuffix(QStringLiteral("dxf"));
        if (dxf)
            dlg.selectFile(logic_.initialFileName());
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front() : QString();
    };
    connect(btnOpen, &QPushButton::clicked, this, [this] {
        const QString path = askPath ? askPath() : QString();
        if (!path.isEmpty())
            openFile(path);
    });
    for (QLineEdit* e : {edtX0, edtY0, edtYb}) {
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (takeBox(e))
                refreshPreview();
        });
    }
    // The scale box tells a refused text itself, once, as it is left or on Enter, and keeps its
    // value; the dialog takes the value it holds then.
    connect(edtScale, &NumberBox::leave, this, [this] {
        if (takeScale())
            refreshPreview();
    });
    connect(edtScale, &NumberBox::keyDown, this, [this](int key, int) {
        if (key != vbkeys::vbKeyReturn)
            return;
        // Enter moves on, as in the dialog's other boxes (leaving the box takes its value); a
        // refused text stays in the box, told and ready to be typed over.
        if (!edtScale->refusal().isEmpty())
            return;
        // Moving on waits until the key event has been dealt with. By then the focus may already
        // have gone elsewhere, so it is tested again and no control is skipped.
        QTimer::singleShot(0, this, [this] {
            if (edtScale->hasFocus())
                focusNextChild();
        });
    });
    // One handler serves both boxes and passes on both states; the one not clicked just gives its
    // old value. Since clicked is not raised by setChecked, showValues does not start it.
    for (QCheckBox* c : {chkMinimum, chkAutoBottom}) {
        connect(c, &QCheckBox::clicked, this, [this] {
            logic_.setSpecifyMinimum(chkMinimum->isChecked());
            logic_.setAutoBottom(chkAutoBottom->isChecked());
            enableBoxes();
            refreshPreview();
        });
    }
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Reads all boxes once more before converting. A refused value has already been told to
        // the user, so the dialog simply stays open.
        if (!takeValues())
            return;
        QString message;
        // There are three outcomes: success closes the dialog as accepted, a failure with a
        // message keeps it open, and a failure without one closes it as rejected.
        converted_ = okConversion(&message);
        if (!converted_ && !message.isEmpty()) {
            // Coordinates no section can have: the dialog stays open for another scale.
            msg::MsgBox(message, msg::vbExclamation, windowTitle());
            return;
        }
        done(converted_ ? QDialog::Accepted : QDialog::Rejected);
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // These two need all the controls, so they come last.
    showValues();
    enableBoxes();
}

void CadImportDialog::showValues()
{
    // Copies the logic's values into the controls. Setting texts and check marks in code raises
    // neither editingFinished nor clicked, so nothing is written back.
    edtScale->setValue(logic_.scale());
    edtX0->setText(numberText(logic_.x0()));
    edtY0->setText(numberText(logic_.y0()));
    edtYb->setText(numberText(logic_.yb()));
    chkMinimum->setChecked(logic_.specifyMinimum());
    chkAutoBottom->setChecked(logic_.autoBottom());
}

void CadImportDialog::enableBoxes()
{
    // The x and y boxes are open only while a minimum is specified, the yb box only while the
    // bottom is not set automatically.
    edtX0->setEnabled(logic_.specifyMinimum());
    edtY0->setEnabled(logic_.specifyMinimum());
    edtYb->setEnabled(!logic_.autoBottom());
}

// Hands the text of one box to the logic. If the logic refuses it, the user is told and the box
// gets the focus back with its text selected, ready to be typed over.
bool CadImportDialog::takeBox(QLineEdit* box)
{
    bool ok = true;
    const QString prompt = QStringLiteral("数値を入力してください。");
    if (box == edtX0) {
        ok = logic_.setX0Text(box->text());
    } else if (box == edtY0) {
        ok = logic_.setY0Text(box->text());
    } else if (box == edtYb) {
        bool changed = false;
        ok = logic_.setYbText(box->text(), &changed);
        // The bottom belongs to the caller and is written through a reference as soon as it
        // changes, not only at OK. An unchanged yb leaves it alone.
        if (ok && changed)
            modelBottom_ = logic_.yb();
    }
    if (!ok) {
        msg::MsgBox(prompt, msg::vbExclamation);
        box->setFocus();
        box->selectAll();
    }
    return ok;
}

// The scale of the box: an empty box, or a value the import cannot take, is told by the box's
// name, titled as every box's refusal, and the box shows the scale kept.
bool CadImportDialog::takeScale()
{
    QString refusal;
    // Emptiness is tested first, so that the value of an empty box is never offered to the logic
    // as a scale.
    if (edtScale->isEmpty())
        refusal = msg::NotEntered(edtScale->boxName());
    else if (!logic_.setScaleText(numberText(edtScale->value())))
        refusal = edtScale->boxName() + QStringLiteral("は") + edtScale->rangeText();
    if (refusal.isEmpty())
        return true;
    // The box goes back to the scale in force before the message appears, so what it shows agrees
    // with the logic.
    edtScale->setValue(logic_.scale());
    tablekit::showInputError(refusal);
    return false;
}

// Stops at the first refused value, so the user gets one message at a time. The scale is taken
// first, and the check boxes only when all the texts are good.
bool CadImportDialog::takeValues()
{
    if (!takeScale())
        return false;
    for (QLineEdit* e : {edtX0, edtY0, edtYb}) {
        // The x and y boxes are always read, even when disabled; yb is read only when visible. A
        // control also counts as not visible while the dialog itself is not shown, so yb is
        // skipped then too.
        if (e->isVisible() || e != edtYb) {
            if (!takeBox(e))
                return false;
        }
    }
    logic_.setSpecifyMinimum(chkMinimum->isChecked());
    logic_.setAutoBottom(chkAutoBottom->isChecked());
    return true;
}

void CadImportDialog::openFile(const QString& path)
{
    QString message;
    // After a failure the lists and both views are left as they were.
    if (!logic_.openFile(path, &message)) {
        msg::MsgBox(message, msg::vbExclamation, QStringLiteral("CADファイル読み込み"));
        return;
    }
    // Every role chooses from the same items. Going back to the first one does not raise
    // activated, so the logic is not told here; its own selection after opening a file has to
    // agree with item 0.
    for (QComboBox* list : layerLists) {
        list->clear();
        list->addItems(logic_.layerItems());
        list->setCurrentIndex(0);
    }
    // The upper view changes only with the file, so it is repainted here and not in
    // refreshPreview.
    drawingView->update();
    refreshPreview();
}

void CadImportDialog::refreshPreview()
{
    // The order matters: the extents are measured first, and the automatic bottom runs only if
    // that worked and the option is on. If any step gives false, yb and the caller's bottom keep
    // their values.
    if (logic_.measureExtents() && logic_.autoBottom() && logic_.runAutoBottom()) {
        modelBottom_ = logic_.yb();
        edtYb->setText(numberText(logic_.yb()));
    }
    // Done before the repaint is asked for, so the paint finds the slide points of the current
    // choice in the sink.
    if (logic_.hasDrawing())
        logic_.previewSlide(sink_);
    preview->update();
}

bool CadImportDialog::okConversion(QString* message)
{
    // The values just taken at OK may not have passed through refreshPreview, so the extents are
    // measured again before the conversion.
    logic_.measureExtents();
    return logic_.convert(sink_, message);
}

void CadImportDialog::keyPressEvent(QKeyEvent* e)
{
    // Return and the Enter of the number pad are separate keys, so both are tested. The event
    // arrives here when the focused control has not used it up.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() != btnOK) {
        // Enter moves to the next control; only OK itself closes the dialog.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Replaces the shared runner for later imports. Passing an empty function brings back the normal
// modal dialog.
void setCadDialogRunner(std::function<int(CadImportDialog&)> runner) { dialogRunner() = std::move(runner); }

int runCadImport(const CadDialogSettings& settings, CadModelSink& sink, double& modelBottom)
{
    // The cast gives null for a program without widgets and also when there is no application
    // object at all.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0; // no window system: the dialog cannot be shown
    CadImportDialog dlg(settings, sink, modelBottom);
    // A runner gets the finished dialog and must return a QDialog result code, since only Accepted
    // is turned into 1. The sink and the bottom are used by reference and must outlive this call.
    const int result = dialogRunner() ? dialogRunner()(dlg) : dlg.exec();
    return result == QDialog::Accepted ? 1 : 0;
}

} // namespace trelcad
