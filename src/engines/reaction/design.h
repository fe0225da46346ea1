#pragma once
// The structural design of one reaction body, on plain values.
//
// HanCalc reads the design record, the fit record and the section objects into these
// structures, calls one design function and writes the answer back. Lengths of the geometry
// in m, section sizes in mm, forces in kN, ground values in kN/m² and kN/m³.
#include "engines/reaction/beam.h"
#include "engines/reaction/handata.h"
#include "engines/reaction/rccheck.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Pavek16 {

// Everything the design takes from the design record and the performance coefficients.
struct DesignBasis {
    double k = 0;            // modulus of subgrade reaction, kN/m³
    double E = 0;            // elastic modulus of the beam concrete, kN/m²
    bool bearingUsed = false;
    double qa = 0;           // allowable bearing of the ground, kN/m²
    double qu = 0;           // ultimate bearing of the ground (RC pressure plates), kN/m²
    bool limitState = false; // limit-state design of the frames instead of allowable stresses
    AllowableValues allowable;   // N/mm²
    LimitStateValues limit;      // N/mm²
    double loadFactor = 1;       // γf on the anchor force, ultimate
    double serviceLoadFactor = 1;
    double analysisFactor = 1;   // γa
    double serviceAnalysisFactor = 1;
    double permanentShare = 1;   // share of the anchor force that is permanent (crack checks)
    int rebarLengthMethod = 0;   // 0: effective depth given; 1: from the centre cover
    bool stirrupsIgnored = false;
    double plateWidth = 0;       // u, side of the anchor's bearing plate, mm
    double boxOut = 0;           // D1, diameter of the box-out at the anchor head, mm
    int kasouhariType = 0;       // virtual beam width formula 0 to 7
    int kasouhariLimit = 0;      // 0: limited by the member sizes, 1: not limited
    int largeDrill = 0;          // 1: drilling diameter 100 mm or more
};

// One candidate section of a site frame (a section with its use flag -1).
struct Candidate {
    int position = 0;         // 1-based position in the section list
    double width = 0;         // mm (frames, cross blocks)
    double height = 0;        // mm: beam height or plate thickness
    int bars = 0;             // bars per face (frames, cross blocks) / bar pitch mm (plates)
    double centreCover = 0;   // mm
    double depth = 0;         // mm, effective depth when given directly
    int rebarMin = 0, rebarMax = 0, barsMax = 0;
    bool stirrups = false;
    int stirrupBar = 0, legs = 2;
    double pitchMin = 0, pitchMax = 0;
};

// The geometry of a frame or continuous-plate group.
struct FrameGeometry {
    double vp = 0, a = 0;         // vertical and horizontal spacing, m
    int tateSpans = 0, yokoSpans = 0;
    double upper = 0, left = 0;   // overhangs, m
    double lower = 0, right = 0;
};

// Why a design cannot be computed: a wrong input, not a failed check.
enum class InputFault : uint8_t {
    None,
    TdMissing,         // Td is 0
    TdInvalid,         // Td negative or not a number
    SpacingInvalid,    // an anchor spacing negative, not a number, or 0 between two anchors
    SpansInvalid,      // a negative span count or more anchors than a beam may carry
    OverhangInvalid,   // an overhang negative or not a number
    SizeInvalid,       // a size of the body 0, negative or not a number
    SubgradeInvalid,   // modulus of subgrade reaction k not positive
    ElasticityInvalid, // elastic modulus E not positive
    BearingInvalid,    // the allowable ground bearing is used but not positive
    LimitStateInvalid, // a material value or safety factor of the limit-state check unset or not finite
    NoSection,         // no candidate section can be checked (none ticked, or none with a size)
};
// The reason reported for a fault ("" for None).
QString faultText(InputFault fault);
// Where the program gives the value of a fault ("" for None): the window and the item.
QString faultPlace(InputFault fault);

