#include "data/engineserz.h"

#include "data/dkfileio.h"
#include "platform/vbfile.h"

#include <type_traits>

namespace {

constexpr int16_t kBoolTrue = -1;
constexpr int16_t kBoolFalse = 0;

int16_t asBool(int16_t v) { return v != 0 ? kBoolTrue : kBoolFalse; }

// A 32-bit count read from the file, brought to the 16-bit loop counter: beyond 32767 it
// overflows (6); a negative count, or one whose items (at least `minBytes` each) the rest of
// the file cannot hold, is damage (62). Nothing has been built from it when either is raised.
int16_t checkedCount(const vb::BinaryFile& f, int32_t stored, qint64 minBytes, const char* source)
{
    if (stored > 32767)
        vb::raise(vb::ErrOverflow, QString::fromLatin1(source));
    f.requireAvailable(stored, minBytes);
    return static_cast<int16_t>(stored);
}

// A 32-bit count n and n items of an engine object list, each by the serializer Serz.
// Reading empties the list (also when the count overflows) and appends n new items.
template <class Item, class Serz, class List>
void readItems(List& obj, int16_t fnum, float docver, qint64 minItemBytes, const char* source)
{
    vb::BinaryFile& f = vb::File(fnum);
    Serz item;
    const int32_t stored = f.readInt32();
    if (stored > 32767)
        obj.Clear(); // the list is emptied before the count overflows the counter
    const int16_t n = checkedCount(f, stored, minItemBytes, source);
    obj.Clear();
    for (int i = 1; i <= n; ++i) {
        auto fresh = std::make_shared<Item>();
        item.Serialize(*fresh, fnum, -1, docver);
        obj.Add(std::move(fresh));
    }
}

template <class Serz, class List> void writeItems(const List& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    Serz item;
    const int16_t n = obj.Count();
    f.writeInt32(n);
    for (int i = 1; i <= n; ++i)
        item.Write(*obj.Item(i), fnum);
}

// The named parts of a check set's group 1..5, by the group's number (a switch: a table of
// member pointers is misread by the bounds checker of the sanitizer build).
int16_t groupSetting(const Ostrel16::CheckSet& s, int g)
{
    switch (g) {
    case 1: return s.CheckSetting1();
    case 2: return s.CheckSetting2();
    case 3: return s.CheckSetting3();
    case 4: return s.CheckSetting4();
    default: return s.CheckSetting5();
    }
}

void letSetting(Ostrel16::CheckSet& s, int g, int16_t setting)
{
    switch (g) {
    case 1: s.setCheckSetting1(setting); break;
    case 2: s.setCheckSetting2(setting); break;
    case 3: s.setCheckSetting3(setting); break;
    case 4: s.setCheckSetting4(setting); break;
    default: s.setCheckSetting5(setting); break;
    }
}

void letFlags(Ostrel16::CheckSet& s, int g, Ostrel16::FlagListPtr flags)
{
    switch (g) {
    case 1: s.setCheckFlags1(std::move(flags)); break;
    case 2: s.setCheckFlags2(std::move(flags)); break;
    case 3: s.setCheckFlags3(std::move(flags)); break;
    case 4: s.setCheckFlags4(std::move(flags)); break;
    default: s.setCheckFlags5(std::move(flags)); break;
    }
}

} // namespace

void CDataCheckSerz::Serialize(Ostrel16::CheckSet& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    for (int g = 1; g <= Ostrel16::CheckSet::kGroupCount; ++g) {
        letSetting(obj, g, f.readInt16());
        const int32_t stored = f.readInt32();
        const int16_t n = checkedCount(f, stored, 2, "CDataCheckSerz");
        auto list = std::make_shared<Ostrel16::FlagList>();
        list->reserve(static_cast<size_t>(n));
        for (int i = 1; i <= n; ++i)
            list->Add(f.readInt16());
        letFlags(obj, g, std::move(list));
    }
}

void CDataCheckSerz::Write(const Ostrel16::CheckSet& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    for (int g = 1; g <= Ostrel16::CheckSet::kGroupCount; ++g) {
        f.writeInt16(groupSetting(obj, g));
        const Ostrel16::ConstFlagListPtr list = obj.GroupFlags(g);
        const int16_t n = list->Count();
        f.writeInt32(n);
        for (int i = 1; i <= n; ++i)
            f.writeInt16(asBool(list->Item(i)));
    }
}

void SerzDataDanmenCommon::Serialize(Pavek16::DanmenCommon& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    obj.setCommonValue1(f.readSingle());
    obj.setCommonValue2(f.readSingle());
    obj.setCommonValue3(f.readSingle());
}

void SerzDataDanmenCommon::Write(const Pavek16::DanmenCommon& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    f.writeSingle(obj.CommonValue1());
    f.writeSingle(obj.CommonValue2());
    f.writeSingle(obj.CommonValue3());
}

