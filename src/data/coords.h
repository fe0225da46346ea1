#pragma once
// Coordinate classes: a point of a section line (CDataXY), one line (CDataXYList), a set of
// lines (CDataZahyouList), a point of an outline (CDataPoint) and one outline (CDataPointList).
#include "data/datalist.h"
#include "platform/vbnum.h"

class CDataXY {
public:
    CDataXY() { InitData(); }
    void InitData()
    {
        m_Xvalue = vb::kUnsetDouble;
        m_Yvalue = vb::kUnsetDouble;
    }
    void Copy(const CDataXY& vData)
    {
        m_Xvalue = vData.m_Xvalue;
        m_Yvalue = vData.m_Yvalue;
    }
    bool CheckModify(const CDataXY& vData) const
    {
        return m_Xvalue != vData.m_Xvalue || m_Yvalue != vData.m_Yvalue;
    }
    double Xvalue() const { return m_Xvalue; }
    void setXvalue(double vData) { m_Xvalue = vData; }
    double Yvalue() const { return m_Yvalue; }
    void setYvalue(double vData) { m_Yvalue = vData; }

private:
    double m_Xvalue;
    double m_Yvalue;
};

class CDataPoint {
public:
    CDataPoint() { InitData(); }
    void InitData()
    {
        m_PtX = vb::kUnsetDouble;
        m_PtY = vb::kUnsetDouble;
    }
    void Copy(const CDataPoint& vData)
    {
        m_PtX = vData.m_PtX;
        m_PtY = vData.m_PtY;
    }
    bool CheckModify(const CDataPoint& vData) const { return m_PtX != vData.m_PtX || m_PtY != vData.m_PtY; }
    double PtX() const { return m_PtX; }
    void setPtX(double vData) { m_PtX = vData; }
    double PtY() const { return m_PtY; }
    void setPtY(double vData) { m_PtY = vData; }

private:
    double m_PtX;
    double m_PtY;
};

// One section line: its points in line order.
class CDataXYList : public data::DataList<CDataXY> {};

// A set of section lines; Copy copies every line whole (new lines of new points).
class CDataZahyouList : public data::DataList<CDataXYList> {};

// One outline: its corners in outline order.
class CDataPointList : public data::DataList<CDataPoint> {};
