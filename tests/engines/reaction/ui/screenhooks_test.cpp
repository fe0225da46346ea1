// The engine's screen operations: what they build, what they hand back, and the data files
// they write.
#include "engines/reaction/screenhooks.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "engines/reaction/ui/tabledialog.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"

#include "hanscreens_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Pavek16;

namespace {

// Screens that answer as told and record what they were shown.
class FakeScreens : public HanScreens {
public:
    FakeScreens() { previous_ = setHanScreens(this); }
    ~FakeScreens() override { setHanScreens(previous_); }

    int16_t settingsDialog(HanDesignRecord& han, HanAuxRecord&, SeinouKeisuu&, Uragome&, GenbaFrameListPtr,
                           const WindowPlace& place, int16_t& nextStep) override
    {
        lastPlace = place;
        han.setMaterial(QStringLiteral("モルタル"));
        nextStep = NextStep::Calculate;
        return -1;
    }
    int16_t safetyFactorDialog(GammaKeisuu& g) override
    {
        shownGamma2 = g.Gamma2(1);
        if (answer == -1)
            g.setGamma4(1, 1.2f);
        return answer;
    }
    int16_t tableDialog(TableScreen& screen, const WindowPlace& place) override
    {
        lastTitle = screen.title;
        lastMode = screen.mode;
        lastPlace = place;
        if (edit)
            edit(screen);
        return answer;
    }

    int16_t answer = -1;
    std::function<void(TableScreen&)> edit;
    QString lastTitle;
    TableMode lastMode = TableMode::Edit;
    WindowPlace lastPlace;
    float shownGamma2 = 0;

private:
    HanScreens* previous_ = nullptr;
};

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ScreenHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
        folder = dir.path() + QStringLiteral("/HanData/");
    }
    QTemporaryDir dir;
    QString folder;
};

