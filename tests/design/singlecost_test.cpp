// The single anchor calculation priced and handed to the quantities on a real section: the
// design's rows are laid out on the slope ranges as the search lays out the same case, so the
// run's cost rows carry the same free lengths and drilling lengths by soil as the searched
// pattern's, the window gets a price, and the quantity conditions take over the designed
// anchors (anchor length = free length + bond length). Without a section the window says why.
#include "../layout/layout_support.h"
#include "sectionlines.h"

#include "design/bas_gaisan.h"
#include "design/msubanchor.h"
#include "design/singlerun.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costscreenhost.h"
#include "engines/cost/gaisancalc.h"
#include "layout/search.h"
#include "model/ancrecords.h"
#include "platform/appfolder.h"
#include "platform/drawsurface.h"
#include "platform/vbnum.h"
#include "projectfile/projectfile.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

using anchorcalc::AnchorCalcInputs;
using singlerun::AnchorCalcCommands;

constexpr float kA = 2.5f;
constexpr int16_t kRows = 4;
constexpr float kAlpha = 25.0f;

// Every cost row of a request as the cost engine saw it.
using Rows = std::vector<Ostrel16::GaisanAncRow>;

Rows rowsOf(const Design& d)
{
    Rows out;
    for (int i = 1; i <= d.GaisanMode.anchorRowCount(); ++i)
        out.push_back(d.GaisanInput.anc(i));
    return out;
}

// Posts the run's prices and keeps the rows each price was computed from.
class Listener : public Ostrel16::CostRunListener {
public:
    Listener(Design& d) : d_(d) {}
    void postCurrentCost(int32_t cost, float days) override
    {
        Ostrel16::SingleRun& run = d_.AncEngine->Run();
        priced[run.servedRequest(false)] = rowsOf(d_);
        run.postCurrentCost(cost, days);
    }
    void postCurrentCostList(std::vector<QStringList> rows) override
    {
        d_.AncEngine->Run().postCurrentCostList(std::move(rows));
    }
    void postCurrentCostReason(const QString& reason) override
    {
        d_.AncEngine->Run().postCurrentCostReason(reason);
    }
    std::map<int16_t, Rows> priced;

private:
    Design& d_;
};

// The result screen: notes the costs and reasons, takes the choices of its script (then
// `kind`) on design 1, and keeps the cost list it was shown.
class HandOver : public Ostrel16::IRunPresenter {
public:
    Ostrel16::RunChoice choose(const Ostrel16::SingleRun& run) override
    {
        cost = run.cost(1);
        reason = run.costReason(1);
        basis = run.priceBasis();
        if (!script.empty()) {
            const Ostrel16::RunChoice::Kind next = script.front();
            script.erase(script.begin());
            return {next, 1};
        }
        return {kind, 1};
    }
    void showCostList(const Ostrel16::SingleRun& run, int16_t index) override { list = run.costList(index); }
    std::vector<Ostrel16::RunChoice::Kind> script;
    Ostrel16::RunChoice::Kind kind = Ostrel16::RunChoice::QuantityHandOver;
    int32_t cost = 0;
    QString reason;
    QString basis;
    std::vector<QStringList> list;
};

struct SingleCostRig {
    QTemporaryDir dir;
    Design d;
    AnchorCalcInputs inputs;
    std::unique_ptr<AnchorCalcCommands> cmd;
    std::shared_ptr<HandOver> presenter = std::make_shared<HandOver>();
    std::vector<int16_t> soilDialogCounts;
    bool loaded = true;

