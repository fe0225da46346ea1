#pragma once
// The CAD control: the drawing in world metres that the scaffolding, the drawn results and
// the CAD export write into, and that the CAD import reads. `CadControl` is the interface
// with the members the program calls, under their names; `CadDocument` keeps the drawing in
// memory as layers of entities; `RecordingCad` also writes every call as one line of text
// for tests.
//
// Building entities: CreateLine, CreateArc, CreateText, CreateLeader, CreateLinearDim and
// CreateAngleDim begin an entity; AddPoint appends a vertex to it; EntryShape commits it to
// the current layer with the current line type. EntryShape with no entity under
// construction does nothing; beginning a new entity drops one that was not committed.
//
// Reading (the CAD import): GetLayerName gives a layer's name and entity count,
// SelectLayer starts reading a layer, GetEntity fills a `CadEntity` with one of its
// entities, ReleaseLayer ends the reading.
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace cad {

enum class EntityKind : int16_t {
    None = 0,
    Polyline = 1,
    Arc = 2,
    Text = 3,
    Leader = 4,
    LinearDim = 5,
    AngleDim = 6,
};

struct CadPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const CadPoint&, const CadPoint&) = default;
};

// One entity of the drawing.
struct CadEntity {
    EntityKind kind = EntityKind::None;
    int16_t layer = 0;
    int16_t lineType = 0;
    std::vector<CadPoint> points; // polyline and leader vertices
    double cx = 0, cy = 0, radius = 0, startAngle = 0, endAngle = 0; // arc (radians)
    QString text;                 // text, leader text, angle-dimension text
    int16_t align = 0;            // text alignment code
    // The numeric arguments as passed: text (x, y, width, height, oblique, angle); leader
    // (width, height, extra); linear dimension (the 8 coordinates, 4 settings, size); angle
    // dimension (the 10 coordinates, size).
    std::vector<double> values;
    std::vector<int16_t> flags; // the integer arguments of the dimensions
};

struct CadLayer {
    QString name;      // Japanese name
    QString romanName;
    int16_t color = 0;
    // The layer's own line type: the first SetPropLineType after its SetLayerName, before
    // any entity was begun (-1, the continuous line, until then).
    int16_t lineType = -1;
    std::vector<CadEntity> entities;
};

// A style made by AddColor.
struct CadColorStyle {
    QString name;
    int16_t a = 0;
    int16_t b = 0;
    int32_t color1 = 0;
    int32_t color2 = 0;
};

class CadControl {
public:
    virtual ~CadControl() = default;

    // ---- drawing set-up ----
    virtual void NewDrawing() = 0;
    virtual void ClearDrawing() = 0;
    virtual void PrepareDrawing() = 0;
    virtual int32_t AddColor(const QString& name, int16_t a, int16_t b, int32_t color1, int32_t color2) = 0;
    virtual void SetPaper(int16_t sheet, int16_t mode, double size, double x, double y) = 0;
    virtual void SetWindow(int16_t mode, double a, double b, double c, double d) = 0;
    virtual void SetScale(int16_t denominator) = 0;
    virtual void SetViewOption(int32_t option) = 0;
    virtual void SetLayerName(int16_t layer, const QString& name, const QString& romanName) = 0;
    virtual void SetLayerColor(int16_t layer, int16_t color) = 0;
    virtual void SetCurrentLayer(int16_t layer) = 0;
    virtual void SetPropLineType(int16_t lineType) = 0;

    // ---- entities ----
    virtual void CreateLine() = 0;
    virtual void CreateArc(double cx, double cy, double radius, double startAngle, double endAngle) = 0;
    virtual void CreateText(const QString& text, double x, double y, double width, double height, double oblique,
                            double angle, int16_t align) = 0;
    virtual void CreateLeader(const QString& text, double width, double height, double extra) = 0;
    // The two ends of the dimension line, the two measured points, the integer settings
    // (3) and the double settings (4) as passed, and the text size.
    virtual void CreateLinearDim(const std::array<double, 8>& coords, const std::array<int16_t, 3>& flags,
                                 const std::array<double, 4>& settings, double size) = 0;
    virtual void CreateAngleDim(const std::array<double, 10>& coords, const std::array<int16_t, 3>& flags,
                                const QString& text, double size) = 0;
    virtual void AddPoint(double x, double y) = 0;
    virtual void EntryShape() = 0;

