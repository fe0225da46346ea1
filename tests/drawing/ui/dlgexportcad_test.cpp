// The CAD export dialog: its defaults at every opening, the automatic datum level, which
// changes rebuild the drawing with the fit and which without, the soil-constant note, the
// preview and its file, and the save (cancelled, refused, written, failed).
#include "speakingnotices.h"
#include "drawing/cadlayers.h"
#include "drawing/cadsave.h"
#include "drawing/ui/dlgexportcad.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/savefolders.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "boxtyping.h"
#include "screens_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using drawingui::DlgExportCAD;

// Marks an event as coming from the window system (the way Qt's own test library does).
class QSpontaneKeyEvent {
public:
    static void setSpontaneous(QEvent* e) { e->setSpontaneous(); }
};

namespace {

class FakeHost final : public drawing::CadExportHost {
public:
    void RecogniseStrata() override { ++recognitions; }
    void RedrawCase() override
    {
        ++redraws;
        // The section screen lets waiting events run while it redraws.
        if (pumpEvents)
            QCoreApplication::processEvents();
    }
    int16_t CadSuberiLine(cad::CadControl&, int16_t) override { return 0; }
    int16_t CadTeityakuLine(cad::CadControl&, int16_t) override { return 0; }
    PointXY StratumLabelPoint(int) const override { return {}; }
    DrawViewRecord DrawView() const override { return {-10, 60, -10, 50, 10}; }
    std::vector<std::pair<PointXY, PointXY>> ShownAnchors() const override { return {}; }
    savefolders::SaveFolders* SaveFolders() override { return folders; }
    savefolders::SaveFolders* folders = nullptr;
    int recognitions = 0;
    int redraws = 0;
    bool pumpEvents = false;
};

// A hidden CAD control whose write succeeds: it records the path and writes a small file.
class WritingCad final : public cad::RecordingCad {
public:
    int16_t SaveFile(const QString& path) override
    {
        RecordingCad::SaveFile(path);
        if (path.endsWith(QStringLiteral(".dxf"))) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                return 0;
            f.write("0\nEOF\n");
            return 1;
        }
        return 0;
    }
};

// A section whose lowest point lies at `lowest` (no points when it is not finite).
void section(Design& d, double lowest)
{
    d.ZahyouCount.fill(0);
    if (!std::isfinite(lowest))
        return;
    d.ZahyouCount[0] = 3;
    d.ZahyouXY.at(0, 0) = {0, lowest + 12};
    d.ZahyouXY.at(0, 1) = {25, lowest + 4};
    d.ZahyouXY.at(0, 2) = {60, lowest + 1};
    d.ZahyouCount[3] = 2;
    d.ZahyouXY.at(3, 0) = {0, lowest + 3};
    d.ZahyouXY.at(3, 1) = {60, lowest};
}

struct Bench {
    Design d;
    WritingCad vd5;
    drawing::CadExportState state;
    FakeHost host;
    Bench()
    {
        section(d, 25.3);
        d.ReportTitles[0] = QStringLiteral("○○地区 断面図");
        state.CadLayerFlags = drawing::DefaultCadLayerFlags();
    }
};

int countOf(const std::vector<QString>& calls, const QString& name)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const QString& c) {
        return c == name || c.startsWith(name + QLatin1Char(' '));
    }));
}

void clickCell(SpreadGrid& g, int col, int row)
{
    const QPoint p = g.visualRect(g.model()->index(row - 1, col - 1)).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &release);
}

