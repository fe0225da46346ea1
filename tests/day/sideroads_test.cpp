// The side roads of the engineer's day, each walked once through the program's own start, windows
// and buttons on the sample project: the reaction-body calculation from the main window and from
// its settings with its result window and report preview, the steel wale's result, the
// earth-retaining anchors calculated up to their cost list and the quantity conditions, a start as the CAD program's quantity hand-over up to the quantity
// report's preview, the three settings screens opened, changed, cancelled and confirmed, and
// every item of every menu of the main window opened and closed. Every top-level window that
// any of it shows must fit the smallest screen the program supports.
#include "dayroads.h"
#include "namedboxes.h"
#include "sideroads_support.h"

#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmanchorcalc.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "links/ui/dlgxml.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/sectionscreen.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "engines/cost/ui/costsettingsdialog.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "quantity/ancgrid.h"
#include "platform/widgets/screenfit.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "quantity/ui/frmsuuryoulist.h"
#include "platform/widgets/spreadgrid.h"
#include "projectfile/projectfile.h"
#include "reports/enginereports.h"
#include "reports/ui/frmpreview.h"
#include "platform/vbnum.h"
#include "testsupport.h"
#include "bridgedialogdriver.h"
#include "filedialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>

#include <algorithm>
#include <iostream>
#include <map>

namespace {

const bool kSideFolders = (day::Folders::instance(), true);

QString sideProject(const QString& walk) { return day::copySample(QStringLiteral("脇道"), walk); }

using day::giveIfEmpty;
using day::giveRetainingConditions;
using day::readCostList;
using day::yenOf;

bool sideWait(const std::function<bool()>& done, int seconds = 60) { return day::waitFor(done, seconds); }

struct SideClock {
    QElapsedTimer t;
    const char* what;
    explicit SideClock(const char* w) : what(w) { t.start(); }
    ~SideClock() { std::cout << "  " << what << ": " << t.elapsed() / 1000.0 << " s\n"; }
};

// Every top-level window shown while it lives, with the largest size it took: a window whose
// frame does not fit 1366 × 768 (less the desktop's panel) is a failure named by its title, and so
// is one that fits only by scrolling its controls (a fitted window's scroll area that cannot show
// its whole content: a window exactly as high as the room passed the size alone with its lower
// boxes scrolled away) and one shown with its frame past the bottom or right edge of the screen
// it fits (told on a real screen of 1366 × 768; the offscreen platform's screen is another
// size). Every number box of those windows has a name for its messages (a caption, not a unit or
// a number).
class WindowWatch : public QObject {
public:
    WindowWatch() { qApp->installEventFilter(this); }
    ~WindowWatch() override
    {
        qApp->removeEventFilter(this);
        const QSize room = screenfit::maxClientSize();
        for (const auto& [name, size] : largest)
            EXPECT_TRUE(size.width() <= room.width() && size.height() <= room.height())
                << "\"" << name.toStdString() << "\" is " << size.width() << " × " << size.height()
                << " inside its frame; the screen has room for " << room.width() << " × " << room.height();
        EXPECT_TRUE(scrolled.isEmpty()) << "windows that scroll their controls: "
                                        << scrolled.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(offScreen.isEmpty()) << "windows placed past the screen's edge: "
                                         << offScreen.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(unnamedBoxes.isEmpty()) << "number boxes told without a name: "
                                            << unnamedBoxes.join(QStringLiteral(", ")).toStdString();
    }
    QStringList unnamedBoxes;
    std::map<QString, QSize> largest;
    QStringList shown;
    QStringList scrolled;
    QStringList offScreen;
    bool fits(const QString& name) const
    {
        const QSize room = screenfit::maxClientSize();
        const QSize size = largest.at(name);
        const auto named = [&name](const QStringList& l) {
            return std::any_of(l.begin(), l.end(), [&name](const QString& s) { return s.startsWith(name + QLatin1Char(':')); });
        };
        return size.width() <= room.width() && size.height() <= room.height() && !named(scrolled) && !named(offScreen);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show && e->type() != QEvent::Resize)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow() || !w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
            return false;
        const QString name = w->windowTitle().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                        : w->windowTitle();
        if (e->type() == QEvent::Show) {
            shown << name;
            for (const NumberBox* b : w->findChildren<NumberBox*>()) {
                if (b->isReadOnly()) // shows a value, takes none, tells nothing
                    continue;
                const QString why = namedboxes::unnamedReason(*b);
                const QString where = name + QLatin1Char('/') + b->objectName() + QStringLiteral(" \"") + b->boxName()
                                      + QStringLiteral("\": ") + why;
                if (!why.isEmpty() && !unnamedBoxes.contains(where))
                    unnamedBoxes << where;
            }
        }
        if (w->isMaximized() || w->isFullScreen()) // the screen's own size, whatever it is
            return false;
        QSize& s = largest[name];
        s = s.expandedTo(w->size());
        noteScrolling(w, name);
        if (e->type() == QEvent::Show)
            notePlace(w, name);
        return false;
    }

private:
    static void noteOnce(QStringList& list, const QString& text)
    {
        if (!list.contains(text))
            list << text;
    }
    // The controls a fitted window scrolls (screenfit::scrollArea): the area is lower than its
    // content asks, or narrower than the content can be.
    void noteScrolling(const QWidget* w, const QString& name)
    {
        for (const QScrollArea* area : w->findChildren<QScrollArea*>(QStringLiteral("scrollArea"))) {
            const QWidget* content = area->widget();
            if (!content || !area->isVisibleTo(w))
                continue;
            const QSize want = content->sizeHint().expandedTo(content->minimumSizeHint());
            if (area->height() < want.height() || area->width() < content->minimumSizeHint().width())
                noteOnce(scrolled, QStringLiteral("%1: %2 × %3 of %4 × %5 in sight")
                                       .arg(name)
                                       .arg(area->width())
                                       .arg(area->height())
                                       .arg(want.width())
                                       .arg(want.height()));
        }
    }
    // The frame within the screen: a window no larger than the screen's free area (less the
    // desktop's panel) does not run past its bottom or right edge.
    void notePlace(const QWidget* w, const QString& name)
    {
        const QScreen* screen = w->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = w->frameGeometry();
        const bool pastRight = frame.width() <= area.width() && frame.right() > area.right();
        const bool pastBottom = frame.height() <= area.height() && frame.bottom() > area.bottom();
        if (pastRight || pastBottom)
            noteOnce(offScreen, QStringLiteral("%1: its frame at %2,%3 %4 × %5 on a screen of %6 × %7")
                                    .arg(name)
                                    .arg(frame.x())
                                    .arg(frame.y())
                                    .arg(frame.width())
                                    .arg(frame.height())
                                    .arg(area.width())
                                    .arg(area.height()));
    }
};

