#include "shell/ddecost.h"

#include "platform/ddeprotocol.h"
#include "shell/tendonselect.h"

#include "design/bas_gaisan.h"
#include "engines/anchor/anccalc.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/gaisancalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/cost/gaisantable.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <QFileInfo>

#include <cmath>

namespace QRV3DRead {

using shell::GetCsvItem;

namespace {

// Removes the text up to and including the first comma; nothing without one.
void skipField(QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text = text.mid(comma + 1);
}

bool toDouble(const QString& t, double& v)
{
    if (t.isEmpty() || !vb::IsNumeric(t))
        return false;
    try {
        v = vb::CDbl(t);
    } catch (const vb::VbError&) {
        return false;
    }
    return std::isfinite(v);
}

bool toInt16(const QString& t, int16_t& v)
{
    double x = 0;
    if (!toDouble(t, x))
        return false;
    try {
        v = vb::CInt(x);
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

bool toByte(const QString& t, uint8_t& v)
{
    double x = 0;
    if (!toDouble(t, x))
        return false;
    try {
        v = vb::CByte(x);
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

// A bare file name present in the cost folder.
bool costFileName(const QString& name, const QString& costFolder)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QStringLiteral("..")) || name.contains(QChar(0)))
        return false;
    return QFileInfo(costFolder + name).isFile();
}

bool fitsSingle(double v)
{
    try {
        (void)vb::CSng(v);
    } catch (const vb::VbError&) {
        return false;
    }
    return true;
}

QString withoutCommas(QString s) { return s.remove(QLatin1Char(',')); }

} // namespace

ReadOutcome ReadCostRequest(QString& text, const QString& costFolder, CostRequest& r, QString* why)
{
    auto bad = [why](int field) {
        if (why)
            *why = QStringLiteral("項目%1").arg(field);
        return ReadOutcome::BadField;
    };
    if (GetCsvItem(text) != kDataVersion)
        return ReadOutcome::WrongVersion;
    r = CostRequest();
    r.Record.Text1 = GetCsvItem(text);
    r.Record.Text2 = GetCsvItem(text);
    r.Record.Text3 = GetCsvItem(text);
    if (!toInt16(GetCsvItem(text), r.Record.Int1))
        return bad(5);
    for (int f = 6; f <= 9; ++f)
        skipField(text);
    double* doubles[] = {&r.Record.Double1, &r.Record.Double2, &r.Record.Double3, &r.Record.Double4,
                         &r.Record.Double5};
    for (int i = 0; i < 5; ++i)
        if (!toDouble(GetCsvItem(text), *doubles[i]))
            return bad(10 + i);
    if (!toInt16(GetCsvItem(text), r.Record.Int2))
        return bad(15);
    if (!toInt16(GetCsvItem(text), r.Record.Int3))
        return bad(16);
    if (!toInt16(GetCsvItem(text), r.Record.Int4))
        return bad(17);
    if (!toDouble(GetCsvItem(text), r.Record.Double6))
        return bad(18);
    if (!toByte(GetCsvItem(text), r.DrillingKind))
        return bad(19);
    if (!toByte(GetCsvItem(text), r.AssemblyKind))
        return bad(20);
    r.UnitPriceFile = GetCsvItem(text);
    if (!costFileName(r.UnitPriceFile, costFolder))
        return bad(21);
    r.ProductivityFile = GetCsvItem(text);
    if (!costFileName(r.ProductivityFile, costFolder))
        return bad(22);
    if (!toDouble(GetCsvItem(text), r.HeadLength))
        return bad(23);
    for (int f = 24; f <= 44; ++f)
        skipField(text);
    for (int i = 0; i < 13; ++i) {
        try {
            r.Layers[static_cast<size_t>(i)] = vb::Val(GetCsvItem(text));
        } catch (const vb::VbError&) {
            return bad(45 + i);
        }
    }
    // The values that go into the single-precision fields of the cost row.
    for (int i = 1; i <= 10; ++i)
        if (!fitsSingle(r.Layers[static_cast<size_t>(i)]))
            return bad(45 + i);
    if (!fitsSingle(r.HeadLength))
        return bad(23);
    if (!fitsSingle(r.Record.Double2 + r.HeadLength))
        return bad(11);
    if (!fitsSingle(r.Record.Double4))
        return bad(13);
    if (!fitsSingle(r.Record.Double5))
        return bad(14);
    return ReadOutcome::Ok;
}

int16_t ParseCostRequest(Design& d, const QString& costFolder, QString text, Ostrel16::IGaisanCalc& calc,
                         const PostItem& post)
{
    auto refuse = [&] {
        d.CostEngine->SetDdeReply(kRefused);
        post(dde::kItemPriceResult);
        return int16_t(0);
    };
    CostRequest r;
    switch (ReadCostRequest(text, costFolder, r)) {
    case ReadOutcome::WrongVersion:
        return 0;
    case ReadOutcome::BadField:
        return refuse();
    case ReadOutcome::Ok:
        break;
    }
    d.CostSettings.setDrillingKind(r.DrillingKind);
    d.CostSettings.setAssemblyKind(r.AssemblyKind);
    d.CostSettings.setUnitPriceFile(r.UnitPriceFile);
    d.CostSettings.setProductivityFile(r.ProductivityFile);
    d.CostSettings.setAnchorageMethod(1);
    d.CostSettings.setPedestalOn(0);

    int16_t flagA = 0;
    int16_t value = 0;
    int16_t flagB = 0;
    d.AncEngine->CheckCostRequest(r.Record, flagA, value, flagB);
    if (flagA == -1 || flagB == -1 || r.Record.Double1 == 0)
        return refuse();

    d.GaisanMode.setWorkKind(0);
    d.GaisanMode.setTdChoice(1);
    d.GaisanMode.setPatternRun(0);
    d.GaisanMode.setAnchorRowCount(1);
    d.GaisanMode.setHanRowCount(0);
    d.GaisanMode.setVersion(1);

    AncTendonResult tendon;
    d.AncEngine->MakeCostTendonRecord(flagA, value, flagB, r.Record, tendon);
    Ostrel16::GaisanAncRow& row = d.GaisanInput.anc(1);
    bas_Gaisan::SetAncGaisanRow(d, tendon, row, true);
    for (int layer = 1; layer <= 10; ++layer)
        row.DrillLengths[layer] = vb::CSng(r.Layers[static_cast<size_t>(layer)]);
    row.HeadLength = vb::CSng(r.HeadLength);
    row.FreeLength = vb::CSng(r.Record.Double2 + r.HeadLength);
    row.PitchFilled = 1;
    row.AnchorsPer10m = 1.0f;
    row.Spacing = vb::CSng(r.Record.Double4);
    row.Td[1] = vb::CSng(r.Record.Double5);
    row.OptionCode = r.Record.Int4;

    calc.Calc(d.CostSettings, d.GaisanMode, d.GaisanInput, 1, d.GaisanResult0);
    return -1;
}

QString PriceResultText(int32_t anchorCost, const Ostrel16::GaisanTable& table)
{
    const QString sep = QStringLiteral(",");
    QString items;
    const int16_t count = table.ItemCount(Ostrel16::GaisanTable::kGroupAnchor);
    for (int16_t i = 1; i <= count; ++i) {
        const auto row = table.Item(Ostrel16::GaisanTable::kGroupAnchor, i, 0, 0);
        if (!row)
            continue;
        items += withoutCommas(row->Field1) + sep + withoutCommas(row->Field2) + sep + withoutCommas(row->Field3) + sep
            + vb::CStr(row->Field4) + sep + QString::number(row->Field5) + sep + QString::number(row->Field6) + sep
            + withoutCommas(row->Field7) + sep;
    }
    items.remove(QChar(0));
    if (items.isEmpty())
        items = QStringLiteral("(No Information)");
    return QString::number(anchorCost) + sep + items + QStringLiteral("[EOF],") + QChar(0);
}

QString GaisanKohiReply(bool accepted, const GaisanSettings& s)
{
    if (!accepted)
        return QStringLiteral("SERVERCANCEL,-,-,-,-");
    return QStringLiteral("DIALOGRETURN,") + QString::number(s.drillingKind()) + QLatin1Char(',')
        + QString::number(s.assemblyKind()) + QLatin1Char(',') + s.unitPriceFile() + QLatin1Char(',')
        + s.productivityFile();
}

void ExecuteCostRequest(Design& d, const QString& costFolder, const QString& request, const PostItem& post)
{
    bas_Gaisan::CreateGaisanCalc(d);
    const std::shared_ptr<Ostrel16::IGaisanCalc> calc = d.GaisanCalcObject;
    try {
        if (ParseCostRequest(d, costFolder, request, *calc, post) == -1) {
            d.CostEngine->SetDdeReply(PriceResultText(d.GaisanResult0.AnchorCost, *calc->GetList()));
            post(dde::kItemPriceResult);
        }
    } catch (const std::exception&) {
        // An engine that fails leaves no priced result: the client is told it was refused.
        d.CostEngine->SetDdeReply(kRefused);
        post(dde::kItemPriceResult);
    }
    bas_Gaisan::ReleaseGaisanCalc(d);
}

bool RunPrintRequest(Design& d, const QString& costFolder, const QString& request, const PostItem& post)
{
    bas_Gaisan::CreateGaisanCalc(d);
    bool accepted = false;
    try {
        accepted = ParseCostRequest(d, costFolder, request, *d.GaisanCalcObject, post) == -1;
    } catch (const std::exception&) {
        d.CostEngine->SetDdeReply(kRefused);
        post(dde::kItemPriceResult);
    }
    if (!accepted) {
        bas_Gaisan::ReleaseGaisanCalc(d);
        return false;
    }
    bas_Gaisan::CreateGaisanDB(d);
    Ostrel16::GaisanResult unused;
    d.AncDBObject->Calc(d.CostSettings, d.GaisanMode, d.GaisanInput, unused);

    InitDesignObjects(d);
    d.AncEngine->ResetRecord(d.AncInput);
    d.AncEngine->ResetRecord(d.DodomeAncInput);
    if (d.HanEngine)
        d.HanEngine->ResetRecords(d.HanInput, d.HanAuxInput);
    int16_t option = 0;
    d.CostEngine->Reset(d.CostSettings, option);
    bas_Gaisan::ClearGaisanRows(d);

    bas_Gaisan::ReleaseGaisanCalc(d);
    bas_Gaisan::ReleaseGaisanDB(d);
    return true;
}

} // namespace QRV3DRead
