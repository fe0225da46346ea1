// The list tables of the quantity report: per anchor type the quantities of all its anchors,
// line for line beside the aggregate, which is their total column.
#include "quantity/suuryoubuilder.h"

#include "data/suuryoujyouken.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "quantity/suuryouform.h"

#include <vector>

namespace quantity {

using namespace sheetrows;
using QtyTables::kKeepText;
using QtyTables::kNoQuantity;
using QtyTables::kNotUsed;
using QtyTables::Table;

void MakeIchiranTables(SuuryouForm& f, Design& d, const QtyTables::TableList& materials)
{
    const CDataSuuryouJyouken& w = *f.WorkJyouken;
    const CDataAncTyouList& types = *w.AnctyouList();
    QtyTables::TableList& list = *d.SuuryouReport.IchiranHyouList;
    const QString tendonMask = GetYotyouFormat(vb::CStr(w.yotyou()));
    const float tdTyped = TypedTd(f);
    const int tables = materials.Count();
    const int materialRows = tables > 0 ? materials.Item(1)->Count() : 0;

    for (int t = 1; t <= types.count(); ++t) {
        const auto type = types.item(t);
        const int16_t honsuu = type->AncHonsuu();
        const double n = honsuu;
        list.Add();
        Table& table = *list.Item(t);
        table.Title = type->GetAncName();
        table.AncTyouText = vb::Format(type->AnchorTyou(), QStringLiteral("0.0")) + QStringLiteral("m");
        table.TendonTyouText = vb::Format(type->TendonTyou(w.yotyou()), tendonMask) + QStringLiteral("m");
        table.HonsuuText = QString::number(honsuu) + QStringLiteral("本");

        // Drilling of all anchors of the type, per soil class: the sheet's length times the
        // count; the basis of the drilling method stands beside them as on the sheets and the
        // aggregate.
        double drill[5];
        for (int k = 1; k <= 5; ++k) {
            const double length = sheetLength(type->SakukouList()->item(k));
            drill[k - 1] = vb::isUnset(length) ? kNoQuantity : sheetFigure(length * n, 1);
        }
        addDrillRows(f, table, drill, QString());
        addSeparator(table);

        // The steel rows: the type's anchors on the row of its drilling-length class.
        double perClass[4] = {kNoQuantity, kNoQuantity, kNoQuantity, kNoQuantity};
        const double sumL = sheetSumL(*type);
        if (!vb::isUnset(sumL))
            perClass[GetSakukouKubun(sumL)] = n;
        for (int16_t c = 1; c <= 3; ++c) {
            addRow(table, c == 1 ? QStringLiteral("アンカー鋼材加工・組立、挿入") : QString(),
                   KouzaiDetailText(f, tdTyped, c), QStringLiteral("本"), perClass[c],
                   countText(perClass[c]), c == 1 ? loadRemark(tdTyped) : QString());
        }
        addSeparator(table);

        TailRows tail;
        tail.grout = sheetFigure(type->Grout() * n, 2);
        tail.tension = n;
        tail.moves = movesOf(w, n);
        addTailRows(f, table, tail);

        // A line for every material some type uses; "－" where this type does not.
        for (int r = 1; r <= materialRows; ++r) {
            double total = 0;
            const MaterialUse use = materialTotal(materials, r, [](int) { return 1.0; }, &total);
            const auto own = materials.Item(t)->Item(r);
            if (use == MaterialUse::KeepText) {
                table.AddRow()->CopyFrom(*own);
            } else if (use == MaterialUse::Used || use == MaterialUse::NotComputed) {
                auto row = table.AddRow();
                row->CopyFrom(*own);
                if (row->Suuryou == kNotUsed || row->Suuryou == kNoQuantity) {
                    row->SuuryouText = QStringLiteral("－");
                } else {
                    // The sheet's printed figure times the count.
                    row->Suuryou = sheetFigure(sheetMaterial(row->Suuryou) * n, 3);
                    row->SuuryouText = vb::Format(row->Suuryou, QStringLiteral("0.000"));
                }
            }
        }
    }
}

} // namespace quantity
