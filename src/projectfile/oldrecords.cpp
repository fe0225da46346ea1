// The engine records of older project files: the layout by signature, the chain of steps,
// the cost settings on the cost engine's defaults, and the tendon-row operations.
#include "projectfile/oldversions.h"

#include "data/thickness.h"
#include "engines/cost/gaisanengine.h"
#include "platform/vbfile.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"
#include "projectfile/signatures.h"
#include "records/oldlayouts.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace projectfile {

using rec::RecordImage;

namespace {

// The layout fixes how the bytes are cut into fields, so it has to be the one the file was saved
// with. The read starts at the file's current position.
RecordImage readImage(const rec::RecordLayout& layout, vb::BinaryFile& f)
{
    RecordImage r(layout);
    r.read(f);
    return r;
}

bool isOneOf(FileVersion v, std::initializer_list<FileVersion> list)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

// The first stage for files up to 10.000: the stored layout, carried up to AncLayout2756.
RecordImage ReadAncRecordUpTo10000(const QByteArray& signature, vb::BinaryFile& f)
{
    using V = FileVersion;
    const V v = versionOf(signature);
    // These versions already store the layout that the other branches convert up to, so no step is
    // applied.
    if (isOneOf(v, {V::V902, V::V10000}))
        return readImage(oldrec::ancLayout2756(), f);
    if (isOneOf(v, {V::V8001, V::V8002, V::V8041, V::V900}))
        return oldrec::AncRecFromV8(readImage(oldrec::ancLayout2492(), f));
    if (isOneOf(v, {V::V603, V::V7002}))
        return oldrec::AncRecFromV8(oldrec::AncRecFromV603(readImage(oldrec::ancLayout2480(), f)));
    // The calls run from the inside out, each step taking the form the previous one returns: the
    // 2472 layout goes through AncRecFromV6, then AncRecFromV603, then AncRecFromV8. The branches
    // above join the same chain further along, so a change to one step reaches every older version
    // that passes through it.
    if (v == V::V600)
        return oldrec::AncRecFromV8(
            oldrec::AncRecFromV603(oldrec::AncRecFromV6(readImage(oldrec::ancLayout2472(), f))));
    // Every version not matched above ends here. V100 and V202 are first lifted from the 752
    // layout to the form the others store as 756, and from there both take the full chain.
    RecordImage r = isOneOf(v, {V::V100, V::V202}) ? oldrec::AncRecFromV1(readImage(oldrec::ancLayout752(), f))
                                                     : readImage(oldrec::ancLayout756(), f);
    return oldrec::AncRecFromV8(oldrec::AncRecFromV603(oldrec::AncRecFromV6(oldrec::AncRecFromV3(r))));
}

} // namespace

// Picks the stored layout by testing the signature against rising version limits, then runs the
// conversions that layout still needs. The order of the tests matters: each branch takes for
// granted that the earlier limits were passed. AncRecFromV12 and AncRecFromV13 both end in the
// current record, so a file takes one or the other, not both.
AncDesignRecord ReadAncRecord(const QByteArray& signature, vb::BinaryFile& f)
{
    if (!IsSigAfter10000(signature))
        return oldrec::AncRecFromV12(oldrec::AncRecFromV11(oldrec::AncRecFromV10(ReadAncRecordUpTo10000(signature, f))));
    if (!IsSigAfter11021(signature))
        return oldrec::AncRecFromV12(oldrec::AncRecFromV11(readImage(oldrec::ancLayout2772(), f)));
    if (!IsSigAfter12001(signature))
        return oldrec::AncRecFromV12(readImage(oldrec::ancLayout2948(), f));
    if (!IsSigAfter14021(signature))
        return oldrec::AncRecFromV13(readImage(oldrec::ancLayout3212(), f));
    AncDesignRecord r;
    r.read(f);
    return r;
}

// When the signature fails IsSigAfter902, nothing is read and the file position stays put; the
// result is a copy of the design's AncInput, which must therefore be filled before this call.
AncDesignRecord ReadDodomeAncRecord(const Design& d, const QByteArray& signature, vb::BinaryFile& f)
{
    if (IsSigAfter902(signature))
        return ReadAncRecord(signature, f);
    return d.AncInput;
}

// ---- cost settings --------------------------------------------------------------------------

namespace {

// Without a cost engine the settings stay as their constructor leaves them. Reset's second output
// is not needed here.
GaisanSettings engineDefaults(const Design& d)
{
    GaisanSettings s;
    if (d.CostEngine) {
        int16_t unused = 0;
        d.CostEngine->Reset(s, unused);
    }
    return s;
}

} // namespace

