#pragma once
// Builders of data-class values shared by the data tests.
#include "data/anctyou.h"
#include "data/coords.h"
#include "platform/vbnum.h"

#include <QString>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

namespace datatest {

// The value of a number field that holds none, short for the tables of values.
inline constexpr double U = vb::kUnsetDouble;

// Lists whose single items can be removed.
template <class L>
concept DeletesSingleItems = requires(L& l) { l.itemDelete(1); };

// A line of points with the given coordinates.
inline std::shared_ptr<CDataXYList> lineOf(std::initializer_list<std::pair<double, double>> pts)
{
    auto l = std::make_shared<CDataXYList>();
    for (auto [x, y] : pts) {
        auto p = l->AddNew();
        p->setXvalue(x);
        p->setYvalue(y);
    }
    return l;
}

// An anchor-type row with its own collection of the five drilling lengths.
inline std::shared_ptr<CDataAncTyouItem> makeRow(const QString& name, int16_t honsuu, double atusa,
                                                 const std::array<double, 5>& lengths, const QString& bikou)
{
    auto r = std::make_shared<CDataAncTyouItem>();
    r->setAncName(name);
    r->setAncHonsuu(honsuu);
    r->setHanPlateAtusa(atusa);
    r->setSakukouList(std::make_shared<const SakukouLengths>(lengths));
    r->setBikou(bikou);
    return r;
}

// The two anchor-type rows of the quantity fixtures (a third, new row sits between them in
// the anchor-type list fixtures).
inline std::shared_ptr<CDataAncTyouItem> rowA()
{
    return makeRow(QStringLiteral("Ａ－１タイプ"), 4, 0.5, {3.25, U, U, 4.5, U}, QStringLiteral("法面上段"));
}

inline std::shared_ptr<CDataAncTyouItem> rowC()
{
    return makeRow(QString(), 3, 0.35, {1.0, 2.0, U, U, 0.5}, QStringLiteral("硬岩あり"));
}

} // namespace datatest
