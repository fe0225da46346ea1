#pragma once
// What a project file of the current format carries after its last item (the two report
// titles): blocks of this program's own, which a reader of the file's items never reaches.
//
// The reader of the 16.00 items stops after the report titles and ignores whatever follows them
// (this program's earlier versions do so, and so does every reader that goes by the items'
// layout), so a block there changes nothing that such a reader reads, and a program that does
// not know a block saves the project without it (it can never leave a block behind that no
// longer fits the items it changed). Each block is
//
//     name     Text (16-bit byte count, CP932 bytes), 1 to 64 bytes
//     length   Long, the bytes of the content that follows
//     content  `length` bytes
//
// so that a reader skips a block it does not know by its length, and a longer content of a
// later version is read as far as this version knows it.
//
// "BodyAnchor" (18 bytes): the anchor the slope body of the reaction-body records was designed
// under (Design::SlopeBodyAnchor): Integer road (1 the single design, 2 a range of a searched
// pattern), four Integers of the tendon (steel, method, standard code, tendon number), Single
// inclination (°), Integer drilling diameter (mm), Integer slope range (0 to 9). Written only
// when an anchor is recorded.
//
// "AdoptedPattern" (18 bytes): the pattern of the result list the slope-anchor record holds
// (Design::Adopted): Single spacing a (m), Integer rows m, Single inclination α (°), four
// Integers of the tendon (steel, method, standard code, tendon number). Written only when a
// pattern is adopted, after "BodyAnchor".
//
// "StrataLayers" (16 bytes): the layers as last recognised (Design::Recognised): Double the
// lower edge they were recognised at (m), then the print of the lines they were recognised on
// (StrataLinesPrint, 64 bits) as two Longs, the low half first. Written only while the lines
// are those and the edge is not the stored view's lower edge, after "AdoptedPattern". A file without it (an earlier version's), or whose lines
// no longer give its print, opens with the layers of its stored view's lower edge.
//
// "LayerSoils" (variable): what the recognitions keep of the layers (RecognisedLayers::Earlier and
// RecognisedLayers::Memory): Integer the count of earlier edges (0 to 8), each a Double (m); 23
// Longs the identity of the line of each slot (0 the ground line, 3 to 22 the strata lines), Long
// the next identity; Integer the count of layers kept (0 to 64), each: Integer the count of its
// sides (0 to 64), each a Long line identity and an Integer side (1 left, -1 right), Integer its
// order among the layers of the same sides, Integer its number then (0-based), Integer soil
// code (0 to 10), Text name, Long colour; then, only when a layer kept had its ground go into
// another layer when the two became one (KeptLayerSoil::Within), Integer the count of those (1 to
// the layers kept), each: Integer the layer kept (0-based, in the order above), the key of the
// layer its ground went into (its sides and order as above), Integer soil code, Text name, Long
// colour that layer was given then (that count written, 0 included, whenever places follow);
// then, only when a layer kept has a place (LayerPlace: where its ground lay when last seen,
// which tells pieces of the same sides apart), Integer the count of the places (1 to the layers
// kept), each: Integer the layer kept (0-based), four Doubles the box of its ground (m: left,
// right, bottom, top). Only the layers that are none of the layers
// recorded are written (the strata table holds those). Written only when there is something to
// keep (an earlier edge while the layers recorded hold for the lines, or a layer kept) or the
// layers recorded hold and were recognised with a strata line's end reaching another line
// (LayerSoilMemory::Reaching), after "DrillingNote"; "StrataLayers" is then written whenever the
// layers hold. A file without it (an earlier version's) opens with nothing kept; where an end
// reaches another line, its strata table is placed on the layers by the ground of the layers it
// was numbered by (strata/earlierlayers.h) and the engineer is told which to check.
//
// "DrillingNote" (2 bytes and a text): why the quantity conditions' drilling method is what it is
// (CDataSuuryouJyouken::SakukoutypeNote, 「軟岩以上を削孔するため二重管（概算工事費の設定は単管）」):
// Integer the drilling method it explains (0 単管, 1 二重管), then the reason as a Text. Written only
// while the conditions hold a reason, after "StrataLayers". A file without it (an earlier
// version's) opens with the method alone, as before; a reason of another method than the
// conditions' is not taken.
//
// "QuantitiesCase" (14 bytes): the case of the slope-anchor design the quantity conditions were made
// from (Design::QuantitiesCase): Single spacing a (m), Integer rows m, Single inclination and Single
// inclination end (°); all four 0 for none. Conditions the earth-retaining run handed over
// (QuantityCase::earthRetaining) are none followed by Integer 1 (16 bytes); a reader of the 14 bytes
// alone takes them as of no case. Written only where it is not the case a file without it gives
// (InferredQuantitiesCase: the adopted pattern's, while the conditions hold its tendon), after
// "DrillingNote". A file without it (an earlier version's) opens with the case inferred, and is
// saved as it was.
//
// "ConfirmedTendon" (22 bytes): the tendon the single design last confirmed and the case it was
// confirmed on (Design::SingleConfirmed): Single spacing a (m), Integer rows m, Single inclination
// and Single inclination end (°), four Integers of the tendon (steel, method, standard code, tendon
// number). Written only when one is recorded, after "QuantitiesCase". A file without it (an earlier
// version's) opens with none: the next 計算 offers as before.
//
// "QuantitiesDesign" (62 bytes and 48 a type): the design values the quantity conditions were made
// from (Design::QuantitiesDesign): four Integers of the tendon (steel, method, standard code, the
// name's place), Single Td (kN), Double surplus length (m), Double anchor body length La (m), Double
// drilling diameter (mm), Integer restraint type, Integer extension kits, Double core closure
// length (m), Double restraint fitting length (m), Integer reaction body, Integer injection type,
// Integer the count of anchor types (0 to 500), each: Double head thickness (m) and five Doubles of
// the drilling lengths by class (m). Written only when recorded while the conditions hold a design,
// after "ConfirmedTendon". A file without it (an earlier version's) opens with none: a road that
// confirms a design makes the conditions again only for another tendon or case, as before.
#include "model/design.h"
#include "platform/vbfile.h"