    // ---- view and files ----
    virtual void ZoomAll() = 0;
    virtual void Redraw() = 0;
    // Result as the control gives it: 0 when the file could not be written or read.
    virtual int16_t SaveFile(const QString& path) = 0;
    virtual int16_t OpenFile(const QString& path) = 0;

    // ---- reading ----
    virtual QString GetLayerName(int16_t layer, int32_t& entityCount) = 0;
    virtual int32_t SelectLayer(int16_t mode, const QString& layerName) = 0;
    virtual EntityKind GetEntity(int32_t index, CadEntity& entity) = 0;
    virtual void ReleaseLayer() = 0;
};

// The drawing in memory.
class CadDocument : public CadControl {
public:
    static constexpr int kLayers = 256;
    // Line-type numbers below this are the built-in line types; AddColor numbers its styles
    // from here on.
    static constexpr int16_t kFirstStyle = 10;

    // The arguments of the last SetPaper and SetWindow, as passed.
    struct Paper {
        int16_t sheet = 0;
        int16_t mode = 0;
        double size = 0, x = 0, y = 0;
        friend bool operator==(const Paper&, const Paper&) = default;
    };
    struct Window {
        int16_t mode = 0;
        double a = 0, b = 0, c = 0, d = 0; // half sheet width and height (mm), centre (m)
        friend bool operator==(const Window&, const Window&) = default;
    };

    void NewDrawing() override;
    void ClearDrawing() override;
    void PrepareDrawing() override;
    int32_t AddColor(const QString& name, int16_t a, int16_t b, int32_t color1, int32_t color2) override;
    void SetPaper(int16_t sheet, int16_t mode, double size, double x, double y) override;
    void SetWindow(int16_t mode, double a, double b, double c, double d) override;
    void SetScale(int16_t denominator) override;
    void SetViewOption(int32_t option) override;
    void SetLayerName(int16_t layer, const QString& name, const QString& romanName) override;
    void SetLayerColor(int16_t layer, int16_t color) override;
    void SetCurrentLayer(int16_t layer) override;
    void SetPropLineType(int16_t lineType) override;
    void CreateLine() override;
    void CreateArc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void CreateText(const QString& text, double x, double y, double width, double height, double oblique, double angle,
                    int16_t align) override;
    void CreateLeader(const QString& text, double width, double height, double extra) override;
    void CreateLinearDim(const std::array<double, 8>& coords, const std::array<int16_t, 3>& flags,
                         const std::array<double, 4>& settings, double size) override;
    void CreateAngleDim(const std::array<double, 10>& coords, const std::array<int16_t, 3>& flags, const QString& text,
                        double size) override;
    void AddPoint(double x, double y) override;
    void EntryShape() override;
    void ZoomAll() override {}
    void Redraw() override {}
    // SaveFile writes a DXF drawing for a path ending in ".dxf" and the document itself (every
    // layer, style and entity, for the preview) for a path ending in DocumentExtension(); any
    // other path is refused. OpenFile reads a document file. Both return 0 on failure, with
    // the reason in LastFileError().
    int16_t SaveFile(const QString& path) override;
    int16_t OpenFile(const QString& path) override;
    const QString& LastFileError() const { return fileError_; }
    // The extension of the document file, without the dot.
    static QString DocumentExtension() { return QStringLiteral("tvcad"); }
    // Why SaveFile refuses the path by its extension ("この形式（DWG）への書き出しには対応して
    // いません。…"), or an empty text when it writes that kind of file.
    static QString SaveRefusal(const QString& path);
    // The refusal of a format by its name: "この形式（<name>）への書き出しには対応していません。
    // DXFファイル (*.dxf) を選んでください。"
    static QString FormatRefusal(const QString& formatName);
    QString GetLayerName(int16_t layer, int32_t& entityCount) override;
    int32_t SelectLayer(int16_t mode, const QString& layerName) override;
    EntityKind GetEntity(int32_t index, CadEntity& entity) override;
    void ReleaseLayer() override;

