// The reference, help, cost and master-file menus of the main window: which engine screen
// an entry opens and with what, the check of the cost data files first, the design marked
// changed, the restores of default files, and the manual hint.
#include "mainmenu_rig.h"

#include "fillholder.h"
#include "testsupport.h"

#include "masterdb/basdb.h"
#include "shell/settingsfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace shellrig;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

std::vector<std::string> costScreens(const Rig& r)
{
    std::vector<std::string> out;
    for (const auto& c : r.cost->calls)
        if (c.name.find("Dialog") != std::string::npos)
            out.push_back(c.name + (c.name == "TankaDialog" ? " " + std::to_string(c.value) : ""));
    return out;
}

} // namespace

// The cost menus' screens edit the cost engine's own files, not the design: opened and closed,
// they leave the design unmarked (a save would write what it wrote before).
TEST(Menus, CostEntriesCheckTheirFileFirstAndMarkNothingOfTheDesign)
{
    struct Case {
        const char* name;
        std::function<void(shell::MainMenuLogic&)> click;
        bool productivity; // the file the entry checks
        const char* screen;
    };
    const std::vector<Case> cases = {
        {"national ministry productivity", [](auto& m) { m.OpenBugakariScreen(commands::Productivity::NationalStandard); }, true, "BugakariMlitDialog"},
        {"NM productivity", [](auto& m) { m.OpenBugakariScreen(commands::Productivity::NmAnchor); }, true, "BugakariNmDialog"},
        {"reaction-body productivity", [](auto& m) { m.OpenBugakariScreen(commands::Productivity::ReactionBody); }, true, "BugakariHanDialog"},
        {"SSL productivity", [](auto& m) { m.OpenBugakariScreen(commands::Productivity::SslQsa); }, true, "BugakariSslDialog"},
        {"RSI productivity", [](auto& m) { m.OpenBugakariScreen(commands::Productivity::Rsi); }, true, "BugakariRsiDialog"},
        {"maintenance productivity", [](auto& m) { m.OpenBugakariScreen(commands::Productivity::Maintenance); }, true, "BugakariMaintDialog"},
        {"unit prices: others", [](auto& m) { m.mnuTanka_Click(commands::UnitPrices::Other); }, false, "TankaDialog 3"},
        {"unit prices: anchors", [](auto& m) { m.mnuTanka_Click(commands::UnitPrices::Anchor); }, false, "TankaDialog 1"},
        {"material information", [](auto& m) { m.mnuMaterialInfo_Click(); }, false, "MaterialInfoDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Rig r;
            c.click(r.m());
            EXPECT_EQ(costScreens(r), (std::vector<std::string>{c.screen}));
            EXPECT_EQ(r.d.DesignModified, 0);
            EXPECT_FALSE(r.m().UnsavedChanges());
            EXPECT_GE(r.cost->count("SetSettings"), 1);
        }
        // The file of the wrong edition: the question, no screen, No does nothing more.
        Rig r;
        (c.productivity ? r.cost->bugakariValid : r.cost->tankaValid) = 0;
        r.messages.queue(msg::vbNo);
        c.click(r.m());
        EXPECT_TRUE(costScreens(r).empty());
        EXPECT_EQ(r.d.DesignModified, 0);
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].style, msg::vbYesNo + msg::vbInformation);
    }
}

TEST(Menus, TheCostQuestionNamesTheEntrysFileAndYesOpensTheCostSettings)
{
    Rig r;
    r.cost->tankaValid = 0;
    r.messages.queue(msg::vbYes);
    r.m().mnuMaterialInfo_Click();
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text,
              QStringLiteral("材料情報ファイルが見つからないか、H30年度版対応でないため\r概算工事費の結果は出ません。\r\r\n")
                  + r.prog() + QStringLiteral("AncEsty/") + r.d.CostSettings.unitPriceFile()
                  + QStringLiteral("\r\r設定しなおしますか？"));
    EXPECT_EQ(r.cost->count("SettingsDialog"), 1);
    EXPECT_EQ(r.cost->count("MaterialInfoDialog"), 0);
}

