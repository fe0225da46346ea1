// The dialog "アンカータイプの統合" (quantityui::DlgSuuryouTougou), offscreen, and the merge
// through it.
#include "quantity/ui/dlgsuuryoutougou.h"
#include "data/suuryoujyouken.h"
#include "enterkeys.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/windowrect.h"
#include "quantity/suuryouform.h"
#include "quantity/ui/rowdialogs.h"
#include "testsupport.h"
#include "windowtidy.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

using quantityui::DlgSuuryouTougou;
using testsupport::u8;

// The merge dialog shows the selected rows above and the merged row below, and its answer tells
// the caller whether to carry out the merge. This helper queues an action that runs once the
// blocking dialog is visible, so it has to be called before the dialog is opened, and the action
// has to close the dialog. The tests build the two lists by hand to check the grids and the
// answers, then run a real merge through the hook of the conditions window. The dialog itself
// changes neither list; the grid of the conditions window is replaced only after a confirmation.
void whenTougouShown(std::function<void(DlgSuuryouTougou&)> act)
{
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* d = qobject_cast<DlgSuuryouTougou*>(w); d && d->isVisible()) {
                act(*d);
                return;
            }
        }
    });
}

// The new item already belongs to the list when it is returned, so the setters fill the entry in
// place. Each row gets its own lengths object and shares none with another row.
void addRow(CDataAncTyouList& list, const QString& name, int16_t count, double plate,
            const std::array<double, 5>& lengths, const QString& bikou)
{
    auto item = list.AddNew();
    item->setAncName(name);
    item->setAncHonsuu(count);
    item->setHanPlateAtusa(plate);
    item->setSakukouList(std::make_shared<SakukouLengths>(lengths));
    item->setBikou(bikou);
}

// An unset length shows as an empty cell, not as 0.
constexpr double U = vb::kUnsetDouble;

// The merged row is written by hand as the weighted average of the two source rows. The first soil
// is (1 × 5.2 + 3 × 9.7) / 4 = 8.575, shown as 8.6. The second is 4.5 / 4 = 1.125, shown as 1.1,
// with the unset length of row B counted as zero.
struct Lists {
    CDataAncTyouList source;
    CDataAncTyouList merged;
    Lists()
    {
        addRow(source, "A", 1, 0.3, {5.2, 4.5, U, U, U}, "ra");
        addRow(source, "B", 3, 0.3, {9.7, U, U, U, U}, "rb");
        addRow(merged, "A", 4, 0.3, {8.6, 1.1, U, U, U}, "ra");
    }
};

QStringList gridRow(SpreadGrid& g, int row)
{
    QStringList out;
    // Data columns count from 1; column 0 holds the row's heading.
    for (int c = 1; c <= 12; ++c)
        out << g.text(c, row);
    return out;
}

TEST(MergeDialog, OpensWithBothGridsFilled)
{
    Lists lists;
    // The full length is passed in as text and appears unchanged in column 3 of every row.
    DlgSuuryouTougou dlg(QStringLiteral("11.25"), lists.source, lists.merged);
    dlg.show();
    QApplication::processEvents();
    if (const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !dir.isEmpty())
        dlg.grab().save(dir + QStringLiteral("/DlgSuuryouTougou.png"));
    EXPECT_EQ(dlg.windowTitle(), u8("アンカータイプの統合"));
    EXPECT_EQ(dlg.size(), QSize(px(12585), px(5235)));
    EXPECT_EQ(dlg.Label1[2]->text(), u8("【選択データ】"));
    EXPECT_EQ(dlg.Label2->text(), u8("↓"));
    EXPECT_EQ(dlg.Label1[1]->text(),
              u8("※反力体等厚さ(m)および各削孔土質(m)は、本数を重みとした加重平均値となります。"));
    EXPECT_EQ(dlg.OKButton->text(), u8("統合"));
    EXPECT_EQ(dlg.CancelButton->text(), u8("キャンセル"));
    EXPECT_EQ(dlg.SprdList->geometry(), QRect(px(180), px(480), px(12165), px(3255)));
    EXPECT_EQ(dlg.SprdAnchorInf->geometry(), QRect(px(180), px(4080), px(11895), px(315)));

    ASSERT_EQ(dlg.SprdList->maxRows(), 2);
    ASSERT_EQ(dlg.SprdList->maxCols(), 12);
    // The derived cells can be followed from the input: 5.2 + 4.5 = 9.7 is the drilled length, and
    // with the plate's 0.3 the anchor length is 10.0.
    EXPECT_EQ(gridRow(*dlg.SprdList, 1),
              (QStringList{"A", "1", "11.25", "10.0", "0.3", "9.7", "5.2", "4.5", "", "", "", "ra"}));
    EXPECT_EQ(gridRow(*dlg.SprdList, 2),
              (QStringList{"B", "3", "11.25", "10.0", "0.3", "9.7", "9.7", "", "", "", "", "rb"}));
    ASSERT_EQ(dlg.SprdAnchorInf->maxRows(), 1);
    EXPECT_EQ(gridRow(*dlg.SprdAnchorInf, 1),
              (QStringList{"A", "4", "11.25", "10.0", "0.3", "9.7", "8.6", "1.1", "", "", "", "ra"}));
    EXPECT_EQ(dlg.SprdAnchorInf->text(0, 1), u8("統合後"));

    EXPECT_EQ(dlg.SprdList->headerText(1, 1), u8("アンカータイプ\n呼び名"));
    EXPECT_EQ(dlg.SprdList->headerText(3, 1), u8("アンカー1本当たり数量　(m/本)"));
    EXPECT_EQ(dlg.SprdList->headerText(4, 2), u8("アンカー長\n(m)"));
    EXPECT_EQ(dlg.SprdList->headerText(7, 2), u8("削孔土質 (m)"));
    EXPECT_EQ(dlg.SprdList->headerText(9, 3), u8("玉石\n混り土"));
    EXPECT_EQ(dlg.SprdList->headerText(12, 1), u8("備考"));
    // Columns 3, 4 and 6 hold the full, anchor and drilled lengths, which follow from other values
    // and so are locked against typing.
    for (int c : {3, 4, 6})
        EXPECT_TRUE(dlg.SprdList->isLocked(c, 1)) << c;
    for (int c : {1, 2, 5, 7, 11, 12})
        EXPECT_FALSE(dlg.SprdAnchorInf->isLocked(c, 1)) << c;

    testsupport::expectTidyWindow(&dlg);
    // Unlike in the naming dialog, Enter presses no button here, so ending a cell entry with it
    // cannot confirm the merge.
    EXPECT_EQ(enterkeys::buttonsPressedByEnter(&dlg), QStringList());
}

