/*
 * Keeps the anchor design's allowable bond stresses and tendon force coefficients by rank in
 * memory. Loading starts from the design standard's values and overlays each file cell that passes
 * the range check, so one bad cell leaves the rest in effect. The lookups read only these arrays,
 * never the file; load() has to run again before a changed file counts.
 */
#include "engines/anchor/ancallowable.h"

#include "platform/inifile.h"

#include <QFileInfo>

#include <cmath>

namespace Ostrel16 {

namespace {

// The order is the column order of bond_. The lookups index that array with the enum's own number,
// so this list and the enum values 0 to 2 must stay in step.
constexpr standard::BondClass kBondClasses[3] = {standard::BondClass::Strand, standard::BondClass::DeformedBar,
                                                standard::BondClass::PlainBar};

// The cell as a number within [lo, hi]; nothing when it is missing, not a number or outside.
bool cellValue(const ini::IniFile& file, const QString& section, int row, int column, double lo, double hi,
               double& out)
{
    const QString key = AllowableValues::cellKey(row, column);
    if (!file.contains(section, key))
        return false;
    bool ok = false;
    const double v = file.value(section, key).trimmed().toDouble(&ok);
    // The margin of 1e-9 admits a number that misses a limit only by rounding. With 0.01 to 9.99,
    // "9.99" is taken and "10" is refused; out is left untouched on refusal.
    if (!ok || !std::isfinite(v) || v < lo - 1e-9 || v > hi + 1e-9)
        return false;
    out = v;
    return true;
}

} // namespace

QString AllowableValues::cellKey(int row, int column) { return QStringLiteral("r%1c%2").arg(row).arg(column); }

AllowableValues::AllowableValues() { reset(); }

void AllowableValues::reset()
{
    for (uint8_t rank = 0; rank < standard::kRankCount; ++rank) {
        // The pointer is used unchecked, so the standard must have coefficients for every rank
        // below kRankCount.
        coefficients_[rank] = *standard::tendonCoefficients(rank);
        for (int c = 0; c < 3; ++c)
            bond_[rank][c] = standard::allowableBondStress(kBondClasses[c], rank);
    }
}

const standard::TendonCoefficients* AllowableValues::tendonCoefficients(uint8_t rank) const
{
    return rank < standard::kRankCount ? &coefficients_[rank] : nullptr;
}

double AllowableValues::bondStress(standard::BondClass bondClass, uint8_t rank) const
{
    const auto c = static_cast<uint8_t>(bondClass);
    return rank < standard::kRankCount && c < 3 ? bond_[rank][c] : 0.0;
}

void AllowableValues::setTendonCoefficients(uint8_t rank, double cu, double cy)
{
    if (rank < standard::kRankCount)
        coefficients_[rank] = {cu, cy};
}

void AllowableValues::setBondStress(standard::BondClass bondClass, uint8_t rank, double value)
{
    const auto c = static_cast<uint8_t>(bondClass);
    if (rank < standard::kRankCount && c < 3)
        bond_[rank][c] = value;
}

bool AllowableValues::load(const QString& path)
{
    // Resetting first makes a cell that has been removed from the file fall back to the standard
    // instead of keeping the value of the previous load.
    reset();
    if (!QFileInfo::exists(path))
        return false;
    const ini::IniFile file(path);
    for (uint8_t rank = 0; rank < standard::kRankCount; ++rank) {
        for (int c = 0; c < 3; ++c) {
            double v = 0;
            // Column 0 of the screen is the row caption, hence c + 1: rank 1 with deformed bars (c
            // = 1) reads key "r1c2".
            if (cellValue(file, kBondStressSection, rank, c + 1, 0.01, 9.99, v))
                bond_[rank][c] = v;
        }
        double v = 0;
        if (cellValue(file, kTendonForceSection, rank, 1, 0.01, 1.0, v))
            coefficients_[rank].cu = v;
        if (cellValue(file, kTendonForceSection, rank, 2, 0.01, 1.0, v))
            coefficients_[rank].cy = v;
    }
    return true;
}

} // namespace Ostrel16
