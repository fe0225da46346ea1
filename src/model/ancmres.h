#pragma once
// The anchor-calculation interchange file "~AncMRes.tmp" of the program folder: after a
// single anchor calculation the anchor engine leaves the values of its design there for the
// reaction-body side; the program reads the file once and deletes it.
//
// The file is text: values separated by commas or line ends, blanks around a value ignored,
// numbers with a full stop as decimal mark. In file order: the ten common values of
// AncMResultValues, then four 16-bit values of the chosen tendon (kept in a group of the
// second reaction-body record). The Boolean is accepted as "True"/"False" in any letter case,
// as "#TRUE#"/"#FALSE#", or as a number (0 false); a value may stand in double quotes.
#include "records/designrecords.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace mdlMain {

// The ten common values, in file order.
struct AncMResultValues {
    int16_t Rows = 0;             // 1  number of anchor rows
    float Spacing = 0;            // 2  horizontal spacing (m)
    int16_t VerticalGiven = 0;    // 3  Boolean (-1/0): the vertical spacing is given
    float VerticalSpacing = 0;    // 4  vertical spacing (m)
    float Alpha = 0;              // 5  inclination (degrees)
    float Td = 0;                 // 6  design anchor force
    int16_t DrillDiameter = 0;    // 7  drilling diameter (mm)
    int16_t PlateSide = 0;        // 8  bearing-plate side (mm)
    float TdHorizontal = 0;       // 9  Td cos α
    float TdVertical = 0;         // 10 Td sin α
    friend bool operator==(const AncMResultValues&, const AncMResultValues&) = default;
};

// Kinds of reader: the values 11 to 14 go to group 1 of the second reaction-body record for
// a slope-anchor calculation and to group 3 for an earth-retaining one; other kinds take the
// ten common values only.
namespace AncMResKind {
constexpr int16_t SlopeAnchor = 1;
constexpr int16_t EarthRetaining = 2;
} // namespace AncMResKind

// The file's name in the program folder.
inline const QString kAncMResFileName = QStringLiteral("~AncMRes.tmp");
// The largest file read: the engine writes fourteen values in a few hundred bytes; a larger
// file is refused by its size (and deleted) before a byte of it is read.
constexpr qint64 kMaxAncMResFileBytes = 64 * 1024;

// Reads the file `path` and deletes it. Returns 0 when it was read: the common values are in
// `result`; for kinds 1 and 2 the four tendon values are values 1 to 4 of the kind's group
// of `aux`, its values 5 and 6 are -1 and the group is copied into the following group.
// Returns 1 when the file is missing or is no regular file (nothing deleted), cannot be
// opened, is larger than kMaxAncMResFileBytes, or is damaged (too few values, a value that is
// no number of its type or is out of its range): then `result` and `aux` are unchanged and a
// damaged, too large or unopenable file is deleted, so that a later calculation never takes
// it for its own.
uint8_t ReadAncMResFile(const QString& path, int16_t kind, AncMResultValues& result, HanAuxRecord& aux);

// The values of the file's text `bytes` (as the engine writes the file) taken as ReadAncMResFile
// takes the file's: 0 when they were read, 1 when damaged (then nothing changes).
uint8_t ReadAncMResText(const QByteArray& bytes, int16_t kind, AncMResultValues& result, HanAuxRecord& aux);

} // namespace mdlMain