void expectDefaults(DlgExportCAD& dlg, const Design& d)
{
    EXPECT_EQ(dlg.SprdList->text(1, 0), QStringLiteral("出力"));
    EXPECT_EQ(dlg.SprdList->text(2, 0), QStringLiteral("項目"));
    EXPECT_EQ(dlg.SprdList->text(3, 0), QStringLiteral("レイヤ名"));
    EXPECT_EQ(dlg.SprdList->maxRows(), drawing::kCadLayerCount);
    for (int r = 1; r <= drawing::kCadLayerCount; ++r) {
        const bool off = r - 1 == 9 || r - 1 == 10 || r - 1 == 13;
        EXPECT_EQ(dlg.SprdList->text(1, r), off ? QStringLiteral("0") : QStringLiteral("1")) << "row " << r;
        EXPECT_EQ(dlg.SprdList->text(3, r), drawing::CadLayerTable()[static_cast<size_t>(r - 1)].romanName);
    }
    EXPECT_EQ(dlg.CmbPaperSize->currentText(), QStringLiteral("A1 841 × 594"));
    EXPECT_EQ(dlg.CmbPaperSize->count(), 13);
    EXPECT_EQ(dlg.CmbScale->currentText(), QStringLiteral("1:100"));
    EXPECT_TRUE(dlg.ChkAutoDL->isChecked());
    EXPECT_FALSE(dlg.imNDL->isEnabled());
    EXPECT_TRUE(dlg.OptTable[0]->isChecked());
    EXPECT_FALSE(dlg.OptTable[1]->isChecked());
    EXPECT_EQ(dlg.imTTitle->text(), d.ReportTitles[0]);
    EXPECT_FALSE(dlg.LblComment->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.busy(), 0);
}

struct RunnerReset {
    ~RunnerReset()
    {
        DlgExportCAD::setRunner(nullptr);
        DlgExportCAD::setSavePathAsker(nullptr);
    }
};

} // namespace

TEST(DlgExportCAD, EveryOpeningStartsFromTheDefaultsAndTheClosedDialogLeavesNoPreviewFile)
{
    Bench b;
    RunnerReset reset;
    int openings = 0;
    QString previewFile;
    DlgExportCAD::setRunner([&](DlgExportCAD& dlg) {
        ++openings;
        dlg.show();
        QApplication::processEvents();
        expectDefaults(dlg, b.d);
        previewFile = dlg.previewFile();
        EXPECT_TRUE(QFile::exists(previewFile));
        // The engineer changes everything before closing.
        dlg.CmdON->click();
        dlg.CmbPaperSize->setCurrentIndex(3);
        emit dlg.CmbPaperSize->activated(3);
        dlg.ChkAutoDL->click();
        dlg.OptTable[1]->click();
        dlg.CancelButton->click();
        return 0;
    });
    DlgExportCAD::ShowForm(b.d, b.vd5, b.state, b.host);
    EXPECT_FALSE(QFile::exists(previewFile));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(previewFile).absolutePath()));
    EXPECT_EQ(b.state.CadLayerFlags[9], 1); // the last build read "全ON"
    DlgExportCAD::ShowForm(b.d, b.vd5, b.state, b.host);
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(b.d.CadOutMode, 0);
}

TEST(DlgExportCAD, ThePreviewFileIsUniqueInTheTemporaryFolder)
{
    Bench b;
    DlgExportCAD one(b.d, b.vd5, b.state, b.host);
    DlgExportCAD two(b.d, b.vd5, b.state, b.host);
    EXPECT_NE(one.previewFile(), two.previewFile());
    // Each in a working folder of its dialog's in the temporary folder, which goes with the dialog.
    const QFileInfo folder(QFileInfo(one.previewFile()).absolutePath());
    EXPECT_EQ(folder.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(folder.fileName().startsWith(QStringLiteral("telvor-cadpreview-"))) << folder.fileName().toStdString();
    EXPECT_NE(QFileInfo(two.previewFile()).absolutePath(), folder.absoluteFilePath());
    EXPECT_FALSE(one.previewFile().contains(QStringLiteral("tmpvd5")));
    EXPECT_TRUE(one.previewFile().endsWith(QStringLiteral(".") + cad::CadDocument::DocumentExtension()));
    EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("SaveFile ") + two.previewFile()), 1);
}

TEST(DlgExportCAD, TheAutomaticDatumLevelIsTheLowestPointRoundedDownToTenMetres)
{
    struct Case {
        double lowest;
        double dl;
    };
    for (const Case& c : {Case{25.3, 20}, Case{-3.2, -10}, Case{30, 30}, Case{NAN, 0}}) {
        Bench b;
        section(b.d, c.lowest);
        DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
        EXPECT_DOUBLE_EQ(dlg.imNDL->value(), c.dl) << c.lowest;
        EXPECT_DOUBLE_EQ(dlg.settings().dl, c.dl);
    }
    // Unchecking keeps the value and enables the box; checking again puts the automatic one back.
    Bench b;
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.ChkAutoDL->click();
    EXPECT_TRUE(dlg.imNDL->isEnabled());
    EXPECT_DOUBLE_EQ(dlg.imNDL->value(), 20);
    dlg.imNDL->setValue(7.5);
    dlg.ChkAutoDL->click();
    EXPECT_FALSE(dlg.imNDL->isEnabled());
    EXPECT_DOUBLE_EQ(dlg.imNDL->value(), 20);
}

