#pragma once
// The plain state types of the open design that the section, slope-range, condition and
// result subsystems share: the section point store, the slope-range slots, the search ranges
// of the automatic design and the sort keys of the result list. Each holds zeros until the
// design resets put their defaults in.
#include "model/layernames.h"
#include "platform/vbraise.h"
#include "records/designrecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// One point of a section line: horizontal distance X and elevation Y, metres.
struct ZahyouPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const ZahyouPoint&, const ZahyouPoint&) = default;
};

// The section point store: 24 lines (0 ground surface, 1 slip surface, 2 anchorage ground,
// 3 to 22 the strata lines, 23 reserved) of 501 point slots each (0 to 500). The points lie
// on the heap, so that a design moves without copying them.
class ZahyouTable {
public:
    static constexpr int kLines = 24;
    static constexpr int kPoints = 501;

    // Point `point` of line `line`; error 9 outside the store.
    ZahyouPoint& at(int line, int point) { return points_[index(line, point)]; }
    const ZahyouPoint& at(int line, int point) const { return points_[index(line, point)]; }
    // Every element to 0.
    void Erase() { points_.assign(points_.size(), ZahyouPoint{}); }

    friend bool operator==(const ZahyouTable&, const ZahyouTable&) = default;

private:
    static size_t index(int line, int point)
    {
        if (line < 0 || line >= kLines || point < 0 || point >= kPoints)
            vb::raise(vb::ErrSubscript, QStringLiteral("ZahyouXY"));
        return static_cast<size_t>(line) * kPoints + static_cast<size_t>(point);
    }
    std::vector<ZahyouPoint> points_ = std::vector<ZahyouPoint>(static_cast<size_t>(kLines) * kPoints);
};

// A recognised layer as the engineer reads it: the section lines that bound it (the ground line
// and the strata lines, each by its identity in LayerSoilMemory::LineIds) and the side of each
// it lies on, seen on one map of the typed lines closed below every point of the section (so no
// view's edge names it). Pieces with the same lines and sides are told apart by a number of their
// own: a recognition gives a piece the number of the piece kept whose ground it lies on (its
// LayerPlace), never by where it comes in the order of the pieces. strata/layerkey.h finds the
// lines and sides; strata/layercarry.h the numbers.
struct LayerSide {
    int32_t Line = 0; // the identity of the line
    int16_t Side = 0; // +1 the layer lies on the line's left (the way it was typed), -1 on its right
    friend bool operator==(const LayerSide&, const LayerSide&) = default;
};
struct LayerKey {
    std::vector<LayerSide> Sides; // sorted by line, then side
    int16_t Order = 0;            // the piece among the layers with the same sides
    friend bool operator==(const LayerKey&, const LayerKey&) = default;
};

// Where a layer's ground lay when it was last recognised: the box around its part above the
// recognition's edge, m. Pieces of the same lines and sides are told apart by it.
struct LayerPlace {
    bool Known = false;
    double X0 = 0, X1 = 0, Y0 = 0, Y1 = 0;
    friend bool operator==(const LayerPlace&, const LayerPlace&) = default;
};

// The layer a kept layer's ground went into when the two became one, and the soil, name and
// colour that layer was given then: what the engineer sets on that layer afterwards is said of
// this ground too, so that a part seen again takes the word given to the whole.
struct KeptWhole {
    LayerKey Key; // no sides: none
    int16_t Soil = 0;
    QString Name;
    int32_t Color = 0xFFFFFF;
    friend bool operator==(const KeptWhole&, const KeptWhole&) = default;
};

// The soil, name and colour a layer had when last recognised or set, by its key.
struct KeptLayerSoil {
    LayerKey Key;
    int16_t Layer = -1; // its number then (0-based)
    int16_t Soil = 0;
    QString Name;
    int32_t Color = 0xFFFFFF;
    KeptWhole Within;
    LayerPlace Place; // where its ground lay when last seen (none: kept by an earlier version)
    friend bool operator==(const KeptLayerSoil&, const KeptLayerSoil&) = default;
};

