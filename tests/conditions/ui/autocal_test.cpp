// The conditions window offscreen: its tabs by reaction-body type, a refused value, the
// pattern count label, OK and Cancel, and the layout of every tab.
#include "../conditions_rig.h"
#include "filedialogs.h"
#include "conditions/patterncount.h"
#include "conditions/ui/autocal.h"
#include "platform/messages.h"
#include "platform/savefolders.h"
#include "platform/widgets/messageboxpresenter.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "platform/windowrect.h"
#include "testsupport.h"
#include "enterkeys.h"
#include "windowtidy.h"
#include "boxtyping.h"
#include "namedboxes.h"
#include "keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using condtest::Rig;
using condui::Auto_Cal;

namespace {

NumberBox* box(Auto_Cal& w, const char* name)
{
    auto* b = w.findChild<NumberBox*>(QString::fromLatin1(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

// Types a value into a box and leaves it, as the user does.
void enter(NumberBox* b, std::optional<double> v)
{
    if (v)
        b->setValue(*v);
    else
        b->clear();
    emit b->leave();
}

std::vector<int> visibleTabs(const QTabWidget* tabs)
{
    std::vector<int> v;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            v.push_back(i);
    return v;
}

struct TabCase {
    int16_t engineType;
    std::vector<int> tabs;
};

class AutoCalTabs : public ::testing::TestWithParam<TabCase> {};

TEST_P(AutoCalTabs, ShowTheTabsOfTheReactionBodyType)
{
    Rig rig;
    rig.han->setType(GetParam().engineType);
    rig.d.HanInput.setHanTypeIndex(static_cast<int16_t>(GetParam().engineType - 1));
    Auto_Cal w(rig.d);
    ASSERT_EQ(w.tabs()->count(), 9);
    EXPECT_EQ(visibleTabs(w.tabs()), GetParam().tabs);
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_EQ(w.tabs()->tabText(0), QStringLiteral("アンカー配置"));
    EXPECT_EQ(w.tabs()->tabText(7), QStringLiteral("アンカー長の調整"));
    EXPECT_EQ(w.tabs()->tabText(8), QStringLiteral("その他の設定"));
    // Only the frame of the selected tab is enabled.
    EXPECT_TRUE(w.findChild<QWidget*>(QStringLiteral("FrameWork_0"))->isEnabled());
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("FrameWork_8"))->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Types, AutoCalTabs,
                         ::testing::Values(TabCase{1, {0, 1, 2, 7, 8}}, TabCase{2, {0, 1, 2, 7, 8}},
                                           TabCase{3, {0, 1, 3, 7, 8}}, TabCase{4, {0, 1, 4, 7, 8}},
                                           TabCase{5, {0, 1, 5, 7, 8}}, TabCase{6, {0, 6, 7, 8}},
                                           TabCase{9, {0, 6, 7, 8}}));

TEST(AutoCal, OpensWithItsCaptionAndTheStoredValues)
{
    Rig rig;
    Auto_Cal w(rig.d);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("配置条件　(製品A)"));
    EXPECT_EQ(box(w, "imNPr")->text(), QStringLiteral("120.0"));
    EXPECT_EQ(box(w, "imNumber1_0")->text(), QStringLiteral("1.00"));
    EXPECT_EQ(box(w, "imNumber3_2")->text(), QStringLiteral("5"));
    EXPECT_EQ(w.patternLabel()->text(), QStringLiteral("27"));
    // "作図平均" after a reset: the fixed angle is not usable.
    EXPECT_FALSE(box(w, "imnTheta")->isEnabled());
    EXPECT_TRUE(box(w, "imnTheta")->isEmpty());
    // With TELVOR_SNAPSHOT_DIR set, the window is saved there to be looked at.
    w.show();
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/Auto_Cal.png"));
}

TEST(AutoCal, AResetDesignShowsEmptyRanges)
{
    Rig rig;
    InitGlobalDefaults(rig.d);
    Auto_Cal w(rig.d);
    for (const char* name : {"imNumber1_0", "imNumber1_1", "imNumber1_2", "imNumber2_0", "imNumber2_1", "imNumber2_2",
                             "imNumber3_0", "imNumber3_1", "imNumber3_2"})
        EXPECT_TRUE(box(w, name)->isEmpty()) << name;
    // No count of empty ranges: the label names the first box the count needs.
    EXPECT_EQ(w.patternLabel()->text(), QStringLiteral("水平間隔 aの開始が入力されていません。"));
}

TEST(AutoCal, ThePatternCountFollowsTheRangeBoxes)
{
    Rig rig;
    Auto_Cal w(rig.d);
    enter(box(w, "imNumber1_2"), 0.3); // 1.0 to 2.0 by 0.3: five spacings
    EXPECT_EQ(w.patternLabel()->text(), QStringLiteral("45"));
    enter(box(w, "imNumber1_2"), 0.0); // a pitch of 0 is no value
    EXPECT_TRUE(box(w, "imNumber1_2")->isEmpty());
    EXPECT_EQ(w.state().RangeA.Pitch, 0);
    EXPECT_EQ(w.patternLabel()->text(), QStringLiteral("水平間隔 aのピッチが入力されていません。"));
    enter(box(w, "imNumber1_2"), 0.5);
    enter(box(w, "imNumber3_2"), std::nullopt); // an empty inclination pitch is unset
    EXPECT_EQ(w.state().RangeAlpha.Pitch, -1E+308);
    EXPECT_EQ(w.patternLabel()->text(), QStringLiteral("アンカー傾角 αのピッチが入力されていません。"));
}

// A 0 typed into a pitch box steps nowhere: the box refuses it with its name and its range, as
// any box refuses a value out of its range, and keeps what it held, the count with it (the
// inclination's pitch emptied itself without a word before).
TEST(AutoCal, AZeroTypedIntoAPitchIsToldWithTheBoxsRange)
{
    const struct {
        const char* box;
        const char* message;
    } cases[] = {
        {"imNumber3_2", "アンカー傾角 αのピッチは1～90の範囲で入力して下さい。"},
        {"imNumber1_2", "水平間隔 aのピッチは0.01～9.99の範囲で入力して下さい。"},
        {"imNumber2_2", "施工段数 mのピッチは1～99の範囲で入力して下さい。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Rig rig;
        Auto_Cal w(rig.d);
        NumberBox* b = box(w, c.box);
        const QString before = b->text();
        const cond::AutoCalState state = w.state();
        const QString count = w.patternLabel()->text();
        msg::ScriptedMessages messages;
        boxtyping::TypeAndLeave(b, QStringLiteral("0"));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.calls()[0].title, QStringLiteral("入力条件エラー"));
        EXPECT_EQ(b->text(), before);
        EXPECT_FALSE(b->isEmpty());
        EXPECT_EQ(w.state().RangeA.Pitch, state.RangeA.Pitch);
        EXPECT_EQ(w.state().RangeRows.Pitch, state.RangeRows.Pitch);
        EXPECT_EQ(w.state().RangeAlpha.Pitch, state.RangeAlpha.Pitch);
        EXPECT_EQ(w.patternLabel()->text(), count);
    }
}

// Any of the nine range boxes emptied as the engineer empties it: the count never takes the
// empty box for 0 (an emptied spacing start counted from 0 m gave more patterns than before);
// it names the box until the box holds a value again.
TEST(AutoCal, AnEmptiedRangeBoxIsNamedInsteadOfACount)
{
    Rig rig;
    Auto_Cal w(rig.d);
    const QString count = w.patternLabel()->text();
    ASSERT_EQ(count, QStringLiteral("27"));
    const char* names[3][3] = {{"imNumber1_0", "imNumber1_1", "imNumber1_2"},
                               {"imNumber2_0", "imNumber2_1", "imNumber2_2"},
                               {"imNumber3_0", "imNumber3_1", "imNumber3_2"}};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(names[r][i]);
            NumberBox* b = box(w, names[r][i]);
            const QString before = b->QLineEdit::text();
            boxtyping::TypeAndLeave(b, QString());
            EXPECT_EQ(w.patternLabel()->text(), cond::RangeBoxName(r, i) + QStringLiteral("が入力されていません。"));
            boxtyping::TypeAndLeave(b, before);
            EXPECT_EQ(w.patternLabel()->text(), count);
        }
    }
}

