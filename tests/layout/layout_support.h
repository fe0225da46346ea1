#pragma once
// Sections and designs for the search tests: a plain ground line with straight slip and
// anchorage pieces (the layout and the anchor line without the bridge library), and a
// realistic cut slope (three strata, a circular slip surface, two slope ranges, frames)
// searched end to end with our engines and the bridge library loaded from the build folder.
#include "../engines/anchor/anchor_support.h"

#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "layout/casework.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/messages.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace layouttest {

using Points = std::vector<std::pair<double, double>>;

inline void setLine(Design& d, int line, const Points& points, double mirror = 1)
{
    for (size_t p = 0; p < points.size(); ++p)
        d.ZahyouXY.at(line, static_cast<int>(p)) = {mirror * points[p].first, points[p].second};
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(points.size());
}

// A straight piece list (no arcs) from points.
inline links::TrelSegmentList pieces(const Points& points, double mirror = 1)
{
    links::TrelSegmentList list;
    for (size_t i = 0; i < points.size(); ++i) {
        list.Records[i].X = mirror * points[i].first;
        list.Records[i].Y = points[i].second;
    }
    list.Count = static_cast<int16_t>(points.size());
    return list;
}

// The bridge library of the build, shared for the test program's run.
inline std::shared_ptr<links::TrelInLibrary> bridge()
{
    static std::shared_ptr<links::TrelInLibrary> lib = [] {
        auto l = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH));
        links::TrelInLibrary::setShared(l);
        return l;
    }();
    return lib;
}

// The engines of the program over the test tendon master; the reaction-body engine reads
// the shipped data.
inline void attachEngines(Design& d)
{
    d.AncEngine = anchortest::makeEngine();
    auto han = std::make_shared<Pavek16::HanCalc>();
    han->SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/"));
    d.HanEngine = han;
    d.CostEngine = std::make_shared<Ostrel16::GaisanEngine>();
    d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
}

// The realistic cut slope: ground rising to the right over two faces (ground points 2–3 and
// 4–5), a circular slip surface, a straight anchorage ground below it, three strata; range 1
// on the upper face along the ground, range 2 on the lower face along its chord; frames.
// `mirror` -1 gives the same section reflected about x = 0 (every line then stored from
// right to left).
inline void buildRealistic(Design& d, double mirror = 1)
{
    attachEngines(d);
    ResetNewDesign(d);
    d.UnitSystem = 1;
    AncDesignRecord& a = d.AncInput;
    a = anchortest::exampleRecord();
    a.setPr(1, 260.0f);
    d.HanInput.setHanTypeIndex(0); // cast-in-place concrete frame
    d.HanEngine->PutRecord(d.HanInput);

    setLine(d, 0, {{0, 100}, {10, 100}, {30, 110}, {32, 110}, {52, 120}, {75, 120}}, mirror);
    // Slip circle centre (20, 150), radius² = 2725, points every 5 m, all on one arc run.
    Points slip;
    for (double x = 5; x <= 60.001; x += 5)
        slip.emplace_back(x, 150 - std::sqrt(2725 - (x - 20) * (x - 20)));
    setLine(d, 1, slip, mirror);
    for (size_t i = 0; i < slip.size(); ++i)
        d.SuberiKeijyou[i] = 1;
    setLine(d, 2, {{0, 90}, {40, 100}, {80, 112}}, mirror);
    setLine(d, 3, {{0, 97}, {75, 113}}, mirror);
    setLine(d, 4, {{0, 93}, {75, 108}}, mirror);
    d.TisouTishitu[0] = 4;
    d.TisouTishitu[1] = 6;
    d.TisouTishitu[2] = 8;
    d.DrawRange.Xstart = mirror > 0 ? 0 : -80;
    d.DrawRange.Xend = mirror > 0 ? 80 : 0;
    d.DrawRange.Ystart = 70;
    d.DrawRange.Yend = 130;

    NorimenRange& upper = d.NorimenRanges[0];
    upper.TopIndex = 5;
    upper.BottomIndex = 4;
    upper.LineType = 1;
    upper.HaitiType = 0;
    upper.SeigenType = 2;
    upper.SeigenLength = 1.0;
    upper.MaxAnc = -32768;
    NorimenRange& lower = d.NorimenRanges[1];
    lower.TopIndex = 3;
    lower.BottomIndex = 2;
    lower.LineType = 0;
    lower.HaitiType = 2;
    lower.HaitiValue[2] = 1.5;
    lower.SeigenType = 2;
    lower.SeigenLength = 1.0;
    lower.MaxAnc = -32768;

    d.VPitchMode = 1;
    d.VPitchFixed = 3.5;
    d.ThetaMode = 2;
    d.FreeLenRoundMode = 0;
    d.AnchorageAllowanceOption = 1; // 1.0 m
    d.YotyouType = 0;
    d.AutoRangeA = {2.0, 3.0, 0.25};
    d.AutoRangeRows = {4, 14, 2};
    d.AutoRangeAlpha = {20, 35, 1};
}

