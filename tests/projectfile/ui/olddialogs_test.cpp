// The two dialogs of the upgrades of older project files: their controls, their checks, and
// their answers reaching the upgrade of a loaded file.
#include "../old_support.h"

#include "platform/widgets/numberbox.h"
#include "projectfile/ui/bearingdialog.h"
#include "projectfile/ui/siconvdialog.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace pftest;
using projectfileui::frmInputShiji;
using projectfileui::frmSIConv;

// Runs `act` on the modal dialog of type D as soon as it is shown.
template <class D> void whenShown(std::function<void(D*)> act)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, timer, poll] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            act(d);
            return;
        }
        if (timer->elapsed() > 5000) {
            ADD_FAILURE() << "the dialog did not open";
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// With TELVOR_SNAPSHOT_DIR set, saves the window as <name>.png there to be looked at.
void saveSnapshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every visible child lies inside the dialog, and no two visible labels (or a label and an
// input control) overlap.
void checkPlacement(QDialog& dialog)
{
    dialog.show();
    QApplication::processEvents();
    const QRect inside = dialog.rect();
    std::vector<std::pair<QWidget*, QRect>> placed;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dialog) || w->isWindow())
            continue;
        const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << w->metaObject()->className() << " " << w->objectName().toStdString();
        if (qobject_cast<QLabel*>(w) || qobject_cast<NumberBox*>(w) || qobject_cast<QComboBox*>(w)
            || qobject_cast<QPushButton*>(w))
            placed.emplace_back(w, r);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[i].first->isAncestorOf(placed[j].first) || placed[j].first->isAncestorOf(placed[i].first))
                continue;
            EXPECT_FALSE(placed[i].second.intersects(placed[j].second))
                << placed[i].first->metaObject()->className() << " / " << placed[j].first->metaObject()->className()
                << " " << qobject_cast<QLabel*>(placed[i].first) << " " << qobject_cast<QLabel*>(placed[j].first);
        }
    // Each label shows its whole text.
    for (const auto& [w, r] : placed) {
        auto* l = qobject_cast<QLabel*>(w);
        if (l && l->textFormat() != Qt::RichText) {
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
        }
    }
}

TEST(OldDialogs, SiConversionDialogHasItsControlsAndRefusesNoChoice)
{
    msg::ScriptedMessages messages;
    frmSIConv dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("SI単位変換"));
    EXPECT_EQ(dialog.Label5_0->text(), QStringLiteral("「重力単位」→「SI単位」に変換します。"));
    EXPECT_EQ(dialog.Label5_1->text(), QStringLiteral("変換係数を選択して下さい。"));
    EXPECT_EQ(dialog.Label11->text(), QStringLiteral("変換係数　"));
    EXPECT_EQ(dialog.OKButton->text(), QStringLiteral("変換"));
    EXPECT_FALSE(dialog.cboCoef->isEditable());
    ASSERT_EQ(dialog.cboCoef->count(), 6);
    EXPECT_EQ(dialog.cboCoef->itemText(0), QStringLiteral(" 9.80665"));
    EXPECT_EQ(dialog.cboCoef->itemText(5), QStringLiteral("10"));
    EXPECT_EQ(dialog.cboCoef->currentIndex(), -1);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    checkPlacement(dialog);
    saveSnapshot(&dialog, QStringLiteral("frmSIConv"));

    dialog.OKButton_Click();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("係数が選択されていません。\r係数を選択してください。"));
    EXPECT_EQ(messages.calls()[0].title, QStringLiteral("係数エラー"));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbExclamation);
    EXPECT_TRUE(dialog.isVisible()); // stays open
    dialog.reject();                 // Escape does not close it either
    EXPECT_TRUE(dialog.isVisible());

    struct Case {
        int index;
        float factor;
    };
    for (const Case& c : {Case{0, 9.80665f}, Case{3, 9.81f}, Case{5, 10.0f}}) {
        frmSIConv chosen;
        chosen.show();
        chosen.cboCoef->setCurrentIndex(c.index);
        chosen.OKButton->click();
        EXPECT_EQ(chosen.result(), QDialog::Accepted);
        EXPECT_FALSE(chosen.isVisible());
        EXPECT_EQ(chosen.factor(), c.factor);
    }
}

