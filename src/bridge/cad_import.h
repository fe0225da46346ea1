#pragma once
// The logic of the dialog "CADから挿入": the opened drawing, the four layer choices, the
// coordinate correction by scale and origin, the drawing extents, the automatic bottom
// elevation, the assembly of the slip layer into one slip face, and the conversion on OK
// into the library's model. The window (cad_dialog.cpp) only copies values between its
// controls and this object; everything here runs without a display.
#include "bridge/cad_model.h"
#include "bridge/trelin.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace trelcad {

// The first item of every layer list: no layer chosen.
inline QString unsetLayerItem() { return QStringLiteral("(未設定)"); }

// The four layer lists of the dialog, in the order of reading.
enum class LayerRole : int { Terrain = 0, Strata = 1, Water = 2, Slide = 3 };
constexpr int kRoleCount = 4;

// A layer entity as a point list: a polyline gives its points; an arc three points, at its
// start angle a, at (a + b) / 2 and at its end angle b (b increased by 6.2831853 when it is
// smaller than a).
struct Piece {
    std::vector<double> xs;
    std::vector<double> ys;
    bool fromArc = false;
};
Piece makePiece(const CadEntity& entity);

// A slip face as points with the shape code of each point (0 straight, 1 an arc starts).
struct SlideShape {
    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<int> styles;
    bool empty() const { return xs.empty(); }
};

// The slip layer turned into one slip face in drawing coordinates: each piece turned to run
// towards increasing X, the pieces ordered by their smaller end X, points closer than 0.001 in
// both X and Y to the previous one dropped, an arc's first point given code 1.
SlideShape assembleSlide(const CadLayer* layer);

// One point of the slip drawing object: plain, or the start of an arc to the next point.
struct SlideDrawPoint {
    double x = 0;
    double y = 0;
    bool hasArc = false;
    double cx = 0, cy = 0, radius = 0, startAngle = 0, endAngle = 0;
};

// One straight line of the preview, in drawing coordinates.
struct PreviewLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The lines that the preview draws for the slip drawing object, walking its points with the
// pen up at the start: a plain point is joined to the point before it while the pen is down;
// at a point where an arc starts the line to it is drawn (pen down, not the first point), then
// the arc as five chords from its start (counter-clockwise to its end, at fractions 0.2 to 1
// of its sweep), and the pen is lifted. A point that is no finite number lifts the pen.
std::vector<PreviewLine> slidePreviewLines(const std::vector<SlideDrawPoint>& points);

// The library's model as the CAD import changes it. The library's frame implements it.
class CadModelSink {
public:
    virtual ~CadModelSink() = default;
    // Releases the model and creates an empty one (the body of TrelIn_Init).
    virtual void resetModel() = 0;
    // Adds a terrain (0), stratum line (1) or water level (2) to the model (TrelIn_AddShape).
    virtual int addShape(int kind, int count, const double* x, const double* y) = 0;
    // Appends the slip face to the model's slip faces, creating and selecting case 0 when there
    // is none, and makes slip face 0 the active one of the current case.
    virtual void addSlideFace(const SlideShape& face) = 0;
    // Replaces the current slip face and its drawing object (as TrelIn_SetSlideShape does).
    virtual void setCurrentSlide(const SlideShape& face) = 0;
    // Deletes the current slip face and its drawing object.
    virtual void clearCurrentSlide() = 0;
    // The points of the current slip drawing object; empty when there is none.
    virtual std::vector<SlideDrawPoint> slideDrawPoints() const = 0;
};

// Extents of the drawing as the preview measures them.
struct Extents {
    double xmin = 9e32;
    double xmax = -9e32;
    double ymin = 9e32;
    double ymax = -9e32;
    bool found() const { return xmin != 9e32 && ymin != 9e32; }
};

// What the caller of TrelIn_OpenCadFile asks of the dialog.
struct CadDialogSettings {
    QString folder;
    bool showTerrain = true;
    bool showStrata = true;
    bool showWater = true;
    bool showSlide = true;
    bool offerSxfStep = false;
    bool offerDwg = false;
    bool showBottom = false;
    int viewOption = 0;
    QString defaultExt; // the library's default extension, "" for the built-in one
};

// The largest corrected coordinate, in metres, that a section can have (the library's
// TRELIN_MAX_COORDINATE).
constexpr double kMaxCoordinate = TRELIN_MAX_COORDINATE;

// Accepted range of the scale.
constexpr double kMinScale = 1e-8;
constexpr double kMaxScale = 10000000.0;