TEST(AutoCal, ABadValueShowsItsMessageAndKeepsTheWindowOpen)
{
    Rig rig;
    Auto_Cal w(rig.d);
    enter(box(w, "imNPr"), std::nullopt);
    msg::ScriptedMessages script;
    EXPECT_FALSE(w.CmdCalc_Click());
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral("必要抑止力が未入力です。 "));
    EXPECT_EQ(script.calls()[0].title, QStringLiteral("入力条件エラー"));
    EXPECT_EQ(w.result(), 0);
    EXPECT_EQ(rig.d.AncInput.pr(UnitSystemCode::SI), 120.0f);
    EXPECT_EQ(rig.d.JyoukenKakuteiFlag, 0);
}

// The engineer empties アンカー箱抜径 of the type's shape tab and clicks 計算開始 on the window shown:
// after the message, the tab 反力体形状 of the type is selected and its box has the focus, whichever
// tab was on view, for every type whose shapes have a box-out diameter.
TEST(AutoCal, AnEmptiedBoxOutDiameterIsShownWithItsTabAndFocus)
{
    const struct {
        int16_t engineType;
        int tab;
        const char* box;
    } cases[] = {{1, 2, "imNumD1_0"}, {2, 2, "imNumD1_0"}, {3, 3, "imNumD1_1"}, {4, 4, "imNumD1_2"}, {5, 5, "imNumD1_3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engineType);
        Rig rig;
        rig.han->setType(c.engineType);
        rig.d.HanInput.setHanTypeIndex(static_cast<int16_t>(c.engineType - 1));
        rig.addSiteFrames();
        Auto_Cal w(rig.d);
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        ASSERT_TRUE(w.tabs()->isTabVisible(c.tab));
        EXPECT_EQ(w.tabs()->tabText(c.tab), QStringLiteral("反力体形状"));
        w.tabs()->setCurrentIndex(c.tab);
        NumberBox* d1 = box(w, c.box);
        ASSERT_NE(d1, nullptr);
        d1->setFocus();
        enter(d1, std::nullopt);
        w.tabs()->setCurrentIndex(0);
        auto* calc = w.findChild<QPushButton*>(QStringLiteral("CmdCalc"));
        ASSERT_NE(calc, nullptr);
        calc->setFocus();
        // The program's own message box, answered as the engineer does.
        const msg::Presenter before = msgui::install();
        QString told;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&told] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->text();
                box->defaultButton()->click();
            }
        });
        answer.start(10);
        calc->click();
        answer.stop();
        msg::setPresenter(before);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_EQ(told, QStringLiteral("アンカー箱抜径が入力されていません。"));
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.tabs()->currentIndex(), c.tab);
        EXPECT_EQ(QApplication::focusWidget(), d1) << (QApplication::focusWidget()
                                                           ? QApplication::focusWidget()->objectName().toStdString()
                                                           : std::string("no widget"))
                                                    << " has the focus";
        w.close();
    }
}

TEST(AutoCal, TheBoxOutMessageSelectsItsTab)
{
    Rig rig;
    rig.han->setType(5);
    rig.d.HanInput.setHanTypeIndex(4);
    rig.addSiteFrames();
    rig.d.ContinuousConditions.BoxOutD1 = 0;
    Auto_Cal w(rig.d);
    msg::ScriptedMessages script;
    EXPECT_FALSE(w.CmdCalc_Click());
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral("アンカー箱抜径が入力されていません。"));
    EXPECT_EQ(w.tabs()->currentIndex(), 5);
    // Every other message leaves the tab alone.
    w.tabs()->setCurrentIndex(0);
    script.clear();
    w.findChild<NumberBox*>(QStringLiteral("imNumD1_3"))->setValue(65);
    enter(box(w, "imNPr"), std::nullopt);
    EXPECT_FALSE(w.CmdCalc_Click());
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
}

