#pragma once
// The quantity conditions of a project: the chosen tendon, the design load, the lengths and
// sizes of the quantity sheets, the drilling, corrosion-protection, assembly and anchorage
// options, the allowances, the product settings, the print and naming settings, and the
// anchor types. One record per open design; saved in the project file by Serialize.
#include "data/anctyou.h"
#include "platform/vbnum.h"

#include <QString>

#include <cstdint>
#include <memory>

// The patterns in which "数量計算の条件" shows the numbers of the conditions, in its boxes and in
// its grid of anchor types, and reads them back (the window's boxes take theirs from here).
namespace SuuryouPattern {
inline const QString Td = QStringLiteral("###0.0");
inline const QString Yotyou = QStringLiteral("0.000");
inline const QString La = QStringLiteral("#0.0");
inline const QString Sakukoukei = QStringLiteral("##0");
inline const QString Plate = QStringLiteral("##0");
inline const QString Extension = QStringLiteral("#0");
inline const QString Heisoku = QStringLiteral("0.0");
inline const QString Kousokugu = QStringLiteral("0.0");
inline const QString Loss = QStringLiteral("0.0");
inline const QString Isetu = QStringLiteral("#0.0");
inline const QString Ashiba = QStringLiteral("####0.0");
// The grid: an anchor type's count, and its thickness and drilling lengths (m).
inline const QString Count = QStringLiteral("0");
inline const QString Length = QStringLiteral("0.000");
} // namespace SuuryouPattern

class CDataSuuryouJyouken {
public:
    CDataSuuryouJyouken() { InitData(); }
    CDataSuuryouJyouken(const CDataSuuryouJyouken&) = delete; // use Copy
    CDataSuuryouJyouken& operator=(const CDataSuuryouJyouken&) = delete;

    // Every field to its value on creation and a new, empty anchor-type list.
    void InitData();
    // Copies every field from vData and appends copies of its anchor types to this record's
    // own list (which is not emptied first).
    void Copy(const CDataSuuryouJyouken& vData);
    // True when any field or the anchor-type lists differ.
    bool CheckModify(const CDataSuuryouJyouken& vData) const;
    // Writes (IsLoad 0, always the newest layout) or reads (IsLoad nonzero) the record obj at
    // the current position of the open file fnum; docver is the version of the file read.
    static void Serialize(CDataSuuryouJyouken& obj, int16_t fnum, int16_t IsLoad, float docver);
    // Writes the record as Serialize with IsLoad 0 does, from a const record.
    static void Write(const CDataSuuryouJyouken& obj, int16_t fnum);