class CadImportLogic {
public:
    explicit CadImportLogic(CadDialogSettings settings);

    const CadDialogSettings& settings() const { return settings_; }

    // ---- the file dialog ----
    QString fileFilter() const;
    QString defaultExtension() const;  // "qzv", or the library's default extension
    QString initialFileName() const;   // "*." and the default extension
    // The entry of the filter that the file dialog starts with (from 0): the DXF files, the one
    // type of the filter that can be read here, so that they are listed at once.
    int initialFilterIndex() const;

    // Reads the drawing. False with the message for a box titled "CADファイル読み込み" when
    // the file cannot be read; the dialog then keeps its drawing, lists and values. On success
    // the layer lists are refilled and every list shows "(未設定)".
    bool openFile(const QString& path, QString* message);
    bool hasDrawing() const { return hasDrawing_; }
    const CadDrawing& drawing() const { return drawing_; }
    // The view mode that the file's extension asks of the drawing view: 0 for dxf and dwg
    // in any case, 1 for any other.
    static int windowModeFor(const QString& path);

    // ---- layer lists ----
    // "(未設定)" followed by the names of the layers that hold entities, in drawing order.
    QStringList layerItems() const { return items_; }
    void selectLayer(LayerRole role, int index);
    int selectedIndex(LayerRole role) const { return selected_[static_cast<int>(role)]; }
    QString selectedLayerName(LayerRole role) const;
    // The layer chosen for the role, or null ("(未設定)", or a name the drawing lacks).
    const CadLayer* chosenLayer(LayerRole role) const;

    // ---- values ----
    // Text of an edit box taken over: false (value unchanged) when the text is no number or
    // the scale lies outside 1e-8 to 10000000.
    bool setScaleText(const QString& text);
    bool setX0Text(const QString& text);
    bool setY0Text(const QString& text);
    // The bottom elevation typed in; true when it changed (it then becomes the model bottom).
    bool setYbText(const QString& text, bool* changed);
    void setSpecifyMinimum(bool on) { specifyMinimum_ = on; }
    void setAutoBottom(bool on) { autoBottom_ = on; }
    double scale() const { return scale_; }
    double x0() const { return x0_; }
    double y0() const { return y0_; }
    double yb() const { return yb_; }
    bool specifyMinimum() const { return specifyMinimum_; }
    bool autoBottom() const { return autoBottom_; }

    // ---- coordinate correction (with the extents of the last measurement) ----
    double correctX(double x) const;
    double correctY(double y) const;

    // ---- preview ----
    // Measures the extents over the chosen layers (terrain, strata, water, slip; the first
    // layer that gives a point decides). False when nothing can be drawn.
    bool measureExtents();
    const Extents& extents() const { return extents_; }
    // Automatic bottom: yb = the corrected Y of Ylow - 0.5 (Yhigh - Ylow) over all points of
    // the chosen layers, cut toward zero. False (yb unchanged) when no point was read.
    bool runAutoBottom();
    // Pieces of a terrain, strata or water layer for drawing (the first entity only for the
    // terrain and the water).
    std::vector<Piece> layerPieces(LayerRole role) const;
    // The slip-layer assembly of a preview: the current slip face of the model is replaced by
    // the assembled one, or removed when the slip layer gives no entity.
    void previewSlide(CadModelSink& sink) const;

    // ---- OK ----
    // The conversion: false when no drawing is open or no chosen layer holds an entity, or
    // (with the message for the user) when a corrected coordinate lies beyond ±kMaxCoordinate;
    // the model is then left as it was. Otherwise the model is replaced by the drawing in
    // corrected coordinates: terrain (first entity), stratum lines, water level (first
    // entity) and the assembled slip face.
    bool convert(CadModelSink& sink, QString* message = nullptr) const;

private:
    static bool readNumber(const QString& text, double& value);
    Extents computeExtents() const;
    double correctX(double x, const Extents& ext) const;
    double correctY(double y, const Extents& ext) const;
    size_t entitiesUsed(LayerRole role, const CadLayer& layer) const;

    CadDialogSettings settings_;
    CadDrawing drawing_;
    bool hasDrawing_ = false;
    QStringList items_{unsetLayerItem()};
    std::array<int, kRoleCount> selected_{};
    double scale_ = 1.0;
    double x0_ = 0.0;
    double y0_ = 0.0;
    double yb_ = 0.0;
    bool specifyMinimum_ = false;
    bool autoBottom_ = true;
    Extents extents_;
};

} // namespace trelcad
