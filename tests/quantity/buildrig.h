#pragma once
// A quantity build without the window: conditions stored as the window stores them, the
// window's texts, and the scripted cost engine answering with material tables the test
// writes. Used by the builder's and the list tables' tests.
#include "data/suuryoujyouken.h"
#include "engines/cost/qtytables.h"
#include "fakes/fakecost.h"
#include "model/design.h"
#include "platform/messages.h"
#include "quantity/suuryoubuilder.h"
#include "quantity/suuryouform.h"

#include "platform/vbnum.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace buildrig {

using quantity::Box;

constexpr double U = -1E+308; // an unset drilling length

// One material row of a scripted table.
struct Material {
    QString kind;
    float qty;
    QString text = {}; // the engine's text; empty: the quantity in "0.000"
};

struct Rig {
    Design d;
    quantity::SuuryouForm f;
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    msg::ScriptedMessages messages;
    quantity::TendonValues tendon;

    Rig()
    {
        f.WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
        f.design = &d;
        d.NewGaisanCalc = [c = calc] { return c; };
        CDataSuuryouJyouken& w = *f.WorkJyouken;
        w.setTd(300.0f);
        f.box(Box::Td) = QStringLiteral("300.0");
        w.setYotyou(1.5);
        f.box(Box::Yotyou) = QStringLiteral("1.500");
        w.setLa(3.0);
        f.box(Box::La) = QStringLiteral("3.0");
        w.setFai(90);
        f.box(Box::Sakukoukei) = QStringLiteral("90");
        w.setLossRitu(2.2f);
        f.box(Box::Loss) = QStringLiteral("2.2");
        w.setIsBousyoku(0);
        w.setIsIsetu(0);
        w.setIsAshiba(0);
        f.CmbSakukouType.addItem(QStringLiteral("単管"));
        f.CmbSakukouType.addItem(QStringLiteral("二重管"));
        f.CmbSakukouType.listIndex = 0;
        f.CmbKumitate.addItem(QStringLiteral("現場組立加工"));
        f.CmbKumitate.addItem(QStringLiteral("工場組立加工"));
        f.CmbKumitate.listIndex = 0;
        f.CmbTeityaku.addItem(QStringLiteral("くさび定着"));
        f.CmbTeityaku.addItem(QStringLiteral("くさびナット定着"));
        f.CmbTeityaku.listIndex = 0;
        f.CmbKakudoDaiza.addItem(QStringLiteral("使用する"));
        f.CmbKakudoDaiza.addItem(QStringLiteral("使用しない"));
        f.CmbKakudoDaiza.listIndex = 1;
        f.CmbKouzai.addItem(QStringLiteral("PC鋼より線"), 1);
        f.CmbKouzai.listIndex = 0;
        f.CmbYobina.addItem(QStringLiteral("F-70TA"), 3);
        f.CmbYobina.listIndex = 0;
        f.LblBousyoku = QStringLiteral("簡易防食");
        f.KouzaiCode = 1;
        f.KouhouCode = 1;
        f.KikakuCode = 0;
        f.YobinaCode = 3;
    }

    // An anchor type with its count, reaction-body thickness and five class lengths.
    void addType(const QString& name, int16_t honsuu, double thickness, const std::array<double, 5>& lengths)
    {
        auto item = f.WorkJyouken->AnctyouList()->AddNew();
        item->setAncName(name);
        item->setAncHonsuu(honsuu);
        item->setHanPlateAtusa(thickness);
        item->setSakukouList(std::make_shared<const SakukouLengths>(lengths));
    }

    void setMoves(float moves)
    {
        f.WorkJyouken->setIsIsetu(-1);
        f.WorkJyouken->setIsetu(moves);
        f.box(Box::Isetu) = QString::number(moves);
    }

    // The engine's answer: one table per entry, rows with a detail "詳細<kind>", unit "個" and
    // a remark "備考<kind>", followed by "(j)" in table j from the second on.
    void script(const std::vector<std::vector<Material>>& tables)
    {
        calc->drillInfo = std::make_shared<QtyTables::TableList>();
        int j = 0;
        for (const auto& rows : tables) {
            ++j;
            auto t = calc->drillInfo->Add();
            for (const Material& m : rows) {
                auto r = t->AddRow();
                r->Syubetu = m.kind;
                r->Saibetu = QStringLiteral("詳細") + m.kind;
                r->Tani = QStringLiteral("個");
                r->Suuryou = m.qty;
                r->SuuryouText = m.text.isEmpty() ? QString::number(m.qty) : m.text;
                r->Bikou = QStringLiteral("備考") + m.kind + (j > 1 ? QStringLiteral("(%1)").arg(j) : QString());
            }
        }
    }

    bool build() { return quantity::BuildSuuryouReport(f, d, tendon); }
};

// The texts of a table's rows, one "kind|detail|unit|quantity|remark" per row.
inline std::vector<QString> rowTexts(const QtyTables::Table& t)
{
    std::vector<QString> out;
    for (int r = 1; r <= t.Count(); ++r) {
        const auto row = t.Item(r);
        out.push_back(row->Syubetu + QLatin1Char('|') + row->Saibetu + QLatin1Char('|') + row->Tani + QLatin1Char('|') +
                      row->SuuryouText + QLatin1Char('|') + row->Bikou);
    }
    return out;
}

