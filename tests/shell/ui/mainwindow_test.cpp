// The windows of the shell, off screen: the main window opens with its menus and captions,
// its boxes carry the design and keep "empty", the end asks first; the small dialogs follow
// ShowForm; and every window of the shell holds its controls inside it, with no label cut or
// covering another, in the Japanese font.
//
// With TELVOR_SNAPSHOT_DIR set, each window is also saved there as a PNG to be looked at.
#include "screens_support.h"

#include "../mainmenu_rig.h"
#include "filedialogs.h"
#include "testsupport.h"

#include "platform/widgets/numberbox.h"
#include "platform/widgets/textbox.h"
#include "projectfile/projectitems.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/shelldialogs.h"
#include "shell/ui/takeoverdialog.h"

#include <QPlainTextEdit>
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace shellrig;
using shellui::frmMainMenu;

namespace {

// A key as the keyboard sends it, and a text typed character by character.
void keyClick(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}
void keyClicks(QWidget* w, const QString& text)
{
    for (const QChar ch : text)
        keyClick(w, Qt::Key_unknown, QString(ch));
}

void snapshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The texts of a menu's entries, separators as "-", hidden entries in brackets.
QStringList entries(const QMenu* menu)
{
    QStringList out;
    for (const QAction* a : menu->actions()) {
        QString t = a->isSeparator() ? QStringLiteral("-") : a->text();
        out << (a->isVisible() ? t : QLatin1Char('[') + t + QLatin1Char(']'));
    }
    return out;
}

const QMenu* submenu(const QMenu* menu, const QString& title)
{
    for (const QAction* a : menu->actions())
        if (a->menu() && a->text() == title)
            return a->menu();
    ADD_FAILURE() << "no submenu " << title.toStdString();
    static QMenu none;
    return &none;
}

QString textOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return w->objectName();
}

// Every control lies inside its parent; no two labels of the window overlap; no text of a
// label, button, check box or frame is cut.
void expectTidy(QWidget* window, const char* name)
{
    SCOPED_TRACE(name);
    window->ensurePolished();
    const auto all = window->findChildren<QWidget*>();
    std::vector<QRect> labels;
    std::vector<QString> labelTexts;
    for (QWidget* w : all) {
        if (w->isWindow() || !w->isVisibleTo(window) || !w->parentWidget())
            continue;
        const QWidget* parent = w->parentWidget();
        // Menus and the internals of compound widgets are not the layout's controls.
        if (qobject_cast<QMenuBar*>(w) || !parent->inherits("QWidget") || qobject_cast<QComboBox*>(parent->parentWidget())
            || qobject_cast<QComboBox*>(const_cast<QWidget*>(parent)) || qobject_cast<QToolButton*>(w->parentWidget())
            || QString(parent->metaObject()->className()).startsWith(QLatin1String("QMainWindow"))
            || QString(w->metaObject()->className()).startsWith(QLatin1String("QMainWindow")))
            continue;
        EXPECT_TRUE(parent->rect().contains(w->geometry()))
            << textOf(w).toStdString() << " at " << w->x() << "," << w->y() << " " << w->width() << "x" << w->height()
            << " outside " << parent->width() << "x" << parent->height();
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w);
        auto* label = qobject_cast<QLabel*>(w);
        if (text && !(label && (label->wordWrap() || !label->pixmap().isNull()))) {
            const QSize hint = w->sizeHint();
            EXPECT_GE(w->width(), hint.width()) << "cut: " << textOf(w).toStdString();
            EXPECT_GE(w->height(), hint.height()) << "cut: " << textOf(w).toStdString();
        }
        if (label && label->pixmap().isNull()) {
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            for (size_t i = 0; i < labels.size(); ++i)
                EXPECT_FALSE(labels[i].intersects(r))
                    << labelTexts[i].toStdString() << " and " << label->text().toStdString() << " overlap";
            labels.push_back(r);
            labelTexts.push_back(label->text());
        }
    }
    // The Japanese font renders the texts.
    EXPECT_TRUE(QFontMetrics(window->font()).inFont(QChar(0x8A2D))) << "no glyph for 設";
}

class MainWindowTest : public ::testing::Test {
protected:
    testsupport::ScopedAppTitle title_{QStringLiteral("TELVOR Version16")};
};

} // namespace

