// The window of the CAD import, offscreen: opening a drawing, the layer lists, the boxes, the
// preview, OK and the exports around it.
#include "bridge/cad_dialog.h"
#include "bridge/cad_exports.h"

#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenfit.h"

#include "keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace trelcad;

namespace {

QString fixturePath(const char* name)
{
    return QStringLiteral(TELVOR_FIXTURE_DIR "/bridge_cad/") + QString::fromUtf8(name);
}

struct RecordingSink : CadModelSink {
    int resets = 0;
    std::vector<int> kinds;
    std::vector<SlideShape> faces;
    bool hasCurrent = false;
    SlideShape current;
    void resetModel() override
    {
        ++resets;
        kinds.clear();
        faces.clear();
    }
    int addShape(int kind, int, const double*, const double*) override
    {
        kinds.push_back(kind);
        return static_cast<int>(kinds.size()) - 1;
    }
    void addSlideFace(const SlideShape& f) override { faces.push_back(f); }
    void setCurrentSlide(const SlideShape& f) override
    {
        current = f;
        hasCurrent = true;
    }
    void clearCurrentSlide() override { hasCurrent = false; }
    std::vector<SlideDrawPoint> slideDrawPoints() const override
    {
        std::vector<SlideDrawPoint> out;
        if (hasCurrent) {
            for (size_t k = 0; k < current.xs.size(); ++k)
                out.push_back({current.xs[k], current.ys[k]});
        }
        return out;
    }
};

void choose(CadImportDialog& dlg, LayerRole role, const QString& name)
{
    QComboBox* list = dlg.layerLists[static_cast<size_t>(role)];
    const int i = list->findText(name);
    ASSERT_GT(i, 0) << name.toStdString();
    list->setCurrentIndex(i);
    emit list->activated(i);
}

int redPixels(QWidget* w)
{
    const QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == QColor(255, 0, 0);
    return n;
}

// The dialog shown and active, so that keys reach its focused control.
bool activate(QDialog& dlg)
{
    dlg.show();
    dlg.activateWindow();
    for (int i = 0; i < 200 && !dlg.isActiveWindow(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return dlg.isActiveWindow();
}

struct RunnerReset {
    ~RunnerReset() { setCadDialogRunner(nullptr); }
};

} // namespace

TEST(CadImportDialog, OpensADrawingChoosesLayersAndConvertsOnOk)
{
    RecordingSink sink;
    double bottom = 0;
    CadImportDialog dlg(CadDialogSettings{}, sink, bottom);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("CADから挿入"));
    EXPECT_EQ(dlg.layerLists[0]->count(), 1);
    dlg.openFile(fixturePath("section.dxf"));
    EXPECT_EQ(dlg.layerLists[0]->itemText(0), QStringLiteral("(未設定)"));
    EXPECT_GT(dlg.layerLists[3]->findText(QStringLiteral("すべり")), 0);
    choose(dlg, LayerRole::Terrain, QStringLiteral("地形"));
    choose(dlg, LayerRole::Slide, QStringLiteral("すべり"));
    dlg.show();
    EXPECT_GT(redPixels(dlg.preview), 0); // the slip face is drawn in red
    choose(dlg, LayerRole::Slide, QStringLiteral("すべり"));
    dlg.layerLists[3]->setCurrentIndex(0);
    emit dlg.layerLists[3]->activated(0);
    EXPECT_EQ(redPixels(dlg.preview), 0);
    EXPECT_FALSE(sink.hasCurrent);
    choose(dlg, LayerRole::Slide, QStringLiteral("すべり"));
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(sink.resets, 1);
    EXPECT_EQ(sink.kinds, (std::vector<int>{0}));
    ASSERT_EQ(sink.faces.size(), 1u);
    EXPECT_EQ(sink.faces[0].xs.size(), 5u);
}

TEST(CadImportDialog, AnUnreadableFileIsReportedAndTheListsStay)
{
    RecordingSink sink;
    double bottom = 0;
    CadImportDialog dlg(CadDialogSettings{}, sink, bottom);
    dlg.openFile(fixturePath("section.dxf"));
    const int items = dlg.layerLists[0]->count();
    msg::ScriptedMessages messages;
    dlg.openFile(fixturePath("drawing.qzv"));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].title, QStringLiteral("CADファイル読み込み"));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbExclamation);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("CADファイル「") + fixturePath("drawing.qzv")))
        << messages.calls()[0].text.toStdString();
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("\nQZV形式")));
    EXPECT_EQ(dlg.layerLists[0]->count(), items);
}