// The number a quantity text shows, and its decimals; false for "－" and texts that are no
// number ("別途", "一式").
inline bool shownNumber(const QString& text, double* v, int* decimals)
{
    if (text.isEmpty() || !vb::IsNumeric(text))
        return false;
    *v = vb::Val(text);
    const int dot = static_cast<int>(text.indexOf(QLatin1Char('.')));
    *decimals = dot < 0 ? 0 : static_cast<int>(text.size()) - dot - 1;
    return true;
}

inline QString decimalsMask(int decimals)
{
    return decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}

// The figure of the "ΣL=…m" remark of a table's first drilling row.
inline QString sumLRemarkFigure(const QtyTables::Table& t)
{
    QString b = t.Item(1)->Bikou;
    if (!b.startsWith(QStringLiteral("ΣL=")) || !b.endsWith(QLatin1Char('m')))
        return QStringLiteral("(no ΣL: ") + b + QLatin1Char(')');
    return b.mid(3, b.size() - 4);
}

// The printed figures of a report add up, by their texts alone: on every sheet ΣL is the sum of
// its five drilling lines; every line of a list table that has a figure on the type's sheet (the
// drilling, the grout, each material) is that figure times the type's count as printed; every
// figure of the aggregate is the sum of the list tables' figures on its line, and its ΣL the sum
// of its drilling lines. Returns the number of figures checked.
inline int expectPrintedTotalsAddUp(const Design& d)
{
    int checked = 0;
    const auto& rep = d.SuuryouReport;
    const auto& agg = *rep.SyuukeiHyou;
    const auto& lists = *rep.IchiranHyouList;
    const auto& sheets = *rep.KeisanHyouList;
    EXPECT_EQ(sheets.Count(), lists.Count());
    // A line that some type keeps as the engine wrote it is shown, never summed.
    const auto keptLine = [&lists](int r) {
        for (int t = 1; t <= lists.Count(); ++t)
            if (r <= lists.Item(t)->Count() && lists.Item(t)->Item(r)->Suuryou == QtyTables::kKeepText)
                return true;
        return false;
    };
    const auto drillSum = [](const QtyTables::Table& t) {
        double sum = 0;
        bool any = false;
        for (int r = 1; r <= 5; ++r) {
            double v = 0;
            int dec = 0;
            if (shownNumber(t.Item(r)->SuuryouText, &v, &dec)) {
                sum += v;
                any = true;
            }
        }
        return any ? vb::Format(sum, QStringLiteral("0.0")) : QStringLiteral("－");
    };
    for (int j = 1; j <= sheets.Count(); ++j) {
        const auto& sheet = *sheets.Item(j);
        const auto& list = *lists.Item(j);
        SCOPED_TRACE("type " + std::to_string(j) + " " + sheet.Title.toStdString());
        EXPECT_EQ(sumLRemarkFigure(sheet), drillSum(sheet));
        ++checked;
        double n = 0;
        int dec = 0;
        EXPECT_TRUE(shownNumber(QString(list.HonsuuText).remove(QStringLiteral("本")), &n, &dec));
        // The sheet's figures by line: the five drilling lines by position, the rest by kind.
        const auto sheetLineOf = [&sheet](int listRow, const QtyTables::Row& row) -> const QtyTables::Row* {
            if (listRow <= 5)
                return sheet.Item(listRow).get();
            if (row.Syubetu.isEmpty() || row.Syubetu == QStringLiteral("ボーリングマシン移設")
                || row.Syubetu == QStringLiteral("アンカー鋼材加工・組立、挿入")
                || row.Syubetu == QStringLiteral("緊張・定着・頭部処理"))
                return nullptr;
            for (int r = 6; r <= sheet.Count(); ++r)
                if (sheet.Item(r)->Syubetu == row.Syubetu)
                    return sheet.Item(r).get();
            return nullptr;
        };
        for (int r = 1; r <= list.Count(); ++r) {
            const auto& row = *list.Item(r);
            double v = 0;
            if (keptLine(r) || !shownNumber(row.SuuryouText, &v, &dec))
                continue;
            const QtyTables::Row* own = sheetLineOf(r, row);
            if (!own)
                continue;
            double per = 0;
            int perDec = 0;
            if (!shownNumber(own->SuuryouText, &per, &perDec))
                continue;
            EXPECT_EQ(row.SuuryouText, vb::Format(per * n, decimalsMask(perDec)))
                << "list line " << r << " " << row.Syubetu.toStdString() << " from " << own->SuuryouText.toStdString();
            ++checked;
        }
    }
    for (int r = 1; r <= agg.Count(); ++r) {
        const auto& row = *agg.Item(r);
        double total = 0;
        int dec = 0;
        if (keptLine(r) || !shownNumber(row.SuuryouText, &total, &dec))
            continue;
        if (row.Syubetu == QStringLiteral("ボーリングマシン移設"))
            continue; // the job's moves, which the list tables share out (checked on their own)
        double sum = 0;
        for (int t = 1; t <= lists.Count(); ++t) {
            double v = 0;
            int vd = 0;
            if (shownNumber(lists.Item(t)->Item(r)->SuuryouText, &v, &vd))
                sum += v;
        }
        EXPECT_EQ(row.SuuryouText, vb::Format(sum, decimalsMask(dec))) << "aggregate line " << r << " "
                                                                        << row.Syubetu.toStdString();
        ++checked;
    }
    EXPECT_EQ(sumLRemarkFigure(agg), drillSum(agg));
    return checked + 1;
}

} // namespace buildrig
