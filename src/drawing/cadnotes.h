#pragma once
// Annotation items of a CAD export and their lists.
//
// While a CAD export builds its drawing, the section drawings send their lines straight to the
// CAD control but queue their texts, leaders, dimensions and angle marks as annotation items;
// the export renders the four lists after every layer's geometry is in place. An item is a
// small value object in world metres (Y upward) with its texts, alignment codes, a text size
// before scaling and the CAD layer it belongs to. Unset coordinates hold -1E+308.
//
// Items are shared objects; a list holds references at 1-based 16-bit positions. Unlike the
// project data lists, `Copy` of an annotation list appends (the items held stay in front),
// and a single item is never deleted.
#include "data/datalist.h"
#include "platform/vbnum.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace drawing {

// Text height of every annotation before the export scales it.
constexpr double kCadFontSize = 3.5;

// One text.
class CCADFontItem {
public:
    void InitData() { f_ = Fields{}; }
    void Copy(const CCADFontItem& other) { f_ = other.f_; }
    bool CheckModify(const CCADFontItem& other) const { return !(f_ == other.f_); }

    double X() const { return f_.X; }
    void setX(double v) { f_.X = v; }
    double y() const { return f_.y; }
    void sety(double v) { f_.y = v; }
    const QString& StringValue() const { return f_.StringValue; }
    void setStringValue(const QString& v) { f_.StringValue = v; }
    // Alignment code handed unchanged to the CAD text entity (the drawings use 16 and 18).
    int16_t TextAlign() const { return f_.TextAlign; }
    void setTextAlign(int16_t v) { f_.TextAlign = v; }
    double fontsize() const { return f_.fontsize; }
    void setfontsize(double v) { f_.fontsize = v; }
    int16_t LayerNo() const { return f_.LayerNo; }
    void setLayerNo(int16_t v) { f_.LayerNo = v; }
    int16_t lineType() const { return f_.lineType; }
    void setlineType(int16_t v) { f_.lineType = v; }

private:
    struct Fields {
        double X = vb::kUnsetDouble;
        double y = vb::kUnsetDouble;
        QString StringValue;
        int16_t TextAlign = 0;
        double fontsize = kCadFontSize;
        int16_t LayerNo = 0;
        int16_t lineType = 0;
        friend bool operator==(const Fields&, const Fields&) = default;
    };
    Fields f_;
};

// One leader: from the pointed-at point (X, y) to an elbow and along a horizontal shoulder
// that carries StringValue1; StringValue2 (when not empty) is written 0.3 m below the elbow.
class CCADArrowItem {
public:
    void InitData() { f_ = Fields{}; }
    void Copy(const CCADArrowItem& other) { f_ = other.f_; }
    bool CheckModify(const CCADArrowItem& other) const { return !(f_ == other.f_); }

    double X() const { return f_.X; }
    void setX(double v) { f_.X = v; }
    double y() const { return f_.y; }
    void sety(double v) { f_.y = v; }
    double offsetX() const { return f_.offsetX; }
    void setoffsetX(double v) { f_.offsetX = v; }
    double offsetY() const { return f_.offsetY; }
    void setoffsetY(double v) { f_.offsetY = v; }
    const QString& StringValue1() const { return f_.StringValue1; }
    void setStringValue1(const QString& v) { f_.StringValue1 = v; }
    const QString& StringValue2() const { return f_.StringValue2; }
    void setStringValue2(const QString& v) { f_.StringValue2 = v; }
    // Non-zero: elbow and shoulder to the right of the point; zero: to the left.
    int16_t TextAlignH() const { return f_.TextAlignH; }
    void setTextAlignH(int16_t v) { f_.TextAlignH = v; }
    // Non-zero: elbow below the point; zero: above it.
    int16_t TextAlignV() const { return f_.TextAlignV; }
    void setTextAlignV(int16_t v) { f_.TextAlignV = v; }
    double fontsize() const { return f_.fontsize; }
    void setfontsize(double v) { f_.fontsize = v; }
    int16_t LayerNo() const { return f_.LayerNo; }
    void setLayerNo(int16_t v) { f_.LayerNo = v; }
    int16_t lineType() const { return f_.lineType; }
    void setlineType(int16_t v) { f_.lineType = v; }

private:
    struct Fields {
        double X = vb::kUnsetDouble;
        double y = vb::kUnsetDouble;
        double offsetX = vb::kUnsetDouble;
        double offsetY = vb::kUnsetDouble;
        QString StringValue1;
        QString StringValue2;
        int16_t TextAlignH = 0;
        int16_t TextAlignV = 0;
        double fontsize = kCadFontSize;
        int16_t LayerNo = 0;
        int16_t lineType = 0;
        friend bool operator==(const Fields&, const Fields&) = default;
    };
    Fields f_;
};

// One linear dimension between (X1, Y1) and (X2, Y2), its line `dist` off the measured points
// on the side the export derives from `angle` (degrees).
class CCADSizeLineItem {
public:
    void InitData() { f_ = Fields{}; }
    void Copy(const CCADSizeLineItem& other) { f_ = other.f_; }
    bool CheckModify(const CCADSizeLineItem& other) const { return !(f_ == other.f_); }