TEST_F(MainWindowTest, OpensWithItsMenusAndTheirCaptions)
{
    Rig r;
    frmMainMenu w(r.d, r.s, r.files, r.later);
    w.show();
    w.Form_Load();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TELVOR Version16"));

    QStringList bar;
    for (const QAction* a : w.menuBar()->actions())
        bar << (a->isVisible() ? a->text() : QLatin1Char('[') + a->text() + QLatin1Char(']'));
    EXPECT_EQ(bar, (QStringList{"ファイル(&F)", "アンカー情報(&A)", "反力体情報(&P)", "概算工事費(&E)", "[ﾃﾞｰﾀ変換(&C)]",
                                "ヘルプ(&H)"}));
    QStringList file{"新規作成(&N)", "開く(&O)", "-", "上書き保存(&S)", "名前を付けて保存(&A)", "-", "自動保存（&M）", "-",
                     "印刷設定", "[-]"};
    for (int i = 1; i <= 10; ++i)
        file << QStringLiteral("[RecentFile%1(&%1)]").arg(i);
    file << "-" << "履歴ファイルリストの削除(&R)" << "-" << "終了(&X)";
    EXPECT_EQ(entries(w.mnuFile), file);
    EXPECT_EQ(entries(w.mnuASet), (QStringList{"テンドン規格(&T)", "削孔径の登録(&S)", "テンドン規格・削孔径を初期設定に戻す(&B)",
                                               "-", "許容値の登録(&K)", "アンカー制限(&L)", "-", "検索条件一覧表(&A)"}));
    EXPECT_EQ(entries(submenu(w.mnuASet, "テンドン規格(&T)")),
              (QStringList{"PC鋼線より線(&P)", "複合PC鋼線より線束(&M)", "[PC鋼棒(&D)]", "炭素繊維より線(&C)",
                           "[有機複合材(&O)]", "[ﾕｰｻﾞｰ登録(&U)]"}));
    EXPECT_EQ(entries(submenu(w.mnuASet, "アンカー制限(&L)")),
              (QStringList{"アンカー傾角の制限(&I)", "必要アンカー力の計算上の制限(&N)", "アンカー体長の制限(&X)",
                           "アンカー自由長の制限(&F)"}));
    EXPECT_EQ(entries(w.mnuHSet),
              (QStringList{"標準断面(&N)", "異形鉄筋(&B)", "アンカー箱抜径(&D)", "許容応力度法(仕様規定型)(&R)",
                           "限界状態設計法(性能照査型)(&F)", "鋼材の許容応力度(&O)", "地盤の許容支持力(&G)",
                           "二次製品の規格(&S)", "土留め用の鋼材(&M)"}));
    const QStringList products = entries(submenu(w.mnuHSet, "二次製品の規格(&S)"));
    ASSERT_EQ(products.size(), 17);
    EXPECT_EQ(products[0], "[ACRフレーム(&A)]");
    EXPECT_EQ(products[3], "D&&S円形受圧板(&D)");
    EXPECT_EQ(products[16], "二次製品の規格を初期設定に戻す(&B)");
    EXPECT_EQ(entries(submenu(w.mnuGaisan, "歩掛(&B)")),
              (QStringList{"国土交通省基準(&C)", "[日本ｱﾝｶｰ協会基準(&S)]", "RSIグラウンドアンカー工(&R)",
                           "SSL、QSAアンカー工(&S)", "NMグラウンドアンカー工(&N)", "[ｱﾗﾐﾄﾞFRPｸﾞﾗｳﾝﾄﾞｱﾝｶｰ工(&A)]",
                           "反力体工(&F)", "日本アンカー協会 維持管理編(&I)"}));
    EXPECT_EQ(entries(w.mnuGaisan), (QStringList{"歩掛(&B)", "単価(&T)", "材料情報(&Z)", "歩掛ファイルを初期設定に戻す(&D)",
                                                 "単価/材料情報ファイルを初期設定に戻す(&E)"}));
    EXPECT_EQ(entries(w.mnuDataConv), (QStringList{"[ﾃﾝﾄﾞﾝ規格・削孔径の読み込み(&R)]", "歩掛・単価ファイルの変換(&E)"}));
    const QStringList help = entries(w.mnuHelp);
    ASSERT_EQ(help.size(), 6);
    EXPECT_EQ(help[0], "取り扱い説明書(PDF)");
    EXPECT_TRUE(help[3].startsWith("技術情報サービス「") && help[3].endsWith("」"));
    EXPECT_EQ(help[5], "バージョン情報");

    // Captions of the frames and buttons.
    EXPECT_EQ(w.fraAnchor0->title(), " のり面アンカー工");
    EXPECT_EQ(w.lblGenba[2]->text(), "備　考");
    EXPECT_EQ(w.lblAnchor0->text(), "必要抑止力  Pr ＝");
    EXPECT_EQ(w.cmdSuuryouList->text(), "数量計算\n(アンカー工)");
    EXPECT_EQ(w.Timer1->interval(), 60000);
    expectTidy(&w, "frmMainMenu");
    snapshot(&w, QStringLiteral("frmMainMenu"));
}

