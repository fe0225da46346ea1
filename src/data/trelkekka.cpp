/*
 * Implements reset, copying, comparison and reference replacement for a tree of records: an item
 * holds a list of ranges, with three points in each, and a list of row lengths. A reset makes new
 * points and lists, whereas Copy writes into those the target already holds, so whoever else holds
 * them sees the copied values. Comparison goes down the same tree and stops at the first
 * difference. Setters refuse a null reference, which is why Copy and CheckModify dereference the
 * held pointers without testing them.
 */
#include "data/trelkekka.h"

#include "platform/vbraise.h"

#include <array>

// --- CDataAncLenItem ---

void CDataAncLenItem::InitData()
{
    m_Jiyutyo = vb::kUnsetDouble;
    m_HanAtusa = vb::kUnsetDouble;
}

void CDataAncLenItem::Copy(const CDataAncLenItem& vData)
{
    m_Jiyutyo = vData.m_Jiyutyo;
    m_HanAtusa = vData.m_HanAtusa;
}

bool CDataAncLenItem::CheckModify(const CDataAncLenItem& vData) const
{
    // Exact comparison without a tolerance: a computed 0.1 + 0.2 differs from a stored 0.3 and
    // counts as modified.
    return m_Jiyutyo != vData.m_Jiyutyo || m_HanAtusa != vData.m_HanAtusa;
}

// --- CDataAncLenList ---

void CDataAncLenList::Copy(const CDataAncLenList& obj)
{
    appendCopies(obj);
}

// --- CDataTRELKekkaNoriItem ---

void CDataTRELKekkaNoriItem::InitData()
{
    // The three points are made in one block; each is held through the block, which lives as
    // long as any of them.
    const auto points = std::make_shared<std::array<CDataXY, 3>>();
    // The elements stand in the order base, top, bottom. Replacing one point through its setter
    // leaves the other two valid, since each of them keeps the whole block alive.
    m_basePoint = std::shared_ptr<CDataXY>(points, &(*points)[0]);
    m_TopPoint = std::shared_ptr<CDataXY>(points, &(*points)[1]);
    m_BottomPoint = std::shared_ptr<CDataXY>(points, &(*points)[2]);
    m_haitiType = vb::kUnsetInt;
    m_lineType = vb::kUnsetInt;
    m_AncHanare = vb::kUnsetDouble;
    m_AncNum = vb::kUnsetInt;
    m_Tate = vb::kUnsetDouble;
    m_JyogaiTop = vb::kUnsetDouble;
    m_JyogaiBottom = vb::kUnsetDouble;
}

// Writes into the present points instead of replacing them. A caller that took basePoint() earlier
// sees the new coordinates, and so does another record that was given the same point through a
// setter.
void CDataTRELKekkaNoriItem::Copy(const CDataTRELKekkaNoriItem& vData)
{
    m_basePoint->Copy(*vData.m_basePoint);
    m_TopPoint->Copy(*vData.m_TopPoint);
    m_BottomPoint->Copy(*vData.m_BottomPoint);
    m_haitiType = vData.m_haitiType;
    m_lineType = vData.m_lineType;
    m_AncHanare = vData.m_AncHanare;
    m_AncNum = vData.m_AncNum;
    m_Tate = vData.m_Tate;
    m_JyogaiTop = vData.m_JyogaiTop;
    m_JyogaiBottom = vData.m_JyogaiBottom;
}

// Points are compared through their own CheckModify, not by address, so two records with separate
// but equal points can still count as equal.
bool CDataTRELKekkaNoriItem::CheckModify(const CDataTRELKekkaNoriItem& vData) const
{
    return m_basePoint->CheckModify(*vData.m_basePoint) || m_TopPoint->CheckModify(*vData.m_TopPoint)
        || m_BottomPoint->CheckModify(*vData.m_BottomPoint) || m_haitiType != vData.m_haitiType
        || m_lineType != vData.m_lineType || m_AncHanare != vData.m_AncHanare
        || m_AncNum != vData.m_AncNum || m_Tate != vData.m_Tate
        || m_JyogaiTop != vData.m_JyogaiTop || m_JyogaiBottom != vData.m_JyogaiBottom;
}

// Takes a share of the caller's point, not a copy: later changes to that point show up in this
// record. The null check comes before the assignment, so a refused call leaves the old point in
// place.
void CDataTRELKekkaNoriItem::setBasePoint(std::shared_ptr<CDataXY> vData)
{
    m_basePoint = data::requireObject(std::move(vData), "CDataTRELKekkaNoriItem");
}

void CDataTRELKekkaNoriItem::setTopPoint(std::shared_ptr<CDataXY> vData)
{
    m_TopPoint = data::requireObject(std::move(vData), "CDataTRELKekkaNoriItem");
}

void CDataTRELKekkaNoriItem::setBottomPoint(std::shared_ptr<CDataXY> vData)
{
    m_BottomPoint = data::requireObject(std::move(vData), "CDataTRELKekkaNoriItem");
}

// --- CDataTRELKekkaItem ---

CDataTRELKekkaItem::CDataTRELKekkaItem(std::shared_ptr<CDataTRELKekkaNoriList> noriList)
{
    // The given list goes in before the values are reset. This works because initValues does not
    // touch m_NoriList, so the range list stays shared with the caller.
    setNoriList(std::move(noriList));
    initValues();
}

void CDataTRELKekkaItem::InitData()
{
    // A new list instead of an emptied one: other items that share the old range list keep its
    // contents, and this item leaves the sharing.
    m_NoriList = std::make_shared<CDataTRELKekkaNoriList>();
    initValues();
}