TEST(Menus, ReactionBodyEntriesOpenTheirScreens)
{
    Rig r;
    const int16_t menuIndex[] = {0, 3, 8, 14};
    const int16_t typeNumber[] = {14, 19, 6, 8};
    for (int i = 0; i < 4; ++i)
        r.m().mnuProduct_Click(menuIndex[i]);
    r.m().mnuProduct_Click(15); // no such entry
    EXPECT_EQ(r.only("ProductList"),
              (Journal{"ProductList " + std::to_string(typeNumber[0]), "ProductList " + std::to_string(typeNumber[1]),
                       "ProductList " + std::to_string(typeNumber[2]), "ProductList " + std::to_string(typeNumber[3])}));

    // A standard section taken over replaces the project's frame list.
    auto before = r.d.HanSectionObjects.GenbaFrameList;
    r.m().mnuStandardSection_Click();
    EXPECT_EQ(r.d.HanSectionObjects.GenbaFrameList, before);
    r.hanScreens->standardAnswer = -1;
    r.m().mnuStandardSection_Click();
    EXPECT_NE(r.d.HanSectionObjects.GenbaFrameList, before);
    EXPECT_EQ(r.d.DesignModified, 0);

    // Safety factors edit the project's coefficients: confirmed with a change, the design is
    // changed; cancelled, or confirmed as they were, it is not.
    r.m().mnuSafetyFactor_Click();
    EXPECT_EQ(r.d.DesignModified, 0);
    r.hanScreens->safetyAnswer = -1;
    r.m().mnuSafetyFactor_Click();
    EXPECT_EQ(r.d.DesignModified, 0);
    r.hanScreens->onSafety = [](Pavek16::HanInputSet& set) {
        set.SeinouKeisuu()->GammaKeisuu()->setGamma1(1, 1.37f);
    };
    r.m().mnuSafetyFactor_Click();
    EXPECT_EQ(r.d.DesignModified, -1);
}

// The manuals are not shipped: each says so in one plain message and nothing is opened; a
// manual put into the folder is opened, and one that cannot be opened says so.
TEST(Menus, AManualThatIsNotShippedSaysSoInOnePlainMessage)
{
    Rig r;
    const struct Case {
        commands::Manual manual;
        const char* text;
    } cases[] = {
        {commands::Manual::Operation, "取り扱い説明書「操作編」(ManualSousa.pdf) はこのプログラムに含まれていません。"},
        {commands::Manual::Cost, "取り扱い説明書「概算工事費編」(ManualGaisan.pdf) はこのプログラムに含まれていません。"},
    };
    for (const Case& c : cases) {
        r.messages.clear();
        r.m().mnuManual_Click(c.manual);
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(r.messages.calls()[0].style, msg::vbOKOnly + msg::vbInformation);
        EXPECT_FALSE(r.messages.calls()[0].text.contains(QStringLiteral("Reader")));
    }
    EXPECT_TRUE(r.host.opened.empty());

    const QString manual = r.prog() + QStringLiteral("Manual/ManualGaisan.pdf");
    writeFile(manual, "%PDF-1.4");
    r.messages.clear();
    r.m().mnuManual_Click(commands::Manual::Cost);
    EXPECT_EQ(r.host.opened, std::vector<QString>{manual});
    EXPECT_TRUE(r.messages.calls().empty());
    r.host.shellOpenWorks = false;
    r.m().mnuManual_Click(commands::Manual::Cost);
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_TRUE(r.messages.calls()[0].text.startsWith(QStringLiteral("取り扱い説明書「概算工事費編」を開けませんでした。\r")));
}