// Older layouts are laid over the cost engine's defaults, so the result can depend on the engine
// as well as the file; the newest layout is read as it stands. The last return serves the
// signatures that none of the tests accepts.
GaisanSettings ReadCostRecord(const Design& d, const QByteArray& signature, vb::BinaryFile& f)
{
    using V = FileVersion;
    const V v = versionOf(signature);
    if (!IsSigAfter11021(signature)) {
        const bool v1 = isOneOf(v, {V::V100, V::V202, V::VB3002});
        GaisanSettings s = oldrec::costRecFromV1(
            readImage(v1 ? oldrec::costLayoutV1() : oldrec::costLayoutV302(), f), engineDefaults(d));
        // The switches are set after the conversion so that a default of the engine cannot turn
        // them on in an old project.
        s.setConstructionDaysOn(0);
        s.setRelocationOn(0);
        s.setScaffoldOn(0);
        return s;
    }
    if (IsSigV12001(signature)) {
        GaisanSettings s = oldrec::costRecLeading(readImage(oldrec::costLayoutV12001(), f), engineDefaults(d));
        s.setConstructionDaysOn(0);
        s.setUnusedCode(0, 0);
        s.setUnusedCode(1, 20);
        s.setUnusedCode(2, 30);
        s.setUnusedSingle(vb::kUnsetSingle);
        s.setRelocationOn(0);
        s.setScaffoldOn(0);
        return s;
    }
    if (IsSigV13001Or13002(signature)) {
        GaisanSettings s = oldrec::costRecLeading(readImage(oldrec::costLayoutV13001(), f), engineDefaults(d));
        s.setRelocationOn(0);
        s.setScaffoldOn(0);
        return s;
    }
    if (IsSigAfter13030(signature)) {
        GaisanSettings s;
        s.read(f);
        return s;
    }
    GaisanSettings s = oldrec::costRecLeading(readImage(oldrec::costLayoutV13010(), f), engineDefaults(d));
    // Only this switch is forced off here; relocation and scaffold keep what the conversion gives,
    // unlike in the older branches.
    s.setPedestalOn(0);
    return s;
}

// ---- reaction-body record -------------------------------------------------------------------

namespace {

// True when the cost engine finds either of its price files valid (a 1.00 file then holds
// the 1072-byte layout).
bool priceFilesValid(const Design& d)
{
    if (!d.CostEngine)
        return false;
    // Both flags start at 0, so a price file counts only if the engine sets its flag to 1. One of
    // the two is enough.
    uint8_t tanka = 0;
    uint8_t bugakari = 0;
    d.CostEngine->IsTankaFileValid(tanka);
    d.CostEngine->IsBugakariFileValid(bugakari);
    return tanka == 1 || bugakari == 1;
}

// Each case enters the conversion chain at the step that fits its layout. A V100 file in the 1056
// layout passes UpgradeRecordStep1 to reach the 1072 form, UpgradeRecordStep2 to reach 1160,
// HanRecFromV3 to reach 1200, and HanRecFromV4 to reach the current record. Versions without a
// case are read directly as the current record.
HanDesignRecord readConverted(const Design& d, FileVersion v, vb::BinaryFile& f)
{
    using V = FileVersion;
    using namespace oldrec;
    switch (v) {
    case V::V100:
        if (!priceFilesValid(d))
            return HanRecFromV4(HanRecFromV3(UpgradeRecordStep2(UpgradeRecordStep1(readImage(hanLayout1056(), f)))));
        return HanRecFromV4(HanRecFromV3(UpgradeRecordStep2(readImage(hanLayout1072(), f))));
    case V::V202: return HanRecFromV4(HanRecFromV3(UpgradeRecordStep2(readImage(hanLayout1072(), f))));
    case V::VB3002:
    case V::V302: return HanRecFromV4(HanRecFromV3(readImage(hanLayout1160(), f)));
    case V::V400: return HanRecFromV4(readImage(hanLayout1200(), f));
    case V::V500:
    case V::V600:
    case V::V603: return HanRecFromV5(readImage(hanLayout1216(), f));
    case V::V7002: return HanRecFromV7(readImage(hanLayout1280(), f));
    case V::V8002: return HanRecFromV8002(readImage(hanLayout8002(), f));
    case V::V8041:
    case V::V900: return HanRecFromV8041(readImage(hanLayout8041(), f));
    default: {
        HanDesignRecord r;
        r.read(f);
        return r;
    }
    }
}

} // namespace

HanDesignRecord ReadHanRecord(const Design& d, const QByteArray& signature, vb::BinaryFile& f)
{
    const FileVersion v = versionOf(signature);
    HanDesignRecord r = readConverted(d, v, f);
    // The comparisons rely on FileVersion's enumerators being declared from old to new. The flag
    // is true for V400 and V500 but false for V600 and V603. Both repairs work on the record after
    // conversion, so they see current fields whatever the stored layout was.
    if (v <= FileVersion::V603)
        oldrec::repairHanUpTo603(r, v <= FileVersion::V500);
    if (!IsSigAfter7002(signature))
        oldrec::repairHanUpTo7002(r);
    return r;
}

// ---- tendon rows ----------------------------------------------------------------------------

