/*
 * Turns anchor search results into the input rows and run mode of the cost estimate, then hands
 * them to the cost engine or the price database. SetGaisanData drives a priced run: it checks that
 * the record exists, stores the run mode, fills the reaction-body and anchor rows, and ends in
 * RunGaisan. The functions share d.GaisanMode and d.GaisanInput, so each run writes over the rows
 * of the run before. Order counts: the row counts in GaisanMode must be set before the row
 * fillers, which loop up to them, and the engine objects must have been created before RunGaisan.
 */
#include "design/bas_gaisan.h"

#include "data/suuryoujyouken.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/gaisancalc.h"
#include "engines/reaction/hancalc.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace bas_Gaisan {

using Ostrel16::GaisanAncRow;
using Ostrel16::GaisanHanRow;
using Pavek16::HanGroupRecord;

namespace {

// The run-time error of a missing object.
constexpr int32_t kErrObjectNotSet = 91;

// Soil codes of the drilling lengths, and the groups of a pattern.
constexpr int kFirstSoil = 1;
constexpr int kLastSoil = 10;
constexpr int kGroupSlots = caseslots::kRangeSlots;

// The per-result entry of a pattern: result p is entry p − 1 of every per-result list.
template <class T>
const T* entryOf(const std::vector<T>& list, int p)
{
    // Results are numbered from 1, so p = 0 and any p above the list's size give null, and callers
    // must test the pointer. With three results, p = 3 reads entry 2 and p = 4 gives null.
    if (p < 1 || static_cast<size_t>(p) > list.size())
        return nullptr;
    return &list[static_cast<size_t>(p) - 1];
}

// The result record that prices pattern p: its master copy, which the result window keeps
// as the search left it; before the master copy exists, the working record.
const KekkaRecord* patternRecord(const Design& d, int p)
{
    if (const KekkaRecord* k = entryOf(d.Results.KekkaMasterList, p))
        return k;
    return entryOf(d.Results.KekkaList, p);
}

// Value of an anchor row of result p in a per-row table (rows 0 to 100; none beyond).
template <class Table>
double rowValue(const Table& t, int index)
{
    // An index outside the table reads as 0 instead of failing, so a short table simply yields
    // zero lengths.
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : 0.0;
}

float mmToM(float mm) { return mm / 1000.0f; }

// A length rounded to 0.001 m, ties to even; a value that is no length (not finite or
// beyond any drilling) gives 0.
double roundMillimetre(double v)
{
    const double mm = v * 1000.0;
    // The test is written as "not smaller" so that NaN, which fails every comparison, also lands
    // here. It keeps values that a 32-bit integer cannot hold away from CLng.
    if (!(std::fabs(mm) < 2147483647.0))
        return 0.0;
    // For example 12.3456 m becomes 12345.6 mm, rounds to 12346 and returns 12.346 m.
    return static_cast<double>(vb::CLng(mm)) / 1000.0;
}

// Any choice other than 0 means slot 1, so the result can index the two design-force slots without
// a further check.
int16_t tdSlot(uint8_t choice) { return choice == 0 ? 0 : 1; }

// A group's anchor rows in the group table of result p; a range without anchors (-1) and
// any other value below 1 count as no rows.
// The rows of group g (1 to the group count) of pattern p. The group table keeps the rows by
// slope range (-1: a range without anchors), while the groups are numbered over the ranges
// that have anchors: group g is the g-th range with an entry, so that a range without anchors
// between two others shifts no group onto another range's rows.
int16_t groupRows(const Design& d, int p, int g)
{
    const GroupRowEntry* e = entryOf(d.Results.GroupRowTable, p);
    if (!e || g < 1 || g > kGroupSlots)
        return 0;
    // Counts the entries that are not negative until the g-th is reached. With entries 3, -1, 2
    // group 1 has 3 rows, group 2 has 2 and group 3 has 0, provided no later entry follows. A
    // stored 0 still takes up a group number; a negative entry does not.
    int seen = 0;
    for (const int16_t rows : *e) {
        if (rows >= 0 && ++seen == g)
            return rows;
    }
    return 0;
}

// Without a reaction engine the type is 0, which ToGaisanHanType turns into -1, the value for no
// cost type.
int16_t engineHanType(const Design& d) { return d.HanEngine ? d.HanEngine->HanType() : int16_t(0); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Clearing

void ClearGaisanRows(Design& d)
{
    for (int i = 1; i <= Ostrel16::kGaisanRowCount; ++i) {
        GaisanAncRow& row = d.GaisanInput.anc(i);
        // The restraint setting and the row count outlive the reset: they are saved before the row
        // is replaced by a fresh one and put back afterwards. Every other field returns to its
        // default, apart from the anchorage method, which becomes 1.
        const int16_t restraint = row.RestraintSetting;
        const int16_t rows = row.Rows;
        row = GaisanAncRow();
        row.RestraintSetting = restraint;
        row.Rows = rows;
        row.AnchorageMethod = 1;
    }
}

void ClearSakukouTyo(Design& d, int count, bool ddeServer)
{
    // The caller's count may exceed the fixed number of rows, so it is capped; a count of 0 or
    // less clears nothing.
    const int last = std::min(count, Ostrel16::kGaisanRowCount);
    for (int i = 1; i <= last; ++i) {
        GaisanAncRow& row = d.GaisanInput.anc(i);
        for (int s = kFirstSoil; s <= kLastSoil; ++s) {
            float& len = row.DrillLengths[s];
            // With ddeServer set, lengths already in the row are kept and just the negative ones
            // become 0; the head length is kept as well. Without it everything is zeroed. The
            // scaffold area is unset in both cases.
            if (!ddeServer || len < 0)
                len = 0;
        }
        if (!ddeServer)
            row.HeadLength = 0;
        row.ScaffoldArea = kNoScaffoldArea;
    }
}

// ---------------------------------------------------------------------------------------------
// Anchor rows

void SetAncPitch(GaisanAncRow& row, const AncTendonResult& r, uint8_t kind)
{
    row.PitchFilled = 1;
    const int16_t c = tdSlot(r.tdChoice());
    // Writes just the slot of the chosen design force; the other slot keeps what it held before.
    row.Td[c] = r.td(c);
    row.Spacing = r.spacing();
    row.Rows = r.rows();
    // Kind 2 counts one anchor per 10 m whatever the spacing. Otherwise a spacing of 2.5 m gives
    // 10 / 2.5 = 4 anchors. A spacing of 0 leaves the former count in place, which avoids the
    // division by zero.
    if (kind == 2)
        row.AnchorsPer10m = 1;
    else if (r.spacing() != 0)
        row.AnchorsPer10m = static_cast<float>(10.0 / static_cast<double>(r.spacing()));
}

void SetAncGaisanRows(Design& d, int p, const AncTendonResult& r, uint8_t kind, bool ddeServer)
{
    // The anchor row count must already be in GaisanMode, because it sets how many rows are filled
    // here. Each row gets the same tendon result; the row number i matters for the per-row lengths
    // of a pattern.
    const int last = std::min<int>(d.GaisanMode.anchorRowCount(), Ostrel16::kGaisanRowCount);
    for (int i = 1; i <= last; ++i) {
        GaisanAncRow& row = d.GaisanInput.anc(i);
        SetAncPitch(row, r, kind);
        FillAncGaisanRow(d, r, row, i, p, kind, ddeServer);
    }
}

void SetAncGaisanRow(Design& d, const AncTendonResult& r, GaisanAncRow& row, bool ddeServer)
{
    // Fills a single row outside the table. Kind 2 makes FillAncGaisanRow ignore both the row
    // number and the pattern, so the 1 and 0 passed below select nothing.
    SetAncPitch(row, r, 2);
    FillAncGaisanRow(d, r, row, 1, 0, 2, ddeServer);
}

void FillAncGaisanRow(Design& d, const AncTendonResult& r, GaisanAncRow& row, int i, int p, uint8_t kind,
                      bool ddeServer)
{
    // The pattern's result record is looked up for kind 1 alone. It can still be null there, so
    // each use below tests it, and without it the row keeps its former bond length.
    const KekkaRecord* k = kind == 1 ? patternRecord(d, p) : nullptr;

    row.PlateThickness = mmToM(r.plateThickness());
    row.TendonFlag = r.tendonFlag();
    row.DrillDiameter = r.drillDiameter();
    row.SurplusLength = mmToM(r.surplusLength());
    row.TendonLengthA = mmToM(r.couplerMan());
    row.TendonLengthC = mmToM(r.couplerRng());

    if (kind == 1) {
        if (k)
            row.BondLength = k->bondLength();
    } else {
        row.BondLength = r.bondLength();
    }
    row.TendonLengthB = mmToM(r.couplerFix());

    // Drilling lengths per soil code.
    if (kind == 1) {
        // A pattern without a length table leaves the row's drilling and head lengths as they
        // were; they are not zeroed.
        if (p >= 1 && static_cast<size_t>(p) <= d.Results.CaseStrataLengths.size()) {
            const StrataLengthTable::View t = d.Results.CaseStrataLengths[static_cast<size_t>(p) - 1];
            // The table holds kRowSlots values per soil code, one block after another. A row
            // number beyond that block would read the next soil's lengths, so such a row gets
            // zeros instead.
            const bool known = i - 1 < caseslots::kRowSlots;
            for (int s = kFirstSoil; s <= kLastSoil; ++s) {
                // Soil s and row i sit at s * kRowSlots + i - 1: soil 2, row 3 is the third value
                // of block 2.
                const double v = known ? rowValue(t, s * caseslots::kRowSlots + i - 1) : 0.0;
                row.DrillLengths[s] = static_cast<float>(roundMillimetre(v));
            }
            row.HeadLength = known ? static_cast<float>(rowValue(t, caseslots::kHeadExtraBase + i - 1)) : 0.0f;
        }
    } else if (ddeServer) {
        // These lengths were put into the row beforehand, so they are kept and just negative
        // values are raised to 0.
        for (int s = kFirstSoil; s <= kLastSoil; ++s)
            row.DrillLengths[s] = std::max(0.0f, row.DrillLengths[s]);
    }

    // The order of these three calls matters: SetKouzaiNum derives the count from the steel code
    // and the two sizes that the calls before it write.
    SetKouzaiCode(row, r);
    SetKouzaiSize(row, r);
    SetKouzaiNum(row, r.strandCount());

    row.TendonCode = r.tendonCode();
    row.ExtensionKits = r.extensionKits();
    row.CoreClosureLength = r.coreClosureLength();
    row.PlateWidth = static_cast<float>(static_cast<double>(r.plateSide()) / 1000.0);
    row.TendonValueA = r.bearingBodies();

    // Methods other than 15 and 16 leave the row's option code untouched. Method 16 chooses
    // between two codes by whether the standard code is 0.
    if (r.methodCode() == 15)
        row.OptionCode = d.SslCodes[0];
    else if (r.methodCode() == 16)
        row.OptionCode = r.standardCode() == 0 ? d.SslCodes[1] : d.SslCodes[2];

    row.TendonValueB = r.tendonValueB();
    row.TendonValueC = r.tendonValueC();
    row.TendonValueD = r.reinjectionHoses();
    row.AnchorageMethod = d.CostSettings.anchorageMethod();
    row.TendonValueE = r.wedgeTipLength(); // m, as the engine and the quantity preparation keep it
    row.WedgeRestraintLength = r.wedgeRestraintLength();

    // The scaffold area of the pattern shared by its rows, to 0.001 m² (as shown); a record
    // without rows or a pattern without a scaffold area leaves it unset.
    if (kind == 1) {
        const int16_t m = r.rows();
        // The test for the record and a positive row count comes first, so neither a null pointer
        // nor a division by zero can occur. An area of 25 m² over 3 rows is stored as 8.333.
        if (k && m > 0 && !vb::isUnset(k->scaffoldArea()))
            row.ScaffoldArea = vb::Val(vb::Format(k->scaffoldArea() / m, QStringLiteral("0.000")));
        else
            row.ScaffoldArea = kNoScaffoldArea;
    }
}

void SetJiyuutyou(Design& d, uint8_t kind, int p)
{
    const int last = std::min<int>(d.GaisanMode.anchorRowCount(), Ostrel16::kGaisanRowCount);
    // Null for kinds other than 1 and for a pattern without free lengths. The two cases differ
    // below: other kinds set the free length to 0, while a pattern without a list leaves the rows
    // unchanged.
    const AncRowFreeLengths* f = kind == 1 ? entryOf(d.Results.CaseRowFreeLengths, p) : nullptr;
    for (int i = 1; i <= last; ++i) {
        GaisanAncRow& row = d.GaisanInput.anc(i);
        if (kind != 1)
            row.FreeLength = 0;
        else if (f)
            row.FreeLength = i - 1 < caseslots::kRowSlots ? static_cast<float>((*f)[static_cast<size_t>(i) - 1]) : 0.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Steel fields

namespace {

// One line of the steel-code table: a steel, method and standard that together give one cost code.
struct SteelCodeLine {
    int16_t steel;
    int16_t method;
    int16_t standard; // -1: any
    int16_t code;
};

// Searched from the top, and the first match wins. Standard -1 accepts any standard; steel 2 with
// method 1 and steel 1 with method 17 are split by standard. SetKouzaiNum also reads this table
// backwards, from code to steel, so each code must stay tied to a single steel.
constexpr SteelCodeLine kSteelCodes[] = {
    {1, 1, -1, 1},   {1, 2, -1, 2},   {1, 3, -1, 3},   {1, 6, -1, 4},   {1, 7, -1, 5},   {1, 4, -1, 6},
    {1, 5, -1, 7},   {2, 1, 0, 8},    {2, 1, 1, 9},    {2, 1, 2, 85},   {2, 1, 3, 86},   {3, 1, -1, 13},
    {3, 2, -1, 14},  {3, 3, -1, 15},  {3, 4, -1, 16},  {4, 1, -1, 17},  {5, 1, -1, 18},  {1, 8, -1, 55},
    {1, 9, -1, 56},  {1, 10, -1, 59}, {1, 11, -1, 61}, {1, 12, -1, 62}, {1, 13, -1, 63}, {1, 14, -1, 64},
    {1, 15, -1, 70}, {1, 16, -1, 71}, {1, 17, 0, 77},  {1, 17, 1, 78},  {1, 18, -1, 84}, {1, 19, -1, 88},
    {1, 20, -1, 89},
};

} // namespace

void SetKouzaiCode(GaisanAncRow& row, const AncTendonResult& r)
{
    // Set before the search, so a combination missing from the table ends as -1.
    row.SteelCode = -1;
    for (const SteelCodeLine& l : kSteelCodes) {
        if (l.steel == r.steelCode() && l.method == r.methodCode() && (l.standard < 0 || l.standard == r.standardCode())) {
            row.SteelCode = l.code;
            return;
        }
    }
}

void SetKouzaiSize(GaisanAncRow& row, const AncTendonResult& r)
{
    // Both sizes start at -1, which remains for a steel or method that has no sizes below, such as
    // steel 1 with method 11 or 12.
    row.SteelSize1 = -1;
    row.SteelSize2 = -1;
    const int16_t method = r.methodCode();
    switch (r.steelCode()) {
    case 1:
        if (method == 4 || method == 5 || method == 13) {
            row.SteelSize1 = r.namePosition();
            row.SteelSize2 = 0;
        } else if (method == 11 || method == 12) {
            // no sizes
        } else if (method == 17) {
            // The first size is fixed at 1 here and the position goes into the second. This branch
            // must stay ahead of the general 1 to 20 range, which would otherwise take method 17.
            row.SteelSize1 = 1;
            row.SteelSize2 = r.namePosition();
        } else if (method >= 1 && method <= 20) {
            row.SteelSize1 = r.standardPosition();
            row.SteelSize2 = r.namePosition();
        }
        break;
    case 2:
        row.SteelSize1 = r.namePosition();
        row.SteelSize2 = (r.standardCode() == 2 || r.standardCode() == 3) ? 1 : 0;
        // Steel 2 is the one case that writes the restraint setting; the other steels leave the
        // value the row already has.
        row.RestraintSetting = r.restraintSetting();
        break;
    case 3:
        row.SteelSize1 = r.namePosition();
        row.SteelSize2 = 0;
        break;
    case 4:
        row.SteelSize1 = 1;
        row.SteelSize2 = r.namePosition();
        break;
    case 5:
        row.SteelSize1 = r.standardPosition();
        row.SteelSize2 = r.namePosition();
        break;
    default: break;
    }
}

void SetKouzaiNum(GaisanAncRow& row, int16_t strands)
{
    // A strand tendon counts the strands its master row gives, whatever its series' sizes say.
    if (strands > 0) {
        // Finds the steel again from the row's code. Steels 1 and 4 take the strand count
        // directly; for the other steels, or a code of -1, the search ends without a match and the
        // count comes from the sizes below.
        for (const SteelCodeLine& l : kSteelCodes) {
            if (l.code == row.SteelCode && (l.steel == 1 || l.steel == 4)) {
                row.SteelCount = strands;
                return;
            }
        }
    }
    // Fallback when no strand count applies. The second size may be the count itself, half of it
    // (3 gives 6) or three less than it (2 gives 5), depending on the code.
    const int16_t s1 = row.SteelSize1;
    const int16_t s2 = row.SteelSize2;
    switch (row.SteelCode) {
    case 1:
    case 2:
    case 55:
    case 56:
    case 59:
    case 64:
    case 84:
    case 88: row.SteelCount = s2; break;
    case 4: row.SteelCount = static_cast<int16_t>(s2 * 2); break;
    case 5:
    // A first size of 1 means one piece whatever the second size says; otherwise a second size of
    // 4 gives 7.
    case 70: row.SteelCount = s1 == 1 ? int16_t(1) : static_cast<int16_t>(s2 + 3); break;
    case 6:
    case 7:
    case 61:
    case 62:
    case 63: row.SteelCount = s1; break;
    // The 19-wire strands of the master are single strands.
    case 17: row.SteelCount = 1; break;
    case 71:
    case 89: row.SteelCount = 1; break;
    // Codes without a rule here get -1, not 0, so an undetermined count can be told from a real
    // one.
    default: row.SteelCount = -1; break;
    }
}

// ---------------------------------------------------------------------------------------------
// Reaction-body rows

void SetHanPitch(GaisanHanRow& row, float a)
{
    // The row is marked as filled even when the spacing is 0; in that case the spacing, the count
    // per 10 m and the rounded rows keep their former values.
    row.setPitchFilled(1);
    if (a == 0)
        return;
    row.setAnchorSpacing(a);
    // Uses the group's row count, which must be set beforehand. A spacing of 2.5 m and 3 rows give
    // 10 / 2.5 * 3 = 12 anchors per 10 m.
    row.setAnchorsPer10m(static_cast<float>(10.0 / static_cast<double>(a) * static_cast<double>(row.groupRows())));
    row.setRoundedRows(vb::CInt(row.groupRows()));
}

void SetHanGaisanRows(Design& d, int p, const AncTendonResult& r)
{
    const Pavek16::HanGroupSet* groups = entryOf(d.Results.CaseHanGroups, p);
    const KekkaRecord* k = patternRecord(d, p);
    // Without group records or a result record the reaction-body rows stay as they were, including
    // any from an earlier run.
    if (!groups || !k)
        return;
    const int last = std::min<int>(d.GaisanMode.hanRowCount(), kGroupSlots);
    for (int g = 1; g <= last; ++g) {
        GaisanHanRow& row = d.GaisanInput.han(g);
        // The row count comes first because SetHanPitch and SetHanGaisanRow both calculate with
        // it.
        row.setGroupRows(groupRows(d, p, g));
        // SetHanGaisanRow calls SetHanPitch again with the tendon record's spacing, so the value
        // set here lasts just where that spacing is 0.
        SetHanPitch(row, k->horizontalSpacing());
        SetHanGaisanRow(d, row, (*groups)[static_cast<size_t>(g) - 1], r);
    }
}

void SetNorimenHogo(const Design& d, GaisanHanRow& row, double area)
{
    const ::SlopeProtection& s = d.SlopeProtection;
    // A Use value other than 1 means no slope protection: the texts are emptied and the numbers
    // get their "no value" constants, so nothing of an earlier run remains.
    if (s.Use == 1) {
        row.setProtectionName(s.Name);
        row.setProtectionText(QString());
        row.setProtectionUnit(QStringLiteral("m^2"));
        // The quantity is rounded to 0.01 m² before the amount is formed. An area of 12.346 m²
        // becomes 12.35; with a Tanka of 5 the unit price is 5000 and the amount 61750 yen.
        const double quantity = static_cast<double>(vb::CLng(area * 100.0)) / 100.0;
        row.setProtectionQuantity(static_cast<float>(quantity));
        const int32_t price = static_cast<int32_t>(s.Tanka) * 1000;
        row.setProtectionUnitPrice(price);
        row.setProtectionOutput(s.DailyOutput);
        row.setProtectionRemark(QString());
        // The amount in yen, worked out in 64 bits: above 999,999,999 yen (before rounding the
        // quantity) or beyond a 32-bit amount it cannot be stored.
        const double amount = static_cast<double>(row.protectionQuantity()) * static_cast<double>(price);
        // The first test uses the unrounded area and the second the amount from the rounded
        // quantity. Its negated form also catches NaN, so CLng receives just amounts that fit.
        if (static_cast<double>(price) * area > Ostrel16::kMaxAmount || !(std::fabs(amount) < 2147483647.0))
            row.setProtectionAmount(Ostrel16::kNoAmount);
        else
            row.setProtectionAmount(vb::CLng(amount));
        return;
    }
    row.setProtectionName(QString());
    row.setProtectionText(QString());
    row.setProtectionUnit(QString());
    row.setProtectionRemark(QString());
    row.setProtectionQuantity(Ostrel16::kNoQuantity);
    row.setProtectionUnitPrice(Ostrel16::kNoAmount);
    row.setProtectionAmount(Ostrel16::kNoAmount);
    row.setProtectionOutput(Ostrel16::kNoQuantity);
}

namespace {

void SetHanSunpou(GaisanHanRow& row, const HanGroupRecord& g, int16_t t)
{
    // A group without rows has no row to span.
    row.setRowsLessOne(std::max<int16_t>(0, vb::CInt(static_cast<double>(row.groupRows()) - 1)));
    row.setVerticalPitch(static_cast<float>(g.TatePitch()));
    row.setHorizontalPitch(static_cast<float>(g.YokoPitch()));
    row.setLength1(static_cast<float>(g.Length1()));
    row.setOverhangLeft(static_cast<float>(g.HaridashiLeftValue()));
    row.setLength2(static_cast<float>(g.Length2()));
    row.setOverhangRight(static_cast<float>(g.HaridashiRightValue()));
    // Section sizes go from millimetres to metres here. SetHanKikaku later reads the width and
    // height back from the row to find the section class, so this step must run before it.
    row.setSectionWidth(g.SectionYoko() / 1000.0f);
    if (t == 7 || t == 8)
        row.setProductValue(g.ProductValue1());
    row.setSectionHeight(g.SectionTate() / 1000.0f);
    // The branches go by the engine's own type t, not the cost type. Types 7 and up take the
    // product's sizes, type 6 mixes section width and length and adds plate data, and lower types
    // repeat the two lengths.
    if (t >= 7) {
        row.setProductSizeA(g.ProductSizes(0));
        row.setProductSizeB(g.ProductSizes(1));
    } else if (t == 6) {
        row.setProductSizeA(g.SectionYoko());
        row.setProductSizeB(static_cast<float>(g.Length1()));
        row.setPlateLength2(static_cast<float>(g.Length2()));
        row.setPlateSpecNo(g.Spec1No());
    } else {
        row.setProductSizeA(static_cast<float>(g.Length1()));
        row.setProductSizeB(static_cast<float>(g.Length2()));
    }
}

void SetKobari(const Design& d, GaisanHanRow& row, const HanGroupRecord& g)
{
    const ::FrameConditions& f = d.FrameConditions;
    if (f.KobariUse == 1) {
        // A shape other than 0 gives a square small beam with KobariSize on both sides; shape 0
        // reuses the group's own section.
        if (f.KobariShape != 0) {
            row.setSmallBeamWidth(static_cast<float>(f.KobariSize / 1000.0));
            row.setSmallBeamHeight(static_cast<float>(f.KobariSize / 1000.0));
        } else {
            row.setSmallBeamWidth(g.SectionYoko() / 1000.0f);
            row.setSmallBeamHeight(g.SectionTate() / 1000.0f);
        }
        row.setSmallBeamSpacing(static_cast<float>(f.KobariInterval));
        return;
    }
    row.setSmallBeamWidth(0);
    row.setSmallBeamHeight(0);
    row.setSmallBeamSpacing(0);
}

template <class List>
auto listItem(const std::shared_ptr<List>& list, int k) -> decltype(list->Item(1))
{
    // A missing list, or one shorter than k, reads as 0, so the fixed five slots can be filled
    // without knowing the list's length. Items are counted from 1.
    if (!list || k > list->Count())
        return 0;
    return list->Item(k);
}

void SetUragome(const Design& d, GaisanHanRow& row)
{
    const auto& u = d.HanSectionObjects.Uragome;
    // Without the backfill object the row's backfill fields are left alone rather than cleared.
    if (!u)
        return;
    row.setBackfillValue1(u->UseBackfill());
    row.setBackfillValue5(u->BackfillValue5());
    row.setBackfillValue4(u->BackfillThickness());
    for (int k = 1; k <= 5; ++k) {
        row.setBackfillList1(k, listItem(u->BackfillList1(), k));
        row.setBackfillList2(k, listItem(u->BackfillList2(), k));
        row.setBackfillList3(k, listItem(u->BackfillList3(), k));
    }
    row.setBackfillValue2(u->BackfillThicknessDirect());
    row.setBackfillValue3(u->BackfillThicknessClass());
}

} // namespace

void SetHanGaisanRow(Design& d, GaisanHanRow& row, const HanGroupRecord& g, const AncTendonResult& r)
{
    const int16_t t = engineHanType(d);
    const bool noRows = row.groupRows() <= 0;
    // The cost type must be set before SetHanKikaku, which selects its rule by it, and before the
    // type 17 test below.
    row.setCostType(ToGaisanHanType(t));
    SetHanPitch(row, r.spacing());
    // The span count is one more than YokoSpan, so 3 gives 4; a group without rows gets 0 instead
    // of at least that extra one.
    row.setSpanCount(noRows ? 0.0f : static_cast<float>(g.YokoSpan() + 1));
    SetNorimenHogo(d, row, g.RemainLength());
    SetHanSunpou(row, g, t);
    SetKobari(d, row, g);
    SetHanKikaku(d, row, g, r);
    if (row.costType() == 17) {
        row.setType17Code(g.Type17Code());
        row.setType17Value1(g.Type17Value1());
        row.setType17Value2(g.Type17Value2());
        row.setType17Length(g.Type17Length());
    }
    row.setProductValue4(g.ProductValue4());
    row.setProductOption(g.ProductOption());
    row.setProductValue2(g.ProductValue2());
    row.setReactionBodyOption(d.HanInput.reactionBodyOption());
    SetUragome(d, row);
    row.setAuxReal(d.HanAuxInput.engineReal());
}

int16_t ToGaisanHanType(int16_t t)
{
    // Types 3 and 4 change places, 6 moves to 12, and 7 to 12 each move down by one to close the
    // gap (9 gives 8). Types 13 to 24 keep their number. No two types share a result, and anything
    // else gives -1.
    switch (t) {
    case 1:
    case 2:
    case 5: return t;
    case 3: return 4;
    case 4: return 3;
    case 6: return 12;
    default: break;
    }
    if (t >= 7 && t <= 12)
        return static_cast<int16_t>(t - 1);
    if (t >= 13 && t <= 24)
        return t;
    return -1;
}

namespace {

// A run of product codes, both ends included, that belongs to one cost class. The offset makes
// numbering restart at 1 in each class: code 9 in a band from 7 to 12 with offset 6 is number 3.
struct Band {
    int16_t from;
    int16_t to;
    int16_t cls;
    int16_t offset; // number = n − offset
};

// The class and number of n in the first band that holds it; -1 and -1 in none.
void byBands(GaisanHanRow& row, int16_t n, std::initializer_list<Band> bands)
{
    for (const Band& b : bands) {
        if (n >= b.from && n <= b.to) {
            row.setCostClass(b.cls);
            row.setCostNumber(static_cast<int16_t>(n - b.offset));
            return;
        }
    }
    row.setCostClass(-1);
    row.setCostNumber(-1);
}

void setClass(GaisanHanRow& row, int16_t cls, int16_t number)
{
    row.setCostClass(cls);
    row.setCostNumber(number);
}

// Class k + 1 and number n for a selector k from 0 to `last`; -1 and -1 otherwise.
void bySelector(GaisanHanRow& row, int16_t k, int16_t last, int16_t n)
{
    if (k >= 0 && k <= last)
        setClass(row, static_cast<int16_t>(k + 1), n);
    else
        setClass(row, -1, -1);
}

// The section class of sprayed frames by the product of the two section sizes (mm).
int16_t sectionClass(const GaisanHanRow& row)
{
    // Turns metres back into whole millimetres. Rounding is needed because a float such as 0.3
    // times 1000 need not be exactly 300.
    const int64_t a = vb::CLng(static_cast<double>(row.sectionWidth() * 1000.0f));
    const int64_t b = vb::CLng(static_cast<double>(row.sectionHeight() * 1000.0f));
    if (a <= 0 || b <= 0)
        return 0;
    // Multiplied in 64 bits, since two large sizes could exceed a 32-bit product.
    const int64_t ab = a * b;
    constexpr int64_t limits[] = {150, 200, 300, 400, 500, 600};
    for (size_t c = 0; c < std::size(limits); ++c) {
        // Compares the area with a square of each limit. A section of 200 by 300 is 60000, above
        // 200² = 40000 but within 300² = 90000, so it is class 3. Above 600², or with a size of 0
        // or less, the class is 0.
        if (ab <= limits[c] * limits[c])
            return static_cast<int16_t>(c + 1);
    }
    return 0;
}

} // namespace

void SetHanKikaku(const Design& d, GaisanHanRow& row, const HanGroupRecord& g, const AncTendonResult& r)
{
    const int16_t n = g.ProductCode();
    const HanDesignRecord& h = d.HanInput;
    switch (row.costType()) {
    case 1:
    case 3:
    case 4:
    case 5: setClass(row, 1, 0); break;
    case 2: setClass(row, sectionClass(row), 0); break;
    case 6: {
        const int16_t k = h.shapeCode6();
        if (k < 0 || k > 2) {
            setClass(row, -1, -1);
            break;
        }
        // Each shape has three classes of six products. Shape 1 starts after class 3, so product
        // code 8 falls in the second band and gives class 5, number 2.
        const auto c = static_cast<int16_t>(3 * k);
        byBands(row, n, {{1, 6, int16_t(c + 1), 0}, {7, 12, int16_t(c + 2), 6}, {13, 18, int16_t(c + 3), 12}});
        break;
    }
    case 7:
        // A nonzero product flag rules out a standard class before the shape is looked at.
        if (g.ProductFlag() != 0) {
            setClass(row, -1, -1);
            break;
        }
        switch (h.shapeCode7()) {
        case 0: byBands(row, n, {{1, 8, 1, 0}, {9, 16, 2, 8}, {17, 24, 3, 16}}); break;
        case 1: byBands(row, n, {{1, 5, 4, 0}, {6, 10, 5, 5}, {11, 15, 6, 10}}); break;
        case 2: byBands(row, n, {{1, 5, 7, 0}, {6, 10, 8, 5}, {11, 15, 9, 10}}); break;
        default: setClass(row, -1, -1); break;
        }
        break;
    case 8:
        switch (h.shapeCode8()) {
        case 0: byBands(row, n, {{1, 4, 1, 0}, {5, 8, 2, 4}}); break;
        case 1: byBands(row, n, {{1, 5, 3, 0}, {6, 10, 4, 5}}); break;
        default: setClass(row, -1, -1); break;
        }
        break;
    // The bands are of unequal length, so each offset is the end of the band before it: code 14 is
    // class 3, number 14 - 11 = 3.
    case 9: byBands(row, n, {{1, 5, 1, 0}, {6, 11, 2, 5}, {12, 17, 3, 11}, {18, 19, 4, 17}}); break;
    case 10:
        // The product code itself is the class here, and the number is fixed at 0.
        if (n >= 1 && n <= 5)
            setClass(row, n, 0);
        else
            setClass(row, -1, -1);
        break;
    case 11: setClass(row, h.shapeCode11(), n); break;
    // A drilling diameter of exactly 100 still counts as class 1; anything larger is class 2.
    case 12: setClass(row, r.drillDiameter() > 100 ? int16_t(2) : int16_t(1), 0); break;
    case 13: bySelector(row, h.shapeCode12(), 3, n); break;
    case 14: bySelector(row, h.shapeCode13(), 3, n); break;
    case 15: bySelector(row, h.shapeCode14(), 1, n); break;
    case 16: {
        const int16_t k = h.shapeCode15();
        // Unlike bySelector, an unknown shape here sets just the class to -1 and keeps the product
        // number; type 17 below does the same.
        setClass(row, (k == 0 || k == 1) ? static_cast<int16_t>(k + 1) : int16_t(-1), n);
        break;
    }
    case 17: {
        const int16_t k = h.shapeCode16();
        setClass(row, (k >= 0 && k <= 2) ? static_cast<int16_t>(k + 1) : int16_t(-1), n);
        break;
    }
    case 18: bySelector(row, h.shapeCode17(), 1, n); break;
    case 19: bySelector(row, h.shapeCode18(), 1, n); break;
    case 20: bySelector(row, h.shapeCode19(), 1, n); break;
    case 21:
    case 22: setClass(row, 1, n); break;
    case 23: bySelector(row, d.HanAuxInput.shapeCode22(), 1, n); break;
    case 24: bySelector(row, d.HanAuxInput.shapeCode23(), 1, n); break;
    default: setClass(row, -1, -1); break;
    }
}

void SetAncHanType(Design& d)
{
    const int m = std::min<int>(d.GaisanMode.anchorRowCount(), Ostrel16::kGaisanRowCount);
    if (m <= 0)
        return;
    // Holds the reaction-body group of each anchor row, with 0 for a row that no group claims.
    std::vector<int16_t> owner(static_cast<size_t>(m), 0);
    const int groups = std::min<int>(d.GaisanMode.hanRowCount(), Ostrel16::kGaisanRowCount);
    size_t next = 0;
    for (int g = 1; g <= groups && next < owner.size(); ++g) {
        const double rows = static_cast<double>(d.GaisanInput.han(g).groupRows());
        // The groups claim consecutive anchor rows in their order. Groups of 2 and 1 rows over 4
        // anchor rows give owners 1, 1, 2, 0, so the fourth row gets type 0. A group without rows
        // claims none, and both loops stop once the rows run out.
        const int take = rows > 0 ? vb::CInt(rows) : 0;
        for (int k = 0; k < take && next < owner.size(); ++k)
            owner[next++] = static_cast<int16_t>(g);
    }
    for (int i = 1; i <= m; ++i) {
        const int16_t g = owner[static_cast<size_t>(i) - 1];
        d.GaisanInput.anc(i).HanCostType = g == 0 ? int16_t(0) : d.GaisanInput.han(g).costType();
    }
}

int16_t GetBousyokuType(int16_t steel, int16_t method, int16_t standard)
{
    // An unset steel or method gives -1. After that, method 1 of steels 1 and 3, and of steel 2
    // with standard 0 or 1, gives 0. Steel 2 with an unlisted standard gives -1, and the remaining
    // combinations give 1.
    if (steel == -1 || method == -1)
        return -1;
    if (steel == 1 && method == 1)
        return 0;
    if (steel == 2 && method == 1) {
        if (standard == 0 || standard == 1)
            return 0;
        if (standard == 2 || standard == 3)
            return 1;
        return -1;
    }
    if (steel == 3 && method == 1)
        return 0;
    return 1;
}

// ---------------------------------------------------------------------------------------------
// Runs

void InitGaisanMode(Design& d, const AncTendonResult& r)
{
    d.GaisanMode.setVersion(1);
    // SetGaisanMode reads this choice back to pick the design force, so this function has to run
    // before it.
    d.GaisanMode.setTdChoice(r.tdChoice());
}

void SetGaisanMode(Design& d, const AncTendonResult& r)
{
    Ostrel16::GaisanMode& m = d.GaisanMode;
    const GaisanSettings& c = d.CostSettings;
    m.setTd(static_cast<double>(r.td(tdSlot(m.tdChoice()))));
    m.setInspectionInterval(r.inspectionInterval());
    m.setLiftOffShare(r.liftOffShare());
    m.setRunSetting(c.runSetting());
    m.setEngineText(c.engineText());
    m.setEngineLong(c.engineLong());
    for (int k = 0; k < 3; ++k)
        m.setRunCode(k, c.runCode(k));
    const int16_t option = r.optionCode();
    // Option 2 becomes 0 when the anchorage method is 0 but stays 2 otherwise; option 3 becomes 2.
    // Other options pass through unchanged.
    if (c.anchorageMethod() == 0 && option == 2)
        m.setOptionCode(0);
    else if (option == 3)
        m.setOptionCode(2);
    else
        m.setOptionCode(option);
}

namespace {

// The group count of pattern p (from its first group record).
int16_t patternGroupCount(const Design& d, int p)
{
    const Pavek16::HanGroupSet* groups = entryOf(d.Results.CaseHanGroups, p);
    // The first record carries the count for the whole set; a pattern without groups counts 0, so
    // no reaction-body rows are filled.
    return groups ? (*groups)[0].GroupCount() : int16_t(0);
}

// Pattern p exists: its per-tendon record and its result.
bool patternExists(const Design& d, int p)
{
    // AncRecords is indexed by p itself, so p must be below its size, while the result lists
    // behind patternRecord use p - 1.
    return p >= 1 && p <= ancrecords::kCapacity && static_cast<size_t>(p) < d.AncRecords.size()
        && patternRecord(d, p) != nullptr;
}

} // namespace

bool SetGaisanData(Design& d, int p, uint8_t runMode, int16_t option, uint8_t kind, bool ddeServer)
{
    if (kind == 1) {
        if (!patternExists(d, p))
            return false;
        const AncTendonResult r = d.AncRecords[static_cast<size_t>(p)];
        InitGaisanMode(d, r);
        SetGaisanMode(d, r);
        // The group count must be stored before SetHanGaisanRows and the anchor count before
        // SetAncGaisanRows, as each loops up to its count. SetAncHanType follows both because it
        // reads the groups' rows and cost types and writes into the anchor rows.
        d.GaisanMode.setHanRowCount(patternGroupCount(d, p));
        SetHanGaisanRows(d, p, r);
        d.GaisanMode.setAnchorRowCount(r.rows());
        SetAncGaisanRows(d, p, r, 1, ddeServer);
        SetAncHanType(d);
        SetJiyuutyou(d, 1, p);
        d.GaisanMode.setPatternRun(1);
        d.GaisanMode.setWorkKind(static_cast<uint8_t>(option));
        // A run mode that RunGaisan does not know still leaves the rows filled and returns true,
        // but nothing is priced.
        RunGaisan(d, runMode);
        return true;
    }
    if (kind != 2 || (runMode != 1 && runMode != 2))
        return false;
    // Only the records the last run filled (1 to its count) are priced: an entry it never
    // filled holds no design, and pricing it would rewrite every run field for nothing.
    const int filled = std::min<int>(d.AncHanRecordCount, ancrecords::kLastRunEntries - 1);
    // Entry 0 is not priced. The last run's count is capped to the array's capacity first, so a
    // larger count cannot reach past it.
    if (p < 1 || p > filled || static_cast<size_t>(p) >= d.AncHanRecords.size())
        return false;
    if (runMode == 1) {
        SetLastRunRows(d, p, ddeServer);
        d.GaisanMode.setWorkKind(0);
        RunGaisan(d, 1);
    } else {
        // The list of the same rows as the price: its lines add up to the priced amount.
        SetLastRunRows(d, p, ddeServer);
        d.GaisanMode.setWorkKind(2);
        RunGaisan(d, 2);
    }
    return true;
}

void SetLastRunRows(Design& d, int p, bool ddeServer)
{
    // Entry 0 is accepted here, unlike in SetGaisanData; for it SetLaidOutLengths returns at once
    // and the free lengths stay 0.
    if (p < 0 || static_cast<size_t>(p) >= d.AncHanRecords.size())
        return;
    const AncTendonResult r = d.AncHanRecords[static_cast<size_t>(p)];
    InitGaisanMode(d, r);
    SetGaisanMode(d, r);
    d.GaisanMode.setAnchorRowCount(r.rows());
    SetAncGaisanRows(d, p, r, 2, ddeServer);
    d.GaisanMode.setPatternRun(0);
    SetJiyuutyou(d, 2, p);
    // Must come last: SetJiyuutyou has just set the free lengths to 0, and this call replaces
    // them, with the drilling and head lengths, where a valid layout exists.
    SetLaidOutLengths(d, p);
}

void SetLaidOutLengths(Design& d, int p)
{
    if (p < 1 || static_cast<size_t>(p) >= d.LastRunLengths.size())
        return;
    const Design::LastRunRowLengths& e = d.LastRunLengths[static_cast<size_t>(p)];
    // An entry that is not valid changes nothing, so the lengths set by the earlier steps remain.
    if (!e.Valid)
        return;
    const int last = std::min<int>(d.GaisanMode.anchorRowCount(), Ostrel16::kGaisanRowCount);
    for (int i = 1; i <= last; ++i) {
        GaisanAncRow& row = d.GaisanInput.anc(i);
        // A row the layout did not place has no lengths.
        const bool placed = i <= e.Rows && i - 1 < caseslots::kRowSlots;
        row.FreeLength = placed ? static_cast<float>(e.FreeLengths[static_cast<size_t>(i) - 1]) : 0.0f;
        for (int s = kFirstSoil; s <= kLastSoil; ++s) {
            // Uses the same soil-by-row layout as a pattern's table. Rows that were not placed are
            // written as zeros, which removes lengths left by an earlier run.
            const double v = placed ? rowValue(e.StrataLengths, s * caseslots::kRowSlots + i - 1) : 0.0;
            row.DrillLengths[s] = static_cast<float>(roundMillimetre(v));
        }
        row.HeadLength = placed ? static_cast<float>(rowValue(e.StrataLengths, caseslots::kHeadExtraBase + i - 1)) : 0.0f;
    }
}

bool SetRetainingLengths(Design& d, int p)
{
    if (p < 1 || static_cast<size_t>(p) >= d.AncHanRecords.size())
        return false;
    // The list grows on demand so that entry p exists; entries added in between are default ones.
    if (d.LastRunLengths.size() <= static_cast<size_t>(p))
        d.LastRunLengths.resize(static_cast<size_t>(p) + 1);
    Design::LastRunRowLengths e;
    // Marks the entry as worked out even when the checks below fail; Valid then stays unset and
    // Why holds the message.
    e.Known = true;
    const AncTendonResult& r = d.AncHanRecords[static_cast<size_t>(p)];
    const double lf = d.DodomeAncInput.retainingFreeLength();
    const int16_t soil = d.DodomeAncInput.retainingSoil();
    const double la = r.bondLength();
    // The negated comparison also rejects NaN.
    if (!(lf > 0.0) || soil < kFirstSoil + 1 || soil > kLastSoil) { // a drilled soil, 2 to 10
        e.Why = QStringLiteral("土留めアンカーの自由長と削孔地盤が設定されていません（「土留めアンカー工 設計条件」で入力します）");
    } else if (!(la > 0.0)) {
        e.Why = QStringLiteral("アンカー体長 La が決まっていません");
    } else {
        e.Valid = true;
        // At least one row is laid out even if the record gives 0, and no more than the tables can
        // hold.
        e.Rows = static_cast<int16_t>(std::clamp<int>(r.rows(), 1, caseslots::kRowSlots));
        // The whole bore lies in the one chosen soil. A free length of 5 m and a bond length of 3
        // m give 8 m for each row.
        const double drilled = roundMillimetre(lf + la);
        for (int i = 0; i < e.Rows; ++i) {
            e.FreeLengths[static_cast<size_t>(i)] = roundMillimetre(lf);
            e.StrataLengths[static_cast<size_t>(soil * caseslots::kRowSlots + i)] = drilled;
        }
    }
    // A failed check is stored too, replacing any earlier valid entry, so old lengths are not used
    // for the new conditions.
    d.LastRunLengths[static_cast<size_t>(p)] = e;
    return e.Valid;
}

void RunGaisan(Design& d, uint8_t mode)
{
    // Every price drills with the cost settings' method, a pattern's as a design's of the last
    // run: the same rows cost the same. The quantities take over their own method (double tube
    // where a row drills hard ground, SetSuuryouJyouken), which the quantity window explains.
    const GaisanSettings& settings = d.CostSettings;
    switch (mode) {
    case 0: {
        if (!d.GaisanCalcObject)
            vb::raise(kErrObjectNotSet, QStringLiteral("RunGaisan"));
        Ostrel16::IGaisanCalc& calc = *d.GaisanCalcObject;
        // The work kind tells the calculation which part to price, so it is set before each call:
        // 0 for anchors, 1 for reaction bodies, 2 for maintenance. It is left at the last value
        // used.
        d.GaisanMode.setWorkKind(0);
        Ostrel16::GaisanResult anchor;
        calc.Calc(d.CostSettings, d.GaisanMode, d.GaisanInput, 0, anchor);
        // The result is built in a local object and moved in afterwards, so if Calc throws, the
        // stored result of the previous run is still intact.
        d.GaisanResult0 = std::move(anchor);
        d.GaisanMode.setWorkKind(1);
        Ostrel16::GaisanResult han;
        calc.Calc(d.CostSettings, d.GaisanMode, d.GaisanInput, 0, han);
        d.GaisanResult1 = std::move(han);
        // The switch is compared with -1, the Visual Basic value for True. When it is off, the
        // maintenance result of an earlier run is not cleared here.
        if (d.CostSettings.maintenanceOn() == -1) {
            d.GaisanMode.setWorkKind(2);
            Ostrel16::GaisanResult maint;
            calc.CalcMaintenance(d.CostSettings, d.GaisanMode, d.GaisanInput, 0, maint);
            d.GaisanResultMaint = std::move(maint);
        }
        break;
    }
    case 1: {
        if (!d.AncDBObject)
            vb::raise(kErrObjectNotSet, QStringLiteral("RunGaisan"));
        Ostrel16::GaisanResult discarded;
        d.AncDBObject->Calc(settings, d.GaisanMode, d.GaisanInput, discarded);
        break;
    }
    case 2:
        if (!d.AncDBObject)
            vb::raise(kErrObjectNotSet, QStringLiteral("RunGaisan"));
        d.GaisanList = d.AncDBObject->GetList(settings, d.GaisanMode, d.GaisanInput);
        break;
    default: break;
    }
}

QString PriceBasisText(const Design& d)
{
    return QStringLiteral("概算工事費は各段のアンカー1本ずつの金額（円）です。削孔方式：") + SettingsDrillingBasis(d);
}

QString SettingsDrillingBasis(const Design& d)
{
    // Kind 1 reads as double tube; any other value reads as single tube.
    const QString method = d.CostSettings.drillingKind() == 1 ? QStringLiteral("二重管") : QStringLiteral("単管");
    return method + QStringLiteral("（概算工事費の設定）");
}

bool SetSakukouType(Design& d, int p, bool ddeServer, int16_t* drillingKind)
{
    if (!patternExists(d, p))
        return false;
    // Unlike a missing pattern, which returns false, a missing calculation object raises error 91,
    // so CreateGaisanCalc must have run first.
    if (!d.GaisanCalcObject)
        vb::raise(kErrObjectNotSet, QStringLiteral("SetSakukouType"));
    const AncTendonResult r = d.AncRecords[static_cast<size_t>(p)];
    // The complete run parameters of pattern p, as its pricing writes them: nothing of the
    // pattern priced before may reach the drilling information.
    InitGaisanMode(d, r);
    SetGaisanMode(d, r);
    d.GaisanMode.setHanRowCount(patternGroupCount(d, p));
    d.GaisanMode.setAnchorRowCount(r.rows());
    d.GaisanMode.setPatternRun(1);
    d.GaisanMode.setWorkKind(0);
    SetAncGaisanRows(d, p, r, 1, ddeServer);
    SetJiyuutyou(d, 1, p);
    const QtyTables::TableListPtr list =
        d.GaisanCalcObject->GetDrillInfo(d.CostSettings, d.GaisanMode, d.GaisanInput, d.RsiHoleType, 0);
    // Without a list the caller's variable is left as it was and the function still returns true,
    // so the caller should set a starting value. A null pointer is accepted when the kind is not
    // wanted.
    if (list && drillingKind)
        *drillingKind = list->SakukouType;
    return true;
}

void CreateGaisanCalc(Design& d)
{
    // A factory set in the design takes precedence over the built-in calculation. Calling this
    // again replaces the object held so far.
    d.GaisanCalcObject = d.NewGaisanCalc ? d.NewGaisanCalc() : std::make_shared<Ostrel16::GaisanCalc>();
}

void ReleaseGaisanCalc(Design& d) { d.GaisanCalcObject.reset(); }

void CreateGaisanDB(Design& d)
{
    // With a factory, the folders are the factory's own matter; the lines below set them just for
    // the built-in object.
    if (d.NewAncDB) {
        d.AncDBObject = d.NewAncDB();
    } else {
        auto db = std::make_shared<Ostrel16::AncDB>();
        // The new object works in the folders of the program's master-database object.
        if (const auto* master = dynamic_cast<const Ostrel16::AncDB*>(d.AncMasterDB.get())) {
            db->SetAppPath(master->AppPath());
            db->SetDBFolder(master->DBFolder());
        }
        d.AncDBObject = db;
    }
    // The factory may return null, hence the test. The settings are handed over for both kinds of
    // object, as they stand at this moment.
    if (d.AncDBObject)
        d.AncDBObject->SetSettings(d.CostSettings);
}

void ReleaseGaisanDB(Design& d) { d.AncDBObject.reset(); }

} // namespace bas_Gaisan
