// The quantity conditions window on the offscreen platform: it opens at its size with every
// control inside, hands typed cells and the Delete key to its model, and commits only on OK.
#include "quantity/ui/frmsuuryoujyouken.h"

#include <QFocusEvent>

#include "data/suuryoujyouken.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"

#include "../../platform/widgets/widgettest_support.h"
#include "../quantitymaster_support.h"
#include "enterkeys.h"
#include "keyboard.h"
#include "screens_support.h"
#include "windowtidy.h"

#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "links/suuryouxml.h"
#include "boxtyping.h"

#include <gtest/gtest.h>

#include <algorithm>

using quantity::Box;

namespace {

std::shared_ptr<CDataSuuryouJyouken> conditions(int rows)
{
    auto c = std::make_shared<CDataSuuryouJyouken>();
    c->setYotyou(1.5);
    c->setLa(4.5);
    for (int i = 1; i <= rows; ++i) {
        auto item = c->AnctyouList()->AddNew();
        item->setAncName(QStringLiteral("T%1").arg(i));
        item->setAncHonsuu(static_cast<int16_t>(i));
        item->setHanPlateAtusa(0.3);
        item->setSakukouList(std::make_shared<const SakukouLengths>(std::array<double, 5>{10, -1E+308, -1E+308, -1E+308, 2}));
    }
    return c;
}

// A slot folder of the test's own, so the window never meets another program's slot.
quantity::MailslotOptions slotIn(const QTemporaryDir& dir)
{
    quantity::MailslotOptions o;
    o.Folder = dir.path();
    o.LocalAddress = [] { return QString(); };
    return o;
}

} // namespace

TEST(FrmSuuryouJyouken, OpensAtItsSizeWithEveryControlInside)
{
    Design d;
    QTemporaryDir dir;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    auto data = conditions(3);
    w.Form_Load(*data);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("数量計算の条件"));
    EXPECT_LE(w.frameGeometry().width(), 1366);
    EXPECT_LE(w.frameGeometry().height(), 768);
    testsupport::expectTidyWindow(&w);
    saveSnapshot(&w, QStringLiteral("frmSuuryouJyouken"));
    EXPECT_EQ(w.SprdAnchorInf->maxRows(), 3);
    EXPECT_EQ(w.SprdAnchorInf->text(1, 2), QStringLiteral("T2"));
    EXPECT_EQ(w.SprdAnchorInf->text(3, 1), QStringLiteral("13.8")); // 12.3 + 1.5
    EXPECT_EQ(w.SprdAnchorInf->headerText(3, 1), QStringLiteral("アンカー1本当たり数量　(m/本)"));
    EXPECT_EQ(w.LblSouHonsuu->text(), QStringLiteral("6"));
    EXPECT_FALSE(w.txtMessage->isVisible());
    // Enter in a box, a list or the grid presses no button.
    EXPECT_EQ(enterkeys::buttonsPressedByEnter(&w), QStringList());
    w.Form_Unload(data);
}

TEST(FrmSuuryouJyouken, TheStandardsBoxShowsTheLongestStandardWhole)
{
    Design d;
    QTemporaryDir dir;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    // The longest standard name of the shipped master, in the box's own font.
    QComboBox probe;
    probe.setFont(w.CmbKikaku->font());
    probe.addItem(QStringLiteral("簡易防食（カプラー継手）"));
    EXPECT_GE(w.CmbKikaku->width(), probe.sizeHint().width());
    // The nominal name's label and box follow it on the row.
    const QList<QLabel*> labels = w.Frame1->findChildren<QLabel*>();
    const auto yobina = std::find_if(labels.begin(), labels.end(),
                                     [](QLabel* l) { return l->text() == QStringLiteral("呼び名"); });
    ASSERT_NE(yobina, labels.end());
    EXPECT_GT((*yobina)->x(), w.CmbKikaku->geometry().right());
    EXPECT_GT(w.CmbYobina->x(), (*yobina)->geometry().right());
    EXPECT_LE(w.CmbYobina->geometry().right(), w.Frame1->width());
}

