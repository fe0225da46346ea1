// What the program relies on when it calls the reaction-body engine: an edited product
// catalogue reaches the next product fit, the page setting reaches the report data, the
// cost settings handed to the choice object stay with the engine, and the back-fill values
// the drawing and the cost rows read under their own names.
#include "engines/reaction/hancalc.h"
#include "engines/reaction/screenfiles.h"
#include "engines/reaction/screentables.h"
#include "platform/vberror.h"
#include "records/uragome.h"
#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Pavek16;

namespace {

const QString kFixtureCatalogue = QStringLiteral(TELVOR_FIXTURE_DIR "/reaction/HanData/NijiPC.dat");

// An engine on a data folder of its own that holds the test catalogue of type code 6.
struct CatalogueEngine {
    QTemporaryDir dir;
    QString folder;
    HanCalc calc;
    HanDesignRecord record;
    HanAuxRecord aux;

    CatalogueEngine()
    {
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
        folder = dir.path() + QStringLiteral("/HanData/");
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(QFile::copy(kFixtureCatalogue, folder + QStringLiteral("NijiPC.dat")));
        calc.SetDataFolder(folder);
        calc.ResetRecords(record, aux);
        record.setHanTypeIndex(6);
        record.setShapeCode6(0); // cross plates
        record.setQaFlag(0);
        calc.PutRecord(record);
    }

    // The largest cross plate within 1.5 m spacings that carries 100 kN, as the automatic
    // design asks for it.
    FitNijiRecord fit()
    {
        FitNijiRecord in, out;
        in.setRoomLength(10);
        for (int i = 0; i < 2; ++i) {
            in.setSpaces(i, 1.5f);
            in.setMaxSides(i, 1.5f);
            in.setFlags(i, -1);
        }
        in.setHaichiType(0);
        in.setTd(100);
        out.Clear();
        calc.FitPlate(record, aux, in, out);
        return out;
    }
};

TEST(HanCalcCallers, AStoredProductScreenEditChangesTheNextProductFit)
{
    CatalogueEngine e;
    const FitNijiRecord before = e.fit();
    ASSERT_EQ(before.Found(), -1);
    EXPECT_EQ(before.ProductCode(), 2);
    EXPECT_EQ(before.ProductName(), QStringLiteral("試験クロス 1400"));

    // The product screen of the menu: the 1.4 m plate now carries only 50 kN.
    TableScreen s = productScreen(6, true, screens::dataFolderReader(e.folder));
    ASSERT_FALSE(s.tabs.empty());
    std::vector<QStringList> rows = tabCells(s, 0);
    int codeCol = -1, allowCol = -1;
    for (int i = 0; i < static_cast<int>(s.tabs[0].columns.size()); ++i) {
        const QString& n = s.tabs[0].columns[static_cast<size_t>(i)].name;
        if (n == QStringLiteral("code"))
            codeCol = i;
        if (n == QStringLiteral("allowable"))
            allowCol = i;
    }
    ASSERT_GE(codeCol, 0);
    ASSERT_GE(allowCol, 0);
    bool edited = false;
    for (QStringList& r : rows) {
        if (r.value(codeCol).trimmed() == QStringLiteral("2")) {
            r[allowCol] = QStringLiteral("50.0");
            edited = true;
        }
    }
    ASSERT_TRUE(edited);
    setTabCells(s, 0, rows);
    ASSERT_TRUE(screens::storeTableScreen(e.calc, s, e.folder));

    const FitNijiRecord after = e.fit();
    ASSERT_EQ(after.Found(), -1);
    EXPECT_EQ(after.ProductCode(), 1); // the next smaller plate that still carries
    EXPECT_GE(after.ProductValue1(), 100.0f);
}

TEST(HanCalcCallers, AWrittenCatalogueTakesEffectOnReload)
{
    CatalogueEngine e;
    ASSERT_EQ(e.fit().ProductCode(), 2);

    // Only the 2 m plate is left: it does not fit between the anchors (result 3), until the
    // catalogue is read again nothing changes.
    QFile f(e.folder + QStringLiteral("NijiPC.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("@table products\n"
                           "@columns type|shape|code|name|V|H|thickness|area|allowable|chamfer|mass|"
                           "discontinued|source\n"
                           "6|0|3|試験クロス 2000|2.0|2.0|0.28|1.68|500|0|1152|0|test\n")
                .toUtf8());
    f.close();
    EXPECT_EQ(e.fit().ProductCode(), 2);
    e.calc.ReloadData();
    const FitNijiRecord none = e.fit();
    EXPECT_EQ(none.Found(), 0);
    EXPECT_EQ(none.ResultCode(), 3);
}

TEST(HanCalcCallers, PageSettingReachesTheReport)
{
    HanCalc calc;
    calc.SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
    HanDesignRecord record;
    HanAuxRecord aux;
    calc.ResetRecords(record, aux);
    HanInputSet set;
    set.GenbaFrame()->CopyFrom(*calc.GetFrameList()->Item(1));
    set.SeinouKeisuu()->Reset();
    QString name;
    EXPECT_EQ(calc.PageNo(), 0);
    for (const int16_t page : {int16_t(-1), int16_t(0), int16_t(1)}) {
        calc.SetPageNo(page);
        EXPECT_EQ(calc.PageNo(), page);
        HanReportInfo report;
        report.PageNumbers = page != -1; // the engine decides, whatever the object held
        calc.PrintReport(record, aux, name, set, report);
        EXPECT_EQ(report.PageNumbers, page == -1) << page;
        EXPECT_FALSE(report.Calculated) << "a record without Td designs nothing";
        // The first line as it always read; the second says where Td comes from: only OK on
        // the anchor calculation's results hands it over.
        const QStringList lines = report.Summary.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2) << report.Summary.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("設計アンカー力が入力されていません。"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].startsWith(
            QStringLiteral("設計アンカー力は［アンカー工計算］の計算結果の画面「アンカー工計算結果」で［OK］を押すと引き渡されます")))
            << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(QStringLiteral("［キャンセル］で閉じたときは引き渡されません"))) << lines[1].toStdString();
    }
}

