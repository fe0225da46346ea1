#pragma once
// The working data of the case pipeline: the state of the case being computed (filled by
// the slope-range layout and the anchor line, completed per tendon specification by the
// search or the drawing of a case) and the slip-surface and anchorage-ground pieces the
// anchor lines are traced against. The results and their side tables are the design's
// (model/caseresults.h).
//
// Row arrays are fixed arrays of 101 entries (rows 0 to 100: a case has at most 101 rows);
// erasing one sets every entry to 0. Range arrays have 11 entries (slots 0 to 10, slot 10 is
// never laid out).
#include "geometry/mathmodule.h"
#include "layout/casetypes.h"
#include "links/trelinlink.h"
#include "records/ancrecords.h"
#include "strata/stratabottom.h"
#include "strata/unseenground.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDataTRELKekkaNoriList;
class Design;

namespace layout {

// kRowSlots, kRangeSlots, RowArray, RangeArray, RangeEndGap, RowSectionPair: layout/casetypes.h;
// the side tables of the results (AncRowFreeLengths, AncStrataLengths, HanPatternSpec):
// model/caseresults.h.
using ::AncRowFreeLengths;
using ::AncStrataLengths;
using ::HanPatternSpec;
inline constexpr int32_t kRowsBoxRed = 0x0000FF; // RGB(255, 0, 0) as a stored colour

// One row of the layout in placement order (HaichiWorkArrays): the head point, the face
// angle of the chord or ground segment the head lies on (degrees, one decimal) and the
// range slot.
struct HaichiWorkRecord {
    double X = 0;
    double Y = 0;
    double FaceAngle = 0;
    int16_t Slot = 0;
};

// The box of one slip or anchorage piece (a straight piece between its two points, an arc by
// its ends and the quadrant points it runs through) and the largest magnitude of its
// coordinates; a block holds the union of kPieceBlock consecutive pieces' boxes, straight and
// arc pieces apart. An anchor line passes over a whole block that lies beyond its reach
// before it looks at the pieces, so a trace costs about the same on lines of 400 points as on
// lines of 20. Open: a piece of the block has a coordinate that is no number (never passed over).
struct PieceBox {
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0, Scale = 0;
};
struct PieceBlock {
    PieceBox Straight, Arcs;
    bool HasStraight = false, HasArcs = false, Open = false;
};
inline constexpr int kPieceBlock = 16;
inline constexpr int kBlockGroup = 4; // blocks of a group: the boxes of 64 pieces
struct PieceBoxes {
    std::vector<PieceBox> Pieces; // piece i: between point i and i + 1
    std::vector<PieceBlock> Blocks;
    std::vector<PieceBlock> Groups; // the boxes of kBlockGroup blocks each
    int Points = -1; // the number of points the boxes were built for (-1: none built)
};

// The slip surface and the anchorage ground as the bridge library gives their draw pieces,
// with the slope directions the anchor line needs. Built once per search (or per drawn
// case) from the section.
struct SectionLines {
    links::TrelSegmentList Suberi;   // SuberimenSegment
    links::TrelSegmentList Teityaku; // TeityakuSegment
    int16_t SlopeDownRight = 0;      // IsSlopeDownRight: 1 when the slip surface falls towards +x
    int16_t TeityakuReversed = 0;    // IsLineReversed of the anchorage-ground line
    double PolygonBottom = 0;        // bottom Y of the stratum polygons (strata::StrataBottom)
    // The layer (0-based) of each stratum polygon of the case's bracket (StrataBracket::layers),
    // -1 for none; empty: polygon i is layer i.
    std::vector<int16_t> LayerOfPolygon;
    // Of each stratum polygon of the bracket, the ground no recognised layer holds
    // (StrataBracket::unseen): a row that drills it makes its result unpriced. Empty: none.
    std::vector<strata::UnseenPolygon> UnseenPolygons;
    // The insertion allowance in force (m) and how it is taken: 0 at right angles to the
    // anchorage-ground line, 1 along the anchor (YotyouType).
    double Allowance = 0;
    int16_t YotyouType = 0;
    // The anchorage-ground points the anchor lines are tested against: moved parallel by the
    // allowance to the side below the line for YotyouType 0, as stored for 1.
    std::vector<PointXY> AnchoragePoints;
    int16_t AnchorageCount = 0;
    // The boxes of the slip and anchorage pieces the anchor line passes over, built with the
    // anchorage points (PrepareAnchoragePoints; again whenever the pieces change).
    PieceBoxes SlipBoxes;
    PieceBoxes AnchorageBoxes;
    // True: the anchor line tries every piece with the exact crossing, also those that lie
    // wholly on one side of it (which are otherwise passed over). The results are the same;
    // a comparison of the two ways sets it.
    bool EveryPieceExactly = false;
    // The ground line's segments as the layout of a continuous range walks them, measured
    // once (PrepareSectionLines): entry i for the segment between ground points i and i + 1
    // (0-based), with its ends, its length and its face angle each way, rounded as the layout
    // rounds them. The layout takes an entry only while its ends are the points it walks.
    struct GroundSegment {
        PointXY From, To;
        double Length = 0;   // GetDistance, m
        double FaceUp = 0;   // face angle From → To, degrees to 0.1
        double FaceDown = 0; // face angle To → From
    };
    std::vector<GroundSegment> GroundSegments;
};

// The working data of the case being computed. The layout fills it, the search completes
// and clears it (rows indexed 0 to 100).
struct CaseWork {
    // ---- the case ----
    double CurA = 0;          // horizontal spacing a, m
    int16_t CurRows = 0;      // number of rows m
    double CurAlpha = 0;      // inclination α, degrees
    int16_t CurrentSpec = 0;  // index of the tendon specification being completed
    int16_t RowsPlaced = 0;   // rows the layout placed (traced to the end)
    double AnchorAngle = 0;   // direction of the anchor lines, radians
    int16_t HaichiDanCount = 0; // rows of the last computed case, kept for the reports
    // Fore colour of the section form's number-of-rows box after the layout (0x00BBGGRR):
    // kRowsBoxRed when fewer rows were placed than the case asks, else 0 (black).
    int32_t RowsBoxColor = 0;

