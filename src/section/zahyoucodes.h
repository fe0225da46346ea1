#pragma once
// The codes and names of the section point store: the section lines and their labels, the
// shape codes of slip-surface and anchorage-ground points, the soil codes of the strata, and
// the size limits that every writer of the store keeps.
#include "model/sectionstate.h"
#include "model/layernames.h"
#include <QString>

#include <cstdint>

namespace section {

// Line indexes of the store.
namespace SectionLine {
constexpr int16_t Ground = 0;    // 地表面
constexpr int16_t Slip = 1;      // すべり面
constexpr int16_t Anchorage = 2; // 定着地盤
constexpr int16_t FirstStratum = 3;
constexpr int16_t LastStratum = 22;
constexpr int16_t Reserved = 23;
} // namespace SectionLine

// Points a line holds at most: the sheets' rows, the imports' limit and the transfer buffers
// of the bridge library all end there.
constexpr int16_t kMaxLinePoints = 400;
constexpr int16_t kStrataLines = 20;
constexpr int16_t kMaxLayers = 20;

// The circled number ① … ⑳ of 1 … 20 (an empty text outside).
using basZahyou::CircledNumber;
// The label of a section line: "地表面", "すべり面", "定着地盤", "地層線 ①" … "地層線 ⑳";
// empty for any other index.
QString LineLabel(int16_t line);

// True for the slip surface and the anchorage ground, the lines with shape codes.
inline bool HasShapeCodes(int16_t line) { return line == SectionLine::Slip || line == SectionLine::Anchorage; }

} // namespace section

namespace basZahyou {

// "直線", "円E", "円A", "円B", "円C", "円D" for the shape codes 0 to 5; empty for any other.
QString GetKeijyouName(int16_t code);
// GetTisituName and GetTisituCode (the soil labels) are in model/sectionstate.h.

} // namespace basZahyou
