// RC pressure plates (type 6) and bought pressure plates (types 7 and above).
#include "engines/reaction/designcommon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Pavek16 {

RcPlateChoice designRcPlate(double x, double td, const DesignBasis& basis, const HanData& data)
{
    RcPlateChoice best;
    if (!(x > 0))
        return best;
    // The base plate: the smallest whose rated force carries Td.
    const BasePlate* bp = nullptr;
    for (const BasePlate& p : data.basePlates())
        if (p.maxTd >= td && (!bp || p.side < bp->side))
            bp = &p;
    const double hole = basis.largeDrill != 0 ? 0.20 : 0.15; // sleeve through the plate, m
    const double area = x * x - std::numbers::pi * hole * hole / 4;
    if (!(area > 0))
        return best;
    const double q = td / area;
    // Bearing: the allowable bearing when it is used, and half the ultimate bearing.
    double qLimit = std::numeric_limits<double>::infinity();
    if (basis.bearingUsed)
        qLimit = basis.qa;
    if (basis.qu > 0)
        qLimit = std::min(qLimit, basis.qu / 2);
    if (std::isinf(qLimit))
        qLimit = 0; // without a bearing value the plate cannot be verified
    const ConcreteAllowable table = data.concreteFor(basis.limit.fck > 0 ? basis.limit.fck : 24);
    const double tpa = basis.allowable.punching > 0 ? basis.allowable.punching : table.punching;

    std::vector<const RcPlateStandard*> standards;
    for (const RcPlateStandard& s : data.rcPlates())
        standards.push_back(&s);
    std::stable_sort(standards.begin(), standards.end(),
                     [](const RcPlateStandard* a, const RcPlateStandard* b) { return a->thickness < b->thickness; });

    double bestRatio = std::numeric_limits<double>::infinity();
    for (const RcPlateStandard* st : standards) {
        const RebarSize* bar = data.rebar(st->bar);
        if (!bar || !(st->pitch > 0))
            continue;
        RcPlateChoice trial;
        trial.standard = st;
        trial.bar = bar;
        trial.basePlate = bp;
        trial.pressure = q;
        trial.bars = static_cast<int>(std::floor(x * 1000 / st->pitch)) + 1;
        trial.checks.add(CheckKind::Bearing, q, qLimit);
        if (!bp) {
            trial.checks.add(CheckKind::Compression, td, 0); // no base plate carries the force
        } else {
            const double h = st->thickness * 1000;
            const double d = h - st->centreCover;
            if (!(d > 0))
                continue;
            const double l = std::max(0.0, (x - bp->side / 1000) / 2);
            const double M = q * x * l * l / 2;
            const double S = q * x * std::max(0.0, l - h / 2000); // at h/2 from the base plate
            RcSection s;
            s.b = x * 1000;
            s.h = h;
            s.d = d;
            s.cover = st->centreCover;
            s.As = bar->area * s.b / st->pitch;
            s.AsC = s.As;
            s.bars = trial.bars;
            s.barDia = bar->diameter;
            s.perimeter = bar->perimeter * s.b / st->pitch;
            checkAllowable(s, M * 1e6, S * 1e3, basis.allowable, trial.checks);
            const double punch = td - q * std::pow((bp->side + d) / 1000, 2);
            checkPunching(punch * 1e3, bp->side, d, tpa, trial.checks);
        }
        if (trial.checks.ok()) {
            trial.found = true;
            return trial;
        }
        const double r = trial.checks.worstRatio();
        if (r < bestRatio) {
            bestRatio = r;
            best = trial;
        }
    }
    best.found = false;
    return best;
}

void productExtent(const Product& p, bool tilted, double& v, double& h)
{
    if (!tilted) {
        v = p.V;
        h = p.H;
        return;
    }
    // A plate turned by 45°: its diagonal, shortened by the cut corners.
    const double e = (p.V + p.H) / std::numbers::sqrt2 - std::numbers::sqrt2 * std::max(0.0, p.chamfer);
    v = e;
    h = e;
}

ProductChoice chooseProduct(const ProductRequest& r, const DesignBasis& basis, const HanData& data)
{
    ProductChoice result;
    const double tol = 1e-6;
    bool anyCarrier = false;
    bool roomOnly = false; // a carrier fits the spacings but not the room of the range
    const Product* chosen = nullptr;
    double chosenV = 0, chosenH = 0;
    bool chosenTilted = false;

    for (const Product* p : data.productsOf(r.typeCode)) {
        if (p->discontinued)
            continue;
        if (r.shape >= 0 && p->shape != r.shape)
            continue;
        const bool tilted = r.semiSquare45 && p->chamfer > 0;
        double v = 0, h = 0;
        productExtent(*p, tilted, v, h);
        if (r.minSizeUse && r.minSize > 0 && std::max(v, h) * 100 <= r.minSize + tol)
            continue;
        // Carrying: the allowable anchor force, and the ground bearing unless the smallest
        // shape is chosen by the anchor force alone.
        if (p->allowable + tol < r.td)
            continue;
        const double area = p->area > 0 ? p->area : p->V * p->H;
        const double q = area > 0 ? r.td / area : std::numeric_limits<double>::infinity();
        const bool byForceOnly = r.haichiType == 1 && r.minByAnchorForce;
        if (!byForceOnly && basis.bearingUsed && q > basis.qa + tol)
            continue;
        anyCarrier = true;
        if (!r.noneHaichi) {
            if (v > r.maxV + tol || h > r.maxH + tol) {
                if (v <= r.vSpace + tol && h <= r.hSpace + tol)
                    roomOnly = true;
                continue;
            }
        }
        const double size = v * h;
        const double chosenSize = chosenV * chosenH;
        const bool better = !chosen || (r.haichiType == 1 ? size < chosenSize - tol : size > chosenSize + tol);
        if (better) {
            chosen = p;
            chosenV = v;
            chosenH = h;
            chosenTilted = tilted;
            result.pressure = q;
        }
    }
    if (chosen) {
        result.found = true;
        result.product = chosen;
        result.extentV = chosenV;
        result.extentH = chosenH;
        result.tilted = chosenTilted;
        return result;
    }
    result.resultCode = !anyCarrier ? 2 : (roomOnly ? 1 : 3);
    return result;
}

} // namespace Pavek16