TEST(CadImportDialog, ShowFlagsHideTheWaterListAndTheBottomBoxes)
{
    RecordingSink sink;
    double bottom = 0;
    CadDialogSettings s;
    s.showWater = false;
    s.showBottom = false;
    CadImportDialog dlg(s, sink, bottom);
    dlg.show();
    EXPECT_FALSE(dlg.layerLists[2]->isVisible());
    EXPECT_FALSE(dlg.layerLabels[2]->isVisible());
    EXPECT_TRUE(dlg.layerLists[3]->isVisible());
    EXPECT_FALSE(dlg.edtYb->isVisible());
    EXPECT_FALSE(dlg.edtX0->isEnabled()); // specify minimum starts off
}

// Enter in the scale box and in a coordinate box moves the focus on and never closes the dialog;
// a scale the import cannot take (here one set by the program) keeps the dialog open.
TEST(CadImportDialog, EnterInAnEditBoxMovesOnAndABadScaleKeepsTheDialogOpen)
{
    RecordingSink sink;
    double bottom = 0;
    CadImportDialog dlg(CadDialogSettings{}, sink, bottom);
    ASSERT_TRUE(activate(dlg));
    dlg.edtScale->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(keyboard::type(QStringLiteral("2\n")));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.focusWidget(), dlg.edtScale);
    EXPECT_EQ(dlg.logic().scale(), 2.0);
    dlg.chkMinimum->click(); // the origin boxes are usable
    dlg.edtX0->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(keyboard::type(QStringLiteral("5\n")));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.focusWidget(), dlg.edtX0);
    EXPECT_EQ(dlg.logic().x0(), 5.0);

    msg::ScriptedMessages messages;
    dlg.edtScale->setValue(0);
    dlg.btnOK->click();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("倍率は0.00000001～10000000の範囲で入力して下さい。"));
    EXPECT_EQ(dlg.edtScale->value(), 2.0); // the scale kept
    EXPECT_EQ(sink.resets, 0);
}

