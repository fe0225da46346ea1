#pragma once
// Scaffold areas of one drawing: each CDataAshibaItem holds one scaffold polygon (its
// outline) and its area; CDataAshibaList holds the polygons with the direction flag under
// which their areas are computed, and sums the areas. Not saved in the project file.
#include "data/coords.h"
#include "data/datalist.h"
#include "platform/vbnum.h"

#include <cstdint>
#include <memory>

class CDataAshibaItem {
public:
    CDataAshibaItem() { InitData(); }
    // A new, empty outline and Area unset.
    void InitData();
    // Fills this item's own outline from vData's (a deep copy) and takes its Area.
    void Copy(const CDataAshibaItem& vData);
    // True when the outlines differ, else when Area differs (exactly).
    bool CheckModify(const CDataAshibaItem& vData) const;

    // The outline object itself; corners added or changed through it belong to the item.
    std::shared_ptr<CDataPointList> AshibaPoints() { return m_Points; }
    std::shared_ptr<const CDataPointList> AshibaPoints() const { return m_Points; }
    // Replaces the outline object by the given one, which is then shared, not copied.
    // A null outline is refused (error 91) and the item keeps its own.
    void setDataAshibaPoints(std::shared_ptr<CDataPointList> vData);
    // m²; -1E+308 while not computed.
    double Area() const { return m_Area; }
    void setArea(double vData) { m_Area = vData; }

private:
    std::shared_ptr<CDataPointList> m_Points;
    double m_Area = vb::kUnsetDouble;
};

class CDataAshibaList : public data::DataList<CDataAshibaItem> {
public:
    CDataAshibaList() { InitData(); }
    // A new, empty collection and IsDirectRight True.
    void InitData();
    // Drops this list's areas, appends a deep copy of each area of obj, then takes its
    // IsDirectRight.
    void Copy(const CDataAshibaList& obj);
    // True when the counts differ, the areas at some position differ, or IsDirectRight differs.
    bool CheckModify(const CDataAshibaList& vData) const;

    // Puts the given area in place of the one at the 1-based Index; the count does not
    // change and the old area leaves the list. Error 9 outside 1..count (list unchanged).
    void setItem(int Index, std::shared_ptr<CDataAshibaItem> vData);
    void itemDelete(int Index) = delete; // areas are replaced, never removed one by one

    // -1: each outline's area is summed forward over its corners; 0: backward.
    int16_t IsDirectRight() const { return m_IsDirectRight; }
    void setIsDirectRight(int16_t vData) { m_IsDirectRight = vData; }

    // Sum of every Area that is set (exactly -1E+308 is left out); 0 for an empty list.
    double GetTotalArea() const;

private:
    int16_t m_IsDirectRight = vb::True;
};