    double X1() const { return f_.X1; }
    void setX1(double v) { f_.X1 = v; }
    double Y1() const { return f_.Y1; }
    void setY1(double v) { f_.Y1 = v; }
    double X2() const { return f_.X2; }
    void setX2(double v) { f_.X2 = v; }
    double Y2() const { return f_.Y2; }
    void setY2(double v) { f_.Y2 = v; }
    double dist() const { return f_.dist; }
    void setdist(double v) { f_.dist = v; }
    double angle() const { return f_.angle; }
    void setangle(double v) { f_.angle = v; }
    double fontsize() const { return f_.fontsize; }
    void setfontsize(double v) { f_.fontsize = v; }
    int16_t LayerNo() const { return f_.LayerNo; }
    void setLayerNo(int16_t v) { f_.LayerNo = v; }
    int16_t lineType() const { return f_.lineType; }
    void setlineType(int16_t v) { f_.lineType = v; }

private:
    struct Fields {
        double X1 = vb::kUnsetDouble;
        double Y1 = vb::kUnsetDouble;
        double X2 = vb::kUnsetDouble;
        double Y2 = vb::kUnsetDouble;
        double dist = vb::kUnsetDouble;
        double angle = vb::kUnsetDouble;
        double fontsize = kCadFontSize;
        int16_t LayerNo = 0;
        int16_t lineType = 0;
        friend bool operator==(const Fields&, const Fields&) = default;
    };
    Fields f_;
};

// One angle mark: two arms meeting at the vertex (X, y), each given by a near and a far point,
// with its value text.
class CCADAngleItem {
public:
    void InitData() { f_ = Fields{}; }
    void Copy(const CCADAngleItem& other) { f_ = other.f_; }
    bool CheckModify(const CCADAngleItem& other) const { return !(f_ == other.f_); }

    double X() const { return f_.X; }
    void setX(double v) { f_.X = v; }
    double y() const { return f_.y; }
    void sety(double v) { f_.y = v; }
    double TopLeftX() const { return f_.TopLeftX; }
    void setTopLeftX(double v) { f_.TopLeftX = v; }
    double TopLeftY() const { return f_.TopLeftY; }
    void setTopLeftY(double v) { f_.TopLeftY = v; }
    double TopRightX() const { return f_.TopRightX; }
    void setTopRightX(double v) { f_.TopRightX = v; }
    double TopRightY() const { return f_.TopRightY; }
    void setTopRightY(double v) { f_.TopRightY = v; }
    double BottomLeftX() const { return f_.BottomLeftX; }
    void setBottomLeftX(double v) { f_.BottomLeftX = v; }
    double BottomLeftY() const { return f_.BottomLeftY; }
    void setBottomLeftY(double v) { f_.BottomLeftY = v; }
    double BottomRightX() const { return f_.BottomRightX; }
    void setBottomRightX(double v) { f_.BottomRightX = v; }
    double BottomRightY() const { return f_.BottomRightY; }
    void setBottomRightY(double v) { f_.BottomRightY = v; }
    double fontsize() const { return f_.fontsize; }
    void setfontsize(double v) { f_.fontsize = v; }
    int16_t LayerNo() const { return f_.LayerNo; }
    void setLayerNo(int16_t v) { f_.LayerNo = v; }
    int16_t lineType() const { return f_.lineType; }
    void setlineType(int16_t v) { f_.lineType = v; }
    const QString& AngleValue() const { return f_.AngleValue; }
    void setAngleValue(const QString& v) { f_.AngleValue = v; }
    // 0: the value text 0.3 m right of the midpoint of the far points; other: 0.3 m left.
    int16_t TextAlign() const { return f_.TextAlign; }
    void setTextAlign(int16_t v) { f_.TextAlign = v; }

private:
    struct Fields {
        double X = vb::kUnsetDouble;
        double y = vb::kUnsetDouble;
        double TopLeftX = vb::kUnsetDouble;
        double TopLeftY = vb::kUnsetDouble;
        double TopRightX = vb::kUnsetDouble;
        double TopRightY = vb::kUnsetDouble;
        double BottomLeftX = vb::kUnsetDouble;
        double BottomLeftY = vb::kUnsetDouble;
        double BottomRightX = vb::kUnsetDouble;
        double BottomRightY = vb::kUnsetDouble;
        double fontsize = kCadFontSize;
        int16_t LayerNo = 0;
        int16_t lineType = 0;
        QString AngleValue = QStringLiteral("\u3000"); // one full-width blank
        int16_t TextAlign = 0;
        friend bool operator==(const Fields&, const Fields&) = default;
    };
    Fields f_;
};

// The list of one item class. Copy appends copies; GetClone gives a new list of copies.
template <class Item>
class CadNoteList : public data::DataList<Item> {
public:
    CadNoteList() { this->InitData(); }
    // Appends a copy of every item of `other`, in order, behind the items held.
    void Copy(const CadNoteList& other) { this->appendCopies(other); }
    std::shared_ptr<CadNoteList> GetClone() const
    {
        auto clone = std::make_shared<CadNoteList>();
        clone->Copy(*this);
        return clone;
    }
    void itemDelete(int Index) = delete; // annotations are never removed one by one
};

using CCADFontList = CadNoteList<CCADFontItem>;
using CCADArrowList = CadNoteList<CCADArrowItem>;
using CCADSizeLineList = CadNoteList<CCADSizeLineItem>;
using CCADAngleList = CadNoteList<CCADAngleItem>;

// The four queues of one export build. The export replaces them with empty lists at its
// start and renders them at its end in the order texts, leaders, dimensions, angle marks.
struct CadNoteLists {
    std::shared_ptr<CCADFontList> CadFontList = std::make_shared<CCADFontList>();
    std::shared_ptr<CCADArrowList> CadArrowList = std::make_shared<CCADArrowList>();
    std::shared_ptr<CCADSizeLineList> CadSizeLineList = std::make_shared<CCADSizeLineList>();
    std::shared_ptr<CCADAngleList> CadAngleList = std::make_shared<CCADAngleList>();
    // New empty lists in place of the four.
    void Renew();
};

} // namespace drawing