    enum Source { Realistic, NoSection, Sample };
    explicit SingleCostRig(bool section = true) : SingleCostRig(section ? Realistic : NoSection) {}
    explicit SingleCostRig(Source source)
    {
        const bool section = source != NoSection;
        appfolder::setAppPath(dir.path() + QStringLiteral("/"));
        // The shipped cost files, for the pattern's pricing through the program folder.
        QDir().mkpath(dir.path() + QStringLiteral("/AncEsty"));
        for (const char* name : {"Tanka.t160", "Bugakari.b160"})
            QFile::copy(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + QString::fromLatin1(name),
                        dir.path() + QStringLiteral("/AncEsty/") + QString::fromLatin1(name));
        layouttest::bridge();
        if (source == Sample) {
            layouttest::attachEngines(d);
            ResetNewDesign(d);
            loaded = projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded;
        } else {
            layouttest::buildRealistic(d);
        }
        if (!section)
            for (int line = 0; line <= 22; ++line)
                d.ZahyouCount[static_cast<size_t>(line)] = 0;
        auto master = std::make_shared<Ostrel16::AncDB>();
        master->SetAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        d.AncMasterDB = master;
        ancrecords::ensureLists(d);
        int16_t option = 0;
        // The sample keeps its own cost settings; the single design of every section is the
        // case a = 2.5 m, m = 4, α = 25°.
        if (source != Sample)
            d.CostEngine->Reset(d.CostSettings, option);
        d.AncInput.setHorizontalSpacing(kA);
        d.AncInput.setRows(kRows);
        d.AncInput.setInclination(kAlpha);
        d.AncInput.setInclinationEnd(kAlpha);
        d.AncInput.setInclinationPitch(1.0f);
        if (source == Sample)
            d.AncInput.setSlipGradient(30.0f); // the sample holds no slip gradient of its own
        d.AncEngine->Run().setPresenter(presenter);
        singlerun::RunContext context;
        context.soilDialog = [this](int16_t& count) {
            soilDialogCounts.push_back(count);
            return commands::SoilDialogAnswer::ToQuantity;
        };
        cmd = std::make_unique<AnchorCalcCommands>(d, inputs, context);
    }
    ~SingleCostRig()
    {
        d.AncEngine->Run().setPresenter(nullptr);
        appfolder::setAppPath({});
    }

    // The search over the one case (a, m, α): its θ, and the cost rows of its pattern 1.
    Rows searchedPattern(float& theta, std::vector<int32_t>& rowCosts)
    {
        d.AutoRangeA = {kA, kA, 0.25};
        d.AutoRangeRows = {kRows, kRows, 1};
        d.AutoRangeAlpha = {kAlpha, kAlpha, 1};
        const layout::SearchOutcome out = layout::Calc_AllCases(d);
        EXPECT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
        EXPECT_GE(d.Results.KekkaCount, 1);
        theta = static_cast<float>(d.Results.KekkaList.at(0).slipAngle());
        d.NewGaisanCalc = [] { return std::make_shared<Ostrel16::GaisanCalc>(); };
        bas_Gaisan::CreateGaisanCalc(d);
        EXPECT_TRUE(bas_Gaisan::SetGaisanData(d, 1, 0, 1, 1));
        rowCosts = d.GaisanResult0.AnchorRowCosts;
        bas_Gaisan::ReleaseGaisanCalc(d);
        return rowsOf(d);
    }

    bool calculate(Listener& listener)
    {
        cmd->Begin();
        Ostrel16::CostRunListener* previous = Ostrel16::setCostRunListener(&listener);
        const bool closes = cmd->cmdButton_Click(2);
        Ostrel16::setCostRunListener(previous);
        return closes;
    }
};

} // namespace