TEST_F(MainWindowTest, AfterAnSiConversionThePrBoxShowsTheSiValueEvenWhenZero)
{
    Rig r;
    r.d.UnitSystem = 1;
    r.d.AncInput.setPr(0, 25.0f); // the gravitational value of the old file
    r.d.AncInput.setPr(1, 0.0f);
    frmMainMenu w(r.d, r.s, r.files, r.later);
    w.show();
    w.PrepareSiPrBox();
    w.RefreshGenbaDisplay();
    EXPECT_FALSE(w.imNumAnchor->isEmpty());
    EXPECT_EQ(w.imNumAnchor->text(), QStringLiteral("0.0"));
    EXPECT_EQ(w.imNumAnchor->maxValue(), 9999.0); // the SI box ends at 9999
    EXPECT_EQ(w.imNumAnchor->minValue(), 0.0);
    // Only the refresh after the conversion: a later 0 is an empty box again.
    r.d.AncInput.setPr(1, 0.0f);
    w.RefreshGenbaDisplay();
    EXPECT_TRUE(w.imNumAnchor->isEmpty());
}

TEST_F(MainWindowTest, TheBoxesCarryTheDesignAndThePrBoxKeepsEmpty)
{
    Rig r;
    r.d.AncInput.setSiteName(QStringLiteral("○○地区"));
    r.d.AncInput.setPr(r.d.UnitSystem, 0.0f);
    frmMainMenu w(r.d, r.s, r.files, r.later);
    w.show();
    w.Form_Load();
    EXPECT_EQ(w.imTxtGenba[0]->text(), QStringLiteral("○○地区"));
    EXPECT_TRUE(w.imNumAnchor->isEmpty()); // 0 is shown as an empty box
    EXPECT_EQ(r.d.DesignModified, 0);

    w.imNumAnchor->setValue(123.45);
    EXPECT_EQ(w.imNumAnchor->text(), QStringLiteral("123.5"));
    EXPECT_FLOAT_EQ(r.d.AncInput.pr(r.d.UnitSystem), 123.45f);
    EXPECT_EQ(r.d.DesignModified, -1);
    w.imNumAnchor->setFocus();
    keyClick(w.imNumAnchor, Qt::Key_Delete);
    EXPECT_TRUE(w.imNumAnchor->isEmpty());
    EXPECT_EQ(r.d.AncInput.pr(r.d.UnitSystem), 0.0f);
    w.RefreshGenbaDisplay();
    EXPECT_TRUE(w.imNumAnchor->isEmpty());

    keyClicks(w.imTxtGenba[2], QStringLiteral("メモ"));
    EXPECT_EQ(r.d.DodomeAncInput.remarks(), QStringLiteral("メモ"));
    EXPECT_EQ(r.d.HanInput.remarks(), QStringLiteral("メモ"));
}

TEST_F(MainWindowTest, TheButtonsRunTheirStepsAndTheEndAsks)
{
    Rig r;
    frmMainMenu w(r.d, r.s, r.files, r.later);
    w.show();
    w.Form_Load();
    w.cmdCommon[0]->click();
    EXPECT_TRUE(r.saw("AncSettings"));
    w.cmdAnchor[0]->click();
    EXPECT_FALSE(w.isEnabled()); // the automatic-design screen is on view
    w.logic().ShowTaskbar();
    EXPECT_TRUE(w.isEnabled());

    r.messages.queue(msg::vbNo);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(r.messages.calls().back().text, QStringLiteral("終了します。よろしいですか？"));
}