TEST(AutoCal, CalcWritesEverythingBackAndCancelDiscards)
{
    {
        Rig rig;
        Auto_Cal w(rig.d);
        enter(box(w, "imNumber2_1"), 6.0);
        w.findChild<QRadioButton*>(QStringLiteral("OptTateType_1"))->click();
        enter(box(w, "imNumber5"), 2.0);
        w.CmdCancel_Click();
        EXPECT_EQ(w.result(), 0);
        EXPECT_EQ(rig.d.AutoRangeRows.End, 4);
        EXPECT_EQ(rig.d.VPitchMode, 0);
    }
    Rig rig;
    Auto_Cal w(rig.d);
    enter(box(w, "imNumber2_1"), 6.0);
    w.findChild<QRadioButton*>(QStringLiteral("OptTateType_1"))->click();
    enter(box(w, "imNumber5"), 2.0);
    w.findChild<QCheckBox*>(QStringLiteral("ChkNoneHaichi"))->setChecked(true);
    msg::ScriptedMessages script;
    EXPECT_TRUE(w.CmdCalc_Click());
    EXPECT_TRUE(script.calls().empty());
    EXPECT_EQ(w.result(), -1);
    EXPECT_EQ(rig.d.AutoRangeRows.End, 6);
    EXPECT_EQ(rig.d.VPitchMode, 1);
    EXPECT_EQ(rig.d.VPitchFixed, 2.0);
    EXPECT_EQ(rig.d.NijiConditions.NoneHaichi, -1);
    EXPECT_EQ(rig.d.JyoukenKakuteiFlag, -1);
}

// Enter in any control of any tab (boxes, lists, check boxes, option buttons, the thickness
// and section tables) starts no search and opens no other window; the click on 計算開始 does.
TEST(AutoCal, EnterPressesNoButtonOnAnyTab)
{
    for (int16_t type : {1, 3, 4, 5, 7}) {
        SCOPED_TRACE(type);
        Rig rig;
        rig.han->setType(type);
        rig.d.HanInput.setHanTypeIndex(static_cast<int16_t>(type - 1));
        rig.addSiteFrames();
        rig.d.JyoukenKakuteiFlag = 0;
        msg::ScriptedMessages script;
        Auto_Cal w(rig.d);
        w.show();
        for (int t : cond::VisibleTabs(type)) {
            w.tabs()->setCurrentIndex(t);
            QApplication::processEvents();
            EXPECT_EQ(enterkeys::buttonsPressedByEnter(&w), QStringList()) << "tab " << t;
        }
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.result(), 0);
        EXPECT_EQ(rig.d.JyoukenKakuteiFlag, 0);
        for (QPushButton* b : w.findChildren<QPushButton*>())
            EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
        w.close();
    }
    // The button itself still starts the search.
    Rig rig;
    msg::ScriptedMessages script;
    Auto_Cal w(rig.d);
    w.show();
    w.findChild<QPushButton*>(QStringLiteral("CmdCalc"))->click();
    EXPECT_EQ(w.result(), -1);
    EXPECT_EQ(rig.d.JyoukenKakuteiFlag, -1);
}

TEST(AutoCal, OptionGroupsStoreAndEnable)
{
    Rig rig;
    Auto_Cal w(rig.d);
    w.findChild<QRadioButton*>(QStringLiteral("OptJiyuutyouMarume_1"))->click();
    EXPECT_EQ(w.state().FreeLenRoundMode, 1.0);
    EXPECT_FALSE(box(w, "imNJiyuuMarume")->isEnabled());
    w.findChild<QRadioButton*>(QStringLiteral("OptJiyuutyouMarume_2"))->click();
    EXPECT_TRUE(box(w, "imNJiyuuMarume")->isEnabled());
    // The two groups of tab 0 are independent.
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("OptTateType_0"))->isChecked());
    // Products: the largest shape with clearances enables the clearance boxes (on its own tab:
    // the frames of the other tabs are disabled).
    w.tabs()->setCurrentIndex(6);
    w.findChild<QRadioButton*>(QStringLiteral("OptNijiHaichi_0"))->click();
    w.findChild<QCheckBox*>(QStringLiteral("ChkAkikankaku"))->click();
    EXPECT_EQ(w.state().NijiConditions.HaichiType, 2);
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("OptionNiji1_0"))->isEnabled());
    w.findChild<QRadioButton*>(QStringLiteral("OptNijiHaichi_3"))->click();
    EXPECT_EQ(w.state().NijiConditions.HaichiType, 1);
    EXPECT_EQ(w.state().NijiConditions.MinByAnchorForce, -1);
    EXPECT_FALSE(w.findChild<QCheckBox*>(QStringLiteral("ChkAkikankaku"))->isEnabled());
    // A length-rule pair: "スパン長に連動" enables the factor box only.
    w.findChild<QRadioButton*>(QStringLiteral("OptionNiji1_1"))->click();
    EXPECT_EQ(w.state().NijiConditions.AkiTate.Mode, 1);
}

// Every control lies inside its tab and no two visible labels of a tab overlap.
TEST(AutoCal, EveryControlInsideItsTabAndNoLabelsOverlap)
{
    for (int16_t type : {1, 3, 4, 5, 7}) {
        Rig rig;
        rig.han->setType(type);
        rig.d.HanInput.setHanTypeIndex(static_cast<int16_t>(type - 1));
        // Section tables on tab 1; the RSI and SSL frames on tab 8.
        rig.addSiteFrames();
        rig.addTendon(3, 17, 0, QStringLiteral("RSI工法"), QStringLiteral("RSI規格"));
        rig.addTendon(4, 16, 0, QStringLiteral("SSL工法"), QStringLiteral("SSL-P300"));
        Auto_Cal w(rig.d);
        w.show();
        const QString snapshots = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
        for (int t : cond::VisibleTabs(type)) {
            w.tabs()->setCurrentIndex(t);
            QApplication::processEvents();
            if (!snapshots.isEmpty())
                w.grab().save(snapshots + QStringLiteral("/Auto_Cal_type%1_tab%2.png").arg(type).arg(t));
            QWidget* page = w.tabs()->widget(t);
            const QRect pageRect = page->rect();
            std::vector<std::pair<QRect, QString>> labels;
            for (QWidget* c : page->findChildren<QWidget*>()) {
                if (!c->isVisibleTo(page) || c->objectName().startsWith(QStringLiteral("qt_")))
                    continue;
                const QRect r(c->mapTo(page, QPoint(0, 0)), c->size());
                EXPECT_TRUE(pageRect.contains(r)) << "type " << type << " tab " << t << ": "
                                                  << c->metaObject()->className() << " "
                                                  << c->objectName().toStdString();
                if (qobject_cast<QLabel*>(c) && !qobject_cast<QLabel*>(c)->text().isEmpty())
                    labels.emplace_back(r, qobject_cast<QLabel*>(c)->text());
            }
            for (size_t i = 0; i < labels.size(); ++i)
                for (size_t j = i + 1; j < labels.size(); ++j)
                    EXPECT_FALSE(labels[i].first.intersects(labels[j].first))
                        << "type " << type << " tab " << t << ": " << labels[i].second.toStdString() << " / "
                        << labels[j].second.toStdString();
        }
        w.close();
    }
}

} // namespace

