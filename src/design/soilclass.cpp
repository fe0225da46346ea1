#include "design/soilclass.h"

#include "model/sectionstate.h"

#include <algorithm>

namespace soilclass {

namespace {

constexpr int kClassCount = 5;

size_t slot(int r) { return static_cast<size_t>(r - 1); }

int indexOfClass(int16_t k) { return k >= 1 && k <= kClassCount ? k - 1 : -1; }

} // namespace

const QStringList& SoilNames()
{
    // The section's own names of the drilled soils, codes 2 to 10.
    static const QStringList names = [] {
        QStringList n;
        for (int16_t code = 2; code <= 10; ++code)
            n << basZahyou::GetTisituName(code);
        return n;
    }();
    return names;
}

const QStringList& ClassNames()
{
    static const QStringList names{QStringLiteral("粘性土・砂質土"), QStringLiteral("レキ質土"),
                                   QStringLiteral("玉石混り土"), QStringLiteral("軟岩"), QStringLiteral("硬岩")};
    return names;
}

SoilClassForm::SoilClassForm(const SoilClassTable& stored, const Ostrel16::GaisanInput& rows, int16_t count)
{
    for (int r = 1; r <= kSoilRows; ++r)
        choices_[slot(r)] = indexOfClass(stored[static_cast<size_t>(r + 1)]);
    const int n = std::clamp<int>(count, 0, Ostrel16::kGaisanRowCount);
    depths_.resize(static_cast<size_t>(n));
    for (int a = 1; a <= n; ++a) {
        const Ostrel16::GaisanAncRow& row = rows.anc(a);
        for (int c = 1; c <= kSoilRows; ++c)
            depths_[slot(a)][slot(c)] = row.DrillLengths[c + 1];
    }
}

int SoilClassForm::choice(int r) const { return r >= 1 && r <= kSoilRows ? choices_[slot(r)] : -1; }

void SoilClassForm::setChoice(int r, int index)
{
    if (r < 1 || r > kSoilRows || index < 0 || index >= kClassCount)
        return;
    choices_[slot(r)] = index;
}

void SoilClassForm::ResetDefaults()
{
    SoilClassTable scratch{};
    InitIndexTable(scratch);
    for (int r = 1; r <= kSoilRows; ++r)
        choices_[slot(r)] = indexOfClass(scratch[static_cast<size_t>(r + 1)]);
}

void SoilClassForm::Confirm(SoilClassTable& table)
{
    result_ = -1;
    for (int r = 1; r <= kSoilRows; ++r) {
        if (choices_[slot(r)] >= 0)
            table[static_cast<size_t>(r + 1)] = static_cast<int16_t>(choices_[slot(r)] + 1);
    }
}

std::optional<double> SoilClassForm::depth(int a, int c) const
{
    if (a < 1 || a > rowCount() || c < 1 || c > kSoilRows)
        return std::nullopt;
    const float v = depths_[slot(a)][slot(c)];
    if (v == 0.0f)
        return std::nullopt;
    return static_cast<double>(v);
}

} // namespace soilclass
