#pragma once
// The sample changed as the engineer would type it: a strata line bent into a bench with a line
// from it down to the view's edge, a lens of another rock inside the lowest layer, a line ending
// on the view's lower edge; each recognised under the view it is typed in, with the soils set on
// the layers that recognition numbers, and what the engineer changes afterwards. Shared by the
// tests of the layers' numbers and of the search through the section screen.
#include "model/design.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace typedsections {

// The first strata line (3 to 22) without points.
inline int layerNumbersFreeLine(const Design& d)
{
    for (int line = 3; line <= 22; ++line)
        if (d.ZahyouCount[static_cast<size_t>(line)] == 0)
            return line;
    return -1;
}

inline void layerNumbersSetLine(Design& d, int line, const std::vector<ZahyouPoint>& pts)
{
    for (size_t i = 0; i < pts.size(); ++i)
        d.ZahyouXY.at(line, static_cast<int>(i)) = pts[i];
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(pts.size());
}

// The layer (0-based) whose recognised inner point lies in the box, -1 for none.
inline int layerNumbersLayerIn(const Design& d, double x0, double y0, double x1, double y1)
{
    const std::vector<ZahyouPoint>& inner = d.Recognised.Inner.value();
    for (size_t i = 0; i < inner.size(); ++i)
        if (inner[i].X > x0 && inner[i].X < x1 && inner[i].Y > y0 && inner[i].Y < y1)
            return static_cast<int>(i);
    return -1;
}

struct LayerNumbersCase {
    const char* name;
    // The section as typed, before its recognition.
    std::function<void(Design&)> type;
    double viewBottom; // the view's Y start it is typed and recognised under
    int layers;        // the layers that recognition gives
    // The soils set on those layers.
    std::function<void(Design&)> soils;
    // What the engineer changes afterwards.
    std::vector<std::pair<const char*, std::function<void(Design&)>>> afterwards;
};

inline const LayerNumbersCase kLayerNumbersCases[] = {
    // The second strata line bent into a bench, a third line from it down to the view's edge at
    // 90: two bottom blocks side by side, the fourth layer 砂質土.
    {"bench",
     [](Design& d) {
         layerNumbersSetLine(d, 4, {{0, 99}, {35, 99}, {40, 105}, {55, 105}, {56, 91}, {75, 91}});
         layerNumbersSetLine(d, layerNumbersFreeLine(d), {{35, 99}, {35, 90}});
     },
     90, 4, [](Design& d) { d.TisouTishitu[3] = 3; },
     {{"view from -50", [](Design& d) { d.DrawRange.Ystart = -50; }},
      {"view from -100", [](Design& d) { d.DrawRange.Ystart = -100; }},
      {"view from -500", [](Design& d) { d.DrawRange.Ystart = -500; }},}},
    // A lens of another rock inside the lowest layer, away from every anchor.
    {"lens",
     [](Design& d) {
         layerNumbersSetLine(d, layerNumbersFreeLine(d), {{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}});
     },
     90, 4,
     [](Design& d) {
         const int lens = layerNumbersLayerIn(d, 48, 92, 56, 94);
         ASSERT_GE(lens, 0);
         d.TisouTishitu[static_cast<size_t>(lens)] = 7;
     },
     {{"view from -100", [](Design& d) { d.DrawRange.Ystart = -100; }},
      {"view from 95", [](Design& d) { d.DrawRange.Ystart = 95; }},}},
    // A line from 地層線① (typed 0.43 mm short of it, which it reaches) ending on the view's lower
    // edge at 100 divides the layer between the strata lines and a layer under them: five layers;
    // the view moved to 90 afterwards keeps them.
    {"line on the view's edge",
     [](Design& d) { layerNumbersSetLine(d, layerNumbersFreeLine(d), {{45, 107.571}, {50, 100}}); }, 100, 5,
     [](Design& d) {
         for (int i = 0; i < 5; ++i)
             if (d.TisouTishitu[static_cast<size_t>(i)] == 0)
                 d.TisouTishitu[static_cast<size_t>(i)] = 3;
     },
     {{"view from 90", [](Design& d) { d.DrawRange.Ystart = 90; }},
      {"view from -500", [](Design& d) { d.DrawRange.Ystart = -500; }}}},
};

} // namespace typedsections
