// The reaction-body settings screen on real records and objects.
#include "engines/reaction/sectiontablemodel.h"
#include "engines/reaction/ui/gammagrid.h"
#include "engines/reaction/ui/sectiontablewidget.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"

#include "hanscreens_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Pavek16;
using Pavek16::ui::SettingsDialog;

namespace {

// The dialog is built on these four objects and writes its values into them on confirmation, so
// the tests read them afterwards. Declare the fixture before the dialog: locals are destroyed in
// reverse order, so the objects then outlive the screen that works on them.
struct Fixture {
    HanDesignRecord han = validFrameRecord();
    HanAuxRecord aux;
    SeinouKeisuu seinou;
    Uragome uragome;
};

// Looks a widget up by object name and by type, so a renamed control, or one changed to another
// widget class, shows up here.
template <class T> T* child(QWidget& w, const char* name)
{
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because the fatal gtest macros work only in functions that return
    // void. The name is streamed so that the output says which widget was not found.
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Picks the type by the code kept as item data, not by row, so the order of the list may change.
// Changing the index emits the combo box signal, which lets the dialog react as it does to a
// user's choice.
void chooseTypeCode(SettingsDialog& dlg, int code)
{
    auto* cmb = child<QComboBox>(dlg, "cmbType");
    cmb->setCurrentIndex(cmb->findData(code));
}

TEST(SettingsDialog, OpensOnTheRecord)
{
    Fixture fx;
    // Flags in the records use -1 for yes; this is what makes chkBearing open checked below.
    fx.han.setQaFlag(-1);
    fx.han.setQa(250.0f);
    SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("反力体設定"));
    EXPECT_EQ(child<QComboBox>(dlg, "cmbType")->currentText(), QStringLiteral("現場打コンクリートのり枠工"));
    EXPECT_EQ(child<QComboBox>(dlg, "cmbMaterial")->currentText(), QStringLiteral("コンクリート"));
    EXPECT_DOUBLE_EQ(child<NumberBox>(dlg, "imnSubgrade")->value(), 3.0);
    EXPECT_TRUE(child<QCheckBox>(dlg, "chkBearing")->isChecked());
    EXPECT_DOUBLE_EQ(child<NumberBox>(dlg, "imnQa")->value(), 250.0);
    EXPECT_TRUE(child<NumberBox>(dlg, "imnQu")->isEnabled() == false); // RC plates only
    // The record comes with design method 1, which shows the allowable-stress tab. Method 0 would
    // show the limit-state tab in its place.
    EXPECT_TRUE(dlg.tabs()->isTabVisible(SettingsDialog::TabAllowable));
    EXPECT_FALSE(dlg.tabs()->isTabVisible(SettingsDialog::TabLimitState));
    EXPECT_FALSE(dlg.tabs()->isTabVisible(SettingsDialog::TabBackfill));
    EXPECT_FALSE(dlg.tabs()->isTabVisible(SettingsDialog::TabSections)); // no frames given
}

TEST(SettingsDialog, OkStoresTheChangedValues)
{
    Fixture fx;
    SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome);
    // 5.2 and 180.5 go from a double in the box to a float in the record. 5.2 has no exact binary
    // form, hence the float comparison below, while 3.0 and 250.0 in the test above can be
    // compared as doubles.
    child<NumberBox>(dlg, "imnSubgrade")->setValue(5.2);
    child<QCheckBox>(dlg, "chkBearing")->setChecked(true);
    child<NumberBox>(dlg, "imnQa")->setValue(180.5);
    clickButton(dlg, "cmdOK");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // An answer of -1 means confirmed and 0 means cancelled. Plain OK leaves the next step at
    // None; only the step buttons name one.
    EXPECT_EQ(dlg.answer(), -1);
    EXPECT_EQ(dlg.nextStep(), NextStep::None);
    EXPECT_FLOAT_EQ(fx.han.subgradeReaction(), 5.2f);
    EXPECT_EQ(fx.han.qaFlag(), -1);
    EXPECT_FLOAT_EQ(fx.han.qa(), 180.5f);
}

TEST(SettingsDialog, CancelLeavesEverythingAsItWas)
{
    Fixture fx;
    // The copies are taken before the dialog is built, so a change made by merely opening the
    // screen would be noticed too.
    const HanDesignRecord before = fx.han;
    const HanAuxRecord auxBefore = fx.aux;
    SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome);
    chooseTypeCode(dlg, 7);
    child<QCheckBox>(dlg, "chkBackfill")->setChecked(true);
    child<NumberBox>(dlg, "imnSubgrade")->setValue(1);
    // By now the type, the backfill box and a number differ from the records. The edits have to
    // live in the dialog alone until confirmation, or the comparisons below fail.
    clickButton(dlg, "cmdCancel");
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.answer(), 0);
    EXPECT_EQ(dlg.nextStep(), NextStep::None);
    EXPECT_TRUE(fx.han == before);
    EXPECT_TRUE(fx.aux == auxBefore);
    EXPECT_EQ(fx.uragome.UseBackfill(), 0);
}

