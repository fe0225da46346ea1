#pragma once
// Serializers of the coordinate classes. Every Serialize writes (IsLoad 0) or reads
// (IsLoad nonzero) at the current position of the open file `fnum`; `docver` is passed on
// unchanged and not read, as these layouts have one form.
//
//   CDataXY          16 bytes: Xvalue, Yvalue (doubles)
//   CDataXYList      int32 count n, then n CDataXY
//   CDataZahyouList  int32 count m, then m CDataXYList
//
// Reading replaces the content of the list given (same object). A count of 0 or less
// leaves it empty; a count that the rest of the file cannot hold raises 62 before anything
// is allocated; every short read raises 62.
#include "data/coords.h"
#include "platform/vbfile.h"

#include <cstdint>

class SerzDataXY {
public:
    void Serialize(CDataXY& obj, int16_t fnum, int16_t IsLoad, float docver);
    static void serialize(CDataXY& obj, vb::BinaryFile& f, bool load);
};

class SerzDataXYList {
public:
    void Serialize(CDataXYList& obj, int16_t fnum, int16_t IsLoad, float docver);
    static void serialize(CDataXYList& obj, vb::BinaryFile& f, bool load);
};

class SerzDataZahyouList {
public:
    void Serialize(CDataZahyouList& obj, int16_t fnum, int16_t IsLoad, float docver);
    static void serialize(CDataZahyouList& obj, vb::BinaryFile& f, bool load);
};
