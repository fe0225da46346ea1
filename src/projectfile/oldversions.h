#pragma once
// Reading project files of the versions 1.00 to 14.021 into the current design.
//
// Those files hold the same design as a current file in another order, with fewer items and
// older layouts of the engine records. The reader takes them in one pass, converts each older
// record through its chain of steps (records/oldlayouts.h), gives the items the version lacks
// their fixed or derived values, and repairs the values older versions allowed outside
// today's ranges. It reads into the design it is given: the loader hands it a fresh, reset
// copy and puts it in place of the open design only when everything succeeded.
//
// Every read that runs past the end of the file raises 62, an unknown variant code 13, a count
// that the rest of the file cannot hold 62; the reader then stops with the design partly read.
#include "model/design.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace vb {
class BinaryFile;
}

namespace projectfile {

// What the reader of older files needs of the rest of the program.
struct OldFileHooks {
    // The default colour (0x00BBGGRR) of a soil code 1 to 10 (the colour settings of the
    // program); without it, and for any other code, a derived stratum keeps its reset colour.
    std::function<int32_t(int16_t)> soilColor;
};

// The soil-type label of a soil code: 1 削孔なし … 10 硬岩, any other code 未設定.
QString GetTisituName(int16_t code);

// Rounds the display range outward to its grid pitches: for each axis the smaller of start and
// end becomes Int(v / pitch) × pitch, the larger (Int((v − 0.05) / pitch) + 1) × pitch, each in
// the field that held it; equal ends both take the lower value. Int rounds toward minus
// infinity. An axis whose pitch is 0 or not a number is left as it is.
void RoundDrawArea(ViewSettingsRecord& r);

// One anchor design record in the layout the signature names, converted to the current one.
AncDesignRecord ReadAncRecord(const QByteArray& signature, vb::BinaryFile& f);
// The second anchor design record: read for files after 9.02, a copy of AncInput before.
AncDesignRecord ReadDodomeAncRecord(const Design& d, const QByteArray& signature, vb::BinaryFile& f);
// The cost settings in the layout the signature names, as a current record built on the cost
// engine's defaults.
GaisanSettings ReadCostRecord(const Design& d, const QByteArray& signature, vb::BinaryFile& f);
// The reaction-body record in the layout the signature names, converted and repaired. For a
// 1.00 file the cost engine's two file checks choose between the 1056- and 1072-byte layouts.
HanDesignRecord ReadHanRecord(const Design& d, const QByteArray& signature, vb::BinaryFile& f);

// One ordering pass over the tendon rows in use: a pair of neighbours of the same group whose
// first has the larger method is exchanged; the pass goes on from the row that moved. The
// 60-byte engine block of each row stays in place. At most 33 rows are visited.
void SortAncRecordRows(AncDesignRecord& r);
// Exchanges the two 32-byte tendon rows i and j (0-based) whole.
void SwapAncRecordRows(AncDesignRecord& r, int32_t i, int32_t j);
// Copies the 32-byte tendon row `from` over row `to` (0-based).
void CopyAncRecordRow(AncDesignRecord& r, int32_t from, int32_t to);

// One plate-thickness item per tendon row in use, with the row's codes and an unset thickness.
// A row count above 33 raises 9.
void AddThicknessItems(const AncDesignRecord& r, CDataThicknessList& list);

// The older PlateConditions (82 bytes) into the current record (the last Integer 0).
void CopyOldGlobals1(Design& d, const QByteArray& oldPlate);
// The older FrameConditions (124 bytes) and ContinuousConditions (92 bytes) into the current
// records (the fields after the new ones 10 bytes further).
void CopyOldGlobals2(Design& d, const QByteArray& oldFrame, const QByteArray& oldContinuous);
// The eight ratios of the plate and cross-block conditions of 4.00 to 8.001 outside their
// ranges become 0.5.
void RepairOldRatios(Design& d);

// Reads everything after the unit flag of a file of 1.00 to 14.021 into `d` and returns true.
bool Load_AncFileV01ToV14(Design& d, int16_t fnum, const QByteArray& signature, float version,
                          const OldFileHooks& hooks = {});

} // namespace projectfile