TEST(FrmSuuryouJyouken, TypedCellsAndTheDeleteKeyReachTheModel)
{
    Design d;
    QTemporaryDir dir;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    auto data = conditions(2);
    w.Form_Load(*data);
    w.show();
    SpreadGrid& g = *w.SprdAnchorInf;
    ASSERT_TRUE(typeIntoCell(g, quantity::ColHonsuu, 2, QStringLiteral("40")));
    EXPECT_EQ(w.form().grid.text(quantity::ColHonsuu, 2), QStringLiteral("40"));
    EXPECT_EQ(w.LblSouHonsuu->text(), QStringLiteral("41"));

    // Delete on a block empties its unlocked cells in the model; the derived cells stay.
    g.setSelection(1, 1, 2, 2);
    keyClick(&g, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(w.form().grid.text(quantity::ColName, 1), QString());
    EXPECT_EQ(w.form().grid.text(quantity::ColHonsuu, 2), QString());
    EXPECT_EQ(g.text(quantity::ColHonsuu, 2), QString());
    EXPECT_EQ(w.LblSouHonsuu->text(), QString());

    // The Delete key in a number box empties the form's box.
    NumberBox* yotyou = w.boxes[static_cast<size_t>(Box::Yotyou)];
    ASSERT_TRUE(giveFocus(*yotyou));
    keyClick(yotyou, Qt::Key_Delete);
    EXPECT_EQ(w.form().box(Box::Yotyou), QString());
    w.Form_Unload(data);
}

// Name Tab count Enter, row after row, as an engineer types the anchor types: each row gets its
// own name and count, and Enter in the last row stays there.
TEST(FrmSuuryouJyouken, NameTabCountEnterFillsOneRowAfterAnother)
{
    Design d;
    QTemporaryDir dir;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    auto data = conditions(3);
    w.Form_Load(*data);
    SpreadGrid& g = *w.SprdAnchorInf;
    ASSERT_TRUE(giveFocus(g));
    g.setActiveCell(quantity::ColName, 1);
    QApplication::processEvents();
    ASSERT_TRUE(keyboard::type(QStringLiteral("A1\t4\nB2\t5\nC3\t6\n")));
    QStringList rows;
    for (int r = 1; r <= 3; ++r)
        rows << w.form().grid.text(quantity::ColName, r) + QLatin1Char('/') + w.form().grid.text(quantity::ColHonsuu, r);
    EXPECT_EQ(rows, (QStringList{"A1/4", "B2/5", "C3/6"}));
    EXPECT_EQ(w.LblSouHonsuu->text(), QStringLiteral("15"));
    EXPECT_EQ(g.activeRow(), 3); // the last row: Enter stays
    EXPECT_TRUE(w.isVisible());
    w.Form_Unload(data);
}

TEST(FrmSuuryouJyouken, OkHandsBackCancelDoesNot)
{
    for (bool ok : {true, false}) {
        Design d;
        QTemporaryDir dir;
        quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
        auto data = conditions(1);
        const auto before = data;
        QTimer::singleShot(0, &w, [&w, ok] {
            w.boxes[static_cast<size_t>(Box::Td)]->setText(QStringLiteral("321.0"));
            (ok ? w.CmdOK : w.CmdCancel)->click();
        });
        w.ShowForm(data);
        if (ok) {
            EXPECT_NE(data, before);
            EXPECT_FLOAT_EQ(data->Td(), 321.0f);
        } else {
            EXPECT_EQ(data, before);
            EXPECT_EQ(data->Td(), -1E+38f);
        }
        EXPECT_FALSE(w.Timer1->isActive());
    }
}

TEST(FrmSuuryouJyouken, ReceiptFillsTheWindowAndAHeldSlotShowsTheNotice)
{
    // The material lists read the working tendon master of a program folder.
    quantitytest::MasterFolder master;
    ASSERT_TRUE(master.ok);
    msg::ScriptedMessages messages;
    Design d;
    QTemporaryDir dir;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    auto data = conditions(1);
    w.Form_Load(*data);
    w.show();
    w.timerTick();
    ASSERT_TRUE(w.receiver());
    ASSERT_TRUE(w.receiver()->IsOpen());
    EXPECT_EQ(w.form().MailslotOpen, -1);
    EXPECT_FALSE(w.txtMessage->isVisible());

    const QString file = dir.filePath(QStringLiteral("q.xml"));
    testsupport::writeFile(file, testsupport::fixture(QStringLiteral("links/suuryou_3rows.xml")));
    QString reason;
    ASSERT_TRUE(quantity::SendMailslotData(w.receiver()->SocketPath(),
                                           quantity::EncodeMailslotMessage(QStringLiteral("x"), file), &reason))
        << reason.toStdString();
    w.timerTick();
    // The receipt says that the file arrived.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, ConectXML::SuuryouXmlArrivedText(file, 3));
    EXPECT_EQ(w.SprdAnchorInf->maxRows(), 3);
    EXPECT_EQ(w.SprdAnchorInf->text(quantity::ColName, 1), QStringLiteral("Ａタイプ"));
    EXPECT_EQ(w.boxes[static_cast<size_t>(Box::Yotyou)]->text(), QStringLiteral("1.500"));
    w.Form_Unload(data);

    // A second window while the first one holds the slot: the notice shows.
    quantityui::frmSuuryouJyouken first(d, nullptr, slotIn(dir));
    quantityui::frmSuuryouJyouken second(d, nullptr, slotIn(dir));
    first.Form_Load(*data);
    second.Form_Load(*data);
    second.show();
    first.timerTick();
    second.timerTick();
    EXPECT_TRUE(first.receiver()->IsOpen());
    EXPECT_FALSE(second.receiver()->IsOpen());
    EXPECT_TRUE(second.txtMessage->isVisible());
    EXPECT_EQ(second.txtMessage->toPlainText(), QStringLiteral("[VELDT5からの受信不可]"));
    first.Form_Unload(data);
    second.Form_Unload(data);
}

TEST(FrmSuuryouJyouken, NoTickRunsWhileAReceiptShowsItsMessage)
{
    Design d;
    QTemporaryDir dir;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    auto data = conditions(2);
    w.Form_Load(*data);
    w.show();
    ASSERT_TRUE(w.Timer1->isActive());
    w.timerTick();
    ASSERT_TRUE(w.receiver() && w.receiver()->IsOpen());
    const QString file = dir.filePath(QStringLiteral("broken.xml"));
    testsupport::writeFile(file, testsupport::fixture(QStringLiteral("links/suuryou_missing_child.xml")));
    QString reason;
    ASSERT_TRUE(quantity::SendMailslotData(w.receiver()->SocketPath(),
                                           quantity::EncodeMailslotMessage(QStringLiteral("x"), file), &reason));
    std::vector<bool> timerDuringMessage;
    const msg::Presenter previous = msg::setPresenter([&](const msg::Request&) {
        timerDuringMessage.push_back(w.Timer1->isActive());
        return int(msg::vbOK);
    });
    w.timerTick();
    msg::setPresenter(previous);
    EXPECT_EQ(timerDuringMessage, std::vector<bool>{false});
    EXPECT_TRUE(w.Timer1->isActive()); // running again after the tick
    // Nothing of the broken file reached the window.
    EXPECT_EQ(w.SprdAnchorInf->maxRows(), 2);
    EXPECT_EQ(w.SprdAnchorInf->text(quantity::ColName, 1), QStringLiteral("T1"));
    w.Form_Unload(data);
}

// "数量計算について" names a manual page that is not part of the program: the button says so in
// one message, as the help menu's web entries do, and the window stays as it was.
TEST(FrmSuuryouJyouken, TheManualPageButtonSaysThePageIsNotPartOfTheProgram)
{
    Design d;
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    auto data = conditions(1);
    QTimer::singleShot(0, &w, [&w] {
        w.DkFlatBtnSuuryouWeb->click();
        w.CmdCancel->click();
    });
    const size_t before = messages.calls().size();
    w.ShowForm(data);
    // The messages of the opening (no master in this folder) aside, the button's one.
    std::vector<msg::Request> said;
    for (const msg::Request& m : messages.calls())
        if (m.text.contains(QStringLiteral("数量計算について")))
            said.push_back(m);
    ASSERT_EQ(said.size(), 1u) << before;
    EXPECT_EQ(said[0].text, QStringLiteral("数量計算についてのページは、このプログラムに含まれていません。"));
    EXPECT_EQ(said[0].icon(), msg::vbInformation);
}

// A number the anchor grid does not take, typed or pasted, is told with the cell's name; the
// cell keeps what it held.
TEST(FrmSuuryouJyouken, ANumberTheGridRefusesIsToldWithItsCell)
{
    Design d;
    QTemporaryDir dir;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    auto data = conditions(2);
    w.Form_Load(*data);
    w.show();
    SpreadGrid& g = *w.SprdAnchorInf;
    const QString count = QStringLiteral("本数 (本/式)");
    msg::ScriptedMessages messages;
    ASSERT_TRUE(typeIntoCell(g, quantity::ColHonsuu, 2, QStringLiteral("99999")));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, count + QStringLiteral("の2行目「99999」は0～999の範囲で入力して下さい。"));
    EXPECT_EQ(w.form().grid.text(quantity::ColHonsuu, 2), QStringLiteral("2"));

    messages.clear();
    g.setSelection(quantity::ColHonsuu, 1, quantity::ColHonsuu, 1);
    g.pasteText(QStringLiteral("abc\txyz"));
    QApplication::processEvents();
    ASSERT_FALSE(messages.calls().empty());
    EXPECT_TRUE(messages.calls()[0].text.startsWith(count + QStringLiteral("の1行目「abc」は数値ではありません。")))
        << messages.calls()[0].text.toStdString();
    EXPECT_EQ(w.form().grid.text(quantity::ColHonsuu, 1), QStringLiteral("1"));
    w.Form_Unload(data);
}

