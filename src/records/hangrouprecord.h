#pragma once
// HanGroupRecord: one reaction-body group of a fitted case (a slope range with anchors), as
// the fitting fills it and the reaction-range screen, the section drawing and the
// approximate cost read it. 212 bytes.
//
// A byte image (rec::RecordImage): numbers at their offsets, texts in their 4-byte slots.
// The three section references (+64, +68, +72) and the member list (+176) occupy 4-byte
// slots in the layout; the objects themselves are held beside the image and their slots
// stay zero. A copy copies every field, the member list and the references (the section
// objects are shared, not copied). Fields: records/hangrouprecord.fields.
#include "records/fitrecords.h"
#include "records/recordfields.h"
#include "platform/recordimage.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace Pavek16 {

class HanGroupRecord : public rec::RecordImage {
public:
    static constexpr int32_t kSize = 212;
    // Slots of the references and of the member list.
    static constexpr int32_t kDanmenCommonRef = 64;
    static constexpr int32_t kTekkinRangeRef = 68;
    static constexpr int32_t kStirrupRangeRef = 72;
    static constexpr int32_t kMembers = 176;

    HanGroupRecord();
    static const rec::RecordLayout& recordLayout();
    static const rec::FieldTable& fieldTable();
    // Every number 0, texts empty, references released, member list emptied.
    void Clear();

#include "records/fields_accessors.h"
#include "records/hangrouprecord.fields"
#include "records/fields_end.h"

    SectionRefs Refs;             // slots at 64, 68, 72
    std::vector<int32_t> Members; // slot at 176: the group's anchors (filled by the result window)
};

// Every offset of the layout, as the readers of the record take them.
static_assert(HanGroupRecord::kReserved0 == 0);
static_assert(HanGroupRecord::kTateSpan == 2);
static_assert(HanGroupRecord::kYokoSpan == 4);
static_assert(HanGroupRecord::kLength1 == 8);
static_assert(HanGroupRecord::kLength2 == 16);
static_assert(HanGroupRecord::kSectionYoko == 24);
static_assert(HanGroupRecord::kSectionTate == 28);
static_assert(HanGroupRecord::kSpec1Name == 32);
static_assert(HanGroupRecord::kSpec1No == 36);
static_assert(HanGroupRecord::kSpec2Name == 40);
static_assert(HanGroupRecord::kSpec2No == 44);
static_assert(HanGroupRecord::kScreenValues.offset == 48 && HanGroupRecord::kScreenValues.stride == 4
              && HanGroupRecord::kScreenValues.count == 4);
static_assert(HanGroupRecord::kDanmenCommonRef == 64);
static_assert(HanGroupRecord::kTekkinRangeRef == 68);
static_assert(HanGroupRecord::kStirrupRangeRef == 72);
static_assert(HanGroupRecord::kSectionCode == 76);
static_assert(HanGroupRecord::kSectionValues.offset == 80 && HanGroupRecord::kSectionValues.count == 2);
static_assert(HanGroupRecord::kRebarValue1 == 88);
static_assert(HanGroupRecord::kRebarValue2 == 90);
static_assert(HanGroupRecord::kProductName == 92);
static_assert(HanGroupRecord::kTatePitch == 96);
static_assert(HanGroupRecord::kYokoPitch == 104);
static_assert(HanGroupRecord::kRemainLength == 112);
static_assert(HanGroupRecord::kGroupCount == 120);
static_assert(HanGroupRecord::kHaridashiLeftValue == 124);
static_assert(HanGroupRecord::kHaridashiRightValue == 132);
static_assert(HanGroupRecord::kProductType == 140);
static_assert(HanGroupRecord::kProductCode == 142);
static_assert(HanGroupRecord::kProductName2 == 144);
static_assert(HanGroupRecord::kProductSizes.offset == 148 && HanGroupRecord::kProductSizes.count == 2);
static_assert(HanGroupRecord::kProductValue1 == 156);
static_assert(HanGroupRecord::kProductValue2 == 160);
static_assert(HanGroupRecord::kProductValue3 == 164);
static_assert(HanGroupRecord::kProductFlag == 168);
static_assert(HanGroupRecord::kProductOption == 170);
static_assert(HanGroupRecord::kProductValue4 == 172);
static_assert(HanGroupRecord::kMembers == 176);
static_assert(HanGroupRecord::kTendonValue == 180);
static_assert(HanGroupRecord::kTdValue == 188);
static_assert(HanGroupRecord::kType17Value1 == 196);
static_assert(HanGroupRecord::kType17Value2 == 200);
static_assert(HanGroupRecord::kType17Code == 204);
static_assert(HanGroupRecord::kType17Length == 208);
static_assert(HanGroupRecord::kType17Length + 4 == HanGroupRecord::kSize);

// The groups of one case: records 0 to 10.
using HanGroupSet = std::array<HanGroupRecord, 11>;

} // namespace Pavek16
