#pragma once
// Strata recognition and the strata table: the ground line and the strata lines become closed
// layers (built by the bridge library through its client), numbered from 1 in the order the
// library gives them; each layer has a soil code, a name and a fill colour.
//
// The recognition reaches the bridge library through StrataPolygons and draws through
// StrataCanvas; the program connects both to the link module and to the section's drawing
// surface, the tests to scripted stand-ins.
#include "section/zahyoucodes.h"

#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class Design;

namespace section {

// Default fill colour of each soil code 0 to 10 (0x00BBGGRR).
using LayerColorTable = std::array<int32_t, 11>;

// What the recognition asks of the bridge library's client.
class StrataPolygons {
public:
    virtual ~StrataPolygons() = default;
    // TrelIn.MakeTisouPolygon: builds the stratum polygons from the design's ground line and
    // every strata line of two points or more, closed below the section and every anchor
    // (strata::StrataBottom), so that the layers are numbered as the search measures them; the
    // number of polygons, 0 for a ground line of fewer than 2 points, -1 when none could be
    // built. The outlines and label points are the view's (strata::CreateTisouPolygon).
    virtual int16_t MakeTisouPolygon() = 0;
    // While set, MakeTisouPolygon recognises the layers anew at the view's lower edge (the
    // engineer's 「地層認識」), each new layer taking the soil of the ground it holds.
    virtual void SetRecogniseAnew(bool anew) = 0;
    // Polygon i of the last build: its outline as view coordinates in text ("x y x y … "),
    // and its inner point in metres (the label position).
    virtual QString PolyDrawPoints(int i) const = 0;
    virtual double PolyInnerX(int i) const = 0;
    virtual double PolyInnerY(int i) const = 0;
};

// The drawing calls of the layer drawing, on the caller's drawing surface.
class StrataCanvas {
public:
    virtual ~StrataCanvas() = default;
    virtual void Clear() = 0;
    // Pen black, solid, width 0; fill style 0; text black, alignment 0.
    virtual void ResetPens() = 0;
    // A polygon filled in `color` from an outline text of view coordinates.
    virtual void FillPolygon(int32_t color, const QString& drawPoints) = 0;
    // A layer's name centred (alignment 1) at a world point, metres.
    virtual void LayerLabel(const QString& name, double x, double y) = 0;
    // The names of the layers drawn, each with its label point (metres) and its outline text:
    // each named at its point (LayerLabel). A picture that knows the size of its texts places
    // them instead, each inside its own layer and over no other name (PlaceLayerLabels).
    struct LayerName {
        QString name;
        double x = 0, y = 0;
        QString drawPoints;
    };
    virtual void LayerLabels(const std::vector<LayerName>& names) = 0;
    // Each name at its own point (what a picture that does not place its names draws).
    void LabelEachAtItsPoint(const std::vector<LayerName>& names)
    {
        for (const LayerName& n : names)
            LayerLabel(n.name, n.x, n.y);
    }
    // The slip surface in red and the anchorage ground in black, then grid and axes, then the
    // slope ranges.
    virtual void DrawSlipAndAnchorage() = 0;
    virtual void DrawGridAxes() = 0;
    virtual void DrawRanges() = 0;
};

// What the recognition does to the screen: select a tab of the sheets (0 地表面, 1 地層線,
// 4 地質) and untick "マウス入力".
struct StrataScreenActions {
    std::function<void(int16_t tab)> selectTab;
    std::function<void()> mouseInputOff;
};

class StrataRecognition {
public:
    StrataRecognition(Design& d, StrataPolygons* bridge, StrataScreenActions actions = {})
        : d_(d), bridge_(bridge), actions_(std::move(actions))
    {
    }
    void setBridge(StrataPolygons* bridge) { bridge_ = bridge; }
    StrataPolygons* bridge() const { return bridge_; }

    // Tisou_Ninshiki: builds and draws the layers; the number of polygons (not capped).
    // `nonMessage` non-zero keeps quiet about a missing ground line.
    int16_t Tisou_Ninshiki(StrataCanvas& canvas, int16_t nonMessage);
    // Draw_TikeiPolygon: fills and labels the layers of the last recognition, then draws the
    // slip surface, the anchorage ground, grid and axes, and the slope ranges.
    void Draw_TikeiPolygon(StrataCanvas& canvas);
    // RecogniseStrata: -1 when the layers are usable, 0 after a refusal (its message shown
    // and its tab selected). `checkSoil` -1 also refuses a layer without a soil type.
    // `rowCount` receives the rows the strata table shows.
    int16_t RecogniseStrata(StrataCanvas& canvas, int16_t checkSoil, int16_t& rowCount);
    // 「地層認識」: RecogniseStrata with the layers recognised anew at the view's lower edge.
    int16_t RecogniseStrataAnew(StrataCanvas& canvas, int16_t checkSoil, int16_t& rowCount);

private:
    void selectTab(int16_t tab) const
    {
        if (actions_.selectTab)
            actions_.selectTab(tab);
    }
    Design& d_;
    StrataPolygons* bridge_;
    StrataScreenActions actions_;
};

// The lines of a layer's outline as the picture draws them, from its outline text (view
// coordinates, "x y x y … "): runs of its edges, each a polyline, without the cuts that join a
// lens's ring to the ring of the layer around it (an edge the outline runs along both ways),
// which are no line of the section. Empty for a text of fewer than two points.
std::vector<std::vector<QPointF>> LayerOutlineRuns(const QString& drawPoints);

// The messages of the recognition.
QString MissingGroundMessage();
QString ClosedGroundMessage();
QString UnsetSoilMessage();
QString TooManyLayersMessage(int layers);
// Why a recognition found no layer, and what to do: the section lies wholly below the view's
// lower edge, or the lines close no layer.
QString NoLayersMessage(const Design& d);

// True when the ground line is closed: at least one point and its first and last points
// exactly equal (a single point counts as closed).
bool GroundLineClosed(const Design& d);

// The name a layer gets when its soil is chosen while its name is empty: "②層 砂質土" for
// row 2 and code 3; empty for code 0.
using basZahyou::DefaultLayerName;

// A soil chosen in row `row` (from 1) of the strata table: the layer takes the code and its
// colour, the one it had with that soil before (a colour of its own: picked, or read with it)
// where it had one, else the code's default. A name that only says the soil it leaves (none, the
// program's "②層 砂質土", the soil's own 「崩積土」) follows the new soil, or becomes the name it
// had with that soil before; a name the engineer typed (`nameCell`) stays. The same soil chosen
// again changes nothing. Returns the text the name cell shows afterwards (also the layer's name).
QString ChooseSoil(Design& d, int row, int16_t soilCode, const LayerColorTable& defaults, const QString& nameCell);

// The background of the colour cell of row `row`: the colour of soil code 0 for a layer
// without soil type, else the layer's colour.
int32_t LayerCellColor(const Design& d, int row, const LayerColorTable& defaults);

// The colour of row `row` may be picked: the layer has a soil type.
bool LayerColorPickable(const Design& d, int row);

} // namespace section
