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

#include <QString>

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

} // namespace buildrig