TEST(HanCalcCallers, ChoiceObjectKeepsACopyOfTheCostSettings)
{
    HanCalc calc;
    const std::shared_ptr<ChoiceObject> choice = calc.GetChoiceObject();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(calc.GetChoiceObject(), choice); // one object for every caller
    EXPECT_FALSE(choice->hasChoice());

    GaisanSettings settings;
    settings.setProductivityFile(QStringLiteral("標準歩掛.dat"));
    settings.setMaintenanceOn(-1);
    calc.GetChoiceObject()->SetChoice(settings);
    settings.setProductivityFile(QStringLiteral("別.dat")); // the caller's record moves on
    settings.setMaintenanceOn(0);

    ASSERT_TRUE(choice->hasChoice());
    EXPECT_EQ(choice->settings().productivityFile(), QStringLiteral("標準歩掛.dat"));
    EXPECT_EQ(choice->settings().maintenanceOn(), -1);
    // A design reset leaves the settings with the engine.
    HanDesignRecord record;
    HanAuxRecord aux;
    calc.ResetRecords(record, aux);
    EXPECT_TRUE(calc.GetChoiceObject()->hasChoice());
}

// The block fitters call the engine once even when the checks before left no block size;
// the product fitter also runs for a record without a type. None of these finds anything.
TEST(HanCalcCallers, FitsWithoutASizeOrATypeFindNothing)
{
    HanCalc calc;
    calc.SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
    HanDesignRecord record;
    HanAuxRecord aux;
    calc.ResetRecords(record, aux);
    for (const float side : {0.0f, -0.5f}) {
        record.setHanTypeIndex(2);
        HanInputSet set;
        set.GenbaFrame()->CopyFrom(*calc.GetFrameList()->Item(3));
        FitHeibanRecord flatIn, flatOut;
        flatIn.setOverhangA(0, side);
        flatIn.setOverhangA(1, 0.75f);
        flatIn.setTd(100);
        calc.FitFlatBlock(record, aux, flatIn, set, flatOut);
        EXPECT_EQ(flatOut.Found(), 0) << side;
        EXPECT_FALSE(flatOut.Refs.DanmenCommonRef) << side;

        record.setHanTypeIndex(3);
        set.GenbaFrame()->CopyFrom(*calc.GetFrameList()->Item(4));
        FitJyujiRecord crossIn, crossOut;
        crossIn.setOverhangA(0, 0.75f);
        crossIn.setOverhangA(1, side);
        crossIn.setTd(100);
        calc.FitCrossBlock(record, aux, crossIn, set, crossOut);
        EXPECT_EQ(crossOut.Found(), 0) << side;
        EXPECT_FALSE(crossOut.Refs.TekkinRangeRef) << side;
    }
    record.setHanTypeIndex(-1);
    FitNijiRecord in, out;
    in.setRoomLength(10);
    in.setSpaces(0, 2);
    in.setSpaces(1, 2);
    in.setMaxSides(0, 2);
    in.setMaxSides(1, 2);
    in.setTd(100);
    calc.FitPlate(record, aux, in, out);
    EXPECT_EQ(out.Found(), 0);
    EXPECT_EQ(out.ResultCode(), 2); // no admissible product
}