namespace {

struct ShownCase {
    const char* box;
    QString text; // "" for an empty box
};

// Flat and cross blocks open with their four size boxes and the two clearance factors empty at
// 0, the clearance fixed values showing 0; the products' clearance fixed values show 0 too.
TEST(AutoCal, BlockBoxesOpenEmptyWhereTheirValueIsZero)
{
    Rig rig;
    rig.d.PlateConditions.AkiYoko.Factor = 0;
    rig.d.CrossConditions.SizeYoko.FixedValue = 1.25;
    rig.d.CrossConditions.AkiTate.Factor = 0;
    Auto_Cal w(rig.d);
    const ShownCase cases[] = {
        {"imNumhei1_0", QString()},            {"imNumhei1_1", QStringLiteral("1.00")},
        {"imNumhei2_0", QString()},            {"imNumhei3_0", QStringLiteral("0.00")},
        {"imNumhei3_1", QStringLiteral("0.50")}, {"imNumhei4_1", QString()},
        {"imNumJyu1_0", QString()},            {"imNumJyu2_0", QStringLiteral("1.25")},
        {"imNumJyu3_0", QStringLiteral("0.00")}, {"imNumJyu3_1", QString()},
        {"imNumNiji1_0", QStringLiteral("0.00")},
    };
    for (const ShownCase& c : cases)
        EXPECT_EQ(box(w, c.box)->text(), c.text) << c.box;
    // Opening changes nothing in the working copy.
    EXPECT_EQ(w.state().PlateConditions, rig.d.PlateConditions);
    EXPECT_EQ(w.state().CrossConditions, rig.d.CrossConditions);
}

// Whole-number fields take the box's value rounded half to even, as every 16-bit conversion.
TEST(AutoCal, WholeNumberBoxesRoundHalfToEven)
{
    struct Case {
        const char* box;
        double value;
        std::function<int16_t(const cond::AutoCalState&)> field;
        int16_t expected;
    };
    const Case cases[] = {
        {"imNSakukou", 146.6, [](const cond::AutoCalState& s) { return s.SakukoukeiValue; }, 147},
        {"imNRenzokuYokoSpan", 3.5, [](const cond::AutoCalState& s) { return s.ContinuousConditions.YokoSpanCount; }, 4},
        {"imNNorimenHogoTanka", 12.5, [](const cond::AutoCalState& s) { return s.SlopeProtection.Tanka; }, 12},
        {"imNNorimenHogoTanka", 13.5, [](const cond::AutoCalState& s) { return s.SlopeProtection.Tanka; }, 14},
    };
    Rig rig;
    Auto_Cal w(rig.d);
    for (const Case& c : cases) {
        box(w, c.box)->setValue(c.value);
        EXPECT_EQ(c.field(w.state()), c.expected) << c.box << " " << c.value;
    }
}

// The labels of a box follow it: greyed together.
TEST(AutoCal, LabelsAreGreyedWithTheirBoxes)
{
    Rig rig;
    rig.han->setType(1);
    rig.d.HanInput.setHanTypeIndex(0);
    Auto_Cal w(rig.d);
    auto enabled = [&w](const char* name) {
        auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
        EXPECT_NE(l, nullptr) << name;
        // Relative to the window: the frames of the tabs not shown are disabled as a whole.
        QWidget* page = l;
        while (page && !page->objectName().startsWith(QStringLiteral("FrameWork_")))
            page = page->parentWidget();
        return l && l->isEnabledTo(page);
    };
    // Tab 0 after a plain opening: force limit off, rounding 0.5 m, allowance 1.0 m, linked
    // vertical spacing, drilling diameter of the tendons, θ by the drawing average.
    EXPECT_FALSE(enabled("LblTdLimit_0"));
    EXPECT_FALSE(enabled("LblTdLimit_1"));
    EXPECT_FALSE(enabled("LblMarume1"));
    EXPECT_FALSE(enabled("LblMarume2"));
    EXPECT_TRUE(enabled("LblTateHaiti_0"));
    EXPECT_FALSE(enabled("LblTateHaiti_2"));
    EXPECT_FALSE(enabled("LblSakukou"));
    EXPECT_FALSE(enabled("LblKakudo_0"));
    w.findChild<QCheckBox*>(QStringLiteral("ChkTdLimit"))->click();
    EXPECT_TRUE(enabled("LblTdLimit_0"));
    w.findChild<QRadioButton*>(QStringLiteral("OptJiyuutyouMarume_2"))->click();
    EXPECT_TRUE(enabled("LblMarume1"));
    w.findChild<QRadioButton*>(QStringLiteral("OptTateType_1"))->click();
    EXPECT_FALSE(enabled("LblTateHaiti_0"));
    EXPECT_TRUE(enabled("LblTateHaiti_2"));
    w.findChild<QComboBox*>(QStringLiteral("CmbThetaType"))->setCurrentIndex(0);
    EXPECT_TRUE(enabled("LblKakudo_0"));
    // Tab 8: the attachment angle and the small beams.
    w.tabs()->setCurrentIndex(8);
    EXPECT_FALSE(enabled("LblTorituke_0"));
    w.findChild<QCheckBox*>(QStringLiteral("ChkToritukekaku"))->click();
    EXPECT_TRUE(enabled("LblTorituke_0"));
    EXPECT_TRUE(enabled("LblTorituke_1"));
    EXPECT_FALSE(enabled("LblKobari_0"));
    w.findChild<QCheckBox*>(QStringLiteral("ChkKobari"))->click();
    EXPECT_TRUE(enabled("LblKobari_0"));
    EXPECT_FALSE(enabled("LblKobari_2")); // "主梁と同断面": no size of its own
    w.findChild<QRadioButton*>(QStringLiteral("Option7_1"))->click();
    EXPECT_TRUE(enabled("LblKobari_2"));
}

// The captions and units of a length-rule pair are greyed with its boxes when the placement
// method does not use them.
TEST(AutoCal, RulePairLabelsFollowThePlacementMethod)
{
    Rig rig;
    rig.han->setType(3);
    rig.d.HanInput.setHanTypeIndex(2);
    rig.d.PlateConditions.HaichiType = 0;
    Auto_Cal w(rig.d);
    auto enabled = [&w](const QString& name) {
        auto* l = w.findChild<QLabel*>(name);
        EXPECT_NE(l, nullptr) << name.toStdString();
        return l && l->isEnabledTo(w.findChild<QWidget*>(QStringLiteral("FrameWork_3")));
    };
    const auto expectPairs = [&](const char* method, bool sizes, bool clearances) {
        for (int k = 1; k <= 4; ++k)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(enabled(QStringLiteral("Lblhei%1_%2").arg(k).arg(i)), k <= 2 ? sizes : clearances)
                    << method << " pair " << k << " label " << i;
    };
    expectPairs("lengths", true, false);
    w.tabs()->setCurrentIndex(3);
    w.findChild<QRadioButton*>(QStringLiteral("OptHeibanHaichi_1"))->click();
    expectPairs("clearances", false, true);
    w.findChild<QRadioButton*>(QStringLiteral("OptHeibanHaichi_2"))->click();
    expectPairs("bearing", false, false);
}

// The thickness list shows its three column headings, not the letters of empty headings.
TEST(AutoCal, ThicknessListShowsItsColumnHeadings)
{
    Rig rig;
    Auto_Cal w(rig.d);
    auto* grid = w.findChild<SpreadGrid*>(QStringLiteral("SprdOtherThickness"));
    ASSERT_NE(grid, nullptr);
    const QString headings[3] = {QStringLiteral("工法名"), QStringLiteral("規格名"), QStringLiteral("加算厚さ(mm)")};
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(grid->headerText(c, 1), headings[c - 1]) << c;
    EXPECT_EQ(grid->text(1, 1), QStringLiteral("工法A"));
    EXPECT_EQ(grid->text(2, 1), QStringLiteral("規格A"));
}

} // namespace