void SerzDataTekkinRange::Serialize(Pavek16::TekkinRange& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    obj.setRebarValue1(f.readInt16());
    obj.setRebarValue2(f.readInt16());
    obj.setRebarValue3(f.readInt16());
}

void SerzDataTekkinRange::Write(const Pavek16::TekkinRange& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    f.writeInt16(obj.RebarValue1());
    f.writeInt16(obj.RebarValue2());
    f.writeInt16(obj.RebarValue3());
}

void SerzDataStirrupRange::Serialize(Pavek16::StirrupRange& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    obj.setStirrupValue1(f.readInt16());
    obj.setStirrupValue2(f.readInt16());
    obj.setStirrupValue3(f.readInt16());
    obj.setStirrupValue4(f.readInt16());
    obj.setStirrupValue5(f.readInt16());
}

void SerzDataStirrupRange::Write(const Pavek16::StirrupRange& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    f.writeInt16(obj.StirrupValue1());
    f.writeInt16(obj.StirrupValue2());
    f.writeInt16(obj.StirrupValue3());
    f.writeInt16(obj.StirrupValue4());
    f.writeInt16(obj.StirrupValue5());
}

void SerzDataDanmen::Serialize(Pavek16::Danmen& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    obj.setExamined(f.readBool());
    obj.setSectionValue1(f.readInt32());
    obj.setSectionValue2(f.readInt32());
    obj.setSectionValue3(f.readInt32());
    obj.setSectionReal1(f.readSingle());
    obj.setSectionReal2(f.readSingle());
    SerzDataTekkinRange().Serialize(*obj.TekkinRange(), fnum, IsLoad, docver);
    SerzDataStirrupRange().Serialize(*obj.StirrupRange(), fnum, IsLoad, docver);
}

void SerzDataDanmen::Write(const Pavek16::Danmen& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    f.writeBool(obj.Examined());
    f.writeInt32(obj.SectionValue1());
    f.writeInt32(obj.SectionValue2());
    f.writeInt32(obj.SectionValue3());
    f.writeSingle(obj.SectionReal1());
    f.writeSingle(obj.SectionReal2());
    SerzDataTekkinRange().Write(*obj.TekkinRange(), fnum);
    SerzDataStirrupRange().Write(*obj.StirrupRange(), fnum);
}

void SerzDataDanmenList::Serialize(Pavek16::DanmenList& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    obj.setSectionListSetting(vb::File(fnum).readInt16());
    readItems<Pavek16::Danmen, SerzDataDanmen>(obj, fnum, docver, SerzDataDanmen::kBytes, "SerzDataDanmenList");
}

void SerzDataDanmenList::Write(const Pavek16::DanmenList& obj, int16_t fnum)
{
    vb::File(fnum).writeInt16(obj.SectionListSetting());
    writeItems<SerzDataDanmen>(obj, fnum);
}

void SerzDataGenbaFrame::Serialize(Pavek16::GenbaFrame& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    SerzDataDanmenList().Serialize(*obj.DanmenList(), fnum, IsLoad, docver);
    SerzDataDanmenCommon().Serialize(*obj.DanmenCommon(), fnum, IsLoad, docver);
}

void SerzDataGenbaFrame::Write(const Pavek16::GenbaFrame& obj, int16_t fnum)
{
    SerzDataDanmenList().Write(*obj.DanmenList(), fnum);
    SerzDataDanmenCommon().Write(*obj.DanmenCommon(), fnum);
}

void SerzDataGenbaFrameList::Serialize(Pavek16::GenbaFrameList& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    readItems<Pavek16::GenbaFrame, SerzDataGenbaFrame>(obj, fnum, docver, SerzDataGenbaFrame::kMinBytes,
                                                       "SerzDataGenbaFrameList");
}

void SerzDataGenbaFrameList::Write(const Pavek16::GenbaFrameList& obj, int16_t fnum)
{
    writeItems<SerzDataGenbaFrame>(obj, fnum);
}

namespace {

// Gamma1..Gamma5 of one index, by number (a switch: a table of member pointers is misread by the
// bounds checker of the sanitizer build).
float gammaOf(const Pavek16::GammaKeisuu& obj, int k, int index)
{
    switch (k) {
    case 0: return obj.Gamma1(index);
    case 1: return obj.Gamma2(index);
    case 2: return obj.Gamma3(index);
    case 3: return obj.Gamma4(index);
    default: return obj.Gamma5(index);
    }
}

void letGamma(Pavek16::GammaKeisuu& obj, int k, int index, float v)
{
    switch (k) {
    case 0: obj.setGamma1(index, v); break;
    case 1: obj.setGamma2(index, v); break;
    case 2: obj.setGamma3(index, v); break;
    case 3: obj.setGamma4(index, v); break;
    default: obj.setGamma5(index, v); break;
    }
}

} // namespace

void SerzDataGammaKeisuu::Serialize(Pavek16::GammaKeisuu& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    for (int index = 1; index <= 2; ++index)
        for (int k = 0; k < 5; ++k)
            letGamma(obj, k, index, f.readSingle());
    for (int index = 1; index <= 5; ++index)
        obj.setGamma6(index, f.readSingle());
}