// The realistic section with its ground and slip lines drawn through 400 points each: the same
// ground (its points joined by points on its segments; the ranges keep their points) and the
// same slip circle, every point on the arc.
inline void buildRealistic400(Design& d, double mirror = 1)
{
    buildRealistic(d, mirror);
    Points ground;
    const int n = d.ZahyouCount[0];
    constexpr int kBetween = 79; // 5 segments of 80 steps: 401 points
    for (int i = 0; i + 1 < n; ++i) {
        const ZahyouPoint a = d.ZahyouXY.at(0, i), b = d.ZahyouXY.at(0, i + 1);
        for (int k = 0; k <= kBetween; ++k) {
            const double t = static_cast<double>(k) / (kBetween + 1);
            ground.emplace_back(a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y));
        }
    }
    ground.emplace_back(d.ZahyouXY.at(0, n - 1).X, d.ZahyouXY.at(0, n - 1).Y);
    setLine(d, 0, ground);
    for (NorimenRange& r : d.NorimenRanges) {
        if (r.TopIndex > 0)
            r.TopIndex = static_cast<int16_t>((r.TopIndex - 1) * (kBetween + 1) + 1);
        if (r.BottomIndex > 0)
            r.BottomIndex = static_cast<int16_t>((r.BottomIndex - 1) * (kBetween + 1) + 1);
    }
    Points slip;
    for (int i = 0; i < 400; ++i) {
        const double x = 5 + 55.0 * i / 399;
        slip.emplace_back(x, 150 - std::sqrt(2725 - (x - 20) * (x - 20)));
    }
    setLine(d, 1, slip, mirror);
    for (size_t i = 0; i < slip.size(); ++i)
        d.SuberiKeijyou[i] = 1;
}

// The same section with every line at about 400 points: the ground and slip lines as above,
// the anchorage ground and both strata lines through the same corners with their segments
// divided evenly.
inline void buildEveryLine400(Design& d, double mirror = 1)
{
    buildRealistic400(d, mirror);
    auto divided = [](const Points& corners, int points) {
        Points out;
        const int perSegment = (points - 1) / static_cast<int>(corners.size() - 1);
        for (size_t i = 0; i + 1 < corners.size(); ++i)
            for (int k = 0; k < perSegment; ++k) {
                const double t = static_cast<double>(k) / perSegment;
                out.emplace_back(corners[i].first + t * (corners[i + 1].first - corners[i].first),
                                 corners[i].second + t * (corners[i + 1].second - corners[i].second));
            }
        out.push_back(corners.back());
        return out;
    };
    setLine(d, 2, divided({{0, 90}, {40, 100}, {80, 112}}, 401), mirror);
    setLine(d, 3, divided({{0, 97}, {75, 113}}, 400), mirror);
    setLine(d, 4, divided({{0, 93}, {75, 108}}, 400), mirror);
}

} // namespace layouttest