// "参照" of the movie: the save dialog "地形動画ファイルの保存" for AVI files, asking before it
// overwrites and adding ".avi" to a name typed without it; the chosen file goes into the path
// box, Cancel changes nothing.
TEST(AutoCal, TheMovieFileChooserAsksForAnAviFile)
{
    Rig rig;
    Auto_Cal w(rig.d);
    auto* check = w.findChild<QCheckBox*>(QStringLiteral("ChkAutoImage"));
    auto* path = w.findChild<TextBox*>(QStringLiteral("imText2"));
    auto* command5 = w.findChild<QPushButton*>(QStringLiteral("Command5"));
    ASSERT_TRUE(check && path && command5);
    auto* tabs = w.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(command5))
            tabs->setCurrentIndex(i);
    EXPECT_FALSE(command5->isEnabled()); // unchecked at the opening
    check->setChecked(true);
    ASSERT_TRUE(command5->isEnabled());
    QTemporaryDir dir;

    struct Seen {
        bool shown = false;
        QString title;
        QStringList filters;
        bool save = false;
        bool asksOverwrite = false;
        QString suffix;
        QString folder;
    } seen;
    // Answers the dialog once it shows: with a name (accepted) or without (cancelled).
    auto answer = [&](const QString& name) {
        QTimer::singleShot(0, [&, name] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* fd = qobject_cast<QFileDialog*>(top);
                if (!fd || !fd->isVisible())
                    continue;
                seen = {true, fd->windowTitle(), fd->nameFilters(), fd->acceptMode() == QFileDialog::AcceptSave,
                        !fd->testOption(QFileDialog::DontConfirmOverwrite), fd->defaultSuffix(),
                        fd->directory().absolutePath()};
                if (name.isEmpty()) {
                    fd->reject();
                } else {
                    testsupport::typeFileName(fd, dir.filePath(name));
                    static_cast<QDialog*>(fd)->accept(); // as the dialog's save button does
                }
            }
        });
    };

    // A bare name in the box: the dialog opens in the project's folder, not the working folder.
    const QString project = QDir(dir.path()).filePath(QStringLiteral("project"));
    QDir().mkpath(project);
    savefolders::SaveFolders folders;
    folders.projectFile = [&] { return project + QStringLiteral("/現場.tw16"); };
    w.setSaveFolders(folders);
    path->setText(QStringLiteral("動画.avi"));
    answer(QStringLiteral("探索動画"));
    command5->click();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.folder, project);
    EXPECT_EQ(seen.title, QStringLiteral("地形動画ファイルの保存"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("AVIファイル (*.avi)")});
    EXPECT_TRUE(seen.save);
    EXPECT_TRUE(seen.asksOverwrite);
    EXPECT_EQ(seen.suffix, QStringLiteral("avi"));
    EXPECT_EQ(path->text(), dir.filePath(QStringLiteral("探索動画.avi")));

    seen = {};
    answer(QString());
    command5->click();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.folder, QDir(dir.path()).absolutePath()); // where the box's file lies
    EXPECT_EQ(path->text(), dir.filePath(QStringLiteral("探索動画.avi"))); // cancelled: unchanged
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()); // choosing writes nothing
}