void CDataTRELKekkaItem::initValues()
{
    m_Td = vb::kUnsetDouble;
    m_La = vb::kUnsetDouble;
    m_kakudo = vb::kUnsetDouble;
    m_Suihei = vb::kUnsetDouble;
    m_SlopeType = vb::kUnsetInt;
    m_SlopeValue = vb::kUnsetDouble;
    m_FormulaType = vb::kUnsetInt;
    m_Hikitome = vb::kUnsetInt;
    m_Simetuke = vb::kUnsetInt;
    m_phiType = vb::kUnsetInt;
    m_Tanphi = vb::kUnsetDouble;
    m_coefficientType = vb::kUnsetInt;
    m_coefficientTysValue = vb::kUnsetDouble;
    m_coefficientTusValue = vb::kUnsetDouble;
    m_Tau = vb::kUnsetDouble;
    m_Taub = vb::kUnsetDouble;
    m_Fs = vb::kUnsetDouble;
    m_BookType = vb::kUnsetInt;
    m_AncTaValid = vb::kUnsetInt;
    m_AncName.clear();
    m_AncSyubetu.clear();
    m_AncYobina.clear();
    m_Syutyo = vb::kUnsetDouble;
    m_Sakukoukei = vb::kUnsetDouble;
    m_Tys = vb::kUnsetDouble;
    m_Tus = vb::kUnsetDouble;
    // Without a list here a new item would hold a null pointer, which Copy and CheckModify
    // dereference.
    m_AncTyoList = std::make_shared<CDataAncLenList>();
}

// Works on the lists the item already holds. If its range list is shared with other items, they
// see the copied ranges too.
void CDataTRELKekkaItem::Copy(const CDataTRELKekkaItem& vData)
{
    m_NoriList->Copy(*vData.m_NoriList);
    m_Td = vData.m_Td;
    m_La = vData.m_La;
    m_kakudo = vData.m_kakudo;
    m_Suihei = vData.m_Suihei;
    m_SlopeType = vData.m_SlopeType;
    m_SlopeValue = vData.m_SlopeValue;
    m_FormulaType = vData.m_FormulaType;
    m_Hikitome = vData.m_Hikitome;
    m_Simetuke = vData.m_Simetuke;
    m_phiType = vData.m_phiType;
    m_Tanphi = vData.m_Tanphi;
    m_coefficientType = vData.m_coefficientType;
    m_coefficientTysValue = vData.m_coefficientTysValue;
    m_coefficientTusValue = vData.m_coefficientTusValue;
    m_Tau = vData.m_Tau;
    m_Taub = vData.m_Taub;
    m_Fs = vData.m_Fs;
    m_BookType = vData.m_BookType;
    m_AncTaValid = vData.m_AncTaValid;
    m_AncName = vData.m_AncName;
    m_AncSyubetu = vData.m_AncSyubetu;
    m_AncYobina = vData.m_AncYobina;
    m_Syutyo = vData.m_Syutyo;
    m_Sakukoukei = vData.m_Sakukoukei;
    m_Tys = vData.m_Tys;
    m_Tus = vData.m_Tus;
    // Rows add up: a target with 2 rows and a source with 3 ends with 5. Call InitData first, or
    // copy into a new item, to end with just the source's rows.
    m_AncTyoList->Copy(*vData.m_AncTyoList);
}

// Covers the same fields as Copy; a field added to the record has to go into initValues, Copy and
// this chain, or a change to it goes unnoticed.
bool CDataTRELKekkaItem::CheckModify(const CDataTRELKekkaItem& vData) const
{
    return m_NoriList->CheckModify(*vData.m_NoriList) || m_Td != vData.m_Td || m_La != vData.m_La
        || m_kakudo != vData.m_kakudo || m_Suihei != vData.m_Suihei
        || m_SlopeType != vData.m_SlopeType || m_SlopeValue != vData.m_SlopeValue
        || m_FormulaType != vData.m_FormulaType || m_Hikitome != vData.m_Hikitome
        || m_Simetuke != vData.m_Simetuke || m_phiType != vData.m_phiType
        || m_Tanphi != vData.m_Tanphi || m_coefficientType != vData.m_coefficientType
        || m_coefficientTysValue != vData.m_coefficientTysValue
        || m_coefficientTusValue != vData.m_coefficientTusValue || m_Tau != vData.m_Tau
        || m_Taub != vData.m_Taub || m_Fs != vData.m_Fs || m_BookType != vData.m_BookType
        || m_AncTaValid != vData.m_AncTaValid || m_AncName != vData.m_AncName
        || m_AncSyubetu != vData.m_AncSyubetu || m_AncYobina != vData.m_AncYobina
        || m_Syutyo != vData.m_Syutyo || m_Sakukoukei != vData.m_Sakukoukei
        || m_Tys != vData.m_Tys || m_Tus != vData.m_Tus
        || m_AncTyoList->CheckModify(*vData.m_AncTyoList);
}

void CDataTRELKekkaItem::setNoriList(std::shared_ptr<CDataTRELKekkaNoriList> vData)
{
    m_NoriList = data::requireObject(std::move(vData), "CDataTRELKekkaItem");
}

// Replaces the whole list, unlike Copy, which adds to it. The caller's list is shared from then
// on.
void CDataTRELKekkaItem::setAncTyoList(std::shared_ptr<CDataAncLenList> vData)
{
    m_AncTyoList = data::requireObject(std::move(vData), "CDataTRELKekkaItem");
}
