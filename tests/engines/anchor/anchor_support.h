#pragma once
// A small tendon master and a design record for the engine tests.
//
// Series (steel kind, method, standard):
//   (1, 10, 1) "φ15.2": 1 to 12 strands of 15.2 mm, Tus 261 kN, Tys 222 kN, U = n·π·15.2 mm
//              (a test value: the engine takes the perimeter the master gives; the shipped
//              master gives the apparent perimeter of the bundle)
//   (1, 10, 0) "φ12.7": 1 to 12 strands of 12.7 mm, Tus 183 kN, Tys 156 kN
//   (3, 1, 0)  "SD345": deformed bars D29, D32, D35 (nominal perimeter 90, 100, 110 mm)
// Drilling diameters: 90 mm for 1 strand, 115 up to 4, 135 up to 7, 146 up to 9, 165 above;
// bars 90 mm.
#include "engines/anchor/anccalc.h"

#include <QString>

#include <cmath>
#include <memory>
#include <numbers>

namespace anchortest {

inline int16_t drillFor(int n)
{
    return n == 1 ? 90 : n <= 4 ? 115 : n <= 7 ? 135 : n <= 9 ? 146 : 165;
}

inline Ostrel16::TendonSeries strandSeries(int16_t type, const QString& standardName, double d, double tus, double tys)
{
    Ostrel16::TendonSeries s;
    s.group = 1;
    s.method = 10;
    s.type = type;
    s.kindName = QStringLiteral("PC鋼より線");
    s.methodName = QStringLiteral("永久アンカー（標準型）");
    s.standardName = standardName;
    s.plateKind = QStringLiteral("18N/mm2");
    s.bondClass = Ostrel16::standard::BondClass::Strand;
    s.anchorClass = 0;
    for (int n = 1; n <= 12; ++n) {
        Ostrel16::TendonRow t;
        t.name = QStringLiteral("%1S%2").arg(n).arg(d, 0, 'f', 1);
        t.number = static_cast<int16_t>(n - 1);
        t.tus = n * tus;
        t.tys = n * tys;
        t.perimeter = n * std::numbers::pi * d;
        t.diameter = d;
        t.strands = static_cast<int16_t>(n);
        t.drillDiameter = drillFor(n);
        t.extraLength = n <= 7 ? 1000 : 1200;
        t.plateSide = static_cast<int16_t>(200 + 10 * n);
        t.plateThickness = n <= 4 ? 19.0f : 22.0f;
        s.tendons.push_back(t);
    }
    return s;
}

inline Ostrel16::TendonSeries barSeries()
{
    Ostrel16::TendonSeries s;
    s.group = 3;
    s.method = 1;
    s.type = 0;
    s.kindName = QStringLiteral("異形棒鋼");
    s.methodName = QStringLiteral("鉄筋挿入アンカー");
    s.standardName = QStringLiteral("SD345");
    s.bondClass = Ostrel16::standard::BondClass::DeformedBar;
    s.anchorClass = 1;
    struct Bar {
        const char* name;
        double area, perimeter, d;
    };
    const Bar bars[] = {{"D29", 642.4, 90, 28.6}, {"D32", 794.2, 100, 31.8}, {"D35", 956.6, 110, 34.9}};
    int16_t n = 0;
    for (const Bar& b : bars) {
        Ostrel16::TendonRow t;
        t.name = QString::fromLatin1(b.name);
        t.number = n++;
        t.tys = b.area * 345.0 / 1000.0;
        t.tus = b.area * 490.0 / 1000.0;
        t.perimeter = b.perimeter;
        t.diameter = b.d;
        t.drillDiameter = 90;
        s.tendons.push_back(t);
    }
    return s;
}

inline std::shared_ptr<Ostrel16::MemoryTendonMaster> makeMaster()
{
    auto m = std::make_shared<Ostrel16::MemoryTendonMaster>();
    m->add(strandSeries(1, QStringLiteral("φ15.2"), 15.2, 261.0, 222.0));
    m->add(strandSeries(0, QStringLiteral("φ12.7"), 12.7, 183.0, 156.0));
    m->add(barSeries());
    return m;
}

// The worked example of the slope anchors, SI units: Pr = 300 kN/m, a = 3.0 m, m = 2,
// α = 30°, θ = 25°, tan φ = tan 15°, both effects, no planned safety factor, rank A (normal),
// τ = 0.6 N/mm², Fs = 2.5, the tendons' own drilling diameters; one registered specification,
// φ15.2 strands.
inline AncDesignRecord exampleRecord()
{
    AncDesignRecord r;
    Ostrel16::AncCalc().ResetRecord(r);
    r.setPr(1, 300.0f);
    r.setHorizontalSpacing(3.0f);
    r.setRows(2);
    r.setInclination(30.0f);
    r.setInclinationEnd(30.0f);
    r.setInclinationPitch(1.0f);
    r.setSlipGradient(25.0f);
    r.setTanPhi(static_cast<float>(std::tan(15.0 * std::numbers::pi / 180.0)));
    r.setPullEffect(1);
    r.setTighteningEffect(1);
    r.setFormulaKind(1);
    r.setAnchorRank(AncDesignRecord::kRankANormal);
    r.setSkinFriction(1, 0.6f);
    r.setSafetyFactor(2.5f);
    r.setTendonCount(1);
    r.setTendonGroup(0, 1);
    r.setTendonMethod(0, 10);
    r.setTendonType(0, 1);
    return r;
}

// An engine over the test master, in SI units.
inline std::unique_ptr<Ostrel16::AncCalc> makeEngine()
{
    auto e = std::make_unique<Ostrel16::AncCalc>();
    e->SetMaster(makeMaster());
    e->SetUnitFlag(1);
    return e;
}

// Runs one case with the check arguments the program uses (first 0, second 1).
inline void runCase(Ostrel16::IAncCalc& engine, AncDesignRecord& r)
{
    int16_t arg1 = 0, arg2 = 1;
    Ostrel16::CheckSet checks;
    engine.CalculateCase(r, arg2, arg1, checks);
}

// The results of the last case.
inline std::vector<KekkaRecord> results(const Ostrel16::IAncCalc& engine)
{
    std::vector<KekkaRecord> out(static_cast<size_t>(engine.ResultCount()) + 1);
    engine.GetResults(out);
    out.resize(static_cast<size_t>(engine.ResultCount()));
    return out;
}

} // namespace anchortest