TEST(SettingsDialog, NextStepButtonsConfirmAndNameTheStep)
{
    struct Case {
        const char* button;
        int16_t step;
    };
    for (const Case c : {Case{"cmdCalc", NextStep::Calculate}, Case{"cmdAuto", NextStep::AutoDesign}}) {
        // A fresh record and dialog for each button, so that the second pass cannot succeed on the
        // 8.0 stored by the first.
        Fixture fx;
        SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome);
        // The changed stress shows that a step button stores the form like OK does and does not
        // merely close the screen.
        child<NumberBox>(dlg, "imnSigmaCa")->setValue(8.0);
        clickButton(dlg, c.button);
        EXPECT_EQ(dlg.answer(), -1) << c.button;
        EXPECT_EQ(dlg.nextStep(), c.step) << c.button;
        EXPECT_FLOAT_EQ(fx.han.allowableCompression(), 8.0f) << c.button;
    }
}

TEST(SettingsDialog, AMissingValueIsReportedAndNothingIsStored)
{
    Fixture fx;
    const HanDesignRecord before = fx.han;
    // Has to exist before confirm() is called, since the checks below read the reported message
    // from its calls().
    msg::ScriptedMessages script;
    SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome);
    // A valid change made next to the missing value. It must not reach the record either: the
    // whole form is checked before anything is stored.
    child<NumberBox>(dlg, "imnSubgrade")->setValue(4.0);
    child<NumberBox>(dlg, "imnBeamE")->clear();
    EXPECT_FALSE(dlg.confirm(NextStep::Calculate));
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral("梁の弾力係数が入力されていません。入力して下さい。"));
    EXPECT_EQ(script.calls()[0].title, QStringLiteral("入力条件エラー"));
    EXPECT_EQ(script.calls()[0].icon(), msg::vbInformation);
    EXPECT_EQ(dlg.answer(), 0);
    EXPECT_EQ(dlg.tabs()->currentIndex(), SettingsDialog::TabGround);
    EXPECT_TRUE(fx.han == before);

    // The same dialog goes on after the refusal. Only the missing value is filled in, and the 4.0
    // typed earlier is still there to be stored.
    child<NumberBox>(dlg, "imnBeamE")->setValue(2.4);
    EXPECT_TRUE(dlg.confirm(NextStep::Calculate));
    EXPECT_FLOAT_EQ(fx.han.subgradeReaction(), 4.0f);
    EXPECT_EQ(dlg.nextStep(), NextStep::Calculate);
}

TEST(SettingsDialog, ATypeShowsTheTabsItNeeds)
{
    Fixture fx;
    SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome);
    // Type 16 is a bought product: it is chosen by shape, so the design method and the subgrade
    // value are disabled and the backfill tab appears.
    chooseTypeCode(dlg, 16);
    EXPECT_FALSE(dlg.tabs()->isTabVisible(SettingsDialog::TabAllowable));
    EXPECT_TRUE(dlg.tabs()->isTabVisible(SettingsDialog::TabBackfill));
    EXPECT_FALSE(child<QComboBox>(dlg, "cmbMethod")->isEnabled());
    EXPECT_FALSE(child<NumberBox>(dlg, "imnSubgrade")->isEnabled());
    EXPECT_EQ(child<QComboBox>(dlg, "cmbShape")->count(), 2);

    chooseTypeCode(dlg, HanTypeCode::FrameSprayed);
    auto* method = child<QComboBox>(dlg, "cmbMethod");
    EXPECT_TRUE(method->isEnabled());
    // Works only after the frame type has been chosen, as the method box is disabled for type 16.
    // Data 0 is the limit-state method, which swaps the two stress tabs.
    method->setCurrentIndex(method->findData(0));
    EXPECT_TRUE(dlg.tabs()->isTabVisible(SettingsDialog::TabLimitState));
    EXPECT_FALSE(dlg.tabs()->isTabVisible(SettingsDialog::TabAllowable));
    // A sprayed frame can be of concrete or of mortar.
    EXPECT_EQ(child<QComboBox>(dlg, "cmbMaterial")->count(), 2);
}

