#pragma once
// Anchor types of the quantity calculation: anchors of equal length that the quantity
// sheets count and price as one row each (CDataAncTyouItem), and their ordered list
// (CDataAncTyouList), which the quantity conditions record holds.
#include "data/datalist.h"
#include "platform/vbnum.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// The drilling length of one anchor type in each of the five drilling soil classes, entries
// 1 to 5: "粘性土・砂質土", "レキ質土", "玉石混り土", "軟岩", "硬岩". An unset entry
// (-1E+308) adds nothing.
//
// A row holds its collection as a shared, read-only object and never changes it in place:
// every change puts a new collection in place. Rows that share one collection (CDataAncTyouItem
// Copy hands the source's collection over) therefore never see each other's changes.
class SakukouLengths {
public:
    static constexpr int16_t kCount = 5;

    SakukouLengths(); // five unset entries
    explicit SakukouLengths(const std::array<double, kCount>& values) : values_(values) {}

    int16_t count() const { return kCount; }
    // The entry of class Index (1 to 5); error 9 outside.
    double item(int Index) const;
    // Stores the entry of class Index (1 to 5) of a collection being built; error 9 outside.
    void setItem(int Index, double vData);

    friend bool operator==(const SakukouLengths&, const SakukouLengths&) = default;

private:
    std::array<double, kCount> values_;
};

using SakukouLengthsPtr = std::shared_ptr<const SakukouLengths>;

class CDataAncTyouItem {
public:
    CDataAncTyouItem() { InitData(); }

    // Every field to its value on creation, with a new collection of five unset lengths.
    void InitData();
    // Copies the fields from vData and takes over its drilling-length collection itself.
    void Copy(const CDataAncTyouItem& vData);
    // True when any field or any drilling length differs.
    bool CheckModify(const CDataAncTyouItem& vData) const;
    // Writes (IsLoad 0) or reads (IsLoad nonzero) the row obj at the current position of
    // the open file fnum. docver is not used: the row layout has one form.
    static void Serialize(CDataAncTyouItem& obj, int16_t fnum, int16_t IsLoad, float docver);
    static void Write(const CDataAncTyouItem& obj, int16_t fnum);

    // Name of the anchor type; empty lets GetAncName make one from the anchor length.
    QString AncName() const { return m_AncName; }
    void setAncName(const QString& vData) { m_AncName = vData; }
    // Number of anchors of this type.
    int16_t AncHonsuu() const { return m_AncHonsuu; }
    void setAncHonsuu(int16_t vData) { m_AncHonsuu = vData; }
    // Thickness of the reaction body and the like (m), added to the drilling length.
    double HanPlateAtusa() const { return m_HanPlateAtusa; }
    void setHanPlateAtusa(double vData) { m_HanPlateAtusa = vData; }
    // The drilling-length collection itself; the set operation replaces the reference
    // (error 91 for a null reference).
    SakukouLengthsPtr SakukouList() const { return m_SakukouList; }
    void setSakukouList(SakukouLengthsPtr vData);
    // Stores vData as the drilling length of class Index (1 to 5) in a new collection whose
    // other entries are the current ones rounded to three decimals (unset entries stay
    // unset). An Index outside 1 to 5 only rounds.
    void SetSakukouList(double vData, int16_t Index);
    // Remark.
    QString Bikou() const { return m_Bikou; }
    void setBikou(const QString& vData) { m_Bikou = vData; }
    // Grout volume of one anchor (m3); set by the quantity sheets, not saved.
    double Grout() const { return m_Grout; }
    void setGrout(double vData) { m_Grout = vData; }

    // The lengths to 0.1 m, closed so that they still add up to the anchor length: the anchor
    // length is rounded to 0.1 m first, the thickness and every set entry are rounded to 0.1 m,
    // and the entry with the largest length (the first of equal ones) becomes the rounded anchor
    // length less the thickness and the other entries. Without a set entry only the thickness is
    // rounded; an unset thickness stays unset. Every road that hands a design's anchors to the
    // quantities rounds its types here, so that one pattern has one set of lengths.
    void RoundLengthsToTenths();

    // Drilling length: the sum of the set entries; unset when none is set.
    double SakukouTyou() const;
    // Anchor length: 0 when the thickness is unset, else drilling length + thickness.
    double AnchorTyou() const;
    // Total (tendon) length: thickness + drilling length + yotyou, without unset tests.
    double TendonTyou(double yotyou) const;
    // AncName, or "L=" + the anchor length with three decimals + "m" when it is empty.
    QString GetAncName() const;

private:
    QString m_AncName;
    int16_t m_AncHonsuu;
    double m_HanPlateAtusa;
    SakukouLengthsPtr m_SakukouList;
    QString m_Bikou;
    double m_Grout;
};

// The anchor types of a job in list order. Copy appends (it keeps the rows that the list
// holds); a single row is never removed.
class CDataAncTyouList : public data::DataList<CDataAncTyouItem> {
public:
    CDataAncTyouList() { InitData(); }

    // Appends, for each row of obj in order, a new row filled by the row's Copy. The rows of
    // obj are taken before anything is appended, so a list copied onto itself doubles.
    void Copy(const CDataAncTyouList& obj);
    // Writes the 32-bit row count and the rows, or reads them into obj, replacing its rows.
    // A count above 32767 raises 6 (obj emptied); a count that the rest of the file cannot
    // hold raises 62.
    static void Serialize(CDataAncTyouList& obj, int16_t fnum, int16_t IsLoad, float docver);
    // Both write as Serialize with IsLoad 0 does, from a const row or list.
    static void Write(const CDataAncTyouList& obj, int16_t fnum);
    // Sum of the set counts (AncHonsuu not -32768); error 6 beyond the 16-bit range.
    int16_t TotalAncHonsuu() const;

    // Smallest row in a file: two empty texts, the count, the thickness and a length count.
    static constexpr qint64 kMinRowBytes = 2 + 2 + 8 + 2 + 2;

private:
    using DataList::itemDelete;
};
