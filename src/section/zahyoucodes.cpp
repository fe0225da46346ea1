/*
 * Turns section line indexes and shape codes into their Japanese labels. Both lookups answer an
 * unknown code with an empty text instead of failing.
 */
#include "section/zahyoucodes.h"

#include <array>

namespace section {

QString LineLabel(int16_t line)
{
    switch (line) {
    case SectionLine::Ground: return QStringLiteral("地表面");
    case SectionLine::Slip: return QStringLiteral("すべり面");
    case SectionLine::Anchorage: return QStringLiteral("定着地盤");
    default: break;
    }
    if (line >= SectionLine::FirstStratum && line <= SectionLine::LastStratum)
        return QStringLiteral("地層線 ") + CircledNumber(line - 2);
    return {};
}

} // namespace section

namespace basZahyou {

namespace {
const std::array<QString, 6>& shapeNames()
{
    static const std::array<QString, 6> names = {QStringLiteral("直線"), QStringLiteral("円E"), QStringLiteral("円A"),
                                                 QStringLiteral("円B"), QStringLiteral("円C"), QStringLiteral("円D")};
    return names;
}
} // namespace

QString GetKeijyouName(int16_t code)
{
    // Checked before the cast, which would turn a negative code into a huge index.
    if (code < 0 || code > 5)
        return {};
    return shapeNames()[static_cast<size_t>(code)];
}

} // namespace basZahyou
