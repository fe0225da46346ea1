// Patterns a search stops for ground of no recognised layer, through the program's own start,
// section screen, conditions and result list: the sample typed 110 m lower with 地層線③ from ②'s
// point (30, -13) over (45, -9.3) to ②'s point (60, -6), a lens 0.2 m thick on ②, recognised at
// the view from 0. One message
// after the search names the ground under ③ (not ②, which meets ③ at the ground's highest
// point) and under ②, counts the stopped patterns of all and says the others are computed; the
// list shows each stopped pattern with its tendon and 「認識外」, the patterns the message names
// are its rows; the list ticks a designed pattern, and once closed the screen shows that one.
#include "dayroads.h"

#include "layout/unseenstop.h"
#include "model/design.h"
#include "strata/recordlayers.h"

#include <map>
#include <set>

namespace {

const bool kStoppedPatternsDayFolders = (day::Folders::instance(), true);

// The row of the list as the message names a pattern.
QString stoppedPatternsDayRow(const SpreadGrid& g, int row)
{
    return QStringLiteral("段数 %1・水平間隔 %2 m・傾角 %3°・%4")
        .arg(g.text(results::col::Rows, row), g.text(results::col::Spacing, row),
             g.text(results::col::Inclination, row), g.text(results::col::Tendon, row).trimmed());
}

} // namespace

TEST(StoppedPatternsDay, TheMessageNamesTheLineAndTheRowsAndTheListAndTheScreenShowADesignedPattern)
{
    ASSERT_TRUE(kStoppedPatternsDayFolders);
    msg::ScriptedMessages messages;
    const QString project = day::copySample(QStringLiteral("認識外"), QStringLiteral("止めたパターン"));
    day::Program p;
    ASSERT_TRUE(p.start(project));

    // As the engineer typed it: the sample 110 m lower, ③ added, the view from 0, its two layers'
    // soils given.
    for (int line = 0; line < ZahyouTable::kLines; ++line)
        for (int i = 0; i < p.d.ZahyouCount[static_cast<size_t>(line)]; ++i)
            p.d.ZahyouXY.at(line, i).Y -= 110;
    ASSERT_EQ(p.d.ZahyouCount[5], 0);
    p.d.ZahyouCount[5] = 3;
    p.d.ZahyouXY.at(5, 0) = {30, -13};
    p.d.ZahyouXY.at(5, 1) = {45, -9.3};
    p.d.ZahyouXY.at(5, 2) = {60, -6};
    p.d.DrawRange.Ystart = 0;
    p.d.DrawRange.Yend = 100;
    strata::RecordLayers(p.d, 0);
    p.d.TisouTishitu[0] = 4;
    p.d.TisouTishitu[1] = 6;

    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    ASSERT_NE(s.flow, nullptr);
    messages.clear();
    std::set<int> stopped;
    std::map<int, QString> rowOf;
    int ticked = -1;
    day::Search search = day::searchThenList(s, {}, [&](resultsui::frmKekka* list) {
        const SpreadGrid& g = *list->SpreadBaseList;
        for (int row = 1; row <= g.maxRows(); ++row) {
            const int k = g.text(results::col::ResultIndex, row).toInt();
            const KekkaRecord& r = p.d.Results.KekkaMasterList[static_cast<size_t>(k)];
            rowOf[k] = stoppedPatternsDayRow(g, row);
            const bool reason = list->SpreadKekka->text(results::col::AnchorCost - results::col::Lsa + 1, row)
                                == KekkaStatus::UnseenGroundText();
            EXPECT_EQ(reason, StoppedForUnseenGround(r)) << "row " << row;
            if (reason) {
                stopped.insert(k);
                EXPECT_EQ(g.text(results::col::Tendon, row), r.tendonName());
                EXPECT_NE(g.text(results::col::Tendon, row), KekkaStatus::text(KekkaStatus::NotComputable));
            }
        }
        ticked = list->form().CheckedResultIndex(p.d);
        list->CmdClose->click();
    });
    ASSERT_TRUE(day::waitFor([&] { return search.list->closed(); }, 600)) << "the search opened no result list";
    ASSERT_FALSE(stopped.empty());
    const int count = p.d.Results.KekkaMasterCount;
    ASSERT_LT(static_cast<int>(stopped.size()), count);

    // One message after the search, before the list.
    QStringList said;
    for (const msg::Request& r : messages.calls())
        if (r.text.contains(QStringLiteral("認識された地層に属さない地盤")))
            said << r.text;
    ASSERT_EQ(said.size(), 1) << said.join(QStringLiteral("\n----\n")).toStdString();
    const QString word = said[0];
    for (const QString& part : {QStringLiteral("・地層線 ③の下、標高 -6.000 m 以深"), QStringLiteral("・地層線 ②の下、標高 -3.333 m 以深"),
                                QStringLiteral("次の %1 パターン（全 %2 パターン中）").arg(stopped.size()).arg(count),
                                QStringLiteral("ほかのパターンは計算済みです。")})
        EXPECT_TRUE(word.contains(part)) << part.toStdString() << "\n" << word.toStdString();
    // Every pattern it names is a stopped row of the list.
    std::set<QString> stoppedRows;
    for (int k : stopped)
        stoppedRows.insert(rowOf[k]);
    int namedLines = 0;
    for (const QString& line : word.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("　　段数 ")))
            continue;
        ++namedLines;
        EXPECT_TRUE(stoppedRows.count(line.mid(2))) << line.toStdString() << " is no stopped row of the list";
    }
    EXPECT_GT(namedLines, 0);

    // The tick fell on a designed pattern, and the screen shows it once the list is closed.
    ASSERT_GE(ticked, 0);
    EXPECT_FALSE(stopped.count(ticked)) << "the list ticked stopped result " << ticked + 1;
    EXPECT_TRUE(DesignedResult(p.d.Results.KekkaMasterList[static_cast<size_t>(ticked)]));
    day::settle(p, 5);
    EXPECT_EQ(s.flow->pane.Counter[1], ticked + 1);
    EXPECT_FALSE(stopped.count(s.flow->pane.Counter[1] - 1)) << "the screen shows a stopped pattern";
    if (s.window)
        s.window->CmdClose->click();
    day::settle(p, 30);
}