// The print settings' OK writes PrintSet.ini; where it cannot be written the engineer is told
// which file was not saved, and the option still holds for this program.
TEST(Menus, PrintSettingsThatCannotBeSavedSayWhichFile)
{
    Rig r;
    r.host.printSettingsAnswer = -1;
    r.s.PrintPageNo = 0;
    r.m().mnuPrint_Click();
    EXPECT_TRUE(r.messages.calls().empty());
    EXPECT_TRUE(readFile(r.prog() + shell::kPrintSetFileName).contains("PageNo=False"));

    QFile::remove(r.prog() + shell::kPrintSetFileName);
    ASSERT_TRUE(QDir().mkpath(r.prog() + shell::kPrintSetFileName)); // a folder in the file's place
    r.s.PrintPageNo = -1;
    r.m().mnuPrint_Click();
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text,
              QStringLiteral("設定を「") + QDir::toNativeSeparators(r.prog() + shell::kPrintSetFileName)
                  + QStringLiteral("」に保存できませんでした。\r設定はこのプログラムを終了するまで有効です。フォルダーの書き込み権限と空き容量を確認してください。"));
    EXPECT_EQ(r.messages.calls()[0].style, msg::vbOKOnly + msg::vbExclamation);
    EXPECT_EQ(r.s.PrintPageNo, -1);
    EXPECT_TRUE(QFileInfo(r.prog() + shell::kPrintSetFileName).isDir());

    // キャンセル writes nothing and says nothing.
    r.messages.clear();
    r.host.printSettingsAnswer = 0;
    r.m().mnuPrint_Click();
    EXPECT_TRUE(r.messages.calls().empty());
}

TEST(Menus, CostFileRestoresCopyTheDefaultOnlyAfterYes)
{
    Rig r;
    const QString work = r.prog() + QStringLiteral("AncEsty/Bugakari.b160");
    writeFile(r.prog() + QStringLiteral("AncEsty/Default/Bugakari.b160"), "default");
    writeFile(work, "edited");
    r.messages.queue(msg::vbNo);
    r.m().mnuRestoreBugakari_Click();
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("歩掛ファイル (Bugakari.b160) を初期設定に戻してもよろしいですか？"));
    EXPECT_EQ(r.messages.calls()[0].icon(), msg::vbInformation);
    EXPECT_EQ(readFile(work), QByteArray("edited"));
    r.messages.queue(msg::vbYes);
    r.m().mnuRestoreBugakari_Click();
    EXPECT_EQ(readFile(work), QByteArray("default"));
    EXPECT_EQ(r.messages.calls().size(), 2u);

    // The unit-price default is missing: the working file stays and the user is told.
    const QString prices = r.prog() + QStringLiteral("AncEsty/Tanka.t160");
    writeFile(prices, "edited");
    r.messages.queue(msg::vbYes);
    r.m().mnuRestoreTanka_Click();
    EXPECT_EQ(r.messages.calls()[2].text,
              QStringLiteral("単価/材料情報ファイル (Tanka.t160) を初期設定に戻してもよろしいですか？"));
    ASSERT_EQ(r.messages.calls().size(), 4u);
    EXPECT_EQ(r.messages.calls()[3].text, QStringLiteral("次のファイルを初期設定に戻せませんでした。\rTanka.t160"));
    EXPECT_EQ(readFile(prices), QByteArray("edited"));
}