// Closes whatever comes up over the main window while it is armed (a dialog is rejected, any other
// window closed), and names each window it closed.
class Closer {
public:
    explicit Closer(QWidget* main) : main_(main)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { sweep(); });
        timer_.start();
    }
    QStringList closed;

private:
    void sweep()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t != main_ && t->isVisible() && t->isWindow() && t->windowType() != Qt::Popup
                    && t->windowType() != Qt::ToolTip && !qobject_cast<QMenu*>(t))
                    w = t;
        if (!w || w == main_)
            return;
        closed << w->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->done(QDialog::Rejected); // ends it whatever its own reject does
        else
            w->close();
    }
    QWidget* main_;
    QTimer timer_;
};


// What the sample leaves empty for the single design: 2.5 m between anchors, 3 rows, an
// inclination from 15° to 30° in steps of 5°, a slip surface of 30°, 200 kN an anchor.
void giveSingleDesignValues(designui::frmAnchorCalc& a)
{
    giveIfEmpty({{a.box(anchorcalc::Box::SuiheiKankaku), 2.5},
                 {a.box(anchorcalc::Box::Dan), 3},
                 {a.box(anchorcalc::Box::AncKeikaku0), 15},
                 {a.box(anchorcalc::Box::AncKeikaku1), 30},
                 {a.box(anchorcalc::Box::AncKeikaku2), 5},
                 {a.box(anchorcalc::Box::Koubai), 30},
                 {a.box(anchorcalc::Box::Td), 200}});
}

// "内訳" shows the chosen design's cost list, which is looked at and closed again.
void walkCostList(QWidget* over, std::shared_ptr<day::Seen>& seen, int& rows)
{
    seen = day::onTop<Ostrel16::screens::CostListDialog>(over, [&rows](Ostrel16::screens::CostListDialog* c) {
        day::snapshotScreen(QStringLiteral("cost-list"));
        EXPECT_TRUE(c->windowTitle().startsWith(QStringLiteral("概算工事費内訳"))) << c->windowTitle().toStdString();
        rows = c->table() ? c->table()->rowCount() : 0;
        c->reject();
    });
}



// "土質の設定": rows that drill nothing take the lengths the engineer types (12 m of the first
// soil), and "数量計算へ" goes on to the quantity conditions, which are looked at and cancelled.
void walkSoilToQuantities(QWidget* soilOver, std::shared_ptr<day::Seen>& soil, std::shared_ptr<day::Seen>& quantity,
                          QWidget* quantityOver)
{
    soil = day::onTop<designui::DlgSuuryouDoshitsu>(soilOver, [&quantity, quantityOver](designui::DlgSuuryouDoshitsu* d) {
        day::snapshotScreen(QStringLiteral("soil-classes-side"));
        if (d->Frame1->title().contains(QStringLiteral("入力")))
            for (int row = 1; row <= d->sprDigDepth->maxRows(); ++row)
                d->sprDigDepth->setText(1, row, QStringLiteral("12"));
        quantity = day::onTop<quantityui::frmSuuryouJyouken>(quantityOver, [](quantityui::frmSuuryouJyouken* q) {
            day::snapshotScreen(QStringLiteral("quantity-conditions-side"));
            EXPECT_TRUE(q->form().WorkJyouken && q->form().WorkJyouken->Td() > 0.0f);
            q->CmdCancel->click();
        }, 60);
        d->OKButton->click();
    });
}

// The figures a result window shows, by their labels.
std::map<QString, QString> shownFigures(QDialog* w)
{
    std::map<QString, QString> out;
    auto* form = w->findChild<QFormLayout*>();
    if (!form)
        return out;
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
        QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
        auto* l = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
        auto* f = field ? qobject_cast<QLabel*>(field->widget()) : nullptr;
        if (l && f)
            out[l->text()] = f->text();
    }
    return out;
}

// The designed reaction body's window and its report agree: the window's Td is the report's
// 設計アンカー力, the report's heading names the anchor it was designed for, and the calculation
// ran (the sample's own 現場打コンクリートのり枠工 gets its spans and overhangs from the single
// design and the conditions).
void expectDesignedBodyAndItsReport(Pavek16::ui::ResultDialog* r, const Design& d)
{
    const Pavek16::HanReportInfo& report = *d.HanReportData;
    EXPECT_TRUE(report.Calculated) << report.Summary.toStdString();
    EXPECT_NE(r->findChild<QLabel*>(QStringLiteral("lblOverall"))->text(), QStringLiteral("計算できません"));
    EXPECT_TRUE(r->cmdReport->isEnabled());
    const std::map<QString, QString> figures = shownFigures(r);
    ASSERT_TRUE(figures.count(QStringLiteral("設計アンカー力 Td")));
    const QString td = figures.at(QStringLiteral("設計アンカー力 Td"));
    EXPECT_TRUE(td.endsWith(QStringLiteral(" kN"))) << td.toStdString();
    const reports::EngineSheet sheet = reports::ReactionBodySheet(d.HanInput, QString(), report);
    ASSERT_TRUE(sheet.ok()) << sheet.error.toStdString();
    std::map<QString, QString> heading(sheet.heading.begin(), sheet.heading.end());
    EXPECT_EQ(heading[QStringLiteral("設計アンカー力")] + QStringLiteral(" kN"), td);
    EXPECT_GT(vb::Val(heading[QStringLiteral("設計アンカー力")]), 0.0);
    for (const char* field : {"アンカー工法", "テンドン", "アンカー傾角", "削孔径"})
        EXPECT_FALSE(heading[QString::fromUtf8(field)].isEmpty()) << field;
    std::cout << "  reaction body: Td " << td.toStdString() << ", " << report.Summary.toStdString() << "\n";
}

} // namespace

