/*
 * Keeps scaffold outlines with their areas and copies, compares and totals them. List copying and
 * comparison run through DataList, which calls each item's own Copy or CheckModify, and these pass
 * the corners on to the outline's list. The direction flag is handled after the items.
 */
#include "data/ashiba.h"

void CDataAshibaItem::InitData()
{
    m_Points = std::make_shared<CDataPointList>();
    m_Area = vb::kUnsetDouble;
}

void CDataAshibaItem::Copy(const CDataAshibaItem& vData)
{
    // Fills the outline object already held, so whoever shares that object sees the new corners
    // too.
    m_Points->Copy(*vData.m_Points);
    m_Area = vData.m_Area;
}

bool CDataAshibaItem::CheckModify(const CDataAshibaItem& vData) const
{
    if (m_Points->CheckModify(*vData.m_Points))
        return true;
    return m_Area != vData.m_Area;
}

void CDataAshibaItem::setDataAshibaPoints(std::shared_ptr<CDataPointList> vData)
{
    m_Points = data::requireObject(std::move(vData), "DataAshibaPoints");
}

void CDataAshibaList::InitData()
{
    DataList::InitData();
    m_IsDirectRight = vb::True;
}

void CDataAshibaList::Copy(const CDataAshibaList& obj)
{
    DataList::Copy(obj);
    m_IsDirectRight = obj.m_IsDirectRight;
}

bool CDataAshibaList::CheckModify(const CDataAshibaList& vData) const
{
    if (DataList::CheckModify(vData))
        return true;
    return m_IsDirectRight != vData.m_IsDirectRight;
}

void CDataAshibaList::setItem(int Index, std::shared_ptr<CDataAshibaItem> vData)
{
    if (Index < 1 || static_cast<size_t>(Index) > items_.size())
        vb::raise(vb::ErrSubscript, QStringLiteral("item"));
    if (!vData)
        raiseNoObject(QStringLiteral("item"));
    items_[static_cast<size_t>(Index) - 1] = std::move(vData);
}

double CDataAshibaList::GetTotalArea() const
{
    double total = 0;
    for (const auto& a : items_) {
        // An unset area would swamp the sum; with 12.5, unset and 7.5 the total is 20.
        if (a->Area() != vb::kUnsetDouble)
            total += a->Area();
    }
    return total;
}