// The DL box tells a datum level it refuses as every number box does: once, as it is left, with
// its name (the frame's "DL標高") and its range, titled "入力条件エラー"; it keeps its level.
TEST(DlgExportCAD, TheDatumLevelBoxTellsARefusalWithItsName)
{
    for (const char* typed : {"123456", "abc", "-999999"}) {
        SCOPED_TRACE(typed);
        Bench b;
        DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
        dlg.ChkAutoDL->click(); // the box is usable
        msg::ScriptedMessages messages;
        boxtyping::TypeAndLeave(dlg.imNDL, QString::fromLatin1(typed));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QStringLiteral("DL標高は-99999.9～99999.9の範囲で入力して下さい。"));
        EXPECT_EQ(messages.calls()[0].title, QStringLiteral("入力条件エラー"));
        EXPECT_DOUBLE_EQ(dlg.imNDL->value(), 20);
    }
}

TEST(DlgExportCAD, OnlyTheSheetAndTheScaleRebuildWithTheFit)
{
    Bench b;
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.show();
    QApplication::processEvents();
    // The opening: new drawings, fitted.
    EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("NewDrawing")), 1);
    EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("ZoomAll")), 1);

    struct Step {
        const char* what;
        std::function<void()> act;
        int zoom;
    };
    const std::vector<Step> steps = {
        {"paper", [&] { dlg.CmbPaperSize->setCurrentIndex(3); emit dlg.CmbPaperSize->activated(3); }, 1},
        {"scale", [&] { dlg.CmbScale->setCurrentIndex(0); emit dlg.CmbScale->activated(0); }, 1},
        {"auto DL", [&] { dlg.ChkAutoDL->click(); }, 0},
        // A box's leaving rebuilds once the event that moved the focus is done.
        {"DL box", [&] { emit dlg.imNDL->leave(); QApplication::processEvents(); }, 0},
        {"title box", [&] { emit dlg.imTTitle->leave(); QApplication::processEvents(); }, 0},
        {"right side", [&] { dlg.OptTable[1]->click(); }, 0},
        {"left side", [&] { dlg.OptTable[0]->click(); }, 0},
        {"a layer", [&] { clickCell(*dlg.SprdList, 1, 3); }, 0},
        {"全ON", [&] { dlg.CmdON->click(); }, 0},
        {"全OFF", [&] { dlg.CmdOFF->click(); }, 0},
    };
    for (const Step& s : steps) {
        b.vd5.clearCalls();
        s.act();
        EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("ClearDrawing")), 1) << s.what << ": one rebuild";
        EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("NewDrawing")), 0) << s.what;
        EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("ZoomAll")), s.zoom) << s.what;
    }
    EXPECT_EQ(dlg.CmbPaperSize->currentIndex(), 3);
    EXPECT_EQ(b.d.CadOutMode, 0);
    // The layer click and the buttons reached the build's flags.
    EXPECT_EQ(b.state.CadLayerFlags, (std::array<int16_t, drawing::kCadLayerCount>{}));
}

TEST(DlgExportCAD, TheSoilConstantNoteFollowsTheSoilTableRowAndTheAllButtons)
{
    Bench b;
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.show();
    QApplication::processEvents();
    EXPECT_FALSE(dlg.LblComment->isVisible());
    EXPECT_EQ(dlg.LblComment->text(), QStringLiteral("※土質定数の数値はすべて\"0\"で出力されます"));
    dlg.CmdON->click();
    EXPECT_TRUE(dlg.LblComment->isVisible());
    for (int r = 1; r <= drawing::kCadLayerCount; ++r)
        EXPECT_EQ(dlg.SprdList->text(1, r), QStringLiteral("1"));
    dlg.CmdOFF->click();
    EXPECT_FALSE(dlg.LblComment->isVisible());
    clickCell(*dlg.SprdList, 1, 14); // the soil table on
    EXPECT_EQ(dlg.SprdList->text(1, 14), QStringLiteral("1"));
    EXPECT_TRUE(dlg.LblComment->isVisible());
    clickCell(*dlg.SprdList, 1, 1); // another layer leaves the note alone
    EXPECT_TRUE(dlg.LblComment->isVisible());
    clickCell(*dlg.SprdList, 1, 14);
    EXPECT_FALSE(dlg.LblComment->isVisible());
    EXPECT_EQ(b.state.CadLayerFlags[13], 0);
    EXPECT_EQ(b.state.CadLayerFlags[0], 1);
}

