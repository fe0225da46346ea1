/*
 * Writes the Japanese text that tells the engineer which patterns were stopped for drilling ground
 * of no recognised layer. One function puts a single pattern on a line; the other joins the number
 * of stopped patterns, the lower edge of the recognised layers, a block of lines for each ground
 * and the way to get the patterns computed. The design is only read.
 */
#include "layout/unseenstop.h"

#include "model/design.h"
#include "model/layernames.h"
#include "platform/vbnum.h"
#include "records/kekkarecord.h"
#include "strata/stratabottom.h"

#include <QStringList>

#include <algorithm>
#include <set>

namespace layout {

namespace {

// The first of the strata lines (地層線 ①).
constexpr int kFirstStrataLine = 3;

// The name of layer i (0-based) as the strata table shows it: its name, else its number.
QString stoppedLayerName(const Design& d, int i)
{
    // The index is checked before the name is read; an unnamed layer 2 shows as ③層.
    if (i >= 0 && i < kStratumEntries && !d.TisouName[static_cast<size_t>(i)].isEmpty())
        return QStringLiteral("「") + d.TisouName[static_cast<size_t>(i)] + QStringLiteral("」");
    return basZahyou::CircledNumber(i + 1) + QStringLiteral("層");
}

// The ground of `g` as one line of the message, without its count.
QString stoppedGroundText(const Design& d, const strata::UnseenPolygon& g)
{
    // Ground shared by two layers is described by both names, and no strata line is looked up for
    // it.
    if (g.OtherLayer >= 0)
        return QStringLiteral("・") + stoppedLayerName(d, g.Layer) + QStringLiteral("と") + stoppedLayerName(d, g.OtherLayer)
               + QStringLiteral("が一つの地盤になっている、標高 ") + QString::number(g.Top, 'f', 3)
               + QStringLiteral(" m 以深");
    const int line = strata::LineUnder(d, g);
    QString text = QStringLiteral("・")
                   + (line >= kFirstStrataLine ? QStringLiteral("地層線 ") + basZahyou::CircledNumber(line - 2)
                                               : QStringLiteral("地表面"))
                   + QStringLiteral("の下、標高 ") + QString::number(g.Top, 'f', 3) + QStringLiteral(" m 以深");
    // The layer above is preferred, then the ground's own; when both are negative the bracketed
    // part is left out.
    const int over = g.Over >= 0 ? g.Over : g.Layer;
    if (over >= 0)
        text += QStringLiteral("（") + stoppedLayerName(d, over) + QStringLiteral("の下）");
    return text;
}

} // namespace

QString UnseenDrilledPattern(int16_t rows, double spacing, double inclination, const QString& tendon)
{
    // The last three values go in with one call, so a percent sign followed by a digit in a tendon
    // name is not taken for a place to fill.
    return QStringLiteral("段数 %1・水平間隔 %2 m・傾角 %3°・%4")
        .arg(rows)
        .arg(vb::Format(spacing, QStringLiteral("0.00")), vb::Format(inclination, QStringLiteral("0.0")),
             tendon.trimmed());
}

QString UnseenDrilledMessage(const Design& d, const std::vector<strata::UnseenDrilled>& drilled)
{
    // The patterns of each ground named up to this many; the rest counted.
    constexpr int kPatternsNamed = 8;
    QStringList lines;
    std::set<int> stopped; // a pattern may drill two such grounds: counted once
    for (const strata::UnseenDrilled& u : drilled) {
        stopped.insert(u.Results.begin(), u.Results.end());
        // Counts results per ground, so these lines can add up to more than the total: grounds
        // with 10 and 5 results that share 3 give 12 stopped patterns.
        lines << stoppedGroundText(d, u.Ground) + QStringLiteral("：%1 パターン").arg(u.Results.size());
        // With 11 patterns, eight are listed and the last line counts the other 3.
        const int named = std::min<int>(kPatternsNamed, static_cast<int>(u.Patterns.size()));
        for (int i = 0; i < named; ++i)
            lines << QStringLiteral("　　") + u.Patterns[i];
        if (u.Patterns.size() > named)
            lines << QStringLiteral("　　ほか %1 パターン").arg(u.Patterns.size() - named);
    }
    const int count = static_cast<int>(stopped.size());
    // Taking the larger number keeps the total from falling below the stopped count. When both are
    // equal the text says all patterns, and the sentence about the others being computed is
    // dropped.
    const int all = std::max<int>(count, d.Results.KekkaCount);
    const QString which = count < all ? QStringLiteral("次の %1 パターン（全 %2 パターン中）").arg(count).arg(all)
                                      : QStringLiteral("すべてのパターン（%1 パターン）").arg(all);
    const QString others = count < all ? QStringLiteral("ほかのパターンは計算済みです。") : QString();
    const double edge = strata::StrataBottomOf(d).LayersBottom;
    return which + QStringLiteral("のアンカーは、地層認識の下端（標高 ") + QString::number(edge, 'f', 3)
           + QStringLiteral(" m）より下の、認識された地層に属さない地盤を削孔するため、計算不能としました。") + others
           + QStringLiteral("結果一覧では、これらのパターンのテンドン規格を赤で示し、アンカーの金額の欄に「")
           + KekkaStatus::UnseenGroundText() + QStringLiteral("」と示します。\n") + lines.join(QLatin1Char('\n'))
           + QStringLiteral("\n\nこれらのパターンを計算するには、表示範囲の下端をこの地盤より下に移して「地層認識」を行い、"
                            "その地層に地質を設定してから自動計算を行ってください。");
}

} // namespace layout
