// A redrawn result is the search's own: every result of the searches over generated sections
// (section_generator.h) is drawn again with Draw_Kekka, which runs the case pipeline again on
// the stored case, and what the redraw completes must equal, field by field, what the search
// stored and showed: the result record, the cost record, the rounded free lengths, the strata
// lengths, the reaction-body groups, the pattern summary, the group row, the exchange item
// and the laid-out rows. A result the engine designed nothing for is drawn without a
// completion. Neither the search nor a redraw writes a design record: the slope-anchor and
// earth-retaining records, the two reaction-body records, the check arguments and the check
// settings are byte for byte what they were before the search. TELVOR_SEARCH_SECTIONS (default
// 160) sets the number of sections; every third one is redrawn.
#include "faultlist.h"
#include "platform/drawsurface.h"
#include "section_generator.h"

#include "drawing/casedraw.h"
#include "layout/search.h"
#include "platform/messages.h"
#include "ranges/rangemeasure.h"
#include "records/checkset.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>

namespace {

using namespace layout;
using sectiongen::Faults;
using sectiongen::sectionCount;

// The rows the search showed for every completed result.
class RowsRecorder : public SearchObserver {
public:
    void caseDrawn(const Design&, const SearchData&, const ResultRows& rows) override
    {
        const auto k = static_cast<size_t>(rows.ResultIndex);
        if (shown.size() <= k)
            shown.resize(k + 1);
        shown[k] = std::make_unique<ResultRows>(rows);
    }
    std::vector<std::unique_ptr<ResultRows>> shown; // null: no completion (no engine record)
};

// The design records a case is computed with, as bytes.
QByteArray designRecords(const Design& d)
{
    QByteArray out = d.AncInput.fileImage() + d.DodomeAncInput.fileImage() + d.HanInput.fileImage()
                     + d.HanAuxInput.fileImage();
    const int16_t args[] = {d.AncCheckArgs.First, d.AncCheckArgs.Second};
    out.append(reinterpret_cast<const char*>(args), sizeof args);
    if (d.AncCheckSet) {
        const Ostrel16::CheckSet& c = *d.AncCheckSet;
        const int16_t settings[] = {c.CheckSetting1(), c.CheckSetting2(), c.CheckSetting3(), c.CheckSetting4(),
                                    c.CheckSetting5()};
        out.append(reinterpret_cast<const char*>(settings), sizeof settings);
    }
    return out;
}

bool samePoint(const PointXY& a, const PointXY& b) { return a.X == b.X && a.Y == b.Y; }

void compareRows(const ResultRows& s, const ResultRows& r, int k, Faults& f)
{
    if (s.Status != r.Status || s.PlacementFlag != r.PlacementFlag || s.RowCount != r.RowCount
        || s.BondLengthRed != r.BondLengthRed || s.StrataRefused != r.StrataRefused)
        return f.add("result ", k, " rows: status ", s.Status, "/", r.Status, " placement ", s.PlacementFlag, "/",
                     r.PlacementFlag, " count ", s.RowCount, "/", r.RowCount);
    for (int p = 0; p < s.RowCount; ++p) {
        const auto P = static_cast<size_t>(p);
        const AnchorRowLine& a = s.Rows[P];
        const AnchorRowLine& b = r.Rows[P];
        if (!samePoint(a.Head, b.Head) || !samePoint(a.Outer, b.Outer) || !samePoint(a.FreeEnd, b.FreeEnd)
            || !samePoint(a.Tip, b.Tip) || a.FreeLength != b.FreeLength || a.HeadExtra != b.HeadExtra
            || a.BondLength != b.BondLength || a.FaceAngle != b.FaceAngle || a.Slot != b.Slot || a.MinFree != b.MinFree
            || a.SectionHeight != b.SectionHeight || a.SectionWidth != b.SectionWidth)
            return f.add("result ", k, " row ", p, ": free length ", a.FreeLength, "/", b.FreeLength, " head extra ",
                         a.HeadExtra, "/", b.HeadExtra, " section ", a.SectionHeight, "/", b.SectionHeight);
        if (!samePoint(s.SortedHeads[P], r.SortedHeads[P]) || s.SortedOrder[P] != r.SortedOrder[P])
            return f.add("result ", k, " height order differs at row ", p);
    }
}

void compareResult(const CaseResult& s, const CaseResult& r, int k, Faults& f)
{
    if (!(s.Record == r.Record))
        f.add("result ", k, " record (status ", s.Record.status(), "/", r.Record.status(), ", La ",
              s.Record.bondLength(), "/", r.Record.bondLength(), ")");
    if (!(s.Cost == r.Cost))
        f.add("result ", k, " cost record: lf ", s.Cost.freeLength(), "/", r.Cost.freeLength(), " L ",
              s.Cost.sectionLength(), "/", r.Cost.sectionLength());
    for (int p = 0; p < kRowSlots; ++p)
        if (s.RowFreeLengths[static_cast<size_t>(p)] != r.RowFreeLengths[static_cast<size_t>(p)]) {
            f.add("result ", k, " row ", p, " free length ", s.RowFreeLengths[static_cast<size_t>(p)], "/",
                  r.RowFreeLengths[static_cast<size_t>(p)]);
            break;
        }
    for (int e = 0; e < kStrataEntries; ++e)
        if (s.StrataLengths[static_cast<size_t>(e)] != r.StrataLengths[static_cast<size_t>(e)]) {
            f.add("result ", k, " strata element ", e, ": ", s.StrataLengths[static_cast<size_t>(e)], "/",
                  r.StrataLengths[static_cast<size_t>(e)]);
            break;
        }
    if (!(s.HanGroups == r.HanGroups))
        f.add("result ", k, " reaction-body groups");
    if (!(s.PatternSpec == r.PatternSpec))
        f.add("result ", k, " pattern summary: flag ", s.PatternSpec.PlacementFlag, "/", r.PatternSpec.PlacementFlag,
              " thickness ", s.PatternSpec.Thickness, "/", r.PatternSpec.Thickness);
    if (s.GroupRows != r.GroupRows)
        f.add("result ", k, " group row");
    if (!s.Exchange || !r.Exchange || s.Exchange->CheckModify(*r.Exchange))
        f.add("result ", k, " exchange item");
}

void checkRedraw(const sectiongen::SectionSpec& spec, Faults& f, int& compared)
{
    Design d;
    sectiongen::apply(d, spec);
    const QByteArray records = designRecords(d);
    RowsRecorder rec;
    const SearchOutcome out = Calc_AllCases(d, rec);
    if (!out.Error.isEmpty())
        return f.add("search refused: ", out.Error.toStdString());
    if (designRecords(d) != records)
        f.add("the search wrote a design record");
    const int count = d.Results.KekkaMasterCount;
    std::vector<CaseResult> stored;
    stored.reserve(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k)
        stored.push_back(d.Results.At(k));

    draw::RecordingDrawSurface surface;
    cad::RecordingCad cad;
    drawing::CadExportState cadState;
    const DrawViewRecord view{d.DrawRange.Xstart, d.DrawRange.Xend, d.DrawRange.Ystart, d.DrawRange.Yend, 10};
    drawing::CaseCanvas canvas{d, surface, view, cad, cadState, ranges::IsSlopeDownRight(d)};
    drawing::CaseDrawHooks hooks;
    auto drawn = std::make_unique<drawing::DrawnCase>();
    for (int k = 0; k < count; ++k) {
        const KekkaRecord& m = d.Results.KekkaMasterList[static_cast<size_t>(k)];
        surface.Clear();
        if (!drawing::Draw_Kekka(d, canvas, {k, m.horizontalSpacing(), m.rows(), m.inclination(), false}, hooks,
                                 *drawn))
            return f.add("result ", k, " was not drawn");
        const ResultRows* shown = static_cast<size_t>(k) < rec.shown.size() ? rec.shown[static_cast<size_t>(k)].get()
                                                                              : nullptr;
        if (!shown) {
            if (drawn->Completed)
                f.add("result ", k, " without an engine record was completed by its redraw");
            continue;
        }
        if (!drawn->Completed) {
            f.add("result ", k, " was not completed by its redraw");
            continue;
        }
        compareResult(stored[static_cast<size_t>(k)], drawn->Result, k, f);
        compareRows(*shown, drawn->Rows, k, f);
        // The drawing keeps the stored result as it was.
        if (!(d.Results.KekkaList[static_cast<size_t>(k)] == stored[static_cast<size_t>(k)].Record)
            || d.Results.CaseRowFreeLengths[static_cast<size_t>(k)] != stored[static_cast<size_t>(k)].RowFreeLengths)
            f.add("result ", k, " changed by its drawing");
        if (designRecords(d) != records)
            return f.add("the redraw of result ", k, " wrote a design record");
        ++compared;
    }
}

class Redraw : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layouttest::bridge()); }
    msg::ScriptedMessages messages;
};

TEST_F(Redraw, EveryRedrawnResultEqualsTheSearchsOwn)
{
    std::string report;
    int compared = 0;
    for (int seed = 2; seed <= sectionCount(); seed += 3) {
        const sectiongen::SectionSpec s = sectiongen::generate(static_cast<uint64_t>(seed));
        Faults f(s.name, 6, 12);
        checkRedraw(s, f, compared);
        if (!f.empty())
            report += f.text();
    }
    EXPECT_TRUE(report.empty()) << report;
    EXPECT_GT(compared, 100);
}

} // namespace