// アンカー工計算 → 計算 → OK goes on to 反力体計算, which designs the sample's own reaction body from
// the single design; 反力体設定 →「反力体計算へ」 designs it again. Each shows the result window over
// the window it was started from with the engine's figures, and its 計算書 the report in the
// preview, whose 設計アンカー力 is the window's Td; 鋼製腹起こし工計算 shows the wale's result.
TEST(SideRoads, TheReactionBodyAndWaleCalculationsShowTheirResults)
{
    SideClock clock("the reaction-body and wale results");
    ASSERT_TRUE(kSideFolders);
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(sideProject(QStringLiteral("反力体計算"))));

    // The single design: its OK goes on to the reaction-body calculation.
    bool preview = false;
    std::shared_ptr<day::Seen> runResults;
    auto result = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* r) {
        expectDesignedBodyAndItsReport(r, p.d);
        day::walkReactionBodyResult(r, p.d, preview);
    }, 60);
    auto single = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
        giveSingleDesignValues(*a);
        runResults = day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [&](Ostrel16::screens::RunResultDialog* r) {
            r->button(QStringLiteral("OK"))->click();
        }, 8);
        a->cmdButton(2)->click();
    }, 8);
    p.main()->cmdAnchor[2]->click();
    for (const msg::Request& m : messages.calls())
        std::cout << "  message: " << m.text.toStdString() << "\n";
    EXPECT_TRUE(single->shown && runResults && runResults->shown) << "no single design";
    ASSERT_TRUE(sideWait([&] { return result->closed(); }, 30)) << "no result window after the single design";
    EXPECT_TRUE(preview) << "no report preview from the result window";
    EXPECT_TRUE(p.d.HanReportData->Calculated);

    // Again from the main window's 反力体計算: the same body from the same design.
    preview = false;
    auto again = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* r) {
        expectDesignedBodyAndItsReport(r, p.d);
        day::walkReactionBodyResult(r, p.d, preview);
    });
    p.main()->cmdAnchor[3]->click();
    EXPECT_TRUE(again->shown && again->closed()) << "no result window from the main window";
    EXPECT_TRUE(preview);

    // From the settings: 「反力体計算へ」 closes them and calculates.
    preview = false;
    std::shared_ptr<day::Seen> fromSettings;
    auto settings = day::onTop<Pavek16::ui::SettingsDialog>(p.main(), [&](Pavek16::ui::SettingsDialog* s) {
        fromSettings = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* r) {
            expectDesignedBodyAndItsReport(r, p.d);
            day::walkReactionBodyResult(r, p.d, preview);
        });
        s->findChild<QPushButton*>(QStringLiteral("cmdCalc"))->click();
    });
    p.main()->cmdCommon[1]->click();
    EXPECT_TRUE(settings->shown && settings->closed());
    ASSERT_TRUE(sideWait([&] { return fromSettings && fromSettings->closed(); }));
    EXPECT_TRUE(preview);

    // The steel wale.
    QString waleSummary;
    auto wale = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* r) {
        day::snapshotScreen(QStringLiteral("wale-result"));
        EXPECT_EQ(r->windowTitle(), QStringLiteral("鋼製腹起こし工計算結果"));
        EXPECT_EQ(r->cmdSettings, nullptr);
        waleSummary = r->findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
        EXPECT_EQ(r->checks->rowCount(), static_cast<int>(p.d.HanEngine->WaleReport().Items.size()));
        r->cmdClose->click();
    });
    p.main()->cmdDodome[1]->click();
    EXPECT_TRUE(wale->shown && wale->closed()) << "no result window of the wale";
    EXPECT_EQ(waleSummary, p.d.HanEngine->WaleReport().Summary);
    EXPECT_TRUE(p.main()->isEnabled());
}

namespace {

// The heading of the reaction-body report as 反力体計算 → 計算書 prints it, field by field.
std::map<QString, QString> reactionReportHeading(day::Program& p)
{
    std::map<QString, QString> heading;
    bool preview = false;
    auto result = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* r) {
        day::walkReactionBodyResult(r, p.d, preview);
        const reports::EngineSheet sheet = reports::ReactionBodySheet(p.d.HanInput, QString(), *p.d.HanReportData);
        EXPECT_TRUE(sheet.ok()) << sheet.error.toStdString();
        heading = {sheet.heading.begin(), sheet.heading.end()};
    });
    p.main()->cmdAnchor[3]->click();
    EXPECT_TRUE(result->shown && result->closed()) << "no result window from 反力体計算";
    EXPECT_TRUE(preview) << "no report preview";
    return heading;
}

} // namespace

// A project saved after the single design and opened by a fresh start prints the reaction-body
// report's heading as the first start printed it: the method, tendon, inclination, drilling
// diameter and slope gradient of the anchor are made from the design the file holds, not left
// blank because the report data of the start before is gone.
TEST(SideRoads, AReopenedProjectPrintsTheReactionBodyReportHeadingOfItsDesign)
{
    SideClock clock("the reaction-body report heading after a reopening");
    ASSERT_TRUE(kSideFolders);
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = sideProject(QStringLiteral("反力体見出し"));
    std::map<QString, QString> first;
    {
        day::Program p;
        ASSERT_TRUE(p.start(project));
        // アンカー工計算 → 計算 → OK; its OK goes on to 反力体計算, whose window is closed.
        auto designed = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* r) {
            r->cmdClose->click();
        }, 60);
        auto single = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
            giveSingleDesignValues(*a);
            day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [](Ostrel16::screens::RunResultDialog* r) {
                r->button(QStringLiteral("OK"))->click();
            }, 8);
            a->cmdButton(2)->click();
        }, 8);
        p.main()->cmdAnchor[2]->click();
        ASSERT_TRUE(single->shown);
        ASSERT_TRUE(sideWait([&] { return designed->closed(); }, 30)) << "no reaction body after the single design";
        first = reactionReportHeading(p);
        ASSERT_EQ(projectfile::Save_AncFile(p.d, project), 0);
    }
    for (const char* field : {"アンカー工法", "テンドン", "アンカー傾角", "削孔径", "設計アンカー力", "法勾配"})
        ASSERT_FALSE(first[QString::fromUtf8(field)].isEmpty()) << "first start: " << field;

    day::Program again;
    ASSERT_TRUE(again.start(project));
    const std::map<QString, QString> reopened = reactionReportHeading(again);
    for (const char* field : {"アンカー工法", "テンドン", "アンカー傾角", "削孔径", "設計アンカー力", "法勾配"}) {
        const QString name = QString::fromUtf8(field);
        EXPECT_FALSE(reopened.at(name).isEmpty()) << field;
        EXPECT_EQ(reopened.at(name), first[name]) << field;
    }
    for (const msg::Request& m : messages.calls())
        std::cout << "  message: " << m.text.toStdString() << "\n";
}

