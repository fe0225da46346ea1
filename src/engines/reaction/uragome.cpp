/*
 * Fills three backfill lists with the same number of unset entries on construction.
 */
#include "engines/reaction/uragome.h"

namespace Pavek16 {

Uragome::Uragome()
{
    for (int i = 0; i < kEntriesInUse; ++i) {
        m_BackfillList1->Add(kUnsetLong);
        m_BackfillList2->Add(kUnsetLong);
        m_BackfillList3->Add(kUnsetSingle);
    }
}

} // namespace Pavek16
