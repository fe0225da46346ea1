// The allowable-value tables: defaults of the design standard, a changed value kept in the
// program folder on "OK" only, and the reference values the settings screen takes from them.
#include "engines/anchor/ui/allowabletables.h"

#include "screens_support.h"

#include "engines/anchor/ancallowable.h"
#include "engines/anchor/anchorstandard.h"
#include "platform/inifile.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"

#include <QDir>
#include <QPushButton>

using namespace Ostrel16;
using namespace Ostrel16::screens;
using tablekit::ScreenDialog;

namespace {
struct AllowableScreen : ::testing::Test {
    ProgramFolder folder;
    msg::ScriptedMessages messages;
};
} // namespace

TEST_F(AllowableScreen, DefaultsAreTheStandardsValues)
{
    tablekit::Screen screen;
    ASSERT_TRUE(AllowableSource::defaults(3, screen));
    ASSERT_EQ(screen.sheet().rows.size(), 3u);
    EXPECT_EQ(screen.sheet().cell(1, 1), QStringLiteral("0.60"));
    EXPECT_EQ(screen.sheet().cell(1, 2), QStringLiteral("0.75"));
    ASSERT_TRUE(AllowableSource::defaults(0, screen));
    EXPECT_EQ(screen.sheet().cell(0, 1), QStringLiteral("1.20"));
    EXPECT_EQ(screen.sheet().cell(1, 1), QStringLiteral("0.80"));
    EXPECT_FLOAT_EQ(referenceSafetyFactor(1), 2.5f);
    EXPECT_FLOAT_EQ(referenceSafetyFactor(0), 1.5f);
}

TEST_F(AllowableScreen, ChangedValueIsKeptOnOkOnly)
{
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(2, 2, QStringLiteral("3.0")); // Fs of rank A (normal)
        d->cancelButton()->click();
    });
    EXPECT_EQ(AllowableDialog(2), 0);
    EXPECT_FLOAT_EQ(referenceSafetyFactor(1), 2.5f);

    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(2, 2, QStringLiteral("3.0"));
        d->okButton()->click();
    });
    EXPECT_EQ(AllowableDialog(2), -1);
    EXPECT_FLOAT_EQ(referenceSafetyFactor(1), 3.0f);
    EXPECT_TRUE(QFile::exists(allowableFilePath()));
}

// A table that cannot be written (a folder stands where its file goes) is refused naming the
// screen's own table and the file.
TEST_F(AllowableScreen, ARefusedSaveNamesItsTable)
{
    ASSERT_TRUE(QDir().mkpath(allowableFilePath()));
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(2, 2, QStringLiteral("3.0"));
        d->okButton()->click();
    });
    EXPECT_EQ(AllowableDialog(2), 0);
    ASSERT_FALSE(messages.calls().empty());
    const QString said = messages.calls().back().text;
    EXPECT_TRUE(said.startsWith(QStringLiteral("安全率(設計安全率)を保存できませんでした。\r"))) << said.toStdString();
    EXPECT_TRUE(said.contains(allowableFilePath())) << said.toStdString();
    QDir(allowableFilePath()).removeRecursively();
}

// Two programs with the same table open, each changing another cell and confirming: the file
// keeps both (a screen writes only the cells changed since it read them, over what the file
// holds then); before, the last confirm wrote its whole table over the other's change.
TEST_F(AllowableScreen, TwoProgramsConfirmingOneTableKeepEachOthersCells)
{
    AllowableSource first(2), second(2);
    tablekit::Screen a, b;
    QString error;
    ASSERT_TRUE(first.load(a, error));
    ASSERT_TRUE(second.load(b, error));
    a.sheet().setCell(1, 1, QStringLiteral("3.0")); // Fs of rank A (normal)
    ASSERT_TRUE(first.save(a, error)) << error.toStdString();
    b.sheet().setCell(0, 1, QStringLiteral("2.0")); // Fs of rank B
    ASSERT_TRUE(second.save(b, error)) << error.toStdString();
    EXPECT_FLOAT_EQ(referenceSafetyFactor(1), 3.0f);
    EXPECT_FLOAT_EQ(referenceSafetyFactor(0), 2.0f);
    EXPECT_FLOAT_EQ(referenceSafetyFactor(2), 1.5f);
}

TEST_F(AllowableScreen, FrictionReferencesFollowTheTable)
{
    std::vector<FrictionReference> refs = frictionReferences();
    ASSERT_FALSE(refs.empty());
    EXPECT_FLOAT_EQ(refs[0].lower, 1.5f);
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(3, 1, QStringLiteral("1.8"));
        d->okButton()->click();
    });
    EXPECT_EQ(AllowableDialog(1), -1);
    refs = frictionReferences();
    EXPECT_FLOAT_EQ(refs[0].lower, 1.8f);
}

TEST_F(AllowableScreen, WrongValuesAreRefusedWithTheirMessage)
{
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(3, 1, QStringLiteral("3.0")); // lower above upper (2.5)
        d->okButton()->click();
        EXPECT_TRUE(d->isVisible());
        d->cancelButton()->click();
    });
    EXPECT_EQ(AllowableDialog(1), 0);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("1行目の下限値が上限値を超えています。"));
    EXPECT_EQ(messages.calls()[0].title, QStringLiteral("入力条件エラー"));
}

TEST_F(AllowableScreen, AValueIsShownByTheProgramsRuleAndKeptWhenLeftAlone)
{
    // The lower friction value of hard rock as a user file may hold it.
    {
        ini::IniFile file(allowableFilePath());
        file.setValue(QStringLiteral("SkinFriction"), AllowableValues::cellKey(0, 2), QStringLiteral("1.005"));
        ASSERT_TRUE(file.save(allowableFilePath()));
    }
    QString shown;
    whenShown<ScreenDialog>([&shown](ScreenDialog* d) {
        shown = d->grid()->text(3, 1);
        d->grid()->setText(4, 2, QStringLiteral("1.6")); // the upper value of soft rock
        d->okButton()->click();
    });
    EXPECT_EQ(AllowableDialog(1), -1);
    EXPECT_EQ(shown, QStringLiteral("1.01")); // two decimals by the program's rounding, not "1.00"
    ini::IniFile file(allowableFilePath());
    EXPECT_EQ(file.value(QStringLiteral("SkinFriction"), AllowableValues::cellKey(0, 2)), QStringLiteral("1.005"));
    EXPECT_EQ(file.value(QStringLiteral("SkinFriction"), AllowableValues::cellKey(1, 3)), QStringLiteral("1.6"));
    const std::vector<FrictionReference> refs = frictionReferences();
    ASSERT_FALSE(refs.empty());
    EXPECT_EQ(refs[0].text, QStringLiteral("岩盤 硬岩  1.01～2.50"));
    EXPECT_DOUBLE_EQ(refs[0].lower, 1.005);
}
