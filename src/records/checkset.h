#pragma once
// Calculation-check settings of the anchor engine: five check groups, each a 16-bit
// setting and an ordered list of Boolean check flags. The flag list of a group is an object
// of its own: the getter hands out the set's list, the setter replaces it as a whole.
//
// Objects are shared (std::shared_ptr); nothing is copied when a list is handed out.
#include <cstdint>
#include <memory>
#include <vector>

namespace Ostrel16 {

// An ordered, 1-based list of Booleans (16-bit, -1 True and 0 False).
class FlagList {
public:
    // The number of flags; error 6 beyond 32767.
    int16_t Count() const;
    // The flag at the 1-based position; error 9 outside 1..Count.
    int16_t Item(int Index) const;
    // Appends a flag as a Boolean: any nonzero value is stored as -1.
    void Add(int16_t vData);
    // Removes the flag at the 1-based position; the flags behind move up. Error 9 outside.
    void Remove(int Index);
    void Clear() { flags_.clear(); }
    void reserve(size_t n) { flags_.reserve(n); }

private:
    std::vector<int16_t> flags_;
};

using FlagListPtr = std::shared_ptr<FlagList>;
using ConstFlagListPtr = std::shared_ptr<const FlagList>;

class CheckSet {
public:
    static constexpr int16_t kGroupCount = 5;

    // A new set: every setting unset (-32768), every group with a new, empty flag list.
    CheckSet();

    // The defaults of a new design: every setting 0 and every group a new, empty flag list
    // (lists handed out before keep their flags; the set no longer holds them).
    void Reset();

    int16_t CheckSetting1() const { return setting_[0]; }
    void setCheckSetting1(int16_t vData) { setting_[0] = vData; }
    int16_t CheckSetting2() const { return setting_[1]; }
    void setCheckSetting2(int16_t vData) { setting_[1] = vData; }
    int16_t CheckSetting3() const { return setting_[2]; }
    void setCheckSetting3(int16_t vData) { setting_[2] = vData; }
    int16_t CheckSetting4() const { return setting_[3]; }
    void setCheckSetting4(int16_t vData) { setting_[3] = vData; }
    int16_t CheckSetting5() const { return setting_[4]; }
    void setCheckSetting5(int16_t vData) { setting_[4] = vData; }

    // The group's own flag list, of a const set as a const list; setting one replaces it (a
    // null list: error 5).
    const FlagListPtr& CheckFlags1() { return flags_[0]; }
    ConstFlagListPtr CheckFlags1() const { return flags_[0]; }
    void setCheckFlags1(FlagListPtr vData) { setFlags(0, std::move(vData)); }
    const FlagListPtr& CheckFlags2() { return flags_[1]; }
    ConstFlagListPtr CheckFlags2() const { return flags_[1]; }
    void setCheckFlags2(FlagListPtr vData) { setFlags(1, std::move(vData)); }
    const FlagListPtr& CheckFlags3() { return flags_[2]; }
    ConstFlagListPtr CheckFlags3() const { return flags_[2]; }
    void setCheckFlags3(FlagListPtr vData) { setFlags(2, std::move(vData)); }
    const FlagListPtr& CheckFlags4() { return flags_[3]; }
    ConstFlagListPtr CheckFlags4() const { return flags_[3]; }
    void setCheckFlags4(FlagListPtr vData) { setFlags(3, std::move(vData)); }
    const FlagListPtr& CheckFlags5() { return flags_[4]; }
    ConstFlagListPtr CheckFlags5() const { return flags_[4]; }
    void setCheckFlags5(FlagListPtr vData) { setFlags(4, std::move(vData)); }

    // The flag list of group 1..5 (the reports walk groups by number); error 9 outside.
    const FlagListPtr& GroupFlags(int group);
    ConstFlagListPtr GroupFlags(int group) const;

private:
    void setFlags(int slot, FlagListPtr list);

    int16_t setting_[kGroupCount];
    FlagListPtr flags_[kGroupCount];
};

using CheckSetPtr = std::shared_ptr<CheckSet>;

} // namespace Ostrel16
