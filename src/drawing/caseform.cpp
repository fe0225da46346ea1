/*
 * Builds the values of the two result grids and passes kept form values on to a CaseFormSink.
 * Building is separate from showing, so a drawing can store the grids and leave the display to its
 * caller.
 */
#include "drawing/caseform.h"

#include "platform/vbnum.h"

#include <algorithm>

namespace drawing {

CaseGridValues BuildCaseGrids(int rowCount, std::span<const double> freeLengths, std::span<const double> totalLengths,
                              std::span<const double> slipAngles, double a, double theta, const QString& thetaModeText,
                              std::span<const int16_t> raisedFlags, float maxFreeLength)
{
    CaseGridValues v;
    // The shortest input sets the number of rows: a count of 5 with 3 free lengths gives 3. A
    // negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    const size_t n = std::min({static_cast<size_t>(std::max(rowCount, 0)), freeLengths.size(), totalLengths.size(),
                               slipAngles.size()});
    v.rows.reserve(n);
    double sumLf = 0;
    double sumL = 0;
    for (size_t i = 0; i < n; ++i) {
        CaseGridRow r;
        r.lf = freeLengths[i];
        r.L = totalLengths[i];
        r.theta = slipAngles[i];
        // Compared as floats because the limit is one: 4.7 as a double is above 4.7f (about
        // 4.6999998) and would turn red at exactly the limit.
        r.lfColor = static_cast<float>(r.lf) > maxFreeLength ? kGridRed : kGridBlack;
        // Tested after the limit, so blue replaces red. The flags may be shorter than the rows; a
        // row without one counts as not raised.
        if (i < raisedFlags.size() && raisedFlags[i] == 1)
            r.lfColor = kGridBlue;
        sumLf += r.lf;
        sumL += r.L;
        v.rows.push_back(r);
    }
    v.totals[0][0] = sumLf;
    v.totals[0][1] = sumL;
    if (a != 0) {
        // The sums belong to one spacing a, so 24 m at a = 3 gives 24 * 10 / 3, shown as "80.00".
        v.totals[1][0] = vb::Format(sumLf * 10.0 / a, QStringLiteral("0.00"));
        v.totals[1][1] = vb::Format(sumL * 10.0 / a, QStringLiteral("0.00"));
    } else {
        v.totals[1][0] = 0.0;
        v.totals[1][1] = 0.0;
    }
    v.totals[0][2] = theta;
    v.totals[1][2] = thetaModeText;
    return v;
}

void ShowCaseForm(CaseFormSink& form, const CaseFormValues& values)
{
    if (!values.Filled)
        return;
    form.ShowRowCountColor(values.RowCountColor);
    form.ShowBondLength(values.BondLength, values.BondLengthColor);
    form.ShowVerticalPitch(values.VerticalPitch);
    // Without grids the form keeps the ones it already shows.
    if (values.Grids)
        form.ShowCaseGrids(*values.Grids);
}

void Fill_KekkaSheet(CaseFormSink& form, int rowCount, std::span<const double> freeLengths,
                     std::span<const double> totalLengths, std::span<const double> slipAngles, double a, double theta,
                     const QString& thetaModeText, std::span<const int16_t> raisedFlags, float maxFreeLength)
{
    form.ShowCaseGrids(BuildCaseGrids(rowCount, freeLengths, totalLengths, slipAngles, a, theta, thetaModeText,
                                      raisedFlags, maxFreeLength));
}

} // namespace drawing
