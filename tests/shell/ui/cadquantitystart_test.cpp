// The start in CAD hand-over mode with the program's own quantity conditions window: the file
// that the CAD program left in the program folder (CP932, CRLF, indented) is read, and the
// window opens showing its anchor types.
#include "../mainmenu_rig.h"

#include "data/suuryoujyouken.h"
#include "masterdb/basdb.h"
#include "platform/widgets/spreadgrid.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "shell/startup.h"
#include "shell/ui/programwindows.h"

#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(CadQuantityStart, TheQuantityWindowOpensWithTheFilesRows)
{
    shellrig::Rig r;
    QTemporaryDir noAssets;
    appfolder::setAssetsPath(noAssets.path());
    // The material lists of the window read the program folder's working tendon master.
    QDir().mkpath(r.prog() + QStringLiteral("TelvorData/AncDB00"));
    for (const QString& name : {basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile})
        ASSERT_TRUE(QFile::copy(QStringLiteral(TELVOR_FIXTURE_DIR "/quantity_master/") + name,
                                r.prog() + QStringLiteral("TelvorData/AncDB00/") + name));
    testsupport::writeFile(r.prog() + QStringLiteral("tmpVD5.XML"),
                           testsupport::fixture(QStringLiteral("links/suuryou_3rows.xml")));
    shell::InstalledWindows later = r.later;
    later.frmSuuryouJyouken = nullptr; // the program's own window
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);

    int rows = -1;
    QStringList names;
    QString caption;
    bool seen = false;
    std::function<void()> look = [&] {
        auto* w = qobject_cast<quantityui::frmSuuryouJyouken*>(QApplication::activeModalWidget());
        if (!w) {
            QTimer::singleShot(10, look);
            return;
        }
        seen = true;
        caption = w->windowTitle();
        rows = w->SprdAnchorInf->maxRows();
        for (int i = 1; i <= rows; ++i)
            names << w->SprdAnchorInf->text(quantity::ColName, i);
        w->CmdCancel->click();
    };
    QTimer::singleShot(0, look);
    ASSERT_TRUE(shell::StartProgram(r.d, r.s, windows, QStringLiteral("/VELDT5")));
    EXPECT_TRUE(seen);
    EXPECT_EQ(caption, QStringLiteral("数量計算の条件"));
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Ａタイプ"), QStringLiteral("Ｂタイプ"), QString()}));
    ASSERT_TRUE(r.d.SuuryouJyouken);
    EXPECT_EQ(r.d.SuuryouJyouken->AnctyouList()->count(), 3);
    // The search's methods (dbAncKensaku) are not in this folder and no default can be copied:
    // the start tells that alone, naming the file, and the window opens all the same.
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_TRUE(r.messages.calls()[0].text.startsWith(QStringLiteral("次のマスターデータベースを用意できませんでした。")));
    EXPECT_TRUE(r.messages.calls()[0].text.contains(basDB::kKensakuFile));
    appfolder::setAssetsPath({});
}
