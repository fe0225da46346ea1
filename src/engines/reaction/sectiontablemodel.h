#pragma once
// The section table of a site frame, apart from the screen: the candidate sections of one
// reaction-body type (frames 1 and 2, blocks 3 and 4, continuous plate 5) as rows of values,
// and the common values of the table.
//
// Meaning of the values, as the design reads them:
//   Examined      -1: the section is a candidate of the search ("検討")
//   SectionValue1 beam width b, mm (frames and cross blocks; not used by flat blocks and
//                 continuous plates)
//   SectionValue2 beam height h or plate thickness t, mm
//   SectionValue3 main bars per face (frames, cross blocks) or bar pitch, mm (plates)
//   SectionReal1  cover to the bar centres, mm
//   SectionReal2  effective depth d, mm (when the rebar placement is given directly)
//   TekkinRange   R1, R2 the smallest and largest main-bar size (rebar index), R3 the largest
//                 number of main bars
//   StirrupRange  T1 -1 with stirrups, T2 stirrup size (rebar index), T3 legs, T4, T5 the
//                 smallest and largest stirrup pitch, mm
//   DanmenCommon  C1 cover to the bar centres of new sections, C2 smallest clear spacing of the
//                 main bars, C3 cover of the stirrups, mm
// Unset values (-32768, -1E+38) show as empty cells.
#include "records/sectionobjects.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace Pavek16 {

// Columns of the section table, in screen order.
enum SectionColumn : int {
    ColExamined = 0,
    ColWidth,
    ColHeight,
    ColBars,
    ColCover,
    ColDepth,
    ColRebarMin,
    ColRebarMax,
    ColBarsMax,
    ColStirrup,
    ColStirrupBar,
    ColLegs,
    ColPitchMin,
    ColPitchMax,
    SectionColumnCount
};

struct SectionRow {
    bool examined = false;
    // ColWidth … ColPitchMax; ColExamined and ColStirrup are the two flags.
    std::optional<double> value[SectionColumnCount];
    bool stirrups = false;
};

struct SectionTable {
    std::vector<SectionRow> rows;
    std::optional<double> common[3]; // C1, C2, C3
};

// Caption of a column for a type code (plates name the height "版厚" and the bars "鉄筋間隔").
QString sectionColumnCaption(int column, int16_t typeCode);
// Whether the type uses a column (flat blocks and continuous plates have no width, no bar
// count and no stirrups).
bool sectionColumnUsed(int column, int16_t typeCode);
// Columns that hold a rebar index.
bool isRebarColumn(int column);
// Caption of a common value (0 to 2).
QString sectionCommonCaption(int k);
// The heading text of the section table of a type: "検討断面" and the type's name.
QString sectionTableText(int16_t typeCode);

SectionTable loadSectionTable(const GenbaFrame& frame);
// Writes the rows into the frame: the sections that are there keep their objects, rows
// beyond them get new sections, sections beyond the rows are dropped.
void storeSectionTable(const SectionTable& table, GenbaFrame& frame);
// A new, empty row (not examined, no stirrups).
SectionRow newSectionRow();

// The conversion between the conditions window's section table and the engine's site frame,
// by the names the conditions window calls it.
namespace DataConverter {
inline SectionTable GenbaFrameToTableData(const GenbaFrame& frame) { return loadSectionTable(frame); }
inline void TableDataToGenbaFrame(const SectionTable& table, GenbaFrame& frame) { storeSectionTable(table, frame); }
} // namespace DataConverter

struct SectionIssue {
    int row = -1;    // 0-based row, -1 for the table as a whole
    int column = -1; // SectionColumn, or -1
    QString message;
};
// The first missing or inconsistent value of the examined sections, then at least one
// examined section; `typeCode` chooses the columns in use.
std::optional<SectionIssue> validateSectionTable(const SectionTable& table, int16_t typeCode);

} // namespace Pavek16
