#pragma once
// Records of the anchor engine that cross to the program by reference: the limits record
// (AncLimits, 88 bytes) and the per-tendon result record of a run (AncTendonResult, 128
// bytes). Both are byte images (rec::RecordImage) in the engine's layout; their fields:
// records/anclimits.fields and records/anctendonresult.fields.
#include "records/recordfields.h"
#include "platform/recordimage.h"

#include <QString>

#include <cstdint>

namespace Ostrel16 {

// ---------------------------------------------------------------------------------------------
// Limits of the anchor design: 22 singles, 88 bytes. The defaults are those of a new engine
// (reset()); the program folder keeps the values the user set (load(), save()).
class AncLimits : public rec::RecordImage {
public:
    // A record with the defaults.
    AncLimits();
    static const rec::RecordLayout& recordLayout();
    static constexpr int32_t kSize = 88;
    // Every field below is a single, kept in the limits file under its name.
    static const rec::FieldTable& fieldTable();

    // Every field to its default (a field marked reserved is 0).
    void reset();

#include "records/fields_accessors.h"
#include "records/anclimits.fields"
#include "records/fields_end.h"

    // The limits kept in an initialisation file: section [AncLimits], one key per field
    // above. Keys that are missing or not numbers keep the value the record has. load()
    // returns false when the file does not exist.
    bool load(const QString& path);
    // Writes every field; with `stored` (the values as this program last read or wrote them)
    // only the fields that differ from it, over what the file holds now, so that another
    // program's change of another field stays. False (and the file untouched) when it cannot
    // be written.
    bool save(const QString& path, const AncLimits* stored = nullptr) const;
};

} // namespace Ostrel16

// The program names the record without the library prefix.
using AncLimits = Ostrel16::AncLimits;

// ---------------------------------------------------------------------------------------------
// Per-tendon result record of an engine run, one per registered tendon specification
// (128 bytes). The fields that the cost preparation and the quantity conditions read are
// named; the others stay 0.
class AncTendonResult : public rec::RecordImage {
public:
    AncTendonResult();
    static const rec::RecordLayout& recordLayout();
    static constexpr int32_t kSize = 128;
    static const rec::FieldTable& fieldTable();

#include "records/fields_accessors.h"
#include "records/anctendonresult.fields"
#include "records/fields_end.h"
};
