#pragma once
// The reaction body of the single anchor design: what the reaction-body calculation of the main
// window (「反力体計算」, also through 「反力体計算へ」 of its settings) needs from the design the
// engineer made in 「アンカー工計算」, as the range window's hand-over gives it from a searched
// pattern.
//
// The single design gives the rows, the horizontal spacing a, the design anchor force and, when
// 「縦間隔を指定」 is ticked, the vertical spacing. The rest comes from the conditions (配置条件),
// as the search takes it: the vertical spacing (縦間隔: fixed, or a factor × a), the spans of a
// horizontal beam, the overhangs of frames and continuous plates (fixed or a factor × the
// spacing; half the spacings under 「張出し長をアンカー間隔の1/2とする」) and the block sizes
// (given lengths, or the spacings less the clearances; the block as large as the spacings where
// the conditions grow it by the bearing capacity).
//
// The heading of the reaction-body report (反力体設計計算書) names the anchor it was designed for:
// the method (アンカー工法), tendon, inclination, drilling diameter and slope gradient, as the road
// that handed the body over recorded them, on every road and after a reopening.
#include "records/designrecords.h"

#include <QString>

#include <cstdint>

class Design;
class KekkaRecord;

namespace Pavek16 {
class HanReportInfo;
}

namespace singlebody {

// The vertical spacing of the single design: the given one when `given`, else the conditions'
// 縦間隔 for the horizontal spacing `a`.
double VerticalSpacing(const Design& d, double a, bool given, double givenSpacing);

// Fills the reaction-body record's span counts, spacings, overhangs or block halves for the
// record's type from `rows` anchor rows at the horizontal spacing `a` and the vertical spacing
// `vp`, and forgets a section handed over earlier (the calculation designs one). Products and
// the RC pressure plate keep their own values.
void FillGeometry(const Design& d, HanDesignRecord& han, int16_t rows, double a, double vp);

// The heading of the reaction-body report from one designed anchor.
struct AnchorHeading {
    QString method;       // アンカー工法
    QString tendon;       // テンドン
    double inclination = 0; // °
    bool inclinationKnown = true;
    int drillDiameter = 0;  // mm
    QString gradient;       // 法勾配 (HeadingOfDesign only)
};
// The heading of a result as the result list shows it (the drilling diameter the conditions fix,
// else the pattern's).
AnchorHeading HeadingOf(const Design& d, const KekkaRecord& k);
// The heading of the design chosen in the anchor engine's last run (its method and tendon as
// the run's results give them), designed at `inclination` with `drillDiameter`; `method` when
// the run has no chosen result.
AnchorHeading ChosenHeading(const Design& d, const QString& method, double inclination, int drillDiameter);
// Writes the heading into the report data (the slope gradient is the caller's).
void SetReportHeading(Pavek16::HanReportInfo& info, const AnchorHeading& h);

// Records the anchor of the slope body that a road has just handed over into the reaction-body
// records (Design::SlopeBodyAnchor; its tendon as the slope-anchor group of HanAuxInput now
// holds it): the single design's, designed at `inclination` with `drillDiameter` on slope
// range 1, or the pattern `k` of a search on the slope range `range` (0 to 9), at the pattern's
// inclination with the drilling diameter the result list shows (HeadingOf).
void RecordSingleDesignAnchor(Design& d, double inclination, int drillDiameter);
void RecordRangeAnchor(Design& d, const KekkaRecord& k, int16_t range);
// The heading of the slope body as the project's own (saved) records hold it, whatever ran
// before and after an open: nothing without a slope-anchor tendon in the reaction-body records;
// else the method of a slope anchor and, from the anchor recorded with the body, its tendon
// (named from the anchor engine's master), inclination, drilling diameter and the gradient of
// its slope range. A project saved without a recorded anchor (by an earlier version) gives the
// tendon of the records and the gradient the slope ranges share; the inclination and drilling
// diameter stay empty (inclinationKnown false, diameter 0) rather than guessed.
AnchorHeading HeadingOfDesign(const Design& d);
// The heading of the steel wale's report as the project's records hold it: when the records were
// taken over from the earth-retaining anchors (their tendon codes recorded with them), the method
// of an earth-retaining anchor, the tendon those codes name in the anchor engine's master, and
// the inclination and drilling diameter taken over with the wale; else an empty heading.
AnchorHeading RetainingHeadingOfDesign(const Design& d);

// Makes the heading of the reaction-body report from the project's records before the report is
// made (HeadingOfDesign), on every road and after every open: the process that saved a project
// and a program that opens it print the same heading, and the range window's report of a range
// prints the heading that the main window's report of the body handed over from it prints.
// Makes the report data when there is none.
void MakeReportHeading(Design& d);

} // namespace singlebody
