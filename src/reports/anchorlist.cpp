/*
 * Holds the formatted texts of one row of the anchor list and hands them out by column for one of
 * seven layouts. SetFieldText finds the property behind a placeholder, formats the value and
 * stores the text under that property. Values goes the other way: the offset set by setUseFileFlg
 * plus the item number leads through the item table to a property and its text. Texts are kept by
 * property and not by column, so changing the layout rearranges the row without filling it again.
 */
#include "reports/anchorlist.h"

#include "platform/vbnum.h"
#include "reports/wordbuilder.h"

#include <utility>

namespace reports {

namespace {

using P = clsAnchorList::Property;
constexpr int kNone = -1; // an entry no layout names
// The end of the last layout: 101 + 18 = 119.
constexpr int kTableSize = 119;

// The offset also identifies the layout, since layoutAt searches by it, so no two layouts may
// start at the same entry.
struct Layout {
    int32_t offset;
    int32_t columns;
};
// Layouts 1 to 7: where their items start in the item table and how many they have.
constexpr Layout kLayouts[] = {{0, 19}, {22, 17}, {42, 5}, {47, 18}, {65, 19}, {84, 17}, {101, 18}};

// The item table: entry offset + item names the property of that item.
const std::array<int, kTableSize>& itemTable()
{
    // Built once, on the first call. The entries 19 to 21 and 39 to 41 lie between layouts and
    // keep kNone.
    static const std::array<int, kTableSize> table = [] {
        std::array<int, kTableSize> t;
        t.fill(kNone);
        // Fills consecutive entries without a bounds check, so each list must be exactly as long
        // as the column count of its layout in kLayouts. A longer one would run into the next
        // layout or, for the last, past the array.
        auto put = [&t](int offset, std::initializer_list<P> items) {
            int i = offset;
            for (P p : items)
                t[static_cast<size_t>(i++)] = p;
        };
        // 1 Genba
        put(0, {P::No, P::Dan, P::Sui, P::Kaku, P::Td, P::Anchor8, P::DanKettei, P::DanJiyuu, P::DanTeityaku,
                P::DanAnchorr, P::AnAnchor, P::AnKingaku, P::HanTate, P::HanYoko, P::HanAtusa, P::HanSuu,
                P::HanKingaku, P::IjiKingaku, P::goukei});
        // 2 Niji
        put(22, {P::No, P::Dan, P::Sui, P::Kaku, P::Td, P::Anchor8, P::DanKettei, P::DanJiyuu, P::DanTeityaku,
                 P::DanAnchorr, P::AnAnchor, P::AnKingaku, P::HanKikaku, P::HanSuu, P::HanKingaku, P::IjiKingaku,
                 P::goukei});
        // 3 stage table
        put(42, {P::Dansu, P::Jiyuutyou, P::teityakutyou, P::Anctyou, P::suberimen});
        // 4 GRASP
        put(47, {P::No, P::Dan, P::Sui, P::Kaku, P::Td, P::Anchor8, P::DanKettei, P::DanJiyuu, P::DanTeityaku,
                 P::DanAnchorr, P::AnAnchor, P::AnKingaku, P::HanKikakuRC, P::HanKikakuBP, P::HanSuu,
                 P::HanKingaku, P::IjiKingaku, P::goukei});
        // 5 Genba with days
        put(65, {P::No, P::Dan, P::Sui, P::Kaku, P::Td, P::Anchor8, P::DanKettei, P::AnAnchor, P::AnKingaku,
                 P::AncDay, P::HanTate, P::HanYoko, P::HanAtusa, P::HanSuu, P::HanKingaku, P::HanDay,
                 P::IjiKingaku, P::goukei, P::TotalDay});
        // 6 Niji with days
        put(84, {P::No, P::Dan, P::Sui, P::Kaku, P::Td, P::Anchor8, P::DanKettei, P::AnAnchor, P::AnKingaku,
                 P::AncDay, P::HanKikaku, P::HanSuu, P::HanKingaku, P::HanDay, P::IjiKingaku, P::goukei,
                 P::TotalDay});
        // 7 GRASP with days
        put(101, {P::No, P::Dan, P::Sui, P::Kaku, P::Td, P::Anchor8, P::DanKettei, P::AnAnchor, P::AnKingaku,
                  P::AncDay, P::HanKikakuRC, P::HanKikakuBP, P::HanSuu, P::HanKingaku, P::HanDay, P::IjiKingaku,
                  P::goukei, P::TotalDay});
        return t;
    }();
    return table;
}

// The placeholders in the order they are compared, with their property and mask (empty:
// the value's plain text).
struct Placeholder {
    const char16_t* name;
    P property;
    const char16_t* mask;
};
// Some properties have two placeholders, such as #Td# with two decimals and #Td_SI# with one. Both
// write the same stored text, so the one set last wins.
constexpr Placeholder kPlaceholders[] = {
    {u"#番号#", P::No, u""},
    {u"#DAN#", P::Dan, u""},
    {u"#SUI#", P::Sui, u"#0.00"},
    {u"#kaku#", P::Kaku, u"#0.0"},
    {u"#Td#", P::Td, u"##0.00"},
    {u"#Td_SI#", P::Td, u"###0.0"},
    {u"#ANCHOR1#", P::Anchor1, u""},
    {u"#ANCHOR8#", P::Anchor8, u""},
    {u"#danmen_jiyuu#", P::DanJiyuu, u""},
    {u"#kettei#", P::DanKettei, u""},
    {u"#danmen_teityaku#", P::DanTeityaku, u""},
    {u"#danmen_anchor#", P::DanAnchorr, u""},
    {u"#an_anchor#", P::AnAnchor, u""},
    {u"#an_kingaku#", P::AnKingaku, u"###,###"},
    {u"#KikakuName#", P::HanKikaku, u""},
    {u"#han_Tate#", P::HanTate, u"0.00"},
    {u"#han_Yoko#", P::HanYoko, u"0.00"},
    {u"#RC#", P::HanKikakuRC, u""},
    {u"#BP#", P::HanKikakuBP, u""},
    {u"#han_Atusa#", P::HanAtusa, u""},
    {u"#ba#", P::HanAtusa, u""},
    {u"#han_suu#", P::HanSuu, u""},
    {u"#ba2#", P::HanSuu, u""},
    {u"#han_kingaku#", P::HanKingaku, u"###,###"},
    {u"#Iji_kingaku#", P::IjiKingaku, u"###,###"},
    {u"#goukei#", P::goukei, u"#,###,###"},
    {u"#dansu#", P::Dansu, u""},
    {u"#jiyuutyou#", P::Jiyuutyou, u"###0.00"},
    {u"#teityakutyou#", P::teityakutyou, u"###0.0"},
    {u"#Anc_tyou#", P::Anctyou, u"###0.00"},
    {u"#suberi_koubai#", P::suberimen, u"###0.00"},
    {u"#AncDay#", P::AncDay, u"###0.0"},
    {u"#HanDay#", P::HanDay, u"###0.0"},
    {u"#TotalDay#", P::TotalDay, u"###0.0"},
};

// Goes by the stored type, not by whether the value could be converted: a string "12" is not a
// number here.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

QString masked(const QVariant& value, const QString& mask)
{
    if (mask.isEmpty())
        return word::valueText(value);
    if (value.typeId() == QMetaType::Float)
        return vb::Format(value.toFloat(), mask);
    if (isNumber(value))
        return vb::Format(value.toDouble(), mask);
    // A text: a number is formatted as one, anything else (a dash, an empty text) passes.
    return vb::Format(value.toString(), mask);
}

// Null when no layout starts at the offset; Colums then treats every item as absent.
const Layout* layoutAt(int32_t offset)
{
    for (const Layout& l : kLayouts)
        if (l.offset == offset)
            return &l;
    return nullptr;
}

} // namespace

int32_t clsAnchorList::ColumnCount(int32_t layout)
{
    return layout >= 1 && layout <= 7 ? kLayouts[layout - 1].columns : 0;
}

// A code outside 1 to 7 is stored but leaves the offset alone, so the layout chosen before stays
// in force.
void clsAnchorList::setUseFileFlg(int32_t code)
{
    useFileFlg_ = code;
    if (code >= 1 && code <= 7)
        offset_ = kLayouts[code - 1].offset;
}

// Takes a 0-based item and returns its 1-based column, with 0 meaning that the layout has no such
// item. In layout 3, item 4 gives 5 and item 5 gives 0.
int32_t clsAnchorList::Colums(int32_t item) const
{
    const Layout* l = layoutAt(offset_);
    return l && item >= 0 && item < l->columns ? item + 1 : 0;
}

QString clsAnchorList::Values(int32_t item) const
{
    // Only the layout's own items: the entries after them belong to the next layout.
    if (Colums(item) == 0)
        return word::kNoCellValue;
    const int64_t at = static_cast<int64_t>(offset_) + item;
    if (at < 0 || at >= kTableSize)
        return word::kNoCellValue;
    // In layout 3, item 2 reads entry 42 + 2 = 44, which is teityakutyou.
    const int p = itemTable()[static_cast<size_t>(at)];
    if (p == kNone)
        return word::kNoCellValue;
    // The amount shows only while the flag is exactly -1; any other nonzero value hides it too.
    // The stored text is kept and shows again once the flag is -1.
    if (p == P::IjiKingaku && maintenance_ != -1)
        return word::kNoCellValue;
    return values_[static_cast<size_t>(p)];
}

// The comparison is exact and case-sensitive, and an unknown placeholder changes nothing.
// Formatting happens here, on storing, so Values returns finished text.
void clsAnchorList::SetFieldText(const QString& placeholder, const QVariant& value)
{
    for (const Placeholder& ph : kPlaceholders) {
        if (placeholder != QStringView(ph.name))
            continue;
        values_[static_cast<size_t>(ph.property)] = masked(value, QString::fromUtf16(ph.mask));
        return;
    }
}

} // namespace reports
