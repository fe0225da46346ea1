// The engine opens its screens: HanCalc with the program's screens installed, the modal
// screens answered as a user would.
#include "engines/reaction/hancalc.h"
#include "records/haninputset.h"
#include "engines/reaction/screenfiles.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/safetyfactordialog.h"
#include "engines/reaction/ui/gammagrid.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"

#include "hanscreens_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Pavek16;

namespace {

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class HanScreensUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
        folder = dir.path() + QStringLiteral("/HanData/");
        calc.SetDataFolder(folder);
        calc.ResetRecords(record, aux);
        ui::InstallHanScreens();
    }
    void TearDown() override { ui::RemoveHanScreens(); }
    template <class D> static D* as(QDialog& d)
    {
        auto* p = qobject_cast<D*>(&d);
        EXPECT_NE(p, nullptr);
        return p;
    }

    QTemporaryDir dir;
    QString folder;
    HanCalc calc;
    HanDesignRecord record;
    HanAuxRecord aux;
    HanInputSet set;
};

TEST_F(HanScreensUiTest, AnEditedTableIsWrittenToTheDataFolder)
{
    whenModal([](QDialog& d) {
        tablekit::ScreenDialog* t = as<tablekit::ScreenDialog>(d);
        EXPECT_EQ(t->windowTitle(), QStringLiteral("異形鉄筋"));
        t->grid(0)->setText(6, 1, QStringLiteral("0.57")); // mass of D10
        t->confirm();
    });
    EXPECT_EQ(calc.RebarDialog(), -1);
    const QString text = readText(folder + QStringLiteral("Rebar.dat"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("# TELVOR reaction-body data."))); // comments kept
    EXPECT_TRUE(text.contains(QStringLiteral("1|D10|9.53|71.33|30|0.57|JIS G 3112 鉄筋コンクリート用棒鋼 (公称値)\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("@table grade")));
}

TEST_F(HanScreensUiTest, ACancelledScreenWritesNothing)
{
    whenModal([](QDialog& d) { clickButton(d, "cmdCancel"); });
    EXPECT_EQ(calc.GraspDialog(), 0);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("GRASP.dat")));
}

// Every product number of the menu opens its own catalogue, whose rows all carry that type code,
// under the product's name; the conditions and results windows pass the same code.
TEST_F(HanScreensUiTest, EachProductNumberOpensItsOwnCatalogue)
{
    struct Case {
        int16_t type;
        const char* name;
    };
    const Case cases[] = {
        {6, "PC受圧板"},       {7, "樹脂受圧板"},    {8, "鋼製フレーム"}, {11, "FRP受圧板"},
        {12, "金属フレーム"},  {14, "格子受圧板"},   {15, "軽量受圧板"},  {16, "組立受圧板"},
        {17, "台座付受圧板"},  {18, "RC台座受圧板"}, {19, "円形受圧板"},  {20, "複合受圧板"},
        {21, "鋼製受圧板"},    {22, "薄型受圧板"},   {23, "薄型十字受圧板"},
    };
    for (const Case& c : cases) {
        for (int16_t flag : {int16_t(-1), int16_t(0)}) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " flag " << flag);
            QString title;
            bool editable = false;
            QString firstName;
            whenModal([&](QDialog& d) {
                title = d.windowTitle();
                editable = d.findChild<QPushButton*>(QStringLiteral("cmdOK")) != nullptr;
                tablekit::ScreenDialog* t = as<tablekit::ScreenDialog>(d);
                firstName = t->grid(0)->text(3, 1); // the name column of the first product
                d.reject();
            });
            EXPECT_EQ(calc.ProductList(c.type, flag), 0);
            EXPECT_EQ(title, QStringLiteral("二次製品の規格（") + QString::fromUtf8(c.name) + QStringLiteral("）"));
            EXPECT_EQ(editable, flag != 0);
            EXPECT_FALSE(firstName.isEmpty());
            // The catalogue's products are of the kind its title names.
            EXPECT_TRUE(firstName.startsWith(QString::fromUtf8(c.name))) << firstName.toStdString();
        }
    }
}