// 倍率 tells what it refuses as every number box does: once, as it is left, with its name and
// range, titled "入力条件エラー"; it keeps the scale it had and holds no focus. A scale within
// the range is taken without a word, 99999 too.
TEST(CadImportDialog, TheScaleBoxTellsARefusalWithItsNameAndKeepsTheScale)
{
    const QString range = QStringLiteral("倍率は0.00000001～10000000の範囲で入力して下さい。 [入力条件エラー]");
    struct Case {
        const char* typed; // "" empties the box with the Delete key
        QStringList messages;
        double scale;
        const char* shown; // the box without focus: only the decimals the scale needs
    };
    const Case cases[] = {
        {"-1", {range}, 1.0, "1"},
        {"0", {range}, 1.0, "1"},
        {"abc", {range}, 1.0, "1"},
        {"20000000", {range}, 1.0, "1"},
        {"", {QStringLiteral("倍率が入力されていません。入力して下さい。 [入力条件エラー]")}, 1.0, "1"},
        {"0.001", {}, 0.001, "0.001"},
        {"0.00000001", {}, 1e-8, "0.00000001"},
        {"99999", {}, 99999.0, "99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RecordingSink sink;
        double bottom = 0;
        CadImportDialog dlg(CadDialogSettings{}, sink, bottom);
        ASSERT_TRUE(activate(dlg));
        dlg.edtScale->setFocus(Qt::TabFocusReason);
        msg::ScriptedMessages messages;
        const QString typed = QString::fromLatin1(c.typed);
        if (typed.isEmpty()) {
            ASSERT_TRUE(keyboard::press(Qt::Key_Delete, QString()));
        }
        ASSERT_TRUE(keyboard::type(typed + QStringLiteral("\t")));
        QApplication::processEvents();
        QStringList told;
        for (const msg::Request& r : messages.calls())
            told << r.text + QStringLiteral(" [") + r.title + QLatin1Char(']');
        EXPECT_EQ(told, c.messages);
        EXPECT_EQ(dlg.logic().scale(), c.scale);
        EXPECT_EQ(dlg.edtScale->value(), c.scale); // the box holds the scale the import uses
        EXPECT_EQ(dlg.edtScale->QLineEdit::text(), QString::fromLatin1(c.shown));
        EXPECT_NE(dlg.focusWidget(), dlg.edtScale); // the focus went on
        EXPECT_TRUE(dlg.isVisible());
    }
}

TEST(CadImportExports, OkWithoutADrawingAnswersZeroAndLeavesTheModel)
{
    RunnerReset reset;
    RecordingSink sink;
    setCadModelSink(&sink);
    setCadDialogRunner([](CadImportDialog& dlg) {
        dlg.show();
        dlg.btnOK->click();
        return dlg.result();
    });
    EXPECT_EQ(TrelIn_OpenCadFile("", -1, -1, 0, -1, -1, -1, 0, -1), 0);
    EXPECT_EQ(sink.resets, 0);
    // A drawing opened but every list left at "(未設定)": likewise.
    setCadDialogRunner([](CadImportDialog& dlg) {
        dlg.openFile(fixturePath("section.dxf"));
        dlg.btnOK->click();
        return dlg.result();
    });
    EXPECT_EQ(TrelIn_OpenCadFile("", -1, -1, 0, -1, -1, -1, 0, -1), 0);
    EXPECT_EQ(sink.resets, 0);
    setCadModelSink(nullptr);
}

TEST(CadImportExports, DefaultExtensionAndModelBottomOutliveTheDialog)
{
    RunnerReset reset;
    RecordingSink sink;
    setCadModelSink(&sink);
    TrelIn_SetDefaultExt("dxf");
    QString initial;
    setCadDialogRunner([&initial](CadImportDialog& dlg) {
        initial = dlg.logic().initialFileName();
        dlg.openFile(fixturePath("section.dxf"));
        choose(dlg, LayerRole::Terrain, QStringLiteral("B1")); // Y from 12 to 20: bottom 8
        dlg.btnOK->click();
        return dlg.result();
    });
    EXPECT_EQ(TrelIn_OpenCadFile("", -1, -1, 0, -1, -1, -1, -1, -1), 1);
    EXPECT_EQ(initial, QStringLiteral("*.dxf"));
    EXPECT_EQ(TrelIn_GetModelBottom(), 8.0);
    EXPECT_EQ(sink.resets, 1);
    TrelIn_SetDefaultExt("");
    setCadModelSink(nullptr);
}

// The dialog fits the smallest screen of the program (1366 × 768 less the desktop's panel,
// with its frame) and its OK and キャンセル lie whole inside it.
TEST(CadImportDialog, FitsTheSmallestScreenWithItsButtonsInside)
{
    RecordingSink sink;
    double bottom = 0;
    CadImportDialog dlg(CadDialogSettings{}, sink, bottom);
    dlg.openFile(fixturePath("section.dxf"));
    dlg.show();
    QApplication::processEvents();
    EXPECT_LE(dlg.width(), screenfit::maxClientSize().width());
    EXPECT_LE(dlg.height(), screenfit::maxClientSize().height());
    for (QPushButton* b : {dlg.btnOK, dlg.btnCancel})
        EXPECT_TRUE(dlg.rect().contains(QRect(b->mapTo(&dlg, QPoint(0, 0)), b->size()))) << b->text().toStdString();
}

TEST(CadImportDialog, TheFileDialogStartsOnTheDxfFiles)
{
    // The qzv files cannot be read here: the file dialog starts with the DXF type chosen, so
    // the DXF files of the folder are listed at once.
    for (const bool dwg : {false, true}) {
        SCOPED_TRACE(dwg);
        RecordingSink sink;
        double bottom = 0;
        CadDialogSettings s;
        s.offerDwg = dwg;
        CadImportDialog dlg(s, sink, bottom);
        QString filter;
        QStringList filters;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* fd = qobject_cast<QFileDialog*>(w); fd && fd->isVisible()) {
                    seen = true;
                    filter = fd->selectedNameFilter();
                    filters = fd->nameFilters();
                    fd->reject();
                }
            }
        });
        dlg.btnOpen->click();
        ASSERT_TRUE(seen);
        EXPECT_EQ(filter, QStringLiteral("DXF ﾌｧｲﾙ(*.dxf) (*.dxf)"));
        EXPECT_TRUE(filters.value(0).startsWith(QStringLiteral("VELDT5"))); // the list keeps its order
        EXPECT_EQ(dlg.layerLists[0]->count(), 1); // cancelled: nothing opened
    }
}
