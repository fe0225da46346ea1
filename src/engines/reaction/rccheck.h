#pragma once
// Checks of reinforced-concrete members of the reaction bodies.
//
// Allowable-stress design (road bridge practice): a rectangular section with the same bars
// on both faces, cracked, modular ratio n = 15; bending compression of the concrete,
// tension of the bars, mean shear stress (with shear reinforcement above τa1), bond, and
// punching shear around the bearing plate.
//
// Limit-state design (concrete standard practice): balanced reinforcement ratio, flexural
// capacity, diagonal compression failure of the web, shear capacity, flexural crack width
// and stress of the shear reinforcement under permanent load.
//
// Every check compares a demand with its limit (demand ≤ limit passes). Units inside: N, mm.
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>

namespace Pavek16 {

// The check items the engine reports, with the names the result explanations use.
enum class CheckKind : uint8_t {
    BalancedRatio,       // "釣合い鉄筋比"
    FlexuralSafety,      // "曲げの安全性"
    DiagonalCompression, // "斜め圧縮破壊"
    ShearSafety,         // "せん断の安全性"
    FlexuralCrack,       // "曲げひび割れ"
    ShearCrack,          // "せん断ひび割れ"
    Compression,         // "圧縮応力"
    ShearStress,         // "せん断応力"
    Bond,                // "付着応力"
    RebarTension,        // "引張応力（鉄筋）"
    Punching,            // "押抜きせん断応力"
    Bearing,             // "地盤支持力"
    BasePlate,           // "ベースプレート": Td against the largest rated force of the base plates
    SteelBending,        // "曲げ応力（鋼材）"
    SteelShear,          // "せん断応力（鋼材）"
    ShearRebarStress,    // "引張応力（せん断補強鉄筋）": σw of the stirrups where they carry shear
};

QString checkName(CheckKind kind);

struct CheckItem {
    CheckKind kind = CheckKind::Compression;
    double demand = 0;
    double limit = 0;
    bool checked = true; // false: reported as not checked (no limit applies); never a failure
    bool stress = false; // the shear-crack check as the stress of the shear reinforcement (N/mm²)
    bool ok() const { return !checked || demand <= limit * (1 + 1e-9); }
    double ratio() const
    {
        if (!checked)
            return 0;
        if (!(demand == demand) || !(limit == limit)) // not a number never comes close
            return 1e9;
        return limit > 0 ? demand / limit : (demand > 0 ? 1e9 : 0);
    }
};

// The unit in which an item's demand and limit are shown, and the factor from the engine's
// values (N, mm) to it: stresses N/mm², forces kN, moments kN·m, the ground pressure kN/m²,
// crack widths mm; the reinforcement ratio has none.
struct CheckUnit {
    const char* text; // UTF-8, "" for none
    double scale;
};
CheckUnit checkUnit(CheckKind kind, bool stress);

// A short list of checks without heap allocation.
class CheckList {
public:
    static constexpr int kCapacity = 24;
    void clear() { count_ = 0; }
    void add(CheckKind kind, double demand, double limit)
    {
        if (count_ < kCapacity)
            items_[static_cast<size_t>(count_++)] = {kind, demand, limit, true};
    }
    // An item whose demand and limit are stresses (N/mm²) where its kind compares forces.
    void addStress(CheckKind kind, double demand, double limit)
    {
        if (count_ < kCapacity)
            items_[static_cast<size_t>(count_++)] = {kind, demand, limit, true, true};
    }
    // An item reported with its demand but not checked (no limit applies).
    void addUnchecked(CheckKind kind, double demand)
    {
        if (count_ < kCapacity)
            items_[static_cast<size_t>(count_++)] = {kind, demand, 0, false};
    }
    int count() const { return count_; }
    const CheckItem& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
    bool ok() const
    {
        for (int i = 0; i < count_; ++i)
            if (!items_[static_cast<size_t>(i)].ok())
                return false;
        return true;
    }
    // The first failing item, nullptr when all pass.
    const CheckItem* firstFailure() const
    {
        for (int i = 0; i < count_; ++i)
            if (!items_[static_cast<size_t>(i)].ok())
                return &items_[static_cast<size_t>(i)];
        return nullptr;
    }
    // The largest demand / limit ratio.
    double worstRatio() const
    {
        double r = 0;
        for (int i = 0; i < count_; ++i)
            r = std::max(r, items_[static_cast<size_t>(i)].ratio());
        return r;
    }
    bool has(CheckKind kind) const
    {
        for (int i = 0; i < count_; ++i)
            if (items_[static_cast<size_t>(i)].kind == kind)
                return true;
        return false;
    }
    bool failed(CheckKind kind) const
    {
        for (int i = 0; i < count_; ++i)
            if (items_[static_cast<size_t>(i)].kind == kind && !items_[static_cast<size_t>(i)].ok())
                return true;
        return false;
    }

private:
    std::array<CheckItem, kCapacity> items_{};
    int count_ = 0;
};

// A rectangular RC section with the same bars on both faces. mm, mm², N/mm².
struct RcSection {
    double b = 0;          // width carrying the stresses
    double h = 0;          // depth
    double d = 0;          // effective depth
    double cover = 0;      // distance of the bar centres from the face (h − d)
    double As = 0;         // tension bars
    double AsC = 0;        // compression bars (same on both faces: = As)
    int bars = 0;          // number of tension bars
    double barDia = 0;     // nominal diameter
    double perimeter = 0;  // sum of the perimeters of the tension bars
    double Aw = 0;         // area of one set of shear reinforcement (all legs); 0 = none
    double s = 0;          // pitch of the shear reinforcement
};

// Cracked elastic section under M (N·mm): neutral axis x, second moment I, stresses.
struct ElasticStresses {
    double x = 0;
    double I = 0;
    double sigmaC = 0;
    double sigmaS = 0;
    double z = 0; // lever arm I / (n (d − x) As)
};
ElasticStresses crackedStresses(const RcSection& s, double M, double n);

struct AllowableValues {
    double compression = 0; // σca
    double shear = 0;       // τa1
    double shearMax = 0;    // τa2
    double punching = 0;    // τpa
    double bond = 0;        // τ0a
    double tension = 0;     // σsa
    double modular = 15;    // n
};

// Bending (M, N·mm), shear (S, N): "圧縮応力", "引張応力（鉄筋）", "せん断応力" (the mean shear
// stress of the concrete), with stirrups above τa1 "引張応力（せん断補強鉄筋）", "付着応力".
void checkAllowable(const RcSection& s, double M, double S, const AllowableValues& a, CheckList& out);
// Punching around a square bearing plate of side u (mm): the force P (N) through the
// perimeter 4·(u + d) at d/2 from the plate.
void checkPunching(double P, double u, double d, double tpa, CheckList& out);

struct LimitStateValues {
    double fck = 0;        // design standard strength f'ck
    double Ec = 0;         // N/mm²
    double fyk = 0;        // main bars
    double Es = 0;
    double fwyk = 0;       // shear reinforcement
    double k1 = 1;         // surface shape of the bars
    double k2 = 1;         // quality of the concrete
    double shrinkage = 0;  // ε'csd (strain, not ×10⁻⁶)
    double crackFactor = 0.005; // wa = factor × c
    double stirrupLimit = 0;    // σwa for the shear crack check
    double gammaC = 1.3, gammaS = 1.0;     // material factors, ultimate
    double gammaBBending = 1.1, gammaBShear = 1.3, gammaBWeb = 1.3, gammaBStirrup = 1.1; // member factors
    double gammaI = 1.0, gammaIService = 1.0; // structure factors
    bool valid = true;     // false when a value or factor is missing: no design can be computed
};

// The section forces of a limit-state check, N·mm and N.
struct LimitStateForces {
    double Md = 0, Vd = 0; // ultimate, with the load and analysis factors
    double Mp = 0, Vp = 0; // serviceability, the permanent part
    double Vs = 0;         // serviceability, permanent and variable together (Vs ≥ Vp)
};

void checkLimitState(const RcSection& s, const LimitStateForces& f, const LimitStateValues& v, CheckList& out);

// The stress of the shear reinforcement for the shear-crack check (N/mm²), vertical stirrups:
//     σwpd = (Vs − kr·Vcd)·s/(Aw·z) · (Vp + Vcd)/(Vs + Vcd),  kr = 0.5,
// Vp the permanent and Vs the whole serviceability shear (Vs = Vpd + Vrd), Vcd the shear
// capacity of the section without shear reinforcement with γb = 1 (N), z = d/1.15 (mm).
double shearCrackStirrupStress(double Vp, double Vs, double Vcd, double Aw, double s, double z);

} // namespace Pavek16
