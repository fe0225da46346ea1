#pragma once
// Quantity reports for the tests of the results window and its outputs, built table by table
// as the report builder leaves them: a summary, one calculation sheet and one list table per
// anchor type, the aggregate with the list's lines in the same order.
#include "engines/cost/qtytables.h"
#include "model/design.h"
#include "quantity/suuryoulist.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace qtyfixture {

// The quantity text of row j of anchor type i (0 for the aggregate).
using QuantityText = std::function<QString(int type, int row)>;

inline QString defaultQuantity(int type, int row)
{
    if (row % 3 == 0)
        return QStringLiteral("－");
    return QString::number(type * 10 + row) + QStringLiteral(".000");
}

inline void fillRows(QtyTables::Table& t, int rows, int type, const QuantityText& q, const QString& prefix)
{
    for (int j = 1; j <= rows; ++j) {
        QtyTables::RowPtr r = t.AddRow();
        r->Syubetu = prefix + QStringLiteral("種") + QString::number(j);
        r->Saibetu = QStringLiteral("細") + QString::number(j);
        r->Tani = QStringLiteral("m");
        r->SuuryouText = q(type, j);
        r->Bikou = type == 0 ? QStringLiteral("備") + QString::number(j) : QString();
    }
}

// `types` anchor types; each calculation sheet has sheetRows(i) rows, the list and the
// aggregate `listRows` rows.
inline Design::SuuryouReportTables makeReport(int types, int listRows, const std::function<int(int)>& sheetRows,
                                              const QuantityText& q = defaultQuantity, int summaryRows = 4)
{
    Design::SuuryouReportTables r;
    r.SoukatuHyou = std::make_shared<QtyTables::Table>();
    r.SoukatuHyou->Title = QStringLiteral("アンカー工 総括表");
    fillRows(*r.SoukatuHyou, summaryRows, 0, q, QStringLiteral("総"));
    r.KeisanHyouList = std::make_shared<QtyTables::TableList>();
    r.IchiranHyouList = std::make_shared<QtyTables::TableList>();
    for (int i = 1; i <= types; ++i) {
        QtyTables::TablePtr k = r.KeisanHyouList->Add();
        k->Title = QStringLiteral("T") + QString::number(i);
        fillRows(*k, sheetRows(i), i, q, QStringLiteral("計"));
        QtyTables::TablePtr l = r.IchiranHyouList->Add();
        l->Title = k->Title;
        l->AncTyouText = QString::number(5 + i) + QStringLiteral(".0m");
        l->TendonTyouText = QString::number(6 + i) + QStringLiteral(".5m");
        l->HonsuuText = QString::number(i * 2) + QStringLiteral("本");
        fillRows(*l, listRows, i, q, QStringLiteral("一"));
    }
    r.SyuukeiHyou = std::make_shared<QtyTables::Table>();
    r.SyuukeiHyou->Title = QStringLiteral("アンカー工 集計表");
    fillRows(*r.SyuukeiHyou, listRows, 0, q, QStringLiteral("一"));
    return r;
}

inline Design::SuuryouReportTables makeReport(int types, int rows)
{
    return makeReport(types, rows, [rows](int) { return rows; });
}

// The list of the report as its form loads it.
inline quantity::SuuryouList loaded(quantity::SuuryouReportTables report, int16_t printAll = 0, int16_t header = 0)
{
    quantity::SuuryouList l(std::move(report));
    l.ShowForm(printAll, header);
    return l;
}

} // namespace qtyfixture