// "終了(&X)" and the window's frame take one road: the exit question, then the question about
// the unsaved site text typed in the window; Cancel keeps the window and the design.
TEST_F(MainWindowTest, TheMenuAndTheFrameAskAboutUnsavedWorkBeforeTheEnd)
{
    for (bool byMenu : {true, false}) {
        SCOPED_TRACE(byMenu ? "終了(&X)" : "frame");
        Rig r;
        frmMainMenu w(r.d, r.s, r.files, r.later);
        w.show();
        w.Form_Load();
        keyClicks(w.imTxtGenba[0], QStringLiteral("未保存"));
        ASSERT_EQ(r.d.DesignModified, -1);
        auto end = [&] {
            if (byMenu)
                w.mnuClose->trigger();
            else
                w.close(); // what the frame's close button sends
        };

        r.messages.queue(msg::vbYes);
        r.messages.queue(msg::vbCancel);
        end();
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(r.messages.calls().size(), 2u);
        EXPECT_EQ(r.messages.calls()[1].text, QStringLiteral("終了する前に保存しますか？"));
        EXPECT_TRUE(r.d.AncEngine);
        EXPECT_EQ(r.d.AncInput.siteName(), QStringLiteral("未保存"));

        r.messages.queue(msg::vbYes);
        r.messages.queue(msg::vbNo);
        end();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(r.messages.calls().size(), 4u);
        EXPECT_FALSE(r.d.AncEngine);
        EXPECT_TRUE(r.files.saved.empty());
    }
}

// The buttons of the main window whose windows are not installed say so instead of doing
// nothing: the single anchor calculation and the quantities.
TEST_F(MainWindowTest, ButtonsWithoutTheirWindowsSaySo)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.frmAnchorCalc = nullptr;
    later.frmSuuryouJyouken = nullptr;
    frmMainMenu w(r.d, r.s, r.files, later);
    w.show();
    w.Form_Load();
    for (QToolButton* button : {w.cmdAnchor[2], w.cmdSuuryouList}) {
        SCOPED_TRACE(button->text().toStdString());
        r.messages.clear();
        button->click();
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("この機能の画面が組み込まれていないため、実行できません。"));
        EXPECT_EQ(r.messages.calls()[0].style, msg::vbOKOnly + msg::vbInformation);
        EXPECT_EQ(r.messages.calls()[0].title, QStringLiteral("TELVOR Version16"));
        EXPECT_TRUE(w.isEnabled());
    }
}

// The bytes a save writes depend on the project alone, not on the project open before it: the
// site texts go into the reaction-body record, the backup and the earth-retaining record on
// every open. small16 holds the same site texts as golden16 but other copies of them in its
// earth-retaining record; opened after golden16 (the boxes' texts then do not change) it saves
// the same bytes as opened in a fresh window, and saved it opens asking nothing.
TEST_F(MainWindowTest, ASaveWritesTheSameBytesWhicheverProjectWasOpenBefore)
{
    const QString first = QStringLiteral(TELVOR_FIXTURE_DIR "/projectfile/golden16.tw16");
    const QString second = QStringLiteral(TELVOR_FIXTURE_DIR "/projectfile/small16.tw16");
    // The design data a save writes (its save-environment record left out) of `second`,
    // opened after each of `before` in a window of its own, saved by 上書き保存.
    const auto savedAfter = [&](const QStringList& before) {
        Rig r(true);
        frmMainMenu w(r.d, r.s, r.realFiles, r.later);
        w.show();
        for (const QString& path : before)
            EXPECT_EQ(w.logic().Load_AncFile(path), -1) << path.toStdString();
        EXPECT_EQ(w.logic().Load_AncFile(second), -1);
        const QString copy = r.file(QStringLiteral("second.tw16"));
        EXPECT_EQ(w.logic().Save_AncFile(copy), 0);
        EXPECT_FALSE(w.logic().UnsavedChanges());
        return projectfile::DesignImage(r.d);
    };
    const QByteArray fresh = savedAfter({});
    EXPECT_EQ(savedAfter({first}), fresh);
    EXPECT_EQ(savedAfter({second, first}), fresh);
    // The texts are those of the boxes in every record.
    Rig r(true);
    frmMainMenu w(r.d, r.s, r.realFiles, r.later);
    w.show();
    ASSERT_EQ(w.logic().Load_AncFile(first), -1);
    ASSERT_EQ(w.logic().Load_AncFile(second), -1);
    for (const QString& v : {r.d.HanInput.siteName(), r.d.DodomeAncInput.siteName(), r.d.AncDataBackup.siteName()})
        EXPECT_EQ(v, r.d.AncInput.siteName());
    EXPECT_EQ(r.d.DodomeAncInput.remarks(), r.d.AncInput.remarks());
}

