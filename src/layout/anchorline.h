#pragma once
// The anchor line of one row (Trace_AnchorLine): from the head on the ground line, at the
// inclination of the case, down into the hill through the slip surface to the anchorage
// ground lengthened by the insertion allowance. A row traced to the end is recorded at index
// RowsPlaced (head point, slip angle, free length before rounding) and counted; a row that
// misses the slip surface or the anchorage ground is not counted, and the caller sets the
// engine's ErrorCode to 4 ("配置不可1").
#include "layout/casework.h"

namespace layout {

// The outcome of one trace.
enum class TraceResult { Traced, NoSlipCrossing, NoAnchorageCrossing, RowsFull };

// Trace_AnchorLine: `angle` is α when the slope falls towards −x, 180 − α when it falls
// towards +x; `alpha` is the inclination of the case (the arc tests use it). Writes
// AnchorAngle for every call, the slip crossing when one is found, and the row only when it
// is traced to the end.
TraceResult Trace_AnchorLine(CaseWork& w, const SectionLines& lines, double alpha, const PointXY& head, double angle);

// The anchorage-ground points of `lines` for its allowance and YotyouType and the boxes of
// both lines' pieces (done once per search by PrepareSectionLines; again whenever the pieces
// change: a trace whose lines have another number of points than the boxes tests every piece
// by its own box).
void PrepareAnchoragePoints(SectionLines& lines);

} // namespace layout
