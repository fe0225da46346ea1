#pragma once
// What the list reports read, gathered once when a report or Word document is asked for: the
// builders read these contexts and never a window or the engines while they write.
//
// CostListContext: the cost list of the result patterns (printed, and the Word anchor list).
// SenteiContext: the anchor selection conditions (printed, and their Word pages).
#include "records/designrecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Design;

namespace reports {

struct CostListContext {
    // KekkaGridText (column, row): the result list's cell texts as shown, row = pattern − 1.
    std::vector<std::vector<QString>> Grid;
    int32_t PatternCount = 0;     // KekkaMasterCount
    int16_t HanTypeCode = 0;      // reaction-body type of HanInput (0 cast-in-place frame …)
    int16_t HanEngineType = 0;    // the reaction-body engine's type number (HanType)
    int16_t MaintenanceFlag = 0;  // -1: the costs include the maintenance cost
    int16_t PrintPageNo = 0;      // -1: page numbers are printed
    AncDesignRecord Anc;          // AncInput
    int16_t UnitSystem = 0;
    int16_t ThetaMode = 0;        // 0 fixed slip-surface angle
    double ThetaValue = 0;        // the fixed angle, degrees
    // θ of the patterns when it is not fixed (ThetaMode ≠ 0): the one value of every pattern
    // ("#0.00"), or "smallest～largest" when the patterns differ; empty when none has one.
    QString ThetaText;
    // τb, the allowable bond stress between tendon and grout that the patterns were designed
    // with (the anchor engine's value of each pattern), as ThetaText; empty when none has one.
    QString TauBText;
    int16_t ResultCount = 0;      // tendon specifications of the anchor engine's last run
    QString TendonType;           // the tendon type of its first specification
    QString HanName;              // the product name, without brackets
    QString NijiTypeName;         // the product's type suffix ("(クロス)" …), empty for own types

    // The text of column `column` of pattern row `row` (0-based); empty outside the table.
    QString cell(int column, int row) const;
};

// "#0.00"-style text of one value, or "smallest～largest" when the values differ as shown;
// empty for no values.
QString ValueOrRangeText(const std::vector<double>& values, const QString& mask);

// The context of the design as it is now; `grid` is the result list's text table.
CostListContext MakeCostListContext(const Design& d, std::vector<std::vector<QString>> grid, int16_t printPageNo);

struct SenteiTendon {
    int16_t Method = 0; // 0: an empty entry
    QString Name;       // first name text
    QString Name2;      // second name text
};

struct SenteiContext {
    // The flags of check groups 1, 2, 3 and 5, in this order (group 4 is not printed).
    std::array<std::vector<bool>, 4> Groups;
    static constexpr std::array<int, 4> kGroupNumbers{1, 2, 3, 5};
    int16_t TendonCount = 0;            // TendonCount of AncInput
    std::vector<SenteiTendon> Tendons;  // every entry of the record (33)
    int16_t PrintPageNo = 0;
};

SenteiContext MakeSenteiContext(const Design& d, int16_t printPageNo);

} // namespace reports
