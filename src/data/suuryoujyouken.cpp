/*
 * Keeps the quantity conditions of one design as a flat set of values plus a list of anchor types
 * held by shared pointer. InitData sets the starting state, Copy and CheckModify transfer and
 * compare it, and the totals are summed from the anchor-type rows on each call, with nothing
 * cached. Write and the reading half of Serialize share one binary layout without field tags, so
 * their order has to agree; only reading depends on the file version. A marker number stands for a
 * value that is not set, which keeps it apart from a real 0.
 */
#include "data/suuryoujyouken.h"

#include "data/checkcontrol.h"
#include "data/dkfileio.h"
#include "platform/vbfile.h"

#include <functional>

// The constructor relies on this alone: the numeric members have no initializers in the class, so
// a field added there but not here would start indeterminate. It can also be called later to reset
// a record in use.
void CDataSuuryouJyouken::InitData()
{
    m_KouzaiIndex = -1;
    m_KouhouIndex = -1;
    m_KikakuIndex = -1;
    m_YobinaIndex = -1;
    m_Td = vb::kUnsetSingle;
    m_yotyou = vb::kUnsetDouble;
    m_La = vb::kUnsetDouble;
    m_fai = vb::kUnsetDouble;
    m_PlateHaba = vb::kUnsetDouble;
    m_PlateAtusa = vb::kUnsetDouble;
    m_Sakukoutype = -1;
    m_SakukoutypeNote.clear();
    m_IsBousyoku = vb::True;
    m_BousyokuType = -1;
    m_KumitateType = -1;
    m_TeityakuMethodType = -1;
    m_IsDaiza = -1;
    m_LossRitu = 2.2f;
    m_Isetu = vb::kUnsetSingle;
    m_Ashiba = vb::kUnsetSingle;
    // Makes a new list object instead of emptying the old one, so whoever still holds the former
    // list through AnctyouList() keeps it with its rows.
    m_AnctyouList = std::make_shared<CDataAncTyouList>();
    m_SEEEKousoku = 0;
    m_SSLExtention = vb::kUnsetInt;
    m_HanryokuType = -1;
    m_RSITyuunyuuType = 1;
    m_SSLHeisoutyou = vb::kUnsetDouble;
    m_PrintSoukatu = vb::True;
    m_IsIsetu = vb::True;
    m_IsAshiba = vb::True;
    m_SyousaiInfo = 0;
    m_InputType = 1;
    m_InputAddString = QStringLiteral(" タイプ");
    // Taken from m_InputType, so it has to follow that assignment; both start at 1.
    m_IchiranHeaderType = m_InputType;
    m_KusabiKousokugutyou = vb::kUnsetDouble;
    m_kouzai.clear();
    m_kouhou.clear();
    m_kikaku.clear();
    m_Yobina.clear();
}

void CDataSuuryouJyouken::Copy(const CDataSuuryouJyouken& vData)
{
    m_KouzaiIndex = vData.m_KouzaiIndex;
    m_KouhouIndex = vData.m_KouhouIndex;
    m_KikakuIndex = vData.m_KikakuIndex;
    m_YobinaIndex = vData.m_YobinaIndex;
    m_Td = vData.m_Td;
    m_yotyou = vData.m_yotyou;
    m_La = vData.m_La;
    m_fai = vData.m_fai;
    m_PlateHaba = vData.m_PlateHaba;
    m_PlateAtusa = vData.m_PlateAtusa;
    m_Sakukoutype = vData.m_Sakukoutype;
    m_SakukoutypeNote = vData.m_SakukoutypeNote;
    m_IsBousyoku = vData.m_IsBousyoku;
    m_BousyokuType = vData.m_BousyokuType;
    m_KumitateType = vData.m_KumitateType;
    m_TeityakuMethodType = vData.m_TeityakuMethodType;
    m_IsDaiza = vData.m_IsDaiza;
    m_LossRitu = vData.m_LossRitu;
    m_Isetu = vData.m_Isetu;
    m_Ashiba = vData.m_Ashiba;
    // Works on this record's own list object, so the two records do not come to share one. As rows
    // are appended, a record with 2 anchor types that copies one with 3 ends with 5; the lists
    // match only if this one was empty before.
    m_AnctyouList->Copy(*vData.m_AnctyouList);
    m_SEEEKousoku = vData.m_SEEEKousoku;
    m_SSLExtention = vData.m_SSLExtention;
    m_HanryokuType = vData.m_HanryokuType;
    m_RSITyuunyuuType = vData.m_RSITyuunyuuType;
    m_SSLHeisoutyou = vData.m_SSLHeisoutyou;
    m_PrintSoukatu = vData.m_PrintSoukatu;
    m_IsIsetu = vData.m_IsIsetu;
    m_IsAshiba = vData.m_IsAshiba;
    m_SyousaiInfo = vData.m_SyousaiInfo;
    m_InputType = vData.m_InputType;
    m_InputAddString = vData.m_InputAddString;
    m_IchiranHeaderType = vData.m_IchiranHeaderType;
    m_KusabiKousokugutyou = vData.m_KusabiKousokugutyou;
    m_kouzai = vData.m_kouzai;
    m_kouhou = vData.m_kouhou;
    m_kikaku = vData.m_kikaku;
    m_Yobina = vData.m_Yobina;
}