// The project's save dialog writes names as project files: 「takai」 typed and accepted comes back
// as takai.tw16 (the dialog adds the suffix before its own overwrite question); 「No.3」, a name
// with a dot of its own, comes back as No.3.tw16, and when that file exists the overwrite
// question is asked about it.
TEST_F(MainWindowTest, TheSaveDialogGivesANameWithoutTheSuffixTheProjectsSuffix)
{
    Rig r;
    frmMainMenu w(r.d, r.s, r.files, r.later);
    w.show();
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("No.3.tw16")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    shell::FileDialogRequest request;
    request.Folder = dir.path();
    request.Filter = shell::SaveFileFilter();
    request.DefaultSuffix = shell::ProjectFileSuffix();
    request.OverwritePrompt = true;
    const auto answer = [&](const QString& typed) {
        whenShown<QFileDialog>([typed](QFileDialog* d) {
            testsupport::typeFileName(d, typed);
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        });
        return w.showSaveDialog(request);
    };
    r.messages.clear();
    EXPECT_EQ(answer(QStringLiteral("takai")), dir.filePath(QStringLiteral("takai.tw16")));
    EXPECT_TRUE(r.messages.calls().empty());
    r.messages.queue(msg::vbYes);
    EXPECT_EQ(answer(QStringLiteral("No.3")), dir.filePath(QStringLiteral("No.3.tw16")));
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("No.3.tw16 は既に存在します。\n上書きしますか？"));
}

// The project file's dialogs speak Japanese: the caption, the buttons and the file types.
TEST_F(MainWindowTest, TheFileDialogsAreJapanese)
{
    Rig r;
    frmMainMenu w(r.d, r.s, r.files, r.later);
    w.show();
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        QString title;
        QStringList types;
        QStringList buttons;
        QString folder;
        whenShown<QFileDialog>([&](QFileDialog* d) {
            title = d->windowTitle();
            folder = d->directory().absolutePath();
            if (auto* combo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < combo->count(); ++i)
                    types << combo->itemText(i);
            if (auto* box = d->findChild<QDialogButtonBox*>())
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
            snapshot(d, save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
            d->reject();
        });
        shell::FileDialogRequest request;
        // The folder asked for (the documents folder, not the current one).
        request.Folder = QDir::homePath() + QStringLiteral("/Documents");
        if (save) {
            request.Filter = shell::SaveFileFilter();
            request.OverwritePrompt = true;
            EXPECT_FALSE(w.showSaveDialog(request));
        } else {
            request.Title = QStringLiteral("ファイルを開く");
            request.Filter = shell::OpenFileFilter();
            EXPECT_FALSE(w.showOpenDialog(request));
        }
        EXPECT_EQ(title, save ? QStringLiteral("名前を付けて保存") : QStringLiteral("ファイルを開く"));
        EXPECT_EQ(folder, request.Folder);
        EXPECT_TRUE(buttons.contains(save ? QStringLiteral("保存(&S)") : QStringLiteral("開く(&O)")))
            << buttons.join(u'|').toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("キャンセル"))) << buttons.join(u'|').toStdString();
        ASSERT_EQ(types.size(), save ? 1 : 7);
        EXPECT_EQ(types[0], QStringLiteral("TELVOR Version16 ファイル (*.tw16)"));
        if (!save) {
            EXPECT_EQ(types[6], QStringLiteral("全てのファイル (*.*)"));
        }
    }
}

TEST_F(MainWindowTest, RecentFilesAppearInTheFileMenu)
{
    Rig r;
    frmMainMenu w(r.d, r.s, r.files, r.later);
    r.s.RecentFileList.AddRecentFile(QStringLiteral("/data/A&B.tw16"));
    w.recentFileMenuChanged();
    EXPECT_TRUE(w.mnuRecentFile[0]->isVisible());
    EXPECT_TRUE(w.mnuRecentFile[1]->isVisible());
    EXPECT_EQ(w.mnuRecentFile[1]->text(), QStringLiteral("/data/A&&B.tw16"));
    EXPECT_FALSE(w.mnuRecentFile[2]->isVisible());
}