    // ---- per row (layout order unless a search step sorts them) ----
    RowArray<PointXY> RowHeadPoints{};       // head point of each placed row
    RowArray<PointXY> RowHeadPointsSorted{}; // second copy: layout order kept
    // HaichiWork: total length La + lf, slip angle at the crossing (degrees), free length
    // (the geometric value on entry, the rounded value once a result is completed).
    RowArray<double> RowTotalLengths{};
    RowArray<double> RowSlipAngles{};
    RowArray<double> RowFreeLengths{};
    RowArray<HaichiWorkRecord> HaichiWorkArrays{};
    RowArray<int16_t> MinFreeFlags{}; // 1 when the row's free length was raised to the minimum
    // Section of the reaction body per row 1 to 100, entry 0 the default (written by the
    // fitting).
    RowArray<RowSectionPair> RowPositions{};
    // The free lengths the layout left (RowFreeLengths at the start of the case's results).
    RowArray<double> BaseFreeLengths{};
    // The slip angles follow their rows into the height order once per layout (at the first
    // result completed after it).
    bool SlipAnglesSorted = false;

    // ---- the slip-surface crossings of the case (θ) ----
    RowArray<PointXY> SlipCrossPoints{};
    int16_t SlipCrossCount = 0;
    double SlipAngleSum = 0;

    // ---- per range slot ----
    RangeArray<double> FaceAngles{};   // HaichiFaceWork: face angle of the range, degrees
    RangeArray<double> AttachAngles{}; // HaichiFaceWork: 90 − (α + face angle), degrees
    RangeArray<RangeEndGap> RangeEndGaps{};
    RangeArray<int16_t> GroupCounts{}; // rows placed per range, -1 unused
    // KouzoubutsuList: the head points of the rows placed on each range, in placement order.
    RangeArray<std::vector<PointXY>> KouzoubutsuList;
    // Slots whose range was laid out in this case (KouzoubutsuList entry in use).
    RangeArray<int16_t> KouzoubutsuUsed{};
    // The per-range exchange rows of the case (TrelNoriList), a new list per layout.
    std::shared_ptr<CDataTRELKekkaNoriList> TrelNoriList;

    // ---- values in force during the search (the user's conditions stay as entered) ----
    AncLimits CurAncLimits;
    double FreeLenRoundUnitInForce = 0;    // unit of the free-length rounding, m
    double AnchorageAllowanceInForce = 0;  // insertion allowance into the anchorage ground, m

    CaseWork();
    // Row arrays, slip crossings and range records of a new case (the values in force and
    // CurAncLimits stay).
    void ClearCase();
    // The end of a case, once its results are complete: HaichiDanCount keeps the rows placed;
    // the row count, the slip crossings, the min-free flags, the second copy of the head
    // points, the slip angles and the per-row layout records are cleared and every group is
    // unused again. The free and total lengths and the head points stay.
    void EndCase();
    // GroupCounts 0 to 10 = -1.
    void ResetGroupTable();
};

// The fore colour of the number-of-rows box for a laid-out case: kRowsBoxRed when the ranges
// took fewer rows than the case asks, else 0 (black).
inline int32_t RowsBoxColorOf(const CaseWork& w) { return w.RowsPlaced != w.CurRows ? kRowsBoxRed : 0; }

} // namespace layout