// 反力体設定, アンカー設定 and 概算工事費の設定: a change cancelled leaves the design as it was, a
// change confirmed is kept.
TEST(SideRoads, TheSettingsScreensCancelAndConfirm)
{
    SideClock clock("the settings screens");
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(sideProject(QStringLiteral("設定"))));

    struct Screen {
        const char* what;
        int button;
        std::function<QByteArray()> state;
        std::function<std::shared_ptr<day::Seen>(bool confirm, bool& changed)> arm;
    };
    const auto hanState = [&p] { return p.d.HanInput.bytes(); };
    const auto ancState = [&p] { return p.d.AncInput.bytes(); };
    const auto costState = [&p] { return p.d.CostSettings.bytes(); };
    const Screen screens[] = {
        {"反力体設定", 1, hanState,
         [&](bool confirm, bool& changed) {
             return day::onTop<Pavek16::ui::SettingsDialog>(p.main(), [confirm, &changed](Pavek16::ui::SettingsDialog* s) {
                 changed = day::changeOneBox(s, {QStringLiteral("imnSubgrade"), QStringLiteral("imnBeamE"),
                                          QStringLiteral("imnQa")});
                 s->findChild<QPushButton*>(confirm ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"))->click();
             });
         }},
        {"アンカー設定", 0, ancState,
         [&](bool confirm, bool& changed) {
             return day::onTop<Ostrel16::screens::AncSettingsDialog>(
                 p.main(), [confirm, &changed](Ostrel16::screens::AncSettingsDialog* s) {
                     changed = day::changeOneShownBox(s, {s->spacingBox(), s->rowsBox(), s->alphaBox(), s->tauBox(),
                                                          s->tanPhiBox(), s->safetyFactorBox(), s->plannedSafetyBox()});
                     s->button(confirm ? QStringLiteral("OK") : QStringLiteral("キャンセル"))->click();
                 });
         }},
        {"概算工事費の設定", 2, costState,
         [&](bool confirm, bool& changed) {
             return day::onTop<Ostrel16::costui::CostSettingsWindow>(
                 p.main(), [confirm, &changed](Ostrel16::costui::CostSettingsWindow* w) {
                     w->pedestalBox()->setChecked(!w->pedestalBox()->isChecked());
                     changed = true;
                     w->button(confirm ? QStringLiteral("OK") : QStringLiteral("キャンセル"))->click();
                 });
         }},
    };
    for (const Screen& s : screens) {
        const QByteArray before = s.state();
        bool changed = false;
        auto cancelled = s.arm(false, changed);
        p.main()->cmdCommon[static_cast<size_t>(s.button)]->click();
        ASSERT_TRUE(sideWait([&] { return cancelled->closed(); })) << s.what;
        ASSERT_TRUE(changed) << s.what << ": nothing could be changed";
        EXPECT_EQ(s.state(), before) << s.what << ": a cancelled change was kept";
        auto confirmed = s.arm(true, changed);
        p.main()->cmdCommon[static_cast<size_t>(s.button)]->click();
        ASSERT_TRUE(sideWait([&] { return confirmed->closed(); })) << s.what;
        EXPECT_NE(s.state(), before) << s.what << ": a confirmed change was lost";
        EXPECT_TRUE(p.main()->isEnabled()) << s.what;
    }
}

// 土留めアンカー工 opens the anchor engine's settings over the main window; closed, the main
// window is back.
TEST(SideRoads, TheEarthRetainingAnchorsOpenAndClose)
{
    SideClock clock("the earth-retaining anchors");
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(sideProject(QStringLiteral("土留め"))));
    std::unique_ptr<Closer> after; // whatever the cancelled run may still show
    auto settings = day::onTop<Ostrel16::screens::AncSettingsDialog>(
        p.main(), [&](Ostrel16::screens::AncSettingsDialog* s) {
            s->button(QStringLiteral("キャンセル"))->click();
            after = std::make_unique<Closer>(p.main());
        });
    p.main()->cmdDodome[0]->click();
    if (after) {
        EXPECT_TRUE(after->closed.isEmpty()) << after->closed.join(QStringLiteral(", ")).toStdString();
    }
    EXPECT_TRUE(settings->shown && settings->closed());
    EXPECT_TRUE(p.main()->isVisible() && p.main()->isEnabled());
    // The conditions window fits the screen (the watch checks every window it saw).
    const QString conditions = QStringLiteral("土留めアンカー工 設計条件");
    EXPECT_TRUE(watch.largest.count(conditions)) << "the conditions window was not seen";
}

// アンカー工計算 → 計算 → 内訳 → 数量計算: the single anchor calculation shows its results, the
// chosen design's cost list, and hands the design over through the soil classes to the quantity
// conditions.
TEST(SideRoads, TheSingleAnchorCalculationHandsOverToTheQuantities)
{
    SideClock clock("the single anchor calculation");
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(sideProject(QStringLiteral("アンカー工計算"))));
    std::shared_ptr<day::Seen> results, again, costList, soil, quantity;
    int costRows = -1;
    int designs = 0;
    auto window = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
        day::snapshotScreen(QStringLiteral("single-anchor"));
        EXPECT_EQ(a->windowTitle(), QStringLiteral("アンカー工計算"));
        // The engineer gives what the sample leaves empty.
        giveSingleDesignValues(*a);
        results = day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [&](Ostrel16::screens::RunResultDialog* r) {
            day::snapshotScreen(QStringLiteral("single-anchor-results"));
            designs = r->table()->rowCount();
            // The price says what it is of: one anchor of each row, drilled as the settings say.
            EXPECT_TRUE(r->basisLabel()->isVisibleTo(r));
            EXPECT_TRUE(r->basisLabel()->text().startsWith(QStringLiteral("概算工事費は各段のアンカー1本ずつの金額（円）です。削孔方式：")))
                << r->basisLabel()->text().toStdString();
            walkCostList(nullptr, costList, costRows);
            again = day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [&](Ostrel16::screens::RunResultDialog* r2) {
                walkSoilToQuantities(nullptr, soil, quantity, nullptr);
                r2->button(QStringLiteral("数量計算"))->click();
            }, 60);
            r->button(QStringLiteral("内訳"))->click();
        }, 8);
        a->cmdButton(2)->click();
    }, 8);
    p.main()->cmdAnchor[2]->click();
    for (const msg::Request& r : messages.calls())
        std::cout << "  message: " << r.text.toStdString() << "\n";
    ASSERT_TRUE(sideWait([&] { return quantity && quantity->closed(); }, 10));
    EXPECT_TRUE(window->shown);
    ASSERT_TRUE(results && results->shown) << "計算 showed no results";
    EXPECT_GT(designs, 0);
    ASSERT_TRUE(costList && costList->shown) << "内訳 showed no cost list";
    EXPECT_GT(costRows, 0);
    ASSERT_TRUE(soil && soil->shown) << "数量計算 showed no soil classes";
    EXPECT_TRUE(quantity->shown);
    EXPECT_TRUE(sideWait([&] { return p.main()->isEnabled() && !QApplication::activeModalWidget(); }, 20));
}