// Numbers are compared exactly, without a tolerance, so even a change made by rounding counts as a
// modification. Two unset values compare equal, as the marker is an ordinary fixed number.
bool CDataSuuryouJyouken::CheckModify(const CDataSuuryouJyouken& vData) const
{
    return m_KouzaiIndex != vData.m_KouzaiIndex || m_KouhouIndex != vData.m_KouhouIndex
        || m_KikakuIndex != vData.m_KikakuIndex || m_YobinaIndex != vData.m_YobinaIndex
        || m_Td != vData.m_Td || m_yotyou != vData.m_yotyou || m_La != vData.m_La
        || m_fai != vData.m_fai || m_PlateHaba != vData.m_PlateHaba
        || m_PlateAtusa != vData.m_PlateAtusa || m_Sakukoutype != vData.m_Sakukoutype
        || m_IsBousyoku != vData.m_IsBousyoku || m_BousyokuType != vData.m_BousyokuType
        || m_KumitateType != vData.m_KumitateType
        || m_TeityakuMethodType != vData.m_TeityakuMethodType || m_IsDaiza != vData.m_IsDaiza
        || m_LossRitu != vData.m_LossRitu || m_Isetu != vData.m_Isetu
        || m_Ashiba != vData.m_Ashiba || m_AnctyouList->CheckModify(*vData.m_AnctyouList)
        || m_SEEEKousoku != vData.m_SEEEKousoku || m_SSLExtention != vData.m_SSLExtention
        || m_HanryokuType != vData.m_HanryokuType
        || m_RSITyuunyuuType != vData.m_RSITyuunyuuType
        || m_SSLHeisoutyou != vData.m_SSLHeisoutyou || m_PrintSoukatu != vData.m_PrintSoukatu
        || m_IsIsetu != vData.m_IsIsetu || m_IsAshiba != vData.m_IsAshiba
        || m_SyousaiInfo != vData.m_SyousaiInfo || m_InputType != vData.m_InputType
        || m_InputAddString != vData.m_InputAddString
        || m_IchiranHeaderType != vData.m_IchiranHeaderType
        || m_KusabiKousokugutyou != vData.m_KusabiKousokugutyou || m_kouzai != vData.m_kouzai
        || m_kouhou != vData.m_kouhou || m_kikaku != vData.m_kikaku || m_Yobina != vData.m_Yobina;
}

// Takes the reference itself, not a copy: changes made later through the caller's other references
// show in this record. The null check comes before the assignment, so a rejected call leaves the
// old list in place.
void CDataSuuryouJyouken::setAnctyouList(std::shared_ptr<CDataAncTyouList> vData)
{
    m_AnctyouList = data::requireObject(std::move(vData), "CDataSuuryouJyouken");
}

namespace {

// Sum of value(row) × count over the rows whose value is set; unset when none is.
double totalOverRows(const CDataAncTyouList& list,
                     const std::function<double(const CDataAncTyouItem&)>& value)
{
    // Starting from the marker tells "no row has a value" from a true sum of 0. Rows with 0.5 × 4,
    // unset × 7 and 0.25 × 8 give 2 + 2 = 4; the middle row is skipped together with its count.
    double total = vb::kUnsetDouble;
    for (const auto& row : list) {
        const double v = value(*row);
        if (vb::isUnset(v))
            continue;
        // The first set value moves the sum to 0 before adding. Added straight to -1E+308, a
        // normal quantity would be lost and the total would still look unset.
        if (vb::isUnset(total))
            total = 0;
        total += v * row->AncHonsuu();
    }
    return total;
}

} // namespace

double CDataSuuryouJyouken::TotalGrout() const
{
    return totalOverRows(*m_AnctyouList, [](const CDataAncTyouItem& r) { return r.Grout(); });
}

