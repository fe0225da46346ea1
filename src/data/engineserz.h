#pragma once
// Serializers of the design objects that the two engines hold for a project: the anchor
// engine's check settings and the reaction-body engine's section objects and backfill
// settings. Each writes (IsLoad 0) or reads (IsLoad nonzero) its object's values at the
// current position of the open project file `fnum`, little-endian, without padding.
//
// Write writes the object as Serialize with IsLoad 0 does, from a const object: a writer reads
// the object and changes nothing of it.
//
// Reading a count never trusts it: a negative count, or one that the rest of the file
// cannot hold, raises error 62 before anything is allocated or read; a count beyond 32767
// raises error 6. Reading past the end of the file raises error 62. The serializers catch
// no error; the values read before an error stay in the object.
//
// Only the backfill layout depends on the document version: the third backfill list is
// stored from version 13 on, so a reader must pass the version of the file it reads.
#include "records/checkset.h"
#include "records/sectionobjects.h"
#include "records/uragome.h"

#include <cstdint>

// Check settings: per group 1..5 the 16-bit setting, a 32-bit count n and n Booleans.
// Reading gives each group a new flag list.
class CDataCheckSerz {
public:
    void Serialize(Ostrel16::CheckSet& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Ostrel16::CheckSet& obj, int16_t fnum);
};

// Three singles, 12 bytes.
class SerzDataDanmenCommon {
public:
    void Serialize(Pavek16::DanmenCommon& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::DanmenCommon& obj, int16_t fnum);
};

// Three 16-bit values, 6 bytes.
class SerzDataTekkinRange {
public:
    void Serialize(Pavek16::TekkinRange& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::TekkinRange& obj, int16_t fnum);
};

// Five 16-bit values, 10 bytes.
class SerzDataStirrupRange {
public:
    void Serialize(Pavek16::StirrupRange& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::StirrupRange& obj, int16_t fnum);
};

// One section, 38 bytes: Boolean, three 32-bit values, two singles, its rebar range and its
// stirrup range.
class SerzDataDanmen {
public:
    static constexpr qint64 kBytes = 38;
    void Serialize(Pavek16::Danmen& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::Danmen& obj, int16_t fnum);
};

// The 16-bit list setting, a 32-bit count n and n sections. Reading clears the list and
// appends n new sections.
class SerzDataDanmenList {
public:
    void Serialize(Pavek16::DanmenList& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::DanmenList& obj, int16_t fnum);
};

// The frame's section list, then its common values (18 bytes and 38 per section).
class SerzDataGenbaFrame {
public:
    static constexpr qint64 kMinBytes = 18;
    void Serialize(Pavek16::GenbaFrame& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::GenbaFrame& obj, int16_t fnum);
};

// A 32-bit count n and n site frames. Reading clears the list and appends n new frames.
class SerzDataGenbaFrameList {
public:
    void Serialize(Pavek16::GenbaFrameList& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::GenbaFrameList& obj, int16_t fnum);
};

// Fifteen singles, 60 bytes: Gamma1..Gamma5 at index 1, the same at index 2, then Gamma6 at
// the indexes 1 to 5.
class SerzDataGammaKeisuu {
public:
    void Serialize(Pavek16::GammaKeisuu& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::GammaKeisuu& obj, int16_t fnum);
};

// The thirteen performance values (two of them texts), then the safety factors.
class SerzDataSeinouKeisuu {
public:
    void Serialize(Pavek16::SeinouKeisuu& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::SeinouKeisuu& obj, int16_t fnum);
};

// Four 16-bit values; three lists, each a 16-bit count and its entries (32-bit, 32-bit,
// single); four 16-bit values. The lists are refilled in place. The third list is read
// only when `docver` is 13 or more; the writer always writes it.
class SerzDataUragome {
public:
    static constexpr float kList3Version = 13.0f;
    void Serialize(Pavek16::Uragome& obj, int16_t fnum, int16_t IsLoad, float docver);
    void Write(const Pavek16::Uragome& obj, int16_t fnum);
};
