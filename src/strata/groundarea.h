#pragma once
// Pieces of ground and the areas they share, measured with GEOS: what a recognition of the layers
// compares with the ground of earlier layers (strata/layercarry.h). A piece is immutable; copies
// share it. The program does not link GEOS: its library is loaded when the first piece is made,
// so that a start that compares no ground never loads it.
#include "model/sectionstate.h"

#include <memory>
#include <optional>
#include <vector>

struct GEOSGeom_t;

namespace strata {

// Whether the geometry library is loaded (loading it on this first call): false when it is
// missing, and every piece is then one it could not make.
bool GroundGeometryLoaded();

class GroundShape {
public:
    // No ground.
    GroundShape() = default;
    // The ground inside the rings (their union). Each ring is closed by its first point; a ring
    // that reaches into a hole by a cut and back (as the bridge library gives a layer around a
    // lens) is read as that ring with its hole.
    static GroundShape FromRings(const std::vector<std::vector<ZahyouPoint>>& rings);

    // A piece the geometry library could not make (an operation on it failed): no ground to
    // compare, which is never taken as no ground. Every operation on it fails too.
    static GroundShape FailedShape();
    bool Failed() const { return failed_; }

    bool Empty() const;
    double Area() const; // m²
    GroundShape Intersection(const GroundShape& other) const;
    GroundShape Difference(const GroundShape& other) const;
    GroundShape Union(const GroundShape& other) const;
    // The part at or above the elevation y.
    GroundShape Above(double y) const;
    // The area in one of the two and not in the other, m².
    double SymmetricDifferenceArea(const GroundShape& other) const;
    // The highest point of its outline (the leftmost of those); none when empty.
    std::optional<ZahyouPoint> Highest() const;
    // Whether the point lies inside or on it.
    bool Holds(const ZahyouPoint& p) const;

private:
    explicit GroundShape(std::shared_ptr<GEOSGeom_t> g) : g_(std::move(g)) {}
    // The result of an operation of the library: failed when it made none.
    static GroundShape made(std::shared_ptr<GEOSGeom_t> g, bool failed);
    std::shared_ptr<GEOSGeom_t> g_;
    bool failed_ = false;
};

} // namespace strata