TEST(OldDialogs, BearingDialogShowsIntegerPartsAndTheStoredValues)
{
    msg::ScriptedMessages messages;
    struct Case {
        float qa;
        float ql;
        int16_t type;
        bool limitShown;
    };
    for (const Case& c : {Case{150.5f, 10.5f, 3, false}, Case{150.5f, 10.5f, 5, true}, Case{-0.5f, 20.0f, 5, true}}) {
        frmInputShiji dialog;
        dialog.Form_Load(c.qa, c.ql, c.type);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("地盤支持力の再設定"));
        EXPECT_EQ(dialog.imNShiji->value(), std::floor(c.qa));
        EXPECT_EQ(dialog.imNGRASPShiji->value(), std::floor(c.ql));
        EXPECT_EQ(dialog.FrameGRASP->isVisibleTo(&dialog), c.limitShown);
        EXPECT_EQ(dialog.LblOLDValue->text(), projectfileui::storedBearingNote(c.qa));
        checkPlacement(dialog);
        if (c.limitShown)
            saveSnapshot(&dialog, QStringLiteral("frmInputShiji"));
    }
    EXPECT_EQ(projectfileui::storedBearingNote(150.5f),
              QStringLiteral("※ ファイルに保存されている値は 「150.5 kN/㎡ 」ですが、上の値に変更します。"));
    EXPECT_EQ(projectfileui::storedBearingNote(150.0f),
              QStringLiteral("※ ファイルに保存されている値は 「150.0 kN/㎡ 」ですが、上の値に変更します。"));
}

TEST(OldDialogs, BearingDialogClosesOnlyWithBothValues)
{
    msg::ScriptedMessages messages;
    frmInputShiji dialog;
    dialog.Form_Load(150.5f, 10.5f, 5);
    dialog.show();
    dialog.imNShiji->clear();
    dialog.OKButton_Click();
    dialog.imNShiji->setValue(151);
    dialog.imNGRASPShiji->clear();
    dialog.OKButton_Click();
    const QStringList shown = texts(messages);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("地盤の許容支持力が入力されていません。入力して下さい。"),
                                  QStringLiteral("地盤の限界支持力が入力されていません。入力して下さい。")}));
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    dialog.imNGRASPShiji->setValue(11);
    dialog.OKButton_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.allowable(), 151.0f);
    EXPECT_EQ(dialog.limit(), 11.0f);

    // A hidden limit row whose stored value was unset keeps that value.
    frmInputShiji hidden;
    hidden.Form_Load(150.5f, -1E+38f, 3);
    hidden.show();
    EXPECT_TRUE(hidden.imNGRASPShiji->isEmpty());
    hidden.OKButton_Click();
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(hidden.allowable(), 150.0f);
    EXPECT_EQ(hidden.limit(), -1E+38f);
}

TEST(OldDialogs, AnswersReachTheUpgradeOfALoadedFile)
{
    // The bearing dialog of a 4.00 file: 150.5 shown as 150, the user confirms 151.
    {
        EngineDesign e;
        msg::ScriptedMessages messages;
        projectfile::LoadHooks hooks;
        hooks.upgrades.askBearing = [](float& qa, float& ql, int16_t type) {
            whenShown<frmInputShiji>([](frmInputShiji* d) {
                EXPECT_EQ(d->imNShiji->value(), 150.0);
                d->imNShiji->setValue(151);
                d->OKButton->click();
            });
            frmInputShiji::ShowForm(qa, ql, type);
        };
        ASSERT_TRUE(loadBytes(e, oldFixture(QStringLiteral("v400")), messages, hooks).loaded);
        EXPECT_FLOAT_EQ(e.d.HanInput.qa(), 151.0f);
    }
    // The SI conversion of a gravitational-unit 2.02 file with the factor 10 chosen: qa 150
    // becomes 1500 kN/m².
    {
        EngineDesign e;
        msg::ScriptedMessages messages; // the conversion question answered Yes (its default)
        projectfile::LoadHooks hooks;
        hooks.upgrades.chooseSiFactor = [] {
            whenShown<frmSIConv>([](frmSIConv* d) {
                d->cboCoef->setCurrentIndex(5);
                d->OKButton->click();
            });
            return frmSIConv::ChooseFactor();
        };
        ASSERT_TRUE(loadBytes(e, oldFixture(QStringLiteral("v202_gravitational")), messages, hooks).loaded);
        EXPECT_EQ(e.d.UnitSystem, 1);
        EXPECT_FLOAT_EQ(e.d.HanInput.qa(), 1500.0f);
        EXPECT_EQ(e.d.DesignModified, -1);
    }
}

} // namespace