// Every number box of the window, given a text it refuses and left: one message that names the
// box by its caption.
TEST(FrmSuuryouJyouken, ARefusedBoxIsToldWithItsCaption)
{
    Design d;
    QTemporaryDir dir;
    quantityui::frmSuuryouJyouken w(d, nullptr, slotIn(dir));
    auto data = conditions(1);
    w.Form_Load(*data);
    w.show();
    QStringList named;
    for (NumberBox* b : w.boxes) {
        SCOPED_TRACE(b->objectName().toStdString());
        msg::ScriptedMessages messages;
        boxtyping::TypeAndLeave(b, QStringLiteral("abc"));
        ASSERT_EQ(messages.calls().size(), 1u);
        const QString& m = messages.calls()[0].text;
        named << m.left(m.indexOf(QStringLiteral("は")));
    }
    EXPECT_EQ(named, QStringList({QStringLiteral("設計荷重"), QStringLiteral("緊張余長"), QStringLiteral("アンカー体長"),
                                  QStringLiteral("削孔径"), QStringLiteral("プレート辺長"), QStringLiteral("プレート厚さ"),
                                  QStringLiteral("エキステンションキット"), QStringLiteral("芯抜き閉塞長"),
                                  QStringLiteral("アンカー体拘束具長"), QStringLiteral("ロス率"),
                                  QStringLiteral("ボーリングマシン移設"), QStringLiteral("足場工")}));
    w.Form_Unload(data);
}
