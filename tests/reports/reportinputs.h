#pragma once
// What every report type reads besides the result list, filled alike for the preview tests and
// the preview benchmarks: the range window's texts of two ranges, one ticked selection condition
// under two headings and a quantity report of `types` anchor types of `rows` rows, every table
// to be printed.
#include "../quantity/suuryoureport_fixture.h"

#include "model/design.h"
#include "records/checkset.h"
#include "session/session.h"

#include <memory>

namespace reporttest {

inline void fillReportInputs(Design& d, session::Session& session, int types, int rows)
{
    auto& s = session.RangeTexts();
    s.Title = QStringLiteral("(現場打コンクリートのり枠工)");
    s.SuiheiKankaku = QStringLiteral("2.50");
    s.TateKankaku = QStringLiteral("2.50");
    s.Td = QStringLiteral("350.0");
    s.Kakudo = QStringLiteral("30.0");
    for (int i : {0, 1}) {
        auto& range = s.RangeText[static_cast<size_t>(i)];
        range.TateSpan = QStringLiteral("2");
        range.AncKingaku = QStringLiteral("1000");
        range.HanKingaku = QStringLiteral("500");
        range.Goukei = QStringLiteral("1500");
    }
    s.TotalAncKingaku = QStringLiteral("2000");
    s.TotalHanKingaku = QStringLiteral("1000");
    s.TotalGoukei = QStringLiteral("3000");

    d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    auto g1 = std::make_shared<Ostrel16::FlagList>();
    g1->Add(0);
    g1->Add(-1);
    d.AncCheckSet->setCheckFlags1(g1);
    auto g5 = std::make_shared<Ostrel16::FlagList>();
    g5->Add(-1);
    d.AncCheckSet->setCheckFlags5(g5);

    d.SuuryouReport = qtyfixture::makeReport(types, rows);
    d.SuuryouReport.SoukatuHyou->IsPrint = -1;
    for (int i = 1; i <= d.SuuryouReport.KeisanHyouList->Count(); ++i)
        d.SuuryouReport.KeisanHyouList->Item(i)->IsPrint = -1;
    d.SuuryouReport.SyuukeiHyou->IsPrint = -1;
}

} // namespace reporttest
