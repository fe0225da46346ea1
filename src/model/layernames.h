#pragma once
// The names the program gives the layers of a section.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace basZahyou {
// The circled number ① … ⑳ of 1 … 20; from 21 the number in digits (the code page has no
// circled number beyond ⑳); an empty text below 1.
QString CircledNumber(int n);
// The name a layer gets when its soil is chosen while its name is empty: "②層 砂質土" for
// row 2 and code 3; empty for code 0.
QString DefaultLayerName(int row, int16_t soilCode);

// Whether `name` only says the soil `soil` of its layer: the name the program gives a layer of
// that soil (under any number, "③層 中硬岩") or the soil's own name (the shipped sample calls its
// layers 「崩積土」 and 「中硬岩」). Whole names are compared: 「中硬岩」 says nothing of 硬岩.
bool NameSaysSoil(const QString& name, int16_t soil);
// The name of layer `row` (1 … 20) when its soil becomes `newSoil`: a name that only says its
// old soil `soil` (or none) follows the soil in the same form (the soil's own name stays the
// soil's own name, "③層 中硬岩" becomes "<row>層 硬岩"; none for 未設定); a name the engineer
// typed stays.
QString FollowingLayerName(const QString& name, int16_t soil, int row, int16_t newSoil);
// A layer in a message: 「its name」 (its number "③層" where it has none), followed by its soil
// in brackets unless the name says that soil whole.
QString LayerWithSoil(const QString& name, int row, int16_t soil);
} // namespace basZahyou

// The name and colour a layer had with each soil it was given and then left (entry k: soil
// code k), so that the soil chosen back gives them back: the colour where it was its own (picked,
// or read with the layer), not the soil's default then.
struct LeftSoil {
    QString Name;
    std::optional<int32_t> Color;
    friend bool operator==(const LeftSoil&, const LeftSoil&) = default;
};
using LeftSoils = std::array<std::optional<LeftSoil>, 11>;
