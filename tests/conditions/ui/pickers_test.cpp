// The picker dialogs and the explanation dialogs of the conditions window.
#include "../conditions_rig.h"
#include "conditions/ui/autocal.h"
#include "conditions/ui/explanations.h"
#include "conditions/ui/pickers.h"
#include "platform/widgets/spreadgrid.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace condui;

namespace {

// Runs `act` on the dialog of the given name once it is the modal window.
void whenModal(const QString& name, std::function<void(QWidget*)> act)
{
    // The function object has to outlive whenModal, which returns before any dialog is open.
    // Callers therefore arm it first and then make the call that opens the dialog. That call
    // blocks until the dialog closes, so the polling runs inside the dialog's own event loop.
    auto poll = std::make_shared<std::function<void()>>();
    // The counter is shared because each timer shot receives a copy of the function. A plain int
    // captured by value would not carry the count from one try to the next.
    auto tries = std::make_shared<int>(0);
    *poll = [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == name) {
            // The action has to end by closing the dialog, through its own button or with close(),
            // or the call that opened it does not return.
            act(w);
            return;
        }
        // With 5 ms between tries, the wait ends after about 2.5 seconds. Closing whatever modal
        // window is there instead lets the blocked call return, so a wrong name shows as a failure
        // and not as a hanging run.
        if (++*tries > 500) {
            ADD_FAILURE() << "no dialog " << name.toStdString();
            if (w)
                w->close();
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

// Both numbers go in as the preset options and come back through the same references. ShowForm
// returns -1 after OK and 0 after the close box. The first run turns 2 and 0 into 5 and 1. The
// second clicks option 0 and closes the window, so 5 and 1 must still stand.
TEST(FrmH4, OkWritesBackAndTheCloseBoxDoesNot)
{
    int16_t formula = 2, limit = 0;
    whenModal(QStringLiteral("frmH4"), [](QWidget* w) {
        auto* d = static_cast<frmH4*>(w);
        EXPECT_TRUE(d->formulaOption(2)->isChecked());
        if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
            d->grab().save(dir + QStringLiteral("/frmH4.png"));
        d->formulaOption(5)->click();
        d->limitOption(1)->click();
        d->pressOk();
    });
    EXPECT_EQ(frmH4::ShowForm(nullptr, formula, limit), -1);
    EXPECT_EQ(formula, 5);
    EXPECT_EQ(limit, 1);
    whenModal(QStringLiteral("frmH4"), [](QWidget* w) {
        static_cast<frmH4*>(w)->formulaOption(0)->click();
        w->close(); // the close box
    });
    EXPECT_EQ(frmH4::ShowForm(nullptr, formula, limit), 0);
    EXPECT_EQ(formula, 5);
    EXPECT_EQ(limit, 1);
}

// The result is -1 when a row was assigned and 0 when the window was closed. The diameter is
// passed by reference and is written on assignment, here 0 becoming 146 from the fourth row.
TEST(FrmHosokuSakukou, AssignGivesTheRowsDiameterAndCancelReturns0)
{
    int32_t diameter = 0;
    whenModal(QStringLiteral("frmHosokuSakukou"), [](QWidget* w) {
        auto* d = static_cast<frmHosokuSakukou*>(w);
        EXPECT_EQ(d->grid()->headerText(1, 1), QStringLiteral("削孔径 (mm)"));
        if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
            d->grab().save(dir + QStringLiteral("/frmHosokuSakukou.png"));
        // Grid cells are addressed column first, then row, so this is column 1 of row 4.
        d->grid()->setActiveCell(1, 4);
        d->assign();
    });
    EXPECT_EQ(frmHosokuSakukou::ShowForm(nullptr, diameter), -1);
    EXPECT_EQ(diameter, 146);
    // The kept diameter is the caller's: nothing of an earlier use stays behind in the
    // program, and a cancelled window gives the caller's value back.
    for (int32_t kept : {0, 115}) {
        // Closing must leave both an empty value (0) and one already chosen (115) untouched. A
        // value remembered from the 146 assigned above would show up here.
        whenModal(QStringLiteral("frmHosokuSakukou"), [](QWidget* w) { w->close(); });
        diameter = kept;
        EXPECT_EQ(frmHosokuSakukou::ShowForm(nullptr, diameter), 0);
        EXPECT_EQ(diameter, kept);
    }
}

TEST(DlgSelectPlate, ListsEveryRegisteredSpecificationOrNone)
{
    condtest::Rig rig;
    rig.addTendon(2, 5, 1, QStringLiteral("工法B"), QStringLiteral("規格B"));
    // A plate kind named by the strength of its concrete, as the shipped master writes it.
    rig.anc->scriptTendon(3, 6, 1, QStringLiteral("18N/mm2"), QStringLiteral("工法C"), QStringLiteral("規格C"));
    rig.addTendon(3, 6, 1, QStringLiteral("工法C"), QStringLiteral("規格C"));
    // The dialog lists three rows although two were added above. The added ones stand in rows 2
    // and 3, behind the one the rig already holds.
    DlgSelectPlate dialog(rig.d.AncInput, rig.anc.get());
    ASSERT_EQ(dialog.grid()->maxRows(), 3);
    const QString headings[3] = {QStringLiteral("工法名"), QStringLiteral("規格名"), QStringLiteral("プレート種別")};
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(dialog.grid()->headerText(c, 1), headings[c - 1]) << c;
    EXPECT_EQ(dialog.grid()->text(1, 2), QStringLiteral("工法B"));
    EXPECT_EQ(dialog.grid()->text(2, 2), QStringLiteral("規格B"));
    EXPECT_EQ(dialog.grid()->text(3, 2), QStringLiteral("プレート"));
    // The name was scripted with a plain 2 and is expected with a superscript one, so the text in
    // the grid is not the stored text. Code that looks a plate up by name must not take it from
    // this cell.
    EXPECT_EQ(dialog.grid()->text(3, 3), QStringLiteral("18N/mm²")); // as the reports print the unit
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty()) {
        dialog.show();
        QApplication::processEvents();
        dialog.grab().save(dir + QStringLiteral("/DlgSelectPlate.png"));
    }
    // A record without registered specifications gives a grid of zero rows and no error.
    AncDesignRecord empty;
    DlgSelectPlate none(empty, rig.anc.get());
    EXPECT_EQ(none.grid()->maxRows(), 0);
}

TEST(Explanations, EachOpensWithItsCaptionAndACloseButton)
{
    const std::pair<Explanation, QString> all[] = {
        {Explanation::HosokuKakudo, QStringLiteral("すべり面勾配について")},
        {Explanation::PriorityTa, QStringLiteral("配置方法について")},
        {Explanation::NoneHaichi, QStringLiteral("反力体の配置判定を無視する場合について")},
        {Explanation::AncToritukekaku, QStringLiteral("反力体とアンカー取付角(δ)について")},
        {Explanation::TdLimit, QStringLiteral("設計アンカー力の制限について")},
        {Explanation::HosokuDlg, QStringLiteral("必要抑止力について")},
        {Explanation::HosokuJyogaikukan, QStringLiteral("除外区間と制限区間の違いについて")},
        {Explanation::HaitiLen, QStringLiteral("鉄筋の配置長")},
        {Explanation::SounyuYotyou, QStringLiteral("定着地盤の挿入余裕長について")},
        {Explanation::Gaiyou, QStringLiteral("プログラム概要")}};
    // Each kind is built without being run as a modal window, so no whenModal is needed here. The
    // close button is found by its object name, which must therefore stay the same in every
    // explanation. Being the default button, it also answers the Enter key.
    for (const auto& [kind, caption] : all) {
        auto dialog = MakeExplanation(kind);
        EXPECT_EQ(dialog->windowTitle(), caption);
        auto* close = dialog->findChild<QPushButton*>(QStringLiteral("CmdClose"));
        ASSERT_NE(close, nullptr) << caption.toStdString();
        EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
        EXPECT_TRUE(close->isDefault());
        // With TELVOR_SNAPSHOT_DIR set, each dialog is saved there to be looked at.
        if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty()) {
            // The pending events are processed before the grab so that the layout and the first
            // painting are done.
            dialog->adjustSize();
            dialog->show();
            QApplication::processEvents();
            dialog->grab().save(dir + QStringLiteral("/%1.png").arg(dialog->objectName()));
        }
    }
}

TEST(Explanations, FixedFormulasAreShownByteForByte)
{
    // The texts of all labels are joined with line breaks. A formula split over two labels would
    // therefore not be found by contains().
    auto texts = [](Explanation kind) {
        QStringList all;
        auto dialog = MakeExplanation(kind);
        for (QLabel* l : dialog->findChildren<QLabel*>())
            all << l->text();
        return all.join(QLatin1Char('\n'));
    };
    // The signs are part of what is checked: this formula uses full-width signs, while the two
    // below use the mathematical minus. Retyping them with ASCII characters makes the test fail.
    EXPECT_TRUE(texts(Explanation::HaitiLen).contains(QStringLiteral("鉄筋の配置長 ＝ 梁幅 － 芯かぶり × 2 ＋ 鉄筋径")));
    const QString pr = texts(Explanation::HosokuDlg);
    EXPECT_TRUE(pr.contains(QStringLiteral("Pr = PFs・ΣT − ΣS")));
    EXPECT_TRUE(pr.contains(QStringLiteral("Pr = ΣT − ΣS / PFs")));
}

// The caller passes top before left, in twips at 15 to the pixel, while QPoint takes x first. Left
// 600 / 15 = 40 and top 300 / 15 = 20 give the point (40, 20).
TEST(Explanations, RequiredForceNoteOpensWhereTheCallerSays)
{
    whenModal(QStringLiteral("frmHosokuDlg"), [](QWidget* w) {
        EXPECT_EQ(w->pos(), QPoint(40, 20));
        w->close();
    });
    float top = 300, left = 600;
    frmHosokuDlg_ShowForm(nullptr, top, left);
}

// The conditions window opens the note on Pr below its "解説" button: window top + 1500 + button
// top, window left + 400 + button left, in twips.
TEST(Explanations, RequiredForceNoteOfTheConditionsWindowOpensBelowItsButton)
{
    condtest::Rig rig;
    Auto_Cal w(rig.d);
    w.move(100, 50);
    w.show();
    // The button's place is read after the window is shown and its events are handled, since the
    // layout may still move it before that.
    QApplication::processEvents();
    auto* button = w.findChild<QPushButton*>(QStringLiteral("DkFlatBtnPr"));
    ASSERT_NE(button, nullptr);
    // The sum is divided as a float and then cut to whole pixels. For a window at x = 100 the left
    // part is (1500 + 400) / 15 = 126.67, so the note opens at 126 plus the button's x. Rounding
    // to the nearest pixel would give 127 and fail.
    const QPoint expected(static_cast<int>((w.x() * 15 + 400 + button->x() * 15) / 15.0f),
                          static_cast<int>((w.y() * 15 + 1500 + button->y() * 15) / 15.0f));
    QPoint shown;
    whenModal(QStringLiteral("frmHosokuDlg"), [&shown](QWidget* dialog) {
        shown = dialog->pos();
        dialog->close();
    });
    // The click returns after the dialog has closed, so the captured position is filled in before
    // it is compared.
    button->click();
    EXPECT_EQ(shown, expected);
}

// Sized to their contents as they open, the explanations keep each formula on one line and
// the help page keeps room to be read.
TEST(Explanations, FormulasStayOnOneLineAndTheHelpPageHasRoom)
{
    const std::pair<Explanation, QString> formulas[] = {
        {Explanation::HosokuDlg, QStringLiteral("① PFs = (ΣS + Pr) / ΣT　より　Pr = PFs・ΣT − ΣS")},
        {Explanation::HosokuDlg, QStringLiteral("② PFs = ΣS / (ΣT − Pr)　より　Pr = ΣT − ΣS / PFs")},
        {Explanation::HaitiLen, QStringLiteral("鉄筋の配置長 ＝ 梁幅 － 芯かぶり × 2 ＋ 鉄筋径")},
    };
    for (const auto& [kind, formula] : formulas) {
        auto dialog = MakeExplanation(kind);
        dialog->adjustSize();
        dialog->show();
        QApplication::processEvents();
        QLabel* shown = nullptr;
        // The label must hold exactly the formula and nothing else, because its height and width
        // are measured below.
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->text() == formula)
                shown = l;
        ASSERT_NE(shown, nullptr) << formula.toStdString();
        // Less than two line spacings in height means the text was not wrapped. The width check
        // that follows makes sure the single line is not cut off either.
        EXPECT_LT(shown->height(), 2 * shown->fontMetrics().lineSpacing()) << formula.toStdString();
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(formula), shown->width()) << formula.toStdString();
    }
    auto help = MakeExplanation(Explanation::PriorityTa);
    help->adjustSize();
    // The page is looked up as a plain QWidget, so the test does not depend on which widget class
    // shows it.
    auto* browser = help->findChild<QWidget*>(QStringLiteral("WebBrowser1"));
    ASSERT_NE(browser, nullptr);
    EXPECT_GE(browser->width(), 600);
    EXPECT_GE(browser->height(), 420);
}

} // namespace
