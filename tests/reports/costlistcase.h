#pragma once
// A cost list for the tests: the result list's text table of n patterns as the result window
// writes it (amounts with thousands separators, sizes with two decimals), each pattern's tendon
// text "T<pattern>" so that a page can be searched for its rows, and the design conditions of
// the header.
#include "reports/reportcontexts.h"

#include <QString>

namespace costlistcase {

// Every column the list reads, for pattern row `row` (0-based): a cast-in-place frame of
// 300 × 400 mm with its costs and days.
inline void fillRow(reports::CostListContext& c, int row)
{
    auto set = [&c, row](int column, const QString& text) {
        c.Grid[static_cast<size_t>(column)][static_cast<size_t>(row)] = text;
    };
    set(2, QStringLiteral("5"));
    set(3, QStringLiteral("2.50"));
    set(4, QStringLiteral("30.0"));
    set(5, QStringLiteral("250.0"));
    set(7, QStringLiteral("T%1").arg(row + 1));
    set(10, QStringLiteral("4.5"));
    set(11, QStringLiteral("6.00"));
    set(12, QStringLiteral("4.5"));
    set(13, QStringLiteral("10.50"));
    set(14, QStringLiteral("52.50"));
    set(15, QStringLiteral("1,234"));
    set(16, QStringLiteral("12.5"));
    set(17, QStringLiteral("567"));
    set(18, QStringLiteral("1,234,567"));
    set(20, QStringLiteral("3.00"));
    set(21, QStringLiteral("2.50"));
    set(22, QStringLiteral("300.00"));
    set(23, QStringLiteral("400.00"));
    set(25, QStringLiteral("KK-100"));
    set(26, QStringLiteral("89"));
    set(28, QStringLiteral("1.5"));
    set(29, QStringLiteral("2.0"));
    set(30, QStringLiteral("3.5"));
    set(31, QStringLiteral("300×400"));
}

// n patterns of a cast-in-place frame (type code 0, engine type 1) with the maintenance cost,
// page numbers printed.
inline reports::CostListContext make(int n)
{
    reports::CostListContext c;
    c.Grid.assign(32, std::vector<QString>(static_cast<size_t>(n)));
    for (int r = 0; r < n; ++r)
        fillRow(c, r);
    c.PatternCount = n;
    c.HanTypeCode = 0;
    c.HanEngineType = 1;
    c.MaintenanceFlag = -1;
    c.PrintPageNo = -1;
    c.UnitSystem = 1;
    AncDesignRecord& a = c.Anc;
    a.setSiteName(QStringLiteral("北斜面地区"));
    a.setSurveyLineName(QStringLiteral("No.12 測線"));
    a.setRemarks(QStringLiteral("地すべり対策工"));
    a.setPr(0, 15.3f);
    a.setPr(1, 150.0f);
    a.setTendonValue(0, 0, 0.1f);
    a.setTendonValue(0, 1, 1.0f);
    a.setSkinFriction(0, 0.0408f);
    a.setSkinFriction(1, 0.4f);
    a.setAllowableFriction(0, 0.0306f);
    a.setAllowableFriction(1, 0.3f);
    a.setEntrySafetyFactor(0, 2.5f);
    a.setEntrySafetyFactor(1, 2.5f);
    a.setPlannedSafetyFactor(1.2f);
    a.setFormulaKind(0);
    a.setPullEffect(1);
    a.setTighteningEffect(1);
    a.setTanPhi(0.57735f);
    a.setDesignStandard(AncDesignRecord::kStandardGeotechnical);
    a.setAnchorRank(AncDesignRecord::kRankB);
    c.ThetaMode = 0;
    c.ThetaValue = 30;
    c.ResultCount = 1;
    c.TendonType = QStringLiteral("Fタイプ");
    c.HanName = QStringLiteral("現場打コンクリートのり枠工");
    return c;
}

} // namespace costlistcase
