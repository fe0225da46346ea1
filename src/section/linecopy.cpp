/*
 * Copies, reads and erases whole lines of the design's point store. A line is its coordinates, its
 * point count and, for the slip surface and the anchorage ground only, one shape code per point;
 * the copies write all three so that they stay in step. The erases build on one another:
 * ClearAllSectionData runs ClearTerrainData, which runs ClearZahyouData.
 */
#include "section/linecopy.h"

#include "model/design.h"
#include "section/zahyoucodes.h"

namespace section {

namespace {
// Points into the design's own array, so writes through it change the design. Null for a line
// without codes, which callers must test.
int16_t* shapeCodes(Design& d, int16_t line)
{
    if (line == SectionLine::Slip)
        return d.SuberiKeijyou.data();
    if (line == SectionLine::Anchorage)
        return d.TeityakuKeijyou.data();
    return nullptr;
}
bool editable(int16_t line) { return line >= SectionLine::Ground && line <= SectionLine::LastStratum; }
} // namespace

void CopyZahyouLine(Design& d, int16_t source, int16_t destination)
{
    if (!editable(source) || !editable(destination) || source == destination)
        return;
    const int n = d.ZahyouCount[static_cast<size_t>(source)];
    // Destination points past the new count are not erased; the count alone ends the line.
    for (int p = 0; p < n; ++p)
        d.ZahyouXY.at(destination, p) = d.ZahyouXY.at(source, p);
    d.ZahyouCount[static_cast<size_t>(destination)] = static_cast<int16_t>(n);
    if (int16_t* codes = shapeCodes(d, destination))
        for (int p = 0; p < n; ++p)
            codes[p] = 0;
}

void CopySuberiToTeityaku(Design& d)
{
    const int n = d.ZahyouCount[SectionLine::Slip];
    d.ZahyouCount[SectionLine::Anchorage] = static_cast<int16_t>(n);
    for (int p = 0; p < n; ++p) {
        d.ZahyouXY.at(SectionLine::Anchorage, p) = d.ZahyouXY.at(SectionLine::Slip, p);
        d.TeityakuKeijyou[static_cast<size_t>(p)] = d.SuberiKeijyou[static_cast<size_t>(p)];
    }
}

void SetShapeCode(Design& d, int16_t line, int point, int16_t code)
{
    if (int16_t* codes = shapeCodes(d, line); codes && point >= 0 && point < ZahyouTable::kPoints)
        codes[point] = code;
}

int16_t ShapeCode(const Design& d, int16_t line, int point)
{
    if (point < 0 || point >= ZahyouTable::kPoints)
        return 0;
    if (line == SectionLine::Slip)
        return d.SuberiKeijyou[static_cast<size_t>(point)];
    if (line == SectionLine::Anchorage)
        return d.TeityakuKeijyou[static_cast<size_t>(point)];
    return 0;
}

int16_t CopyDestinationLine(int16_t tab, int16_t stratumIndex)
{
    if (tab == 0)
        return SectionLine::Ground;
    if (tab == 1)
        return static_cast<int16_t>(SectionLine::FirstStratum + stratumIndex);
    return static_cast<int16_t>(tab - 1);
}

void ClearZahyouData(Design& d)
{
    d.ZahyouXY.Erase();
    for (size_t s = 0; s < kNorimenSlots; ++s) {
        d.NorimenRangesWork[s].TopIndex = d.NorimenRangesWork[s].BottomIndex = 0;
        d.NorimenRanges[s].TopIndex = d.NorimenRanges[s].BottomIndex = 0;
    }
    d.ZahyouCount.fill(0);
    d.SuberiKeijyou.fill(0);
    d.TeityakuKeijyou.fill(0);
    d.TisouTishitu.fill(0);
}

void ClearTerrainData(Design& d)
{
    InitLayerDefaults(d);
    ClearUnsetArray(d);
    // Runs after InitLayerDefaults, so the end indexes of the ranges are 0 whatever that call put
    // there.
    ClearZahyouData(d);
    ClearStrataTable(d);
    d.TisouCount = 0;
}

void ClearAllSectionData(Design& d)
{
    ClearTerrainData(d);
    InitGlobalDefaults(d);
}

} // namespace section
