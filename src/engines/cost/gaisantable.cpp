/*
 * Keeps the line items of a priced design in three lists, hands them out by 1-based number and
 * formats their quantities. Readers go through rows(), which maps group 0 to the anchor list and
 * gives null for an unknown group; AddItem takes groups 1 to 3 and raises an error for another.
 * Head rows are not stored but built on request.
 */
#include "engines/cost/gaisantable.h"

#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include <QStringList>

#include <cmath>

namespace Ostrel16 {

namespace {

// A count (anchors, sets, pieces, moves) that is whole shows as a whole number, "4 本"; one
// that is not (a count per 10 m of slope) keeps the two places it is priced at.
bool isCountUnit(const QString& unit)
{
    static const QStringList counts = {QStringLiteral("本"), QStringLiteral("組"), QStringLiteral("基"),
                                       QStringLiteral("個"), QStringLiteral("枚"), QStringLiteral("箇所"),
                                       QStringLiteral("回")};
    return counts.contains(unit);
}

} // namespace

QString costQuantityText(float quantity, const QString& unit)
{
    const double q = static_cast<double>(quantity);
    if (unit == QStringLiteral("m3"))
        return vb::Format(q, QStringLiteral("0.000"));
    // A count of 16.0 gives "16"; one of 2.5 falls through to the last format and gives "2.50".
    if (isCountUnit(unit) && q == std::nearbyint(q))
        return vb::Format(q, QStringLiteral("0"));
    return vb::Format(q, QStringLiteral("0.00"));
}

const std::vector<GaisanRowPtr>* GaisanTable::rows(int16_t group) const
{
    if (group == kGroupList)
        group = kGroupAnchor;
    if (group < kGroupAnchor || group > kGroupMaintenance)
        return nullptr;
    return &groups_[static_cast<size_t>(group - 1)];
}

int16_t GaisanTable::ItemCount(int16_t group) const
{
    const auto* r = rows(group);
    return r ? static_cast<int16_t>(r->size()) : int16_t(0);
}

std::shared_ptr<const GaisanRow> GaisanTable::Item(int16_t group, int16_t number, int16_t, int16_t) const
{
    const auto* r = rows(group);
    if (!r || number < 0 || number > static_cast<int>(r->size()))
        return nullptr;
    // A new object on each call, so Count fits the list at that moment: 3 line items give 4.
    if (number == 0) {
        auto head = std::make_shared<GaisanRow>();
        head->Count = static_cast<int16_t>(r->size() + 1);
        return head;
    }
    return (*r)[static_cast<size_t>(number - 1)];
}

void GaisanTable::AddItem(int16_t group, const GaisanRow& row)
{
    if (group < kGroupAnchor || group > kGroupMaintenance)
        vb::raise(vb::ErrSubscript, QStringLiteral("GaisanTable"));
    auto& g = groups_[static_cast<size_t>(group - 1)];
    // The limit keeps the head row's Count within int16_t: 32766 + 1 = 32767.
    if (g.size() >= 32766)
        vb::raise(vb::ErrOverflow, QStringLiteral("GaisanTable"));
    // The table stores its own copy, so later changes to the caller's row do not reach it.
    g.push_back(std::make_shared<GaisanRow>(row));
}

} // namespace Ostrel16