TEST(ShellDialogs, TheAutosaveDialogWritesBackAsShowFormSays)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        int16_t minutes = 10, enabled = 0, confirm = 1;
        whenShown<shellui::frmSet>([ok](shellui::frmSet* d) {
            EXPECT_FALSE(d->ChkMessageBox->isEnabled()); // only with autosave on
            d->ChkAutoSave->click();
            EXPECT_TRUE(d->ChkMessageBox->isEnabled());
            d->ChkMessageBox->click();
            d->imNInterval->setValue(25);
            expectTidy(d, "frmSet");
            snapshot(d, QStringLiteral("frmSet"));
            (ok ? d->CmdOK : d->CmdCancel)->click();
        });
        EXPECT_EQ(shellui::frmSet::ShowForm(minutes, enabled, confirm), ok ? -1 : 0);
        EXPECT_EQ(minutes, ok ? 25 : 10);
        EXPECT_EQ(enabled, 1); // the check boxes come back either way
        EXPECT_EQ(confirm, 0);
    }
}

TEST(ShellDialogs, ThePrintOptionComesBackOnlyAfterOk)
{
    for (bool ok : {true, false}) {
        int16_t pageNo = -1;
        whenShown<shellui::DlgPrintSet>([ok](shellui::DlgPrintSet* d) {
            EXPECT_TRUE(d->ChkPageNO->isChecked());
            d->ChkPageNO->click();
            expectTidy(d, "DlgPrintSet");
            (ok ? d->OKButton : d->CancelButton)->click();
        });
        EXPECT_EQ(shellui::DlgPrintSet::ShowForm(pageNo), ok ? -1 : 0);
        EXPECT_EQ(pageNo, ok ? 0 : -1);
    }
}

TEST(ShellDialogs, TheVersionWindowClosesOnEscapeAndSaysThatNoReadmeIsShipped)
{
    msg::ScriptedMessages messages;
    shellui::DlgVersion d(QStringLiteral("/nowhere/"), 16, 5);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("バージョン情報 "));
    EXPECT_EQ(d.lblVersion->text(), QStringLiteral("Version 16.05"));
    expectTidy(&d, "DlgVersion");
    snapshot(&d, QStringLiteral("DlgVersion"));
    // Enter presses 「Readme表示」: no Readme in the folder, one plain message; the window stays.
    keyClick(&d, Qt::Key_Return);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("Readme.txt はこのプログラムに含まれていません。"));
    EXPECT_EQ(messages.calls()[0].style, msg::vbOKOnly + msg::vbInformation);
    EXPECT_TRUE(d.lastOpened.isEmpty());
    EXPECT_TRUE(d.isVisible());
    // Esc closes it and opens nothing.
    keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(d.lastOpened.isEmpty());

    shellui::frmSplash splash;
    EXPECT_EQ(splash.size(), QSize(500, 400));
}

TEST(ShellDialogs, TheOldFileNoticeShowsItsTextsAndSaysThatNoReadmeIsShipped)
{
    shellui::DlgMsgBoxVer1600 d(QStringLiteral("/nowhere/"));
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("旧ファイルを読み込む場合の注意事項"));
    EXPECT_EQ(d.Label1->text(), QStringLiteral("旧ファイルを読み込みました。"));
    EXPECT_EQ(d.Label2->text(), QStringLiteral("「Version 16」では次の内容に変更があります。"));
    EXPECT_EQ(d.lblCheck->text(), QStringLiteral("※必ずデータを確認してください。"));
    EXPECT_EQ(d.lblCheck->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(d.txtNotes->isReadOnly());
    EXPECT_FALSE(d.txtNotes->toPlainText().isEmpty());
    EXPECT_EQ(d.cmdReadme->text(), QStringLiteral("Readme.txt表示"));
    msg::ScriptedMessages messages;
    d.cmdReadme->click();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, shellui::ReadmeMissingText());
    EXPECT_TRUE(d.lastOpened.isEmpty());
    EXPECT_TRUE(d.isVisible());
    expectTidy(&d, "DlgMsgBoxVer1600");
    snapshot(&d, QStringLiteral("DlgMsgBoxVer1600"));
    d.cmdClose->click();
    EXPECT_FALSE(d.isVisible());
}

