// The patterns a search stops because their anchors drill ground of no recognised layer can be
// found: the result list shows each with its own tendon (red) and the reason "認識外" where its
// price would be, apart from the engine's own "計算不能"; the workbook of the list holds the same;
// the message names the line each ground lies under, counts the stopped patterns truly ("the
// others" only when there are others) and names them as the list shows their rows; the list's
// tick, the section screen and the flow's choice after the search fall on a designed pattern
// whenever there is one.
//
// The sections: the sample typed 110 m lower and recognised at the view from 0 (its rock under
// 地層線② lies wholly below that edge), with 地層線③ typed below that edge and ending on ②'s
// point (60, -6). The ground between ③ and ② is no layer the engineer saw; its highest point
// (60, -6) lies on both lines, and the ground lies under ③ (ground above ③ there is the second
// layer): "地層線 ③の下、標高 -6.000 m 以深" (earlier versions named ②, the lower-numbered). The
// rock's highest point is ② at the section's side x 70: −6 + 10 × 4 / 15 = −3.333.
#include "resultlist_support.h"
#include "sectionlines.h"
#include "shippedsample.h"
#include "../xlsx_support.h"

#include "autodesign/flow.h"
#include "layout/search.h"
#include "layout/unseenstop.h"
#include "strata/layerpoints.h"
#include "strata/recordlayers.h"
#include "strata/unseenground.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/widgets/spreadgrid.h"
#include "results/handover.h"
#include "fakes/recordingreport.h"
#include "scriptedkekkahost.h"
#include "reports/costlist.h"
#include "reports/reportcontexts.h"
#include "results/kekkaform.h"
#include "results/hikakusheet.h"
#include "results/proposals.h"
#include "results/ui/frmkekka.h"

#include "screenstandins.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QJsonObject>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The sample typed 110 m lower, recognised at the view from 0, with 地層線③ typed below that
// edge from ②'s point (60, -6) leftwards; ground between ③ and ② is no layer the engineer saw.
struct StoppedPatternsSection {
    const char* name;
    std::vector<ZahyouPoint> line3;
    bool allStopped; // every pattern's anchors drill it
};

const StoppedPatternsSection kStoppedPatternsSections[] = {
    // ③ from the section's side down to ②: a wedge 8 m thick at the side, over ② all along it
    // up to x 60: every anchor that reaches ② crosses it first.
    {"the wedge from the side", {{0, -7}, {60, -6}}, true},
    // ③ from ②'s point (30, -13) over (45, -9.3): a lens 0.2 m thick at x 45 on ②, which only
    // anchors that reach the rock under ② cross.
    {"the lens on the second line", {{30, -13}, {45, -9.3}, {60, -6}}, false},
};

void stoppedPatternsSection(Design& d, const StoppedPatternsSection& c)
{
    sectionlines::lift(d, -110);
    EXPECT_EQ(sectionlines::freeStrataLine(d), 5);
    sectionlines::setLine(d, 5, c.line3);
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 100;
    strata::RecordLayers(d, 0);
    d.TisouTishitu[0] = 4;
    d.TisouTishitu[1] = 6;
    d.TisouName[1] = QStringLiteral("②層 砂礫");
}

// The row of the list grid as the message names a pattern.
QString stoppedPatternsRowName(const SpreadGrid& g, int row)
{
    return QStringLiteral("段数 %1・水平間隔 %2 m・傾角 %3°・%4")
        .arg(g.text(results::col::Rows, row), g.text(results::col::Spacing, row),
             g.text(results::col::Inclination, row), g.text(results::col::Tendon, row).trimmed());
}

// The column of the middle grid that shows the anchor's amount (the list's column 15).
constexpr int kStoppedAmountColumn = results::col::AnchorCost - results::col::Lsa + 1;