TEST_F(ScreenHooks, ReadingFallsBackToTheDefaultsAndTheShippedData)
{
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

TEST_F(ScreenHooks, AConfirmedEditIsWrittenToTheDataFolder)
{
    FakeScreens fake;
    fake.edit = [](TableScreen& s) {
        auto rows = tabCells(s, 0);
        rows[0][2] = QStringLiteral("9.6"); // the diameter of D10
        setTabCells(s, 0, rows);
        s.saved = true;
    };
    const screens::Outcome out = screens::rebarDialog(folder);
    EXPECT_EQ(out.answer, -1);
    EXPECT_TRUE(out.saved);
    EXPECT_EQ(fake.lastTitle, QStringLiteral("異形鉄筋"));
    const QString text = readText(folder + QStringLiteral("Rebar.dat"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("# TELVOR reaction-body data."))); // comments kept
    EXPECT_TRUE(text.contains(QStringLiteral("1|D10|9.6|71.33|30|0.56|JIS G 3112 nominal values\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("@table grade"))); // the file's other table too
}

TEST_F(ScreenHooks, ACancelledOrUnsavedScreenWritesNothing)
{
    FakeScreens fake;
    fake.answer = 0;
    const screens::Outcome out = screens::steelDialog(folder, 2);
    EXPECT_EQ(out.answer, 0);
    EXPECT_FALSE(out.saved);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("Steel.dat")));
    EXPECT_EQ(fake.lastTitle, QStringLiteral("土留め用の鋼材（溝形鋼）"));
}

TEST_F(ScreenHooks, WithoutScreensEveryScreenAnswersNo)
{
    ASSERT_EQ(hanScreens(), nullptr);
    float d1 = 123.0f;
    EXPECT_EQ(screens::boxOutDialog(folder, d1, 0).answer, 0);
    EXPECT_FLOAT_EQ(d1, 123.0f);
    HanDesignRecord han = validFrameRecord();
    HanAuxRecord aux;
    SeinouKeisuu seinou;
    Uragome uragome;
    int16_t next = 7;
    EXPECT_EQ(screens::settingsDialog(han, aux, seinou, uragome, nullptr, {}, next), 0);
    EXPECT_EQ(next, NextStep::None);
    EXPECT_EQ(screens::safetyFactorDialog(folder).answer, 0);
}

TEST_F(ScreenHooks, TheProductListTakesTheNumberingOfItsCaller)
{
    FakeScreens fake;
    fake.answer = 0;
    screens::productList(folder, 8, -1); // the menu: engine type number 8
    EXPECT_EQ(fake.lastTitle, QStringLiteral("二次製品の規格（樹脂受圧板）"));
    EXPECT_EQ(fake.lastMode, TableMode::Edit);
    screens::productList(folder, 7, 0); // the conditions and results windows: type code 7
    EXPECT_EQ(fake.lastTitle, QStringLiteral("二次製品の規格（樹脂受圧板）"));
    EXPECT_EQ(fake.lastMode, TableMode::View);
}

TEST_F(ScreenHooks, APickedBoxOutDiameterComesBack)
{
    FakeScreens fake;
    fake.edit = [](TableScreen& s) {
        s.pickedTab = 0;
        s.pickedValue = QStringLiteral("176");
    };
    float d1 = 0;
    const screens::Outcome out = screens::boxOutDialog(folder, d1, 0);
    EXPECT_EQ(fake.lastMode, TableMode::Pick);
    EXPECT_EQ(out.answer, -1);
    EXPECT_FLOAT_EQ(d1, 176.0f);
    EXPECT_FALSE(out.saved);
}

TEST_F(ScreenHooks, TheStandardSectionScreenGetsItsPlaceAndFlags)
{
    FakeScreens fake;
    fake.answer = -1;
    const WindowPlace place{1200, 900, 8000, 12000};
    EXPECT_EQ(screens::standardSectionDialog(folder, 0, -1, -1, place).answer, -1);
    EXPECT_EQ(fake.lastMode, TableMode::EditPick);
    EXPECT_EQ(fake.lastPlace.width, 12000);
    EXPECT_EQ(screens::standardSectionDialog(folder, 2, 0, 0, place).answer, -1);
    EXPECT_EQ(fake.lastMode, TableMode::Pick);
}

TEST_F(ScreenHooks, AFileThatCannotBeWrittenIsReportedAndTheAnswerIsNo)
{
    FakeScreens fake;
    fake.edit = [](TableScreen& s) { s.saved = true; };
    // The data folder is a file: nothing can be written below it.
    QFile blocker(dir.path() + QStringLiteral("/blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    msg::ScriptedMessages script;
    const screens::Outcome out = screens::rebarDialog(dir.path() + QStringLiteral("/blocked/"));
    EXPECT_EQ(out.answer, 0);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_TRUE(script.calls()[0].text.contains(QStringLiteral("に書き込めませんでした。")));
    EXPECT_EQ(script.calls()[0].icon(), msg::vbExclamation);
}

TEST_F(ScreenHooks, SafetyFactorsComeFromTheDataFolderAndGoBackThere)
{
    GammaKeisuu shipped;
    screens::loadSafetyFactors([](const QString&) { return QString(); }, shipped);
    EXPECT_FLOAT_EQ(shipped.Gamma2(1), 1.3f);
    EXPECT_FLOAT_EQ(shipped.Gamma6(4), 1.3f);
    EXPECT_EQ(shipped.Gamma6(1), 1.1f);

    FakeScreens fake;
    const screens::Outcome out = screens::safetyFactorDialog(folder);
    EXPECT_EQ(out.answer, -1);
    EXPECT_FLOAT_EQ(fake.shownGamma2, 1.3f);
    const QString text = readText(folder + QStringLiteral("Safety.dat"));
    EXPECT_TRUE(text.contains(QStringLiteral("Gamma4|1.2|1|")));
    GammaKeisuu again;
    screens::loadSafetyFactors([&text](const QString&) { return text; }, again);
    EXPECT_FLOAT_EQ(again.Gamma4(1), 1.2f);
    EXPECT_FLOAT_EQ(again.Gamma2(1), 1.3f);

    fake.answer = 0;
    EXPECT_EQ(screens::safetyFactorDialog(folder).answer, 0);
    EXPECT_EQ(readText(folder + QStringLiteral("Safety.dat")), text);
}

TEST_F(ScreenHooks, TheSettingsScreenIsPassedThrough)
{
    FakeScreens fake;
    HanDesignRecord han = validFrameRecord();
    HanAuxRecord aux;
    SeinouKeisuu seinou;
    Uragome uragome;
    int16_t next = 0;
    EXPECT_EQ(screens::settingsDialog(han, aux, seinou, uragome, nullptr, {15, 30, 4500, 6000}, next), -1);
    EXPECT_EQ(next, NextStep::Calculate);
    EXPECT_EQ(han.material(), QStringLiteral("モルタル"));
    EXPECT_EQ(fake.lastPlace.top, 30);
}

TEST_F(ScreenHooks, TheWindowScreensOpenForTheEngine)
{
    ui::HanScreensUi& installed = ui::installHanScreens();
    EXPECT_EQ(hanScreens(), &installed);
    whenModal([](QDialog& d) {
        auto* dlg = qobject_cast<ui::TableDialog*>(&d);
        ASSERT_NE(dlg, nullptr);
        dlg->grid(0)->setText(6, 1, QStringLiteral("0.57")); // mass of D10
        dlg->confirm();
    });
    const screens::Outcome out = screens::rebarDialog(folder);
    setHanScreens(nullptr);
    EXPECT_EQ(out.answer, -1);
    EXPECT_TRUE(readText(folder + QStringLiteral("Rebar.dat")).contains(QStringLiteral("1|D10|9.53|71.33|30|0.57|")));
}

} // namespace