// One pattern, one price: the rows of the realistic section reach soft rock (soil code 8) and
// the cost settings drill with the single tube. The search prices its pattern with the single
// tube, and so does the single design of the same case: one anchor of each row costs the sum of
// the pattern's AnchorRowCosts. The quantities take over the double tube that rock needs, and
// say why it differs from the settings.
TEST(SingleCalculationPriced, RowsOfTheSectionPriceAndQuantities)
{
    SingleCostRig rig;
    ASSERT_EQ(rig.d.CostSettings.drillingKind(), 0) << "the settings' single tube";
    msg::ScriptedMessages messages;
    float theta = 0;
    std::vector<int32_t> searchedRowCosts;
    const Rows searched = rig.searchedPattern(theta, searchedRowCosts);
    ASSERT_EQ(searched.size(), static_cast<size_t>(kRows));
    // The single design takes the case's θ, so that it designs the pattern's anchor.
    rig.d.AncInput.setSlipGradient(theta);
    rig.d.AncInput.setHorizontalSpacing(kA);
    rig.d.AncInput.setRows(kRows);
    rig.d.AncInput.setInclination(kAlpha);
    rig.d.AncInput.setInclinationEnd(kAlpha);
    rig.d.AncInput.setInclinationPitch(1.0f);
    const AncDesignRecord before = rig.d.AncInput;

    Listener listener(rig.d);
    ASSERT_TRUE(rig.calculate(listener));
    for (const msg::Request& m : messages.calls())
        ADD_FAILURE() << m.text.toStdString();
    EXPECT_EQ(rig.cmd->result(), singlerun::Result::QuantityMade);
    // The layout on the section leaves the single design's own record as it was.
    EXPECT_EQ(rig.d.AncInput.slipGradient(), before.slipGradient());
    EXPECT_EQ(rig.d.AncInput.horizontalSpacing(), before.horizontalSpacing());

    // The run's price of design 1 comes from the rows of the searched pattern of the same case.
    ASSERT_TRUE(listener.priced.count(1));
    const Rows& single = listener.priced.at(1);
    ASSERT_EQ(single.size(), searched.size());
    for (size_t i = 0; i < single.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_GT(single[i].FreeLength, 0.0f);
        EXPECT_FLOAT_EQ(single[i].FreeLength, searched[i].FreeLength);
        EXPECT_FLOAT_EQ(single[i].BondLength, searched[i].BondLength);
        EXPECT_FLOAT_EQ(single[i].HeadLength, searched[i].HeadLength);
        float drilled = 0;
        for (int s = 1; s <= 10; ++s) {
            EXPECT_FLOAT_EQ(single[i].DrillLengths[s], searched[i].DrillLengths[s]) << "soil " << s;
            drilled += single[i].DrillLengths[s];
        }
        // Along the anchor: head length + every soil crossed = free length + bond length.
        EXPECT_NEAR(single[i].HeadLength + drilled, single[i].FreeLength + single[i].BondLength, 0.002);
        EXPECT_EQ(single[i].AnchorsPer10m, 1.0f); // one anchor of each row
    }
    // The rows drill soft rock or harder.
    bool rock = false;
    for (const Ostrel16::GaisanAncRow& row : single)
        for (int s = 8; s <= 10; ++s)
            rock = rock || row.DrillLengths[s] > 0.0f;
    EXPECT_TRUE(rock) << "no row of the section drills rock";
    // One anchor of each row of the searched pattern, as the window shows it (the pattern
    // rounds each row's quantities, the run each line's over its rows: 0.2 % apart at most).
    double oneOfEachRow = 0;
    for (int32_t c : searchedRowCosts)
        oneOfEachRow += c;
    std::cout << "  Σ AnchorRowCosts " << oneOfEachRow << " yen, single design " << rig.presenter->cost << " yen\n";
    EXPECT_GT(rig.presenter->cost, 0);
    EXPECT_NEAR(rig.presenter->cost, oneOfEachRow, 0.002 * oneOfEachRow);
    EXPECT_TRUE(rig.presenter->reason.isEmpty()) << rig.presenter->reason.toStdString();
    // The result screen says what the price is of.
    EXPECT_EQ(rig.presenter->basis,
              QStringLiteral("概算工事費は各段のアンカー1本ずつの金額（円）です。削孔方式：単管（概算工事費の設定）"));
    // The quantities drill with the double tube, and say why.
    ASSERT_TRUE(rig.d.SuuryouJyouken);
    EXPECT_EQ(rig.d.SuuryouJyouken->Sakukoutype(), 1);
    EXPECT_EQ(rig.d.SuuryouJyouken->SakukoutypeNote(),
              QStringLiteral("軟岩以上を削孔するため二重管（概算工事費の設定は単管）"));

    // The quantities take over one anchor type per row: the designed anchor, not a type
    // without a name and thickness 0.
    ASSERT_EQ(rig.soilDialogCounts, std::vector<int16_t>{kRows});
    const CDataAncTyouList& types = *rig.d.SuuryouJyouken->AnctyouList();
    ASSERT_EQ(types.count(), kRows);
    const double la = rig.d.SuuryouJyouken->La();
    EXPECT_FLOAT_EQ(static_cast<float>(la), single[0].BondLength);
    for (int16_t i = 1; i <= kRows; ++i) {
        SCOPED_TRACE(i);
        const auto& type = *types.item(i);
        const Ostrel16::GaisanAncRow& row = single[static_cast<size_t>(i - 1)];
        // アンカー長 = 自由長 + アンカー体長; 全長 = アンカー長 + 緊張余長; every length to 0.1 m as
        // the type's name shows the anchor length (the result list's rounding).
        const double anchorLength = static_cast<double>(row.FreeLength) + la;
        const double shown = vb::Val(vb::Format(anchorLength, QStringLiteral("0.0")));
        EXPECT_NEAR(type.AnchorTyou(), shown, 1e-9);
        EXPECT_EQ(type.AncName(), vb::Format(type.AnchorTyou(), QStringLiteral("0.0")) + QStringLiteral("m タイプ"));
        EXPECT_NEAR(type.HanPlateAtusa(),
                    vb::Val(vb::Format(static_cast<double>(row.HeadLength) + static_cast<double>(row.DrillLengths[1]),
                                       QStringLiteral("0.0"))),
                    1e-9);
        EXPECT_GT(type.HanPlateAtusa(), 0.0);
        EXPECT_NEAR(type.AnchorTyou() - la, row.FreeLength, 0.05 + 0.002);
        EXPECT_NEAR(type.TendonTyou(rig.d.SuuryouJyouken->yotyou()), shown + rig.d.SuuryouJyouken->yotyou(), 1e-9);
    }
}

