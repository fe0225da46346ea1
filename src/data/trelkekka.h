#pragma once
// Stability result records: beside each case result the layout search keeps what the slope
// stability program needs to check that case with its anchors in place — the tendon, the
// design conditions, the slope-face ranges with their anchor arrangement (CDataTRELKekkaNoriItem)
// and the free length of every anchor row (CDataAncLenItem). Working data of the last search,
// never saved.
#include "data/coords.h"
#include "data/datalist.h"
#include "platform/vbnum.h"

#include <QString>

#include <cstdint>
#include <memory>

// The free length of one anchor row of a case, measured from the anchor head.
class CDataAncLenItem {
public:
    CDataAncLenItem() { InitData(); }
    void InitData();
    void Copy(const CDataAncLenItem& vData);
    bool CheckModify(const CDataAncLenItem& vData) const;

    // Free length from the anchor head, rounded up to the free-length unit (m).
    double Jiyutyo() const { return m_Jiyutyo; }
    void setJiyutyo(double vData) { m_Jiyutyo = vData; }
    // The part of Jiyutyo inside the reaction body at the head (m).
    double HanAtusa() const { return m_HanAtusa; }
    void setHanAtusa(double vData) { m_HanAtusa = vData; }

private:
    double m_Jiyutyo;
    double m_HanAtusa;
};

// The anchor rows of a case, highest anchor head first. Copy appends (it keeps the rows that
// the list holds); a single row is never removed.
class CDataAncLenList : public data::DataList<CDataAncLenItem> {
public:
    CDataAncLenList() { InitData(); }
    // Appends, for each row of obj in order, a new row filled by the row's Copy. The rows of
    // obj are taken before anything is appended, so a list copied onto itself doubles.
    void Copy(const CDataAncLenList& obj);

private:
    using DataList::itemDelete;
};

// One slope-face range of a case with the arrangement of its anchor rows.
class CDataTRELKekkaNoriItem {
public:
    CDataTRELKekkaNoriItem() { InitData(); }
    // Every number unset and three new unset points.
    void InitData();
    // Numbers from vData; each own point takes the coordinates of vData's point.
    void Copy(const CDataTRELKekkaNoriItem& vData);
    bool CheckModify(const CDataTRELKekkaNoriItem& vData) const;

    // The three points are held by reference; a set replaces the reference (error 91 for a
    // null reference).
    std::shared_ptr<CDataXY> basePoint() { return m_basePoint; }
    std::shared_ptr<const CDataXY> basePoint() const { return m_basePoint; }
    void setBasePoint(std::shared_ptr<CDataXY> vData);
    std::shared_ptr<CDataXY> TopPoint() { return m_TopPoint; }
    std::shared_ptr<const CDataXY> TopPoint() const { return m_TopPoint; }
    void setTopPoint(std::shared_ptr<CDataXY> vData);
    std::shared_ptr<CDataXY> BottomPoint() { return m_BottomPoint; }
    std::shared_ptr<const CDataXY> BottomPoint() const { return m_BottomPoint; }
    void setBottomPoint(std::shared_ptr<CDataXY> vData);
    // End from which the rows are placed: 1 the upper end, 0 the lower end or the middle.
    int16_t haitiType() const { return m_haitiType; }
    void setHaitiType(int16_t vData) { m_haitiType = vData; }
    // Ground line of the range: 0 "単線", 1 "連続線".
    int16_t lineType() const { return m_lineType; }
    void setLineType(int16_t vData) { m_lineType = vData; }
    // Distance from that end to the first row (m).
    double AncHanare() const { return m_AncHanare; }
    void setAncHanare(double vData) { m_AncHanare = vData; }
    // Number of rows placed on the range; -1 none.
    int16_t AncNum() const { return m_AncNum; }
    void setAncNum(int16_t vData) { m_AncNum = vData; }
    // Vertical anchor spacing of the case (m).
    double Tate() const { return m_Tate; }
    void setTate(double vData) { m_Tate = vData; }
    // Lengths excluded at the upper and lower ends (m); 0 without an exclusion.
    double JyogaiTop() const { return m_JyogaiTop; }
    void setJyogaiTop(double vData) { m_JyogaiTop = vData; }
    double JyogaiBottom() const { return m_JyogaiBottom; }
    void setJyogaiBottom(double vData) { m_JyogaiBottom = vData; }

private:
    std::shared_ptr<CDataXY> m_basePoint;
    std::shared_ptr<CDataXY> m_TopPoint;
    std::shared_ptr<CDataXY> m_BottomPoint;
    int16_t m_haitiType;
    int16_t m_lineType;
    double m_AncHanare;
    int16_t m_AncNum;
    double m_Tate;
    double m_JyogaiTop;
    double m_JyogaiBottom;
};

