#pragma once
// The common terrain file: an XML file of one slope cross-section shared by the maker's
// design programs. It holds the site texts, the display range and grid, one list of distinct
// vertices and one feature per line or stratum polygon that refers to the vertices by number.
//
// Reading is in two steps, so that the user's section is replaced only by a file read whole:
// ParseTikeiXml reads the file into a TikeiFileData (the check of the point counts included)
// and ApplyTikeiFile puts it into the design.
#include "model/design.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ConectXML {

// Most points of one line feature that the reader takes (the section screen's rows).
constexpr int kTikeiMaxPoints = 400;
// Stratum lines (section lines 3 to 22) and stratum layers (0 to 20) the reader fills.
constexpr int kTikeiMaxStrata = 20;
constexpr int kTikeiMaxLayers = 21;
// Layers a reader keeps of a file (the strata table's rows): the writer writes no more polygon
// features than these.
constexpr int kTikeiReaderLayers = 20;
// The largest coordinate in metres that a section can have: a vertex beyond it (or one that is
// no number) is refused when a file is read, and a section holding one is not written.
constexpr double kTikeiMaxCoordinate = 1e9;


// One line feature as read: its points in order and, for the slip surface and the anchorage
// ground, the shape code of each point when the file gives them.
struct TikeiLine {
    std::vector<ZahyouPoint> points;
    std::vector<int16_t> codes;
    bool hasCodes = false;
};

// One stratum polygon feature as read: its name (the soil name the writer gives it), the soil
// code of that name (0 for a name that is no soil name) and its fill colour (0x00BBGGRR), when
// the file gives one that is a colour.
struct TikeiLayer {
    QString name;
    int16_t soilCode = 0;
    std::optional<int32_t> color;
    // Its region: the outline the feature's SHAPE gives (empty without one, or when a point of it
    // names no vertex).
    std::vector<ZahyouPoint> outline;
    friend bool operator==(const TikeiLayer&, const TikeiLayer&) = default;
};

// The content of one common terrain file.
struct TikeiFileData {
    QString siteName;
    QString lineName;
    QString note;
    std::array<double, 4> area{}; // X start, X end, Y start, Y end
    double gridX = 0;
    double gridY = 0;
    std::optional<TikeiLine> ground;
    std::optional<TikeiLine> slide;
    std::optional<TikeiLine> teityaku;
    std::vector<TikeiLine> strata;   // stratum-line features in file order (at most 20 kept)
    std::vector<TikeiLayer> layers;  // the polygon features in file order (at most 21 kept)

    // What the file gives of the design; a read replaces that and leaves the rest as it is.
    // A line only when its feature brings points (a program that has no anchorage ground
    // writes its feature empty); the stratum lines as a whole when one of them brings points;
    // the layer table as a whole with a polygon feature, or with the stratum lines, whose
    // layers the polygons describe (none: no layer has a soil); a site text only when it is
    // not empty. The display range and grid are always given.
    bool givesGround() const { return ground && !ground->points.empty(); }
    bool givesSlide() const { return slide && !slide->points.empty(); }
    bool givesTeityaku() const { return teityaku && !teityaku->points.empty(); }
    bool givesStrata() const;
    bool givesLayers() const { return !layers.empty() || givesStrata(); }
};

// The ground line of the file as a read stores it: each point rounded to 0.001 m, a point equal
// to the slot before it dropped (the rounded previous point until the first drop, the previous
// point as read after it), at most a section line's points.
std::vector<ZahyouPoint> StoredGroundLine(const TikeiFileData& data);

// What the writer needs beyond the design: the outline of each stratum polygon (polygon k is
// layer k, as the last polygon build gave them) and the program's version for the header.
// Each polygon feature carries its layer's own fill colour, so that a file read back gives
// every layer the colour it had.
struct TikeiWriteInput {
    // Where given, the ground line (entry 0) and the strata lines (entries 3 … 22) written in place
    // of the section's own: the lines as the layers are built of them (strata::LayerLines: an end
    // typed within a millimetre of another line written on it, and the point it reaches written
    // as a vertex of the line reached, so that both refer to one vertex). An empty entry keeps the
    // section's line; the slip surface and the anchorage ground are always the section's.
    std::vector<std::vector<ZahyouPoint>> layerLines;
    std::vector<std::vector<ZahyouPoint>> polygons;
    // With `featuresGiven`, the polygon features in place of one a layer of the strata table
    // (`polygons`): each its outline, soil code and fill colour, in order. Feature k is layer k
    // of a reader that closes the file's lines at the file's lower edge and numbers the polygons
    // as the library gives them (strata::PlanTikeiLayers); one without a soil is written as
    // 「未設定」 when a feature with a soil follows it, so that the numbering holds.
    struct Feature {
        std::vector<ZahyouPoint> outline;
        int16_t soil = 0;
        int32_t color = 0;
    };
    bool featuresGiven = false;
    std::vector<Feature> features;
    // The file's lower edge (the lower Y of AREA) where it is not the display range's: the
    // polygons are closed there.
    std::optional<double> lowerEdge;
    // Not empty: the section cannot be written within what a reader takes; the message, with
    // what to do (nothing is written).
    QString refusal;
    // Not empty: the question asked before anything is written, where the file holds the layers
    // only closed at `lowerEdge` (not at the view's lower edge), or holds the soils of only the
    // first layers a reader keeps.
    QString question;
    int versionMajor = 16;
    int versionMinor = 0;
};