TEST(AutoCal, OpensCentredOverTheWindowThatOpensIt)
{
    // The section screen passes its own corner; the window opens over the screen's middle
    // (kept inside the screen), and the caller's negative top still reads 0 afterwards.
    Rig rig;
    QWidget owner;
    owner.setGeometry(60, 40, 680, 520);
    owner.show();
    QApplication::processEvents();
    QPoint shownAt;
    QSize size;
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<Auto_Cal*>(QApplication::activeModalWidget())) {
            shownAt = w->pos();
            size = w->size();
            w->reject();
        }
    });
    int32_t left = 1500;
    int32_t top = -300;
    EXPECT_EQ(Auto_Cal::ShowForm(rig.d, left, top, &owner), 0);
    EXPECT_EQ(top, 0);
    ASSERT_TRUE(size.isValid());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint centred = owner.frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
    const QPoint expected(std::clamp(centred.x(), area.left(), std::max(area.left(), area.right() - size.width())),
                          std::clamp(centred.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    EXPECT_LE((shownAt - expected).manhattanLength(), 2) << shownAt.x() << "," << shownAt.y();
    EXPECT_NE(shownAt, QPoint(px(left), px(0))) << "at the caller's corner";
}

TEST(AutoCal, TheExplanationButtonsLookLikeButtons)
{
    Rig rig;
    Auto_Cal w(rig.d);
    w.show();
    QApplication::processEvents();
    int seen = 0;
    for (int tab = 0; tab < w.tabs()->count(); ++tab) {
        w.tabs()->setCurrentIndex(tab);
        QApplication::processEvents();
        for (QPushButton* b : w.findChildren<QPushButton*>()) {
            if (b->text() != QStringLiteral("解説") || !b->isVisible())
                continue;
            testsupport::expectLooksLikeAButton(b);
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}

TEST(AutoCal, TheMovieIsOffAtEveryOpeningWithItsLastFileInView)
{
    Rig rig;
    const QString last = QStringLiteral("/home/engineer/動画/検討1.avi");
    rig.d.DougaSettei = {-1, last};
    {
        Auto_Cal w(rig.d);
        auto* check = w.findChild<QCheckBox*>(QStringLiteral("ChkAutoImage"));
        auto* path = w.findChild<TextBox*>(QStringLiteral("imText2"));
        ASSERT_TRUE(check && path);
        EXPECT_FALSE(check->isChecked());
        EXPECT_FALSE(path->isEnabled());
        EXPECT_EQ(path->text(), last);
        w.tabs()->setCurrentIndex(8);
        w.show();
        QApplication::processEvents();
        if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
            w.grab().save(dir + QStringLiteral("/Auto_Cal_movie.png"));
        // Ticked, the search writes to the file shown.
        check->setChecked(true);
        EXPECT_TRUE(path->isEnabled());
        msg::ScriptedMessages script;
        ASSERT_TRUE(w.CmdCalc_Click());
    }
    EXPECT_EQ(rig.d.DougaSettei.Flag, -1);
    EXPECT_EQ(rig.d.DougaSettei.Path, last);

    // A design without a movie file opens with an empty box.
    Rig fresh;
    Auto_Cal w(fresh.d);
    EXPECT_EQ(w.findChild<TextBox*>(QStringLiteral("imText2"))->text(), QString());
}

// 99999, -1 or a text typed into any box of any tab and left: one message that names the box
// by its caption and gives its range; the box keeps its value. Every box has its name.
TEST(AutoCal, EveryBoxTellsARefusedTextWithItsCaption)
{
    Rig rig;
    rig.addSiteFrames();
    Auto_Cal w(rig.d);
    w.show();
    int told = 0;
    for (int t : cond::VisibleTabs(7) /* the rig's type */) {
        w.tabs()->setCurrentIndex(t);
        QApplication::processEvents();
        for (NumberBox* b : w.tabs()->widget(t)->findChildren<NumberBox*>()) {
            // Every box has a name, also one that the current choices disable or hide.
            EXPECT_EQ(namedboxes::unnamedReason(*b), QString()) << b->objectName().toStdString() << ": "
                                                                << b->boxName().toStdString();
            if (!b->isVisibleTo(&w) || !b->isEnabled())
                continue;
            for (const char* typed : {"99999", "-1", "abc"}) {
                bool number = false;
                const double v = QString::fromLatin1(typed).toDouble(&number);
                if (number && v >= b->minValue() && v <= b->maxValue())
                    continue; // a value the box takes
                SCOPED_TRACE(b->objectName().toStdString() + " " + typed);
                msg::ScriptedMessages messages;
                const std::optional<double> before = b->optionalValue();
                boxtyping::TypeAndLeave(b, QString::fromLatin1(typed));
                ASSERT_EQ(messages.calls().size(), 1u);
                const QString& m = messages.calls()[0].text;
                const QString name = m.left(m.indexOf(QStringLiteral("は")));
                EXPECT_FALSE(name.isEmpty() || name.front().isDigit() || name.startsWith(QLatin1Char('(')))
                    << m.toStdString();
                EXPECT_TRUE(m.endsWith(QStringLiteral("の範囲で入力して下さい。")) || m.endsWith(QStringLiteral("の値を入力して下さい。")))
                    << m.toStdString();
                EXPECT_EQ(b->optionalValue(), before);
                ++told;
            }
        }
    }
    EXPECT_GT(told, 10);
    // The tabs of the other reaction-body types too.
    for (const NumberBox* b : w.findChildren<NumberBox*>())
        EXPECT_EQ(namedboxes::unnamedReason(*b), QString()) << b->objectName().toStdString() << ": "
                                                            << b->boxName().toStdString();
    w.close();
}

namespace {

// 計算開始 clicked as the engineer clicks it (the button takes the focus first, so that the box
// being edited is left), the program's own message box answered; the text it showed.
QString clickCalcAndRead(Auto_Cal& w)
{
    auto* calc = w.findChild<QPushButton*>(QStringLiteral("CmdCalc"));
    EXPECT_NE(calc, nullptr);
    if (!calc)
        return {};
    calc->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    const msg::Presenter before = msgui::install();
    QString told;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->defaultButton()->click();
        }
    });
    answer.start(10);
    calc->click();
    answer.stop();
    msg::setPresenter(before);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return told;
}

int tabHolding(Auto_Cal& w, const QWidget* control)
{
    for (int i = 0; i < w.tabs()->count(); ++i)
        if (w.tabs()->widget(i)->isAncestorOf(control))
            return i;
    return -1;
}

// How the engineer empties the box after typing its value.
enum class Emptying { BackSpaces, SelectAllAndDelete, SelectAllAndBackSpace };

void emptyFocusedBox(Emptying how, int length)
{
    if (how == Emptying::BackSpaces) {
        keyboard::press(Qt::Key_End, {});
        for (int i = 0; i < length; ++i)
            keyboard::press(Qt::Key_Backspace, {});
        return;
    }
    keyboard::press(Qt::Key_A, {}, Qt::ControlModifier);
    if (how == Emptying::SelectAllAndDelete)
        keyboard::press(Qt::Key_Delete, {});
    else
        keyboard::press(Qt::Key_Backspace, {});
}

// A box of the conditions whose emptiness 計算開始 refuses, with what makes its rule apply.
struct MissingCase {
    const char* name;
    const char* box;
    QString value; // typed into the box before it is emptied
    QString message;
    std::function<void(Rig&)> design;
    std::function<void(Auto_Cal&)> window;
};

void reactionBody(Rig& rig, int16_t type)
{
    rig.han->setType(type);
    rig.d.HanInput.setHanTypeIndex(static_cast<int16_t>(type - 1));
    rig.addSiteFrames();
    // Every box-out diameter given, as the engineer's earlier design left them.
    rig.d.FrameConditions.BoxOutD1 = 150;
    rig.d.PlateConditions.BoxOutD1 = 150;
    rig.d.CrossConditions.BoxOutD1 = 150;
    rig.d.ContinuousConditions.BoxOutD1 = 150;
}

void click(Auto_Cal& w, const char* name)
{
    auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    if (!b->isChecked())
        b->click();
}

std::vector<MissingCase> missingCases()
{
    const QString spacing = QStringLiteral("水平間隔が入力されていません。");
    const QString rows = QStringLiteral("施工段数が入力されていません。");
    const QString angle = QStringLiteral("アンカー傾角が入力されていません。");
    const QString boxOut = QStringLiteral("アンカー箱抜径が入力されていません。");
    std::vector<MissingCase> cases = {
        {"Pr", "imNPr", QStringLiteral("150"), QStringLiteral("必要抑止力が未入力です。 "), {}, {}},
        {"spacing start", "imNumber1_0", QStringLiteral("1.5"), spacing, {}, {}},
        {"spacing end", "imNumber1_1", QStringLiteral("2.5"), spacing, {}, {}},
        {"spacing pitch", "imNumber1_2", QStringLiteral("0.5"), spacing, {}, {}},
        {"rows start", "imNumber2_0", QStringLiteral("2"), rows, {}, {}},
        {"rows end", "imNumber2_1", QStringLiteral("4"), rows, {}, {}},
        {"rows pitch", "imNumber2_2", QStringLiteral("1"), rows, {}, {}},
        {"angle start", "imNumber3_0", QStringLiteral("20"), angle, {}, {}},
        {"angle end", "imNumber3_1", QStringLiteral("30"), angle, {}, {}},
        {"angle pitch", "imNumber3_2", QStringLiteral("5"), angle, {}, {}},
        {"gradient", "imnTheta", QStringLiteral("30"), QStringLiteral("すべり面勾配が入力されていません。"), {},
         [](Auto_Cal& w) { w.findChild<QComboBox*>(QStringLiteral("CmbThetaType"))->setCurrentIndex(0); }},
        {"drilling diameter", "imNSakukou", QStringLiteral("135"), QStringLiteral("削孔径が入力されていません。"), {},
         [](Auto_Cal& w) { click(w, "OptSakukou_1"); }},
        {"force limit", "imNTdLimt", QStringLiteral("500"), QStringLiteral("設計アンカー力の制限値が入力されていません。"), {},
         [](Auto_Cal& w) { click(w, "ChkTdLimit"); }},
        {"protection name", "imTNorimenHogoName", QStringLiteral("ABC"),
         QStringLiteral("のり面保護工の名称が入力されていません。"), {},
         [](Auto_Cal& w) {
             w.tabs()->setCurrentIndex(8);
             click(w, "ChkNorimenHogo");
         }},
        {"protection price", "imNNorimenHogoTanka", QStringLiteral("25"),
         QStringLiteral("のり面保護工の単価が入力されていません。"), {},
         [](Auto_Cal& w) {
             w.tabs()->setCurrentIndex(8);
             click(w, "ChkNorimenHogo");
             w.findChild<TextBox*>(QStringLiteral("imTNorimenHogoName"))->setText(QStringLiteral("吹付"));
         }},
        {"protection output", "imTNorimenHogoDay", QStringLiteral("120"),
         QStringLiteral("のり面保護工の施工量が入力されていません。"),
         [](Rig& rig) { rig.d.CostSettings.setConstructionDaysOn(-1); },
         [](Auto_Cal& w) {
             w.tabs()->setCurrentIndex(8);
             click(w, "ChkNorimenHogo");
             w.findChild<TextBox*>(QStringLiteral("imTNorimenHogoName"))->setText(QStringLiteral("吹付"));
             w.findChild<NumberBox*>(QStringLiteral("imNNorimenHogoTanka"))->setValue(25);
         }},
        {"smallest size", "imNMinSize", QStringLiteral("50"), QStringLiteral("反力体形状の最小寸法がが入力されていません。"), {},
         [](Auto_Cal& w) {
             w.tabs()->setCurrentIndex(6);
             click(w, "OptNijiHaichi_1");
             click(w, "ChkMinSize");
         }},
        {"attachment angle", "imNToritukekaku", QStringLiteral("10"),
         QStringLiteral("反力体とのアンカー取付角が入力されていません。"), {},
         [](Auto_Cal& w) {
             w.tabs()->setCurrentIndex(8);
             click(w, "ChkToritukekaku");
         }},
    };
    // The box-out diameter of every reaction-body type that has one.
    const struct {
        int16_t type;
        const char* box;
    } bodies[] = {{1, "imNumD1_0"}, {2, "imNumD1_0"}, {3, "imNumD1_1"}, {4, "imNumD1_2"}, {5, "imNumD1_3"}};
    for (const auto& b : bodies)
        cases.push_back({b.box, b.box, QStringLiteral("150"), boxOut, [type = b.type](Rig& rig) { reactionBody(rig, type); },
                         {}});
    return cases;
}

} // namespace