// The section found (or, when none passes, the closest try).
struct SectionChoice {
    bool found = false;
    InputFault fault = InputFault::None; // set when the design cannot be computed
    const Candidate* candidate = nullptr;
    int bars = 0;                   // bars per face / in the virtual width
    const RebarSize* bar = nullptr;
    const RebarSize* stirrup = nullptr;
    int legs = 0;
    double pitch = 0;               // stirrup pitch, mm
    double width = 0;               // mm: beam width or virtual beam width
    double height = 0;              // mm
    double cover = 0;               // mm, to the bar centres
    double depth = 0;               // mm, effective depth
    double moment = 0;              // kN·m
    double shear = 0;               // kN
    double pressure = 0;            // kN/m²
    double beta = 0;                // 1/m
    double share = 0;               // the vertical beam's part of the anchor force (central crossing)
    double deflection = 0;          // m
    CheckList checks;
};

// The candidate sections of a section list: those with use flag -1, in order.
class DanmenList;
std::vector<Candidate> candidatesOf(const DanmenList& list);
// The same into `out` (cleared first; its storage is kept for the next call).
void candidatesOf(const DanmenList& list, std::vector<Candidate>& out);

// b of the eight virtual beam width formulas (u + d, u + 2d, u + h, u + 2h, d, 2d, h, 2h),
// all in mm; an unknown formula gives 0.
double virtualWidth(int type, double u, double d, double h);

// The virtual widths (mm) of a flat block V × H (m) carrying its vertical (bv) and its
// horizontal (bh) cantilever. With the limit option 0 both are at most twice the shorter
// one-side edge length; neither is wider than the block across it.
void blockVirtualWidths(double V, double H, double u, double d, double h, int type, int limit, double& bv, double& bh);
// The virtual widths (mm) of the vertical (bv) and horizontal (bh) strip of a continuous
// plate. With the limit option 0 a strip is at most the spacing across it (distributed
// load) and at most twice the shorter overhang beside it (concentrated load).
void plateVirtualWidths(const FrameGeometry& g, double u, double d, double h, int type, int limit, double& bv,
                        double& bh);

struct DesignScratch;

// Frames (types 1, 2): beams on the elastic foundation in both directions.
SectionChoice designFrame(const FrameGeometry& g, double td, const DesignBasis& basis,
                          const std::vector<Candidate>& candidates, const HanData& data);
// Continuous plate (type 5): strips of the virtual beam width in both directions.
SectionChoice designContinuousPlate(const FrameGeometry& g, double td, const DesignBasis& basis,
                                    const std::vector<Candidate>& candidates, const HanData& data);
// Flat block (type 3) of V × H metres.
SectionChoice designFlatBlock(double V, double H, double td, const DesignBasis& basis,
                              const std::vector<Candidate>& candidates, const HanData& data);
// Cross block (type 4) of arms V and H metres long.
SectionChoice designCrossBlock(double V, double H, double td, const DesignBasis& basis,
                               const std::vector<Candidate>& candidates, const HanData& data);
// The same designs working in the lists of `scratch` (the engine's, kept from one fit to the
// next, so that the fits of a search allocate nothing once the lists have grown).
SectionChoice designFrame(const FrameGeometry& g, double td, const DesignBasis& basis,
                          const std::vector<Candidate>& candidates, const HanData& data, DesignScratch& scratch);
SectionChoice designContinuousPlate(const FrameGeometry& g, double td, const DesignBasis& basis,
                                    const std::vector<Candidate>& candidates, const HanData& data,
                                    DesignScratch& scratch);
SectionChoice designFlatBlock(double V, double H, double td, const DesignBasis& basis,
                              const std::vector<Candidate>& candidates, const HanData& data, DesignScratch& scratch);
SectionChoice designCrossBlock(double V, double H, double td, const DesignBasis& basis,
                               const std::vector<Candidate>& candidates, const HanData& data, DesignScratch& scratch);

// The grid of a frame-like group under a unit force at every anchor: one vertical beam per
// column of anchors and one horizontal beam per row, each free at its ends on the elastic
// foundation; at every crossing the anchor force divides between the two beams so that both
// settle alike there (the beams' torsion is not taken into account).
struct GridSolution {
    bool ok = false;
    double share = 0.5;             // the vertical beam's part of the force at the central crossing
    BeamExtremes vertical;          // over every vertical beam, per kN of anchor force
    BeamExtremes horizontal;        // over every horizontal beam
    double minAnchorDeflection = 0; // the smallest settlement of a crossing, m per kN
    double maxDeflection() const
    {
        return vertical.maxDeflection > horizontal.maxDeflection ? vertical.maxDeflection
                                                                 : horizontal.maxDeflection;
    }
};
// The most anchors one beam of a grid may carry (our own bound against absurd inputs).
constexpr int kMaxGridAnchors = 200;
// Solves the grid of the group, each beam family with its k·B (kN/m²) and E·I (kN·m²).
GridSolution solveGrid(const FrameGeometry& g, double kBv, double EIv, double kBh, double EIh);

