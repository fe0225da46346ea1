#include "projectfile/siconv.h"

#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "platform/vbnum.h"

#include <cmath>

namespace projectfile {

// The getter and setter of a Single of HanDesignRecord, and of element I of an array of them.
#define SI_FIELD(G, S)                                                                                      \
    #G, [](const HanDesignRecord& r) { return r.G(); }, [](HanDesignRecord& r, float v) { r.S(v); }
#define SI_ELEMENT(G, S, I)                                                                                 \
    #G "(" #I ")", [](const HanDesignRecord& r) { return r.G(I); }, [](HanDesignRecord& r, float v) { r.S(I, v); }

const std::vector<SiFactorRow>& SiFactorTable()
{
    using S = SiScale;
    // The block of five lengths (range 0.001 to 99.999) runs between the rows of the second
    // engine stress and the wale's design anchor force.
    static const std::vector<SiFactorRow> kRows = {
        {SI_FIELD(subgradeReaction, setSubgradeReaction), 0.1f, 9999.9f, S::FactorDiv10, "###0.0"},
        {SI_FIELD(beamElasticity, setBeamElasticity), 0.1f, 9999.9f, S::FactorDiv10, "#0.0"},
        {SI_FIELD(qa, setQa), 0.1f, 999.9f, S::Factor, "###0"},
        {SI_FIELD(engineValueA, setEngineValueA), 1.0f, 999999.0, S::Div10000, "#0.0000"},
        {SI_FIELD(engineValueB, setEngineValueB), 1.0f, 999999.0, S::Div100, "#######0"},
        {SI_FIELD(engineValueC, setEngineValueC), 1.0f, 999999.0, S::FactorTimes10, "#######0"},
        {SI_FIELD(designStrength, setDesignStrength), 1.0f, 999.0f, S::FactorDiv100, "#0"},
        {SI_FIELD(allowableCompression, setAllowableCompression), 1.0f, 999.0f, S::FactorDiv100, "##.00"},
        {SI_FIELD(allowableShear, setAllowableShear), 0.01f, 99.99f, S::FactorDiv100, "#.000"},
        {SI_FIELD(allowablePunchingShear, setAllowablePunchingShear), 0.01f, 99.99f, S::FactorDiv100, "#.000"},
        {SI_FIELD(allowableBond, setAllowableBond), 0.1f, 99.9f, S::FactorDiv100, "#.00"},
        {SI_FIELD(allowableTension, setAllowableTension), 1.0f, 9999.0f, S::FactorDiv100, "##0"},
        {SI_FIELD(td, setTd), 0.01f, 999.99f, S::Factor, "####.0"},
        {SI_ELEMENT(groupValue, setGroupValue, 0), 0.01f, 999.99f, S::FactorDiv100, "#0"},
        {SI_FIELD(ultimateBearing, setUltimateBearing), 0.1f, 999.9f, S::Factor, "###0"},
        {SI_ELEMENT(engineStress, setEngineStress, 0), 1.0f, 9999.0f, S::FactorDiv100, "####.0"},
        {SI_ELEMENT(engineStress, setEngineStress, 1), 1.0f, 9999.0f, S::FactorDiv100, "####.0"},
        {SI_ELEMENT(engineLength, setEngineLength, 0), 0.001f, 99.999f, S::Times1000, "####.0"},
        {SI_ELEMENT(engineLength, setEngineLength, 1), 0.001f, 99.999f, S::Times1000, "####.0"},
        {SI_ELEMENT(engineLength, setEngineLength, 2), 0.001f, 99.999f, S::Times1000, "####.0"},
        {SI_ELEMENT(engineLength, setEngineLength, 3), 0.001f, 99.999f, S::Times1000, "####.0"},
        {SI_ELEMENT(engineLength, setEngineLength, 4), 0.001f, 99.999f, S::Times1000, "####.0"},
        {SI_FIELD(waleTd, setWaleTd), 0.01f, 999.99f, S::Factor, "####.0"},
        {SI_FIELD(takenSpans, setTakenSpans), 0.1f, 99.9f, S::Times10, "##0"},
        {SI_FIELD(engineValueD, setEngineValueD), 0.1f, 99.9f, S::Times10, "##0"},
    };
    return kRows;
}

#undef SI_FIELD
#undef SI_ELEMENT

namespace {

// The scaled value rounded by the row's pattern.
float convert(const SiFactorRow& row, float v, float factor)
{
    const QString pattern = QString::fromLatin1(row.pattern);
    switch (row.scale) {
    case SiScale::Div10000: return static_cast<float>(vb::CDbl(vb::Format(v * (1.0 / 10000), pattern)));
    case SiScale::Div100: return static_cast<float>(vb::CDbl(vb::Format(v * (1.0 / 100), pattern)));
    default: break;
    }
    float s = 0;
    switch (row.scale) {
    case SiScale::FactorDiv10: s = (factor / 10.0f) * v; break;
    case SiScale::FactorDiv100: s = (factor / 100.0f) * v; break;
    case SiScale::FactorTimes10: s = (factor * 10.0f) * v; break;
    case SiScale::Factor: s = v * factor; break;
    case SiScale::Times10: s = v * 10.0f; break;
    default: s = v * 1000.0f; break;
    }
    return static_cast<float>(vb::CDbl(vb::Format(s, pattern)));
}

} // namespace

void ConvertHanRecord(HanDesignRecord& r, int16_t direction, int16_t mode, float factor)
{
    if (direction != 1 || mode != 0)
        return;
    for (const SiFactorRow& row : SiFactorTable()) {
        const float v = row.get(r);
        if (std::isnan(v) || v < row.lower || static_cast<double>(v) > row.upper)
            continue;
        row.set(r, convert(row, v, factor));
    }
}

const QStringList& SiFactorTexts()
{
    static const QStringList kTexts = {QStringLiteral(" 9.80665"), QStringLiteral(" 9.8066"), QStringLiteral(" 9.807"),
                                       QStringLiteral(" 9.81"),    QStringLiteral(" 9.8"),    QStringLiteral("10")};
    return kTexts;
}

float SiFactorValue(int index)
{
    return static_cast<float>(SiFactorTexts().value(index).trimmed().toDouble());
}

void ConvertToSI(Design& d, float factor)
{
    d.UnitSystem = UnitSystemCode::SI;
    if (d.HanEngine)
        d.HanEngine->SetUnitFlag(true);
    ConvertHanRecord(d.HanInput, d.UnitSystem, 0, factor);
    if (d.HanEngine) {
        const HanDesignRecord copy = d.HanInput;
        d.HanEngine->PutRecord(copy);
    }
    if (d.AncEngine) {
        int16_t unit = d.UnitSystem;
        d.AncEngine->SetUnitFlag(unit);
        AncDesignRecord result;
        d.AncEngine->ConvertUnits(d.AncInput, factor, 0, result);
        d.AncInput = result;
    }
    d.DesignModified = -1;
}

} // namespace projectfile
