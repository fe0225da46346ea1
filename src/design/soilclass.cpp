#include "design/soilclass.h"

#include "model/sectionstate.h"

#include <algorithm>

namespace soilclass {

namespace {

constexpr int kClassCount = 5;
// The longest length of one soil the engineer can enter, m (the quantity grid's soil columns).
constexpr double kMaxEnteredLength = 999.9;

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
    bool drilled = false;
    for (int a = 1; a <= n; ++a) {
        const Ostrel16::GaisanAncRow& row = rows.anc(a);
        for (int c = 1; c <= kSoilRows; ++c) {
            depths_[slot(a)][slot(c)] = row.DrillLengths[c + 1];
            drilled = drilled || row.DrillLengths[c + 1] != 0.0f;
        }
    }
    lengthsEntered_ = n > 0 && !drilled;
}

bool SoilClassForm::setDepth(int a, int c, double metres)
{
    if (!lengthsEntered_ || a < 1 || a > rowCount() || c < 1 || c > kSoilRows)
        return false;
    if (!(metres >= 0.0 && metres <= kMaxEnteredLength))
        return false;
    depths_[slot(a)][slot(c)] = static_cast<float>(metres);
    return true;
}

QString SoilClassForm::MissingLengths() const
{
    if (!lengthsEntered_)
        return {};
    for (int a = 1; a <= rowCount(); ++a) {
        bool any = false;
        for (int c = 1; c <= kSoilRows; ++c)
            any = any || depths_[slot(a)][slot(c)] > 0.0f;
        if (!any)
            return QStringLiteral("削孔長が入力されていません。") + QChar(13)
                + QStringLiteral("土留めアンカーの削孔長を、「削孔土質情報」に土質ごとに入力してください。");
    }
    return {};
}

void SoilClassForm::ConfirmLengths(Ostrel16::GaisanInput& rows) const
{
    if (!lengthsEntered_)
        return;
    for (int a = 1; a <= rowCount(); ++a)
        for (int c = 1; c <= kSoilRows; ++c)
            rows.anc(a).DrillLengths[c + 1] = depths_[slot(a)][slot(c)];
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