double CDataSuuryouJyouken::TotalSakukouTyou() const
{
    return totalOverRows(*m_AnctyouList, [](const CDataAncTyouItem& r) { return r.SakukouTyou(); });
}

double CDataSuuryouJyouken::TotalSakukouTyouDoshitu(int16_t Index) const
{
    // Checked before any row is asked for its lengths, because item() is given a class number
    // counted from 1. Class 0 or 6 therefore gives unset whatever the list holds.
    if (Index < 1 || Index > SakukouLengths::kCount)
        return vb::kUnsetDouble;
    return totalOverRows(*m_AnctyouList,
                         [Index](const CDataAncTyouItem& r) { return r.SakukouList()->item(Index); });
}

// Starts at 0, not at the marker, so an empty list gives 0 where the other totals give unset.
// Adding in double keeps the sum free of the 16-bit range.
double CDataSuuryouJyouken::TotalAncHonsuu() const
{
    double total = 0;
    for (const auto& row : *m_AnctyouList)
        total += row->AncHonsuu();
    return total;
}

// The order and width of these writes are the file layout, and Serialize must read them back in
// the same sequence. It is not the order of the members: SSLHeisoutyou, for one, goes before
// HanryokuType. The fields that depend on the version when read are written unconditionally here.
void CDataSuuryouJyouken::Write(const CDataSuuryouJyouken& obj, int16_t fnum)
{
    const DkFileIO& io = DkFileIO::instance();
    vb::BinaryFile& f = vb::File(fnum);
    f.writeInt16(obj.KouzaiIndex());
    f.writeInt16(obj.KouhouIndex());
    f.writeInt16(obj.KikakuIndex());
    f.writeInt16(obj.YobinaIndex());
    f.writeSingle(obj.Td());
    f.writeDouble(obj.yotyou());
    f.writeDouble(obj.La());
    f.writeDouble(obj.fai());
    f.writeDouble(obj.PlateHaba());
    f.writeDouble(obj.PlateAtusa());
    f.writeInt16(obj.Sakukoutype());
    f.writeBool(obj.IsBousyoku());
    f.writeInt16(obj.BousyokuType());
    f.writeInt16(obj.KumitateType());
    f.writeInt16(obj.TeityakuMethodType());
    f.writeInt16(obj.IsDaiza());
    f.writeSingle(obj.LossRitu());
    f.writeSingle(obj.Isetu());
    f.writeSingle(obj.Ashiba());
    f.writeInt16(obj.SEEEKousoku());
    f.writeInt16(obj.SSLExtention());
    f.writeDouble(obj.SSLHeisoutyou());
    f.writeInt16(obj.HanryokuType());
    f.writeInt16(obj.RSITyuunyuuType());
    f.writeBool(obj.PrintSoukatu());
    f.writeBool(obj.IsIsetu());
    f.writeBool(obj.IsAshiba());
    f.writeInt16(obj.SyousaiInfo());
    f.writeInt16(obj.InputType());
    // PutFileStr finds the file by number while f is the same open file, so this call has to stay
    // at its place among the direct writes.
    io.PutFileStr(fnum, obj.InputAddString());
    f.writeInt16(obj.IchiranHeaderType());
    f.writeDouble(obj.KusabiKousokugutyou());
    CDataAncTyouList::Write(*obj.AnctyouList(), fnum);
}