// 土留めアンカー工 → the wall's conditions → 計算, and on the designs キャンセル, at once or after
// 数量計算 → "数量計算へ" → 数量計算の条件 キャンセル (which brings the designs back): no wale is
// designed, and what a save writes differs from the sample as opened in the conditions typed
// alone (the earth-retaining record), which the run keeps; the reaction-body records and
// everything else are as they were.
TEST(SideRoads, TheEarthRetainingRunCancelledKeepsTheTypedConditionsAlone)
{
    SideClock clock("the earth-retaining run cancelled");
    for (const bool handOverFirst : {false, true}) {
        SCOPED_TRACE(handOverFirst ? "after the quantities cancelled" : "at once");
        msg::ScriptedMessages messages;
        day::DesktopCatcher desktop;
        day::Program p;
        ASSERT_TRUE(p.start(sideProject(handOverFirst ? QStringLiteral("土留め数量キャンセル") : QStringLiteral("土留めキャンセル"))));
        Design opened = p.d;
        std::unique_ptr<Closer> after; // a wale result, or anything else the cancelled run shows
        const day::RetainingCancelled seen =
            day::cancelRetaining(p, handOverFirst, [&] { after = std::make_unique<Closer>(p.main()); });
        ASSERT_TRUE(sideWait([&] { return p.main()->isEnabled() && !QApplication::activeModalWidget(); }, 30));
        day::settle(p, 10);
        ASSERT_TRUE(seen.results && seen.results->shown) << "計算 showed no designs";
        if (handOverFirst) {
            ASSERT_TRUE(seen.quantity && seen.quantity->shown) << "数量計算 did not reach the quantity conditions";
            EXPECT_TRUE(seen.shownAgain && seen.shownAgain->shown) << "the cancelled quantities did not bring the designs back";
        }
        ASSERT_TRUE(after);
        EXPECT_TRUE(after->closed.isEmpty()) << "the cancelled run showed " << after->closed.join(QStringLiteral(", ")).toStdString();
        after.reset();
        EXPECT_TRUE(p.d.HanInput.bytes() == opened.HanInput.bytes()) << "the reaction-body record changed";
        EXPECT_TRUE(p.d.HanAuxInput.bytes() == opened.HanAuxInput.bytes()) << "the auxiliary record changed";
        EXPECT_FALSE(p.d.DodomeAncInput.bytes() == opened.DodomeAncInput.bytes()) << "the typed conditions were lost";
        // What a save writes: the sample as opened with the conditions typed, nothing else.
        Design expected = opened;
        expected.DodomeAncInput = p.d.DodomeAncInput;
        const QString root = day::Folders::instance().root() + QLatin1Char('/');
        Design now = p.d;
        ASSERT_EQ(p.files.SaveDesign(expected, root + QStringLiteral("条件だけ.tw16")), 0);
        ASSERT_EQ(p.files.SaveDesign(now, root + QStringLiteral("キャンセル後.tw16")), 0);
        const auto body = [](const QString& path) {
            const QByteArray bytes = testsupport::readFile(path);
            return bytes.mid(bytes.left(1024).lastIndexOf("MB) ") + 4); // past the save's own record
        };
        const QByteArray want = body(root + QStringLiteral("条件だけ.tw16"));
        const QByteArray got = body(root + QStringLiteral("キャンセル後.tw16"));
        EXPECT_TRUE(got == want) << day::firstDifference(want, got);
    }
}

