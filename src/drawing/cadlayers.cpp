/*
 * Holds the fixed table of export layers and decides whether output for a layer goes to the CAD
 * side at the moment. That decision joins two separate states: the mode kept in the design and the
 * per-layer flags kept in the export state. Changing one of them alone does not open a layer.
 */
#include "drawing/cadlayers.h"

#include "model/design.h"

namespace drawing {

const std::array<CadLayerDef, kCadLayerCount>& CadLayerTable()
{
    // Row i must carry layer number i, since callers get the table by number; the order of
    // definition is kept apart in kCadLayerDefineOrder.
    static const std::array<CadLayerDef, kCadLayerCount> table = {{
        {0, QStringLiteral("地形線"), QStringLiteral("Tikeisen"), 1, -1, false},
        {1, QStringLiteral("地層線"), QStringLiteral("Tisousen"), 1, -1, false},
        {2, QStringLiteral("すべり面"), QStringLiteral("Suberimen"), 1, 1, false},
        {3, QStringLiteral("定着地盤"), QStringLiteral("Teityakujiban"), 1, 1, false},
        {4, QStringLiteral("地層名"), QStringLiteral("Tisoumei"), 1, -1, false},
        {5, QStringLiteral("構造物"), QStringLiteral("Kouzoubutsu"), 1, -1, false},
        {6, QStringLiteral("構造物旗揚げ"), QStringLiteral("Kouzoubutsu-Text"), 0, -1, false},
        {7, QStringLiteral("足場"), QStringLiteral("Asiba"), 1, -1, false},
        {8, QStringLiteral("足場旗揚げ"), QStringLiteral("Asiba-Text"), 0, -1, false},
        {9, QStringLiteral("のり面範囲"), QStringLiteral("Norimen"), 2, -1, false},
        {10, QStringLiteral("目盛線"), QStringLiteral("Grid"), 8, -1, false},
        {11, QStringLiteral("タイトル"), QStringLiteral("Title"), 1, -1, false},
        {12, QStringLiteral("抑止力"), QStringLiteral("Pr"), 1, -1, false},
        {13, QStringLiteral("土質表"), QStringLiteral("TisouTable"), 1, -1, false},
        {14, QStringLiteral("DL標高"), QStringLiteral("DL-Line"), 1, -1, false},
        {15, QStringLiteral("用紙枠"), QStringLiteral("Paper"), 0, -1, true},
    }};
    return table;
}

std::array<int16_t, kCadLayerCount> DefaultCadLayerFlags()
{
    std::array<int16_t, kCadLayerCount> flags{};
    flags.fill(1);
    flags[CadLayerNo::Norimen] = 0;
    flags[CadLayerNo::Grid] = 0;
    flags[CadLayerNo::TisouTable] = 0;
    return flags;
}

int16_t CadExportState::flag(int layer) const
{
    // Checked before the cast, because -1 turned into size_t would be a huge index. An unknown
    // layer thus counts as switched off.
    if (layer < 0 || layer >= kCadLayerCount)
        return 0;
    return CadLayerFlags[static_cast<size_t>(layer)];
}

bool CadModeOn(const Design& d) { return d.CadOutMode == -1; }

bool CadLayerOut(const Design& d, const CadExportState& state, int layer)
{
    // Only a flag of exactly 1 passes; another non-zero value such as -1 keeps the layer out.
    return CadModeOn(d) && state.flag(layer) == 1;
}

} // namespace drawing
