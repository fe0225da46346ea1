/*
 * Recognises a generated layer name by rebuilding its forms from the soil and comparing whole
 * strings; renaming and message text both rest on that test, and a name in neither form is kept.
 */
#include "model/layernames.h"

#include "model/sectionstate.h"

namespace basZahyou {

namespace {

// The soil's own name, none for 未設定.
QString soilOwnName(int16_t soil) { return soil >= 1 && soil <= 10 ? GetTisituName(soil) : QString(); }

// "<n>層 <soil>" for any number the strata table has (CircledNumber: ① … ⑳, then 21).
bool isDefaultNameOf(const QString& name, int16_t soil)
{
    // Without a soil this is a bare "層 ", which the empty check below keeps from matching.
    const QString tail = QStringLiteral("層 ") + soilOwnName(soil);
    if (soilOwnName(soil).isEmpty() || !name.endsWith(tail))
        return false;
    const QString number = name.left(name.size() - tail.size());
    for (int n = 1; n <= kStratumEntries; ++n)
        if (number == CircledNumber(n))
            return true;
    return false;
}

} // namespace

bool NameSaysSoil(const QString& name, int16_t soil)
{
    return !soilOwnName(soil).isEmpty() && (name == soilOwnName(soil) || isDefaultNameOf(name, soil));
}

QString FollowingLayerName(const QString& name, int16_t soil, int row, int16_t newSoil)
{
    // Tested before NameSaysSoil, which accepts this form too and would drop the number: "③層 中硬岩"
    // (soil 9) in row 2 with newSoil 10 becomes "②層 硬岩".
    if (name.isEmpty() || isDefaultNameOf(name, soil))
        return DefaultLayerName(row, newSoil);
    if (NameSaysSoil(name, soil))
        return soilOwnName(newSoil);
    return name;
}

QString LayerWithSoil(const QString& name, int row, int16_t soil)
{
    const QString shown = name.isEmpty() ? CircledNumber(row) + QStringLiteral("層")
                                         : QStringLiteral("「") + name + QStringLiteral("」");
    // Soil 0 is never said by a name, so it gets （未設定）.
    if (NameSaysSoil(name, soil))
        return shown;
    return shown + QStringLiteral("（") + GetTisituName(soil) + QStringLiteral("）");
}

} // namespace basZahyou