// Without a section nothing can be laid out: the window says so in the user's words.
TEST(SingleCalculationPriced, WithoutASectionTheWindowSaysWhy)
{
    SingleCostRig rig(false);
    msg::ScriptedMessages messages;
    rig.presenter->kind = Ostrel16::RunChoice::Cancel;
    Listener listener(rig.d);
    rig.calculate(listener);
    EXPECT_LT(rig.presenter->cost, 0);
    EXPECT_TRUE(rig.presenter->reason.contains(QStringLiteral("断面"))) << rig.presenter->reason.toStdString();
}

// The sample typed 110 m lower and recognised at the default view (Y 0 to 100): the rock under
// its second stratum line lies wholly below that edge, no layer the engineer saw. The single
// design's anchors drill it, so its lengths by soil are refused rather than taken as those of the
// layer above: the result screen has no price and says why and what to do.
TEST(SingleCalculationPriced, AnAnchorDrillingGroundOfNoRecognisedLayerIsNotPricedAndTheScreenSaysWhy)
{
    SingleCostRig rig(SingleCostRig::Sample);
    ASSERT_TRUE(rig.loaded);
    sectionlines::lift(rig.d, -110);
    rig.d.DrawRange.Ystart = 0;
    rig.d.DrawRange.Yend = 100;
    strata::RecordLayers(rig.d, 0);
    ASSERT_EQ(strata::LayerPoints(rig.d).value_or(std::vector<ZahyouPoint>{}).size(), 2u);
    rig.d.TisouTishitu[0] = 4;
    rig.d.TisouTishitu[1] = 6;
    msg::ScriptedMessages messages;
    rig.presenter->kind = Ostrel16::RunChoice::Cancel;
    Listener listener(rig.d);
    rig.calculate(listener);
    EXPECT_LT(rig.presenter->cost, 0);
    for (const char* part : {"認識された地層に属さない地盤を削孔する", "「地層認識」"})
        EXPECT_TRUE(rig.presenter->reason.contains(QString::fromUtf8(part))) << rig.presenter->reason.toStdString();
}

