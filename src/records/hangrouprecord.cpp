#include "records/hangrouprecord.h"

using rec::RecordLayout;

namespace Pavek16 {

const RecordLayout& HanGroupRecord::recordLayout()
{
    // Numbers in runs between their paddings; the reference and member-list slots are
    // held beside the image.
    static const RecordLayout layout(
        QStringLiteral("HanGroupRecord"), kSize,
        {rec::runAt(0, 6), rec::runAt(8, 24), rec::textAt(32), rec::runAt(36, 2), rec::textAt(40),
         rec::runAt(44, 2), rec::runAt(48, 16), rec::runAt(76, 2), rec::runAt(80, 12), rec::textAt(92),
         rec::runAt(96, 26), rec::runAt(124, 20), rec::textAt(144), rec::runAt(148, 28), rec::runAt(180, 26),
         rec::runAt(208, 4)});
    return layout;
}
HanGroupRecord::HanGroupRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& HanGroupRecord::fieldTable()
{
#define RF_RECORD HanGroupRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/hangrouprecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/hangrouprecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

void HanGroupRecord::Clear()
{
    clear();
    Refs = {};
    Members.clear();
}

} // namespace Pavek16