    // ---- the drawing, for the file writers, the preview and tests ----
    const CadLayer& layer(int n) const { return layers_[static_cast<size_t>(clampLayer(n))]; }
    CadLayer& layer(int n) { return layers_[static_cast<size_t>(clampLayer(n))]; }
    int16_t currentLayer() const { return currentLayer_; }
    int16_t lineType() const { return lineType_; }
    int16_t scale() const { return scale_; }
    int32_t viewOption() const { return viewOption_; }
    const std::vector<CadColorStyle>& colorStyles() const { return colors_; }
    // The style of a line-type or colour number that AddColor returned, or null.
    const CadColorStyle* style(int32_t number) const;
    const Paper& paper() const { return paper_; }
    const Window& window() const { return window_; }
    bool building() const { return pending_.has_value(); }
    // Every entity of every layer, layer by layer.
    std::vector<CadEntity> allEntities() const;
    // Adds an entity as a reader of a file would (the CAD import reads it back).
    void addEntity(int16_t layerNo, CadEntity e);

private:
    static int clampLayer(int n) { return n < 0 ? 0 : (n >= kLayers ? kLayers - 1 : n); }
    void begin(CadEntity e);

    std::array<CadLayer, kLayers> layers_;
    std::vector<CadColorStyle> colors_;
    std::optional<CadEntity> pending_;
    int16_t currentLayer_ = 0;
    int16_t lineType_ = -1;
    int16_t scale_ = 100;
    int32_t viewOption_ = 0;
    Paper paper_;
    Window window_;
    int definingLayer_ = -1; // the layer whose line type the next SetPropLineType gives
    int selectedLayer_ = -1;
    QString fileError_;
};

// A CAD document that also writes every call as a line of text ("SetCurrentLayer 7",
// "AddPoint 26 4", "EntryShape").
class RecordingCad : public CadDocument {
public:
    const std::vector<QString>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    void NewDrawing() override;
    void ClearDrawing() override;
    void PrepareDrawing() override;
    int32_t AddColor(const QString& name, int16_t a, int16_t b, int32_t color1, int32_t color2) override;
    void SetPaper(int16_t sheet, int16_t mode, double size, double x, double y) override;
    void SetWindow(int16_t mode, double a, double b, double c, double d) override;
    void SetScale(int16_t denominator) override;
    void SetViewOption(int32_t option) override;
    void SetLayerName(int16_t layer, const QString& name, const QString& romanName) override;
    void SetLayerColor(int16_t layer, int16_t color) override;
    void SetCurrentLayer(int16_t layer) override;
    void SetPropLineType(int16_t lineType) override;
    void CreateLine() override;
    void CreateArc(double cx, double cy, double radius, double startAngle, double endAngle) override;
    void CreateText(const QString& text, double x, double y, double width, double height, double oblique, double angle,
                    int16_t align) override;
    void CreateLeader(const QString& text, double width, double height, double extra) override;
    void CreateLinearDim(const std::array<double, 8>& coords, const std::array<int16_t, 3>& flags,
                         const std::array<double, 4>& settings, double size) override;
    void CreateAngleDim(const std::array<double, 10>& coords, const std::array<int16_t, 3>& flags, const QString& text,
                        double size) override;
    void AddPoint(double x, double y) override;
    void EntryShape() override;
    void ZoomAll() override;
    void Redraw() override;
    int16_t SaveFile(const QString& path) override;
    int16_t OpenFile(const QString& path) override;

private:
    void log(const QString& s) { calls_.push_back(s); }
    std::vector<QString> calls_;
};

} // namespace cad
