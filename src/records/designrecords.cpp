#include "records/designrecords.h"

#include <array>
#include <utility>

using rec::RecordLayout;

namespace {

// Registered tendon specification, 32 bytes: codes at 0, 2, 4; singles at 8, 12; texts at 16,
// 20; three 16-bit values at 24, 26, 28.
const RecordLayout& ancTendonEntry()
{
    static const RecordLayout layout(QStringLiteral("AncDesignRecord.Tendon"), 32,
                                     {rec::runAt(0, 6), rec::runAt(8, 8), rec::textAt(16), rec::textAt(20), rec::runAt(24, 6)});
    return layout;
}

// Byte flag and a 4-byte value, 8 bytes.
const RecordLayout& ancFlagEntry()
{
    static const RecordLayout layout(QStringLiteral("AncDesignRecord.Flag"), 8, {rec::runAt(0, 1), rec::runAt(4, 4)});
    return layout;
}

// Four singles per unit system.
const RecordLayout& ancFrictionEntry()
{
    static const RecordLayout layout(QStringLiteral("AncDesignRecord.Friction"), 16, {rec::runAt(0, 16)});
    return layout;
}

// Engine data per tendon specification, 60 bytes: three stored runs.
constexpr std::array<std::pair<int32_t, int32_t>, 3> kTendonEngineRuns = {{{0, 18}, {20, 33}, {56, 4}}};

const RecordLayout& ancTendonEngineEntry()
{
    static const RecordLayout layout(QStringLiteral("AncDesignRecord.TendonEngine"), 60,
                                     {rec::runAt(kTendonEngineRuns[0].first, kTendonEngineRuns[0].second),
                                      rec::runAt(kTendonEngineRuns[1].first, kTendonEngineRuns[1].second),
                                      rec::runAt(kTendonEngineRuns[2].first, kTendonEngineRuns[2].second)});
    return layout;
}

const RecordLayout& hanVariantEntry()
{
    static const RecordLayout layout(QStringLiteral("HanDesignRecord.Variant"), 16, {rec::variantAt(0)});
    return layout;
}

const RecordLayout& hanAuxGroup()
{
    static const RecordLayout layout(QStringLiteral("HanAuxRecord.Group"), 12, {rec::runAt(0, 12)});
    return layout;
}

} // namespace

// ---------------------------------------------------------------------------------------------

const RecordLayout& AncDesignRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("AncDesignRecord"), 3224,
                                     {
                                         rec::textAt(0), rec::textAt(4), rec::textAt(8),
                                         rec::runAt(12, 2),
                                         rec::runAt(16, 18),
                                         rec::runAt(36, 18),
                                         rec::runAt(56, 6),
                                         rec::runAt(64, 6),
                                         rec::runAt(72, 8),
                                         rec::arrayAt(80, 2, 8, ancFlagEntry()),
                                         rec::runAt(96, 21),
                                         rec::runAt(120, 7),
                                         rec::runAt(128, 4),
                                         rec::arrayAt(kTendon.offset, kTendon.count, kTendon.stride, ancTendonEntry()),
                                         rec::runAt(1188, 3),
                                         rec::arrayAt(1192, 2, 16, ancFrictionEntry()),
                                         rec::runAt(1224, 2),
                                         rec::runAt(1228, 4),
                                         rec::arrayAt(kTendonEngine.offset, kTendonEngine.count, kTendonEngine.stride,
                                                      ancTendonEngineEntry()),
                                         rec::runAt(3212, 2),
                                         rec::runAt(3216, 8),
                                     });
    return layout;
}

AncDesignRecord::AncDesignRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& AncDesignRecord::fieldTable()
{
#define RF_RECORD AncDesignRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/ancdesignrecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/ancdesignrecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

AncDesignRecord::TendonEngineData AncDesignRecord::tendonEngineData(int32_t index) const
{
    const int32_t e = kTendonEngine.at(*this, index);
    TendonEngineData data;
    for (size_t k = 0; k < kTendonEngineRuns.size(); ++k)
        data[k] = raw(e + kTendonEngineRuns[k].first, kTendonEngineRuns[k].second);
    return data;
}

void AncDesignRecord::setTendonEngineData(int32_t index, const TendonEngineData& data)
{
    const int32_t e = kTendonEngine.at(*this, index);
    for (size_t k = 0; k < kTendonEngineRuns.size(); ++k)
        setRaw(e + kTendonEngineRuns[k].first, data[k]);
}

AncDesignRecord::TendonEngineData AncDesignRecord::newTendonEngineData()
{
    TendonEngineData data;
    for (size_t k = 0; k < kTendonEngineRuns.size(); ++k)
        data[k] = QByteArray(kTendonEngineRuns[k].second, '\0');
    const float rate = 1.0f;
    data[0].replace(kFrictionIncreaseRate, sizeof rate, reinterpret_cast<const char*>(&rate), sizeof rate);
    return data;
}

// ---------------------------------------------------------------------------------------------

const RecordLayout& HanDesignRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("HanDesignRecord"), 1308,
                                     {
                                         rec::textAt(0), rec::textAt(4), rec::textAt(8),
                                         rec::runAt(12, 2),
                                         rec::runAt(16, 12),
                                         rec::textAt(28),
                                         rec::runAt(32, 2),
                                         rec::textAt(36),
                                         rec::runAt(40, 14),
                                         rec::runAt(56, 18),
                                         rec::runAt(76, 18),
                                         rec::runAt(96, 10),
                                         rec::runAt(108, 6),
                                         rec::runAt(116, 50),
                                         rec::runAt(168, 14),
                                         rec::runAt(184, 30),
                                         rec::runAt(216, 46),
                                         rec::runAt(264, 150),
                                         rec::runAt(416, 12),
                                         rec::arrayAt(428, 16, 16, hanVariantEntry()),
                                         rec::runAt(684, 56),
                                         rec::textAt(740), rec::textAt(744), rec::textAt(748), rec::textAt(752), rec::textAt(756),
                                         rec::runAt(760, 6),
                                         rec::runAt(768, 46),
                                         rec::runAt(816, 6),
                                         rec::runAt(824, 278),
                                         rec::runAt(1104, 54),
                                         rec::runAt(1160, 106),
                                         rec::runAt(1268, 14),
                                         rec::runAt(1284, 24),
                                     });
    return layout;
}