#include <QString>

namespace projectfile {

// The name of the block of the slope body's anchor.
inline const QString& BodyAnchorBlockName()
{
    static const QString name = QStringLiteral("BodyAnchor");
    return name;
}
// The bytes of its content that this version writes and reads.
constexpr int32_t kBodyAnchorBlockBytes = 18;

// The name of the block of the adopted pattern, and the bytes of its content.
inline const QString& AdoptedPatternBlockName()
{
    static const QString name = QStringLiteral("AdoptedPattern");
    return name;
}
constexpr int32_t kAdoptedPatternBlockBytes = 18;

// The name of the block of the recognised layers, and the bytes of its content.
inline const QString& StrataLayersBlockName()
{
    static const QString name = QStringLiteral("StrataLayers");
    return name;
}
constexpr int32_t kStrataLayersBlockBytes = 16;

// The name of the block of what the recognitions keep of the layers.
inline const QString& LayerSoilsBlockName()
{
    static const QString name = QStringLiteral("LayerSoils");
    return name;
}

// The name of the block of the drilling method's reason; the bytes of its content before the text.
inline const QString& DrillingNoteBlockName()
{
    static const QString name = QStringLiteral("DrillingNote");
    return name;
}
constexpr int32_t kDrillingNoteBlockBytes = 2;

// The name of the block of the quantity conditions' case, and the bytes of its content.
inline const QString& QuantitiesCaseBlockName()
{
    static const QString name = QStringLiteral("QuantitiesCase");
    return name;
}
constexpr int32_t kQuantitiesCaseBlockBytes = 14;
// The Integer after a case of none that marks the earth-retaining run's conditions.
constexpr int16_t kQuantitiesOfEarthRetaining = 1;

// The name of the block of the tendon the single design last confirmed, and the bytes of its content.
inline const QString& ConfirmedTendonBlockName()
{
    static const QString name = QStringLiteral("ConfirmedTendon");
    return name;
}
constexpr int32_t kConfirmedTendonBlockBytes = 22;

// The name of the block of the quantity conditions' design values, the bytes of its content before
// the anchor types and of each type.
inline const QString& QuantitiesDesignBlockName()
{
    static const QString name = QStringLiteral("QuantitiesDesign");
    return name;
}
constexpr int32_t kQuantitiesDesignBlockBytes = 62;
constexpr int32_t kQuantitiesDesignTypeBytes = 48;
constexpr int16_t kQuantitiesDesignMostTypes = 500;

// Writes the blocks of `d` at the current position (after the last item). A save and the design
// image (projectitems.h, WriteProjectFile) both write them here: a block added here is saved and
// compared by the question about unsaved work alike.
void WriteExtensions(const Design& d, vb::BinaryFile& f);

// Reads the blocks from the current position (after the last item) to the end of the file into
// `d`. Never raises: what follows the items and is not a whole block of this program (bytes of
// another program, a block cut short, a value out of its range) is left unread, as a reader of
// the items leaves it; the design's items are read all the same, and `d` then records no anchor
// of the slope body.
void ReadExtensions(Design& d, vb::BinaryFile& f);

} // namespace projectfile