namespace detail {
// One arrangement of main bars to try: a count and a size, in the order of their steel area.
struct RebarTry {
    int bars = 0;
    const RebarSize* bar = nullptr;
    double area = 0;
};
// A grid solved for a section size of a frame (B × H in m).
struct SolvedGrid {
    double B = 0, H = 0;
    GridSolution grid;
};
} // namespace detail

// The working lists of a design: the bar arrangements and stirrup pitches of the section
// being tried and the grids solved for the section sizes of the fit. Each design clears
// them (their storage stays); one object serves one design at a time.
struct DesignScratch {
    std::vector<detail::RebarTry> tries;
    std::vector<double> pitches;
    std::vector<detail::SolvedGrid> grids;
};

// RC pressure plate of side x (m). Its cantilevers are bent over a virtual width as the flat
// block's: b = u + 2h (u the base plate side), the base plate's force spread at 45° through
// the thickness to both sides, at most the side x.
constexpr int kRcPlateWidthFormula = 3;
struct RcPlateChoice {
    bool found = false;
    InputFault fault = InputFault::None;
    const RcPlateStandard* standard = nullptr;
    const RebarSize* bar = nullptr;
    const BasePlate* basePlate = nullptr;
    int bars = 0;
    double pressure = 0;
    double width = 0;            // b, the width carrying the bending stresses, mm
    double moment = 0;           // kN·m
    double shear = 0;            // kN
    CheckList checks;
};
RcPlateChoice designRcPlate(double x, double td, const DesignBasis& basis, const HanData& data);

// Bought products.
struct ProductRequest {
    int typeCode = 0;
    int shape = -1;              // the type's shape code chosen in the record; -1 = any
    double room = 0;             // twice the smallest room, m
    double vSpace = 0, hSpace = 0;
    double maxV = 0, maxH = 0;   // largest sides that fit
    int haichiType = 0;          // 0 largest, 1 smallest, 2 largest within the clearances
    double td = 0;
    bool minSizeUse = false;
    double minSize = 0;          // cm
    bool noneHaichi = false;
    bool semiSquare45 = false;
    bool minByAnchorForce = false;
};
struct ProductChoice {
    bool found = false;
    InputFault fault = InputFault::None;
    int resultCode = 0;          // 1 no room, 2 none carries, 3 none placeable
    const Product* product = nullptr;
    double extentV = 0, extentH = 0; // footprint along the slope and across, m
    double pressure = 0;
    bool tilted = false;
};
ProductChoice chooseProduct(const ProductRequest& r, const DesignBasis& basis, const HanData& data);
// Extent of a product (square side for both directions when tilted 45°).
void productExtent(const Product& p, bool tilted, double& v, double& h);

// Steel wale: continuous beam over the anchors.
struct WaleRequest {
    double td = 0;            // kN per anchor
    double spacing = 0;       // m
    double inclination = 0;   // degrees
    double load = 0;          // uniform earth-pressure reaction kN/m; 0 = from the anchor force
    int spans = 0;
    double overhang = 0;      // m
    int members = 1;
    double allowBending = 0;  // N/mm²
    double allowShear = 0;    // N/mm²
};
struct WaleChoice {
    bool found = false;
    const SteelSection* section = nullptr;
    int position = 0;         // 1-based in the steel list
    double load = 0;          // kN/m
    double moment = 0;        // kN·m
    double shear = 0;         // kN
    double sigma = 0;         // N/mm²
    double tau = 0;           // N/mm²
};
WaleChoice designWale(const WaleRequest& r, const HanData& data);
// The wale of the earth-retaining anchors: one section, continuous over three equal spans
// between the anchors, without overhangs.
inline constexpr int kWaleSpans = 3;
inline constexpr int kWaleMembers = 1;

} // namespace Pavek16
