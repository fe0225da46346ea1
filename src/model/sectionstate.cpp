#include "model/sectionstate.h"
#include "model/layernames.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void outside(const char* source)
{
    vb::raise(vb::ErrSubscript, QString::fromLatin1(source));
}

} // namespace

double& NorimenRange::Jyogai(int k)
{
    switch (k) {
    case 0: return JyogaiTop;
    case 1: return JyogaiBottom;
    case 2: return YuukouNorinaga;
    default: outside("Jyogai");
    }
}

double NorimenRange::Jyogai(int k) const
{
    return const_cast<NorimenRange&>(*this).Jyogai(k);
}

double& AutoRange::value(int index)
{
    switch (index) {
    case 0: return Start;
    case 1: return End;
    case 2: return Pitch;
    default: outside("AutoRange");
    }
}

double AutoRange::value(int index) const
{
    return const_cast<AutoRange&>(*this).value(index);
}

namespace basZahyou {
namespace {
const std::array<QString, 11>& soilNames()
{
    static const std::array<QString, 11> names = {
        QStringLiteral("未設定"), QStringLiteral("削孔なし"), QStringLiteral("粘性土"), QStringLiteral("砂質土"),
        QStringLiteral("崩積土"), QStringLiteral("礫質土"), QStringLiteral("砂礫"), QStringLiteral("玉石"),
        QStringLiteral("軟岩"), QStringLiteral("中硬岩"), QStringLiteral("硬岩")};
    return names;
}
} // namespace

QString GetTisituName(int16_t code)
{
    if (code < 1 || code > 10)
        return soilNames()[0];
    return soilNames()[static_cast<size_t>(code)];
}

int16_t GetTisituCode(const QString& label)
{
    for (int16_t code = 1; code <= 10; ++code)
        if (soilNames()[static_cast<size_t>(code)] == label)
            return code;
    return 0;
}

QString CircledNumber(int n)
{
    // ① is U+2460; ① … ⑳ follow one another. The Japanese code page has no circled number beyond
    // ⑳: the 21st layer is numbered in digits, so that its name says its number and is saved whole.
    if (n < 1)
        return {};
    if (n > 20)
        return QString::number(n);
    return QString(QChar(static_cast<char16_t>(0x2460 + n - 1)));
}

QString DefaultLayerName(int row, int16_t soilCode)
{
    if (soilCode == 0)
        return {};
    return CircledNumber(row) + QStringLiteral("層 ") + GetTisituName(soilCode);
}
} // namespace basZahyou

double KeptCoordinate(double v)
{
    if (v == 0)
        return 0;
    if (!std::isfinite(v))
        return v;
    // Away from a half millimetre the nearest millimetre is the text's; at one (within what the
    // text's 15 significant digits may move) the text decides.
    const double r = v * 1000;
    if (std::abs(r) < 1e12 && std::abs(r - std::floor(r) - 0.5) > 1e-4)
        return std::nearbyint(r) / 1000;
    return vb::CDbl(vb::Format(v, QStringLiteral("0.000")));
}

namespace {
void roundAxis(double& start, double& end, double g)
{
    if (!(g > 0))
        return;
    double a = std::min(start, end);
    double b = std::max(start, end);
    a = std::floor(a / g + 1e-9) * g;
    b = std::ceil((b - 1e-6) / g) * g;
    const bool ascending = start <= end;
    start = ascending ? a : b;
    end = ascending ? b : a;
}
} // namespace

void Round_DrawArea(ViewSettingsRecord& r)
{
    roundAxis(r.Xstart, r.Xend, r.GridIntervalX);
    roundAxis(r.Ystart, r.Yend, r.GridIntervalY);
}
