// The single anchor calculation window: it opens at its size with its captions, every control
// inside it and no two labels or inputs on top of each other; its buttons close it with their
// results; its boxes and check boxes reach the logic; Enter never presses a button; the
// engine's windows of a run belong to it.
#include "design/ui/frmanchorcalc.h"

#include "enterkeys.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakehancalc.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/windowrect.h"
#include "screens_support.h"
#include "testsupport.h"
#include "boxtyping.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using anchorcalc::Box;
using designui::frmAnchorCalc;
using testsupport::u8;

namespace {

struct WindowRig {
    Design d;
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    int soilDialogs = 0;

    WindowRig()
    {
        d.AncEngine = anc;
        d.HanEngine = std::make_shared<Pavek16::FakeHanCalc>();
        d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
        ancrecords::ensureLists(d);
        AncDesignRecord& r = d.AncInput;
        r.setHorizontalSpacing(2.5f);
        r.setRows(3);
        r.setInclination(20.0f);
        r.setInclinationEnd(30.0f);
        r.setInclinationPitch(5.0f);
        r.setSlipGradient(25.0f);
        r.setPr(1, 260.0f);
        r.setTendonCount(1);
    }
    singlerun::SoilClassDialog soil()
    {
        return [this](int16_t&) {
            ++soilDialogs;
            return commands::SoilDialogAnswer::Cancelled;
        };
    }
};

QRect inWindow(QWidget* w, QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

} // namespace

TEST(FrmAnchorCalc, OpensAtItsSizeWithEveryControlInside)
{
    WindowRig r;
    frmAnchorCalc w(r.d, r.soil());
    whenShown<frmAnchorCalc>([](frmAnchorCalc* shown) {
        saveSnapshot(shown, QStringLiteral("frmAnchorCalc"));
        shown->cmdButton(0)->click();
    });
    EXPECT_EQ(w.ShowForm(), 0);
    EXPECT_EQ(w.windowTitle(), u8("アンカー工計算"));
    EXPECT_EQ(w.size(), QSize(px(11730), px(5865)));
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.cmdButton(3)->text(), u8("アンカー設定へ"));
    EXPECT_EQ(w.cmdButton(2)->text(), u8("計算"));
    EXPECT_EQ(w.cmdButton(1)->text(), u8("OK"));
    EXPECT_EQ(w.cmdButton(0)->text(), u8("キャンセル"));
    EXPECT_EQ(w.ChkTd()->text(), u8("設計アンカー力を指定"));
    EXPECT_EQ(w.ChkTate()->text(), u8("縦間隔を指定"));
    EXPECT_EQ(w.OptSakukou(0)->text(), u8("各アンカー鋼材の登録値"));
    EXPECT_EQ(w.OptSakukou(1)->text(), u8("固定値"));
    EXPECT_EQ(w.CmdFai()->text(), u8("参考値"));
    EXPECT_EQ(w.cmdButton(2)->geometry(), QRect(px(6600), px(5340), px(1605), px(375)));
    EXPECT_EQ(w.box(Box::Koubai)->displayFormat(), u8("#0.00"));
    EXPECT_EQ(w.box(Box::Koubai)->minValue(), -90);
    EXPECT_EQ(w.box(Box::Koubai)->size(), QSize(px(855), px(285)));

    w.show();
    QApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        w.grab().save(dir + QStringLiteral("/frmAnchorCalc.png"));
    QStringList captions;
    for (QLabel* l : w.findChildren<QLabel*>())
        captions << l->text();
    for (const char* c : {"設計アンカー力  Td ＝", "(kN/本)", "水平間隔", "a ＝", "縦間隔", "b ＝", "施工段数", "m ＝",
                          "(段)", "アンカー傾角", "α ＝", "～", "ピッチ", "すべり面勾配", "θ ＝", "(mm)"})
        EXPECT_TRUE(captions.contains(u8(c))) << c;

