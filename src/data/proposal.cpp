#include "data/proposal.h"

void CDataProposalItem::InitData()
{
    m_selectData = 0;
    m_Index = vb::kUnsetInt;
    m_AncMethod.clear();
    m_AncName.clear();
    m_Yobina.clear();
    m_HanryokuName.clear();
    m_HanryokuYobina.clear();
    m_Dan = vb::kUnsetInt;
    m_kakudo = vb::kUnsetDouble;
    m_Td = vb::kUnsetDouble;
    m_La = vb::kUnsetDouble;
    m_AncL1 = vb::kUnsetDouble;
    m_AncL2 = vb::kUnsetDouble;
    m_TateKankaku = vb::kUnsetDouble;
    m_SuiheiKankaku = vb::kUnsetDouble;
    m_Sakukoukei = vb::kUnsetDouble;
    m_AncMoney = vb::kUnsetDouble;
    m_AncMoneyRound = vb::kUnsetDouble;
    m_AncDay = vb::kUnsetDouble;
    m_HanMoney = vb::kUnsetDouble;
    m_HanMoneyRound = vb::kUnsetDouble;
    m_HanDay = vb::kUnsetDouble;
    m_Iji = vb::kUnsetDouble;
    m_IjiRound = vb::kUnsetDouble;
    m_TotalMoney = vb::kUnsetDouble;
    m_TotalMoneyRound = vb::kUnsetDouble;
    m_TotalDay = vb::kUnsetDouble;
    m_ErrNo = vb::kUnsetInt;
}

void CDataProposalItem::Copy(const CDataProposalItem& vData)
{
    m_selectData = vData.m_selectData;
    m_Index = vData.m_Index;
    m_AncMethod = vData.m_AncMethod;
    m_AncName = vData.m_AncName;
    m_Yobina = vData.m_Yobina;
    m_HanryokuName = vData.m_HanryokuName;
    m_HanryokuYobina = vData.m_HanryokuYobina;
    m_Dan = vData.m_Dan;
    m_kakudo = vData.m_kakudo;
    m_Td = vData.m_Td;
    m_La = vData.m_La;
    m_AncL1 = vData.m_AncL1;
    m_AncL2 = vData.m_AncL2;
    m_TateKankaku = vData.m_TateKankaku;
    m_SuiheiKankaku = vData.m_SuiheiKankaku;
    m_Sakukoukei = vData.m_Sakukoukei;
    m_AncMoney = vData.m_AncMoney;
    m_AncMoneyRound = vData.m_AncMoneyRound;
    m_AncDay = vData.m_AncDay;
    m_HanMoney = vData.m_HanMoney;
    m_HanMoneyRound = vData.m_HanMoneyRound;
    m_HanDay = vData.m_HanDay;
    m_Iji = vData.m_Iji;
    m_IjiRound = vData.m_IjiRound;
    m_TotalMoney = vData.m_TotalMoney;
    m_TotalMoneyRound = vData.m_TotalMoneyRound;
    m_TotalDay = vData.m_TotalDay;
    m_ErrNo = vData.m_ErrNo;
}

bool CDataProposalItem::CheckModify(const CDataProposalItem& vData) const
{
    return m_selectData != vData.m_selectData || m_Index != vData.m_Index
        || m_AncMethod != vData.m_AncMethod || m_AncName != vData.m_AncName
        || m_Yobina != vData.m_Yobina || m_HanryokuName != vData.m_HanryokuName
        || m_HanryokuYobina != vData.m_HanryokuYobina || m_Dan != vData.m_Dan
        || m_kakudo != vData.m_kakudo || m_Td != vData.m_Td || m_La != vData.m_La
        || m_AncL1 != vData.m_AncL1 || m_AncL2 != vData.m_AncL2
        || m_TateKankaku != vData.m_TateKankaku || m_SuiheiKankaku != vData.m_SuiheiKankaku
        || m_Sakukoukei != vData.m_Sakukoukei || m_AncMoney != vData.m_AncMoney
        || m_AncMoneyRound != vData.m_AncMoneyRound || m_AncDay != vData.m_AncDay
        || m_HanMoney != vData.m_HanMoney || m_HanMoneyRound != vData.m_HanMoneyRound
        || m_HanDay != vData.m_HanDay || m_Iji != vData.m_Iji || m_IjiRound != vData.m_IjiRound
        || m_TotalMoney != vData.m_TotalMoney || m_TotalMoneyRound != vData.m_TotalMoneyRound
        || m_TotalDay != vData.m_TotalDay || m_ErrNo != vData.m_ErrNo;
}