void SerzDataGammaKeisuu::Write(const Pavek16::GammaKeisuu& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    for (int index = 1; index <= 2; ++index)
        for (int k = 0; k < 5; ++k)
            f.writeSingle(gammaOf(obj, k, index));
    for (int index = 1; index <= 5; ++index)
        f.writeSingle(obj.Gamma6(index));
}

void SerzDataSeinouKeisuu::Serialize(Pavek16::SeinouKeisuu& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    const DkFileIO& io = DkFileIO::instance();
    obj.setDesignStrength(f.readSingle());
    obj.setYoungModulus(f.readSingle());
    obj.setSeinouText1(io.GetFileStr(fnum));
    obj.setRebarYieldStrength(f.readSingle());
    obj.setRebarYoungModulus(f.readSingle());
    obj.setSeinouText2(io.GetFileStr(fnum));
    obj.setStirrupYieldStrength(f.readSingle());
    obj.setSurfaceShapeFactor(f.readSingle());
    obj.setQualityFactor(f.readSingle());
    obj.setShrinkageValue(f.readSingle());
    obj.setCrackWidthFactorType(f.readInt16());
    obj.setCrackWidthFactorValue(f.readSingle());
    obj.setShearRebarStressLimit(f.readSingle());
    SerzDataGammaKeisuu().Serialize(*obj.GammaKeisuu(), fnum, IsLoad, docver);
}

void SerzDataSeinouKeisuu::Write(const Pavek16::SeinouKeisuu& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    const DkFileIO& io = DkFileIO::instance();
    f.writeSingle(obj.DesignStrength());
    f.writeSingle(obj.YoungModulus());
    io.PutFileStr(fnum, obj.SeinouText1());
    f.writeSingle(obj.RebarYieldStrength());
    f.writeSingle(obj.RebarYoungModulus());
    io.PutFileStr(fnum, obj.SeinouText2());
    f.writeSingle(obj.StirrupYieldStrength());
    f.writeSingle(obj.SurfaceShapeFactor());
    f.writeSingle(obj.QualityFactor());
    f.writeSingle(obj.ShrinkageValue());
    f.writeInt16(obj.CrackWidthFactorType());
    f.writeSingle(obj.CrackWidthFactorValue());
    f.writeSingle(obj.ShearRebarStressLimit());
    SerzDataGammaKeisuu().Write(*obj.GammaKeisuu(), fnum);
}

namespace {

// One backfill list: a 16-bit count, then the entries. Reading empties the object's own
// list (last entry first) and appends the entries read.
template <class T> void readBackfillList(Pavek16::ValueList<T>& list, vb::BinaryFile& f)
{
    const int16_t n = f.readInt16();
    f.requireAvailable(n, 4); // a negative or damaged count: 62
    for (int i = list.Count(); i >= 1; --i)
        list.Remove(i);
    list.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i) {
        if constexpr (std::is_same_v<T, float>)
            list.Add(f.readSingle());
        else
            list.Add(f.readInt32());
    }
}

template <class T> void writeBackfillList(const Pavek16::ValueList<T>& list, vb::BinaryFile& f)
{
    const int16_t n = list.Count();
    f.writeInt16(n);
    for (int i = 1; i <= n; ++i) {
        if constexpr (std::is_same_v<T, float>)
            f.writeSingle(list.Item(i));
        else
            f.writeInt32(list.Item(i));
    }
}

} // namespace

void SerzDataUragome::Serialize(Pavek16::Uragome& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    obj.setUseBackfill(f.readBool());
    obj.setBackfillThicknessDirect(f.readInt16());
    obj.setBackfillThicknessClass(f.readInt16());
    obj.setBackfillThickness(f.readInt16());
    readBackfillList(*obj.BackfillList1(), f);
    readBackfillList(*obj.BackfillList2(), f);
    // Files before version 13 do not hold the third list; it keeps its values then.
    if (docver >= kList3Version)
        readBackfillList(*obj.BackfillList3(), f);
    obj.setBackfillValue5(f.readInt16());
    obj.setBackfillValue6(f.readInt16());
    obj.setBackfillValue7(f.readInt16());
    obj.setBackfillValue8(f.readInt16());
}

void SerzDataUragome::Write(const Pavek16::Uragome& obj, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    f.writeBool(obj.UseBackfill());
    f.writeInt16(obj.BackfillThicknessDirect());
    f.writeInt16(obj.BackfillThicknessClass());
    f.writeInt16(obj.BackfillThickness());
    writeBackfillList(*obj.BackfillList1(), f);
    writeBackfillList(*obj.BackfillList2(), f);
    writeBackfillList(*obj.BackfillList3(), f);
    f.writeInt16(obj.BackfillValue5());
    f.writeInt16(obj.BackfillValue6());
    f.writeInt16(obj.BackfillValue7());
    f.writeInt16(obj.BackfillValue8());
}