    // Tendon master codes ("鋼材種別", "工法名", "規格名", "呼び名"); -1 none.
    int16_t KouzaiIndex() const { return m_KouzaiIndex; }
    void setKouzaiIndex(int16_t vData) { m_KouzaiIndex = vData; }
    int16_t KouhouIndex() const { return m_KouhouIndex; }
    void setKouhouIndex(int16_t vData) { m_KouhouIndex = vData; }
    int16_t KikakuIndex() const { return m_KikakuIndex; }
    void setKikakuIndex(int16_t vData) { m_KikakuIndex = vData; }
    int16_t YobinaIndex() const { return m_YobinaIndex; }
    void setYobinaIndex(int16_t vData) { m_YobinaIndex = vData; }
    // Design load (kN), single precision.
    float Td() const { return m_Td; }
    void setTd(float vData) { m_Td = vData; }
    // Tensioning surplus length (m).
    double yotyou() const { return m_yotyou; }
    void setYotyou(double vData) { m_yotyou = vData; }
    // Anchor body length (m).
    double La() const { return m_La; }
    void setLa(double vData) { m_La = vData; }
    // Drilling diameter (mm).
    double fai() const { return m_fai; }
    void setFai(double vData) { m_fai = vData; }
    // Side length and thickness of the anchor-head plate (mm).
    double PlateHaba() const { return m_PlateHaba; }
    void setPlateHaba(double vData) { m_PlateHaba = vData; }
    double PlateAtusa() const { return m_PlateAtusa; }
    void setPlateAtusa(double vData) { m_PlateAtusa = vData; }
    // Drilling method: 0 "単管", 1 "二重管".
    int16_t Sakukoutype() const { return m_Sakukoutype; }
    void setSakukoutype(int16_t vData) { m_Sakukoutype = vData; }
    // Where the drilling method comes from when a design handed it over (raised to "二重管" for
    // rows in rock, or the cost settings'); "" when the engineer chose it. Shown beside the method;
    // not written by the serializer (the project file keeps it in a block after its items,
    // projectfile/extensions.h), so an earlier file reads back with the method alone.
    const QString& SakukoutypeNote() const { return m_SakukoutypeNote; }
    void setSakukoutypeNote(const QString& vData) { m_SakukoutypeNote = vData; }
    // Corrosion protection included (16-bit Boolean).
    int16_t IsBousyoku() const { return m_IsBousyoku; }
    void setIsBousyoku(int16_t vData) { m_IsBousyoku = vData; }
    // Kind of corrosion protection: 0 "簡易防食", 1 "二重防食", -1 not determined.
    int16_t BousyokuType() const { return m_BousyokuType; }
    void setBousyokuType(int16_t vData) { m_BousyokuType = vData; }
    // Assembly: 0 "現場組立加工", 1 "工場組立加工".
    int16_t KumitateType() const { return m_KumitateType; }
    void setKumitateType(int16_t vData) { m_KumitateType = vData; }
    // Anchorage method: 0 "くさび定着", 1 "くさびナット定着".
    int16_t TeityakuMethodType() const { return m_TeityakuMethodType; }
    void setTeityakuMethodType(int16_t vData) { m_TeityakuMethodType = vData; }
    // Angle-adjusting base, an option index: 0 "使用する", 1 "使用しない".
    int16_t IsDaiza() const { return m_IsDaiza; }
    void setIsDaiza(int16_t vData) { m_IsDaiza = vData; }
    // Grout loss ratio K.
    float LossRitu() const { return m_LossRitu; }
    void setLossRitu(float vData) { m_LossRitu = vData; }
    // Boring-machine moves per job.
    float Isetu() const { return m_Isetu; }
    void setIsetu(float vData) { m_Isetu = vData; }
    // Scaffolding volume per job (m3).
    float Ashiba() const { return m_Ashiba; }
    void setAshiba(float vData) { m_Ashiba = vData; }
    // The anchor types of the job; the set operation replaces the reference (error 91 for a
    // null reference).
    std::shared_ptr<CDataAncTyouList> AnctyouList() { return m_AnctyouList; }
    std::shared_ptr<const CDataAncTyouList> AnctyouList() const { return m_AnctyouList; }
    void setAnctyouList(std::shared_ptr<CDataAncTyouList> vData);
    // Anchorage-body type of the F-TA and F-UA products: 0 "標準タイプ", 1 "長尺タイプ".
    int16_t SEEEKousoku() const { return m_SEEEKousoku; }
    void setSEEEKousoku(int16_t vData) { m_SEEEKousoku = vData; }
    // Number of extension kits.
    int16_t SSLExtention() const { return m_SSLExtention; }
    void setSSLExtention(int16_t vData) { m_SSLExtention = vData; }
    // Reaction-body kind: 0 "PCフレーム", 1 "スーパーメタルフレーム", 2 "その他の反力体".
    int16_t HanryokuType() const { return m_HanryokuType; }
    void setHanryokuType(int16_t vData) { m_HanryokuType = vData; }
    // Injection-hole type: 0 "Aタイプ（100cm)", 1 "Bタイプ（50cm)".
    int16_t RSITyuunyuuType() const { return m_RSITyuunyuuType; }
    void setRSITyuunyuuType(int16_t vData) { m_RSITyuunyuuType = vData; }
    // Closure length of the core removal (m).
    double SSLHeisoutyou() const { return m_SSLHeisoutyou; }
    void setSSLHeisoutyou(double vData) { m_SSLHeisoutyou = vData; }
    // Summary, sheets and aggregate are output together (16-bit Boolean).
    int16_t PrintSoukatu() const { return m_PrintSoukatu; }
    void setPrintSoukatu(int16_t vData) { m_PrintSoukatu = vData; }
    // Boring-machine moves / scaffolding are counted (16-bit Booleans).
    int16_t IsIsetu() const { return m_IsIsetu; }
    void setIsIsetu(int16_t vData) { m_IsIsetu = vData; }
    int16_t IsAshiba() const { return m_IsAshiba; }
    void setIsAshiba(int16_t vData) { m_IsAshiba = vData; }
    // A stored setting that only this record itself uses.
    int16_t SyousaiInfo() const { return m_SyousaiInfo; }
    void setSyousaiInfo(int16_t vData) { m_SyousaiInfo = vData; }
    // Basis of generated anchor-type names: 0 anchor length, 1 total (tendon) length.
    int16_t InputType() const { return m_InputType; }
    void setInputType(int16_t vData) { m_InputType = vData; }
    // Suffix of generated anchor-type names.
    QString InputAddString() const { return m_InputAddString; }
    void setInputAddString(const QString& vData) { m_InputAddString = vData; }
    // Heading of the quantity list: 0 by anchor length, 1 by total (tendon) length.
    int16_t IchiranHeaderType() const { return m_IchiranHeaderType; }
    void setIchiranHeaderType(int16_t vData) { m_IchiranHeaderType = vData; }
    // Length of the anchor-body restraint fitting (m).
    double KusabiKousokugutyou() const { return m_KusabiKousokugutyou; }
    void setKusabiKousokugutyou(double vData) { m_KusabiKousokugutyou = vData; }
    // Steel, method, standard and nominal names from the CAD program's exchange file;
    // transient, never saved.
    QString kouzai() const { return m_kouzai; }
    void setKouzai(const QString& vData) { m_kouzai = vData; }
    QString kouhou() const { return m_kouhou; }
    void setKouhou(const QString& vData) { m_kouhou = vData; }
    QString kikaku() const { return m_kikaku; }
    void setKikaku(const QString& vData) { m_kikaku = vData; }
    QString Yobina() const { return m_Yobina; }
    void setYobina(const QString& vData) { m_Yobina = vData; }

