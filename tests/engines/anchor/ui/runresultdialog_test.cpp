// The result screen of the single calculation: its buttons give the run its next step.
#include "engines/anchor/ui/runresultdialog.h"

#include "screens_support.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTableWidget>

using namespace Ostrel16;
using namespace Ostrel16::screens;

namespace {

class TwoDesigns : public IRunDesigner {
public:
    int16_t design(AncDesignRecord&, int16_t&, int16_t&, CheckSet*, QString&) override { return 2; }
    RunDesignRow row(int16_t index) const override
    {
        RunDesignRow r;
        r.specName = QStringLiteral("仕様%1").arg(index);
        r.tendonName = QStringLiteral("%1S15.2").arg(index + 2);
        r.td = 400;
        r.la = index == 1 ? 0.0f : 5.0f; // the first has no tendon
        r.status = index == 1 ? 5 : 0;
        return r;
    }
    void copyRecord(int16_t index, rec::RecordImage& work) const override
    {
        AncTendonResult r;
        r.setStandardPosition(index);
        work = r;
    }
};

// A single run with the designs of `designer`, its interchange file in a folder of its own,
// calculated once from state 2 (the designs to price).
struct CalculatedRun {
    QTemporaryDir dir;
    SingleRun run;
    AncTendonResult work;
    AncDesignRecord input;
    int16_t a = 0, b = 0;

    explicit CalculatedRun(std::shared_ptr<IRunDesigner> designer, bool presented = false)
    {
        run.setDesigner(std::move(designer));
        run.setInterchangePath(dir.filePath(QStringLiteral("~AncMRes.tmp")));
        if (presented)
            installRunPresenter(run);
        run.setState(2);
        again();
    }
    // The run's next call from the caller's side.
    void again() { run.Calculate(input, a, b, nullptr, work); }
};

} // namespace

TEST(RunResultScreen, ButtonsGiveTheChoiceForTheChosenDesign)
{
    msg::ScriptedMessages messages;
    CalculatedRun c(std::make_shared<TwoDesigns>(), true); // one design to price
    SingleRun& run = c.run;
    ASSERT_EQ(run.State(), 0);
    CalcRunner runner(run);
    runner.Step();
    run.postCost(2, 1234567, 3.5f);

    whenShown<RunResultDialog>([](RunResultDialog* d) {
        EXPECT_EQ(d->table()->rowCount(), 2);
        EXPECT_EQ(d->table()->item(0, 1)->text(), QStringLiteral("ﾃﾝﾄﾞﾝなし"));
        EXPECT_EQ(d->table()->item(1, 5)->text(), QStringLiteral("1,234,567"));
        // A design without a tendon cannot be taken: the screen stays.
        d->table()->setCurrentCell(0, 0);
        d->button(QStringLiteral("OK"))->click();
        EXPECT_TRUE(d->isVisible());
        d->table()->setCurrentCell(1, 0);
        d->button(QStringLiteral("内訳"))->click();
    });
    c.again();
    EXPECT_EQ(run.State(), 4);
    runner.Step();
    EXPECT_EQ(run.RunIndexA(), 2);
    // More lines than the window shows at once (a vertical scroll bar), one with a long remark.
    std::vector<QStringList> lines(14, QStringList{QStringLiteral("削孔"), QStringLiteral("単管 φ135 軟岩"), QStringLiteral("m"),
                                                   QStringLiteral("8.00"), QStringLiteral("10,710"),
                                                   QStringLiteral("85,680"), QString()});
    lines[0] = QStringList{QStringLiteral("鋼材加工・組立・挿入"), QStringLiteral("SEEE F70TA 永久アンカー用 4S15.2"),
                           QStringLiteral("本"), QStringLiteral("12"), QStringLiteral("35,000"),
                           QStringLiteral("420,000"), QString()};
    lines[5][6] = QStringLiteral("φ165の削孔単価区分がありません（土質別の削孔長を確認）");
    run.postCostList(2, lines);

    whenShown<CostListDialog>([](CostListDialog* d) {
        QTableWidget* t = d->table();
        EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("鋼材加工・組立・挿入"));
        // The figures stand right-aligned; no name, specification or remark is cut; every
        // column and line is in view without scrolling; the window fits.
        for (int c = 0; c < 6; ++c) {
            const bool figure = c >= 3;
            EXPECT_EQ(bool(t->item(0, c)->textAlignment() & Qt::AlignRight), figure) << c;
            EXPECT_GE(t->columnWidth(c), t->fontMetrics().horizontalAdvance(t->item(0, c)->text())) << c;
        }
        EXPECT_GE(t->columnWidth(6), t->fontMetrics().horizontalAdvance(t->item(5, 6)->text()));
        QApplication::processEvents();
        EXPECT_FALSE(t->verticalScrollBar()->isVisible());
        EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(t->columnViewportPosition(6) + t->columnWidth(6), t->viewport()->width());
        EXPECT_EQ(t->item(0, 3)->text(), QStringLiteral("12"));
        EXPECT_LE(d->width(), 1366);
        saveSnapshot(d, QStringLiteral("CostListDialog"));
        whenShown<RunResultDialog>([](RunResultDialog* r) { r->button(QStringLiteral("OK"))->click(); });
        d->accept();
    });
    c.again();
    EXPECT_EQ(run.State(), 2);
    EXPECT_EQ(c.work.standardPosition(), 2);
    EXPECT_TRUE(QFile::exists(run.interchangePath()));
}

