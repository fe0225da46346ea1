#pragma once
// A design holding the results of tests/fixtures/gen_kekka.py (results/cases.bin), a scripted
// reaction-body engine of type 1 and the result list's logic with its hand-overs recorded.
//
// The five results: 0 designed and placed (1 999 yen of anchor, 2 500 yen of maintenance),
// 1 status 3, 2 status 7 with a reaction body, 3 status 9 without one, 4 days without value.
#include "fakes/fakeanccalc.h"
#include "scriptedkekkahost.h"
#include "fakes/fakecost.h"
#include "fakes/fakehancalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "layout/casework.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/vbfile.h"
#include "platform/vbnum.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "testsupport.h"

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace resultstest {

inline std::vector<CaseResult> fixtureResults()
{
    vb::BinaryFile f(testsupport::fixture(QStringLiteral("results/cases.bin")));
    const int n = f.readInt16();
    std::vector<CaseResult> out;
    for (int i = 0; i < n; ++i) {
        CaseResult c;
        c.Record.read(f);
        c.Cost.read(f);
        c.PatternSpec.VerticalSize = f.readSingle();
        c.PatternSpec.HorizontalSize = f.readSingle();
        c.PatternSpec.Thickness = f.readSingle();
        c.PatternSpec.BeamWidth = f.readSingle();
        c.PatternSpec.PlacementFlag = f.readInt16();
        c.PatternSpec.Text = f.readText();
        out.push_back(c);
    }
    return out;
}

// The fixture's results as the design's results of a completed search, with the default sort
// keys; returns how many.
inline int loadFixtureResults(Design& d)
{
    const std::vector<CaseResult> all = fixtureResults();
    d.Results.StartSearch(all.size());
    for (const CaseResult& c : all)
        d.Results.Append(c);
    d.Results.KekkaCount = static_cast<int16_t>(all.size());
    d.Results.TakeMasterCopy();
    d.Results.ResetSortKeys();
    return static_cast<int>(all.size());
}

struct Rig {
    Design d;
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    results::KekkaForm form;
    std::vector<int> shown;    // showResult
    std::vector<int> exchange; // writeExchange numbers, 0 for a delete

    // The first `count` fixture results (all when -1), both cost flags on, default sort keys.
    explicit Rig(int count = -1)
    {
        d.HanEngine = han;
        han->setType(1);
        d.HanInput.setHanTypeIndex(0);
        d.CostSettings.setMaintenanceOn(-1);
        d.CostSettings.setConstructionDaysOn(-1);
        d.Results.ResetSortKeys();
        std::vector<CaseResult> all = fixtureResults();
        if (count >= 0)
            all.resize(static_cast<size_t>(count));
        d.Results.StartSearch(all.size());
        for (const CaseResult& c : all)
            d.Results.Append(c);
        d.Results.KekkaCount = static_cast<int16_t>(all.size());
        d.Results.TakeMasterCopy();
        form.showResult = [this](int16_t i, bool) { shown.push_back(i); };
        form.writeExchange = [this](int16_t n) { exchange.push_back(n); };
        form.deleteExchange = [this] { exchange.push_back(0); };
    }

    // `count` results: the fixture's in turn, each with a spacing of its own so that no two
    // rows are equal.
    void fillRepeated(int count)
    {
        const std::vector<CaseResult> all = fixtureResults();
        d.Results.StartSearch(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            CaseResult c = all[static_cast<size_t>(i) % all.size()];
            c.Record.setHorizontalSpacing(1.0f + 0.01f * static_cast<float>(i));
            d.Results.Append(c);
        }
        d.Results.KekkaCount = static_cast<int16_t>(count);
        d.Results.TakeMasterCopy();
    }

    // The grid row that shows result j (0 none).
    int rowOf(int j) const
    {
        for (int r = 1; r <= form.SpreadBaseList.maxRows(); ++r)
            if (form.SpreadBaseList.text(results::col::ResultIndex, r) == QString::number(j))
                return r;
        return 0;
    }

    // Rows whose list cells of column 2 are highlighted.
    std::vector<int> highlighted() const
    {
        std::vector<int> rows;
        for (int r = 1; r <= form.SpreadBaseList.maxRows(); ++r)
            if (form.SpreadBaseList.cell(2, r).backColor == results::kHighlight)
                rows.push_back(r);
        return rows;
    }

    std::vector<int> ticked() const
    {
        std::vector<int> rows;
        for (int r = 1; r <= form.SpreadBaseList.maxRows(); ++r)
            if (form.SpreadBaseList.checked(r))
                rows.push_back(r);
        return rows;
    }
};

// The pattern of the hand-overs (tests/fixtures/gen_kekka.py): its per-tendon record and its
// three anchor cost rows.
inline AncTendonResult handOverTendon()
{
    // A record without texts: its file image is its memory image.
    AncTendonResult r;
    testsupport::readFrom(testsupport::fixture(QStringLiteral("results/handover_tendon.bin")),
                          [&r](int16_t f) { r.read(f); });
    return r;
}

inline void loadHandOverRows(Design& d)
{
    const QByteArray rows = testsupport::fixture(QStringLiteral("results/handover_rows.bin"));
    constexpr qsizetype kRow = sizeof(Ostrel16::GaisanAncRow);
    for (qsizetype i = 0; i + kRow <= rows.size(); i += kRow)
        std::memcpy(&d.GaisanInput.anc(static_cast<int>(i / kRow) + 1), rows.constData() + i, kRow);
}

// The rig of the hand-overs: the results of Rig loaded into the list (rows show results 4, 0,
// 1, 3, 2), scripted anchor and cost engines, the per-tendon record of every result collected
// by the search (the fixture's record, its Td telling the results apart), and hooks that
// record what the hand-overs reach; the patterns the anchor engine designed again are recorded
// as the results of the master list whose spacing, rows and inclination they are.
struct HandOverRig : Rig {
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    std::shared_ptr<Ostrel16::FakeAncDB> db = std::make_shared<Ostrel16::FakeAncDB>();
    std::array<int16_t, 2> saiyou{};
    testsupport::ScriptedKekkaHost hooks;
    // What the hooks saw.
    std::vector<int> drawn;             // the results computed again (CalculateCase)
    std::vector<bool> pointer;          // setHourglass
    std::vector<int16_t> soilRows;      // soilDialog
    int16_t soilAnswer = 0;
    std::vector<int16_t> hanReptPatterns; // showHanRept
    hanrept::DetailSource hanReptSource;
    uint8_t flagInHanRept = 0;
    int toQuantity = 0;
    int toAnchorSettings = 0;

    HandOverRig()
    {
        d.AncEngine = anc;
        d.NewGaisanCalc = [this] { return calc; };
        d.NewAncDB = [this] { return db; };
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
        ancrecords::ensureLists(d);
        for (int k = 0; k < d.Results.KekkaCount; ++k) {
            AncTendonResult t = handOverTendon();
            // Both design forces of the record, as the anchor engine writes a search's record.
            t.setTd(0, 600.0f + static_cast<float>(k));
            t.setTd(1, 600.0f + static_cast<float>(k));
            d.AncRecords[static_cast<size_t>(k) + 1] = t;
        }
        form.Load(d, true);
        shown.clear();
        anc->onCalculate = [this](AncDesignRecord& in) { drawn.push_back(resultOfPattern(in)); };
        hooks.setHourglass = [this](bool on) { pointer.push_back(on); };
        hooks.soilDialog = [this](int16_t& rows) {
            soilRows.push_back(rows);
            return soilAnswer;
        };
        hooks.showHanRept = [this](int16_t p, hanrept::DetailSource& s) {
            hanReptPatterns.push_back(p);
            hanReptSource = s;
            flagInHanRept = d.GaisanFlags[0];
        };
        hooks.toQuantityWindow = [this] { ++toQuantity; };
        hooks.toAnchorSettings = [this] { ++toAnchorSettings; };
        hooks.SaiyouFlag = &saiyou;
    }

    // The first result of the master list of the design record's pattern (-1: none).
    int resultOfPattern(const AncDesignRecord& in) const
    {
        const std::vector<KekkaRecord>& m = d.Results.KekkaMasterList;
        for (size_t k = 0; k < m.size(); ++k)
            if (vb::Format(m[k].horizontalSpacing(), QStringLiteral("0.00"))
                    == vb::Format(in.horizontalSpacing(), QStringLiteral("0.00"))
                && m[k].rows() == in.rows()
                && vb::Format(m[k].inclination(), QStringLiteral("0.0"))
                       == vb::Format(in.inclination(), QStringLiteral("0.0")))
                return static_cast<int>(k);
        return -1;
    }
    // Ticks the row of result j.
    void tick(int j)
    {
        const int row = rowOf(j);
        if (!form.SpreadBaseList.checked(row))
            form.ClickCheckBox(row);
        else
            form.OnClick(1, row);
    }
};

} // namespace resultstest
