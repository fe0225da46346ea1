#pragma once
// The upgrades after an older project file has been read: discontinued anchor products and
// reaction-body types are removed or replaced (each with its notice), old codes move to their
// successors, slope ranges close up, and the bearing values the current version stores as
// whole numbers are asked for. They run on the freshly read design before it replaces the open
// one. The dialogs are reached through hooks so that the logic runs without windows.
#include "model/design.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace projectfile {

struct UpgradeHooks {
    // The dialog "地盤支持力の再設定": shows the allowable and limit bearing (the limit row only
    // for the reaction-body type 5) and returns the confirmed values in them. Without it the
    // values become their integer parts (rounded toward minus infinity), as the dialog proposes.
    std::function<void(float& allowable, float& limit, int16_t type)> askBearing;
    // The SI conversion dialog: returns the chosen factor. Without it the first factor of the
    // list (9.80665) is taken.
    std::function<float()> chooseSiFactor;
};

// The replacement of a removed reaction-body type: type 1, the Integer at 26 0, the material
// "モルタル" and the Integer at 32 1.
void SetHanryokuMortar(HanDesignRecord& r);

// Removes the discontinued products from the tendon rows in use of `r` (each with its 60-byte
// engine block; the rows behind close up) and appends one line per removed row to `list`.
void RemoveDeletedAnchors(const QByteArray& signature, AncDesignRecord& r, QString& list);

// The removed reaction-body types of files up to 14.021.
void CheckDeletedHanryoku(Design& d, const QByteArray& signature);

// Closes gaps among the slope ranges 0 to 9.
void CompactSlopeRanges(Design& d);

// The upgrade of files up to 14.021 (conversion flag 1: the SI conversion first).
void UpgradeOldData(Design& d, uint8_t convertFlag, const QByteArray& signature, const UpgradeHooks& hooks = {});
// The upgrade of files up to 15.002.
void UpgradeOldHanryoku(Design& d);

} // namespace projectfile
