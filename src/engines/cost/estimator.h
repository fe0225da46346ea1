#pragma once
// The estimate itself: line items of quantity × unit price, working days of quantity ÷ daily
// output, per 10 m of slope width. GaisanCalc and AncDB run it; docs/engineering.md
// ("Approximate cost") states every item, formula and unit.
#include "engines/cost/costdata.h"
#include "records/gaisanrecords.h"
#include "engines/cost/gaisantable.h"
#include "engines/cost/qtytables.h"

#include "records/designrecords.h"

#include <QString>

#include <optional>

namespace Ostrel16 {

// A quantity as its text shows it, read back as a number: rounded half away from zero to
// `decimals` places (0 to 3) from its 15 significant digits.
double RoundQuantity(double q, int decimals);

// The two data files named by the settings, from the cost folder.
struct CostFiles {
    CostDataFilePtr prices;  // unit prices (Tanka)
    CostDataFilePtr outputs; // daily outputs and factors (Bugakari)
    bool pricesValid = false;
    bool outputsValid = false;

    // Values of a valid file only.
    std::optional<double> price(const QString& code) const;
    std::optional<double> output(const QString& code) const;
};

// Reads (through the cache) the files that the settings name, in the folder given (the
// program folder's "AncEsty/" when empty).
CostFiles loadCostFiles(const GaisanSettings& settings, const QString& folder = {});

// While one lives, loadCostFiles finds the files of each pair of names and folder once and
// hands the same files back afterwards, without looking at the folder again: a run that prices
// hundreds of patterns in one go reads and checks its files once, not for every pattern.
class CostFilesHold {
public:
    CostFilesHold();
    ~CostFilesHold();
    CostFilesHold(const CostFilesHold&) = delete;
    CostFilesHold& operator=(const CostFilesHold&) = delete;
};

// Drilling soil class (1 to 5) of a soil code of the section (2 to 10); 0 for codes that are
// not drilled soil (0 unset, 1 not drilled, 11 and 12).
int drillSoilClass(int soilCode);
// Design-load class 1 to 4 of Td (kN): below 400, below 1300, below 2000, 2000 or more;
// 0 for a Td of 0 or less.
int loadClass(double td);
// Drilling-length class 1 to 3 of a drilled length (m): up to 10, up to 20, above.
int lengthClass(double length);
// Tendon kind 1 to 5 of a steel code of the cost tables (1 PC strand, 2 multi-strand
// bundle, 3 PC bar, 4 carbon-fibre strand, 5 organic composite), 0 when unknown.
int tendonKind(int steelCode);
// The strand diameter of a PC-strand tendon (kind 1) as the price code names it ("9.5", "12.7",
// "15.2"), from its steel code and its steel size 1 (the standard's position in the tendon
// master: 1 φ12.7, 2 φ15.2 for the methods whose standards are these two); empty where the row
// does not tell the diameter (the method's sizes are no standard, or another kind).
QString strandDiameter(int steelCode, int steelSize1);
// Section class 1 to 6 of a beam section a × b (mm) of a sprayed frame, 0 above 600 × 600 or
// when a size is not above 0.
int frameSectionClass(double aMm, double bMm);

class CostEstimator {
public:
    CostEstimator(const GaisanSettings& settings, const GaisanMode& mode, const CostFiles& files);

    // Anchor work into r (AnchorCost, AnchorRowCosts, DrillLength, GroutVolume, AnchorDays,
    // AnchorRowDays, MissingCount); its line items into group 1 of the table when given.
    void anchorWork(const GaisanInput& input, GaisanResult& r, GaisanTable* table) const;
    // Reaction-body work (HanCost, HanGroupCosts, HanQuantity, HanDays, HanGroupDays).
    void hanWork(const GaisanInput& input, GaisanResult& r, GaisanTable* table) const;
    // Maintenance over the service period (MaintCost, MaintGroupValues).
    void maintenance(const GaisanInput& input, GaisanResult& r, GaisanTable* table) const;
    // Material tables, one per anchor row in use; `rsiHoleType` is the injection-hole type of
    // the RSI tendons (0 type A, a hole every 100 cm; any other value type B, every 50 cm).
    QtyTables::TableListPtr materialTables(const GaisanInput& input, int16_t rsiHoleType) const;

    int anchorRowCount() const;
    int hanRowCount() const;
    bool daysOn() const;

private:
    const GaisanSettings& settings_;
    const GaisanMode& mode_;
    const CostFiles& files_;
};

} // namespace Ostrel16
