#pragma once
// Result rows of the comparison window that every comparison test starts from: `rows`
// proposals of a permanent anchor 4S15.2 at 2.5 m and 35°, from 2 to 5 rows, priced.
#include "model/design.h"

#include <cstdint>

namespace testsupport {

inline void addProposalRows(Design& d, int rows)
{
    d.Results.KekkaCount = static_cast<int16_t>(rows);
    for (int i = 0; i < rows; ++i) {
        auto it = d.proposals().AddNew();
        it->setIndex(static_cast<int16_t>(i));
        it->setDan(static_cast<int16_t>(2 + i % 4));
        it->setSuiheiKankaku(2.5);
        it->setKakudo(35);
        it->setTd(412.5);
        it->setAncName(QStringLiteral("永久アンカー"));
        it->setYobina(QStringLiteral("4S15.2"));
        it->setHanryokuYobina(QStringLiteral("1.5×1.5"));
        it->setAncMoneyRound(1999);
        it->setTotalMoneyRound(4502);
        it->setErrNo(0);
    }
}

} // namespace testsupport