TEST(ShellDialogs, TheMasterDialogsHoldTheirControls)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.ok);
    Ostrel16::FakeAncCalc engine;
    shellui::DlgAncDataRefer refer(engine);
    refer.show();
    EXPECT_EQ(refer.windowTitle(), QStringLiteral("テンドン規格・削孔径の取り込み"));
    expectTidy(&refer, "DlgAncDataRefer");
    snapshot(&refer, QStringLiteral("DlgAncDataRefer"));

    shellui::frmDDETendonSelect select;
    select.load(QStringLiteral("PC鋼より線,仮設アンカー（簡易防食）,φ12.7,3S12.7,"));
    select.show();
    EXPECT_EQ(select.CmbKouzai->currentText(), QStringLiteral("PC鋼より線"));
    EXPECT_EQ(select.CmbYobina->currentText(), QStringLiteral("3S12.7"));
    EXPECT_EQ(select.LblSakukoukei->text(), QStringLiteral("90"));
    // Lengths and diameters read like every number of the program: right-aligned.
    EXPECT_TRUE(select.LblSakukoukei->alignment() & Qt::AlignRight);
    EXPECT_TRUE(select.LblYotyou->alignment() & Qt::AlignRight);
    EXPECT_TRUE(select.CmbKikaku->isEnabled());
    expectTidy(&select, "frmDDETendonSelect");
    snapshot(&select, QStringLiteral("frmDDETendonSelect"));
}

TEST(ShellDialogs, TheTendonDialogRepliesOnOkAndNothingOnCancel)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.ok);
    for (bool ok : {true, false}) {
        QString text = QStringLiteral("PC鋼より線,仮設アンカー（簡易防食）,φ12.7,3S12.7,");
        whenShown<shellui::frmDDETendonSelect>(
            [ok](shellui::frmDDETendonSelect* d) { (ok ? d->OKButton : d->CancelButton)->click(); });
        EXPECT_EQ(shellui::frmDDETendonSelect::ShowForm(text), ok);
        if (ok) {
            EXPECT_TRUE(text.startsWith(QStringLiteral("PC鋼より線 , 仮設アンカー（簡易防食） , φ12.7 , 3S12.7 , ")));
        } else {
            EXPECT_TRUE(text.isEmpty());
        }
    }
}

TEST(ShellDialogs, FilterTextsBecomeNameFilters)
{
    const QStringList f = frmMainMenu::nameFilters(shell::OpenFileFilter());
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[0], QStringLiteral("TELVOR Version16 ファイル (*.tw16)"));
    EXPECT_EQ(f[4], QStringLiteral("TELVOR Version1～12 ファイル (*.tw12 *.tw11 *.tw10 *.tw9 *.tw8 *.tw7 *.tw6 *.tw5 "
                                   "*.tw4 *.tlw)"));
    EXPECT_EQ(frmMainMenu::nameFilters(shell::SaveFileFilter()), QStringList{"TELVOR Version16 ファイル (*.tw16)"});
}

TEST_F(MainWindowTest, TheStartShowsTheMainWindowWithTheCommandLineFile)
{
    Rig r;
    QTemporaryDir noAssets;
    appfolder::setAssetsPath(noAssets.path());
    const QString path = r.project(QStringLiteral("現場 #1.tw16"), QStringLiteral("起動時の現場"));
    shellui::ProgramWindows windows(r.d, r.s, r.files, r.later);
    ASSERT_TRUE(shell::StartProgram(r.d, r.s, windows, path));
    frmMainMenu* w = windows.mainWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("TELVOR Version16 - [現場 #1.tw16]"));
    EXPECT_EQ(r.s.CurrentFilePath, path);
    EXPECT_EQ(w->imTxtGenba[0]->text(), QStringLiteral("起動時の現場"));
    EXPECT_EQ(r.d.DesignModified, 0);
    // The settings were read after the window: no autosave file, so the timer stands still.
    w->syncTimer();
    EXPECT_FALSE(w->Timer1->isActive());
    appfolder::setAssetsPath({});
}