TEST(DlgExportCAD, TheTitleBoxWritesTheFirstReportTitle)
{
    Bench b;
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.imTTitle->setText(QStringLiteral("新しい表題"));
    EXPECT_EQ(b.d.ReportTitles[0], QStringLiteral("新しい表題"));
    EXPECT_EQ(dlg.settings().title, QStringLiteral("新しい表題"));
}

TEST(DlgExportCAD, ThePreviewShowsTheDrawingFittedAndTheRightButtonFitsAgain)
{
    Bench b;
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.show();
    QApplication::processEvents();
    ASSERT_FALSE(dlg.CADOUT->drawSurface().isEmpty());
    const drawing::CadViewWindow fitted = dlg.CADOUT->viewWindow();
    EXPECT_EQ(fitted, drawing::FitCadView(dlg.previewDocument(), QSizeF(dlg.CADOUT->viewport()->size())));
    QWheelEvent wheel(QPointF(50, 50), dlg.CADOUT->viewport()->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dlg.CADOUT->viewport(), &wheel);
    EXPECT_LT(dlg.CADOUT->viewWindow().metresPerPixel, fitted.metresPerPixel);
    ASSERT_EQ(dlg.CADOUT->contextMenu()->actions().size(), 1);
    QAction* reset = dlg.CADOUT->contextMenu()->actions().front();
    EXPECT_EQ(reset->text(), QStringLiteral("初期状態に戻す"));
    reset->trigger();
    EXPECT_EQ(dlg.CADOUT->viewWindow(), fitted);
    EXPECT_EQ(dlg.Label4->text(), QStringLiteral("※右クリックで「初期状態に戻す」"));
    saveSnapshot(&dlg, QStringLiteral("DlgExportCAD"));
}

TEST(DlgExportCAD, ACancelledSaveWritesNothingAndSaysNothing)
{
    Bench b;
    RunnerReset reset;
    QTemporaryDir dir;
    DlgExportCAD::setSavePathAsker([](QWidget*, const QString& title, const QStringList& filters, int& filter) {
        EXPECT_EQ(title, QStringLiteral("CADへ書出し"));
        EXPECT_EQ(filters.size(), 5);
        EXPECT_EQ(filter, 2); // DXF chosen
        return QString();
    });
    msg::ScriptedMessages messages;
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.show();
    b.vd5.clearCalls();
    dlg.OKButton->click();
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("SaveFile")), 1); // the preview of the rebuild
    EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("SaveFile ") + dlg.previewFile()), 1);
    EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("ZoomAll")), 0); // rebuilt without the fit
    EXPECT_TRUE(dlg.isVisible());
}

TEST(DlgExportCAD, ADwgNameIsRefusedAndNoFileWritten)
{
    Bench b;
    RunnerReset reset;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.dwg"));
    DlgExportCAD::setSavePathAsker([&](QWidget*, const QString&, const QStringList&, int& filter) {
        filter = 1;
        return path;
    });
    msg::ScriptedMessages messages;
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.show();
    b.vd5.clearCalls();
    dlg.OKButton->click();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("SaveFile ") + path), 0);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text,
              QStringLiteral("この形式（DWG）への書き出しには対応していません。DXFファイル (*.dxf) を選んでください。"));
    EXPECT_TRUE(dlg.isVisible());
}

TEST(DlgExportCAD, ANameWithoutExtensionIsSavedAsDxf)
{
    const testsupport::SpeakingNotices notices;
    Bench b;
    RunnerReset reset;
    QTemporaryDir dir;
    DlgExportCAD::setSavePathAsker([&](QWidget*, const QString&, const QStringList&, int&) {
        return dir.filePath(QStringLiteral("断面図"));
    });
    msg::ScriptedMessages messages;
    messages.queue(msg::vbNo);
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.OKButton->click();
    const QString written = dir.filePath(QStringLiteral("断面図.dxf"));
    EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("SaveFile ") + written), 1);
    EXPECT_TRUE(QFile::exists(written));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text,
              outputs::WrittenMessage(outputs::CadFile(), written, QStringLiteral("CAD出力が完了しました。")));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
}

