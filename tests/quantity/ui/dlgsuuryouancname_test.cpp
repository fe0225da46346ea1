// The dialog "アンカータイプ呼び名の一括入力" (quantityui::DlgSuuryouAncName), offscreen, and the
// bulk naming through it.
#include "quantity/ui/dlgsuuryouancname.h"
#include "data/suuryoujyouken.h"
#include "enterkeys.h"
#include "platform/widgets/textbox.h"
#include "platform/windowrect.h"
#include "quantity/suuryouform.h"
#include "quantity/ui/rowdialogs.h"
#include "testsupport.h"
#include "windowtidy.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using quantityui::DlgSuuryouAncName;
using testsupport::u8;

// The tests reach the dialog in three ways: built directly for its look and its label, through its
// own blocking call for the answer, and through the hook of the conditions window. The blocking
// call does not return until the dialog closes, so this helper has to be called first. Its zero
// timer fires inside the dialog's event loop, finds the visible dialog among the top-level windows
// and runs the given action on it. That action has to close the dialog, or the blocking call never
// comes back.
void whenShown(std::function<void(DlgSuuryouAncName&)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<DlgSuuryouAncName*>(w); d && d->isVisible()) {
                act(*d);
                return;
            }
        }
    });
}

TEST(AncNameDialog, OpensWithTheCallersChoiceAtItsSize)
{
    DlgSuuryouAncName dlg(1, u8(" タイプ"));
    dlg.show();
    // Pending show and layout events are handled here, so that the picture and the sizes below
    // come from the finished window.
    QApplication::processEvents();
    // A picture is saved only when the variable names a folder; a normal run writes nothing.
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        dlg.grab().save(dir + QStringLiteral("/DlgSuuryouAncName.png"));
    EXPECT_EQ(dlg.windowTitle(), u8("アンカータイプ呼び名の一括入力"));
    EXPECT_EQ(dlg.size(), QSize(px(5400), px(2430)));
    // The button's index is also the basis value: 1 is the full length and 0 the anchor length.
    EXPECT_EQ(dlg.OptDispType[1]->text(), u8("全長（テンドン長）"));
    EXPECT_EQ(dlg.OptDispType[0]->text(), u8("アンカー長"));
    EXPECT_TRUE(dlg.OptDispType[1]->isChecked());
    EXPECT_FALSE(dlg.OptDispType[0]->isChecked());
    EXPECT_EQ(dlg.Frame1->title(), u8("アンカータイプ呼び名"));
    EXPECT_EQ(dlg.LbLName->text(), u8("全長(テンドン長)"));
    EXPECT_EQ(dlg.Label1->text(), u8("＋"));
    EXPECT_EQ(dlg.imTAddString->text(), u8(" タイプ"));
    EXPECT_EQ(dlg.imTAddString->parentWidget(), dlg.Frame1);
    EXPECT_EQ(dlg.OKButton->text(), u8("一括入力"));
    EXPECT_EQ(dlg.CancelButton->text(), u8("キャンセル"));
    EXPECT_EQ(dlg.OKButton->geometry(), QRect(px(2640), px(1950), px(1215), px(375)));
    EXPECT_EQ(dlg.CancelButton->geometry(), QRect(px(4020), px(1950), px(1215), px(375)));
    // The answer is 0 until a button sets it, which is why the close box counts as a cancel.
    EXPECT_EQ(dlg.result(), 0);
    testsupport::expectTidyWindow(&dlg);
    // Enter in the name box or on an option presses "一括入力", which closes the dialog.
    dlg.show();
    const QStringList pressed = enterkeys::buttonsPressedByEnter(&dlg);
    // The size check is fatal because the next line reads the first entry.
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_TRUE(pressed[0].startsWith(u8("一括入力 ← "))) << pressed[0].toStdString();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), -1); // the dialog's answer for 一括入力
}

