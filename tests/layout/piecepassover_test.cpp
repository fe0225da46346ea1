// The anchor line passes over the slip and anchorage pieces that lie wholly on one side of it
// before computing their exact crossings: every result of a search is the same as with every
// piece crossed exactly, on the realistic section (as stored, mirrored, with 400-point ground
// and slip lines, with every line at 400 points) and on the generated sections.
#include "section_generator.h"

#include "layout/search.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct Outcome {
    layout::SearchOutcome out;
    CaseResults results;
};

Outcome search(const std::function<void(Design&)>& build, bool everyPieceExactly)
{
    Design d;
    build(d);
    auto data = std::make_unique<layout::SearchData>();
    data->Lines.EveryPieceExactly = everyPieceExactly;
    layout::SearchObserver quiet;
    Outcome o;
    o.out = layout::Calc_AllCases(d, quiet, *data);
    o.results = d.Results;
    return o;
}

// The differences between the two searches of one section, as text (empty when none).
std::string differences(const std::string& name, const std::function<void(Design&)>& build)
{
    const Outcome fast = search(build, false);
    const Outcome exact = search(build, true);
    std::ostringstream f;
    const CaseResults& a = fast.results;
    const CaseResults& b = exact.results;
    if (fast.out.CasesRun != exact.out.CasesRun || a.KekkaCount != b.KekkaCount)
        f << name << ": " << a.KekkaCount << " results, not " << b.KekkaCount << '\n';
    const size_t n = std::min(a.KekkaList.size(), b.KekkaList.size());
    for (size_t k = 0; k < n; ++k) {
        if (!(a.KekkaList[k] == b.KekkaList[k]) || !(a.KekkaCostList[k] == b.KekkaCostList[k]))
            f << name << ": result " << k << " differs\n";
        if (k < a.CaseRowFreeLengths.size() && k < b.CaseRowFreeLengths.size()
            && a.CaseRowFreeLengths[k] != b.CaseRowFreeLengths[k])
            f << name << ": free lengths of result " << k << " differ\n";
        if (k < a.CaseStrataLengths.size() && k < b.CaseStrataLengths.size()
            && a.CaseStrataLengths[k] != b.CaseStrataLengths[k])
            f << name << ": strata lengths of result " << k << " differ\n";
    }
    return f.str();
}

class PiecePassOver : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(layouttest::bridge()); }
    msg::ScriptedMessages messages;
};

} // namespace

TEST_F(PiecePassOver, TheRealisticSectionsGiveTheSameResults)
{
    struct Section {
        const char* name;
        std::function<void(Design&)> build;
    };
    const Section sections[] = {
        {"realistic", [](Design& d) { layouttest::buildRealistic(d); }},
        {"realistic mirrored", [](Design& d) { layouttest::buildRealistic(d, -1); }},
        {"400-point lines", [](Design& d) { layouttest::buildRealistic400(d); }},
        {"400-point lines mirrored", [](Design& d) { layouttest::buildRealistic400(d, -1); }},
        {"every line at 400 points", [](Design& d) { layouttest::buildEveryLine400(d); }},
        {"every line at 400 points mirrored", [](Design& d) { layouttest::buildEveryLine400(d, -1); }},
    };
    for (const Section& s : sections) {
        const Outcome fast = search(s.build, false);
        EXPECT_GT(fast.results.KekkaCount, 0) << s.name;
        EXPECT_EQ(differences(s.name, s.build), "");
    }
}

TEST_F(PiecePassOver, GeneratedSectionsGiveTheSameResults)
{
    std::string report;
    int compared = 0;
    for (uint64_t seed = 1; seed <= 120; ++seed) {
        const sectiongen::SectionSpec spec = sectiongen::generate(seed);
        const double mirror = seed % 2 == 0 ? -1 : 1;
        report += differences(spec.name, [&](Design& d) { sectiongen::apply(d, spec, mirror); });
        ++compared;
    }
    EXPECT_EQ(compared, 120);
    EXPECT_TRUE(report.empty()) << report;
}
