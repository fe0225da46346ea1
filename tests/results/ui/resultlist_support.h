#pragma once
// What the tests of the result list's hand-overs do alike: the realistic section searched over
// one case, the row of a result ticked, a search priced as the list prices it, the rows the
// search lays out, the section's lines closed into the layers' polygons, and a save and reopen.
#include "bridge/trelin.h"
#include "layout/search.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "results/kekkaform.h"
#include "results/resultgrid.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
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

// `d` saved and opened again in a temporary folder, its recognition forgotten in between (it
// comes back from the file alone).
inline void saveAndReopen(Design& d)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/reopened.tw16");
    msg::ScriptedMessages quiet;
    ASSERT_EQ(projectfile::Save_AncFile(d, path), projectfile::kSaved);
    d.Recognised = {};
    ASSERT_TRUE(projectfile::Load_AncFile(d, path).loaded);
}

// The rows of every result as the search completed them, with the result.
class RowsSeen : public layout::SearchObserver {
public:
    struct Completed {
        layout::ResultRows rows;
        CaseResult result;
    };
    std::vector<Completed> completed;

    void caseDrawn(const Design& d, const layout::SearchData&, const layout::ResultRows& rows) override
    {
        completed.push_back({rows, d.Results.At(rows.ResultIndex)});
    }

    using SoilLengths = std::array<double, caseslots::kSoilCodes>;
    // Every laid-out row of every result measured again by `measure` (the lengths by soil code of
    // the line from a row's head to its tip): no row refused its strata, and each soil's length
    // the search wrote is the measured one within 3 mm. The rows checked are added to `rows`,
    // the metres checked in each soil to `drilled`.
    void expectRowsMeasured(const std::function<SoilLengths(const PointXY&, const PointXY&)>& measure, int& rows,
                            SoilLengths& drilled) const
    {
        for (const Completed& c : completed) {
            const layout::ResultRows& r = c.rows;
            EXPECT_EQ(r.StrataRefused, 0) << "result " << r.ResultIndex;
            for (int s = 0; s < r.RowCount; ++s) {
                const int row = r.SortedOrder[static_cast<size_t>(s)];
                const layout::AnchorRowLine& line = r.Rows[static_cast<size_t>(row)];
                const SoilLengths want = measure(line.Head, line.Tip);
                for (int soil = 0; soil < caseslots::kSoilCodes; ++soil) {
                    const double got = c.result.StrataLengths[static_cast<size_t>(soil * caseslots::kRowSlots + s)];
                    EXPECT_NEAR(got, want[static_cast<size_t>(soil)], 0.003)
                        << "result " << r.ResultIndex << " row " << s << " soil " << soil;
                    drilled[static_cast<size_t>(soil)] += got;
                }
                ++rows;
            }
        }
    }
};

// `d` searched (each case told to `seen`) and priced as the result list prices it: every result
// as pricedResults gives it.
inline std::vector<QByteArray> searchAndPrice(Design& d, layout::SearchObserver& seen)
{
    msg::ScriptedMessages quiet;
    const layout::SearchOutcome o = layout::Calc_AllCases(d, seen);
    EXPECT_TRUE(o.Error.isEmpty()) << o.Error.toStdString();
    results::KekkaForm form;
    form.Load(d, true);
    return pricedResults(d);
}

inline std::vector<QByteArray> searchAndPrice(Design& d)
{
    RowsSeen ignored;
    return searchAndPrice(d, ignored);
}

// The section's lines of `d` given to the library (the ground, and every strata line of two
// points or more) and closed at `edge` into the layers' polygons, polygon i being layer i of a
// recognition at that edge: the number of polygons. The caller holds the library's bracket.
// A line carried straight down from (X, Top) to the edge the section is closed at.
struct CarriedDown {
    double X = 0, Top = 0;
};

inline int closeSectionLines(links::TrelInLibrary& lib, const Design& d, double edge,
                             const std::vector<CarriedDown>& carried = {})
{
    auto add = [&](int kind, int line) {
        const int n = d.ZahyouCount[static_cast<size_t>(line)];
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).X;
            y[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).Y;
        }
        lib.AddShape(kind, n, x.data(), y.data());
    };
    add(TrelShapeTerrain, 0);
    for (int line = 3; line <= 22; ++line)
        if (d.ZahyouCount[static_cast<size_t>(line)] >= 2)
            add(TrelShapeStratumLine, line);
    for (const CarriedDown& c : carried) {
        const double cx[2] = {c.X, c.X};
        const double cy[2] = {c.Top, edge};
        if (c.Top > edge)
            lib.AddShape(TrelShapeStratumLine, 2, cx, cy);
    }
    return lib.CreatePolygon(edge, 0);
}

} // namespace resultlisttest
