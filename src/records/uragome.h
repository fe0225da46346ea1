#pragma once
// Backfill settings of the pressure-plate reaction bodies: four 16-bit values, three
// ordered lists (two of 32-bit values, one of singles) and four further 16-bit values.
// The three lists are the object's own list objects; they are filled in place, never
// replaced.
//
// A new object: backfill off, thickness following its class, the class and the thickness
// unset (-32768), each list with five entries that are unset (-32768, -1E+38), the head
// offset options off and their length unset.
#include "records/sectionobjects.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Pavek16 {

// An ordered, 1-based list of plain values.
template <class T>
class ValueList {
public:
    // The number of entries; error 6 beyond 32767.
    int16_t Count() const
    {
        if (values_.size() > 32767)
            vb::raise(vb::ErrOverflow, QStringLiteral("Count"));
        return static_cast<int16_t>(values_.size());
    }
    // The entry at the 1-based position; error 9 outside 1..Count.
    T Item(int Index) const { return values_[checked(Index)]; }
    void setItem(int Index, T vData) { values_[checked(Index)] = vData; }
    void Add(T vData) { values_.push_back(vData); }
    // Removes the entry at the 1-based position; the entries behind move up. Error 9 outside.
    void Remove(int Index) { values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(checked(Index))); }
    void Clear() { values_.clear(); }
    void reserve(size_t n) { values_.reserve(n); }

private:
    size_t checked(int Index) const
    {
        if (Index < 1 || static_cast<size_t>(Index) > values_.size())
            vb::raise(vb::ErrSubscript, QStringLiteral("Item"));
        return static_cast<size_t>(Index) - 1;
    }
    std::vector<T> values_;
};

using LongList = ValueList<int32_t>;
using SingleList = ValueList<float>;

class Uragome {
public:
    // Number of entries a new object holds in each list.
    static constexpr int kEntriesInUse = 5;

    Uragome();

    // Takes over every value; the lists are refilled in place.
    void CopyFrom(const Uragome& other);
    // Back to the values of a new object (lists refilled in place).
    void Reset();

    // The backfill thickness in cm: the given thickness, else by its class (0 → 5 cm,
    // 1 → 10 cm … 7 → 70 cm; any other class 0).
    int16_t ResolvedThicknessCm() const;
    // How far the backfill raises the anchor head (m): with the backfill and the head offset
    // both on, the given offset (mm) when it is given, else the backfill thickness; 0 otherwise.
    double HeadOffsetM() const;

    // -1 when backfill work under the plate is present.
    int16_t UseBackfill() const { return m_UseBackfill; }
    void setUseBackfill(int16_t vData) { m_UseBackfill = vData; }
    // Nonzero: the thickness is BackfillThickness; 0: it follows BackfillThicknessClass.
    int16_t BackfillThicknessDirect() const { return m_BackfillThicknessDirect; }
    void setBackfillThicknessDirect(int16_t vData) { m_BackfillThicknessDirect = vData; }
    // Thickness class 1 to 7 for 10, 20, ... 70 cm.
    int16_t BackfillThicknessClass() const { return m_BackfillThicknessClass; }
    void setBackfillThicknessClass(int16_t vData) { m_BackfillThicknessClass = vData; }
    // Thickness in cm.
    int16_t BackfillThickness() const { return m_BackfillThickness; }
    void setBackfillThickness(int16_t vData) { m_BackfillThickness = vData; }
    // The object's own lists.
    const std::shared_ptr<LongList>& BackfillList1() { return m_BackfillList1; }
    std::shared_ptr<const LongList> BackfillList1() const { return m_BackfillList1; }
    const std::shared_ptr<LongList>& BackfillList2() { return m_BackfillList2; }
    std::shared_ptr<const LongList> BackfillList2() const { return m_BackfillList2; }
    const std::shared_ptr<SingleList>& BackfillList3() { return m_BackfillList3; }
    std::shared_ptr<const SingleList> BackfillList3() const { return m_BackfillList3; }
    int16_t BackfillValue5() const { return m_BackfillValue5; }
    void setBackfillValue5(int16_t vData) { m_BackfillValue5 = vData; }
    // A Boolean: -1 when the backfill raises the anchor head.
    int16_t BackfillValue6() const { return m_BackfillValue6; }
    void setBackfillValue6(int16_t vData) { m_BackfillValue6 = vData; }
    // Nonzero: BackfillValue8 gives the head offset.
    int16_t BackfillValue7() const { return m_BackfillValue7; }
    void setBackfillValue7(int16_t vData) { m_BackfillValue7 = vData; }
    // The head offset in mm.
    int16_t BackfillValue8() const { return m_BackfillValue8; }
    void setBackfillValue8(int16_t vData) { m_BackfillValue8 = vData; }

    // The same values under the names that the drawing and the cost rows use.
    int16_t Enabled() const { return m_UseBackfill; }
    int16_t ThicknessGiven() const { return m_BackfillThicknessDirect; }
    int16_t ThicknessClass() const { return m_BackfillThicknessClass; }
    int16_t ThicknessCm() const { return m_BackfillThickness; }
    int16_t HeadOffsetOn() const { return m_BackfillValue6; }
    int16_t HeadOffsetGiven() const { return m_BackfillValue7; }
    int16_t HeadOffsetMm() const { return m_BackfillValue8; }
    // By place in the stored order: the first four 16-bit values, then the fifth.
    int16_t Value1() const { return m_UseBackfill; }
    int16_t Value2() const { return m_BackfillThicknessDirect; }
    int16_t Value3() const { return m_BackfillThicknessClass; }
    int16_t Value4() const { return m_BackfillThickness; }
    int16_t Value5() const { return m_BackfillValue5; }
    const std::shared_ptr<LongList>& List1() { return m_BackfillList1; }
    std::shared_ptr<const LongList> List1() const { return m_BackfillList1; }
    const std::shared_ptr<LongList>& List2() { return m_BackfillList2; }
    std::shared_ptr<const LongList> List2() const { return m_BackfillList2; }
    const std::shared_ptr<SingleList>& List3() { return m_BackfillList3; }
    std::shared_ptr<const SingleList> List3() const { return m_BackfillList3; }

private:
    int16_t m_UseBackfill = 0;
    int16_t m_BackfillThicknessDirect = 0;
    int16_t m_BackfillThicknessClass = kUnsetInt;
    int16_t m_BackfillThickness = kUnsetInt;
    std::shared_ptr<LongList> m_BackfillList1 = std::make_shared<LongList>();
    std::shared_ptr<LongList> m_BackfillList2 = std::make_shared<LongList>();
    std::shared_ptr<SingleList> m_BackfillList3 = std::make_shared<SingleList>();
    int16_t m_BackfillValue5 = kUnsetInt;
    int16_t m_BackfillValue6 = 0;
    int16_t m_BackfillValue7 = 0;
    int16_t m_BackfillValue8 = kUnsetInt;
};

using UragomePtr = std::shared_ptr<Uragome>;

} // namespace Pavek16
