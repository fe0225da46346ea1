// The start in CAD hand-over mode ("/VELDT5"): the quantity-condition file that the CAD
// program left in the program folder fills the design's quantity conditions before the
// quantity window opens; no file is no error, a broken file says so and changes nothing.
#include "../../shell/mainmenu_rig.h"

#include "data/suuryoujyouken.h"
#include "model/design.h"
#include "shell/startup.h"
#include "shell/ui/programwindows.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

QByteArray linksFixture(const char* name)
{
    return testsupport::fixture(QStringLiteral("links/") + QString::fromUtf8(name));
}

} // namespace

TEST(CadHandOverStart, TheProgramFoldersFileFillsTheConditionsBeforeTheWindowOpens)
{
    struct Case {
        const char* file; // null: no file in the program folder
        int rows;         // anchor types after the start
        size_t messages;
    };
    const Case cases[] = {{"suuryou_3rows.xml", 3, 0}, {nullptr, 0, 0}, {"suuryou_missing_child.xml", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        shellrig::Rig r;
        QTemporaryDir noAssets;
        appfolder::setAssetsPath(noAssets.path());
        if (c.file)
            testsupport::writeFile(r.prog() + QStringLiteral("tmpVD5.XML"), linksFixture(c.file));
        shellui::ProgramWindows windows(r.d, r.s, r.files, r.later);
        ASSERT_TRUE(shell::StartProgram(r.d, r.s, windows, QStringLiteral("/VELDT5")));
        ASSERT_TRUE(windows.mainWindow());
        EXPECT_TRUE(windows.mainWindow()->isVisible());
        ASSERT_TRUE(r.d.SuuryouJyouken);
        EXPECT_EQ(r.d.SuuryouJyouken->AnctyouList()->count(), c.rows);
        if (c.rows == 3) {
            EXPECT_EQ(r.d.SuuryouJyouken->AnctyouList()->item(1)->AncName(), QStringLiteral("Ａタイプ"));
            EXPECT_EQ(r.d.SuuryouJyouken->yotyou(), 1.5);
            EXPECT_EQ(r.d.SuuryouJyouken->kouzai(), QStringLiteral("ＰＣ鋼より線"));
        }
        // The CAD program gives no site conditions: the window opens on the cost settings'
        // choices, as a hand-over of a design does, never on empty lists.
        const CDataSuuryouJyouken& q = *r.d.SuuryouJyouken;
        const GaisanSettings& cost = r.d.CostSettings;
        EXPECT_EQ(q.Sakukoutype(), cost.drillingKind());
        EXPECT_EQ(q.KumitateType(), cost.assemblyKind());
        EXPECT_EQ(q.TeityakuMethodType(), cost.anchorageMethod());
        EXPECT_EQ(q.IsDaiza(), cost.pedestalOn() == -1 ? 0 : 1);
        for (int16_t v : {q.Sakukoutype(), q.KumitateType(), q.TeityakuMethodType(), q.IsDaiza()})
            EXPECT_GE(v, 0);
        // The rig's program folder holds no master database and no default can be copied: the
        // start tells that first, and then what the read of the file says.
        ASSERT_EQ(r.messages.calls().size(), c.messages + 1);
        EXPECT_TRUE(r.messages.calls()[0].text.startsWith(QStringLiteral("次のマスターデータベースを用意できませんでした。")));
        if (c.messages) {
            EXPECT_TRUE(r.messages.calls()[1].text.contains(QStringLiteral("TAMAISHI がありません。")));
        }
        EXPECT_TRUE(r.saw("Quantity")); // the quantity window opened after the read
        appfolder::setAssetsPath({});
    }
}