// The head offset as the anchor drawing works it out from the back-fill object's names.
double headOffsetByNames(const Uragome& u)
{
    if (u.HeadOffsetOn() == 0 || u.Enabled() == 0)
        return 0;
    if (u.HeadOffsetGiven() != 0)
        return u.HeadOffsetMm() / 1000.0;
    const int16_t cm = u.ThicknessGiven() != 0 ? u.ThicknessCm() : u.ResolvedThicknessCm();
    return cm / 100.0;
}

TEST(UragomeNames, HeadOffsetAndThicknessUnderTheNamesOfTheDrawing)
{
    struct Case {
        const char* what;
        int16_t enabled, offsetOn, offsetGiven, offsetMm, thicknessGiven, cls, cm;
        double expected; // m
    };
    const Case cases[] = {
        {"head offset off", -1, 0, -1, 150, 0, 2, 0, 0},
        {"back-fill off", 0, -1, -1, 150, 0, 2, 0, 0},
        {"given offset", -1, -1, -1, 150, 0, 2, 0, 0.15},
        {"offset by the class", -1, -1, 0, 150, 0, 2, 0, 0.20},
        {"class 0 is 5 cm", -1, -1, 0, 150, 0, 0, 0, 0.05},
        {"given thickness", -1, -1, 0, 150, -1, 2, 35, 0.35},
        {"any nonzero is on", 1, 1, 1, 80, 0, 2, 0, 0.08},
    };
    for (const Case& c : cases) {
        Uragome u;
        u.setUseBackfill(c.enabled);
        u.setBackfillValue6(c.offsetOn);
        u.setBackfillValue7(c.offsetGiven);
        u.setBackfillValue8(c.offsetMm);
        u.setBackfillThicknessDirect(c.thicknessGiven);
        u.setBackfillThicknessClass(c.cls);
        u.setBackfillThickness(c.cm);
        EXPECT_EQ(u.HeadOffsetOn(), c.offsetOn) << c.what;
        EXPECT_EQ(u.HeadOffsetGiven(), c.offsetGiven) << c.what;
        EXPECT_EQ(u.HeadOffsetMm(), c.offsetMm) << c.what;
        EXPECT_EQ(u.ThicknessGiven(), c.thicknessGiven) << c.what;
        EXPECT_DOUBLE_EQ(u.HeadOffsetM(), c.expected) << c.what;
        EXPECT_DOUBLE_EQ(headOffsetByNames(u), c.expected) << c.what;
    }
    // A new object: both options off, the length unset.
    const Uragome fresh;
    EXPECT_EQ(fresh.HeadOffsetOn(), 0);
    EXPECT_EQ(fresh.HeadOffsetGiven(), 0);
    EXPECT_EQ(fresh.HeadOffsetMm(), -32768);
    EXPECT_EQ(fresh.ThicknessGiven(), 0);
}

TEST(UragomeNames, SecondListIsItsOwnAndSurvivesCopyAndReset)
{
    Uragome a;
    ASSERT_EQ(a.List2()->Count(), 5);
    EXPECT_EQ(a.List2(), a.BackfillList2());
    EXPECT_NE(a.List2(), a.List1());
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(a.List2()->Item(i), kUnsetLong);
    for (int i = 1; i <= 5; ++i)
        a.List2()->setItem(i, 100 * i);
    EXPECT_EQ(a.List1()->Item(3), kUnsetLong); // the first list is untouched

    Uragome b;
    const std::shared_ptr<LongList> own = b.List2();
    b.CopyFrom(a);
    EXPECT_EQ(b.List2(), own); // filled in place
    EXPECT_EQ(b.List2()->Item(5), 500);
    a.List2()->setItem(5, 7);
    EXPECT_EQ(b.List2()->Item(5), 500); // values, not a shared list
    EXPECT_THROW(b.List2()->Item(6), vb::VbError);

    b.Reset();
    EXPECT_EQ(b.List2(), own);
    EXPECT_EQ(b.List2()->Count(), 5);
    EXPECT_EQ(b.List2()->Item(1), kUnsetLong);
}

} // namespace