void stoppedPatternsWalk(const StoppedPatternsSection& c)
{
    resultlisttest::ShippedSample sample;
    ASSERT_TRUE(sample.ok);
    Design& d = sample.d;
    stoppedPatternsSection(d, c);
    ASSERT_EQ(strata::LayerPoints(d).value_or(std::vector<ZahyouPoint>{}).size(), 2u);

    layout::SearchOutcome outcome;
    {
        msg::ScriptedMessages quiet;
        outcome = layout::Calc_AllCases(d);
    }
    ASSERT_TRUE(outcome.Error.isEmpty()) << outcome.Error.toStdString();
    const int count = d.Results.KekkaCount;
    ASSERT_GT(count, 0);

    // The two grounds, each under its own line, at the hand elevations.
    std::map<int, const strata::UnseenDrilled*> byLine;
    for (const strata::UnseenDrilled& u : outcome.UnseenDrilled)
        byLine[strata::LineUnder(d, u.Ground)] = &u;
    ASSERT_EQ(byLine.size(), 2u) << "the grounds drilled are not those under ② and ③";
    ASSERT_TRUE(byLine.count(4) && byLine.count(5));
    EXPECT_NEAR(byLine[5]->Ground.Top, -6.0, 1e-9);
    EXPECT_NEAR(byLine[4]->Ground.Top, -10.0 / 3, 1e-6);

    std::set<int> stopped;
    for (const strata::UnseenDrilled& u : outcome.UnseenDrilled)
        stopped.insert(u.Results.begin(), u.Results.end());
    ASSERT_FALSE(stopped.empty());
    if (c.allStopped)
        ASSERT_EQ(static_cast<int>(stopped.size()), count);
    else
        ASSERT_LT(static_cast<int>(stopped.size()), count) << "every pattern stopped: no designed one to tick";
    for (int k = 0; k < count; ++k) {
        const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(k)];
        EXPECT_EQ(StoppedForUnseenGround(r), stopped.count(k) > 0) << "result " << k + 1;
        if (stopped.count(k)) {
            EXPECT_EQ(r.status(), KekkaStatus::NotComputable) << "status values the files rely on";
            EXPECT_FALSE(r.tendonName().trimmed().isEmpty());
            EXPECT_NE(r.tendonName(), KekkaStatus::text(KekkaStatus::NotComputable));
        }
    }

    // The message: each ground under its line, the count of the stopped of all, what to do.
    const QString word = layout::UnseenDrilledMessage(d, outcome.UnseenDrilled);
    for (const QString& part :
         {QStringLiteral("・地層線 ③の下、標高 -6.000 m 以深（「②層 砂礫」の下）：%1 パターン").arg(byLine[5]->Results.size()),
          QStringLiteral("・地層線 ②の下、標高 -3.333 m 以深（「②層 砂礫」の下）：%1 パターン").arg(byLine[4]->Results.size()),
          c.allStopped ? QStringLiteral("すべてのパターン（%1 パターン）のアンカーは").arg(count)
                       : QStringLiteral("次の %1 パターン（全 %2 パターン中）のアンカーは").arg(stopped.size()).arg(count),
          QStringLiteral("「認識外」")})
        EXPECT_TRUE(word.contains(part)) << part.toStdString() << "\n" << word.toStdString();
    EXPECT_EQ(word.contains(QStringLiteral("ほかのパターン")), !c.allStopped) << word.toStdString();
    EXPECT_FALSE(word.contains(QStringLiteral("地層線 ②の下、標高 -6.000"))) << word.toStdString();

    // The result list's window, opened after the search.
    msg::ScriptedMessages messages;
    resultsui::frmKekka w(d, nullptr);
    int16_t kept = 0;
    w.setCheckedRowStore(&kept);
    std::vector<int16_t> shown;
    w.form().showResult = [&shown](int16_t i, bool) { shown.push_back(i); };
    w.Form_Load(true);
    w.show();
    QApplication::processEvents();
    const SpreadGrid& list = *w.SpreadBaseList;
    const SpreadGrid& amounts = *w.SpreadKekka;
    ASSERT_EQ(list.maxRows(), count);
    std::map<int, QString> rowName; // result → its row as the message would name it
    int reasons = 0, ticked = 0;
    for (int row = 1; row <= list.maxRows(); ++row) {
        const int k = list.text(results::col::ResultIndex, row).toInt();
        const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(k)];
        rowName[k] = stoppedPatternsRowName(list, row);
        const QString amount = amounts.text(kStoppedAmountColumn, row);
        if (list.text(results::col::Check, row) == QStringLiteral("1")) {
            ++ticked;
            // Where nothing was designed the first row stays ticked, as for any list.
            EXPECT_EQ(stopped.count(k) > 0, c.allStopped) << "the tick fell on row " << row;
            EXPECT_EQ(DesignedResult(r), !c.allStopped) << "row " << row;
        }
        if (stopped.count(k)) {
            ++reasons;
            EXPECT_EQ(list.text(results::col::Tendon, row), r.tendonName()) << "row " << row;
            EXPECT_EQ(list.foreColor(results::col::Tendon, row).value_or(0), static_cast<int32_t>(results::kRed));
            EXPECT_EQ(amount, KekkaStatus::UnseenGroundText()) << "row " << row;
            // Shown whole.
            EXPECT_GE(amounts.columnWidth(kStoppedAmountColumn - 1), QFontMetrics(amounts.font()).horizontalAdvance(amount));
            EXPECT_EQ(amounts.foreColor(kStoppedAmountColumn, row).value_or(0), static_cast<int32_t>(results::kRed));
            // Nothing of it is priced.
            EXPECT_TRUE(w.SpreadTotal->text(1, row).isEmpty()) << "row " << row;
        } else {
            EXPECT_NE(amount, KekkaStatus::UnseenGroundText()) << "row " << row;
            EXPECT_NE(list.text(results::col::Tendon, row), KekkaStatus::UnseenGroundText());
        }
    }
    EXPECT_EQ(reasons, static_cast<int>(stopped.size()));
    EXPECT_EQ(ticked, 1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(stopped.count(shown.back()) > 0, c.allStopped) << "the section screen shows result " << shown.back() + 1;

    // Each pattern the message names is the row of its result, as the list shows it.
    for (const strata::UnseenDrilled& u : outcome.UnseenDrilled) {
        ASSERT_EQ(u.Patterns.size(), static_cast<qsizetype>(u.Results.size()));
        for (size_t i = 0; i < u.Results.size(); ++i)
            EXPECT_EQ(u.Patterns[static_cast<qsizetype>(i)], rowName[u.Results[i]]) << "result " << u.Results[i] + 1;
    }

    // The workbook of the list: every stopped row with its tendon and its reason.
    QString written;
    outputs::ScopedOpener opener([&written](const QString& path) {
        written = path;
        return true;
    });
    w.CmdExcelSelf->click();
    ASSERT_FALSE(written.isEmpty());
    const QJsonArray sheets = xlsxcheck::sheets(written);
    ASSERT_FALSE(sheets.isEmpty());
    std::map<int, QStringList> sheetRows;
    const QJsonObject cells = sheets[0].toObject().value(QStringLiteral("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^[A-Z]+(\\d+)$")).match(it.key());
        if (m.hasMatch())
            sheetRows[m.captured(1).toInt()] << it.value().toObject().value(QStringLiteral("v")).toVariant().toString();
    }
    int inBook = 0;
    for (const auto& [sheetRow, texts] : sheetRows) {
        if (!texts.contains(KekkaStatus::UnseenGroundText()))
            continue;
        ++inBook;
        EXPECT_FALSE(texts.contains(KekkaStatus::text(KekkaStatus::NotComputable))) << "sheet row " << sheetRow;
    }
    EXPECT_EQ(inBook, static_cast<int>(stopped.size()));
    QDir(QFileInfo(written).path()).removeRecursively();

    // The comparison window's rows: the same tendon and reason.
    w.form().FillGridText();
    results::BuildProposalList(d, w.form());
    results::HikakuForm comparison;
    comparison.Load(d);
    int compared = 0;
    for (int row = 1; row <= comparison.SpreadBaseList.maxRows(); ++row) {
        const int k = comparison.SpreadBaseList.text(results::hcol::Index, row).toInt() - 1;
        const bool reason = comparison.SpreadBaseList.text(results::hcol::AncMoney, row) == KekkaStatus::UnseenGroundText();
        EXPECT_EQ(reason, stopped.count(k) > 0) << "comparison row " << row;
        if (reason) {
            ++compared;
            EXPECT_EQ(comparison.SpreadBaseList.text(results::hcol::Yobina, row),
                      d.Results.KekkaList[static_cast<size_t>(k)].tendonName());
        }
    }
    EXPECT_EQ(compared, static_cast<int>(stopped.size()));

    // The printed cost list: the tendon and the reason on the row of each stopped pattern.
    testsupport::RecordingReport printed;
    int16_t scale = 100, withDays = 0;
    reports::PrintCostList(printed, reports::MakeCostListContext(d, w.form().KekkaGridText, 0), scale, withDays);
    std::map<int, std::map<QString, QString>> printedRows = printed.fieldsByRow(QStringLiteral("番号"));
    int printedReasons = 0;
    for (int row = 1; row <= list.maxRows(); ++row) {
        const int k = list.text(results::col::ResultIndex, row).toInt();
        const bool reason = printedRows[row][QStringLiteral("an_kingaku")] == KekkaStatus::UnseenGroundText();
        EXPECT_EQ(reason, stopped.count(k) > 0) << "printed row " << row;
        printedReasons += reason ? 1 : 0;
        EXPECT_EQ(printedRows[row][QStringLiteral("ANCHOR8")], list.text(results::col::Tendon, row));
    }
    EXPECT_EQ(printedReasons, static_cast<int>(stopped.size()));

    // The comparison workbook of a stopped pattern and a designed one: the stopped one is never
    // priced (its lengths by soil would be the layer above's) and gives its reason in its
    // anchor's amount; the designed one keeps its cost list.
    int stoppedRow = 0, designedRow = 0;
    for (int row = 1; row <= comparison.SpreadBaseList.maxRows(); ++row) {
        const int k = comparison.SpreadBaseList.text(results::hcol::Index, row).toInt() - 1;
        if (!stoppedRow && stopped.count(k))
            stoppedRow = row;
        if (!designedRow && DesignedResult(d.Results.KekkaList[static_cast<size_t>(k)]))
            designedRow = row;
    }
    ASSERT_GT(stoppedRow, 0);
    ASSERT_EQ(designedRow > 0, !c.allStopped);
    comparison.SetTick(stoppedRow, true);
    if (designedRow)
        comparison.SetTick(designedRow, true);
    comparison.CollectProposals(d);
    hikaku::SheetSettings settings = hikaku::SettingsOf(d);
    settings.templatePath = QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto/Default/template比較表.xlsx");
    hikaku::WriteHooks hooks;
    hooks.cost = [&d](int index) { return hikaku::ProposalCostTable(d, index); };
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("比較表.xlsx"));
    QString error;
    ASSERT_EQ(hikaku::WriteComparisonWorkbook(comparison.Proposals, settings, book, hooks, &error),
              outputs::Outcome::Done)
        << error.toStdString();
    const QJsonArray comparisonSheets = xlsxcheck::sheets(book);
    ASSERT_FALSE(comparisonSheets.isEmpty());
    const QJsonObject comparisonSheet = comparisonSheets[0].toObject();
    // Slot n's anchor block: its item name in column 8 (n − 1) + 4, its amount in 8 (n − 1) + 8,
    // from row 19; the slots in the order of their rows.
    const bool stoppedFirst = !designedRow || stoppedRow < designedRow;
    const QString stoppedAmount = stoppedFirst ? QStringLiteral("H19") : QStringLiteral("P19");
    EXPECT_EQ(xlsxcheck::text(comparisonSheet, stoppedAmount), KekkaStatus::UnseenGroundText());
    EXPECT_EQ(xlsxcheck::text(comparisonSheet, stoppedFirst ? QStringLiteral("D19") : QStringLiteral("L19")),
              QStringLiteral("アンカー工"));
    EXPECT_TRUE(xlsxcheck::text(comparisonSheet, stoppedFirst ? QStringLiteral("H20") : QStringLiteral("P20")).isEmpty())
        << "a cost row of the stopped pattern";
    EXPECT_EQ(hikaku::ProposalCostTable(d, *stopped.begin()), nullptr);
    if (designedRow) {
        const QString designedAmount = stoppedFirst ? QStringLiteral("P19") : QStringLiteral("H19");
        bool number = false;
        xlsxcheck::text(comparisonSheet, designedAmount).toDouble(&number);
        const QJsonValue v = xlsxcheck::cell(comparisonSheet, designedAmount).value(QStringLiteral("v"));
        EXPECT_TRUE(number || v.isDouble()) << "the designed pattern's first cost: " << v.toVariant().toString().toStdString();
    }
    w.form().BusyFlag = 0;
    w.close();

    // The flow's choice after the search (the section screen's pattern) is a designed one.
    {
        d.NorimenRangesWork = d.NorimenRanges;
        standins::SilentSectionScreen screen;
        autodesign::AutoDesignFlow flow(d, screen);
        flow.SelectAfterSearch();
        ASSERT_GE(flow.SelectedKekka, 0);
        EXPECT_EQ(DesignedResult(d.Results.KekkaMasterList[static_cast<size_t>(flow.SelectedKekka)]), !c.allStopped);
        if (c.allStopped) {
            EXPECT_EQ(flow.SelectedKekka, count - 1) << "the last result found";
        }
    }

    // 概算工事費 on a stopped pattern prices nothing and says why.
    {
        results::KekkaForm& form = w.form();
        const int row = form.RowOfResult(*stopped.begin());
        ASSERT_GT(row, 0);
        form.OnClick(1, row);
        testsupport::ScriptedKekkaHost host;
        int shownOnSection = 0;
        host.showOnSection = [&shownOnSection](int16_t) { ++shownOnSection; };
        msg::ScriptedMessages said;
        results::Gaisan(form, d, commands::CostWorkKind::Anchor, host);
        ASSERT_EQ(said.calls().size(), 1u);
        EXPECT_EQ(said.calls()[0].text,
                  results::NotDesignedMessage(results::NoGaisanMessage(), d.Results.KekkaList[static_cast<size_t>(*stopped.begin())]));
        EXPECT_EQ(shownOnSection, 0);
    }

    // A hand-over refused on a stopped pattern names its tendon and its reason.
    const KekkaRecord& first = d.Results.KekkaList[static_cast<size_t>(*stopped.begin())];
    EXPECT_TRUE(results::NotDesignedMessage(results::NoQuantityMessage(), first)
                    .endsWith(QStringLiteral("テンドン規格「") + first.tendonName().trimmed() + QStringLiteral("」（認識外）：")
                              + KekkaStatus::UnseenGroundExplanation()));

}

} // namespace