namespace {

// The menu entry of the main window's menu bar with this caption (a sub-menu's entry too).
QAction* menuEntry(QWidget* window, const QString& caption)
{
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace

// The main window names the index of each control and menu entry where the click arrives: each
// one reaches the screen of its own name with the engine's number of that screen.
TEST_F(MainWindowTest, EachMenuEntryReachesTheScreenOfItsCaption)
{
    struct Case {
        const char* caption;
        const char* call; // the anchor engine's or the cost engine's screen
        int16_t number;   // the engine's number of the screen
    };
    const Case cases[] = {
        {"PC鋼線より線(&P)", "TendonStandardDialog", 0},
        {"炭素繊維より線(&C)", "TendonStandardDialog", 3},
        {"許容付着応力度(&F)", "AllowableDialog", 0},
        {"許容引張り力(&P)", "AllowableDialog", 3},
        {"グラウトの許容圧縮応力度（SSL、QSAアンカー）(&T)", "AllowableDialog", 4},
        {"アンカー傾角の制限(&I)", "LimitDialog", 0},
        {"アンカー自由長の制限(&F)", "LimitDialog", 3},
        {"アンカー(&A)", "TankaDialog", 1},
        {"反力体(&H)", "TankaDialog", 2},
        {"その他(&O)", "TankaDialog", 3},
        {"RSIグラウンドアンカー工(&R)", "BugakariRsiDialog", 0},
        {"NMグラウンドアンカー工(&N)", "BugakariNmDialog", 0},
        {"日本アンカー協会 維持管理編(&I)", "BugakariMaintDialog", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Rig r;
        frmMainMenu w(r.d, r.s, r.files, r.later);
        QAction* entry = menuEntry(&w, QString::fromUtf8(c.caption));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        const std::string call = c.call;
        if (call.rfind("Bugakari", 0) == 0 || call == "TankaDialog") {
            ASSERT_EQ(r.cost->count(call), 1);
            if (call == "TankaDialog") {
                EXPECT_EQ(r.cost->calls.back().value, c.number);
            }
        } else {
            ASSERT_EQ(r.anc->count(call), 1);
            const auto it = std::find_if(r.anc->calls.begin(), r.anc->calls.end(),
                                         [&](const auto& k) { return k.name == call; });
            EXPECT_EQ(it->a, c.number);
        }
    }
}

// The three settings buttons open the anchor, reaction-body and cost settings, in that order.
TEST_F(MainWindowTest, TheSettingsButtonsOpenTheirOwnScreens)
{
    const char* screens[3] = {"AncSettings", "HanSettings", "CostSettings"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(screens[i]);
        Rig r;
        frmMainMenu w(r.d, r.s, r.files, r.later);
        w.show();
        w.Form_Load();
        w.cmdCommon[i]->click();
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(r.saw(screens[k]), k == i) << screens[k];
    }
}

// ヘルプ → プログラム概要 opens the overview modally, centred over the main window, inside the
// screen: the program's parts as a tree under its name and the notes on the preparation;
// its one button 閉じる answers Enter and Esc.
TEST_F(MainWindowTest, TheProgramOverviewOpensFromTheHelpMenuAndClosesOnEnterAndEscape)
{
    Rig r;
    shell::InstalledWindows later = r.later;
    later.DlgGaiyou = nullptr; // the program's own window
    shellui::ProgramWindows windows(r.d, r.s, r.files, later);
    windows.showMainWindow();
    frmMainMenu* main = windows.mainWindow();
    ASSERT_NE(main, nullptr);
    QAction* entry = menuEntry(main, QStringLiteral("プログラム概要"));
    ASSERT_NE(entry, nullptr);
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        bool seen = false;
        whenShown<QDialog>([&](QDialog* d) {
            seen = true;
            EXPECT_EQ(d->objectName(), QStringLiteral("DlgGaiyou"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("プログラム概要"));
            EXPECT_TRUE(d->isModal());
            auto* tree = d->findChild<QTreeWidget*>();
            ASSERT_NE(tree, nullptr);
            ASSERT_EQ(tree->topLevelItemCount(), 1);
            const QTreeWidgetItem* root = tree->topLevelItem(0);
            EXPECT_EQ(root->data(0, Qt::DisplayRole).toString(), QStringLiteral("TELVOR"));
            EXPECT_EQ(root->childCount(), 3);
            QString notes;
            for (const QLabel* l : d->findChildren<QLabel*>())
                notes += l->text();
            EXPECT_TRUE(notes.contains(QStringLiteral("必要抑止力"))) << notes.toStdString();
            auto* close = d->findChild<QPushButton*>(QStringLiteral("CmdClose"));
            ASSERT_NE(close, nullptr);
            EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
            EXPECT_TRUE(close->isDefault());
            // Centred over the main window, whole on a screen of 1366 x 768.
            const QPoint centre = d->frameGeometry().center();
            EXPECT_LE((centre - main->frameGeometry().center()).manhattanLength(), 4);
            EXPECT_LE(d->frameGeometry().width(), 1366);
            EXPECT_LE(d->frameGeometry().height(), 768);
            // Every row of the tree is in view without scrolling.
            EXPECT_FALSE(tree->verticalScrollBar()->isVisible());
            snapshot(d, QStringLiteral("DlgGaiyou"));
            keyClick(d, key);
        });
        entry->trigger();
        EXPECT_TRUE(seen) << key;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << key;
    }
}
