#pragma once
// The figures of every result of the last search, priced as the result list prices them, to
// compare one search with another figure for figure: the result record, its cost record, the
// per-tendon record the cost reads, the free lengths and the lengths by soil of its rows, the
// reaction body's groups, its summary and its rows per group.
#include "model/design.h"
#include "results/kekkaform.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

struct ResultFigures {
    QByteArray record, cost, tendon, freeLengths, strataLengths, body;
};

template <typename T> void appendFigureBytes(QByteArray& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), static_cast<qsizetype>(sizeof(v)));
}

// The results of the design's last search, priced first by the result list's load as it
// opens after a search.
inline std::vector<ResultFigures> pricedSearchFigures(Design& d)
{
    results::KekkaForm form;
    form.Load(d, true);
    std::vector<ResultFigures> out;
    for (int k = 0; k < d.Results.KekkaCount; ++k) {
        const CaseResult r = d.Results.At(k);
        ResultFigures f;
        f.record = r.Record.fileImage();
        f.cost = r.Cost.fileImage();
        if (static_cast<size_t>(k) + 1 < d.AncRecords.size())
            f.tendon = d.AncRecords[static_cast<size_t>(k) + 1].fileImage();
        appendFigureBytes(f.freeLengths, r.RowFreeLengths);
        appendFigureBytes(f.strataLengths, r.StrataLengths);
        appendFigureBytes(f.strataLengths, r.StrataRows);
        for (const Pavek16::HanGroupRecord& g : r.HanGroups)
            f.body.append(g.fileImage());
        appendFigureBytes(f.body, r.PatternSpec.VerticalSize);
        appendFigureBytes(f.body, r.PatternSpec.HorizontalSize);
        appendFigureBytes(f.body, r.PatternSpec.Thickness);
        appendFigureBytes(f.body, r.PatternSpec.BeamWidth);
        appendFigureBytes(f.body, r.PatternSpec.PlacementFlag);
        f.body.append(r.PatternSpec.Text.toUtf8());
        appendFigureBytes(f.body, r.GroupRows);
        out.push_back(f);
    }
    return out;
}

// Every result of `seen` has the figures of the same result of `expected`: a failure names the
// result (from 1), its tendon and the figures that differ, for the first few results that differ.
inline void expectSameFigures(const std::vector<ResultFigures>& expected, const std::vector<ResultFigures>& seen,
                              const Design& d, const std::string& what)
{
    ASSERT_EQ(seen.size(), expected.size()) << what << ": another number of results";
    int differing = 0;
    for (size_t k = 0; k < expected.size(); ++k) {
        const ResultFigures& a = expected[k];
        const ResultFigures& b = seen[k];
        std::string parts;
        const auto part = [&parts](bool same, const char* name) {
            if (!same)
                parts += std::string(parts.empty() ? "" : ", ") + name;
        };
        part(a.record == b.record, "result record");
        part(a.cost == b.cost, "cost");
        part(a.tendon == b.tendon, "tendon record");
        part(a.freeLengths == b.freeLengths, "free lengths");
        part(a.strataLengths == b.strataLengths, "lengths by soil");
        part(a.body == b.body, "reaction body");
        if (parts.empty())
            continue;
        if (++differing <= 5) {
            const QString tendon = k < d.Results.KekkaMasterList.size() ? d.Results.KekkaMasterList[k].tendonName()
                                                                        : QString();
            ADD_FAILURE() << what << ": result " << k + 1 << " (" << tendon.toStdString() << ") differs in " << parts;
        }
    }
    EXPECT_EQ(differing, 0) << what << ": results that differ";
}

} // namespace testsupport
