#include "engines/reaction/sectiontablemodel.h"

#include "engines/reaction/settingsmodel.h"
#include "platform/messages.h"

#include <algorithm>
#include <cmath>

namespace Pavek16 {

namespace {

bool isPlate(int16_t typeCode)
{
    return typeCode == HanTypeCode::FlatBlock || typeCode == HanTypeCode::ContinuousPlate;
}

std::optional<double> fromLong(int32_t v)
{
    if (v == kUnsetLong)
        return std::nullopt;
    return static_cast<double>(v);
}

std::optional<double> fromShort(int16_t v)
{
    if (v == kUnsetInt)
        return std::nullopt;
    return static_cast<double>(v);
}

std::optional<double> fromReal(float v)
{
    if (v == kUnsetSingle || std::isnan(v))
        return std::nullopt;
    return static_cast<double>(v);
}

int32_t toLong(const std::optional<double>& v)
{
    if (!v)
        return kUnsetLong;
    return static_cast<int32_t>(std::clamp(std::llround(*v), -2147483647LL, 2147483647LL));
}

int16_t toShort(const std::optional<double>& v)
{
    if (!v)
        return kUnsetInt;
    return static_cast<int16_t>(std::clamp(std::llround(*v), -32767LL, 32767LL));
}

float toReal(const std::optional<double>& v)
{
    return v ? static_cast<float>(*v) : kUnsetSingle;
}

QString rowItem(int row, const QString& caption)
{
    QString c = caption;
    c.replace(QLatin1Char('\n'), QString());
    return QString::number(row + 1) + QStringLiteral("行目の") + c;
}

} // namespace

QString sectionColumnCaption(int column, int16_t typeCode)
{
    const bool plate = isPlate(typeCode);
    switch (column) {
    case ColExamined: return QStringLiteral("検討");
    case ColWidth: return QStringLiteral("梁幅\n(mm)");
    case ColHeight: return plate ? QStringLiteral("版厚\n(mm)") : QStringLiteral("梁高\n(mm)");
    case ColBars: return plate ? QStringLiteral("鉄筋間隔\n(mm)") : QStringLiteral("主鉄筋\n本数");
    case ColCover: return QStringLiteral("芯かぶり\n(mm)");
    case ColDepth: return QStringLiteral("有効高\n(mm)");
    case ColRebarMin: return QStringLiteral("主鉄筋\n最小径");
    case ColRebarMax: return QStringLiteral("主鉄筋\n最大径");
    case ColBarsMax: return QStringLiteral("主鉄筋\n最大本数");
    case ColStirrup: return QStringLiteral("ｽﾀｰﾗｯﾌﾟ");
    case ColStirrupBar: return QStringLiteral("ｽﾀｰﾗｯﾌﾟ\n径");
    case ColLegs: return QStringLiteral("ｽﾀｰﾗｯﾌﾟ\n本数");
    case ColPitchMin: return QStringLiteral("最小間隔\n(mm)");
    case ColPitchMax: return QStringLiteral("最大間隔\n(mm)");
    default: return {};
    }
}

bool sectionColumnUsed(int column, int16_t typeCode)
{
    if (!isPlate(typeCode))
        return column >= 0 && column < SectionColumnCount;
    switch (column) {
    case ColWidth:
    case ColBarsMax:
    case ColStirrup:
    case ColStirrupBar:
    case ColLegs:
    case ColPitchMin:
    case ColPitchMax:
        return false;
    default:
        return column >= 0 && column < SectionColumnCount;
    }
}

bool isRebarColumn(int column)
{
    return column == ColRebarMin || column == ColRebarMax || column == ColStirrupBar;
}

QString sectionCommonCaption(int k)
{
    switch (k) {
    case 0: return QStringLiteral("新しい断面の芯かぶり");
    case 1: return QStringLiteral("主鉄筋の最小あき");
    case 2: return QStringLiteral("スターラップのかぶり");
    default: return {};
    }
}

QString sectionTableText(int16_t typeCode)
{
    const HanTypeChoice* t = findHanType(typeCode);
    return QStringLiteral("検討断面") + (t ? QStringLiteral("（") + t->name + QStringLiteral("）") : QString());
}

SectionRow newSectionRow()
{
    return SectionRow{};
}

SectionTable loadSectionTable(const GenbaFrame& frame)
{
    SectionTable t;
    const DanmenList& list = *frame.DanmenList();
    for (int i = 1; i <= list.Count(); ++i) {
        const Danmen& d = *list.Item(i);
        SectionRow r;
        r.examined = d.Examined() == -1;
        r.value[ColWidth] = fromLong(d.SectionValue1());
        r.value[ColHeight] = fromLong(d.SectionValue2());
        r.value[ColBars] = fromLong(d.SectionValue3());
        r.value[ColCover] = fromReal(d.SectionReal1());
        r.value[ColDepth] = fromReal(d.SectionReal2());
        const TekkinRange& tr = *d.TekkinRange();
        r.value[ColRebarMin] = fromShort(tr.RebarValue1());
        r.value[ColRebarMax] = fromShort(tr.RebarValue2());
        r.value[ColBarsMax] = fromShort(tr.RebarValue3());
        const StirrupRange& sr = *d.StirrupRange();
        r.stirrups = sr.StirrupValue1() == -1;
        r.value[ColStirrupBar] = fromShort(sr.StirrupValue2());
        r.value[ColLegs] = fromShort(sr.StirrupValue3());
        r.value[ColPitchMin] = fromShort(sr.StirrupValue4());
        r.value[ColPitchMax] = fromShort(sr.StirrupValue5());
        t.rows.push_back(r);
    }
    const DanmenCommon& c = *frame.DanmenCommon();
    t.common[0] = fromReal(c.CommonValue1());
    t.common[1] = fromReal(c.CommonValue2());
    t.common[2] = fromReal(c.CommonValue3());
    return t;
}

void storeSectionTable(const SectionTable& table, GenbaFrame& frame)
{
    DanmenList& list = *frame.DanmenList();
    std::vector<DanmenPtr> kept;
    for (int i = 1; i <= list.Count(); ++i)
        kept.push_back(list.Item(i));
    list.Clear();
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const SectionRow& r = table.rows[i];
        DanmenPtr d = i < kept.size() ? kept[i] : std::make_shared<Danmen>();
        d->setExamined(r.examined ? -1 : 0);
        d->setSectionValue1(toLong(r.value[ColWidth]));
        d->setSectionValue2(toLong(r.value[ColHeight]));
        d->setSectionValue3(toLong(r.value[ColBars]));
        d->setSectionReal1(toReal(r.value[ColCover]));
        d->setSectionReal2(toReal(r.value[ColDepth]));
        TekkinRange& tr = *d->TekkinRange();
        tr.setRebarValue1(toShort(r.value[ColRebarMin]));
        tr.setRebarValue2(toShort(r.value[ColRebarMax]));
        tr.setRebarValue3(toShort(r.value[ColBarsMax]));
        StirrupRange& sr = *d->StirrupRange();
        sr.setStirrupValue1(r.stirrups ? -1 : 0);
        sr.setStirrupValue2(toShort(r.value[ColStirrupBar]));
        sr.setStirrupValue3(toShort(r.value[ColLegs]));
        sr.setStirrupValue4(toShort(r.value[ColPitchMin]));
        sr.setStirrupValue5(toShort(r.value[ColPitchMax]));
        list.Add(d);
    }
    DanmenCommon& c = *frame.DanmenCommon();
    c.setCommonValue1(toReal(table.common[0]));
    c.setCommonValue2(toReal(table.common[1]));
    c.setCommonValue3(toReal(table.common[2]));
}

