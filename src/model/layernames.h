#pragma once
// The names the program gives the layers of a section.
#include <QString>

#include <cstdint>

namespace basZahyou {
// The circled number ① … ⑳ of 1 … 20 (an empty text outside).
QString CircledNumber(int n);
// The name a layer gets when its soil is chosen while its name is empty: "②層 砂質土" for
// row 2 and code 3; empty for code 0.
QString DefaultLayerName(int row, int16_t soilCode);
} // namespace basZahyou