// Every box whose emptiness 計算開始 refuses, emptied with the keyboard after a value was typed
// into it (by BackSpace, key by key; by selecting all and Delete; by selecting all and
// BackSpace): 計算開始 names the box, shows its tab and puts the focus in it, and the design keeps
// what it held. No number typed on the way to the empty box is taken.
TEST(AutoCal, AnEmptiedBoxIsNamedWithItsTabAndFocusWhateverKeysEmptiedIt)
{
    for (const MissingCase& c : missingCases())
        for (Emptying how : {Emptying::BackSpaces, Emptying::SelectAllAndDelete, Emptying::SelectAllAndBackSpace}) {
            SCOPED_TRACE(std::string(c.name) + " emptied by way " + std::to_string(static_cast<int>(how)));
            Rig rig;
            if (c.design)
                c.design(rig);
            const Design before = rig.d;
            Auto_Cal w(rig.d);
            w.show();
            QApplication::setActiveWindow(&w);
            QApplication::processEvents();
            if (c.window)
                c.window(w);
            auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(c.box));
            ASSERT_NE(box, nullptr);
            const int tab = tabHolding(w, box);
            ASSERT_GE(tab, 0);
            w.tabs()->setCurrentIndex(tab);
            box->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), box);
            keyboard::press(Qt::Key_A, {}, Qt::ControlModifier);
            ASSERT_TRUE(keyboard::type(c.value));
            ASSERT_EQ(box->QLineEdit::text(), c.value);
            emptyFocusedBox(how, static_cast<int>(c.value.size()));
            ASSERT_TRUE(box->QLineEdit::text().isEmpty());
            // The engineer looks at another tab before starting.
            w.tabs()->setCurrentIndex(tab == 0 ? 7 : 0);
            EXPECT_EQ(clickCalcAndRead(w), c.message);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.tabs()->currentIndex(), tab);
            EXPECT_EQ(QApplication::focusWidget(), box)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                : std::string("no widget"))
                << " has the focus";
            w.CmdCancel_Click();
            EXPECT_EQ(rig.d.FrameConditions, before.FrameConditions);
            EXPECT_EQ(rig.d.PlateConditions, before.PlateConditions);
            EXPECT_EQ(rig.d.CrossConditions, before.CrossConditions);
            EXPECT_EQ(rig.d.ContinuousConditions, before.ContinuousConditions);
            EXPECT_EQ(rig.d.AncInput.pr(UnitSystemCode::SI), before.AncInput.pr(UnitSystemCode::SI));
            EXPECT_EQ(rig.d.JyoukenKakuteiFlag, 0);
        }
}

