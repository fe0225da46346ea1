#pragma once
// The screens of the reaction-body engine, as a plug-in of the window library.
//
// HanCalc owns the calculations and the data; its screens (settings, allowable stresses,
// safety factors, rebars, steel sections, standard frame sections, product list and the
// reference pickers) are windows, which live in the window library. The program installs that
// library's implementation of this interface at start-up (setHanScreens, through
// Pavek16::ui::InstallHanScreens). The interface has no answers of its own: a screen asked for
// before any were installed is a run-time error (platform/screenhost.h).
//
// The engine's reaction-body report goes up the same way (Report): the window library's screens
// hand it to the report output the program gave them when it installed them (the session's,
// HanReportHandler); HanCalc refuses a report that has no output in a message.
#include "platform/windowrect.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class HanDesignRecord;
class HanAuxRecord;

namespace Pavek16 {

class HanCalc;
class HanInputSet;
class HanReportInfo;

// Position of the owner window in twips: left, top, height, width.
using OwnerRect = ::WindowRect;

// The program's output of the reaction-body report of a range or of a calculation: the record
// calculated, the name text and the heading and check items.
using HanReportHandler =
    std::function<void(const HanDesignRecord& record, const QString& name, const HanReportInfo& report)>;

class HanScreens {
public:
    virtual ~HanScreens() = default;
    // Reaction-body settings on both records and the input set; -1 confirmed, 0 cancelled.
    // `state` receives the next step chosen on the screen (1 calculation, 2 automatic design).
    virtual int16_t SettingsDialog(HanCalc&, HanDesignRecord&, HanAuxRecord&, HanInputSet&, const OwnerRect&,
                                   int16_t& state) = 0;
    // The results of a single calculation (the designed record and its report data); answers
    // the next step the user chose there (1 the reaction-body settings), 0 none.
    virtual int16_t CalculationResult(HanCalc&, const HanDesignRecord&, const HanReportInfo&) = 0;
    // The results of the steel wale design (the designed record and its report data).
    virtual void WaleResult(HanCalc&, const HanDesignRecord&, const HanReportInfo&) = 0;
    // Allowable stresses: 0 concrete, 1 steel, 2 ground bearing (any other index: all).
    virtual int16_t AllowableStressDialog(HanCalc&, int16_t index) = 0;
    virtual int16_t SafetyFactorDialog(HanCalc&, HanInputSet&) = 0;
    virtual int16_t RebarDialog(HanCalc&) = 0;
    // Wale steel sections: 1 H, 2 channels, 3 equal angles, 4 unequal angles (other: all).
    virtual int16_t SteelDialog(HanCalc&, int16_t index) = 0;
    virtual int16_t GraspDialog(HanCalc&) = 0;
    // The product list of a type code; -1 when the user chose a product.
    virtual int16_t ProductList(HanCalc&, int16_t typeCode, int16_t flag) = 0;
    // The standard sections of a type index (only that type, or all five starting on it;
    // editable or only to be picked); -1 when the user took them over.
    virtual int16_t StandardSection(HanCalc&, int16_t typeIndex, bool allTypes, bool editable,
                                    const OwnerRect&) = 0;
    // The reference box-out diameters (`flag` non-zero: the list can be edited); -1 with the
    // chosen diameter in `d1`.
    virtual int16_t BoxOutD1(HanCalc&, const std::vector<std::pair<float, QString>>& references, float& d1,
                             int16_t flag) = 0;
    // The reaction-body report handed to the program's report output (see HanReportHandler);
    // false when these screens were given none.
    virtual bool Report(const HanDesignRecord& record, const QString& name, const HanReportInfo& report) = 0;
};

// The screens in use; a run-time error when none were installed.
HanScreens& hanScreens();
// Installs `screens` (not owned; null: none) and returns the ones it replaces (null: none).
HanScreens* setHanScreens(HanScreens* screens);

} // namespace Pavek16
