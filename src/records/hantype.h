#pragma once
// Reaction-body types.
//
// The design record keeps the type as a code from 0 (HanDesignRecord::hanTypeIndex); the
// reaction-body engine numbers the same types from 1 (its type number, `HanType`). The two
// numberings convert only through hanEngineType() and hanTypeCode().
#include <cstdint>

class HanDesignRecord;
class HanAuxRecord;

// Type codes of the design record.
namespace HanTypeCode {
enum Code : int16_t {
    FrameCastInPlace = 0, // "現場打コンクリートのり枠工"
    FrameSprayed = 1,     // "吹付のり枠工"
    FlatBlock = 2,        // "平板ブロック工"
    CrossBlock = 3,       // "十字ブロック工"
    ContinuousPlate = 4,  // "連続板工"
    RcPlate = 5,          // RC pressure plate; secondary products and pressure plates from here
    FirstProduct = 6      // the bought products from here
};
} // namespace HanTypeCode

// The engine's type number of a type code, and back.
constexpr int16_t hanEngineType(int16_t typeCode) { return static_cast<int16_t>(typeCode + 1); }
constexpr int16_t hanTypeCode(int16_t engineType) { return static_cast<int16_t>(engineType - 1); }

// Where each bought product keeps its shape code: the one table of the program. True when
// the product of `typeCode` has a choice of shapes.
bool hasProductShape(int16_t typeCode);
// The shape code of the product of `typeCode` in the records; -1 when it has one shape only.
int16_t productShapeCode(const HanDesignRecord& record, const HanAuxRecord& aux, int16_t typeCode);
// Stores the shape code of the product of `typeCode`; nothing for a product with one shape.
void setProductShapeCode(HanDesignRecord& record, HanAuxRecord& aux, int16_t typeCode, int16_t code);