// The menu entries whose products were named after another kind: each number opens the
// catalogue of the kind its caption names (a round plate, a steel plate, two metal frames).
TEST_F(HanScreensUiTest, EachMenuEntryOpensTheCatalogueOfItsOwnKind)
{
    struct Case {
        const char* caption;
        int16_t type; // the menu's number
        const char* title;
    };
    const Case cases[] = {
        {"D&S円形受圧板", 19, "二次製品の規格（円形受圧板）"},
        {"AS鋼製受圧板", 21, "二次製品の規格（鋼製受圧板）"},
        {"フィットフレーム", 8, "二次製品の規格（鋼製フレーム）"},
        {"スーパーメタルフレーム", 12, "二次製品の規格（金属フレーム）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QString title;
        QString firstName;
        whenModal([&](QDialog& d) {
            title = d.windowTitle();
            firstName = as<tablekit::ScreenDialog>(d)->grid(0)->text(3, 1);
            d.reject();
        });
        calc.ProductList(c.type, -1);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_TRUE(title.contains(firstName.section(QLatin1Char(' '), 0, 0).remove(QRegularExpression(QStringLiteral("(N型|WEB型|クロス|セミスクエア)$")))))
            << firstName.toStdString();
    }
}

TEST_F(HanScreensUiTest, AProductWithoutCatalogueIsReportedNotShownEmpty)
{
    std::vector<msg::Request> shown;
    const msg::Presenter previous = msg::setPresenter([&](const msg::Request& r) {
        shown.push_back(r);
        return msg::defaultAnswer(r);
    });
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = true;
            d->reject();
        }
    });
    EXPECT_EQ(calc.ProductList(13, -1), 0); // no catalogue is shipped for type 13
    QCoreApplication::processEvents();
    msg::setPresenter(previous);
    EXPECT_FALSE(opened);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("二次製品の規格（13）のデータは登録されていません。"));
}

TEST_F(HanScreensUiTest, APickedBoxOutDiameterComesBack)
{
    whenModal([](QDialog& d) {
        tablekit::ScreenDialog* t = as<tablekit::ScreenDialog>(d);
        t->grid(0)->setActiveCell(1, 2);
        t->pick();
    });
    float d1 = 0;
    EXPECT_EQ(calc.GetBoxOutD1(d1, 0), -1);
    EXPECT_FLOAT_EQ(d1, 145.0f);

    whenModal([](QDialog& d) { clickButton(d, "cmdCancel"); });
    EXPECT_EQ(calc.GetBoxOutD1(d1, 0), 0);
    EXPECT_FLOAT_EQ(d1, 145.0f);
}

TEST_F(HanScreensUiTest, StandardSectionsAreChosen)
{
    int tab = -1;
    whenModal([&tab](QDialog& d) {
        tablekit::ScreenDialog* t = as<tablekit::ScreenDialog>(d);
        tab = t->tabs()->currentIndex();
        clickButton(d, "cmdPick");
    });
    EXPECT_EQ(calc.GetStandardSection(3, -1, 0, -1, 1500, 1500, 8000, 12000), -1);
    EXPECT_EQ(tab, 3); // all types, opened on the caller's type
}

TEST_F(HanScreensUiTest, OkOnASectionScreenStoresTheSectionsWithoutTakingThemOver)
{
    whenModal([](QDialog& d) {
        auto* t = as<tablekit::ScreenDialog>(d);
        t->grid(0)->setText(2, 1, QStringLiteral("0")); // the first standard frame is not examined
        clickButton(d, "cmdOK");
    });
    EXPECT_EQ(calc.GetStandardSection(0, -1, 0, -1, 0, 0, 8000, 12000), 0);
    const QString text = readText(folder + QStringLiteral("GRASP.dat"));
    EXPECT_TRUE(text.contains(QStringLiteral("@table sections"))) << text.toStdString();
}

TEST_F(HanScreensUiTest, TheFlagsOfTheCallerDecideWhatTheSectionAndBoxOutScreensShow)
{
    int tabs = 0;
    bool editable = false;
    auto look = [&](QDialog& d) {
        tabs = as<tablekit::ScreenDialog>(d)->tabs()->count();
        editable = d.findChild<QPushButton*>(QStringLiteral("cmdOK")) != nullptr;
        d.reject();
    };
    struct Case {
        int16_t allTypes, editable;
        bool several;
        bool canEdit;
    };
    for (const Case& c : {Case{-1, -1, true, true}, Case{0, 0, false, false}}) {
        whenModal(look);
        EXPECT_EQ(calc.GetStandardSection(2, c.allTypes, 0, c.editable, 0, 0, 8000, 12000), 0);
        EXPECT_EQ(tabs > 1, c.several) << c.allTypes;
        EXPECT_EQ(editable, c.canEdit) << c.editable;
    }
    for (int16_t flag : {int16_t(-1), int16_t(0)}) {
        float d1 = 0;
        whenModal(look);
        EXPECT_EQ(calc.GetBoxOutD1(d1, flag), 0);
        EXPECT_EQ(editable, flag != 0);
    }
}