namespace {

// The yen of a cost-list cell ("1,234"); -1 for "-".
int64_t yenOf(const QString& cell)
{
    if (cell == QStringLiteral("-"))
        return -1;
    QString digits = cell;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const int64_t v = digits.toLongLong(&ok);
    return ok ? v : -2;
}

} // namespace

// The cost list of a single design lists the lines of the amount it is priced at: one anchor
// of every row (not row 1 alone), each line its quantity times its unit price, the lines
// adding up to the total line, and the total is the price the result screen shows. The
// drilling line names the cost settings' method (the single tube), as the search prices its
// patterns; the quantities take over the double tube for the rows in rock and say so. On the
// realistic 4-row section and on the sample project as it opens.
TEST(SingleCalculationPriced, TheCostListAddsUpToThePriceOfEveryRow)
{
    // The sums of the lines (each its quantity × unit price): 1,636,940 yen on the realistic
    // section and 930,981 yen on the sample (a = 2.5 m, m = 4, α = 25°), both drilled with the
    // settings' single tube although the rows reach rock (with the double tube they were
    // 1,950,397 and 1,114,877 yen).
    struct Case {
        SingleCostRig::Source source;
        const char* name;
        int32_t yen;
    };
    for (const Case c : {Case{SingleCostRig::Realistic, "realistic", 1636940}, Case{SingleCostRig::Sample, "sample", 930981}}) {
        SCOPED_TRACE(c.name);
        SingleCostRig rig(c.source);
        ASSERT_TRUE(rig.loaded);
        msg::ScriptedMessages messages;
        rig.presenter->script = {Ostrel16::RunChoice::CostList};
        Listener listener(rig.d);
        const bool closes = rig.calculate(listener);
        for (const msg::Request& m : messages.calls())
            ADD_FAILURE() << m.text.toStdString();
        ASSERT_TRUE(closes);
        ASSERT_EQ(rig.cmd->result(), singlerun::Result::QuantityMade);

        const std::vector<QStringList>& list = rig.presenter->list;
        ASSERT_GE(list.size(), 2u);
        const QStringList& total = list.back();
        EXPECT_EQ(total[0], QStringLiteral("合計"));
        int64_t sum = 0;
        QString drilling;
        for (size_t i = 0; i + 1 < list.size(); ++i) {
            const QStringList& line = list[i];
            SCOPED_TRACE(line.join(QLatin1Char('|')).toStdString());
            const int64_t amount = yenOf(line[5]);
            ASSERT_GE(amount, 0);
            // amount = quantity × unit price, to the yen.
            const double quantity = vb::Val(line[3]);
            EXPECT_NEAR(static_cast<double>(amount), quantity * static_cast<double>(yenOf(line[4])), 0.5);
            sum += amount;
            if (line[0] == QStringLiteral("削孔"))
                drilling = line[1];
        }
        EXPECT_EQ(yenOf(total[5]), sum);
        EXPECT_EQ(rig.presenter->cost, sum);
        // The price is of the rows of every anchor row of the design.
        ASSERT_TRUE(listener.priced.count(1));
        EXPECT_EQ(listener.priced.at(1).size(), static_cast<size_t>(rig.d.AncInput.rows()));
        // The price drills with the settings' method; the quantities with the double tube that
        // the rows in rock need, saying why.
        EXPECT_TRUE(drilling.startsWith(QStringLiteral("単管"))) << drilling.toStdString();
        ASSERT_TRUE(rig.d.SuuryouJyouken);
        EXPECT_EQ(rig.d.SuuryouJyouken->Sakukoutype(), 1);
        EXPECT_FALSE(rig.d.SuuryouJyouken->SakukoutypeNote().isEmpty());
        std::cout << "  " << c.name << ": " << sum << " yen\n";
        EXPECT_EQ(sum, c.yen);
    }
}

