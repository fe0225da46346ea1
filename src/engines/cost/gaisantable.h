#pragma once
// The cost table of one priced design: its line items by group.
//
// Groups: 1 anchor work, 2 reaction-body work, 3 maintenance work. Group 0 is the cost list of
// the comparison sheet and holds the line items of the anchor work (the same rows as group 1).
// Item(group, 0) is the head row of a group: its Count is the group's number of line items
// plus one, so that the line items are the numbers 1 to Count - 1. A number outside the
// group gives no row (nullptr).
#include "records/gaisanrecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ostrel16 {

class GaisanRow {
public:
    QString Field1;              // item name
    QString Field2;              // specification
    QString Field3;              // unit
    float Field4 = kNoQuantity;  // quantity per 10 m of slope width
    int32_t Field5 = kNoAmount;  // unit price, yen
    int32_t Field6 = kNoAmount;  // amount, yen; -9999999 cannot be computed
    QString Field7;              // remarks
    // Output per day: -1 for an item without one (materials), -9E+10 when there is no value
    // (days not worked out, or the output missing).
    float Field8 = kNoDays;
    // Working days (quantity / output), with the same markers as Field8.
    float Field9 = kNoDays;
    // Head row only: number of line items of the group plus one.
    int16_t Count = 0;
};
using GaisanRowPtr = std::shared_ptr<GaisanRow>;

class GaisanTable {
public:
    static constexpr int16_t kGroupList = 0;
    static constexpr int16_t kGroupAnchor = 1;
    static constexpr int16_t kGroupHan = 2;
    static constexpr int16_t kGroupMaintenance = 3;

    // Number of line items of the group (0 for a group that does not exist).
    int16_t ItemCount(int16_t group) const;
    // Line item `number` (1-based) of the group, the head row for 0, nullptr outside. The two
    // further keys are accepted for the callers and not used. The table's own row: a const
    // table hands it out as a const one.
    std::shared_ptr<const GaisanRow> Item(int16_t group, int16_t number, int16_t key3 = 0, int16_t key4 = 0) const;

    // Appends a line item to group 1, 2 or 3 (error 9 for another group).
    void AddItem(int16_t group, const GaisanRow& row);

private:
    const std::vector<GaisanRowPtr>* rows(int16_t group) const;
    std::array<std::vector<GaisanRowPtr>, 3> groups_;
};
using GaisanTablePtr = std::shared_ptr<GaisanTable>;

// The quantity of a line item as every cost list shows and prints it: a whole count (本, 組,
// 基, 個, 枚, 箇所, 回) as a whole number, "16"; m3 to three places; anything else, and a count
// that is not whole (per 10 m of slope), to two places.
QString costQuantityText(float quantity, const QString& unit);

} // namespace Ostrel16