TEST(SettingsDialog, AProductWithBackfillIsStored)
{
    Fixture fx;
    SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome);
    chooseTypeCode(dlg, 7);
    auto* shape = child<QComboBox>(dlg, "cmbShape");
    // The type must be chosen first, because the shapes offered depend on it. findData gives -1
    // for a code not in the list, which would leave no shape selected.
    shape->setCurrentIndex(shape->findData(1));
    child<QCheckBox>(dlg, "chkBackfill")->setChecked(true);
    auto* cls = child<QComboBox>(dlg, "cmbClass");
    cls->setCurrentIndex(cls->findData(4));
    child<QCheckBox>(dlg, "chkHeadOffset")->setChecked(true);
    clickButton(dlg, "cmdOK");
    // Fatal, since the stored values mean nothing if the confirmation was refused.
    ASSERT_EQ(dlg.answer(), -1);
    EXPECT_EQ(fx.han.hanTypeIndex(), 7);
    EXPECT_EQ(fx.han.shapeCode7(), 1);
    EXPECT_EQ(fx.han.hanName(), QStringLiteral("樹脂受圧板(セミスクエア)"));
    EXPECT_EQ(fx.uragome.UseBackfill(), -1);
    EXPECT_EQ(fx.uragome.BackfillThicknessClass(), 4);
    // The ticked head offset gives -1 here. The separate choice of entering its height was not
    // made, so the next value stays 0.
    EXPECT_EQ(fx.uragome.BackfillValue6(), -1);
    EXPECT_EQ(fx.uragome.BackfillValue7(), 0);
}

TEST(SettingsDialog, LimitStateValuesGoToThePerformanceCoefficients)
{
    Fixture fx;
    // Set before the dialog is built, so that it opens with the limit-state tab already visible.
    fx.han.setDesignMethod(0);
    // Fills the coefficients completely first. The cell emptied below is then the only thing
    // missing, and exactly one message can be expected.
    SettingsForm complete = completeForm();
    storeSeinou(complete.seinou, fx.seinou);
    storeGamma(complete.gamma, *fx.seinou.GammaKeisuu());
    msg::ScriptedMessages script;
    SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome);
    ASSERT_TRUE(dlg.tabs()->isTabVisible(SettingsDialog::TabLimitState));

    auto* gamma = dlg.findChild<ui::GammaGrid*>();
    ASSERT_NE(gamma, nullptr);
    // The column comes first and the row second: this is row 11, the one activeRow() must give
    // after the refusal, when the dialog has moved to the missing cell.
    gamma->grid()->setText(1, 11, QString()); // 作用係数 γf, ultimate
    EXPECT_FALSE(dlg.confirm(NextStep::None));
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text,
              QStringLiteral("安全係数（作用係数 γf 終局限界）が入力されていません。入力して下さい。"));
    EXPECT_EQ(gamma->grid()->activeRow(), 11);

    gamma->grid()->setText(1, 11, QStringLiteral("1.2"));
    child<NumberBox>(dlg, "imnFck")->setValue(27);
    EXPECT_TRUE(dlg.confirm(NextStep::None));
    // The text typed into the grid arrives as a number in the coefficient object, and the strength
    // goes to the performance object, not to the design record.
    EXPECT_FLOAT_EQ(fx.seinou.GammaKeisuu()->Gamma6(1), 1.2f);
    EXPECT_FLOAT_EQ(fx.seinou.DesignStrength(), 27.0f);
    EXPECT_EQ(fx.han.designMethod(), 0);
}

// Builds a site frame with a single section that passes the section checks, which the OK case
// below relies on. The pointer is shared, so a test sees what the dialog writes into the frame.
GenbaFramePtr frameWithOneSection()
{
    auto f = std::make_shared<GenbaFrame>();
    auto d = std::make_shared<Danmen>();
    d->setExamined(-1);
    d->setSectionValue1(300);
    d->setSectionValue2(300);
    d->setSectionValue3(2);
    d->setSectionReal1(60);
    d->setSectionReal2(240);
    d->TekkinRange()->setRebarValue1(2);
    d->TekkinRange()->setRebarValue2(6);
    d->TekkinRange()->setRebarValue3(4);
    d->StirrupRange()->setStirrupValue1(0);
    f->DanmenList()->Add(d);
    f->DanmenCommon()->setCommonValue1(60);
    f->DanmenCommon()->setCommonValue2(40);
    f->DanmenCommon()->setCommonValue3(40);
    return f;
}