    std::vector<std::pair<QWidget*, QRect>> placed;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w) || c->isWindow())
            continue;
        const QRect rect = inWindow(c, &w);
        EXPECT_TRUE(w.rect().contains(rect)) << c->metaObject()->className() << " " << c->objectName().toStdString();
        if (qobject_cast<QLabel*>(c) || qobject_cast<NumberBox*>(c) || qobject_cast<QPushButton*>(c)
            || qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c))
            placed.emplace_back(c, rect);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            auto* a = qobject_cast<QLabel*>(placed[i].first);
            auto* b = qobject_cast<QLabel*>(placed[j].first);
            EXPECT_FALSE(placed[i].second.intersects(placed[j].second))
                << (a ? a->text().toStdString() : placed[i].first->objectName().toStdString()) << " / "
                << (b ? b->text().toStdString() : placed[j].first->objectName().toStdString());
        }
    for (QLabel* l : w.findChildren<QLabel*>())
        EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
}

// "キャンセル" keeps the record, "OK" stores what the boxes hold, "アンカー設定へ" stores and
// answers 1; no check runs for them.
TEST(FrmAnchorCalc, ButtonsCloseWithTheirResults)
{
    struct Case {
        int button;
        uint8_t result;
        bool stored;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {3, 1, true}};
    for (const Case& c : cases) {
        WindowRig r;
        msg::ScriptedMessages messages;
        frmAnchorCalc w(r.d, r.soil());
        whenShown<frmAnchorCalc>([&c](frmAnchorCalc* shown) {
            shown->box(Box::Dan)->setValue(7);
            shown->box(Box::SuiheiKankaku)->clear();
            shown->cmdButton(c.button)->click();
        });
        EXPECT_EQ(w.ShowForm(), c.result) << c.button;
        EXPECT_EQ(r.d.AncInput.rows(), c.stored ? 7 : 3) << c.button;
        EXPECT_EQ(r.d.AncInput.horizontalSpacing(), c.stored ? 0.0f : 2.5f) << c.button;
        EXPECT_TRUE(messages.calls().empty());
        EXPECT_EQ(r.anc->count("Calculate"), 0);
    }
}

// "計算" with a design the engine finishes at once: the engine's windows belong to this one,
// the window closes with 2. With a failed check it stays open.
TEST(FrmAnchorCalc, CalculateRunsTheEngineOwnedByTheWindow)
{
    WindowRig r;
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    r.anc->onRunCalculate = [](Ostrel16::FakeAncCalc& e, AncDesignRecord&, AncTendonResult&) { e.state = 5; };
    frmAnchorCalc w(r.d, r.soil());
    const QString path = dir.path() + QStringLiteral("/~AncMRes.tmp");
    w.commands().setInterchangePath(path);
    quintptr handle = 0;
    whenShown<frmAnchorCalc>([&](frmAnchorCalc* shown) {
        handle = static_cast<quintptr>(shown->winId());
        // No interchange file: the window stays open and says so.
        shown->cmdButton(2)->click();
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(messages.calls().size(), 1u);
        testsupport::writeFile(path, testsupport::fixture(QStringLiteral("ancmres/slope.tmp")));
        shown->cmdButton(2)->click();
    });
    EXPECT_EQ(w.ShowForm(), 2);
    EXPECT_EQ(r.anc->Run().owner(), handle);
    EXPECT_EQ(r.anc->count("Calculate"), 2);
    EXPECT_EQ(r.d.HanInput.td(), 567.4f);
}