namespace {

// Three specifications of one method that differ only in their standard, at the end of the name.
class ThreeStandards : public IRunDesigner {
public:
    int16_t design(AncDesignRecord&, int16_t&, int16_t&, CheckSet*, QString&) override { return 3; }
    RunDesignRow row(int16_t index) const override
    {
        RunDesignRow r;
        r.specName = QStringLiteral("永久アンカー引張型摩擦式工法　規格%1").arg(QChar(u'Ａ' + index - 1));
        r.tendonName = QStringLiteral("%1S12.7").arg(index + 3);
        r.td = 350;
        r.tdAllowable = 420;
        r.la = 6.5f;
        return r;
    }
    void copyRecord(int16_t index, rec::RecordImage& work) const override
    {
        AncTendonResult r;
        r.setStandardPosition(index);
        work = r;
    }
};

} // namespace

// The cost list of a design as the cost engine gives it: 22 lines and the total, one with the
// longest name of the master databases as its specification and the longest remarks the pricing
// writes; and the sample's nine lines without a remark. At 1366 × 768 every column is as wide as
// its texts and in view, every line and the total are in view, and there is no scroll bar.
TEST(CostListWindow, EveryColumnAndTheTotalInViewWithoutScrolling)
{
    const auto line = [](const char* name, const char* spec, const char* unit, const char* quantity,
                         const char* remark = "") {
        return QStringList{QString::fromUtf8(name), QString::fromUtf8(spec), QString::fromUtf8(unit),
                           QString::fromUtf8(quantity), QStringLiteral("10,710"), QStringLiteral("85,680"),
                           QString::fromUtf8(remark)};
    };
    std::vector<QStringList> longList(22, line("削孔", "単管 φ135 軟岩", "m", "8.00"));
    longList[0] = line("鋼材加工・組立・挿入", "永久アンカー（受圧板一体型・引張型） 4S15.2", "本", "12");
    longList[7][6] = QStringLiteral("単価が範囲外です(KOU-DRILL-165-03: 1234567890123円)");
    longList[9][6] = QStringLiteral("φ165の削孔単価区分がありません（土質別の削孔長を確認）");
    const std::vector<QStringList> sample = {
        line("削孔", "単管 φ115 レキ質土", "m", "18.44"),
        line("削孔", "単管 φ115 軟岩", "m", "30.66"),
        line("アンカー鋼材", "PC鋼より線 2本", "m", "53.00"),
        line("鋼材加工・組立・挿入", "現場組立加工 設計荷重(400kN未満) 削孔長(10m超過、20m以下)", "本", "3"),
        line("グラウト注入", "セメントミルク", "m3", "1.632"),
        line("アンカー頭部材", "くさび定着 設計荷重(400kN未満)", "組", "3"),
        line("緊張・定着", "設計荷重(400kN未満)", "本", "3"),
        line("頭部処理", "設計荷重(400kN未満)", "本", "3"),
    };
    const struct {
        const char* what;
        std::vector<QStringList> lines;
    } cases[] = {{"22 lines with long remarks", longList}, {"the sample's lines without remarks", sample}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        msg::ScriptedMessages messages;
        CalculatedRun run(std::make_shared<TwoDesigns>());
        std::vector<QStringList> lines = c.lines;
        lines.push_back({QStringLiteral("合計"), QString(), QString(), QString(), QString(), QStringLiteral("12,345,678"),
                         QString()});
        run.run.postCostList(2, lines);

        CostListDialog d(run.run, 2);
        d.show();
        QApplication::processEvents();
        QTableWidget* t = d.table();
        ASSERT_EQ(t->rowCount(), static_cast<int>(lines.size()));
        EXPECT_FALSE(t->verticalScrollBar()->isVisible());
        EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
        for (int col = 0; col < t->columnCount(); ++col) {
            int widest = t->horizontalHeader()->fontMetrics().horizontalAdvance(
                t->horizontalHeaderItem(col) ? t->horizontalHeaderItem(col)->text() : QString());
            for (int r = 0; r < t->rowCount(); ++r)
                if (t->item(r, col))
                    widest = std::max(widest, t->fontMetrics().horizontalAdvance(t->item(r, col)->text()));
            EXPECT_GE(t->columnWidth(col), widest) << col;
            EXPECT_LE(t->columnViewportPosition(col) + t->columnWidth(col), t->viewport()->width()) << col;
        }
        // The total's line whole inside the table's view.
        const int last = t->rowCount() - 1;
        EXPECT_EQ(t->item(last, 0)->text(), QStringLiteral("合計"));
        EXPECT_GE(t->rowViewportPosition(last), 0);
        EXPECT_LE(t->rowViewportPosition(last) + t->rowHeight(last), t->viewport()->height());
        EXPECT_LE(d.frameGeometry().width(), 1366);
        EXPECT_LE(d.frameGeometry().height(), 768);
        EXPECT_LE(d.height(), 728 - 39);
        saveSnapshot(&d, QStringLiteral("CostListDialog_%1").arg(static_cast<int>(lines.size())));
    }
}

