#pragma once
// What the tests of the result list's hand-overs do alike: the realistic section searched over
// one case, and the row of a result ticked.
#include "layout/search.h"
#include "model/design.h"
#include "results/kekkaform.h"
#include "results/resultgrid.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <vector>

namespace resultlisttest {

// The search over the one case a = 2.5 m, m = 4, α = 25° of the section of `d`, and the soil
// classes of the quantity as the dialog proposes them.
inline void searchOneCase(Design& d)
{
    d.AutoRangeA = {2.5, 2.5, 0.25};
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeAlpha = {25, 25, 1};
    const layout::SearchOutcome out = layout::Calc_AllCases(d);
    EXPECT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    const int16_t classes[11] = {0, 0, 1, 1, 2, 2, 2, 3, 4, 5, 5};
    for (int code = 1; code <= 10; ++code)
        d.SuuryouDoshitsu[static_cast<size_t>(code)] = classes[code];
}

// Ticks the row of the list that shows result `idx` (left ticked when it is); a failure, and
// false, when no row shows it.
inline bool tickResult(results::KekkaForm& form, int idx)
{
    for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row)
        if (form.SpreadBaseList.text(results::col::ResultIndex, row) == QString::number(idx)) {
            if (!form.SpreadBaseList.checked(row))
                form.ClickCheckBox(row);
            return true;
        }
    ADD_FAILURE() << "no row shows result " << idx;
    return false;
}

// Every result of the last search as bytes to compare one search with another: its status,
// tendon, cost record, free lengths of its rows and lengths by soil.
template <typename T> void putBytes(QByteArray& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), static_cast<qsizetype>(sizeof(v)));
}

inline std::vector<QByteArray> pricedResults(const Design& d)
{
    std::vector<QByteArray> out;
    for (int k = 0; k < d.Results.KekkaCount; ++k) {
        const CaseResult r = d.Results.At(k);
        QByteArray b;
        putBytes(b, r.Record.status());
        b.append(r.Record.tendonName().toUtf8());
        b.append(d.Results.KekkaCostList[static_cast<size_t>(k)].fileImage());
        putBytes(b, r.RowFreeLengths);
        putBytes(b, r.StrataLengths);
        out.push_back(b);
    }
    return out;
}

} // namespace resultlisttest