// Typing, Delete and the check boxes reach the logic: the Delete key in θ leaves it unset; a
// prescribed design force enables its box and disables the range; the start angle fills the
// end angle and the pitch.
TEST(FrmAnchorCalc, BoxesAndCheckBoxesReachTheLogic)
{
    WindowRig r;
    msg::ScriptedMessages messages;
    frmAnchorCalc w(r.d, r.soil());
    whenShown<frmAnchorCalc>([](frmAnchorCalc* shown) {
        NumberBox* theta = shown->box(Box::Koubai);
        theta->setFocus();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(theta, &del);
        EXPECT_TRUE(theta->isEmpty());
        EXPECT_EQ(shown->inputs().values().theta, vb::kUnsetSingle);

        EXPECT_FALSE(shown->box(Box::Td)->isEnabled());
        shown->ChkTd()->click();
        EXPECT_TRUE(shown->box(Box::Td)->isEnabled());
        EXPECT_FALSE(shown->box(Box::AncKeikaku1)->isEnabled());
        EXPECT_FALSE(shown->box(Box::Koubai)->isEnabled());
        shown->box(Box::AncKeikaku0)->setValue(30);
        EXPECT_EQ(shown->box(Box::AncKeikaku1)->optionalValue(), std::optional<double>(30));
        EXPECT_EQ(shown->box(Box::AncKeikaku2)->optionalValue(), std::optional<double>(1));

        EXPECT_FALSE(shown->box(Box::Tate)->isEnabled());
        shown->ChkTate()->click();
        EXPECT_TRUE(shown->box(Box::Tate)->isEnabled());
        EXPECT_FALSE(shown->box(Box::Sakukou)->isEnabled());
        EXPECT_FALSE(shown->CmdFai()->isEnabled());
        shown->OptSakukou(1)->click();
        EXPECT_TRUE(shown->box(Box::Sakukou)->isEnabled());
        EXPECT_TRUE(shown->CmdFai()->isEnabled());
        EXPECT_TRUE(shown->LblSakukou()->isEnabled());
        shown->box(Box::Sakukou)->setValue(146);
        shown->cmdButton(1)->click();
    });
    EXPECT_EQ(w.ShowForm(), 0);
    const AncDesignRecord& s = r.d.AncInput;
    EXPECT_EQ(s.slipGradient(), vb::kUnsetSingle);
    EXPECT_EQ(s.tdSiteiFlag(), -1);
    EXPECT_EQ(s.inclinationEnd(), 30.0f);
    EXPECT_EQ(s.inclinationPitch(), 1.0f);
    EXPECT_EQ(s.verticalGiven(), -1);
    EXPECT_EQ(s.drillOption(), 1);
    EXPECT_EQ(s.fixedDrillDiameter(), 146);
}

// Enter in any input of the window presses no button: no run starts, nothing closes.
TEST(FrmAnchorCalc, EnterNeverPressesAButton)
{
    WindowRig r;
    msg::ScriptedMessages messages;
    frmAnchorCalc w(r.d, r.soil());
    QStringList pressed;
    whenShown<frmAnchorCalc>([&pressed](frmAnchorCalc* shown) {
        pressed = enterkeys::buttonsPressedByEnter(shown);
        shown->cmdButton(0)->click();
    });
    EXPECT_EQ(w.ShowForm(), 0);
    EXPECT_TRUE(pressed.isEmpty()) << pressed.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(r.anc->count("Calculate"), 0);
    EXPECT_TRUE(messages.calls().empty());
}

// A number above a box's range, or a text, typed into any box of the window and left: one
// message that names the box as the window's checks name it, with its range; the box keeps
// its value.
TEST(FrmAnchorCalc, ARefusedTextIsToldWithTheBoxsName)
{
    WindowRig r;
    frmAnchorCalc w(r.d, r.soil());
    const std::pair<Box, const char*> boxes[] = {
        {Box::Td, "設計アンカー力は0.1～9999.9の範囲で入力して下さい。"},
        {Box::SuiheiKankaku, "水平間隔は0.01～9.99の範囲で入力して下さい。"},
        {Box::Tate, "縦間隔は0.01～9.99の範囲で入力して下さい。"},
        {Box::Dan, "施工段数は1～99の範囲で入力して下さい。"},
        {Box::AncKeikaku0, "アンカー傾角の開始角は0.0～90.0の範囲で入力して下さい。"},
        {Box::AncKeikaku1, "アンカー傾角の終了角は0.0～90.0の範囲で入力して下さい。"},
        {Box::AncKeikaku2, "アンカー傾角のピッチは0.0～45.0の範囲で入力して下さい。"},
        {Box::Koubai, "すべり面勾配は-90.00～90.00の範囲で入力して下さい。"},
        {Box::Sakukou, "削孔径は1～999の範囲で入力して下さい。"},
    };
    whenShown<frmAnchorCalc>([&boxes](frmAnchorCalc* shown) {
        for (const auto& [which, told] : boxes) {
            for (const char* typed : {"99999", "abc"}) {
                SCOPED_TRACE(std::string(told) + " / " + typed);
                NumberBox* b = shown->box(which);
                msg::ScriptedMessages messages;
                const std::optional<double> before = b->optionalValue();
                boxtyping::TypeAndLeave(b, QString::fromLatin1(typed));
                ASSERT_EQ(messages.calls().size(), 1u);
                EXPECT_EQ(messages.calls()[0].text, u8(told));
                EXPECT_EQ(b->optionalValue(), before);
            }
        }
        shown->cmdButton(1)->click();
    });
    w.ShowForm();
}