// The engineer's own case: アンカー箱抜径 150 of a flat-block design emptied by BackSpace (through
// 15 and 1), 計算開始 refused, キャンセル: the conditions keep 150 and the next opening shows it.
// Emptied and typed again, the box takes the new value whole.
TEST(AutoCal, ABoxOutDiameterEmptiedByBackSpaceKeepsNoKeystrokeOnTheWay)
{
    Rig rig;
    reactionBody(rig, 3);
    {
        Auto_Cal w(rig.d);
        w.show();
        QApplication::setActiveWindow(&w);
        w.tabs()->setCurrentIndex(3);
        NumberBox* d1 = box(w, "imNumD1_1");
        ASSERT_EQ(d1->text(), QStringLiteral("150"));
        d1->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        emptyFocusedBox(Emptying::BackSpaces, 3);
        EXPECT_TRUE(d1->isEmpty());
        EXPECT_EQ(w.state().PlateConditions.BoxOutD1, 0.0f);
        EXPECT_EQ(clickCalcAndRead(w), QStringLiteral("アンカー箱抜径が入力されていません。"));
        w.CmdCancel_Click();
    }
    EXPECT_EQ(rig.d.PlateConditions.BoxOutD1, 150.0f);
    Auto_Cal again(rig.d);
    again.show();
    QApplication::setActiveWindow(&again);
    again.tabs()->setCurrentIndex(3);
    NumberBox* d1 = box(again, "imNumD1_1");
    EXPECT_EQ(d1->text(), QStringLiteral("150"));
    d1->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    emptyFocusedBox(Emptying::BackSpaces, 3);
    ASSERT_TRUE(keyboard::type(QStringLiteral("120")));
    EXPECT_EQ(again.state().PlateConditions.BoxOutD1, 120.0f);
    again.close();
}

// The thickness list of アンカー長の調整: a thickness typed into a row and cleared with Delete is
// named by 計算開始, with the list's tab shown and the row's cell active in the focused list.
TEST(AutoCal, AThicknessClearedInTheListIsNamedWithItsTabAndCell)
{
    Rig rig;
    Auto_Cal w(rig.d);
    w.show();
    QApplication::setActiveWindow(&w);
    w.tabs()->setCurrentIndex(7);
    QApplication::processEvents();
    click(w, "ChkOtherThickness");
    auto* grid = w.findChild<SpreadGrid*>(QStringLiteral("SprdOtherThickness"));
    ASSERT_NE(grid, nullptr);
    grid->setFocus(Qt::MouseFocusReason);
    grid->setActiveCell(3, 1);
    QApplication::processEvents();
    ASSERT_TRUE(keyboard::type(QStringLiteral("5\n")));
    ASSERT_EQ(grid->text(3, 1), QStringLiteral("5"));
    grid->setActiveCell(3, 1);
    keyboard::press(Qt::Key_Delete, {});
    ASSERT_TRUE(grid->text(3, 1).isEmpty());
    w.tabs()->setCurrentIndex(0);
    EXPECT_EQ(clickCalcAndRead(w), QStringLiteral("アンカーの調整での加算厚さが入力されていません。"));
    EXPECT_EQ(w.tabs()->currentIndex(), 7);
    EXPECT_TRUE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(grid->activeRow(), 1);
    EXPECT_EQ(grid->activeCol(), 3);
    w.CmdCancel_Click();
}