// 土留めアンカー工 → 計算 → 内訳 → 数量計算: the sample's earth-retaining record is empty, so the
// engineer gives the wall's values and registers a tendon of the master on the conditions window;
// 計算 shows the designs on it, priced as the whole anchor (free length 4.0 m and La in sand),
// 内訳 the chosen design's cost list, which adds up to that price, and 数量計算 hands the design
// over through the soil classes, which start from the anchor's lengths, to the quantity
// conditions; cancelled there, the hand-over is taken back and the conditions come back on
// their designs, whose OK designs the wale after the anchors and shows its result. Every window
// fits the screen, also with the results shown.
TEST(SideRoads, TheEarthRetainingAnchorsCalculateAndHandOverToTheQuantities)
{
    SideClock clock("the earth-retaining anchors' calculation");
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(sideProject(QStringLiteral("土留め計算"))));
    ASSERT_EQ(p.d.DodomeAncInput.tendonCount(), 0) << "the walk gives the tendon the sample leaves out";
    using Ostrel16::screens::AncSettingsDialog;
    std::shared_ptr<day::Seen> results, again, costList, soil, quantity, shownAgain, wale;
    QByteArray beforeHandOver, afterCancel;
    std::map<QString, QString> waleFigures;
    std::vector<QStringList> lines;
    QString listBasis, shownBasis, soilLength, quantityFree;
    QStringList design;
    QString registered;
    auto conditions = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* s) {
        day::snapshotScreen(QStringLiteral("retaining-conditions"));
        EXPECT_FALSE(s->resultList()->isVisibleTo(s)) << "results before any calculation";
        registered = giveRetainingConditions(s);
        results = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r) {
            day::snapshotScreen(QStringLiteral("retaining-results"));
            QTableWidget* list = r->resultList();
            EXPECT_TRUE(list->isVisibleTo(r)) << "計算 shows no designs";
            if (list->rowCount() > 0)
                for (int col = 0; col < list->columnCount(); ++col)
                    design << (list->item(0, col) ? list->item(0, col)->text() : QString());
            shownBasis = r->priceBasisLabel() ? r->priceBasisLabel()->text() : QString();
            EXPECT_TRUE(r->button(QStringLiteral("内訳"))->isEnabled());
            EXPECT_TRUE(r->button(QStringLiteral("数量計算"))->isEnabled());
            readCostList(p.main(), costList, lines, listBasis);
            again = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r2) {
                beforeHandOver = day::designBytes(p, QStringLiteral("数量計算の前.tw16"));
                soil = day::onTop<designui::DlgSuuryouDoshitsu>(p.main(), [&](designui::DlgSuuryouDoshitsu* d) {
                    day::snapshotScreen(QStringLiteral("retaining-soil-classes"));
                    // The lengths start from the anchor: free length and La, all in sand (column 2).
                    EXPECT_TRUE(d->Frame1->title().contains(QStringLiteral("入力")));
                    soilLength = d->sprDigDepth->text(2, 1);
                    quantity = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [&](quantityui::frmSuuryouJyouken* q) {
                        day::snapshotScreen(QStringLiteral("retaining-quantity-conditions"));
                        EXPECT_TRUE(q->form().WorkJyouken && q->form().WorkJyouken->Td() > 0.0f);
                        quantityFree = q->form().grid.text(quantity::ColFreeLength, 1);
                        q->CmdCancel->click();
                    }, 60);
                    d->OKButton->click();
                });
                // The quantity conditions cancelled take the hand-over back: the conditions are
                // shown again on their designs, the design as before 数量計算, and no wale yet.
                // Their OK then designs the wale.
                shownAgain = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r3) {
                    EXPECT_TRUE(r3->resultList()->isVisibleTo(r3)) << "shown again without the designs";
                    afterCancel = day::designBytes(p, QStringLiteral("数量計算のキャンセル後.tw16"));
                    wale = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* w) {
                        day::snapshotScreen(QStringLiteral("retaining-wale"));
                        EXPECT_EQ(w->windowTitle(), QStringLiteral("鋼製腹起こし工計算結果"));
                        waleFigures = shownFigures(w);
                        w->cmdClose->click();
                    }, 60);
                    r3->button(QStringLiteral("OK"))->click();
                }, 60);
                r2->button(QStringLiteral("数量計算"))->click();
            }, 60);
            r->button(QStringLiteral("内訳"))->click();
        }, 60);
        s->button(QStringLiteral("計算"))->click();
    });
    p.main()->cmdDodome[0]->click();
    for (const msg::Request& r : messages.calls())
        std::cout << "  message: " << r.text.toStdString() << "\n";
    ASSERT_TRUE(sideWait([&] { return wale && wale->closed(); }, 20)) << "the run did not end in the wale's result";
    EXPECT_TRUE(conditions->shown && conditions->closed());
    ASSERT_TRUE(results && results->shown) << "計算 showed no designs";
    ASSERT_EQ(design.size(), 6);
    EXPECT_EQ(design[0], registered) << "the design is not of the registered tendon";
    // The design anchor force of the wall: 150 kN/m × 2.00 m / cos 30° = 346.41 kN.
    EXPECT_EQ(design[2], QStringLiteral("346.4")) << design.join(QStringLiteral(" | ")).toStdString();
    const double la = vb::Val(design[3]);
    ASSERT_GT(la, 0.0);
    // The whole anchor is priced: one anchor, free length 4.0 m + La, drilled in sand.
    const int64_t price = yenOf(design[4]);
    std::cout << "  price " << design[4].toStdString() << " yen, La " << design[3].toStdString() << " m\n";
    EXPECT_GT(price, 0) << design.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(shownBasis, QStringLiteral("概算工事費は各段のアンカー1本ずつの金額（円）です。削孔方式：単管（概算工事費の設定）"));
    ASSERT_TRUE(costList && costList->shown) << "内訳 showed no cost list";
    EXPECT_EQ(listBasis, shownBasis);
    // 内訳 adds up to that price, each line its quantity × unit price; drilled 4.0 + La m.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back()[0], QStringLiteral("合計"));
    int64_t sum = 0;
    bool drilled = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const QStringList& line = lines[i];
        SCOPED_TRACE(line.join(QLatin1Char('|')).toStdString());
        std::cout << "    " << line.join(QStringLiteral(" | ")).toStdString() << "\n";
        ASSERT_EQ(line.size(), 7);
        const int64_t amount = yenOf(line[5]);
        ASSERT_GE(amount, 0) << "a line without an amount";
        EXPECT_NEAR(static_cast<double>(amount), vb::Val(line[3]) * static_cast<double>(yenOf(line[4])), 0.5);
        sum += amount;
        if (line[0] == QStringLiteral("削孔")) {
            drilled = true;
            EXPECT_NEAR(vb::Val(line[3]), 4.0 + la, 0.005);
        }
    }
    EXPECT_TRUE(drilled) << "内訳 has no drilling line";
    EXPECT_EQ(yenOf(lines.back()[5]), sum);
    EXPECT_EQ(sum, price);
    // The wale carries the anchors' horizontal force, Th = 346.41 kN × cos 30° = 300 kN, as
    // w = 300 kN / 2.00 m = 150 kN/m over three equal spans of 2.00 m:
    // M = 0.1 × 150 × 2.00² = 60 kN·m, S = 0.6 × 150 × 2.00 = 180 kN.
    EXPECT_EQ(waleFigures[QStringLiteral("荷重 q")], QStringLiteral("150.00 kN/m"));
    EXPECT_EQ(waleFigures[QStringLiteral("支間 a")], QStringLiteral("2.00 m"));
    EXPECT_EQ(waleFigures[QStringLiteral("曲げモーメント M")], QStringLiteral("60.00 kN·m"));
    EXPECT_EQ(waleFigures[QStringLiteral("せん断力 S")], QStringLiteral("180.00 kN"));
    EXPECT_EQ(waleFigures[QStringLiteral("総合判定")], QStringLiteral("OK"));
    EXPECT_NEAR(p.d.HanInput.waleMoment(), 60.0, 0.01) << "the record and the window disagree";
    EXPECT_NEAR(p.d.HanInput.waleShear(), 180.0, 0.01) << "the record and the window disagree";
    ASSERT_TRUE(again && again->shown);
    ASSERT_TRUE(soil && soil->shown) << "数量計算 showed no soil classes";
    EXPECT_NEAR(vb::Val(soilLength), 4.0 + la, 0.0005) << soilLength.toStdString();
    ASSERT_TRUE(quantity && quantity->shown) << "数量計算 did not reach the quantity conditions";
    // 自由長 = anchor length − La = (4.0 + La) − La.
    EXPECT_NEAR(vb::Val(quantityFree), 4.0, 1e-9) << quantityFree.toStdString();
    EXPECT_TRUE(quantity->closed());
    ASSERT_TRUE(shownAgain && shownAgain->shown) << "the cancelled quantities did not bring the conditions back";
    EXPECT_TRUE(afterCancel == beforeHandOver) << day::firstDifference(beforeHandOver, afterCancel);
    for (const msg::Request& r : messages.calls())
        EXPECT_FALSE(r.text.contains(QStringLiteral("登録されていません")) || r.text.contains(QStringLiteral("未入力")))
            << r.text.toStdString();
    EXPECT_EQ(p.d.DodomeAncInput.tendonCount(), 1) << "the registered tendon was not kept";
    EXPECT_TRUE(sideWait([&] { return p.main()->isEnabled() && !QApplication::activeModalWidget(); }, 20));
    const QString conditionsTitle = QStringLiteral("土留めアンカー工 設計条件");
    ASSERT_TRUE(watch.largest.count(conditionsTitle));
    EXPECT_TRUE(watch.fits(conditionsTitle)) << "the conditions with their results do not fit";
}

