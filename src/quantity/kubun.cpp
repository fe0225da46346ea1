// The classes that name the work items of the quantity sheets: the design-load class of the
// tensioning row, the drilling-length class of the steel rows and the five drilling soil
// classes of the drilling rows, with the detail texts built from them.
#include "quantity/suuryoubuilder.h"

#include "data/suuryoujyouken.h"
#include "platform/uihelpers.h"
#include "platform/vbnum.h"
#include "quantity/suuryouform.h"

namespace quantity {

// The bounds are tested in rising order, so a branch needs only its upper limit. A load equal to a
// limit falls in the class above it: 400.0 gives 400kN以上、1300kN未満 and 2000.0 gives 2000kN以上.
QString GetKajyuuKubunText(float load)
{
    QString kubun;
    if (load < 400.0f)
        kubun = QStringLiteral("400kN未満");
    else if (load < 1300.0f)
        kubun = QStringLiteral("400kN以上、1300kN未満");
    else if (load < 2000.0f)
        kubun = QStringLiteral("1300kN以上、2000kN未満");
    else
        kubun = QStringLiteral("2000kN以上");
    return QStringLiteral("設計荷重(") + kubun + QStringLiteral(")");
}

int16_t GetSakukouKubun(double length)
{
    using CommonEvent::CompareValue;
    if (CompareValue(length, QStringLiteral("<="), 10.0))
        return 1;
    if (CompareValue(10.0, QStringLiteral("<"), length) && CompareValue(length, QStringLiteral("<="), 20.0))
        return 2;
    return 3;
}

QString GetSakukouKubunText(int16_t kubun)
{
    QString text;
    switch (kubun) {
    case 1: text = QStringLiteral("10m以下"); break;
    case 2: text = QStringLiteral("10m超過、20m以下"); break;
    case 3: text = QStringLiteral("20m超過"); break;
    // An unknown class keeps the brackets with nothing between them.
    default: break;
    }
    return QStringLiteral("削孔長(") + text + QStringLiteral(")");
}

QString GetDoshitsuName(int16_t index)
{
    switch (index) {
    case 0: return QStringLiteral("粘性土・砂質土");
    case 1: return QStringLiteral("レキ質土");
    case 2: return QStringLiteral("玉石混り土");
    case 3: return QStringLiteral("軟岩");
    case 4: return QStringLiteral("硬岩");
    default: return {};
    }
}

// k counts the soil classes from 1 while GetDoshitsuName counts from 0: k = 1 gives 粘性土・砂質土 and k
// = 5 gives 硬岩. Outside 1 to 5 the text ends with the separator.
QString SakukouDetailText(const SuuryouForm& f, int k)
{
    return f.CmbSakukouType.text() + QStringLiteral(" , φ") + vb::CStr(f.WorkJyouken->fai()) + QStringLiteral(" , ") +
           GetDoshitsuName(static_cast<int16_t>(k - 1));
}

QString KouzaiDetailText(const SuuryouForm& f, float load, int16_t c)
{
    const QString sep = QStringLiteral(" , ");
    QString text = f.CmbKouzai.text() + sep + GetKajyuuKubunText(load);
    // This part is present only with the flag set, so the parts after it have no fixed position in
    // the text.
    if (f.WorkJyouken->IsBousyoku() == vb::True)
        text += sep + f.LblBousyoku;
    return text + sep + f.CmbKumitate.text() + sep + GetSakukouKubunText(c);
}

float TypedTd(const SuuryouForm& f)
{
    const QString& text = f.box(Box::Td);
    // A blank or non-numeric box counts as 0, so CDbl sees only text that passed IsNumeric.
    if (text.trimmed().isEmpty() || !vb::IsNumeric(text))
        return 0.0f;
    return static_cast<float>(vb::CDbl(text));
}

} // namespace quantity