TEST(StoppedPatterns, TheListItsWorkbookAndTheMessageShowEachStoppedPatternByItsTendonAndItsReason)
{
    for (const StoppedPatternsSection& c : kStoppedPatternsSections) {
        SCOPED_TRACE(c.name);
        stoppedPatternsWalk(c);
    }
}

// The tendon a report names and the explanation the refusals give: the search's own "計算不能"
// as this version writes it (its tendon kept) and as earlier versions wrote it (named "計算不能",
// a design anchor force and a bond length the engine designed), apart from the engine's own.
TEST(StoppedPatterns, TheReportsTellTheSearchsOwnStopFromTheEnginesOwnInEveryVersionsRecord)
{
    struct Case {
        const char* name;
        int16_t status;
        const char* tendon;
        float td, la;
        bool stopped;
        const char* reported;
    };
    const Case cases[] = {
        {"this version's stop", 2, "3S12.7", 250.0f, 6.0f, true, "3S12.7（認識外）"},
        {"an earlier version's stop", 2, "計算不能", 250.0f, 6.0f, true, "計算不能（認識外）"},
        {"the engine's own, no force", 2, "計算不能", 0.0f, 0.0f, false, "計算不能"},
        {"the engine's own, a force over the limit", 2, "計算不能", 12000.0f, 6.0f, false, "計算不能"},
        {"a force at the limit", 2, "計算不能", 9999.9f, 6.0f, true, "計算不能（認識外）"},
        {"La範囲外 keeps its text", 6, "La範囲外", 250.0f, 12.0f, false, "La範囲外"},
        {"a designed pattern", 0, "3S12.7", 250.0f, 6.0f, false, "3S12.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KekkaRecord r;
        r.setStatus(c.status);
        r.setTendonName(QString::fromUtf8(c.tendon));
        r.setTd(c.td);
        r.setBondLength(c.la);
        EXPECT_EQ(StoppedForUnseenGround(r), c.stopped);
        EXPECT_EQ(ReportedTendonName(r), QString::fromUtf8(c.reported));
        EXPECT_EQ(StatusExplanation(r), c.stopped ? KekkaStatus::UnseenGroundExplanation()
                                                  : KekkaStatus::explanation(c.status));
        EXPECT_EQ(DesignedResult(r), c.status == 0);
    }
}