TEST_F(HanScreensUiTest, TheSettingsScreenEditsTheRecordsAndTheSet)
{
    msg::ScriptedMessages script;
    whenModal([](QDialog& d) {
        ui::SettingsDialog* s = as<ui::SettingsDialog>(d);
        s->findChild<NumberBox*>(QStringLiteral("imnSubgrade"))->setValue(3.5);
        clickButton(d, "cmdAuto");
    });
    EXPECT_EQ(calc.SettingsDialog(record, aux, set, 0, 0, 9000, 12000), -1);
    for (const auto& c : script.calls())
        ADD_FAILURE() << c.text.toStdString();
    EXPECT_EQ(calc.State(), NextStep::AutoDesign);
    EXPECT_FLOAT_EQ(record.subgradeReaction(), 3.5f);

    // A product with backfill: the set's backfill object takes it.
    whenModal([](QDialog& d) {
        auto* type = d.findChild<QComboBox*>(QStringLiteral("cmbType"));
        type->setCurrentIndex(type->findData(6));
        d.findChild<QCheckBox*>(QStringLiteral("chkBackfill"))->setChecked(true);
        auto* cls = d.findChild<QComboBox*>(QStringLiteral("cmbClass"));
        cls->setCurrentIndex(cls->findData(2));
        clickButton(d, "cmdOK");
    });
    EXPECT_EQ(calc.SettingsDialog(record, aux, set, 0, 0, 0, 0), -1);
    EXPECT_EQ(calc.State(), NextStep::None);
    EXPECT_EQ(calc.HanType(), 7);
    EXPECT_EQ(set.Uragome()->UseBackfill(), -1);
    EXPECT_EQ(set.Uragome()->BackfillThicknessClass(), 2);
    EXPECT_TRUE(script.calls().empty());

    whenModal([](QDialog& d) { clickButton(d, "cmdCancel"); });
    EXPECT_EQ(calc.SettingsDialog(record, aux, set, 0, 0, 0, 0), 0);
}

TEST_F(HanScreensUiTest, SafetyFactorsOfTheSet)
{
    set.SeinouKeisuu()->Reset();
    whenModal([](QDialog& d) {
        ui::SafetyFactorDialog* s = as<ui::SafetyFactorDialog>(d);
        s->grid()->grid()->setText(1, 13, QStringLiteral("1.2")); // γi ultimate
        s->confirm();
    });
    EXPECT_EQ(calc.SafetyFactorDialog(set), -1);
    EXPECT_FLOAT_EQ(set.SeinouKeisuu()->GammaKeisuu()->Gamma5(1), 1.2f);
}

// A set whose factors were never given shows the engine's initial values under the caption
// "…初期値"; they reach the set on "OK" only.
TEST_F(HanScreensUiTest, SafetyFactorsOfANewInputSetShowTheInitialValues)
{
    GammaKeisuu initial;
    initial.Reset();
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        HanInputSet fresh;
        QString first;
        whenModal([&](QDialog& d) {
            ui::SafetyFactorDialog* s = as<ui::SafetyFactorDialog>(d);
            first = s->grid()->grid()->text(1, 1); // γc ultimate
            clickButton(d, ok ? "cmdOK" : "cmdCancel");
        });
        EXPECT_EQ(calc.SafetyFactorDialog(fresh), ok ? -1 : 0);
        EXPECT_EQ(first, vb::Format(initial.Gamma1(1), QStringLiteral("0.00")));
        EXPECT_FALSE(first.isEmpty());
        // A new input set holds the initial coefficients already: OK and キャンセル both keep them.
        EXPECT_EQ(fresh.SeinouKeisuu()->GammaKeisuu()->Gamma1(1), initial.Gamma1(1));
    }
}

