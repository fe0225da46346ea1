/*
 * Holds the anchor length rows: reads and writes them in a binary file, adds up and rounds their
 * lengths and tells whether two rows differ. The list's Serialize reads a row count and has each
 * row read by the item's Serialize, which expects the fields in the order that the item's Write
 * puts them. Missing numbers carry a marker that vb::isUnset recognises. Rows may share one list
 * of drilling lengths, so a change builds a new list.
 */
#include "data/anctyou.h"

#include "data/dkfileio.h"
#include "data/serzlist.h"
#include "platform/vbfile.h"

namespace {

const QString kRoundMask = QStringLiteral("0.000");

// A value as the "0.000" text gives it back; the unset value stays unset.
double roundTo3(double v)
{
    if (vb::isUnset(v))
        return v;
    return vb::CDbl(vb::Format(v, kRoundMask));
}

// A value as the "0.0" text gives it back.
double roundTo1(double v) { return vb::CDbl(vb::Format(v, QStringLiteral("0.0"))); }

} // namespace

// --- SakukouLengths ---

SakukouLengths::SakukouLengths()
{
    values_.fill(vb::kUnsetDouble);
}

double SakukouLengths::item(int Index) const
{
    if (Index < 1 || Index > kCount)
        vb::raise(vb::ErrSubscript, QStringLiteral("SakukouList"));
    return values_[static_cast<size_t>(Index - 1)];
}

void SakukouLengths::setItem(int Index, double vData)
{
    if (Index < 1 || Index > kCount)
        vb::raise(vb::ErrSubscript, QStringLiteral("SakukouList"));
    values_[static_cast<size_t>(Index - 1)] = vData;
}

// --- CDataAncTyouItem ---

void CDataAncTyouItem::InitData()
{
    m_AncName.clear();
    m_AncHonsuu = vb::kUnsetInt;
    m_HanPlateAtusa = vb::kUnsetDouble;
    // A list of unset lengths and not a null pointer, because the methods below use m_SakukouList
    // without testing it.
    m_SakukouList = std::make_shared<const SakukouLengths>();
    m_Bikou.clear();
    m_Grout = vb::kUnsetDouble;
}

void CDataAncTyouItem::Copy(const CDataAncTyouItem& vData)
{
    m_AncName = vData.m_AncName;
    m_AncHonsuu = vData.m_AncHonsuu;
    m_HanPlateAtusa = vData.m_HanPlateAtusa;
    m_SakukouList = vData.m_SakukouList; // shared: collections are never changed in place
    m_Bikou = vData.m_Bikou;
    m_Grout = vData.m_Grout;
}

bool CDataAncTyouItem::CheckModify(const CDataAncTyouItem& vData) const
{
    if (m_AncName != vData.m_AncName || m_AncHonsuu != vData.m_AncHonsuu
        || m_HanPlateAtusa != vData.m_HanPlateAtusa)
        return true;
    // Rows that share one list need no comparison. Separate lists can still be equal, so they are
    // compared value by value, without a tolerance.
    if (m_SakukouList != vData.m_SakukouList) {
        const SakukouLengths& a = *m_SakukouList;
        const SakukouLengths& b = *vData.m_SakukouList;
        if (a.count() != b.count())
            return true;
        for (int i = 1; i <= a.count(); ++i)
            if (a.item(i) != b.item(i))
                return true;
    }
    return m_Bikou != vData.m_Bikou || m_Grout != vData.m_Grout;
}

void CDataAncTyouItem::setSakukouList(SakukouLengthsPtr vData)
{
    m_SakukouList = data::requireObject(std::move(vData), "CDataAncTyouItem");
}

// Puts a new list in place, so rows sharing the old one keep their values. vData goes in as given,
// while the other lengths are rounded to thousandths: with 1.23456 and 2, setting entry 2 to
// 3.45678 gives 1.235 and 3.45678.
void CDataAncTyouItem::SetSakukouList(double vData, int16_t Index)
{
    auto fresh = std::make_shared<SakukouLengths>();
    for (int i = 1; i <= m_SakukouList->count(); ++i)
        fresh->setItem(i, i == Index ? vData : roundTo3(m_SakukouList->item(i)));
    m_SakukouList = std::move(fresh);
}

// Rounds the thickness and the set lengths to tenths and lets the largest length take up the
// difference, so that the parts still add up to the rounded total. With thickness 0.14 and lengths
// 3.04 and 5.04, the total 8.22 becomes 8.2, the thickness 0.1 and the first length 3.0; the
// second gets 8.2 - 3.1 = 5.1 and not 5.0. The total must be taken before any part is rounded.
void CDataAncTyouItem::RoundLengthsToTenths()
{
    // The anchor length as AnchorTyou adds it, an unset thickness counting 0.
    const double drilled = SakukouTyou();
    // When no length is set there is no total to keep, and only the thickness is rounded.
    const bool hasTotal = !vb::isUnset(drilled);
    const double total = hasTotal ? roundTo1(drilled + (vb::isUnset(m_HanPlateAtusa) ? 0.0 : m_HanPlateAtusa)) : 0.0;
    double plate = m_HanPlateAtusa;
    if (!vb::isUnset(plate)) {
        plate = roundTo1(plate);
        m_HanPlateAtusa = plate;
    }
    // The largest entry: strictly greater replaces, so the first of equal ones stays.
    int16_t largest = 0;
    double max = -1;
    for (int16_t k = 1; k <= SakukouLengths::kCount; ++k) {
        const double v = m_SakukouList->item(k);
        if (v > max) {
            max = v;
            largest = k;
        }
    }
    double rest = vb::isUnset(plate) ? 0.0 : plate;
    for (int16_t k = 1; k <= SakukouLengths::kCount; ++k) {
        const double v = m_SakukouList->item(k);
        if (vb::isUnset(v))
            continue;
        const double r = roundTo1(v);
        SetSakukouList(r, k);
        if (k != largest)
            rest += r;
    }
    if (largest != 0 && hasTotal)
        SetSakukouList(total - rest, largest);
}

