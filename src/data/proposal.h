#pragma once
// Comparison proposals: one pattern of the automatic design's result list reduced to what
// the comparison table needs — product names, layout numbers, and the costs and working days
// both raw and as the result list displays them. Held in memory only.
#include "data/datalist.h"
#include "platform/vbnum.h"

#include <QString>

#include <cstdint>

class CDataProposalItem {
public:
    CDataProposalItem() { InitData(); }
    // Every field unset (selectData 0, texts empty).
    void InitData();
    void Copy(const CDataProposalItem& vData);
    bool CheckModify(const CDataProposalItem& vData) const;

    // Selection flag; starts at 0.
    int16_t selectData() const { return m_selectData; }
    void setSelectData(int16_t vData) { m_selectData = vData; }
    // 0-based index of the pattern in the working result list.
    int16_t Index() const { return m_Index; }
    void setIndex(int16_t vData) { m_Index = vData; }
    QString AncMethod() const { return m_AncMethod; }
    void setAncMethod(const QString& vData) { m_AncMethod = vData; }
    QString AncName() const { return m_AncName; }
    void setAncName(const QString& vData) { m_AncName = vData; }
    QString Yobina() const { return m_Yobina; }
    void setYobina(const QString& vData) { m_Yobina = vData; }
    QString HanryokuName() const { return m_HanryokuName; }
    void setHanryokuName(const QString& vData) { m_HanryokuName = vData; }
    QString HanryokuYobina() const { return m_HanryokuYobina; }
    void setHanryokuYobina(const QString& vData) { m_HanryokuYobina = vData; }
    // Number of anchor rows.
    int16_t Dan() const { return m_Dan; }
    void setDan(int16_t vData) { m_Dan = vData; }
    // Anchor inclination (degrees).
    double kakudo() const { return m_kakudo; }
    void setKakudo(double vData) { m_kakudo = vData; }
    // Design anchor force (kN per anchor).
    double Td() const { return m_Td; }
    void setTd(double vData) { m_Td = vData; }
    // Anchor bond length, shortest and longest anchor length (m).
    double La() const { return m_La; }
    void setLa(double vData) { m_La = vData; }
    double AncL1() const { return m_AncL1; }
    void setAncL1(double vData) { m_AncL1 = vData; }
    double AncL2() const { return m_AncL2; }
    void setAncL2(double vData) { m_AncL2 = vData; }
    // Vertical and horizontal anchor spacing (m).
    double TateKankaku() const { return m_TateKankaku; }
    void setTateKankaku(double vData) { m_TateKankaku = vData; }
    double SuiheiKankaku() const { return m_SuiheiKankaku; }
    void setSuiheiKankaku(double vData) { m_SuiheiKankaku = vData; }
    // Drilling diameter.
    double Sakukoukei() const { return m_Sakukoukei; }
    void setSakukoukei(double vData) { m_Sakukoukei = vData; }
    // Costs in yen, the displayed amounts in thousand yen, working days as displayed.
    double AncMoney() const { return m_AncMoney; }
    void setAncMoney(double vData) { m_AncMoney = vData; }
    double AncMoneyRound() const { return m_AncMoneyRound; }
    void setAncMoneyRound(double vData) { m_AncMoneyRound = vData; }
    double AncDay() const { return m_AncDay; }
    void setAncDay(double vData) { m_AncDay = vData; }
    double HanMoney() const { return m_HanMoney; }
    void setHanMoney(double vData) { m_HanMoney = vData; }
    double HanMoneyRound() const { return m_HanMoneyRound; }
    void setHanMoneyRound(double vData) { m_HanMoneyRound = vData; }
    double HanDay() const { return m_HanDay; }
    void setHanDay(double vData) { m_HanDay = vData; }
    double Iji() const { return m_Iji; }
    void setIji(double vData) { m_Iji = vData; }
    double IjiRound() const { return m_IjiRound; }
    void setIjiRound(double vData) { m_IjiRound = vData; }
    double TotalMoney() const { return m_TotalMoney; }
    void setTotalMoney(double vData) { m_TotalMoney = vData; }
    double TotalMoneyRound() const { return m_TotalMoneyRound; }
    void setTotalMoneyRound(double vData) { m_TotalMoneyRound = vData; }
    double TotalDay() const { return m_TotalDay; }
    void setTotalDay(double vData) { m_TotalDay = vData; }
    // Status of the pattern (0 ok; 1 to 10 the result statuses).
    int16_t ErrNo() const { return m_ErrNo; }
    void setErrNo(int16_t vData) { m_ErrNo = vData; }

private:
    int16_t m_selectData;
    int16_t m_Index;
    QString m_AncMethod;
    QString m_AncName;
    QString m_Yobina;
    QString m_HanryokuName;
    QString m_HanryokuYobina;
    int16_t m_Dan;
    double m_kakudo;
    double m_Td;
    double m_La;
    double m_AncL1;
    double m_AncL2;
    double m_TateKankaku;
    double m_SuiheiKankaku;
    double m_Sakukoukei;
    double m_AncMoney;
    double m_AncMoneyRound;
    double m_AncDay;
    double m_HanMoney;
    double m_HanMoneyRound;
    double m_HanDay;
    double m_Iji;
    double m_IjiRound;
    double m_TotalMoney;
    double m_TotalMoneyRound;
    double m_TotalDay;
    int16_t m_ErrNo;
};

class CDataProposalList : public data::DataList<CDataProposalItem> {
public:
    CDataProposalList() { InitData(); }
};