TEST(AncNameDialog, OptionButtonsSwitchTheBasisLabel)
{
    DlgSuuryouAncName dlg(0, QString());
    EXPECT_TRUE(dlg.OptDispType[0]->isChecked());
    EXPECT_EQ(dlg.LbLName->text(), u8("アンカー長"));
    // The option is clicked, not just checked by code, so the test takes the same path as a user.
    dlg.OptDispType[1]->click();
    EXPECT_EQ(dlg.basis(), 1);
    EXPECT_EQ(dlg.LbLName->text(), u8("全長(テンドン長)"));
    dlg.OptDispType[0]->click();
    EXPECT_EQ(dlg.basis(), 0);
    EXPECT_EQ(dlg.LbLName->text(), u8("アンカー長"));
}

// What ShowForm hands back after each way of closing.
TEST(AncNameDialog, ShowFormWritesBackBasisAndSuffix)
{
    // The result is -1 for the bulk input button and 0 for any other way out. The basis and the
    // suffix are what the caller's variables should hold afterwards.
    struct Case {
        const char* what;
        std::function<void(DlgSuuryouAncName&)> act;
        int16_t result;
        int16_t basis;
        QString suffix;
    };
    const Case cases[] = {
        {"anchor length and a new suffix",
         [](DlgSuuryouAncName& d) {
             d.OptDispType[0]->click();
             d.imTAddString->setText(QStringLiteral("-A"));
             d.OKButton->click();
         },
         -1, 0, QStringLiteral("-A")},
        {"an empty suffix is allowed",
         [](DlgSuuryouAncName& d) {
             d.imTAddString->setText(QString());
             d.OKButton->click();
         },
         -1, 1, QString()},
        {"cancel: the option chosen comes back, the typed suffix does not",
         [](DlgSuuryouAncName& d) {
             d.OptDispType[0]->click();
             d.imTAddString->setText(QStringLiteral("-B"));
             d.CancelButton->click();
         },
         0, 0, u8(" タイプ")},
        {"the close box", [](DlgSuuryouAncName& d) { d.close(); }, 0, 1, u8(" タイプ")},
    };
    for (const Case& c : cases) {
        // Both variables go in as the opening choice and come back changed, so they are set anew
        // for each case. On cancel only the basis is written back: 1 becomes 0, while the suffix
        // keeps its old text.
        int16_t basis = 1;
        QString suffix = u8(" タイプ");
        whenShown(c.act);
        EXPECT_EQ(DlgSuuryouAncName::ShowForm(basis, suffix), c.result) << c.what;
        EXPECT_EQ(basis, c.basis) << c.what;
        EXPECT_EQ(suffix, c.suffix) << c.what;
    }
}

// The installed hook opens this dialog from the bulk naming of the conditions window.
TEST(AncNameDialog, InstalledHookNamesTheRows)
{
    // The owner is declared before the form, so it is destroyed after it.
    QWidget owner;
    quantity::SuuryouForm form;
    form.WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
    form.box(quantity::Box::Yotyou) = QStringLiteral("1.25");
    form.grid.setText(quantity::ColPlate, 1, QStringLiteral("0.3"));
    form.grid.setText(quantity::ColSoil1, 1, QStringLiteral("12.0"));
    // The lengths have to be calculated before the naming reads them. Here 1.25 + 0.3 + 12.0 gives
    // 13.55, the number in the expected name.
    quantity::RecalcAnchorRows(form);
    quantityui::InstallRowDialogs(form, &owner);
    ASSERT_TRUE(form.hooks.showAncName);
    whenShown([](DlgSuuryouAncName& d) {
        // The window's first offer is the full length, so pressing the button without a change
        // names the row by 13.55 and not by the anchor length of 12.3.
        EXPECT_TRUE(d.OptDispType[1]->isChecked());
        d.OKButton->click();
    });
    quantity::CmbSetAncName(form);
    EXPECT_EQ(form.grid.text(quantity::ColName, 1), u8("13.55m タイプ"));
}

} // namespace
