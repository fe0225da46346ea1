#include "records/gaisanrecords.h"

namespace Ostrel16 {

const rec::RecordLayout& GaisanHanRow::recordLayout()
{
    static const rec::RecordLayout layout(QStringLiteral("GaisanHanRow"), 300,
                                          {
                                              rec::runAt(0, 160),
                                              rec::textAt(160),
                                              rec::textAt(164),
                                              rec::textAt(168),
                                              rec::runAt(172, 16),
                                              rec::textAt(188),
                                              rec::runAt(192, 108),
                                          });
    return layout;
}

GaisanHanRow::GaisanHanRow() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& GaisanHanRow::fieldTable()
{
#define RF_RECORD GaisanHanRow
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/gaisanhanrow.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/gaisanhanrow.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

const rec::RecordLayout& GaisanMode::recordLayout()
{
    static const rec::RecordLayout layout(QStringLiteral("GaisanMode"), 48,
                                          {
                                              rec::runAt(0, 3),
                                              rec::runAt(4, 6),
                                              rec::runAt(12, 8),
                                              rec::runAt(20, 6),
                                              rec::textAt(28),
                                              rec::runAt(32, 4),
                                              rec::runAt(36, 8),
                                          });
    return layout;
}

GaisanMode::GaisanMode() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& GaisanMode::fieldTable()
{
#define RF_RECORD GaisanMode
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/gaisanmode.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/gaisanmode.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

GaisanInput::GaisanInput() : anc_(kGaisanRowCount), han_(kGaisanRowCount) {}

namespace {
int checkedIndex(int i)
{
    if (i < 1 || i > kGaisanRowCount)
        vb::raise(vb::ErrSubscript, QStringLiteral("GaisanInput"));
    return i - 1;
}
} // namespace

GaisanAncRow& GaisanInput::anc(int i) { return anc_[checkedIndex(i)]; }
const GaisanAncRow& GaisanInput::anc(int i) const { return anc_[checkedIndex(i)]; }
GaisanHanRow& GaisanInput::han(int i) { return han_[checkedIndex(i)]; }
const GaisanHanRow& GaisanInput::han(int i) const { return han_[checkedIndex(i)]; }

} // namespace Ostrel16
