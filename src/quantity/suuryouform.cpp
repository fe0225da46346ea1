// The quantity conditions window's frame, data and anchor-type grid without the window.
#include "quantity/suuryouform.h"

#include "data/suuryoujyouken.h"
#include "platform/vbnum.h"

namespace quantity {

SuuryouForm::SuuryouForm()
{
    boxEnabled.fill(true);
}

SuuryouForm::~SuuryouForm() = default;

const BoxSpec& boxSpec(Box box)
{
    static const std::array<BoxSpec, kBoxCount> specs = {{
        {QStringLiteral("###0.0"), 0.1, 9999.9, false},
        {QStringLiteral("0.000"), 0, 9.999, true},
        {QStringLiteral("#0.0"), 0.1, 99.9, true},
        {QStringLiteral("##0"), 1, 999, true},
        {QStringLiteral("##0"), 0, 999, false},
        {QStringLiteral("##0"), 0, 999, false},
        {QStringLiteral("#0"), 0, 99, false},
        {QStringLiteral("0.0"), 0, 2.0, false},
        {QStringLiteral("0.0"), 0, 9.9, false},
        {QStringLiteral("0.0"), 0.1, 9.9, true},
        {QStringLiteral("#0.0"), 0.1, 99.9, false},
        {QStringLiteral("####0.0"), 0.1, 99999.9, false},
    }};
    return specs[static_cast<int>(box)];
}

void InitFixedLists(SuuryouForm&) {}
void BeginShowForm(SuuryouForm&, const CDataSuuryouJyouken&) {}
void FormLoad(SuuryouForm&) {}
void EndShowForm(SuuryouForm&, std::shared_ptr<CDataSuuryouJyouken>&) {}
void CmdOK(SuuryouForm&) {}
void SetAshibaEnabled(SuuryouForm&, int16_t) {}
void SetIsetuEnabled(SuuryouForm&, int16_t) {}
void SetBousyokuEnabled(SuuryouForm&, int16_t) {}
bool BoxKeyDown(SuuryouForm&, Box, int) { return false; }
void BoxLostFocus(SuuryouForm&, Box) {}
void DataToForm(SuuryouForm&) {}
void FormToData(SuuryouForm&) {}
int16_t FindComboText(const ListBox&, const QString&) { return 0; }
void CmdAllClear(SuuryouForm&) {}
void SetupAnchorRow(SuuryouForm&, int32_t)
{
    // The headless grid gives every row its column's settings by itself.
}

void UpdateAncTypeCount(SuuryouForm& f)
{
    f.LblAncCount = QStringLiteral("アンカータイプ数 ：  ") + QString::number(f.grid.rowCount());
}

namespace {

bool numericText(const QString& text, double* v)
{
    if (text.trimmed().isEmpty() || !vb::IsNumeric(text))
        return false;
    *v = vb::CDbl(text);
    return true;
}

} // namespace

void RecalcAnchorRows(SuuryouForm& f)
{
    AncGrid& g = f.grid;
    const QString yotyouText = f.box(Box::Yotyou);
    const QString mask = GetYotyouFormat(yotyouText);
    double yotyou = 0;
    const bool hasYotyou = numericText(yotyouText, &yotyou);
    double la = 0;
    const bool hasLa = numericText(f.box(Box::La), &la);
    double d = 0;
    const bool hasD = numericText(f.box(Box::Sakukoukei), &d);
    double kText = 0;
    const bool hasK = numericText(f.box(Box::Loss), &kText);
    const double k = static_cast<double>(static_cast<float>(kText));
    // The running total is wider than the count the grid's label was designed for, so that
    // 100 types of up to 999 anchors add up correctly.
    int32_t total = 0;
    for (int i = 1; i <= g.rowCount(); ++i) {
        double ancLength = 0;
        const bool hasAnc = numericText(g.text(ColAncLength, i), &ancLength);
        g.setText(ColTotalLength, i, hasAnc && hasYotyou ? vb::Format(ancLength + yotyou, mask) : QString());
        g.setText(ColFreeLength, i,
                  hasAnc && hasLa ? vb::Format(ancLength - la, QStringLiteral("0.000")) : QString());
        double count = 0;
        if (numericText(g.text(ColHonsuu, i), &count))
            total += static_cast<int32_t>(count);
        double drill = 0;
        if (numericText(g.text(ColDrillLength, i), &drill) && hasD && hasK) {
            const double v = ((d / 1000.0) * (d / 1000.0) * 3.14159265358979 / 4.0 * drill) * (1.0 + k);
            g.setText(ColGrout, i, vb::Format(v, QStringLiteral("0.00")));
        } else {
            g.setText(ColGrout, i, QString());
        }
    }
    f.LblSouHonsuu = total == 0 ? QString() : QString::number(total);
}

QString GetYotyouFormat(const QString& text)
{
    double v = 0;
    numericText(text, &v);
    const QString t = vb::Format(v, QStringLiteral("0.000")).right(3);
    if (t == QLatin1String("000"))
        return QStringLiteral("0.0");
    if (t.size() == 3 && t.at(2) > QLatin1Char('0'))
        return QStringLiteral("0.000");
    if (t.size() == 3 && t.at(1) > QLatin1Char('0'))
        return QStringLiteral("0.00");
    return QStringLiteral("0.0");
}
void AddAnchorRow(SuuryouForm&) {}
void InsertAnchorRow(SuuryouForm&) {}
void DeleteAnchorRow(SuuryouForm&) {}
bool PopupOffersMergeOnly(const SuuryouForm&) { return false; }
bool ImportCadQuantityFile(SuuryouForm&, const QString&) { return false; }

} // namespace quantity
