// Steel wales of earth-retaining anchors: a continuous beam over the anchors.
#include "engines/reaction/design.h"
#include "platform/angles.h"

#include <algorithm>
#include <cmath>

namespace Pavek16 {

// The first section in list order that passes both stress checks wins, so the order of
// steelSections() decides the choice.
WaleChoice designWale(const WaleRequest& r, const HanData& data)
{
    WaleChoice result;
    // Written as a negation so that NaN is refused too, before the division by the spacing.
    if (!(r.spacing > 0))
        return result;
    const int spans = std::max(1, r.spans);
    const double overhang = std::max(0.0, r.overhang);
    // A positive load is taken as given; otherwise td times the cosine of its inclination is
    // spread over the spacing: 300 at 0° over 2 gives 150.
    const double w = r.load > 0 ? r.load : r.td * std::cos(angles::DegToRad(r.inclination)) / r.spacing;
    result.load = w;
    if (!(w > 0))
        return result;

    BeamModel m;
    m.length = 2 * overhang + spans * r.spacing;
    m.EI = 1; // one section all along: the moments do not depend on its stiffness
    m.uniform = w;
    for (int i = 0; i <= spans; ++i)
        m.supports.push_back(overhang + i * r.spacing);
    const BeamResult beam = solveBeam(m);
    if (!beam.ok)
        return result;
    result.moment = beam.maxMoment;
    result.shear = beam.maxShear;

    const int members = std::max(1, r.members);
    int position = 0;
    for (const SteelSection& s : data.steelSections()) {
        // Counted before the skip below, so it stays the 1-based place in the full list.
        ++position;
        const double Z = s.Zx * 1e3 * members;                   // mm³
        const double Aw = (s.H - 2 * s.t2) * s.t1 * members;     // mm²
        if (!(Z > 0) || !(Aw > 0))
            continue;
        const double sigma = result.moment * 1e6 / Z;
        const double tau = result.shear * 1e3 / Aw;
        // Stored before the check: when no section passes, the result keeps the last usable one
        // and its stresses, with found false.
        result.section = &s;
        result.position = position;
        result.sigma = sigma;
        result.tau = tau;
        if (sigma <= r.allowBending && tau <= r.allowShear) {
            result.found = true;
            return result;
        }
    }
    result.found = false;
    return result;
}

} // namespace Pavek16