    // Totals over the anchor types in list order, unset (-1E+308) when no anchor type has
    // the value: grout volume × count, drilling length × count, and the drilling length of
    // class Index (1 to 5; any other class has none) × count.
    double TotalGrout() const;
    double TotalSakukouTyou() const;
    double TotalSakukouTyouDoshitu(int16_t Index) const;
    // Sum of the counts; 0 for no anchor types.
    double TotalAncHonsuu() const;

    // The numbers as "数量計算の条件" keeps them once it is confirmed: each written in its
    // pattern (SuuryouPattern) and read back, each anchor type's lengths first closed to 0.1 m
    // (CDataAncTyouItem::RoundLengthsToTenths), as the window shows them. Conditions confirmed
    // through the window are in this form already; conditions made without it are put in it, so
    // that opening and confirming the window changes none of their figures.
    void KeepAsTheWindowReadsThem();

    // The file versions that brought in the later fields, compared as Singles.
    static constexpr float kVerTeityakuMethodType = 12.0f;
    static constexpr float kVerKusabiKousokugutyou = 13.002f;
    static constexpr float kVerIsDaiza = 14.0f;

private:
    int16_t m_KouzaiIndex;
    int16_t m_KouhouIndex;
    int16_t m_KikakuIndex;
    int16_t m_YobinaIndex;
    float m_Td;
    double m_yotyou;
    double m_La;
    double m_fai;
    double m_PlateHaba;
    double m_PlateAtusa;
    int16_t m_Sakukoutype;
    QString m_SakukoutypeNote;
    int16_t m_IsBousyoku;
    int16_t m_BousyokuType;
    int16_t m_KumitateType;
    int16_t m_TeityakuMethodType;
    int16_t m_IsDaiza;
    float m_LossRitu;
    float m_Isetu;
    float m_Ashiba;
    std::shared_ptr<CDataAncTyouList> m_AnctyouList;
    int16_t m_SEEEKousoku;
    int16_t m_SSLExtention;
    int16_t m_HanryokuType;
    int16_t m_RSITyuunyuuType;
    double m_SSLHeisoutyou;
    int16_t m_PrintSoukatu;
    int16_t m_IsIsetu;
    int16_t m_IsAshiba;
    int16_t m_SyousaiInfo;
    int16_t m_InputType;
    QString m_InputAddString;
    int16_t m_IchiranHeaderType;
    double m_KusabiKousokugutyou;
    QString m_kouzai;
    QString m_kouhou;
    QString m_kikaku;
    QString m_Yobina;
};