// The save dialog of "出力" proposes the project's name with the DXF extension, in the folder of
// the project (or of the last drawing saved), as the project's own save proposes its name; a
// design without a project file gets no name. The dialog cancelled writes nothing.
TEST(DlgExportCAD, TheSaveDialogProposesTheProjectsNameAsADxfFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("図面")));
    const QString drawings = QDir(dir.path()).filePath(QStringLiteral("図面"));
    struct Case {
        const char* project;    // below the folder, "" for none
        const char* remembered; // the folder of a drawing saved before, "" for none
        const char* name;       // the name proposed
        bool inDrawings;        // in the folder of the drawing saved before, not the project's
    };
    const Case cases[] = {
        {"現場A.tw16", "", "現場A.dxf", false},
        {"old.v15.TW16", "", "old.v15.dxf", false},
        {"現場A.tw16", "図面", "現場A.dxf", true},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.project);
        Bench b;
        RunnerReset reset;
        DlgExportCAD::setSavePathAsker(nullptr); // the toolkit's own dialog
        savefolders::SaveFolders folders;
        const QString project = *c.project ? QDir(dir.path()).filePath(QString::fromUtf8(c.project)) : QString();
        folders.projectFile = [project] { return project; };
        if (*c.remembered)
            folders.Remember(savefolders::Kind::CadDrawing, QDir(drawings).filePath(QStringLiteral("前回.dxf")));
        b.host.folders = &folders;
        QString proposed, folder, suffix;
        bool seen = false;
        whenShown<QFileDialog>([&](QFileDialog* f) {
            seen = true;
            if (auto* name = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                proposed = name->text();
            folder = f->directory().absolutePath();
            suffix = f->defaultSuffix();
            f->reject();
        });
        msg::ScriptedMessages messages;
        DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
        b.vd5.clearCalls();
        dlg.OKButton->click();
        ASSERT_TRUE(seen);
        EXPECT_EQ(proposed, QString::fromUtf8(c.name));
        EXPECT_EQ(suffix, QStringLiteral("dxf"));
        EXPECT_EQ(QDir(folder), QDir(c.inDrawings ? drawings : (*c.project ? dir.path() : folder)));
        EXPECT_TRUE(messages.calls().empty());
        EXPECT_EQ(countOf(b.vd5.calls(), QStringLiteral("SaveFile")), 1); // only the preview of the rebuild
    }
    EXPECT_EQ(drawing::ProposedCadFileName(QStringLiteral("/home/a/断面.tw16")), QStringLiteral("断面.dxf"));
    EXPECT_EQ(drawing::ProposedCadFileName(QString()), QString());
}

namespace {

// "出力" on a dialog over a small section, the save dialog answering `path`.
void saveTo(const QString& path)
{
    Design d;
    section(d, 10);
    cad::CadDocument vd5;
    drawing::CadExportState state;
    FakeHost host;
    RunnerReset reset;
    DlgExportCAD::setSavePathAsker([&](QWidget*, const QString&, const QStringList&, int&) { return path; });
    DlgExportCAD dlg(d, vd5, state, host);
    dlg.OKButton->click();
}

} // namespace

// With the program's own CAD document: in a folder that cannot be written the save fails with
// the failure message and never the success text.
TEST(DlgExportCAD, AReadOnlyFolderGivesTheFailureMessage)
{
    QTemporaryDir dir;
    const QString ro = dir.filePath(QStringLiteral("ro"));
    QDir().mkpath(ro);
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    {
        QFile probe(ro + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "this user writes into read-only folders";
        }
    }
    msg::ScriptedMessages messages;
    saveTo(ro + QStringLiteral("/plan.dxf"));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("CAD出力に失敗しました。")));
    EXPECT_FALSE(messages.calls()[0].text.contains(QStringLiteral("完了")));
    EXPECT_FALSE(QFile::exists(ro + QStringLiteral("/plan.dxf")));
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A folder that is a file cannot be written by anybody: the failure message, no success text.
TEST(DlgExportCAD, APathUnderAFileGivesTheFailureMessage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("not-a-folder"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    msg::ScriptedMessages messages;
    saveTo(file + QStringLiteral("/plan.dxf"));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("CAD出力に失敗しました。")));
    EXPECT_FALSE(messages.calls()[0].text.contains(QStringLiteral("完了")));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbExclamation);
}

