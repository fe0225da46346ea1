#pragma once
// The brief design report ("簡易報告書", report type 0 of the print preview): page 1 with the
// site texts, the section picture, the landslide conditions and the anchor data of the case
// shown, then the stage table with its totals.
//
// The case is the result the section screen shows: record Counter − 1 of the master result
// list. Which entry of the design record's per-tendon tables belongs to it is read from the
// result list itself (KaniTendonIndex), never from the anchor engine's last calculation.
//
// The section picture is drawn for each build in memory (KaniScreenValues::Picture) and goes
// into the page as it is: nothing is written to a file or encoded for the preview, the print
// or the PDF. A failure — no picture, a missing form, part or field — raises vb::VbError
// naming it, and the library then gives no pages.
#include "reports/vireolib.h"

#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class Design;
class KekkaRecord;
class AncDesignRecord;

namespace layout {
struct CaseWork;
}

namespace reports {

// The stage rows of the case shown (HaichiDanCount and the three HaichiWork arrays).
struct KaniStageRows {
    static constexpr int kMaxRows = 101;
    int16_t Count = 0;
    std::array<double, kMaxRows> AnchorLength{}; // m
    std::array<double, kMaxRows> SlipGradient{}; // degrees
    std::array<double, kMaxRows> FreeLength{};   // m
};
// The stage rows of the case held in the search's working data.
KaniStageRows KaniStageRowsOf(const layout::CaseWork& work);

// What the report reads of the section screen (and of the print options) at the moment it
// is built.
struct KaniScreenValues {
    // imNCounter(1): the 1-based number of the result shown in the result list; 0 none.
    int16_t Counter = 0;
    // imNumber9: the bond length of the result shown.
    double BondLength = 0;
    // The summary grid vaSpread2, column 3: row 1 the slip-surface angle used, row 2 the
    // method that gave it.
    QString SummaryAngle;
    QString SummaryMethod;
    // The section drawing as it is shown, in memory (6 inches square at 300 dpi); a null
    // picture when it could not be drawn.
    std::function<QImage()> Picture;
    // The rows of the case shown.
    KaniStageRows Stage;
    // The print options of the program: PrintPageNo (-1 page numbers) and the fonts the
    // printer has for the script letter ℓ (1 = has it).
    int16_t PrintPageNo = 0;
    int16_t PrinterHasMTExtra = 0;
    int16_t PrinterHasTimes = 0;
};

// basPreview.PrintKaniReport: builds the whole report into `report` and returns its page
// count. `zoom` scales every vertical step but the one before the totals.
int16_t PrintKaniReport(Vireolib80::Report& report, int16_t& zoom, Design& d, const KaniScreenValues& screen);
// basPreview.KaniPageCount: 2 up to 37 stage rows, one page more for every further 37.
int16_t KaniPageCount(int32_t rows);

// The parts of the build, as the report draws them.
void PrintKaniPage1(Vireolib80::Report& report, int16_t zoom, const Design& d, const KaniScreenValues& screen,
                    const QImage& picture);
void PrintKaniStageTable(Vireolib80::Report& report, int16_t zoom, const KaniScreenValues& screen);
void DrawEllSymbol(const QString& fieldName, Vireolib80::Report& report, const KaniScreenValues& screen);
void DrawPageNoForm(Vireolib80::Report& report, int16_t pageNo, const KaniScreenValues& screen);

// ---- shared with the Word brief report ----

// The record of the result shown (Counter − 1 of the master list); error 9 naming the
// result when the counter names none.
const KekkaRecord& KaniShownRecord(const Design& d, int16_t counter);
// The number of results each layout pattern has in the master list: the length of the run
// of tendon-specification indexes 0, 1, 2 … at the head of the list (the search appends a
// pattern's results in the order of the specifications); 0 for an empty list.
int KaniResultsPerPattern(const std::vector<KekkaRecord>& list);
// The entry of the per-tendon tables that belongs to the result shown: the record's own
// tendon-specification index when it is one (0 to 32); otherwise the position of the result
// within its pattern, (Counter − 1) modulo the results per pattern (0 when there are none).
int KaniTendonIndex(const Design& d, int16_t counter);

// τb of the report in the unit system `unit` (the record's unit index): the tendon entry's own
// value when it is set and not 0, else the value the anchor engine designed the pattern with
// (`c`'s bond stress, N/mm², 0 when the bond was not checked); 0 when neither is there.
double KaniTauB(const AncDesignRecord& a, const KekkaRecord& c, int entry, int32_t unit);
// A stage value rounded to the hundredth (halves to even, in double): none when the value is
// unset or not a number.
bool KaniRound(double value, double step, double& rounded);

} // namespace reports