// The message that a line of the section holds more points than a reader takes (400 a line),
// naming the line, with what to do; empty when every line fits.
QString TikeiLineLimitMessage(const Design& d);

// The vertex pool of a file being written: distinct points in the order first met; two points
// are the same vertex when both coordinates differ by less than 1e-6.
class VertexPool {
public:
    // Adds the point unless the pool holds it already; returns its number.
    int AddVertex(double x, double y);
    // The number (from 0) of the first pool point equal to the point, or -1.
    int FindVertex(double x, double y) const;
    int VertexCount() const { return static_cast<int>(points_.size()); }
    const ZahyouPoint& at(int i) const { return points_[static_cast<size_t>(i)]; }

private:
    std::vector<ZahyouPoint> points_;
    // Points by cells of 1e-5 m, so that a look-up searches the nine cells around the point.
    QMultiHash<QPair<qint64, qint64>, int> cells_;
};

// The whole file of the section (CP932 bytes).
QByteArray TikeiXmlBytes(const Design& d, const TikeiWriteInput& input);
// Writes the file through the atomic save. False after a message that names the file when
// a vertex of the section lies beyond kTikeiMaxCoordinate (or is no number), the folder cannot
// be made or the file cannot be written; an existing file then stays whole.
bool WriteTikeiXml(const Design& d, const QString& path, const TikeiWriteInput& input);

// Reads the bytes of a file. False with the reason (and the style of its message) when the file
// is not well-formed, a line feature holds more than 400 points, a value is missing or is no
// number, or a vertex lies beyond kTikeiMaxCoordinate.
bool ParseTikeiXml(const QByteArray& bytes, TikeiFileData& data, QString* message, int* style);
// What the file gives (TikeiFileData::gives…) into the design, the rest left as it is: the site
// texts into AncInput, the display range and grid into DrawRange, each line given in place of
// the old one (the ground line as StoredGroundLine has it; the shape codes of the slip surface
// and the anchorage ground as the file gives them, straight where it gives none), the stratum
// lines given in lines 3, 4 … in file order and the lines behind them emptied, and a layer
// table given in place of the old one: for polygon feature k layer k takes its soil code, its
// name (the name the program gives a layer of that soil, "①層 粘性土"; the feature's own name
// when it is no soil name) and its fill colour when the file gives one (white when not).
void ApplyTikeiFile(const TikeiFileData& data, Design& d);

// The layers of a file read, placed by their regions: layer k (from 0) of the section as
// recognised on the file's lines (`inner`: a point inside each layer, Design::Recognised) takes
// the soil code, name and colour, as ApplyTikeiFile gives them, of the first polygon feature
// whose outline holds its point; a layer that no feature holds has no soil. Whatever edge the
// file's polygons were closed at, and whatever order it lists them in, each soil lands on the
// ground it was written on. Nothing changes (ApplyTikeiFile's order stands) when the file has no
// polygon feature, when one of them has no region, when the outline of one of them holds no
// layer's point (it was not written on these lines' layers), or when `inner` is empty.
void PlaceTikeiLayers(const TikeiFileData& data, const std::vector<ZahyouPoint>& inner, Design& d);

// The check before reading: true when the file can be read; false after the message, which
// names the file (「琉鷺共通地形XMLファイル「<path>」を読み込めませんでした。」) and gives the reason
// on the lines after it.
bool CheckTikeiXml(const QString& path);
// Reads the file into the design: false after a message, the design unchanged.
bool ReadTikeiXml(const QString& path, Design& d);
// Reads the file into `data` (for a caller that asks the user before applying it): false
// after a message.
bool LoadTikeiXml(const QString& path, TikeiFileData& data);

} // namespace ConectXML