std::optional<SectionIssue> validateSectionTable(const SectionTable& table, int16_t typeCode)
{
    auto missing = [](int row, int col, int16_t type) {
        return SectionIssue{row, col, msg::NotEntered(rowItem(row, sectionColumnCaption(col, type)))};
    };
    auto notPositive = [](int row, int col, int16_t type) {
        return SectionIssue{row, col,
                            rowItem(row, sectionColumnCaption(col, type)) +
                                QStringLiteral("は0より大きい値を入力して下さい。")};
    };
    bool anyExamined = false;
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const SectionRow& r = table.rows[i];
        if (!r.examined)
            continue;
        anyExamined = true;
        const int row = static_cast<int>(i);
        for (int col = ColWidth; col < SectionColumnCount; ++col) {
            if (col == ColStirrup || !sectionColumnUsed(col, typeCode))
                continue;
            const bool stirrupValue = col == ColStirrupBar || col == ColLegs || col == ColPitchMin || col == ColPitchMax;
            if (stirrupValue && !r.stirrups)
                continue;
            const auto& v = r.value[col];
            if (!v)
                return missing(row, col, typeCode);
            if (!(*v > 0))
                return notPositive(row, col, typeCode);
        }
        const auto& h = r.value[ColHeight];
        const auto& d = r.value[ColDepth];
        const auto& c = r.value[ColCover];
        if (*d >= *h || *c >= *h)
            return SectionIssue{row, ColDepth,
                                QString::number(row + 1) +
                                    QStringLiteral("行目の有効高と芯かぶりは") +
                                    (isPlate(typeCode) ? QStringLiteral("版厚") : QStringLiteral("梁高")) +
                                    QStringLiteral("より小さい値を入力して下さい。")};
        if (*r.value[ColRebarMin] > *r.value[ColRebarMax])
            return SectionIssue{row, ColRebarMax,
                                QString::number(row + 1) +
                                    QStringLiteral("行目の主鉄筋の最大径は最小径以上を入力して下さい。")};
        if (r.stirrups && *r.value[ColPitchMin] > *r.value[ColPitchMax])
            return SectionIssue{row, ColPitchMax,
                                QString::number(row + 1) +
                                    QStringLiteral("行目のスターラップの最大間隔は最小間隔以上を入力して下さい。")};
    }
    if (!anyExamined)
        return SectionIssue{-1, ColExamined, QStringLiteral("検討する断面が選択されていません。1つ以上選択して下さい。")};
    for (int k = 0; k < 3; ++k) {
        if (k == 2 && isPlate(typeCode))
            continue;
        if (!table.common[k])
            return SectionIssue{-1, -1 - k, msg::NotEntered(sectionCommonCaption(k))};
        if (!(*table.common[k] > 0))
            return SectionIssue{-1, -1 - k, sectionCommonCaption(k) + QStringLiteral("は0より大きい値を入力して下さい。")};
    }
    return std::nullopt;
}

} // namespace Pavek16
