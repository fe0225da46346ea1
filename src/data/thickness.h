#pragma once
// Added member thickness (anchor plates, angle-adjusting bases …) per registered tendon
// specification: one CDataThicknessItem per tendon specification, in registration order, in a
// CDataThicknessList, with their serializers.
#include "data/datalist.h"
#include "platform/vbfile.h"
#include "platform/vbnum.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDataThicknessItem {
public:
    CDataThicknessItem() { InitData(); }
    void InitData()
    {
        m_AncGroup = vb::kUnsetInt;
        m_AncMethod = vb::kUnsetInt;
        m_AncType = vb::kUnsetInt;
        m_Thickness = vb::kUnsetInt;
    }
    void Copy(const CDataThicknessItem& vData)
    {
        m_AncGroup = vData.m_AncGroup;
        m_AncMethod = vData.m_AncMethod;
        m_AncType = vData.m_AncType;
        m_Thickness = vData.m_Thickness;
    }
    bool CheckModify(const CDataThicknessItem& vData) const
    {
        return m_AncGroup != vData.m_AncGroup || m_AncMethod != vData.m_AncMethod || m_AncType != vData.m_AncType
            || m_Thickness != vData.m_Thickness;
    }
    int16_t AncGroup() const { return m_AncGroup; }
    void setAncGroup(int16_t vData) { m_AncGroup = vData; }
    int16_t AncMethod() const { return m_AncMethod; }
    void setAncMethod(int16_t vData) { m_AncMethod = vData; }
    int16_t AncType() const { return m_AncType; }
    void setAncType(int16_t vData) { m_AncType = vData; }
    // mm; -32768 when not entered.
    int16_t Thickness() const { return m_Thickness; }
    void setThickness(int16_t vData) { m_Thickness = vData; }

private:
    int16_t m_AncGroup;
    int16_t m_AncMethod;
    int16_t m_AncType;
    int16_t m_Thickness;
};

class CDataThicknessList : public data::DataList<CDataThicknessItem> {};

// Group, method and type codes of one registered tendon specification.
struct ThicknessSpecCode {
    int16_t AncGroup = vb::kUnsetInt;
    int16_t AncMethod = vb::kUnsetInt;
    int16_t AncType = vb::kUnsetInt;
};

// The thickness list that goes with the tendon specifications now registered: one new item per
// specification, in order, with its codes; each takes the Thickness of the last item of
// `old` with the same three codes, and stays unset when none matches. `old` is not changed.
std::shared_ptr<CDataThicknessList> RebuildThicknessList(const CDataThicknessList& old,
                                                         const std::vector<ThicknessSpecCode>& specs);

// Four 16-bit values: AncGroup, AncMethod, AncType, Thickness.
class SerzDataThicknessItem {
public:
    void Serialize(CDataThicknessItem& obj, int16_t fnum, int16_t IsLoad, float docver);
    static void serialize(CDataThicknessItem& obj, vb::BinaryFile& f, bool load);
    static void write(const CDataThicknessItem& obj, vb::BinaryFile& f);
};

// A 32-bit count, then the items. A count above 32767 raises 6 (after the list is cleared);
// a count the rest of the file cannot hold raises 62 before anything is read.
class SerzDataThicknessList {
public:
    void Serialize(CDataThicknessList& obj, int16_t fnum, int16_t IsLoad, float docver);
    // Writes the list as Serialize with IsLoad 0 does, from a const list.
    static void Write(const CDataThicknessList& obj, int16_t fnum);
};
