#pragma once
// What the case drawing writes into the section form beside the drawing: the bond-length box,
// the vertical-spacing box and the two small result grids (a row grid with the free length,
// anchor length and slip-surface angle of each row; a total grid with their sums, the sums
// per 10 m of slope width, the representative slip-surface angle and the name of its mode).
//
// The section form is a window of a lower subsystem; it receives these values through
// CaseFormSink, which the program connects to the form.
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace drawing {

// Text colours of the row grid's free-length cells and of the bond-length box.
constexpr int32_t kGridBlack = 0;
constexpr int32_t kGridRed = 255;
constexpr int32_t kGridBlue = 0xFF0000;

// One line of the row grid.
struct CaseGridRow {
    double lf = 0;     // free length, m (column 1)
    double L = 0;      // anchor length La + lf, m (column 2)
    double theta = 0;  // slip-surface angle at the row's anchor, degrees (column 3)
    int32_t lfColor = kGridBlack; // red above the maximum free length, blue when raised to the minimum
};

// The content of both grids. A cell holds a number (double) or a text.
struct CaseGridValues {
    std::vector<CaseGridRow> rows;
    // Total grid, lines 1 and 2, columns 1 to 3.
    std::array<std::array<QVariant, 3>, 2> totals;
};

class CaseFormSink {
public:
    virtual ~CaseFormSink() = default;
    // Both grids: every cell cleared, then filled with `values`, repainted once.
    virtual void ShowCaseGrids(const CaseGridValues& values) = 0;
    // The bond-length box "ｱﾝｶｰ体長": the value and its text colour (0 black, 255 red).
    virtual void ShowBondLength(double La, int32_t textColor) = 0;
    // The vertical-spacing box "縦間隔".
    virtual void ShowVerticalPitch(double pitch) = 0;
    // The text colour of the rows box "施工段数" after the layout of the case: red (255) when
    // the ranges took fewer or more rows than the pattern has, else black (0).
    virtual void ShowRowCountColor(int32_t textColor) = 0;
};

// The grids of one case: rows 0 to rowCount - 1 of the per-row arrays (free length, anchor
// length, slip angle), the horizontal spacing a, theta and its mode name, the raised flags
// (1 = the free length was raised to the minimum), the maximum free length of the limits.
// Line 2 holds the sums per 10 m of slope width as "0.00" texts, or the number 0 when a is 0.
CaseGridValues BuildCaseGrids(int rowCount, std::span<const double> freeLengths, std::span<const double> totalLengths,
                              std::span<const double> slipAngles, double a, double theta, const QString& thetaModeText,
                              std::span<const int16_t> raisedFlags, float maxFreeLength);

// What the drawing of a case writes into the section form, kept with the drawn case for the
// caller that shows the form: the three boxes of the case (Filled), and both grids unless the
// drawing was asked for none. The drawing holds no path to a form (nor through one to a
// design): it leaves the values, and the screen shows them (ShowCaseForm).
struct CaseFormValues {
    bool Filled = false;
    int32_t RowCountColor = kGridBlack;
    double BondLength = 0;
    int32_t BondLengthColor = kGridBlack;
    double VerticalPitch = 0;
    std::optional<CaseGridValues> Grids;
};

// Shows the values on the form as the drawing left them: the row-count colour, the bond
// length, the vertical spacing, then the grids when there are; nothing when nothing was filled.
void ShowCaseForm(CaseFormSink& form, const CaseFormValues& values);

// Builds the grids and hands them to the form.
void Fill_KekkaSheet(CaseFormSink& form, int rowCount, std::span<const double> freeLengths,
                     std::span<const double> totalLengths, std::span<const double> slipAngles, double a, double theta,
                     const QString& thetaModeText, std::span<const int16_t> raisedFlags, float maxFreeLength);

} // namespace drawing
