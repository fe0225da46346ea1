/*
 * Carries thickness entries, each keyed by group, method and type, over to a new list of
 * specifications, and stores such lists in the project file. An entry is a fixed record of four
 * 16-bit values; the list functions put a count before the records and leave the looping to the
 * shared item-list templates.
 */
#include "data/thickness.h"

#include "data/serzlist.h"
#include "platform/vbfile.h"

namespace {
// Four int16_t values of 2 bytes each; it must follow any change of the record, as the count read
// is checked against the rest of the file with it.
constexpr qint64 kThicknessItemBytes = 8;
}

// The result has one entry per specification, in their order. Old entries without a specification
// are dropped, and a specification without an old entry keeps the thickness AddNew gave it. The
// old list is not changed.
std::shared_ptr<CDataThicknessList> RebuildThicknessList(const CDataThicknessList& old,
                                                         const std::vector<ThicknessSpecCode>& specs)
{
    auto fresh = std::make_shared<CDataThicknessList>();
    fresh->reserve(specs.size());
    for (const ThicknessSpecCode& spec : specs) {
        auto it = fresh->AddNew();
        it->setAncGroup(spec.AncGroup);
        it->setAncMethod(spec.AncMethod);
        it->setAncType(spec.AncType);
        for (const auto& prev : old) {
            if (prev->AncGroup() == spec.AncGroup && prev->AncMethod() == spec.AncMethod
                && prev->AncType() == spec.AncType)
                it->setThickness(prev->Thickness()); // the last match wins
        }
    }
    return fresh;
}

void SerzDataThicknessItem::serialize(CDataThicknessItem& obj, vb::BinaryFile& f, bool load)
{
    if (load) {
        int16_t v[4];
        f.readRaw(v, sizeof v); // all four or none
        obj.setAncGroup(v[0]);
        obj.setAncMethod(v[1]);
        obj.setAncType(v[2]);
        obj.setThickness(v[3]);
    } else {
        write(obj, f);
    }
}

void SerzDataThicknessItem::write(const CDataThicknessItem& obj, vb::BinaryFile& f)
{
    // The same order as the reading side's v[0] to v[3].
    const int16_t v[4] = {obj.AncGroup(), obj.AncMethod(), obj.AncType(), obj.Thickness()};
    f.writeRaw(v, sizeof v);
}

void SerzDataThicknessItem::Serialize(CDataThicknessItem& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    serialize(obj, vb::File(fnum), IsLoad != 0);
}

void SerzDataThicknessList::Serialize(CDataThicknessList& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    if (IsLoad == 0) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    const int32_t n = f.readInt32();
    // Emptied before the range check, so a count of 32768 raises with the list already empty;
    // 32767 still passes.
    obj.Clear();
    if (n > 32767)
        vb::raise(vb::ErrOverflow, QStringLiteral("SerzDataThicknessList"));
    data::readItemList(obj, f, n, kThicknessItemBytes,
                       [&](CDataThicknessItem& it) { SerzDataThicknessItem::serialize(it, f, true); });
}

void SerzDataThicknessList::Write(const CDataThicknessList& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    data::writeItemList(obj, f, [&f](const CDataThicknessItem& it) { SerzDataThicknessItem::write(it, f); });
}
