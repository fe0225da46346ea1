#include "records/fitrecords.h"

using rec::RecordLayout;

namespace Pavek16 {

const RecordLayout& FitFrameRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitFrameRecord"), 84,
                                     {rec::runAt(0, 44), rec::textAt(44), rec::runAt(48, 2), rec::textAt(52),
                                      rec::runAt(56, 2), rec::runAt(72, 2), rec::runAt(76, 8)});
    return layout;
}
FitFrameRecord::FitFrameRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& FitFrameRecord::fieldTable()
{
#define RF_RECORD FitFrameRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/fitframerecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/fitframerecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}
void FitFrameRecord::Clear()
{
    clear();
    Refs = {};
}

const RecordLayout& FitHeibanRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitHeibanRecord"), 80,
                                     {rec::runAt(0, 40), rec::textAt(40), rec::runAt(44, 2), rec::textAt(48),
                                      rec::runAt(52, 2), rec::runAt(68, 2), rec::runAt(72, 8)});
    return layout;
}
FitHeibanRecord::FitHeibanRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& FitHeibanRecord::fieldTable()
{
#define RF_RECORD FitHeibanRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/fitheibanrecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/fitheibanrecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}
void FitHeibanRecord::Clear()
{
    clear();
    Refs = {};
}

const RecordLayout& FitJyujiRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitJyujiRecord"), 72,
                                     {rec::runAt(0, 32), rec::textAt(32), rec::runAt(36, 2), rec::textAt(40),
                                      rec::runAt(44, 2), rec::runAt(60, 2), rec::runAt(64, 8)});
    return layout;
}
FitJyujiRecord::FitJyujiRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& FitJyujiRecord::fieldTable()
{
#define RF_RECORD FitJyujiRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/fitjyujirecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/fitjyujirecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}
void FitJyujiRecord::Clear()
{
    clear();
    Refs = {};
}

const RecordLayout& FitRenzokuRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitRenzokuRecord"), 92,
                                     {rec::runAt(0, 52), rec::textAt(52), rec::runAt(56, 2), rec::textAt(60),
                                      rec::runAt(64, 2), rec::runAt(80, 2), rec::runAt(84, 8)});
    return layout;
}
FitRenzokuRecord::FitRenzokuRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& FitRenzokuRecord::fieldTable()
{
#define RF_RECORD FitRenzokuRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/fitrenzokurecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/fitrenzokurecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}
void FitRenzokuRecord::Clear()
{
    clear();
    Refs = {};
}

const RecordLayout& FitRcPlateRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitRcPlateRecord"), 76,
                                     {rec::runAt(0, 18), rec::runAt(20, 16), rec::textAt(36), rec::runAt(40, 8),
                                      rec::textAt(48), rec::runAt(52, 2), rec::textAt(56), rec::runAt(60, 2),
                                      rec::runAt(64, 12)});
    return layout;
}
FitRcPlateRecord::FitRcPlateRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& FitRcPlateRecord::fieldTable()
{
#define RF_RECORD FitRcPlateRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/fitrcplaterecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/fitrcplaterecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

const RecordLayout& FitNijiRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitNijiRecord"), 108,
                                     {rec::runAt(0, 26), rec::runAt(28, 16), rec::textAt(44), rec::runAt(48, 34),
                                      rec::runAt(84, 6), rec::runAt(92, 16)});
    return layout;
}
FitNijiRecord::FitNijiRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& FitNijiRecord::fieldTable()
{
#define RF_RECORD FitNijiRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/fitnijirecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/fitnijirecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

} // namespace Pavek16