class CDataTRELKekkaNoriList : public data::DataList<CDataTRELKekkaNoriItem> {
public:
    CDataTRELKekkaNoriList() { InitData(); }
};

// The stability result record of one case result.
class CDataTRELKekkaItem {
public:
    CDataTRELKekkaItem() { InitData(); }
    // Every value unset, the given range list (error 91 for a null reference) and a new empty
    // list of anchor rows.
    explicit CDataTRELKekkaItem(std::shared_ptr<CDataTRELKekkaNoriList> noriList);
    // Every value unset and two new empty lists.
    void InitData();
    // Deep copy: the own lists receive copies of vData's ranges and anchor rows (the range
    // list is replaced, the anchor rows are appended); nothing is shared with vData.
    void Copy(const CDataTRELKekkaItem& vData);
    bool CheckModify(const CDataTRELKekkaItem& vData) const;

    // The slope-face ranges of the case; items of one case share one list. A set replaces
    // the reference (error 91 for a null reference).
    std::shared_ptr<CDataTRELKekkaNoriList> NoriList() { return m_NoriList; }
    std::shared_ptr<const CDataTRELKekkaNoriList> NoriList() const { return m_NoriList; }
    void setNoriList(std::shared_ptr<CDataTRELKekkaNoriList> vData);
    // Design anchor force (kN per anchor).
    double Td() const { return m_Td; }
    void setTd(double vData) { m_Td = vData; }
    // Anchor body length (m).
    double La() const { return m_La; }
    void setLa(double vData) { m_La = vData; }
    // Anchor inclination (degrees).
    double kakudo() const { return m_kakudo; }
    void setKakudo(double vData) { m_kakudo = vData; }
    // Horizontal anchor spacing (m).
    double Suihei() const { return m_Suihei; }
    void setSuihei(double vData) { m_Suihei = vData; }
    // Slip-surface angle mode: 0 "角度固定", 1 "作図平均", 2 "単純平均".
    int16_t SlopeType() const { return m_SlopeType; }
    void setSlopeType(int16_t vData) { m_SlopeType = vData; }
    // Fixed slip-surface angle (degrees).
    double SlopeValue() const { return m_SlopeValue; }
    void setSlopeValue(double vData) { m_SlopeValue = vData; }
    // 0 with a planned safety factor, 1 without.
    int16_t FormulaType() const { return m_FormulaType; }
    void setFormulaType(int16_t vData) { m_FormulaType = vData; }
    // 1 = pull-restraint effect counted; 1 = tightening effect counted.
    int16_t Hikitome() const { return m_Hikitome; }
    void setHikitome(int16_t vData) { m_Hikitome = vData; }
    int16_t Simetuke() const { return m_Simetuke; }
    void setSimetuke(int16_t vData) { m_Simetuke = vData; }
    // Kind of the friction value of the design record.
    int16_t phiType() const { return m_phiType; }
    void setPhiType(int16_t vData) { m_phiType = vData; }
    double Tanphi() const { return m_Tanphi; }
    void setTanphi(double vData) { m_Tanphi = vData; }
    // Anchor rank: 0 "ランクB", 1 "ランクA（常時）", 2 "ランクA（地震時）"; its coefficients
    // on the yield and the tensile load.
    int16_t coefficientType() const { return m_coefficientType; }
    void setCoefficientType(int16_t vData) { m_coefficientType = vData; }
    double coefficientTysValue() const { return m_coefficientTysValue; }
    void setCoefficientTysValue(double vData) { m_coefficientTysValue = vData; }
    double coefficientTusValue() const { return m_coefficientTusValue; }
    void setCoefficientTusValue(double vData) { m_coefficientTusValue = vData; }
    // Skin friction τ of the anchor body and bond stress τb of the tendon.
    double Tau() const { return m_Tau; }
    void setTau(double vData) { m_Tau = vData; }
    double Taub() const { return m_Taub; }
    void setTaub(double vData) { m_Taub = vData; }
    // Design safety factor.
    double Fs() const { return m_Fs; }
    void setFs(double vData) { m_Fs = vData; }
    // Design standard: 0 "地盤工学会基準", 1 "建築基準".
    int16_t BookType() const { return m_BookType; }
    void setBookType(int16_t vData) { m_BookType = vData; }
    int16_t AncTaValid() const { return m_AncTaValid; }
    void setAncTaValid(int16_t vData) { m_AncTaValid = vData; }
    QString AncName() const { return m_AncName; }
    void setAncName(const QString& vData) { m_AncName = vData; }
    QString AncSyubetu() const { return m_AncSyubetu; }
    void setAncSyubetu(const QString& vData) { m_AncSyubetu = vData; }
    QString AncYobina() const { return m_AncYobina; }
    void setAncYobina(const QString& vData) { m_AncYobina = vData; }
    // Perimeter of the tendon and drilling diameter (mm).
    double Syutyo() const { return m_Syutyo; }
    void setSyutyo(double vData) { m_Syutyo = vData; }
    double Sakukoukei() const { return m_Sakukoukei; }
    void setSakukoukei(double vData) { m_Sakukoukei = vData; }
    // Yield and tensile load of the tendon (kN).
    double Tys() const { return m_Tys; }
    void setTys(double vData) { m_Tys = vData; }
    double Tus() const { return m_Tus; }
    void setTus(double vData) { m_Tus = vData; }
    // The anchor rows of the case. A set replaces the reference (error 91 for a null one).
    std::shared_ptr<CDataAncLenList> AncTyoList() { return m_AncTyoList; }
    std::shared_ptr<const CDataAncLenList> AncTyoList() const { return m_AncTyoList; }
    void setAncTyoList(std::shared_ptr<CDataAncLenList> vData);

private:
    // Every value unset and a new empty list of anchor rows; the range list is left alone.
    void initValues();

    std::shared_ptr<CDataTRELKekkaNoriList> m_NoriList;
    double m_Td;
    double m_La;
    double m_kakudo;
    double m_Suihei;
    int16_t m_SlopeType;
    double m_SlopeValue;
    int16_t m_FormulaType;
    int16_t m_Hikitome;
    int16_t m_Simetuke;
    int16_t m_phiType;
    double m_Tanphi;
    int16_t m_coefficientType;
    double m_coefficientTysValue;
    double m_coefficientTusValue;
    double m_Tau;
    double m_Taub;
    double m_Fs;
    int16_t m_BookType;
    int16_t m_AncTaValid;
    QString m_AncName;
    QString m_AncSyubetu;
    QString m_AncYobina;
    double m_Syutyo;
    double m_Sakukoukei;
    double m_Tys;
    double m_Tus;
    std::shared_ptr<CDataAncLenList> m_AncTyoList;
};

// One record per result row of the search, in the order of the rows.
class CDataTRELKekkaList : public data::DataList<CDataTRELKekkaItem> {
public:
    CDataTRELKekkaList() { InitData(); }
};