// Unset lengths are passed over: 1.5, unset and 2 give 3.5. When none is set the result is unset
// and not 0, which RoundLengthsToTenths relies on.
double CDataAncTyouItem::SakukouTyou() const
{
    double total = vb::kUnsetDouble;
    for (int i = 1; i <= m_SakukouList->count(); ++i) {
        const double v = m_SakukouList->item(i);
        if (vb::isUnset(v))
            continue;
        if (vb::isUnset(total))
            total = 0;
        total += v;
    }
    return total;
}

// An unset thickness makes the whole result 0, whatever the drilling lengths hold.
double CDataAncTyouItem::AnchorTyou() const
{
    if (vb::isUnset(m_HanPlateAtusa))
        return 0;
    return SakukouTyou() + m_HanPlateAtusa;
}

double CDataAncTyouItem::TendonTyou(double yotyou) const
{
    return m_HanPlateAtusa + SakukouTyou() + yotyou;
}

QString CDataAncTyouItem::GetAncName() const
{
    if (!m_AncName.isEmpty())
        return m_AncName;
    // Thickness 0.03 with 12.5 of drilling gives "L=12.530m"; an unset thickness gives "L=0.000m".
    return QStringLiteral("L=") + vb::Format(AnchorTyou(), kRoundMask) + QStringLiteral("m");
}

void CDataAncTyouItem::Write(const CDataAncTyouItem& obj, int16_t fnum)
{
    const DkFileIO& io = DkFileIO::instance();
    vb::BinaryFile& f = vb::File(fnum);
    io.PutFileStr(fnum, obj.AncName());
    f.writeInt16(obj.AncHonsuu());
    f.writeDouble(obj.HanPlateAtusa());
    const SakukouLengthsPtr list = obj.SakukouList();
    f.writeInt16(list->count());
    for (int i = 1; i <= list->count(); ++i)
        f.writeDouble(list->item(i));
    io.PutFileStr(fnum, obj.Bikou());
}

// IsLoad 0 writes, any other value reads. The fields are set one by one, so an error midway leaves
// obj partly filled.
void CDataAncTyouItem::Serialize(CDataAncTyouItem& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    (void)docver;
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    const DkFileIO& io = DkFileIO::instance();
    vb::BinaryFile& f = vb::File(fnum);

    obj.setAncName(io.GetFileStr(fnum));
    obj.setAncHonsuu(f.readInt16());
    obj.setHanPlateAtusa(f.readDouble());
    // The file says how many lengths follow; the layout always holds five. A damaged
    // (negative or too large) number raises 62 before anything is read. Lengths beyond the
    // five classes are passed over, missing ones stay unset.
    const int16_t m = f.readInt16();
    f.requireAvailable(m, 8);
    auto lengths = std::make_shared<SakukouLengths>();
    for (int i = 1; i <= m; ++i) {
        const double v = f.readDouble();
        if (i <= SakukouLengths::kCount)
            lengths->setItem(i, v);
    }
    obj.setSakukouList(std::move(lengths));
    obj.setBikou(io.GetFileStr(fnum));
}

// --- CDataAncTyouList ---

void CDataAncTyouList::Copy(const CDataAncTyouList& obj)
{
    appendCopies(obj);
}

void CDataAncTyouList::Serialize(CDataAncTyouList& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }
    vb::BinaryFile& f = vb::File(fnum);
    const auto serializeRow = [&](CDataAncTyouItem& row) { CDataAncTyouItem::Serialize(row, fnum, IsLoad, docver); };

    const int32_t stored = f.readInt32();
    // Cleared before the range check, so a refused row count leaves the list empty. The count must
    // fit 16 bits: 40000 raises the overflow error.
    obj.Clear();
    if (stored > 32767 || stored < -32768)
        vb::raise(vb::ErrOverflow, QStringLiteral("CDataAncTyouList"));
    data::readItemList(obj, f, stored, kMinRowBytes, serializeRow);
}

void CDataAncTyouList::Write(const CDataAncTyouList& obj, int16_t fnum)
{
    data::writeItemList(obj, vb::File(fnum), [fnum](const CDataAncTyouItem& row) { CDataAncTyouItem::Write(row, fnum); });
}

// The sum runs in 32 bits and is tested after each row, so the running sum counts and not just the
// last one: 30000, 5000 and -4000 raise the overflow error at the second row. An empty list gives
// 0.
int16_t CDataAncTyouList::TotalAncHonsuu() const
{
    int32_t total = 0;
    for (const ItemPtr& row : items_) {
        if (vb::isUnset(row->AncHonsuu()))
            continue;
        total += row->AncHonsuu();
        if (total > 32767 || total < -32768)
            vb::raise(vb::ErrOverflow, QStringLiteral("TotalAncHonsuu"));
    }
    return static_cast<int16_t>(total);
}