void CDataSuuryouJyouken::Serialize(CDataSuuryouJyouken& obj, int16_t fnum, int16_t IsLoad, float docver)
{
    const DkFileIO& io = DkFileIO::instance();
    vb::BinaryFile& f = vb::File(fnum);

    if (!IsLoad) {
        Write(obj, fnum);
        return;
    }

    // Each value goes into obj as soon as it is read, so a read that raises leaves the earlier
    // fields already replaced. SakukoutypeNote and the four transient names are not touched and
    // keep what obj held.
    obj.setKouzaiIndex(f.readInt16());
    obj.setKouhouIndex(f.readInt16());
    obj.setKikakuIndex(f.readInt16());
    obj.setYobinaIndex(f.readInt16());
    obj.setTd(f.readSingle());
    obj.setYotyou(f.readDouble());
    obj.setLa(f.readDouble());
    obj.setFai(f.readDouble());
    obj.setPlateHaba(f.readDouble());
    obj.setPlateAtusa(f.readDouble());
    obj.setSakukoutype(f.readInt16());
    obj.setIsBousyoku(f.readBool());
    obj.setBousyokuType(f.readInt16());
    obj.setKumitateType(f.readInt16());
    // For an older file nothing is read and the position stays where it is, so the next read still
    // meets its own field. At docver 13 this value is read, while IsDaiza and KusabiKousokugutyou
    // get their substitutes.
    obj.setTeityakuMethodType(docver >= kVerTeityakuMethodType ? f.readInt16() : int16_t(-1));
    // The substitute is 1 ("使用しない"), unlike the -1 of a newly created record.
    obj.setIsDaiza(docver >= kVerIsDaiza ? f.readInt16() : int16_t(1));
    obj.setLossRitu(f.readSingle());
    obj.setIsetu(f.readSingle());
    obj.setAshiba(f.readSingle());
    obj.setSEEEKousoku(f.readInt16());
    obj.setSSLExtention(f.readInt16());
    obj.setSSLHeisoutyou(f.readDouble());
    obj.setHanryokuType(f.readInt16());
    obj.setRSITyuunyuuType(f.readInt16());
    obj.setPrintSoukatu(f.readBool());
    obj.setIsIsetu(f.readBool());
    obj.setIsAshiba(f.readBool());
    obj.setSyousaiInfo(f.readInt16());
    obj.setInputType(f.readInt16());
    obj.setInputAddString(io.GetFileStr(fnum));
    obj.setIchiranHeaderType(f.readInt16());
    // The version constant is a float like docver; a double 13.002 would differ slightly from the
    // Single and could turn away a file of exactly that version.
    obj.setKusabiKousokugutyou(docver >= kVerKusabiKousokugutyou ? f.readDouble() : vb::kUnsetDouble);
    // The rows come last and are read into the list object that obj already holds, with docver
    // passed on for the list's own layout.
    CDataAncTyouList::Serialize(*obj.AnctyouList(), fnum, IsLoad, docver);
}

void CDataSuuryouJyouken::KeepAsTheWindowReadsThem()
{
    using namespace CheckControl;
    // The trip through text leaves just the digits that the pattern shows: 12.34 with "#0.0"
    // becomes 12.3. The unset marker goes along so that FormatValue can tell it from a number.
    const auto sng = [](float v, const QString& pattern) { return StrToSng(FormatValue(v, vb::kUnsetSingle, pattern)); };
    const auto dbl = [](double v, const QString& pattern) {
        return StrToDbl(FormatValue(v, vb::kUnsetDouble, pattern));
    };
    m_Td = sng(m_Td, SuuryouPattern::Td);
    m_yotyou = dbl(m_yotyou, SuuryouPattern::Yotyou);
    m_La = dbl(m_La, SuuryouPattern::La);
    m_fai = dbl(m_fai, SuuryouPattern::Sakukoukei);
    m_PlateHaba = dbl(m_PlateHaba, SuuryouPattern::Plate);
    m_PlateAtusa = dbl(m_PlateAtusa, SuuryouPattern::Plate);
    m_SSLExtention = StrToInt(FormatValue(m_SSLExtention, vb::kUnsetInt, SuuryouPattern::Extension));
    m_SSLHeisoutyou = dbl(m_SSLHeisoutyou, SuuryouPattern::Heisoku);
    m_KusabiKousokugutyou = dbl(m_KusabiKousokugutyou, SuuryouPattern::Kousokugu);
    m_LossRitu = sng(m_LossRitu, SuuryouPattern::Loss);
    m_Isetu = sng(m_Isetu, SuuryouPattern::Isetu);
    m_Ashiba = sng(m_Ashiba, SuuryouPattern::Ashiba);
    // Rows are numbered from 1. The int counter can pass 32767, so the loop also ends for a list
    // of the greatest 16-bit count.
    for (int i = 1; i <= m_AnctyouList->count(); ++i) {
        CDataAncTyouItem& item = *m_AnctyouList->item(i);
        // Has to come before the pattern steps below, so that they format the lengths already
        // closed to 0.1 m.
        item.RoundLengthsToTenths();
        item.setAncHonsuu(StrToInt(FormatValue(item.AncHonsuu(), vb::kUnsetInt, SuuryouPattern::Count)));
        item.setHanPlateAtusa(dbl(item.HanPlateAtusa(), SuuryouPattern::Length));
        std::array<double, SakukouLengths::kCount> lengths{};
        // Classes count from 1 and the array from 0: class 1 goes to lengths[0], class 5 to
        // lengths[4].
        for (int k = 1; k <= SakukouLengths::kCount; ++k)
            lengths[static_cast<size_t>(k - 1)] = dbl(item.SakukouList()->item(k), SuuryouPattern::Length);
        // The set of lengths is held as const, so it is replaced whole by a new object instead of
        // being changed in place.
        item.setSakukouList(std::make_shared<const SakukouLengths>(lengths));
    }
}
