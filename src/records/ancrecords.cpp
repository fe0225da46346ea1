#include "records/ancrecords.h"

#include "platform/inifile.h"

#include <QFileInfo>

#include <cmath>

using rec::RecordLayout;

namespace Ostrel16 {
namespace {

const QString kSection = QStringLiteral("AncLimits");

// The named fields of the limits record with their keys in the file.
struct LimitKey {
    int32_t offset;
    const char* key;
};
constexpr LimitKey kLimitKeys[] = {
    {0, "SearchAlphaMin"},   {4, "SearchAlphaMax"},    {8, "SingleAlphaMin"},  {12, "SingleAlphaMax"},
    {16, "RetainingAlphaMin"}, {20, "RetainingAlphaMax"}, {24, "TdCalcLimit"},   {32, "BondLengthMax"},
    {36, "BondLengthMin"},   {40, "BondLengthUnit"},    {48, "FreeLengthMin"},  {52, "FreeLengthMax"},
    {72, "Class6LaMax"},
};

} // namespace

const RecordLayout& AncLimits::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("AncLimits"), kSize, {rec::runAt(0, kSize)});
    return layout;
}

AncLimits::AncLimits() : rec::RecordImage(recordLayout())
{
    reset();
}

void AncLimits::reset()
{
    clear();
    setSearchAlphaMin(5.0f);
    setSearchAlphaMax(60.0f);
    setSingleAlphaMin(5.0f);
    setSingleAlphaMax(60.0f);
    setRetainingAlphaMin(5.0f);
    setRetainingAlphaMax(45.0f);
    setTdCalcLimit(9999.9f);
    setBondLengthMax(10.0f);
    setBondLengthMin(3.0f);
    setBondLengthUnit(0.5f);
    setFreeLengthMin(4.0f);
    setFreeLengthMax(45.0f);
    setClass6LaMax(10.0f);
}

bool AncLimits::load(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    ini::IniFile file(path);
    for (const LimitKey& k : kLimitKeys) {
        const QString text = file.value(kSection, QString::fromLatin1(k.key), QString());
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            setSng(k.offset, static_cast<float>(v));
    }
    return true;
}

bool AncLimits::save(const QString& path) const
{
    ini::IniFile file(path);
    for (const LimitKey& k : kLimitKeys)
        file.setValue(kSection, QString::fromLatin1(k.key), QString::number(sng(k.offset), 'g', 9));
    return file.save(path);
}

} // namespace Ostrel16

// ---------------------------------------------------------------------------------------------

const RecordLayout& AncTendonResult::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("AncTendonResult"), kSize, {rec::runAt(0, kSize)});
    return layout;
}

AncTendonResult::AncTendonResult() : rec::RecordImage(recordLayout()) {}