TEST(Menus, TheTendonRestoreReplacesThreeDatabasesAndReloadsThem)
{
    Rig r;
    appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
    QStringList failed;
    ASSERT_TRUE(basDB::EnsureDefaultDatabases(&failed)) << failed.join(QLatin1Char(',')).toStdString();
    for (const QString& name : basDB::MasterDBFiles())
        writeFile(basDB::WorkFolder() + name, "edited");
    r.messages.queue(msg::vbYes);
    r.m().mnuRestoreAncDB_Click();
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("アンカー規格・削孔径を初期設定に戻してもよろしいですか？"));
    EXPECT_EQ(r.messages.calls()[0].icon(), msg::vbInformation);
    for (const QString& name : {basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile})
        EXPECT_EQ(readFile(basDB::WorkFolder() + name), readFile(basDB::DefaultFolder() + name)) << name.toStdString();
    EXPECT_EQ(readFile(basDB::WorkFolder() + basDB::kKensakuFile), QByteArray("edited"));
    EXPECT_EQ(r.anc->count("LoadMasterDB"), 1);

    // With a start filling the program folder, the restore waits until it has done (the holder
    // writes its mark just before it lets go).
    writeFile(basDB::WorkFolder() + basDB::kTendonFile, "edited");
    const QString marker = basDB::WorkFolder() + QStringLiteral("released");
    {
        testsupport::FillHolder holder(appfolder::appPath(), marker, 1.5);
        ASSERT_TRUE(holder.held());
        r.messages.queue(msg::vbYes);
        r.m().mnuRestoreAncDB_Click();
        EXPECT_TRUE(QFileInfo::exists(marker)) << "the restore did not wait for the start";
    }
    EXPECT_EQ(readFile(basDB::WorkFolder() + basDB::kTendonFile), readFile(basDB::DefaultFolder() + basDB::kTendonFile));
    ASSERT_GE(r.messages.calls().size(), 2u);
    EXPECT_EQ(r.messages.calls()[r.messages.calls().size() - 2].text,
              QStringLiteral("アンカー規格・削孔径を初期設定に戻してもよろしいですか？"));
    EXPECT_TRUE(r.messages.calls().back().text.startsWith(QStringLiteral("アンカー規格・削孔径を初期設定に戻しました。")));
    appfolder::setAssetsPath({});
}

// The restore never writes over the engineer's bytes: a working file that holds them is moved
// aside to a kept copy and named after success; a default already in place is left alone, and the
// message says that nothing needed changing; with the count of kept copies blocked by a folder the files are kept all
// the same under free names, and the message names the count.
TEST(Menus, TheTendonRestoreKeepsTheEngineersFilesAside)
{
    struct Case {
        const char* what;
        bool edited;
        bool countBlocked;
    };
    const Case cases[] = {
        {"working files with the engineer's bytes", true, false},
        {"working files that are the defaults", false, false},
        {"a count of kept copies blocked by a folder", true, true},
    };
    const QStringList restored = {basDB::kTmstFile, basDB::kTendonFile, basDB::kNameFile};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
        QStringList failed;
        ASSERT_TRUE(basDB::EnsureDefaultDatabases(&failed)) << failed.join(QLatin1Char(',')).toStdString();
        if (c.edited)
            for (const QString& name : basDB::MasterDBFiles())
                writeFile(basDB::WorkFolder() + name, "edited " + name.toUtf8());
        const QString count = basDB::WorkFolder() + QStringLiteral(".telvor-kept-count");
        if (c.countBlocked) {
            ASSERT_TRUE(QDir().mkpath(count));
        }
        r.messages.queue(msg::vbYes);
        r.m().mnuRestoreAncDB_Click();
        EXPECT_EQ(r.anc->count("LoadMasterDB"), 1);

        for (const QString& name : restored)
            EXPECT_EQ(readFile(basDB::WorkFolder() + name), readFile(basDB::DefaultFolder() + name)) << name.toStdString();
        if (!c.edited) {
            ASSERT_EQ(r.messages.calls().size(), 2u) << r.messages.calls().back().text.toStdString();
            EXPECT_EQ(r.messages.calls().back().text,
                      QStringLiteral("アンカー規格・削孔径は、すでに初期設定になっています。変更したファイルはありません。"));
            EXPECT_EQ(r.messages.calls().back().icon(), msg::vbInformation);
            for (const QString& name : basDB::MasterDBFiles())
                EXPECT_TRUE(basDB::KeptCopies(basDB::WorkFolder(), name).isEmpty()) << name.toStdString();
            appfolder::setAssetsPath({});
            continue;
        }
        ASSERT_EQ(r.messages.calls().size(), 2u);
        const QString said = r.messages.calls().back().text;
        EXPECT_TRUE(said.startsWith(QStringLiteral("アンカー規格・削孔径を初期設定に戻しました。"))) << said.toStdString();
        EXPECT_EQ(r.messages.calls().back().icon(), msg::vbInformation);
        for (const QString& name : restored) {
            const QStringList kept = basDB::KeptCopies(basDB::WorkFolder(), name);
            ASSERT_EQ(kept.size(), 1) << name.toStdString();
            EXPECT_TRUE(kept[0].contains(QStringLiteral(".replaced-"))) << kept[0].toStdString();
            EXPECT_EQ(readFile(kept[0]), "edited " + name.toUtf8()) << name.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(kept[0]))) << said.toStdString();
        }
        // How a kept copy is taken back, where the engineer reads its name.
        EXPECT_TRUE(said.contains(QStringLiteral("このプログラムを閉じてから、いまのファイル"))) << said.toStdString();
        // A count that cannot be used: the files are kept all the same, and the message says why
        // and names the count.
        EXPECT_EQ(said.contains(QDir::toNativeSeparators(count)), c.countBlocked) << said.toStdString();
        // The method lists of the search are not the restore's.
        EXPECT_EQ(readFile(basDB::WorkFolder() + basDB::kKensakuFile), QByteArray("edited ") + basDB::kKensakuFile);
        EXPECT_TRUE(basDB::KeptCopies(basDB::WorkFolder(), basDB::kKensakuFile).isEmpty());
        appfolder::setAssetsPath({});
    }
}