TEST(MergeDialog, OnlyTheMergeButtonConfirmsAndNeitherListChanges)
{
    struct Case {
        const char* what;
        std::function<void(DlgSuuryouTougou&)> act;
        int16_t result;
    };
    // The last case types 9 into the merged row's count before closing. The count of 4 checked
    // below shows that the typing does not reach the caller's list.
    const Case cases[] = {
        {"統合", [](DlgSuuryouTougou& d) { d.OKButton->click(); }, -1},
        {"キャンセル", [](DlgSuuryouTougou& d) { d.CancelButton->click(); }, 0},
        {"typing, then the close box",
         [](DlgSuuryouTougou& d) {
             d.SprdAnchorInf->setText(2, 1, QStringLiteral("9"));
             d.close();
         },
         0},
    };
    for (const Case& c : cases) {
        Lists lists;
        whenTougouShown(c.act);
        EXPECT_EQ(DlgSuuryouTougou::ShowForm(QStringLiteral("11.3"), lists.source, lists.merged), c.result) << c.what;
        // The counts are fatal checks because the lines below read items by position, counting
        // from 1.
        ASSERT_EQ(lists.source.count(), 2) << c.what;
        ASSERT_EQ(lists.merged.count(), 1) << c.what;
        EXPECT_EQ(lists.merged.item(1)->AncHonsuu(), 4) << c.what;
        EXPECT_EQ(lists.source.item(2)->AncName(), QStringLiteral("B")) << c.what;
    }
}

// The installed hook opens this dialog from the merge of the conditions window; "統合"
// replaces the block, "キャンセル" leaves the grid.
TEST(MergeDialog, InstalledHookConfirmsTheMerge)
{
    for (const bool confirm : {true, false}) {
        QWidget owner;
        quantity::SuuryouForm form;
        form.WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
        form.box(quantity::Box::Yotyou) = QStringLiteral("1.5");
        quantity::AncGrid& g = form.grid;
        g.setRowCount(2);
        // Both rows have the same full length: 9.7 + 0.3 + 1.5 and 9.3 + 0.7 + 1.5 are each 11.5.
        const char* rows[2][4] = {{"A", "3", "0.3", "9.7"}, {"B", "1", "0.7", "9.3"}};
        for (int r = 1; r <= 2; ++r) {
            g.setText(quantity::ColName, r, QString::fromUtf8(rows[r - 1][0]));
            g.setText(quantity::ColHonsuu, r, QString::fromUtf8(rows[r - 1][1]));
            g.setText(quantity::ColPlate, r, QString::fromUtf8(rows[r - 1][2]));
            g.setText(quantity::ColSoil1, r, QString::fromUtf8(rows[r - 1][3]));
        }
        // The derived lengths have to be in the grid before the merge reads the rows.
        quantity::RecalcAnchorRows(form);
        // The selection covers columns 1 to 14 of rows 1 and 2, so the merge takes both rows as
        // its block.
        g.setSelection({1, 1, 14, 2});
        quantityui::InstallRowDialogs(form, &owner);
        ASSERT_TRUE(form.hooks.showTougou);
        QStringList shownMerged;
        // Capturing by reference is fine here, because the action runs inside the merge call below
        // while these variables still exist.
        whenTougouShown([&](DlgSuuryouTougou& d) {
            // The row is read before the click, while the dialog is still open.
            shownMerged = gridRow(*d.SprdAnchorInf, 1);
            (confirm ? d.OKButton : d.CancelButton)->click();
        });
        msg::ScriptedMessages messages;
        quantity::MergeAncTyou(form);
        EXPECT_TRUE(messages.calls().empty());
        // The averages are weighted 3 to 1: the plate is (0.9 + 0.7) / 4 = 0.4 and the soil (29.1
        // + 9.3) / 4 = 9.6. Together they give 10.0, and the 1.5 on top makes 11.5.
        EXPECT_EQ(shownMerged, (QStringList{"A", "4", "11.5", "10.0", "0.4", "9.6", "9.6", "", "", "", "", ""}));
        EXPECT_EQ(g.rowCount(), confirm ? 1 : 2);
        // Row 1 shows the outcome either way: the summed count 3 + 1 = 4 after a merge, or its own
        // 3 after a cancel.
        EXPECT_EQ(g.text(quantity::ColHonsuu, 1), confirm ? QStringLiteral("4") : QStringLiteral("3"));
    }
}

} // namespace