TEST_F(HanScreensUiTest, TheMenuIndexChoosesTheKindShown)
{
    QStringList tabs;
    auto look = [&tabs](QDialog& d) {
        tabs.clear();
        tablekit::ScreenDialog* t = as<tablekit::ScreenDialog>(d);
        for (int i = 0; i < t->tabs()->count(); ++i)
            tabs << t->tabs()->tabText(i);
        d.reject();
    };
    struct Case {
        bool steel;
        int16_t index;
        QStringList tabs;
    };
    const Case cases[] = {
        {false, 0, {QStringLiteral("コンクリート")}},
        {false, 1, {QStringLiteral("鉄筋"), QStringLiteral("鋼材")}},
        {false, 2, {QStringLiteral("地盤の許容支持力")}},
        {true, 1, {QStringLiteral("Ｈ形鋼")}},
        {true, 4, {QStringLiteral("不等辺山形鋼")}},
    };
    for (const Case& c : cases) {
        whenModal(look);
        EXPECT_EQ(c.steel ? calc.SteelDialog(c.index) : calc.AllowableStressDialog(c.index), 0);
        EXPECT_EQ(tabs, c.tabs) << c.steel << ' ' << c.index;
    }
}

TEST_F(HanScreensUiTest, AFileThatCannotBeWrittenIsReported)
{
    QFile blocker(dir.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ui::HanScreensUi blocked(dir.path() + QStringLiteral("/blocked/"));
    msg::ScriptedMessages script;
    whenModal([](QDialog& d) { as<tablekit::ScreenDialog>(d)->confirm(); });
    EXPECT_EQ(blocked.RebarDialog(calc), 0);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_TRUE(script.calls()[0].text.contains(QStringLiteral("に書き込めませんでした。")));
    EXPECT_EQ(script.calls()[0].icon(), msg::vbExclamation);
}

TEST(ScreenFiles, ReadingFallsBackToTheDefaultsAndTheShippedData)
{
    QTemporaryDir dir;
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    const QString folder = dir.path() + QStringLiteral("/HanData/");
    EXPECT_TRUE(screens::readDataFile(folder, QStringLiteral("Rebar.dat")).contains(QStringLiteral("@table rebar")));
    QDir().mkpath(folder + QStringLiteral("Default"));
    QFile def(folder + QStringLiteral("Default/Rebar.dat"));
    ASSERT_TRUE(def.open(QIODevice::WriteOnly));
    def.write("default copy");
    def.close();
    EXPECT_EQ(screens::readDataFile(folder, QStringLiteral("Rebar.dat")), QStringLiteral("default copy"));
    ASSERT_TRUE(screens::writeDataFile(folder, QStringLiteral("Rebar.dat"), QStringLiteral("own copy")));
    EXPECT_EQ(screens::readDataFile(folder, QStringLiteral("Rebar.dat")), QStringLiteral("own copy"));
    EXPECT_EQ(screens::readDataFile(folder, QStringLiteral("Nothing.dat")), QString());
}

} // namespace

// 計算書 of the result windows goes up through the installed screens to the output they were
// installed with (the session's in the program); installed without one, it is refused in a
// message and nothing else happens.
TEST_F(HanScreensUiTest, TheResultWindowsReportGoesToTheOutputTheScreensWereInstalledWith)
{
    HanReportInfo report;
    report.Calculated = true;
    report.Passed = true;
    report.Summary = QStringLiteral("H-300×300×10×15");
    for (const bool given : {true, false}) {
        std::vector<QString> names;
        HanReportHandler output;
        if (given)
            output = [&names](const HanDesignRecord&, const QString& name, const HanReportInfo& r) {
                names.push_back(name + QLatin1Char(' ') + r.Summary);
            };
        ui::InstallHanScreens(output);
        msg::ScriptedMessages messages;
        whenModal([](QDialog& d) {
            auto* r = qobject_cast<ui::ResultDialog*>(&d);
            ASSERT_NE(r, nullptr);
            r->cmdReport->click();
            r->cmdClose->click();
        });
        hanScreens().WaleResult(calc, record, report);
        if (given) {
            EXPECT_EQ(names, std::vector<QString>{QStringLiteral("鋼製腹起こし H-300×300×10×15")});
            EXPECT_TRUE(messages.calls().empty());
        } else {
            EXPECT_TRUE(names.empty());
            ASSERT_EQ(messages.calls().size(), 1u);
            EXPECT_EQ(messages.calls()[0].text,
                      QStringLiteral("計算書を出力する処理が組み込まれていないため、表示できません。"));
        }
    }
}