TEST(DlgExportCAD, EnterInABoxStartsNothing)
{
    Bench b;
    RunnerReset reset;
    int asked = 0;
    DlgExportCAD::setSavePathAsker([&](QWidget*, const QString&, const QStringList&, int&) {
        ++asked;
        return QString();
    });
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.show();
    QApplication::processEvents();
    for (QWidget* box : {static_cast<QWidget*>(dlg.imTTitle), static_cast<QWidget*>(dlg.imNDL)}) {
        box->setEnabled(true);
        box->setFocus();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
    }
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(dlg.isVisible());
}

// A mouse click as the window system delivers it while the program is busy: the press comes
// from the window system (it moves the focus) while the release already waits in the queue.
void clickWithReleaseWaiting(QWidget* w)
{
    const QPoint p = w->rect().center();
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::instance()->notify(w, &press);
}

TEST(DlgExportCAD, TheFirstClickOnOutputAfterTypingInABoxSaves)
{
    // The title or the datum level typed, then 出力 clicked at once: the box's leaving rebuilds
    // the drawing while the section screen redraws, and the click still reaches the button.
    for (bool datum : {false, true}) {
        SCOPED_TRACE(datum ? "datum level" : "title");
        Bench b;
        b.host.pumpEvents = true;
        RunnerReset reset;
        int asked = 0;
        DlgExportCAD::setSavePathAsker([&](QWidget*, const QString&, const QStringList&, int&) {
            ++asked;
            return QString();
        });
        DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
        dlg.show();
        QApplication::processEvents();
        QWidget* box = datum ? static_cast<QWidget*>(dlg.imNDL) : static_cast<QWidget*>(dlg.imTTitle);
        if (datum)
            dlg.ChkAutoDL->click();
        box->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        const int before = b.host.redraws;
        clickWithReleaseWaiting(dlg.OKButton);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(asked, 1) << "the first click was lost";
        EXPECT_GT(b.host.redraws, before); // 出力 builds the drawing before it asks
        EXPECT_FALSE(dlg.OKButton->isDown());

        // Leaving a box for another control rebuilds the drawing once, after the click.
        box->setFocus();
        QApplication::processEvents();
        const int redrawsBefore = b.host.redraws;
        clickWithReleaseWaiting(dlg.CmdOFF);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(dlg.SprdList->text(1, 1), QStringLiteral("0")) << "the click on 全OFF was lost";
        EXPECT_GT(b.host.redraws, redrawsBefore);
        EXPECT_EQ(asked, 1);
    }
}

TEST(DlgExportCAD, EveryCaptionIsWholeAtTheWindowsSize)
{
    Bench b;
    DlgExportCAD dlg(b.d, b.vd5, b.state, b.host);
    dlg.CmdON->click(); // the note shown
    dlg.show();
    QApplication::processEvents();
    saveSnapshot(&dlg, QStringLiteral("DlgExportCAD_allOn"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("CADへ書出し"));
    EXPECT_LE(dlg.width() + 16, 1366);
    EXPECT_LE(dlg.height() + 39, 728);
    // The sixteen layers show without scrolling the list.
    EXPECT_EQ(dlg.SprdList->verticalScrollBar()->maximum(), 0);
    const QRect inside = dlg.rect();
    for (QWidget* w : dlg.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&dlg) || w->window() != &dlg)
            continue;
        const bool captioned = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
        if (!captioned)
            continue;
        const QRect r(w->mapTo(&dlg, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << w->objectName().toStdString() << " leaves the window";
        if (w->parentWidget() != &dlg) {
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
                << w->metaObject()->className() << " leaves its frame";
        }
        // A button's caption needs its text's width; a label or a box its whole size hint.
        auto* push = qobject_cast<QPushButton*>(w);
        const int needed = push ? push->fontMetrics().horizontalAdvance(push->text()) + 6 : w->sizeHint().width();
        const QString caption = push ? push->text()
                                     : (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                                 : qobject_cast<QAbstractButton*>(w)->text());
        EXPECT_GE(w->width(), needed) << caption.toStdString() << " is cut";
    }
}