// The same walk with 3 m of clay typed in 土質の設定, shorter than the anchor body La: 数量計算へ
// is refused at once, saying so, and the dialog keeps what was typed. A total equal to La would
// hand over a free length of 0 m while the design was priced with lf 4.0 m: refused as well,
// naming lf. Cancelled, nothing reaches the quantity conditions.
TEST(SideRoads, TheEarthRetainingSoilClassesRefuseLengthsShorterThanTheAnchorBody)
{
    SideClock clock("the earth-retaining lengths shorter than La");
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(sideProject(QStringLiteral("土留め短い削孔長"))));
    using Ostrel16::screens::AncSettingsDialog;
    std::shared_ptr<day::Seen> results, soil;
    std::unique_ptr<Closer> after;
    bool keptOpen = false, keptOpenAtLa = false;
    QString kept;
    const size_t before = messages.calls().size();
    size_t refusals = 0;
    auto conditions = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* s) {
        giveRetainingConditions(s);
        results = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r) {
            soil = day::onTop<designui::DlgSuuryouDoshitsu>(p.main(), [&](designui::DlgSuuryouDoshitsu* d) {
                const double designed = vb::Val(d->sprDigDepth->text(2, 1)); // lf + La of sand
                for (int col = 1; col <= d->sprDigDepth->maxCols(); ++col)
                    d->sprDigDepth->setText(col, 1, QString());
                d->sprDigDepth->setText(1, 1, QStringLiteral("3"));
                d->OKButton->click();
                keptOpen = d->isVisible();
                kept = d->sprDigDepth->text(1, 1);
                d->sprDigDepth->setText(1, 1, QString());
                d->sprDigDepth->setText(2, 1, vb::Format(designed - 4.0, QStringLiteral("0.000"))); // La alone
                d->OKButton->click();
                keptOpenAtLa = d->isVisible();
                refusals = messages.calls().size() - before;
                // Whatever the cancelled hand-over shows next is closed.
                after = std::make_unique<Closer>(p.main());
                d->CancelButton->click();
            });
            r->button(QStringLiteral("数量計算"))->click();
        }, 60);
        s->button(QStringLiteral("計算"))->click();
    });
    p.main()->cmdDodome[0]->click();
    ASSERT_TRUE(sideWait([&] { return p.main()->isEnabled() && !QApplication::activeModalWidget(); }, 30));
    after.reset();
    ASSERT_TRUE(soil && soil->shown) << "数量計算 showed no soil classes";
    EXPECT_TRUE(keptOpen) << "the dialog closed on lengths shorter than La";
    EXPECT_EQ(vb::Val(kept), 3.0) << kept.toStdString();
    EXPECT_TRUE(keptOpenAtLa) << "the dialog handed over a free length of 0 m";
    ASSERT_EQ(refusals, 2u);
    const QString said = messages.calls()[before].text;
    std::cout << "  message: " << said.toStdString() << "\n";
    EXPECT_TRUE(said.contains(QStringLiteral("削孔長の合計 3.000 m が、アンカー体長 La"))) << said.toStdString();
    const QString atLa = messages.calls()[before + 1].text;
    std::cout << "  message: " << atLa.toStdString() << "\n";
    EXPECT_TRUE(atLa.startsWith(QStringLiteral("削孔土質情報の削孔長の合計"))) << atLa.toStdString();
    EXPECT_TRUE(atLa.contains(QStringLiteral("では自由長が 0.000 m となり、設計の自由長 lf 4.0 m より短くなります。")))
        << atLa.toStdString();
    EXPECT_FALSE(watch.shown.contains(QStringLiteral("数量計算の条件"))) << "lengths shorter than La reached the quantities";
    // The screens closed after the cancelled hand-over end the run at once, not after the
    // rounds' limit.
    for (const auto& call : messages.calls())
        EXPECT_FALSE(call.text.contains(QStringLiteral("終わらないため"))) << call.text.toStdString();
}

// データ互換 on the section screen: the common terrain file saved and read back gives the same
// section, and a DXF drawing read becomes the section.
TEST(SideRoads, TheDataExchangeSavesAndReadsTheTerrainAndReadsADrawing)
{
    SideClock clock("the data exchange");
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(sideProject(QStringLiteral("データ互換"))));
    p.main()->cmdAnchor[0]->click();
    QApplication::processEvents();
    auto* screen = dynamic_cast<shellui::SectionScreen*>(p.windows->laterWindows().coordinate_INPUT);
    ASSERT_TRUE(screen && screen->window());
    sectionui::coordinate_INPUT* w = screen->window();
    const auto exchange = [w](QPushButton* linksui::DlgXML::*choice, const QString& path) {
        day::exchangeData(w, choice, path);
    };
    const QString terrain = day::Folders::instance().home() + QStringLiteral("/脇道/データ互換/地形.xml");
    const std::array<int16_t, 5> counts = {p.d.ZahyouCount[0], p.d.ZahyouCount[1], p.d.ZahyouCount[2],
                                           p.d.ZahyouCount[3], p.d.ZahyouCount[4]};
    const ZahyouPoint firstGround = p.d.ZahyouXY.at(0, 0);
    exchange(&linksui::DlgXML::CmdXML_1, terrain);
    ASSERT_TRUE(QFileInfo(terrain).size() > 0) << "no terrain file was written";
    messages.queue(msg::vbOK); // the question of what the file replaces asks OK or Cancel
    exchange(&linksui::DlgXML::CmdXML_0, terrain);
    for (int line = 0; line < 4; ++line)
        EXPECT_EQ(p.d.ZahyouCount[line], counts[static_cast<size_t>(line)]) << "line " << line;
    EXPECT_EQ(p.d.ZahyouXY.at(0, 0), firstGround);

    // The drawing: ground, a stratum line and the slip surface on their layers.
    messages.queue(msg::vbOK);
    bridgetest::CadDialogDriver driver(QStringLiteral(TELVOR_FIXTURE_DIR "/links_import/section_import.dxf"),
                                       {QStringLiteral("地表面"), QStringLiteral("地層"), QString(),
                                        QStringLiteral("すべり面")});
    exchange(&linksui::DlgXML::FileMenuCADImport, QString());
    for (const msg::Request& r : messages.calls())
        std::cout << "  message: " << r.text.toStdString() << "\n";
    EXPECT_TRUE(driver.sawDialog) << "no CAD import window";
    EXPECT_EQ(p.d.ZahyouCount[0], 3);
    EXPECT_EQ(p.d.ZahyouCount[4], 2);
}

