// RC pressure plates (type 6) and bought pressure plates (types 7 and above).
#include "engines/reaction/designcommon.h"
#include "platform/angles.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pavek16 {

RcPlateChoice designRcPlate(double x, double td, const DesignBasis& basis, const HanData& data)
{
    RcPlateChoice best;
    best.fault = detail::forceFault(td);
    if (best.fault == InputFault::None)
        best.fault = detail::sizeFault(x);
    if (best.fault == InputFault::None)
        best.fault = detail::bearingFault(basis);
    const double hole = basis.largeDrill != 0 ? 0.20 : 0.15; // sleeve through the plate, m
    const double area = x * x - angles::kPi * hole * hole / 4;
    if (best.fault == InputFault::None && !(area > 0))
        best.fault = InputFault::SizeInvalid;
    if (best.fault != InputFault::None)
        return best;
    // The base plate: the smallest whose rated force carries Td.
    const BasePlate* bp = nullptr;
    double largestRating = 0;
    for (const BasePlate& p : data.basePlates()) {
        largestRating = std::max(largestRating, p.maxTd);
        if (p.maxTd >= td && (!bp || p.side < bp->side))
            bp = &p;
    }
    const double q = td / area;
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
        // Ground bearing against the allowable bearing, as every body of the engine.
        if (basis.bearingUsed)
            trial.checks.add(CheckKind::Bearing, q, basis.qa);
        else
            trial.checks.addUnchecked(CheckKind::Bearing, q);
        if (!bp) {
            trial.checks.add(CheckKind::BasePlate, td, largestRating); // no base plate carries the force
        } else {
            const double h = st->thickness * 1000;
            const double d = h - st->centreCover;
            if (!(d > 0))
                continue;
            // The cantilever from the base plate edge, loaded over the whole side x, bent over
            // the virtual width b = bp + 2h (at most the side), as a flat block.
            const double l = std::max(0.0, (x - bp->side / 1000) / 2);
            trial.moment = q * x * l * l / 2;
            trial.shear = q * x * std::max(0.0, l - h / 2000); // at h/2 from the base plate
            trial.width = std::min(virtualWidth(kRcPlateWidthFormula, bp->side, d, h), x * 1000);
            const RcSection s = detail::plateStrip(trial.width, h, d, st->centreCover, *bar, st->pitch);
            checkAllowable(s, trial.moment * 1e6, trial.shear * 1e3, basis.allowable, trial.checks);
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
    result.fault = detail::forceFault(r.td);
    if (result.fault == InputFault::None)
        result.fault = detail::bearingFault(basis);
    if (result.fault != InputFault::None) {
        result.resultCode = 2; // nothing can be said to carry the force
        return result;
    }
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
