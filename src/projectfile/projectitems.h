#pragma once
// The items of the project file of the current format (version 16.00; a 15.002 file differs
// only in its signature), written and read at the current position of an open file number.
//
// The file is a run of typed values without directory, lengths or checksum: 1 signature,
// 2 save environment, 3 unit system, 4-5 the two anchor design records, 6 check arguments,
// 7 check settings, 8-10 reaction-body records and cost settings, 11 view settings, 12-16
// the section point store with its marker, counts and shape codes, 17-19 strata, 20 TanenkoParam,
// 21-26 slope ranges, 27-28 search ranges and layout conditions, 29-34 condition records,
// 35-39 gradient, sort keys and options, 40 reaction-body section objects, 41-43 drilling
// diameter, rebar lengths, options, 44 quantity conditions, 45 soil classes, 46 attachment
// angle limit, 47 backfill, 48-49 thicknesses, 50 report titles.
#include "model/design.h"

#include <QByteArray>

#include <cstdint>

namespace projectfile {

// The marker Double stored after the section points.
constexpr double kPointsMarker = 1234.0;
// The writer stores lines 0 to 22 of the point store, points 0 to 499 of each.
constexpr int kStoredLines = 23;
constexpr int kStoredPoints = 500;

// A coordinate as the point store keeps it: rounded to 0.001 through its "0.000" text; a value
// that is no number raises 6.
double RoundedCoordinate(double v);

// When no tendon row in use of AncInput has group 1 and method 17 (the RSI anchor), both RSI
// options become 1. Error 9 for a tendon count above 33.
void CheckAncOptionDefaults(Design& d);

// Item 40: the five reaction-body section objects, written (load false) or read (load true)
// through their serializers with document version 0.
void SerializeHanSection(Design& d, int16_t fnum, bool load);

// Writes items 1 to 50 of the const design at the current position of `fnum`, the RSI options
// as CheckAncOptionDefaults leaves them (a save runs it first). Raises the run-time error of the
// first value that cannot be written (a text over 32767 bytes: 6; a missing object: 91).
void WriteProjectItems(const Design& d, int16_t fnum);

// The whole file a save writes at the current position of `fnum`: items 1 to 50 and the blocks
// after them (projectfile/extensions.h), item 2 (the save-environment record) only when
// `withSaveEnvironment`. The save and the design image are both made by it, so that whatever a
// save writes, a block after the items included, is in the image. Raises as WriteProjectItems.
void WriteProjectFile(const Design& d, int16_t fnum, bool withSaveEnvironment);

// The design data a save of `d` would write: the file's bytes without item 2, the
// save-environment record (the program, the machine and its memory at the moment of the save),
// which is no design data; the blocks after the items are in it. Made by the writer a save runs,
// from the const design (the RSI options written as the save would leave them). Raises as
// WriteProjectItems does.
QByteArray DesignImage(const Design& d);

// Reads items 4 to 50 of a 15.002 or 16.00 file, positioned after item 3, into `d`; `version`
// is the file's version number (GetAncFileVersion). Returns true at the end; damage (a short
// file, a count the file cannot hold, an unknown variant type, a value that is no number)
// raises its run-time error with `d` partly read.
bool Load_AncFileV15ToVxx(Design& d, int16_t fnum, const QByteArray& signature, float version);

} // namespace projectfile