// A list longer than the smallest screen's room scrolls down, and only down: the window keeps
// to 1366 × 768 and every column stands beside the scroll bar.
TEST(CostListWindow, AListLongerThanTheScreenScrollsDownOnly)
{
    msg::ScriptedMessages messages;
    CalculatedRun run(std::make_shared<TwoDesigns>());
    std::vector<QStringList> lines(
        40, QStringList{QStringLiteral("削孔"), QStringLiteral("単管 φ135 軟岩"), QStringLiteral("m"), QStringLiteral("8.00"),
                        QStringLiteral("10,710"), QStringLiteral("85,680"),
                        QStringLiteral("φ165の削孔単価区分がありません（土質別の削孔長を確認）")});
    run.run.postCostList(2, lines);
    CostListDialog d(run.run, 2);
    d.show();
    QApplication::processEvents();
    QTableWidget* t = d.table();
    EXPECT_TRUE(t->verticalScrollBar()->isVisible());
    EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
    for (int col = 0; col < t->columnCount(); ++col)
        EXPECT_LE(t->columnViewportPosition(col) + t->columnWidth(col), t->viewport()->width()) << col;
    EXPECT_GE(t->columnWidth(6), t->fontMetrics().horizontalAdvance(lines[0][6]));
    EXPECT_LE(d.height(), 728 - 39);
    EXPECT_LE(d.width(), 1366 - 16);
}

TEST(RunResultScreen, EveryRowShowsItsWholeSpecificationAndRightAlignedNumbers)
{
    msg::ScriptedMessages messages;
    CalculatedRun c(std::make_shared<ThreeStandards>());
    SingleRun& run = c.run;

    RunResultDialog d(run);
    QTableWidget* t = d.table();
    ASSERT_EQ(t->rowCount(), 3);
    QStringList specs;
    for (int r = 0; r < 3; ++r) {
        const QString spec = t->item(r, 0)->text();
        specs << spec;
        // The column is wide enough for the whole name, so the rows can be told apart.
        EXPECT_GE(t->columnWidth(0), t->fontMetrics().horizontalAdvance(spec)) << r;
        EXPECT_EQ(t->item(r, 0)->toolTip(), spec);
        for (int c = 2; c <= 4; ++c)
            EXPECT_EQ(t->item(r, c)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << r << "," << c;
    }
    EXPECT_EQ(specs.size(), QSet<QString>(specs.begin(), specs.end()).size());
    int columns = 0;
    for (int c = 0; c < t->columnCount(); ++c)
        columns += t->columnWidth(c);
    EXPECT_GE(d.width(), columns); // the window shows every column
}

// A design whose cost cannot be computed: the reason is shown in full below the table (the
// cost column only shows "-"), wrapped to the dialog's width, and as the cost cell's tooltip.
TEST(RunResultScreen, AMissingCostSaysWhyInFull)
{
    msg::ScriptedMessages messages;
    CalculatedRun c(std::make_shared<TwoDesigns>());
    SingleRun& run = c.run;
    CalcRunner runner(run);
    runner.Step();
    run.postCost(2, -9999999, -1.0f);
    const QString why = QStringLiteral("法面範囲が設定されていないため、アンカーを配置できず、"
                                       "自由長と土質別の削孔長を求められません。");
    run.setCostReason(2, why);

    RunResultDialog dialog(run);
    dialog.show();
    dialog.table()->setCurrentCell(1, 0);
    QApplication::processEvents();
    saveSnapshot(&dialog, QStringLiteral("RunResultReason"));
    EXPECT_EQ(dialog.table()->item(1, 5)->text(), QStringLiteral("-"));
    EXPECT_EQ(dialog.table()->item(1, 5)->toolTip(), why);
    QLabel* label = dialog.reasonLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("概算工事費を計算できません。理由: ") + why);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_LE(label->width(), dialog.width());
    // A design without a tendon has no cost to explain.
    dialog.table()->setCurrentCell(0, 0);
    EXPECT_TRUE(label->text().isEmpty());
    run.postCost(2, 1000, 1.0f);
    EXPECT_TRUE(run.costReason(2).isEmpty()); // a price clears the reason
}
