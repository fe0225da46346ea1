#include "records/designrecords.h"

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

// Engine data per tendon specification, 60 bytes.
const RecordLayout& ancTendonEngineEntry()
{
    static const RecordLayout layout(QStringLiteral("AncDesignRecord.TendonEngine"), 60,
                                     {rec::runAt(0, 18), rec::runAt(20, 33), rec::runAt(56, 4)});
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
                                         rec::arrayAt(kTendonBase, kTendonEntries, kTendonStride, ancTendonEntry()),
                                         rec::runAt(1188, 3),
                                         rec::arrayAt(1192, 2, 16, ancFrictionEntry()),
                                         rec::runAt(1224, 2),
                                         rec::runAt(1228, 4),
                                         rec::arrayAt(kTendonEngineBase, kTendonEntries, kTendonEngineStride,
                                               ancTendonEngineEntry()),
                                         rec::runAt(3212, 2),
                                         rec::runAt(3216, 8),
                                     });
    return layout;
}

AncDesignRecord::AncDesignRecord() : rec::RecordImage(recordLayout()) {}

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

void HanAuxRecord::copyGroup(int32_t from, int32_t to)
{
    const QByteArray values = raw(groupCell(from, 1), 12);
    setRaw(groupCell(to, 1), values);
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

// ---------------------------------------------------------------------------------------------

const RecordLayout& SaveEnvRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("SaveEnvRecord"), 20,
                                     {rec::textAt(0), rec::textAt(4), rec::textAt(8), rec::textAt(12), rec::textAt(16)});
    return layout;
}

SaveEnvRecord::SaveEnvRecord() : rec::RecordImage(recordLayout()) {}
