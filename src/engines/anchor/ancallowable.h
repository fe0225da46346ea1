#pragma once
// The allowable values that the anchor design takes from the tables of the allowable-values
// screen ("許容値の登録"): the coefficients of the allowable tendon force by anchor rank and
// the allowable bond stress of the tendon in the grout by anchor rank and bond class.
//
// The program folder keeps the values the user set in "AncAllowable.ini", one section per
// table and one key per cell, "r<row>c<column>" (row = anchor rank 0 to 2, column as the
// screen shows it from 1):
//
//   [BondStress]   c1 strands, c2 deformed bars, c3 plain bars (N/mm², 0.01 to 9.99)
//   [TendonForce]  c1 the coefficient of Tus, c2 the coefficient of Tys (0.01 to 1.00)
//
// A cell that is missing, not a number or outside its range keeps the value of the design
// standard (anchorstandard.h). The engine reads the file when it is given the program folder
// and again after the screen saved it; a case design only looks the values up.
#include "engines/anchor/anchorstandard.h"

#include <QString>

#include <cstdint>

namespace Ostrel16 {

class AllowableValues {
public:
    // Sections and file of the tables.
    static inline const QString kFileName = QStringLiteral("AncAllowable.ini");
    static inline const QString kBondStressSection = QStringLiteral("BondStress");
    static inline const QString kTendonForceSection = QStringLiteral("TendonForce");
    // The key of a cell: row from 0, column from 0 as the screen's columns count (the first
    // column is the row caption).
    static QString cellKey(int row, int column);

    // The values of the design standard.
    AllowableValues();
    void reset();

    // Coefficients of rank 0 to 2; null for another rank.
    const standard::TendonCoefficients* tendonCoefficients(uint8_t rank) const;
    // τba (N/mm²) of a bond class for rank 0 to 2; 0 for another rank.
    double bondStress(standard::BondClass bondClass, uint8_t rank) const;

    void setTendonCoefficients(uint8_t rank, double cu, double cy);
    void setBondStress(standard::BondClass bondClass, uint8_t rank, double value);

    // The standard's values overlaid with the cells of the file; false (the standard's values
    // in place) when the file does not exist.
    bool load(const QString& path);

private:
    standard::TendonCoefficients coefficients_[standard::kRankCount];
    double bond_[standard::kRankCount][3];
};

} // namespace Ostrel16
