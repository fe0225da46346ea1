#pragma once
// The fit records exchanged with the reaction-body engine, one per kind of fit.
//
// Each is a byte image of its fixed layout (rec::RecordImage): numbers at their offsets,
// texts in their 4-byte slots. The three section references of the frame, block and
// continuous-plate records occupy 4-byte slots in the layout; the objects themselves are
// held beside the image (like the texts) and their slots stay zero. A copy of a record is a
// copy of every field and of the references (the section objects are shared, not copied).
//
// Array fields take a 0-based index; an index outside the array raises error 9. Fields:
// records/fit*.fields.
#include "records/sectionobjects.h"
#include "records/recordfields.h"
#include "platform/recordimage.h"

#include <QString>

#include <cstdint>

namespace Pavek16 {

// The three section objects returned by a fit.
struct SectionRefs {
    DanmenCommonPtr DanmenCommonRef;
    TekkinRangePtr TekkinRangeRef;
    StirrupRangePtr StirrupRangeRef;
};

// ---------------------------------------------------------------------------------------------
// Frames (types 1, 2). 84 bytes.
class FitFrameRecord : public rec::RecordImage {
public:
    FitFrameRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();
    // Every field 0, texts empty, references released.
    void Clear();

#include "records/fields_accessors.h"
#include "records/fitframerecord.fields"
#include "records/fields_end.h"

    SectionRefs Refs; // out: slots at 60, 64, 68
};

// ---------------------------------------------------------------------------------------------
// Flat blocks (type 3). 80 bytes.
class FitHeibanRecord : public rec::RecordImage {
public:
    FitHeibanRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();
    void Clear();

#include "records/fields_accessors.h"
#include "records/fitheibanrecord.fields"
#include "records/fields_end.h"

    SectionRefs Refs; // slots at 56, 60, 64
};

// ---------------------------------------------------------------------------------------------
// Cross blocks (type 4). 72 bytes.
class FitJyujiRecord : public rec::RecordImage {
public:
    FitJyujiRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();
    void Clear();

#include "records/fields_accessors.h"
#include "records/fitjyujirecord.fields"
#include "records/fields_end.h"

    SectionRefs Refs; // slots at 48, 52, 56
};

// ---------------------------------------------------------------------------------------------
// Continuous plates (type 5). 92 bytes.
class FitRenzokuRecord : public rec::RecordImage {
public:
    FitRenzokuRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();
    void Clear();

#include "records/fields_accessors.h"
#include "records/fitrenzokurecord.fields"
#include "records/fields_end.h"

    SectionRefs Refs; // slots at 68, 72, 76
};

// ---------------------------------------------------------------------------------------------
// RC pressure plates (type 6). 76 bytes.
class FitRcPlateRecord : public rec::RecordImage {
public:
    FitRcPlateRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();
    void Clear() { clear(); }

#include "records/fields_accessors.h"
#include "records/fitrcplaterecord.fields"
#include "records/fields_end.h"
};

// ---------------------------------------------------------------------------------------------
// Bought products (type 7 and above). 108 bytes.
class FitNijiRecord : public rec::RecordImage {
public:
    FitNijiRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();
    void Clear() { clear(); }

#include "records/fields_accessors.h"
#include "records/fitnijirecord.fields"
#include "records/fields_end.h"
};

} // namespace Pavek16
