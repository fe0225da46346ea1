#pragma once
// The patterns of a realistic search for the benchmarks that price or list them: pattern p
// (1 to 500) with m rows at spacing a has its rows in soils 2 to 5 and 8 with a head length,
// rounded free lengths, one to three reaction-body groups of frames, and its per-tendon record
// (4 × 15.2 mm strands, φ135).
#include "model/caseresults.h"
#include "model/design.h"

#include <algorithm>

namespace testsupport {

// The strata lengths and free lengths of the m rows; returns the sum of the free lengths.
inline double fillPatternRows(CaseResult& c, int p, int m)
{
    double freeLength = 0;
    for (int row = 0; row < m; ++row) {
        const int soilA = 2 + (row + p) % 4;
        c.StrataLengths[static_cast<size_t>(soilA * caseslots::kRowSlots + row)] = 6.0 + 0.137 * row;
        c.StrataLengths[static_cast<size_t>(8 * caseslots::kRowSlots + row)] = 4.0 + 0.011 * p;
        c.StrataLengths[static_cast<size_t>(caseslots::kHeadExtraBase + row)] = 0.3;
        c.RowFreeLengths[static_cast<size_t>(row)] = 8.0 + 0.5 * row;
        freeLength += 8.0 + 0.5 * row;
    }
    return freeLength;
}

// One to three frame groups sharing the m rows.
inline void fillPatternGroups(CaseResult& c, int p, int m, float a)
{
    const int groups = 1 + p % 3;
    int left = m;
    for (int g = 0; g < groups; ++g) {
        const int rows = g == groups - 1 ? left : std::max(1, m / groups);
        left -= rows;
        c.GroupRows[static_cast<size_t>(g)] = static_cast<int16_t>(rows);
        Pavek16::HanGroupRecord& h = c.HanGroups[static_cast<size_t>(g)];
        h.setYokoSpan(3);
        h.setLength1(1.0);
        h.setLength2(1.0);
        h.setSectionYoko(300);
        h.setSectionTate(300);
        h.setTatePitch(2.5);
        h.setYokoPitch(a);
        h.setRemainLength(12.5);
    }
    c.HanGroups[0].setGroupCount(static_cast<int16_t>(groups));
}

// The per-tendon record of pattern p.
inline void fillPatternTendon(Design& d, int p, int16_t m, float a)
{
    AncTendonResult& t = d.AncRecords[static_cast<size_t>(p)];
    t.setStandardPosition(1);
    t.setNamePosition(static_cast<int16_t>(4 + p % 4));
    t.setRows(m);
    t.setSpacing(a);
    t.setSteelCode(1);
    t.setMethodCode(1);
    t.setStandardCode(0);
    t.setTd(0, 350.0f + static_cast<float>(p % 7) * 25.0f);
    t.setDrillDiameter(135);
    t.setSurplusLength(1500.0f);
    t.setPlateSide(250);
    t.setPlateThickness(32.0f);
    t.setInspectionInterval(10);
    t.setLiftOffShare(5);
}

} // namespace testsupport