// Without a section, 「数量計算へ」 has no lengths to hand over: the window says why and hands
// over nothing; the quantity conditions are left as they were, never rows without names.
TEST(SingleCalculationPriced, WithoutASectionTheHandOverSaysWhyAndLeavesTheQuantities)
{
    SingleCostRig rig(false);
    msg::ScriptedMessages messages;
    rig.presenter->script = {Ostrel16::RunChoice::QuantityHandOver};
    rig.presenter->kind = Ostrel16::RunChoice::Cancel;
    Listener listener(rig.d);
    rig.calculate(listener);
    EXPECT_TRUE(rig.soilDialogCounts.empty());
    EXPECT_NE(rig.cmd->result(), singlerun::Result::QuantityMade);
    EXPECT_TRUE(!rig.d.SuuryouJyouken || rig.d.SuuryouJyouken->AnctyouList()->count() == 0);
    bool said = false;
    for (const msg::Request& m : messages.calls())
        said = said || (m.text.contains(QStringLiteral("数量計算へ渡せません")) && m.text.contains(QStringLiteral("断面")));
    EXPECT_TRUE(said);
}

// One pattern, one tendon: the single design handed design 1 of the adopted case over to the
// quantities (the engineer typed the plate and a count there); a later OK on design 2 of the same
// case makes design 2 the pattern's tendon, and the quantity conditions are made again from it
// (its bond length and rows) with what the engineer typed kept. Confirmed again, nothing changes.
// On a record of another case the adoption stays, and the conditions are made for that case.
TEST(SingleCalculationPriced, TheTendonConfirmedIsThePatternsAndTheQuantitiesTakeIt)
{
    SingleCostRig rig;
    msg::ScriptedMessages messages;
    // φ15.2 strands and, registered after them, φ12.7 strands: the case is designed with both.
    AncDesignRecord& a = rig.d.AncInput;
    const int16_t n = a.tendonCount();
    ASSERT_GE(n, 1);
    a.setTendonCount(static_cast<int16_t>(n + 1));
    a.setTendonGroup(n, 1);
    a.setTendonMethod(n, 10);
    a.setTendonType(n, a.tendonType(0) == 0 ? int16_t(1) : int16_t(0));
    Listener listener(rig.d);
    ASSERT_TRUE(rig.calculate(listener));
    ASSERT_EQ(rig.cmd->result(), singlerun::Result::QuantityMade);
    ASSERT_GE(rig.d.AncHanRecordCount, 2) << "the case is designed with one tendon only";
    const AncTendonResult first = rig.d.AncHanRecords[1];
    const AncTendonResult second = rig.d.AncHanRecords[2];
    ASSERT_GT(second.bondLength(), 0.0f) << "design 2 was not designed";
    const auto codes = [](const AncTendonResult& t) {
        return std::array<int16_t, 4>{t.steelCode(), t.methodCode(), t.standardCode(), t.tendonNumber()};
    };
    ASSERT_NE(codes(first), codes(second));
    rig.d.Adopted.Recorded = true;
    rig.d.Adopted.Spacing = kA;
    rig.d.Adopted.Rows = kRows;
    rig.d.Adopted.Inclination = kAlpha;
    rig.d.Adopted.Tendon = codes(first);
    CDataSuuryouJyouken& handed = *rig.d.SuuryouJyouken;
    ASSERT_EQ(handed.KikakuIndex(), first.standardCode());
    handed.setPlateHaba(300.0);
    handed.setLossRitu(3.5f);
    const int types = handed.AnctyouList()->count();
    ASSERT_GT(types, 0);
    handed.AnctyouList()->item(1)->setAncHonsuu(17);

    // The quantities' own tendon confirmed: the adoption takes it, the quantities are as they were.
    const msubAnchor::ConfirmedTendon same = msubAnchor::ConfirmSingleDesignTendon(rig.d, codes(first), true);
    EXPECT_FALSE(same.adoptionChanged);
    EXPECT_FALSE(same.quantitiesRetaken);
    EXPECT_EQ(rig.d.SuuryouJyouken->PlateHaba(), 300.0);

    // Design 2 confirmed by OK.
    const msubAnchor::ConfirmedTendon other = msubAnchor::ConfirmSingleDesignTendon(rig.d, codes(second), true);
    EXPECT_TRUE(other.adoptionChanged);
    EXPECT_TRUE(other.quantitiesRetaken);
    EXPECT_FALSE(other.tendonName.isEmpty());
    EXPECT_EQ(rig.d.Adopted.Tendon, codes(second));
    EXPECT_EQ(AdoptedTendonOf(rig.d), codes(second));
    const CDataSuuryouJyouken& q = *rig.d.SuuryouJyouken;
    EXPECT_EQ(q.KouzaiIndex(), second.steelCode());
    EXPECT_EQ(q.KouhouIndex(), second.methodCode());
    EXPECT_EQ(q.KikakuIndex(), second.standardCode());
    EXPECT_EQ(q.YobinaIndex(), second.namePosition() - 1);
    EXPECT_DOUBLE_EQ(q.La(), static_cast<double>(second.bondLength()));
    EXPECT_EQ(q.PlateHaba(), 300.0);
    EXPECT_EQ(q.LossRitu(), 3.5f);
    ASSERT_EQ(q.AnctyouList()->count(), types);
    EXPECT_EQ(q.AnctyouList()->item(1)->AncHonsuu(), 17);
    EXPECT_FALSE(&q == &handed) << "the conditions were written in place";
    // The quantity hand-over's own record (the tendon the conditions hold) is design 2's now.
    EXPECT_EQ(msubAnchor::QuantityTendonOfLastRun(rig.d), codes(second));

    // Confirmed once more: nothing left to change.
    const msubAnchor::ConfirmedTendon again = msubAnchor::ConfirmSingleDesignTendon(rig.d, codes(second), true);
    EXPECT_FALSE(again.adoptionChanged);
    EXPECT_FALSE(again.quantitiesRetaken);

    // Another case in the record (a row more): the adopted pattern is not held and keeps its
    // tendon; the conditions, of the case before, are made again for the design confirmed (one
    // design, one set of conditions), what was typed for the site kept, the counts by anchor
    // length, and what changed of the case said.
    rig.d.AncInput.setRows(kRows + 1);
    const msubAnchor::ConfirmedTendon typed = msubAnchor::ConfirmSingleDesignTendon(rig.d, codes(first), true);
    EXPECT_FALSE(typed.adoptionChanged);
    EXPECT_TRUE(typed.quantitiesRetaken);
    EXPECT_EQ(rig.d.Adopted.Tendon, codes(second));
    EXPECT_EQ(rig.d.SuuryouJyouken->KikakuIndex(), first.standardCode());
    EXPECT_EQ(rig.d.SuuryouJyouken->PlateHaba(), 300.0);
    EXPECT_TRUE(rig.d.QuantitiesCase.heldBy(rig.d.AncInput));
    EXPECT_TRUE(typed.types.otherPattern);
    EXPECT_FALSE(typed.types.patternUnknown);
    EXPECT_EQ(typed.types.patternChange, QStringLiteral("段数 %1 → %2").arg(kRows).arg(kRows + 1));
    // Confirmed once more on that case: nothing left to change.
    const msubAnchor::ConfirmedTendon twice = msubAnchor::ConfirmSingleDesignTendon(rig.d, codes(first), true);
    EXPECT_FALSE(twice.quantitiesRetaken);
    // Conditions whose case is not known, of the tendon confirmed: taken as the case's, kept.
    rig.d.QuantitiesCase = {};
    rig.d.AncInput.setRows(kRows + 2);
    EXPECT_FALSE(msubAnchor::ConfirmSingleDesignTendon(rig.d, codes(first), true).quantitiesRetaken);
}