// A start as the CAD program's quantity hand-over: the quantity conditions open at the start, and
// their 計算書作成 shows the report in the preview (the reports are installed before that window).
TEST(SideRoads, AQuantityHandOverStartPreviewsItsReport)
{
    SideClock clock("the quantity hand-over start");
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    std::shared_ptr<day::Seen> list;
    std::shared_ptr<day::Seen> preview;
    // The CAD program's quantity data of three anchor types, left in the program folder.
    testsupport::writeFile(day::Folders::instance().programFolder() + QStringLiteral("tmpVD5.XML"),
                           testsupport::fixture(QStringLiteral("links/suuryou_3rows.xml")));
    auto quantity = day::onTop<quantityui::frmSuuryouJyouken>(nullptr, [&](quantityui::frmSuuryouJyouken* q) {
        // The engineer chooses what the CAD program left open, gives the plate and the number of
        // anchors of each type.
        for (QComboBox* c : {q->CmbKouzai, q->CmbKouhouName, q->CmbKikaku, q->CmbYobina, q->CmbSakukouType,
                             q->CmbKumitate, q->CmbTeityaku, q->CmbKakudoDaiza})
            if (c && c->isEnabled() && c->currentIndex() < 0 && c->count() > 0) {
                c->setCurrentIndex(0);
                emit c->activated(0); // as the mouse chooses it
            }
        for (auto [box, value] : {std::pair{quantity::Box::Td, 300.0}, std::pair{quantity::Box::Yotyou, 1.5},
                                  std::pair{quantity::Box::La, 4.0}, std::pair{quantity::Box::Sakukoukei, 115.0},
                                  std::pair{quantity::Box::Loss, 5.0}, std::pair{quantity::Box::Isetu, 1.0},
                                  std::pair{quantity::Box::Ashiba, 10.0}}) {
            NumberBox* b = q->boxes[static_cast<size_t>(box)];
            if (!b->isEnabled() || !b->text().trimmed().isEmpty())
                continue;
            b->setValue(value);
            emit b->leave();
        }
        for (auto [box, mm] : {std::pair{quantity::Box::PlateH, 200.0}, std::pair{quantity::Box::PlateThick, 25.0}}) {
            NumberBox* b = q->boxes[static_cast<size_t>(box)];
            if (!b->isEnabled())
                continue;
            b->setValue(mm);
            emit b->leave();
        }
        for (int row = 1; row <= q->SprdAnchorInf->maxRows(); ++row) {
            if (q->SprdAnchorInf->text(quantity::ColName, row).isEmpty()) { // a type the CAD program left unnamed
                q->SprdAnchorInf->setText(quantity::ColName, row, QStringLiteral("タイプ%1").arg(row));
                emit q->SprdAnchorInf->changed(quantity::ColName, row);
            }
            for (auto [col, text] : {std::pair{int(quantity::ColHonsuu), "12"}, std::pair{int(quantity::ColPlate), "0.3"},
                                     std::pair{int(quantity::ColAncLength), "4"}, std::pair{int(quantity::ColFreeLength), "6"},
                                     std::pair{int(quantity::ColTotalLength), "10.3"},
                                     std::pair{int(quantity::ColDrillLength), "10"}, std::pair{int(quantity::ColSoil1), "10"}}) {
                if (q->SprdAnchorInf->isLocked(col, row)
                    || (col != quantity::ColHonsuu && !q->SprdAnchorInf->text(col, row).isEmpty()))
                    continue;
                q->SprdAnchorInf->setText(col, row, QString::fromLatin1(text));
                emit q->SprdAnchorInf->changed(col, row);
            }
        }
        list = day::onTop<quantityui::frmSuuryouList>(q, [&](quantityui::frmSuuryouList* l) {
            preview = day::onTop<reports::frmPreview>(l, [](reports::frmPreview* f) { f->cmdClose->click(); });
            l->CmdPreview->click();
            l->CancelButton->click();
        });
        q->CmdMakeSuuryouList->click();
        q->CmdCancel->click();
    }, 120);
    p.start(QStringLiteral("/VELDT5#99"));
    EXPECT_TRUE(quantity->shown && quantity->closed());
    for (const msg::Request& r : messages.calls())
        std::cout << "  message: " << r.text.toStdString() << "\n";
    ASSERT_TRUE(list && list->shown) << "計算書作成 showed no quantity list";
    EXPECT_TRUE(list->closed());
    ASSERT_TRUE(preview && preview->shown) << "the quantity report was not previewed";
    for (const msg::Request& r : messages.calls())
        EXPECT_FALSE(r.text.contains(QStringLiteral("組み込まれていない"))) << r.text.toStdString();
}

// Every item of every menu of the main window: whatever it opens is closed again, and the main
// window is back, enabled. 終了 ends the program and is left to the day.
TEST(SideRoads, EveryMenuItemOpensAndCloses)
{
    SideClock clock("every menu item");
    WindowWatch watch;
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    sideroads::WebCatcher web;
    day::Program p;
    ASSERT_TRUE(p.start(sideProject(QStringLiteral("メニュー"))));
    std::vector<QAction*> items;
    std::function<void(QMenu*)> collect = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            if (a->menu())
                collect(a->menu());
            else if (a != p.main()->mnuClose)
                items.push_back(a);
        }
    };
    for (QAction* top : p.main()->menuBar()->actions())
        if (top->menu() && top->isVisible())
            collect(top->menu());
    ASSERT_GT(items.size(), 40u);
    for (QAction* a : items) {
        const std::string caption = a->text().toStdString();
        std::cout << "  menu: " << caption << std::endl;
        {
            Closer closer(p.main());
            a->trigger();
            QApplication::processEvents();
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << caption << " left a window open";
        EXPECT_TRUE(p.main()->isVisible() && p.main()->isEnabled()) << caption;
    }
}