TEST(Menus, HelpAndDataConversionEntries)
{
    Rig r;
    r.m().mnuVersion_Click();
    r.m().mnuDataRefer_Click();
    r.m().mnuConvertFile_Click();
    EXPECT_TRUE(r.saw("Version"));
    EXPECT_TRUE(r.saw("TakeOver"));
    EXPECT_EQ(r.cost->count("ConvertFileDialog"), 1);
    EXPECT_TRUE(r.messages.calls().empty());

    // The web pages and the update service do not exist: one plain message each, nothing opened.
    const std::pair<std::function<void()>, const char*> missing[] = {
        {[&r] { r.m().mnuSupport_Click(); }, "サポートページはありません。"},
        {[&r] { r.m().mnuTechInfo_Click(); }, "技術情報サービス「TELVOR技術資料室」のページはありません。"},
        {[&r] { r.m().mnuUpdate_Click(); }, "アップデートを確認するサービスはありません。"},
    };
    for (const auto& [click, text] : missing) {
        r.messages.clear();
        click();
        ASSERT_EQ(r.messages.calls().size(), 1u) << text;
        EXPECT_EQ(r.messages.calls()[0].text, QString::fromUtf8(text));
        EXPECT_EQ(r.messages.calls()[0].style, msg::vbOKOnly + msg::vbInformation);
    }
    EXPECT_TRUE(r.host.opened.empty());
}

// A performance-coefficient object that a screen has to create for a design without one holds
// the engine's defaults, not unset values: the safety factors, and the reaction-body
// settings (cancelled or not).
TEST(Menus, ACoefficientObjectCreatedForAScreenHoldsTheDefaults)
{
    const std::pair<const char*, std::function<void(Rig&)>> commands[] = {
        {"safety factors", [](Rig& r) { r.m().mnuSafetyFactor_Click(); }},
        {"reaction-body settings", [](Rig& r) { r.m().cmdCommon_Click(commands::SettingsScreen::ReactionBody); }},
    };
    Pavek16::SeinouKeisuu defaults;
    defaults.Reset();
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        Rig r;
        r.d.HanSectionObjects.SeinouKeisuu.reset();
        command(r);
        const auto& s = r.d.HanSectionObjects.SeinouKeisuu;
        ASSERT_TRUE(s);
        EXPECT_EQ(s->DesignStrength(), defaults.DesignStrength());
        EXPECT_EQ(s->RebarYoungModulus(), defaults.RebarYoungModulus());
        EXPECT_EQ(s->ShrinkageValue(), defaults.ShrinkageValue());
        EXPECT_EQ(s->CrackWidthFactorType(), defaults.CrackWidthFactorType());
        EXPECT_EQ(s->GammaKeisuu()->Gamma1(1), defaults.GammaKeisuu()->Gamma1(1));
        EXPECT_EQ(s->GammaKeisuu()->Gamma6(5), defaults.GammaKeisuu()->Gamma6(5));
    }
}