// What the recognitions keep of the layers for the next: the identity of the line in each slot
// of the section (0 the ground line, 3 to 22 the strata lines; a slot whose line was deleted gets
// a new identity, so the line typed into it next is a new line), and the soil, name and colour of
// each layer by its key, latest first. The project file keeps it (projectfile/extensions.h).
inline constexpr int kLayerLineSlots = 23;
inline constexpr size_t kKeptLayerSoils = 64; // the most layers kept
inline constexpr size_t kEarlierEdges = 8;     // the most earlier edges a recognition keeps
struct LayerSoilMemory {
    std::array<int32_t, kLayerLineSlots> LineIds = defaultLineIds();
    int32_t NextLineId = kLayerLineSlots;
    std::vector<KeptLayerSoil> Soils;
    // What each kept layer had with the soils it left (the strata table's TisouLeft), by its key,
    // so that a layer seen again after a view cut it off gives back the name and colour of a soil
    // chosen back. For the process only, as the strata table's is: never saved, and no part of
    // the comparison (a save writes nothing of it).
    std::vector<std::pair<LayerKey, LeftSoils>> Left;
    // The layers were recognised by this version, on the lines with their ends reaching the lines
    // they were typed onto (strata/layerlines.h), and some end did reach one: the strata table is
    // numbered by those layers, which the project file says by its "LayerSoils" block (a file
    // without it numbered them on the lines as typed). Follows from the lines: no part of the
    // comparison.
    bool Reaching = false;
    friend bool operator==(const LayerSoilMemory& a, const LayerSoilMemory& b)
    {
        return a.LineIds == b.LineIds && a.NextLineId == b.NextLineId && a.Soils == b.Soils;
    }

    static constexpr std::array<int32_t, kLayerLineSlots> defaultLineIds()
    {
        std::array<int32_t, kLayerLineSlots> ids{};
        for (int k = 0; k < kLayerLineSlots; ++k)
            ids[static_cast<size_t>(k)] = k;
        return ids;
    }
};

// The layers of the section as the engineer last had them recognised: the lower edge of the
// view they were recognised at (the ground line and the strata lines closed by it, numbered from
// the top down by their centroids) and the lines they were recognised on. The layer numbers,
// and so the soil, name and colour of each, hold while the lines are these, whatever the view,
// the conditions or the bottom the lengths are measured on; a recognition (a change of the
// lines, 「地層認識」, a read) records them anew and hands each new layer the soil, name and
// colour of the layer with the same bounding lines (strata/layercarry.h). The project file keeps
// Bottom and Lines, and the memory and the earlier edges (projectfile/extensions.h); a project
// opened without them takes its stored view's lower edge.
struct RecognisedLayers {
    bool Recorded = false; // none yet: the design was made anew, or its lines never recognised
    double Bottom = 0;     // the lower edge of the recognition, m
    uint64_t Lines = 0;    // StrataLinesPrint of the lines recognised
    // The edges of earlier recognitions whose lines still end or dip there: the lines go on
    // dividing the layers below them as at Bottom (strata::StrataContinuations), so that a
    // recognition at another view parts no layer from the one it continues.
    std::vector<double> Earlier;
    // A point inside each layer (entry i: layer i + 1), as the building at Bottom gives it; none
    // until found (after an open it is found again from Bottom by the writable road,
    // strata::FindLayerPoints; a reader of a const design finds them in a cache of its own,
    // strata::LayerPoints, so nothing a display holds can write them). Never saved.
    std::optional<std::vector<ZahyouPoint>> Inner;
    // The lines recognised (RecognisedLinesOf). None before the first recognition of the
    // process. Never saved (an open keeps the lines opened when the layers recorded hold for them).
    std::shared_ptr<const std::vector<std::vector<ZahyouPoint>>> Section;
    // The key of each layer (entry i: layer i + 1), made with the recognition; none after an open
    // until the next recognition finds them again. Never saved.
    std::shared_ptr<const std::vector<LayerKey>> Keys;
    // Where each layer's ground lies (entry i: layer i + 1), made with the keys. Never saved.
    std::shared_ptr<const std::vector<LayerPlace>> Places;
    // What the recognitions kept (none: nothing yet).
    std::shared_ptr<const LayerSoilMemory> Memory;
    // The kept lines and keys follow from the lines: they take no part in the comparison.
    friend bool operator==(const RecognisedLayers& a, const RecognisedLayers& b)
    {
        const bool memory = a.Memory == b.Memory || (a.Memory && b.Memory && *a.Memory == *b.Memory);
        return a.Recorded == b.Recorded && a.Bottom == b.Bottom && a.Lines == b.Lines && a.Earlier == b.Earlier
               && a.Inner == b.Inner && memory;
    }
};

