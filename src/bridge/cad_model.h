#pragma once
// The library's own model of a CAD drawing: named layers holding polylines and arcs in
// drawing coordinates, and the reader that fills it from a file. Only DXF files (text form)
// can be read; the other CAD formats offered by the import dialog are refused with a
// Japanese message and nothing is read.
//
// Plain C++ and Qt Core only, so that the reader is tested without a display.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace trelcad {

// Entity kinds as the import dialog reads them: 1 polyline, 2 arc.
enum class EntityKind : int32_t { Polyline = 1, Arc = 2 };

// One entity of a layer. A polyline holds its points; an arc its centre, radius and its start
// and end angle as the drawing gives them (radians, counter-clockwise from the X axis; an end
// below the start means the arc runs through angle 0) and, as its point list, the arc cut
// into chords of at most 10 degrees. A circle is an arc from 0 to 2π.
struct CadEntity {
    EntityKind kind = EntityKind::Polyline;
    std::vector<double> xs;
    std::vector<double> ys;
    double cx = 0;
    double cy = 0;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;

    static CadEntity polyline(std::vector<double> xs, std::vector<double> ys);
    // Angles in radians as the drawing gives them; the point list is made here.
    static CadEntity arc(double cx, double cy, double radius, double startAngle, double endAngle);
};

struct CadLayer {
    QString name;
    std::vector<CadEntity> entities;
};

// The layers of a drawing in the order in which the drawing declares them (its layer table
// first, then layers met only at an entity). A layer without entities is kept; the dialog
// lists only layers that hold some.
class CadDrawing {
public:
    // The layer of that name, or null.
    const CadLayer* layer(const QString& name) const;
    CadLayer& layerFor(const QString& name); // creates it at the end when missing
    const std::vector<CadLayer>& layers() const { return layers_; }
    bool empty() const { return layers_.empty(); }

private:
    std::vector<CadLayer> layers_;
};

// The outcome of reading a file: ok with the drawing, or a Japanese message for the user.
struct CadReadResult {
    bool ok = false;
    QString message;
    CadDrawing drawing;
};

// Most layers the import dialog enumerates (layer numbers 0 to 255).
constexpr int kMaxLayers = 256;

// Reads a CAD file by its kind: a DXF text file is read; a qzv, DWG, SXF (sfc) or STEP
// (p21, stp) file, a binary DXF, or a file whose content says it is one of them, is refused
// with a message naming the format. Every refusal's message names the file
// (readFailedMessage) and gives the reason on the lines after it: missing, not a regular file
// (a FIFO is never opened), larger than any drawing (128 MiB), of another format, or the fault
// that readDxf found.
CadReadResult readCadFile(const QString& path);
// 「CADファイル「<path>」を読み込めませんでした。」
QString readFailedMessage(const QString& path);

// Reads the bytes of a DXF text file (LF or CRLF). Entities read by layer: LINE, LWPOLYLINE,
// POLYLINE with its VERTEX entries up to SEQEND, ARC and CIRCLE; every other entity is
// skipped. Layer names are CP932 or UTF-8 as $DWGCODEPAGE and $ACADVER say (a drawing of
// version AC1021 or later is UTF-8; "\U+XXXX" escapes are decoded). A damaged file (a group
// code that is no number, a coordinate that is no number, a file cut off inside a section)
// gives a message with the line number and no drawing.
CadReadResult readDxf(const QByteArray& bytes);

} // namespace trelcad