TEST(SettingsDialog, TheSiteFrameChangesOnOkOnly)
{
    // The same edit is made in both passes; only the button differs. Cancel must leave the height
    // at 300, while OK must store 450.
    for (bool ok : {false, true}) {
        Fixture fx;
        GenbaFramePtr frame = frameWithOneSection();
        // Passing a frame is what makes the sections tab visible; the fixtures without one open
        // with it hidden.
        SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome, frame);
        ASSERT_TRUE(dlg.tabs()->isTabVisible(SettingsDialog::TabSections));
        auto* sections = dlg.findChild<ui::SectionTableWidget*>();
        ASSERT_NE(sections, nullptr);
        // Grid columns lie one above the column numbers of the table model, hence the + 1. Row 1
        // is the first section, as Item() of the list also counts from 1.
        sections->grid()->setText(ColHeight + 1, 1, QStringLiteral("450"));
        clickButton(dlg, ok ? "cmdOK" : "cmdCancel");
        EXPECT_EQ(frame->DanmenList()->Item(1)->SectionValue2(), ok ? 450 : 300);
    }
}

TEST(SettingsDialog, ABadSectionStopsTheConfirmation)
{
    Fixture fx;
    const HanDesignRecord before = fx.han;
    GenbaFramePtr frame = frameWithOneSection();
    msg::ScriptedMessages script;
    SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome, frame);
    auto* sections = dlg.findChild<ui::SectionTableWidget*>();
    // Takes the only section out of the examination, so none is left to examine. The frame itself
    // keeps its -1, because the edit stays in the grid.
    sections->grid()->setText(ColExamined + 1, 1, QStringLiteral("0"));
    EXPECT_FALSE(dlg.confirm(NextStep::None));
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral("検討する断面が選択されていません。1つ以上選択して下さい。"));
    EXPECT_EQ(dlg.tabs()->currentIndex(), SettingsDialog::TabSections);
    EXPECT_TRUE(fx.han == before);
    EXPECT_EQ(frame->DanmenList()->Item(1)->Examined(), -1);

    // A product hides the sections: they are neither checked nor changed.
    chooseTypeCode(dlg, 7);
    EXPECT_FALSE(dlg.tabs()->isTabVisible(SettingsDialog::TabSections));
    // The grid still holds the 0 that was refused above, so this passes only if the section check
    // is skipped for the product.
    EXPECT_TRUE(dlg.confirm(NextStep::None));
}

TEST(SettingsDialog, UnitCaptionsFollowTheRecordUnits)
{
    for (bool si : {true, false}) {
        Fixture fx;
        SettingsDialog dlg(fx.han, fx.aux, fx.seinou, fx.uragome, nullptr, si);
        QStringList texts;
        // The search goes through the whole widget tree, so captions on hidden tabs are collected
        // too.
        for (QLabel* l : dlg.findChildren<QLabel*>())
            texts << l->text();
        // contains() on the list compares whole strings, so the caption must match exactly,
        // brackets included.
        EXPECT_EQ(texts.contains(QStringLiteral("(kN/m2)")), si);
        EXPECT_EQ(texts.contains(QStringLiteral("(tf/m2)")), !si);
        EXPECT_EQ(texts.contains(QStringLiteral("(kgf/cm2)")), !si);
        // Stresses in N/mm², as the reports and the other windows write them (the limit-state
        // values are in N/mm² in either unit system).
        EXPECT_TRUE(texts.contains(QStringLiteral("(N/mm²)")));
        EXPECT_EQ(texts.contains(QStringLiteral("(×10^4 N/mm²)")), si);
        // filter() looks for part of a text, so one label with a plain 2 after N/mm is enough to
        // fail. The (kN/m2) caption does not match, having a single m.
        EXPECT_TRUE(texts.filter(QStringLiteral("N/mm2")).isEmpty()) << texts.filter(QStringLiteral("N/mm2")).join(QLatin1Char(' ')).toStdString();
    }
}

TEST(SettingsDialog, RunPlacesTheScreenAndAnswers)
{
    Fixture fx;
    // A start value that the expected step replaces, so the check below shows that run() really
    // wrote it.
    int16_t next = -5;
    // Set up before run(), which returns only after the dialog has been closed.
    whenModal([](QDialog& d) { clickButton(d, "cmdAuto"); });
    const int16_t answer =
        SettingsDialog::run(fx.han, fx.aux, fx.seinou, fx.uragome, nullptr, true, {}, 1500, 1500, 9000, 12000, next);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(next, NextStep::AutoDesign);

    whenModal([](QDialog& d) { d.reject(); }); // the close box
    // next still holds AutoDesign from the first call. Closing the screen must set it back to
    // None, or the caller would start a design nobody asked for.
    EXPECT_EQ(SettingsDialog::run(fx.han, fx.aux, fx.seinou, fx.uragome, nullptr, true, {}, 0, 0, 0, 0, next), 0);
    EXPECT_EQ(next, NextStep::None);
}

} // namespace