HanDesignRecord::HanDesignRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& HanDesignRecord::fieldTable()
{
#define RF_RECORD HanDesignRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/handesignrecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/handesignrecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

// ---------------------------------------------------------------------------------------------

const RecordLayout& HanAuxRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("HanAuxRecord"), 76,
                                     {
                                         rec::runAt(0, 10),
                                         rec::runAt(12, 10),
                                         rec::arrayAt(22, 4, 12, hanAuxGroup()),
                                         rec::runAt(70, 4),
                                     });
    return layout;
}

HanAuxRecord::HanAuxRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& HanAuxRecord::fieldTable()
{
#define RF_RECORD HanAuxRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/hanauxrecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/hanauxrecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

void HanAuxRecord::copyGroup(int32_t from, int32_t to)
{
    const QByteArray values = raw(kGroupValue.at(*this, from, 1), kGroupValue.columns * kGroupValue.columnStride);
    setRaw(kGroupValue.at(*this, to, 1), values);
}

// ---------------------------------------------------------------------------------------------

const RecordLayout& GaisanSettings::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("GaisanSettings"), 120,
                                     {
                                         rec::runAt(0, 3),
                                         rec::textAt(4),
                                         rec::textAt(8),
                                         rec::runAt(12, 42),
                                         rec::textAt(56),
                                         rec::runAt(60, 18),
                                         rec::runAt(80, 6),
                                         rec::runAt(88, 10),
                                         rec::runAt(100, 18),
                                     });
    return layout;
}

GaisanSettings::GaisanSettings() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& GaisanSettings::fieldTable()
{
#define RF_RECORD GaisanSettings
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/gaisansettings.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/gaisansettings.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

// ---------------------------------------------------------------------------------------------

const RecordLayout& SaveEnvRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("SaveEnvRecord"), 20,
                                     {rec::textAt(0), rec::textAt(4), rec::textAt(8), rec::textAt(12), rec::textAt(16)});
    return layout;
}

SaveEnvRecord::SaveEnvRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& SaveEnvRecord::fieldTable()
{
#define RF_RECORD SaveEnvRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/saveenvrecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/saveenvrecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

// ---------------------------------------------------------------------------------------------
// Where each bought product keeps its shape code.

namespace {

struct ShapeSlot {
    int16_t typeCode;
    int16_t (HanDesignRecord::*get)() const;
    void (HanDesignRecord::*set)(int16_t);
    int16_t (HanAuxRecord::*getAux)() const;
    void (HanAuxRecord::*setAux)(int16_t);
};

constexpr ShapeSlot kShapeSlots[] = {
    {6, &HanDesignRecord::shapeCode6, &HanDesignRecord::setShapeCode6, nullptr, nullptr},
    {7, &HanDesignRecord::shapeCode7, &HanDesignRecord::setShapeCode7, nullptr, nullptr},
    {8, &HanDesignRecord::shapeCode8, &HanDesignRecord::setShapeCode8, nullptr, nullptr},
    {11, &HanDesignRecord::shapeCode11, &HanDesignRecord::setShapeCode11, nullptr, nullptr},
    {12, &HanDesignRecord::shapeCode12, &HanDesignRecord::setShapeCode12, nullptr, nullptr},
    {14, &HanDesignRecord::shapeCode14, &HanDesignRecord::setShapeCode14, nullptr, nullptr},
    {15, &HanDesignRecord::shapeCode15, &HanDesignRecord::setShapeCode15, nullptr, nullptr},
    {16, &HanDesignRecord::shapeCode16, &HanDesignRecord::setShapeCode16, nullptr, nullptr},
    {18, &HanDesignRecord::shapeCode18, &HanDesignRecord::setShapeCode18, nullptr, nullptr},
    {22, nullptr, nullptr, &HanAuxRecord::shapeCode22, &HanAuxRecord::setShapeCode22},
    {23, nullptr, nullptr, &HanAuxRecord::shapeCode23, &HanAuxRecord::setShapeCode23},
};

const ShapeSlot* shapeSlot(int16_t typeCode)
{
    for (const ShapeSlot& s : kShapeSlots)
        if (s.typeCode == typeCode)
            return &s;
    return nullptr;
}

} // namespace

bool hasProductShape(int16_t typeCode) { return shapeSlot(typeCode) != nullptr; }

int16_t productShapeCode(const HanDesignRecord& record, const HanAuxRecord& aux, int16_t typeCode)
{
    const ShapeSlot* s = shapeSlot(typeCode);
    if (!s)
        return -1;
    return s->get ? (record.*(s->get))() : (aux.*(s->getAux))();
}

void setProductShapeCode(HanDesignRecord& record, HanAuxRecord& aux, int16_t typeCode, int16_t code)
{
    const ShapeSlot* s = shapeSlot(typeCode);
    if (!s)
        return;
    if (s->set)
        (record.*(s->set))(code);
    else
        (aux.*(s->setAux))(code);
}
