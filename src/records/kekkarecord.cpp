#include "records/kekkarecord.h"

using rec::RecordLayout;

QString KekkaStatus::text(int16_t code)
{
    switch (code) {
    case TdOutOfRange: return QStringLiteral("Td範囲外");
    case NotComputable: return QStringLiteral("計算不能");
    case NotPlaceable2: return QStringLiteral("配置不可2");
    case NotPlaceable1: return QStringLiteral("配置不可1");
    case NoTendon: return QStringLiteral("ﾃﾝﾄﾞﾝなし");
    case LaOutOfRange: return QStringLiteral("La範囲外");
    case AngleOut: return QStringLiteral("角度OUT ");
    case NoOverhang: return QStringLiteral("張出不可");
    case NoAllowableSpec: return QStringLiteral("許容規格なし");
    case NoPlaceableSpec: return QStringLiteral("配置規格なし");
    default: return QString();
    }
}

QString KekkaStatus::explanation(int16_t code)
{
    switch (code) {
    case TdOutOfRange: return QStringLiteral("指定した設計アンカー力の制限値を超えた場合。");
    case NotComputable: return QStringLiteral("設計アンカー力が9999.9(kN)を超えるか、マイナスになる場合。");
    case NotPlaceable2: return QStringLiteral("指定したのり面範囲内にアンカーを設置できない場合。");
    case NotPlaceable1: return QStringLiteral("すべり面または定着地盤にアンカー材が交差しない場合。");
    case NoTendon: return QStringLiteral("設計アンカー力を満足するテンドン規格が存在しない場合。");
    case LaOutOfRange: return QStringLiteral("アンカー体長(La)が上限値を超えた場合。");
    default: return QString();
    }
}

QString KekkaStatus::UnseenGroundExplanation()
{
    return QStringLiteral("アンカーが地層認識の下端より下の、認識された地層に属さない地盤を削孔する場合。");
}

QString KekkaStatus::UnseenGroundText() { return QStringLiteral("認識外"); }

bool KekkaStatus::stoppedForUnseenGround(int16_t status, const QString& tendonName, double td, double bondLength)
{
    if (status != NotComputable)
        return false;
    const QString name = tendonName.trimmed();
    if (!name.isEmpty() && name != text(NotComputable))
        return true;
    // The engine's own "計算不能" has no design anchor force within (0, 9999.9] kN.
    // (The record holds it as a Single.)
    constexpr float kTdLimit = 9999.9f;
    return td > 0 && static_cast<float>(td) <= kTdLimit && bondLength > 0;
}

bool StoppedForUnseenGround(const KekkaRecord& r)
{
    return KekkaStatus::stoppedForUnseenGround(r.status(), r.tendonName(), r.td(), r.bondLength());
}

bool DesignedResult(const KekkaRecord& r)
{
    return r.td() != 0 && r.bondLength() != 0 && !KekkaStatus::replacesTendonName(r.status());
}

QString ReportedTendonName(const KekkaRecord& r)
{
    if (!StoppedForUnseenGround(r))
        return r.tendonName();
    return r.tendonName().trimmed() + QStringLiteral("（") + KekkaStatus::UnseenGroundText() + QStringLiteral("）");
}

QString StatusExplanation(const KekkaRecord& r)
{
    if (StoppedForUnseenGround(r))
        return KekkaStatus::UnseenGroundExplanation();
    return KekkaStatus::explanation(r.status());
}

// Members in memory order: m and its 2 bytes of padding; the four singles from +4; two texts;
// the numeric run +28..+67 (lsa, la, La, the flag, strands, ds, Ta, U, dA); three texts; the
// run +80..+123 (Tys, Tus, τb, the coefficients, class, tendon number); two texts; the single
// +132; a text; the run +140..+179 (f, Fs, scaffold area, status, specification index, θ,
// validity flag and its two trailing bytes).
const RecordLayout& KekkaRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("KekkaRecord"), kSize,
                                     {
                                         rec::runAt(0, 2),
                                         rec::runAt(4, 16),
                                         rec::textAt(20),
                                         rec::textAt(24),
                                         rec::runAt(28, 40),
                                         rec::textAt(68),
                                         rec::textAt(72),
                                         rec::textAt(76),
                                         rec::runAt(80, 44),
                                         rec::textAt(124),
                                         rec::textAt(128),
                                         rec::runAt(132, 4),
                                         rec::textAt(136),
                                         rec::runAt(140, 40),
                                     });
    return layout;
}

KekkaRecord::KekkaRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& KekkaRecord::fieldTable()
{
#define RF_RECORD KekkaRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/kekkarecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/kekkarecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}

const RecordLayout& KekkaCostRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("KekkaCostRecord"), kSize, {rec::runAt(0, 60)});
    return layout;
}

KekkaCostRecord::KekkaCostRecord() : rec::RecordImage(recordLayout()) {}

const rec::FieldTable& KekkaCostRecord::fieldTable()
{
#define RF_RECORD KekkaCostRecord
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/kekkacostrecord.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/kekkacostrecord.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}
