#pragma once
// The allowable values of the anchor design as tables the user can change ("許容値の登録"):
//
//   0 許容付着応力度       allowable bond stress τba of the tendon in the grout, by anchor rank
//                           and bond class (N/mm²)
//   1 アンカー体の周面摩擦抵抗  reference values of the ultimate skin friction τ of the anchor
//                           body by ground (N/mm², lower and upper value)
//   2 安全率(設計安全率)     design safety factor Fs of the pull-out, by anchor rank
//   3 許容引張り力          coefficients of the allowable tendon force Ta = min(cu·Tus, cy·Tys)
//   4 グラウトの許容圧縮応力度  allowable compressive stress of the grout of compression-type
//                           anchors, by design strength (N/mm²)
//
// The defaults are those of the ground-anchor standard the engine designs with; what the user
// sets is kept in "AncAllowable.ini" in the program folder, section per table, key per cell
// ("r<row>c<column>"). The engine designs with tables 0 and 3 as saved (ancallowable.h; it
// reads them again when the screen was opened through AncCalc::AllowableDialog). The settings
// screen of the anchor design offers tables 1 and 2 as reference values.
#include "platform/tablescreen.h"

#include <cstdint>
#include <vector>

#include <map>

namespace Ostrel16::screens {

QString allowableFilePath();
QString allowableCaption(int16_t index);

class AllowableSource : public tablekit::Source {
public:
    explicit AllowableSource(int16_t index) : index_(index) {}
    bool load(tablekit::Screen& screen, QString& error) override;
    bool save(const tablekit::Screen& screen, QString& error) override;
    // The table with its defaults only (what a new program folder shows).
    static bool defaults(int16_t index, tablekit::Screen& screen);

private:
    int16_t index_;
    // The table's numbers as load() read them (key → text): save() writes only the cells
    // changed since, over what the file holds then, so that another program's change of
    // another cell stays. Without a load, every cell is written.
    std::map<QString, QString> loaded_;
    bool hasLoaded_ = false;
};

// Reference values of the settings screen, as the tables hold them now.
// Fs of an anchor rank (0 rank B, 1 rank A normal, 2 rank A earthquake); unset -1E+38.
float referenceSafetyFactor(uint8_t rank);
// The skin-friction references: "ground  class  lower～upper" texts (the values with two
// decimals) and the values as the table holds them.
struct FrictionReference {
    QString text;
    double lower = 0;
    double upper = 0;
};
std::vector<FrictionReference> frictionReferences();

} // namespace Ostrel16::screens
