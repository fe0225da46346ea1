/*
 * Gives two fixed-size byte-image records their layouts and field tables, and the limits record
 * its defaults and INI storage as well. The limits table drives both `load()` and `save()`, so a
 * field added to its list is read and written without a change here, while a default other than 0
 * needs a line in `reset()`. The constructor runs `reset()`, so loading only lays the keys found
 * over the defaults.
 */
#include "records/ancrecords.h"

#include "platform/inifile.h"

#include <QFileInfo>

#include <cmath>

using rec::RecordLayout;

namespace Ostrel16 {
namespace {

const QString kSection = QStringLiteral("AncLimits");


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

const rec::FieldTable& AncLimits::fieldTable()
{
#define RF_RECORD AncLimits
    // The same field list is included twice, under different macro sets, to fill the two parts of
    // the table.
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/anclimits.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/anclimits.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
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
    for (const rec::FieldInfo& f : fieldTable().fields) {
        const QString text = file.value(kSection, QString::fromLatin1(f.name), QString());
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            setSng(f.offset, static_cast<float>(v));
    }
    return true;
}

bool AncLimits::save(const QString& path, const AncLimits* stored) const
{
    // A file that does not exist yet gets every field, since the differences alone would leave it
    // incomplete.
    const bool whole = !stored || !QFileInfo::exists(path);
    ini::IniFile file(path);
    // Nine significant digits bring a single back unchanged when it is read again.
    for (const rec::FieldInfo& f : fieldTable().fields)
        if (whole || sng(f.offset) != stored->sng(f.offset))
            file.setValue(kSection, QString::fromLatin1(f.name), QString::number(sng(f.offset), 'g', 9));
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

const rec::FieldTable& AncTendonResult::fieldTable()
{
#define RF_RECORD AncTendonResult
    static const rec::FieldTable table{{
#include "records/fields_table.h"
#include "records/anctendonresult.fields"
#include "records/fields_end.h"
    }, {
#include "records/fields_shared.h"
#include "records/anctendonresult.fields"
#include "records/fields_end.h"
    }};
#undef RF_RECORD
    return table;
}
