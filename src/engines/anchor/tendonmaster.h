#pragma once
// The tendon master as the anchor engine designs with it: for each registered tendon
// specification (steel kind, method and standard codes, as the design record's tendon list
// names them) the series of tendons that it offers, smallest first, with the values the
// design needs. The engine reads the master once (from the master databases, or from a table
// that a caller fills) and keeps it in memory; a case design only looks series up.
#include "engines/anchor/anchorstandard.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Ostrel16 {

// One tendon (nominal name) of a series.
struct TendonRow {
    QString name;              // nominal name (TD_NAME)
    int16_t number = 0;        // order within its standard (TD_NUM)
    double tus = 0.0;          // tensile load Tus, kN
    double tys = 0.0;          // yield load Tys, kN
    double perimeter = 0.0;    // bond perimeter U with the grout, mm
    double diameter = 0.0;     // nominal diameter of one strand or bar, mm
    int16_t strands = 1;       // number of strands (from the tendon's own row); 1 for a bar
    int16_t drillDiameter = 0; // registered drilling diameter dA of the standard's column, mm; 0 none
    int16_t extraLength = 0;   // extra length for tensioning, mm
    int16_t plateSide = 0;     // bearing plate of the first plate type: side length, mm
    float plateThickness = 0;  //   and thickness, mm
    // Values the quantity and cost preparation take over from the master (0 where the master
    // has none): the lengths MAN, FIX and RNG of the PC-bar couplers (set 1 TD_MAN1 …, set 2
    // TD_MAN2 … for the long anchor body), mm; the bearing bodies (TD_SSL_Shiatutai), the
    // re-injection hoses (TD_RSI_Mansyon) and the wedge tip length (TD_Kusabi_SentanLen, mm).
    float man[2] = {0, 0};
    float fix[2] = {0, 0};
    float rng[2] = {0, 0};
    float bearingBodies = 0;
    float reinjectionHoses = 0;
    float wedgeTipLength = 0;
};

// The tendons of one registered specification.
struct TendonSeries {
    int16_t group = 0;  // steel-kind code
    int16_t method = 0; // method code within the kind
    int16_t type = 0;   // standard code within the method, from 0
    QString kindName;     // name of the steel kind
    QString methodName;   // name of the method
    QString standardName; // name of the standard
    QString plateKind;    // name of the first bearing-plate type of the method
    standard::BondClass bondClass = standard::BondClass::Strand;
    int16_t anchorClass = 0; // 0 strand tendons, 1 bar tendons
    std::vector<TendonRow> tendons; // in their order (TD_NUM)
};

// Where the engine finds the series of a specification.
class TendonMaster {
public:
    virtual ~TendonMaster() = default;
    // The series of the codes, or null when the master has none.
    virtual const TendonSeries* series(int16_t group, int16_t method, int16_t type) const = 0;
    // Calls `fn` for every series, in the order of their codes (kind, method, standard).
    virtual void visit(const std::function<void(const TendonSeries&)>& fn) const = 0;
};

// A master held in memory: filled by a caller (tests, tools) or by the database loader.
class MemoryTendonMaster : public TendonMaster {
public:
    // Adds the series, replacing one with the same codes. Its tendons are put in their
    // order (TD_NUM).
    void add(TendonSeries series);
    const TendonSeries* series(int16_t group, int16_t method, int16_t type) const override;
    void visit(const std::function<void(const TendonSeries&)>& fn) const override;
    int count() const { return static_cast<int>(series_.size()); }
    // Calls fn(const TendonSeries&) for every series, in no particular order.
    template <class Fn> void forEach(Fn fn) const
    {
        for (const auto& entry : series_)
            fn(entry.second);
    }

private:
    static uint64_t key(int16_t group, int16_t method, int16_t type)
    {
        return (uint64_t(uint16_t(group)) << 32) | (uint64_t(uint16_t(method)) << 16) | uint64_t(uint16_t(type));
    }
    std::unordered_map<uint64_t, TendonSeries> series_;
};

// Reads the master databases of a folder: dbTMST.sqlite (kinds, methods, standards and
// the drilling-diameter column of each standard), dbTENDON.sqlite (the tendons) and, when
// present, dbNAME.sqlite (the plate types of each method). Loads are SI (N) and become kN.
// Returns null with a reason in `error` when a file cannot be opened or read.
std::shared_ptr<MemoryTendonMaster> loadTendonMaster(const QString& folder, QString* error = nullptr);

// The strands of a strand tendon, from its own master row: its tensile load over the tensile
// load of one strand that its standard gives (TMST MT_TENLD1SI, MT_TENLD2SI), when that is a
// whole number; else the count its nominal name leads with ("12S15.2") or ends with ("KP5-7");
// else 1. Loads in any one unit, 0 when unknown.
int16_t strandCountOf(double tensileLoad, double strandTensileLoad, const QString& name);

// The bond class that a steel kind of this name belongs to: deformed bars ("異形"), other
// bars ("棒"), strands and wires otherwise.
standard::BondClass bondClassOfKind(const QString& kindName);

} // namespace Ostrel16
