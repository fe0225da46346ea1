#pragma once
// The DXF writer of the CAD control: the in-memory drawing as an AutoCAD 2000 (AC1015) text
// DXF file with every text and name in CP932 ($DWGCODEPAGE ANSI_932), in metres
// ($INSUNITS 6). docs/cad-output.md gives what each document entity becomes, the meaning of
// the sizes (paper millimetres at the document's scale), the alignment codes, the colour
// numbers and the line types.
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace cad {
class CadDocument;
}

namespace dxf {

// The whole DXF file of the document. The entity under construction is not written.
QByteArray write(const cad::CadDocument& doc);

// The AutoCAD colour index of a colour number of the document: 0 → 7 (the foreground
// colour), 1 to 9 → the same index, a style number of AddColor → the index nearest to the
// style's first colour, anything else → 7.
int aciColor(const cad::CadDocument& doc, int32_t color);

// The DXF line-type name of a line-type number of the document ("Continuous" for -1, 0 and
// every number without a pattern of its own).
QString lineTypeName(const cad::CadDocument& doc, int32_t lineType);

// Metres of the section per paper millimetre at the document's scale (scale / 1000; 1:100
// when the scale is not positive).
double metresPerPaperMm(const cad::CadDocument& doc);

// The text of a linear dimension that measures `length` metres ("5.00").
QString linearDimText(double length);

} // namespace dxf