// A coordinate as the project file keeps it: rounded to the millimetre as its "0.000" text
// rounds it (a value that is no number as it is). The print of the lines (StrataLinesPrint)
// compares them so, and the program's own roads that make a point (a terrain read, 行挿入, a
// CAD read) store it so: what a save writes is what an open gives back.
double KeptCoordinate(double v);

// Number of stratum entries (0 to 20) and of slope-range slots (0 to 10).
constexpr int kStratumEntries = 21;
constexpr int kNorimenSlots = 11;

// One slope-range slot (範囲1 … 範囲10 in slots 0 to 9; slot 10 is stored but never used).
struct NorimenRange {
    int16_t TopIndex = 0;      // 1-based ground point number of the upper end, 0 = not set
    int16_t BottomIndex = 0;   // the same for the lower end
    int16_t HaitiType = 0;     // start rule 0 to 4
    std::array<double, 5> HaitiValue{}; // element k: the parameter of start rule k
    int16_t JyogaiFlag = 0;    // 1 = exclusions at the ends
    double JyogaiTop = 0;      // excluded length at the upper end, m
    double JyogaiBottom = 0;   // excluded length at the lower end, m
    double YuukouNorinaga = 0; // effective slope length, m
    int16_t LineType = 0;      // 0 along the chord, 1 along the ground line
    QString Memo;
    int16_t MaxAnc = 0;        // most rows of the range, -32768 = no limit
    int16_t SeigenType = 0;    // restriction rule 0 to 2
    double SeigenKeisuu = 0;   // factor of restriction rule 1
    double SeigenLength = 0;   // length of restriction rule 2, m; -32768 = not entered

    // The three exclusion values by their stored index: 0 top, 1 bottom, 2 effective length.
    double& Jyogai(int k);
    double Jyogai(int k) const;

    friend bool operator==(const NorimenRange&, const NorimenRange&) = default;
};

using NorimenRangeSet = std::array<NorimenRange, kNorimenSlots>;

// Start, end and pitch of one search variable of the automatic design.
struct AutoRange {
    double Start = 0;
    double End = 0;
    double Pitch = 0;
    // By index: 0 start, 1 end, 2 pitch; error 9 outside.
    double& value(int index);
    double value(int index) const;
    friend bool operator==(const AutoRange&, const AutoRange&) = default;
};

// Sort keys of the result list: entries 1 to 3 in priority order (entry 0 is stored but not
// used); `Key` the result-grid column (99 = none), `Order` 0 ascending, 1 descending.
struct KekkaSortKeySet {
    std::array<int16_t, 4> Key{};
    std::array<int16_t, 4> Order{};
    friend bool operator==(const KekkaSortKeySet&, const KekkaSortKeySet&) = default;
};

namespace basZahyou {
// Soil types 1 to 10 by name ("削孔なし" … "硬岩"); any other code reads "未設定".
QString GetTisituName(int16_t code);
// The inverse of GetTisituName by exact text: 1 to 10, else 0.
int16_t GetTisituCode(const QString& label);
} // namespace basZahyou

// Rounds the display range outwards onto the grid: the lower end down and the upper end up
// to a multiple of the grid interval of its axis (an axis without an interval is kept). An end
// just above a multiple (100.03 on a 10 m grid) goes up to the next one, never back down.
void Round_DrawArea(ViewSettingsRecord& range);