namespace {

// The values of one 32-byte tendon row, by field.
struct TendonRow {
    int16_t group, method, type, costValue;
    float values[2];
    QString texts[2];
    int16_t maintenance[2];
};

// The values must stand in the order of TendonRow's members: the first four are all int16_t, so a
// swapped pair would still compile.
TendonRow tendonRow(const AncDesignRecord& r, int32_t i)
{
    return {r.tendonGroup(i),
            r.tendonMethod(i),
            r.tendonType(i),
            r.tendonCostValue(i),
            {r.tendonValue(i, 0), r.tendonValue(i, 1)},
            {r.tendonText(i, 0), r.tendonText(i, 1)},
            {r.tendonMaintenance(i, 0), r.tendonMaintenance(i, 1)}};
}

// Writes back each field tendonRow reads. A field added to the row has to be added in both, or
// copies and swaps would leave it behind.
void setTendonRow(AncDesignRecord& r, int32_t i, const TendonRow& row)
{
    r.setTendonGroup(i, row.group);
    r.setTendonMethod(i, row.method);
    r.setTendonType(i, row.type);
    r.setTendonCostValue(i, row.costValue);
    for (int32_t k = 0; k < 2; ++k) {
        r.setTendonValue(i, k, row.values[k]);
        r.setTendonText(i, k, row.texts[k]);
        r.setTendonMaintenance(i, k, row.maintenance[k]);
    }
}

} // namespace

void CopyAncRecordRow(AncDesignRecord& r, int32_t from, int32_t to)
{
    setTendonRow(r, to, tendonRow(r, from));
}

// Row i is held in a copy because it is overwritten before row j receives it.
void SwapAncRecordRows(AncDesignRecord& r, int32_t i, int32_t j)
{
    const TendonRow a = tendonRow(r, i);
    setTendonRow(r, i, tendonRow(r, j));
    setTendonRow(r, j, a);
}

void SortAncRecordRows(AncDesignRecord& r)
{
    // The count is capped at the entries the record has room for. With a count of 0 or 1 the loop
    // does not run.
    const int32_t n = std::min<int32_t>(r.tendonCount(), AncDesignRecord::kTendonEntries);
    for (int32_t i = 0; i + 1 < n; ++i)
        if (r.tendonGroup(i) == r.tendonGroup(i + 1) && r.tendonMethod(i) > r.tendonMethod(i + 1))
            SwapAncRecordRows(r, i, i + 1);
}

// The list is not cleared first, and of each row only the group, method and type are passed on.
void AddThicknessItems(const AncDesignRecord& r, CDataThicknessList& list)
{
    const int16_t rows = r.tendonCount();
    for (int32_t i = 0; i < rows; ++i) {
        const TendonRow row = tendonRow(r, i);
        const auto item = list.AddNew();
        item->setAncGroup(row.group);
        item->setAncMethod(row.method);
        item->setAncType(row.type);
    }
}

// ---- small helpers of the reader ------------------------------------------------------------

QString GetTisituName(int16_t code)
{
    static const char16_t* const kNames[] = {u"削孔なし", u"粘性土", u"砂質土", u"崩積土", u"礫質土",
                                             u"砂礫",     u"玉石",   u"軟岩",   u"中硬岩", u"硬岩"};
    // Codes start at 1 while the table starts at 0, so 1 gives 削孔なし and 10 gives 硬岩. Zero,
    // negative and larger codes get the text for unset. A name added to the table needs this limit
    // raised too.
    if (code >= 1 && code <= 10)
        return QString::fromUtf16(kNames[code - 1]);
    return QStringLiteral("未設定");
}

namespace {

// Widens an axis to whole grid lines in place, keeping its direction.
void roundAxis(double& start, double& end, double pitch)
{
    // Written as a negation so that a NaN pitch is refused along with zero and negative ones; the
    // axis then stays as it was.
    if (!(pitch > 0) || !std::isfinite(pitch))
        return;
    // Equal ends move down to the same grid line and stay equal. The general path below would pull
    // them apart: 7 and 7 with a pitch of 5 would become 5 and 10.
    if (start == end) {
        start = end = std::floor(start / pitch) * pitch;
        return;
    }
    // References to the caller's values, so an axis running from 12 down to 3 with a pitch of 5
    // becomes 15 down to 0, not reversed.
    double& low = start < end ? start : end;
    double& high = start < end ? end : start;
    const double lo = std::floor(low / pitch) * pitch;
    // Taking off 0.05 before rounding up keeps an end on or barely past a grid line from gaining a
    // whole interval. With a pitch of 5, 10 and 10.03 both give 10, while 12 gives 15.
    const double hi = (std::floor((high - 0.05) / pitch) + 1) * pitch;
    low = lo;
    high = hi;
}

} // namespace

// The axes are handled separately, so an unusable interval on one leaves that axis alone and the
// other is still rounded.
void RoundDrawArea(ViewSettingsRecord& r)
{
    roundAxis(r.Xstart, r.Xend, r.GridIntervalX);
    roundAxis(r.Ystart, r.Yend, r.GridIntervalY);
}

} // namespace projectfile
