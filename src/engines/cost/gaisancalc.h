#pragma once
// The cost calculation object: prices the anchor rows and reaction-body rows of one design
// (a pattern of the automatic design, a single design, a DDE request) per 10 m of slope
// width, and gives the material tables of the anchor types of a quantity calculation.
#include "records/gaisanrecords.h"
#include "engines/cost/gaisantable.h"
#include "engines/cost/qtytables.h"

#include "records/designrecords.h"

#include <cstdint>

namespace Ostrel16 {

// The drilling method of anchor rows 1 to `rows` (0 single tube, 1 double tube): double tube
// when a row drills soil code 8 or above (7 or above for the tendons of steel kind 4, cost
// code 17), else the settings' method. The one rule of the price of a single design and of
// the drilling method its quantities take over.
int16_t DrillingMethodOfRows(const GaisanSettings& settings, int rows, const GaisanInput& input);

// The operations the program calls (a scripted fake stands in for tests of program code).
class IGaisanCalc {
public:
    virtual ~IGaisanCalc() = default;
    virtual void Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input, uint8_t flag,
                      GaisanResult& result) = 0;
    virtual void CalcMaintenance(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input,
                                 uint8_t flag, GaisanResult& result) = 0;
    virtual QtyTables::TableListPtr GetDrillInfo(const GaisanSettings& settings, const GaisanMode& mode,
                                                 const GaisanInput& input, int16_t rsiHoleType, uint8_t flag) = 0;
    virtual std::shared_ptr<const GaisanTable> GetList() const = 0;
};

class GaisanCalc : public IGaisanCalc {
public:
    // Prices the work that the run parameters name (+0: 0 anchor work, 1 reaction-body work,
    // 2 maintenance) into a fresh result; the flag byte is accepted and not used. The line
    // items stay available through GetList until the next call.
    void Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input, uint8_t flag,
              GaisanResult& result) override;
    // The maintenance cost over the service period into a fresh result.
    void CalcMaintenance(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input,
                         uint8_t flag, GaisanResult& result) override;
    // The material tables of the anchor rows 1 to the run parameters' +4, one table per row
    // in row order, every table with the same materials in the same order; the list's
    // drilling method (0 single tube, 1 double tube) is double tube when a row drills soil
    // code 8 or above (7 or above for the tendons of steel kind 4), else the settings'; the
    // injection-pipe type does not change it. The injection-pipe type (0 type A, other type B)
    // gives the injection holes of the RSI tendons (the last material row, not used by other
    // tendons). The flag byte is accepted and not used.
    QtyTables::TableListPtr GetDrillInfo(const GaisanSettings& settings, const GaisanMode& mode,
                                         const GaisanInput& input, int16_t rsiHoleType, uint8_t flag) override;
    // The cost table of the last calculation (an empty table before the first).
    std::shared_ptr<const GaisanTable> GetList() const override { return list_; }

private:
    GaisanTablePtr list_ = std::make_shared<GaisanTable>();
};

} // namespace Ostrel16
