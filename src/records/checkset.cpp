#include "records/checkset.h"

#include "platform/vbraise.h"

namespace Ostrel16 {

int16_t FlagList::Count() const
{
    if (flags_.size() > 32767)
        vb::raise(vb::ErrOverflow, QStringLiteral("FlagList"));
    return static_cast<int16_t>(flags_.size());
}

int16_t FlagList::Item(int Index) const
{
    if (Index < 1 || static_cast<size_t>(Index) > flags_.size())
        vb::raise(vb::ErrSubscript, QStringLiteral("FlagList"));
    return flags_[static_cast<size_t>(Index) - 1];
}

void FlagList::Add(int16_t vData)
{
    flags_.push_back(vData != 0 ? int16_t(-1) : int16_t(0));
}

void FlagList::Remove(int Index)
{
    if (Index < 1 || static_cast<size_t>(Index) > flags_.size())
        vb::raise(vb::ErrSubscript, QStringLiteral("FlagList"));
    flags_.erase(flags_.begin() + (Index - 1));
}

CheckSet::CheckSet()
{
    for (int g = 0; g < kGroupCount; ++g) {
        setting_[g] = -32768;
        flags_[g] = std::make_shared<FlagList>();
    }
}

void CheckSet::Reset()
{
    for (int g = 0; g < kGroupCount; ++g) {
        setting_[g] = 0;
        flags_[g] = std::make_shared<FlagList>();
    }
}

const FlagListPtr& CheckSet::GroupFlags(int group)
{
    if (group < 1 || group > kGroupCount)
        vb::raise(vb::ErrSubscript, QStringLiteral("CheckSet"));
    return flags_[group - 1];
}

ConstFlagListPtr CheckSet::GroupFlags(int group) const
{
    if (group < 1 || group > kGroupCount)
        vb::raise(vb::ErrSubscript, QStringLiteral("CheckSet"));
    return flags_[group - 1];
}

void CheckSet::setFlags(int slot, FlagListPtr list)
{
    if (!list)
        vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("CheckSet"));
    flags_[slot] = std::move(list);
}

} // namespace Ostrel16
