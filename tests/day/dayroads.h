#pragma once
// The roads of the engineer's day that more than one walk takes through the program's windows:
// the section screen opened, the search from the conditions to the result list, a row of the
// list ticked, a report previewed and printed to a PDF, a Word output caught, a file dialog
// answered, and the design as its project file holds it.
#include "dayrig.h"
#include "filedialogs.h"
#include "gridclicks.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "conditions/ui/autocal.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "drawing/ui/dlgexportcad.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "links/ui/dlgxml.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "platform/widgets/numberbox.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "quantity/ui/frmsuuryoulist.h"
#include "platform/widgets/spreadgrid.h"
#include "reports/ui/frmpreview.h"
#include "results/kekkaform.h"
#include "results/ui/frmkekka.h"
#include "section/ui/coordinate_input.h"
#include "shell/ui/sectionscreen.h"

#include <QFileDialog>
#include <QTableWidget>
#include <QToolButton>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace day {

// A file dialog answered with `path`, as its save or open button does.
inline std::shared_ptr<day::Seen> answerFileDialog(QWidget* below, const QString& path)
{
    return day::onTop<QFileDialog>(below, [path](QFileDialog* f) {
        testsupport::typeFileName(f, path);
        static_cast<QDialog*>(f)->accept();
    });
}

// A click on the tick box of a displayed row of the result list, as the mouse gives it.
inline void tickRow(resultsui::frmKekka* list, int row)
{
    gridclicks::PressTickBox(*list->SpreadBaseList, row);
}

// The first displayed row from the third on whose pattern was designed without a status text
// (a pattern that cannot be computed is refused by the hand-overs).
inline int goodRow(resultsui::frmKekka* list, const Design& d)
{
    const int rows = list->SpreadBaseList->maxRows();
    for (int k = 0; k < rows; ++k) {
        const int row = (k + 2) % rows + 1;
        const int index = list->SpreadBaseList->text(results::col::ResultIndex, row).toInt();
        if (index >= 0 && index < d.Results.KekkaMasterCount
            && d.Results.KekkaMasterList[static_cast<size_t>(index)].status() == 0)
            return row;
    }
    return 1;
}

// Where two byte images first differ, for the failure message.
inline std::string firstDifference(const QByteArray& a, const QByteArray& b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size())
        return "equal";
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at byte "
           + std::to_string(i) + ": " + a.mid(i, 16).toHex(' ').toStdString() + " / " + b.mid(i, 16).toHex(' ').toStdString();
}

// The design as the project file holds it (to see what an action changed), without the
// file's heading, which records the machine's memory at the time of the save. A copy of the
// design is saved: the program's design keeps its marks of unsaved work.
inline QByteArray designBytes(day::Program& p, const QString& name)
{
    const QString path = day::Folders::instance().root() + QStringLiteral("/") + name;
    Design copy = p.d;
    if (p.files.SaveDesign(copy, path) != 0)
        return "<not saved>";
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    f.close();
    QFile::remove(path);
    const qsizetype heading = bytes.left(1024).lastIndexOf("MB) ");
    return heading < 0 ? bytes : bytes.mid(heading + 4);
}

// The program's section screen, opened from the main window's step "自動計算".
struct Screen {
    shellui::SectionScreen* screen = nullptr;
    // Null once the screen is gone: a closing hand-over unloads it.
    QPointer<sectionui::coordinate_INPUT> window;
    autodesign::AutoDesignFlow* flow = nullptr;
};
inline Screen openSectionScreen(day::Program& p)
{
    Screen s;
    p.main()->cmdAnchor[0]->click();
    QApplication::processEvents();
    s.screen = dynamic_cast<shellui::SectionScreen*>(p.windows->laterWindows().coordinate_INPUT);
    if (!s.screen || !s.screen->window())
        return s;
    s.window = s.screen->window();
    if (auto* parts = autodesignui::FindAutoDesign(*s.window))
        s.flow = &parts->flow();
    return s;
}

// "計算開始" from the conditions (`inConditions` may set them first), the search of every
// pattern and the result list it opens, where `inList` works (and closes it). Conditions that
// refuse the search stay open: that is a failure, and they are cancelled so that the walk goes on.
struct Search {
    std::shared_ptr<day::Seen> conditions;
    std::shared_ptr<day::Seen> list;
    QString patternText;
};
inline Search searchThenList(Screen& s, const std::function<void(condui::Auto_Cal*)>& inConditions,
                      const std::function<void(resultsui::frmKekka*)>& inList)
{
    Search r;
    r.conditions = day::onTop<condui::Auto_Cal>(s.window, [&r, inConditions](condui::Auto_Cal* c) {
        r.patternText = c->patternLabel()->text();
        if (inConditions)
            inConditions(c);
        c->findChild<QPushButton*>(QStringLiteral("CmdCalc"))->click();
        if (c->isVisible()) {
            ADD_FAILURE() << "計算開始 did not start the search; the conditions stayed open";
            r.list->abandoned = true;
            c->findChild<QPushButton*>(QStringLiteral("CmdCancel"))->click();
        }
    });
    // The search runs before the list opens.
    r.list = day::onTop<resultsui::frmKekka>(s.window, inList, 600);
    s.window->DkFBFlow[2]->click();
    return r;
}

// A preview of `owner` opened by `press`: a page turned forward and back when it has more
// pages, printed to `pdf` through the print sequence, closed.
inline std::shared_ptr<day::Seen> preview(QWidget* owner, const QString& pdf, const std::function<void()>& press,
                                   int* pages = nullptr)
{
    auto seen = day::onTop<reports::frmPreview>(owner, [pdf, pages](reports::frmPreview* p) {
        day::snapshotScreen(QStringLiteral("preview-") + QFileInfo(pdf).completeBaseName());
        const QString first = p->lblPage->text();
        if (pages) {
            static const QRegularExpression total(QStringLiteral("/(\\d+)"));
            const auto m = total.match(first);
            *pages = m.hasMatch() ? m.captured(1).toInt() : -1;
        }
        if (p->cmdNext->isEnabled()) {
            p->cmdNext->click();
            EXPECT_NE(p->lblPage->text(), first) << "the page did not turn";
            p->cmdPrev->click();
            EXPECT_EQ(p->lblPage->text(), first);
        }
        p->setPrinterChooser([pdf](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        p->cmdPrint->click();
        if (p->isVisible())
            p->cmdClose->click();
    });
    press();
    EXPECT_TRUE(seen->shown) << pdf.toStdString();
    EXPECT_TRUE(seen->closed()) << pdf.toStdString();
    return seen;
}

// The Word document a button wrote: the one new file the desktop was asked to open.
inline QString wordOf(day::DesktopCatcher& desktop, const std::function<void()>& press)
{
    const qsizetype before = desktop.opened.size();
    press();
    if (desktop.opened.size() != before + 1) {
        ADD_FAILURE() << "the desktop was asked to open " << desktop.opened.size() - before << " files";
        return QStringLiteral("<no document>.docx");
    }
    return desktop.opened.back();
}

// Checks the files with the readers and prints their lines.
inline void expectReadable(const QStringList& files)
{
    const day::Readers r = day::readFiles(files);
    std::cout << r.lines.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.lines.toStdString();
}

// Gives the boxes that are empty (or zero) their values, as typed.
inline void giveIfEmpty(std::initializer_list<std::pair<NumberBox*, double>> values)
{
    for (const auto& [b, v] : values) {
        if (!b || !b->isEnabled() || b->value() > 0)
            continue;
        b->setValue(v);
        emit b->leave();
    }
}

// Changes the first of the named number boxes of `dialog` that is enabled by one step, as
// typed; false if none.
inline bool changeOneBox(QWidget* dialog, const QStringList& names)
{
    for (const QString& n : names) {
        auto* b = dialog->findChild<NumberBox*>(n);
        if (!b || !b->isEnabled())
            continue;
        b->setValue(b->value() + 1);
        emit b->leave();
        return true;
    }
    return false;
}

// Changes the first of `boxes` that `dialog` shows enabled by one step, as typed; false if none.
inline bool changeOneShownBox(QWidget* dialog, std::initializer_list<NumberBox*> boxes)
{
    for (NumberBox* b : boxes) {
        if (!b || !b->isEnabled() || !b->isVisibleTo(dialog))
            continue;
        b->setValue(b->value() + 1);
        emit b->leave();
        return true;
    }
    return false;
}

// Until the main window is back on its own: whatever still stands over it is closed (a result
// window of the reaction engine by 閉じる, a dialog rejected, any other window closed). Gives
// back the titles of the windows it closed, and a last line when the main window stayed
// disabled for `seconds`.
inline QStringList settle(day::Program& p, int seconds = 20)
{
    QStringList closed;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QWidget* w = QApplication::activeModalWidget();
        if (!w && p.main()->isEnabled())
            return closed;
        if (w) {
            closed << w->windowTitle();
            if (auto* r = qobject_cast<Pavek16::ui::ResultDialog*>(w))
                r->cmdClose->click();
            else if (auto* d = qobject_cast<QDialog*>(w))
                d->done(QDialog::Rejected);
            else
                w->close();
        }
    }
    closed << QStringLiteral("<the main window stayed disabled>");
    return closed;
}

// The yen of an amount as the screens show it ("1,234"); -1 for anything else.
inline int64_t yenOf(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const int64_t v = digits.toLongLong(&ok);
    return ok ? v : -1;
}

// "内訳" of a design: its lines (name, specification, unit, quantity, unit price, amount,
// remarks) as shown, and the text above them, looked at and closed again.
inline void readCostList(QWidget* over, std::shared_ptr<day::Seen>& seen, std::vector<QStringList>& lines, QString& basis)
{
    seen = day::onTop<Ostrel16::screens::CostListDialog>(over, [&lines, &basis](Ostrel16::screens::CostListDialog* c) {
        QTableWidget* t = c->table();
        for (int r = 0; t && r < t->rowCount(); ++r) {
            QStringList line;
            for (int col = 0; col < t->columnCount(); ++col)
                line << (t->item(r, col) ? t->item(r, col)->text() : QString());
            lines.push_back(line);
        }
        basis = c->basisLabel() ? c->basisLabel()->text() : QString();
        c->reject();
    });
}

// The earth-retaining conditions as the walks give them: a support reaction of 150 kN/m,
// anchors 2.00 m apart in one row at 30°, a skin friction of 0.50 N/mm² of the anchor body,
// Fs 2.5, and the first tendon the master offers; the free length and the drilled ground keep
// the screen's defaults (4.0 m, 砂質土). Gives back the registered tendon's name.
inline QString giveRetainingConditions(Ostrel16::screens::AncSettingsDialog* s)
{
    giveIfEmpty({{s->reactionBox(), 150}, {s->spacingBox(), 2.0}, {s->rowsBox(), 1}, {s->alphaBox(), 30},
                 {s->tauBox(), 0.5}, {s->safetyFactorBox(), 2.5}});
    if (s->alphaBox()->text().trimmed().isEmpty()) { // 0° is a value of its own: typed as the others
        s->alphaBox()->setValue(30);
        emit s->alphaBox()->leave();
    }
    EXPECT_EQ(s->freeLengthBox()->text(), QStringLiteral("4.0"));
    EXPECT_EQ(s->drilledSoilBox()->currentText(), QStringLiteral("砂質土"));
    // The first tendon the master offers: material, method and standard as the lists show them.
    EXPECT_GT(s->kindBox()->count(), 0) << "the conditions offer no tendon material";
    EXPECT_GT(s->methodBox()->count(), 0) << "the conditions offer no method";
    EXPECT_GT(s->standardOfMethodBox()->count(), 0) << "the conditions offer no standard";
    s->button(QStringLiteral("追加"))->click();
    EXPECT_EQ(s->tendonList()->rowCount(), 1);
    return s->tendonList()->rowCount() > 0 ? s->tendonList()->item(0, 0)->text() : QString();
}

// 土留めアンカー工 → 計算 → OK from the main window: the earth-retaining conditions given and a
// tendon registered when the record has none, the result screen looked at by `atResult` (if
// given) before its OK, and the wale's result that OK goes on to, looked at by `atWale` (if
// given) and closed.
inline void designRetaining(day::Program& p,
                            const std::function<void(Ostrel16::screens::AncSettingsDialog*)>& atResult = {},
                            const std::function<void(Pavek16::ui::ResultDialog*)>& atWale = {})
{
    using Ostrel16::screens::AncSettingsDialog;
    day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* s) {
        if (s->tendonList()->rowCount() == 0)
            giveRetainingConditions(s);
        day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r) {
            if (atResult)
                atResult(r);
            day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* wale) {
                if (atWale)
                    atWale(wale);
                wale->cmdClose->click();
            }, 60);
            r->button(QStringLiteral("OK"))->click();
        }, 60);
        s->button(QStringLiteral("計算"))->click();
    });
    p.main()->cmdDodome[0]->click();
}

// The windows a cancelled earth-retaining run showed.
struct RetainingCancelled {
    std::shared_ptr<Seen> conditions, results, quantity, shownAgain;
};

// 土留めアンカー工 → 計算 from the main window (the conditions given and a tendon registered when the
// record has none), and on the designs キャンセル, at once or, with `handOverFirst`, after 数量計算
// → "数量計算へ" → 数量計算の条件 キャンセル, which brings the designs back. `beforeLastCancel` is
// called just before that last キャンセル (to watch for a window the cancelled run shows).
inline RetainingCancelled cancelRetaining(day::Program& p, bool handOverFirst,
                                          const std::function<void()>& beforeLastCancel)
{
    using Ostrel16::screens::AncSettingsDialog;
    RetainingCancelled seen;
    seen.conditions = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* s) {
        if (s->tendonList()->rowCount() == 0)
            giveRetainingConditions(s);
        seen.results = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r) {
            if (!handOverFirst) {
                beforeLastCancel();
                r->button(QStringLiteral("キャンセル"))->click();
                return;
            }
            day::onTop<designui::DlgSuuryouDoshitsu>(p.main(), [&](designui::DlgSuuryouDoshitsu* d) {
                seen.quantity = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [](quantityui::frmSuuryouJyouken* q) {
                    q->CmdCancel->click();
                }, 60);
                d->OKButton->click();
            });
            seen.shownAgain = day::onTop<AncSettingsDialog>(p.main(), [&](AncSettingsDialog* r2) {
                beforeLastCancel();
                r2->button(QStringLiteral("キャンセル"))->click();
            }, 60);
            r->button(QStringLiteral("数量計算"))->click();
        }, 60);
        s->button(QStringLiteral("計算"))->click();
    });
    p.main()->cmdDodome[0]->click();
    return seen;
}

// In the quantity conditions handed over, what the hand-over leaves to the engineer: the plate
// (its side and thickness in mm) and the number of anchors of each anchor type, typed.
inline void giveQuantityPlateAndCounts(quantityui::frmSuuryouJyouken* q)
{
    for (auto [box, mm] : {std::pair{quantity::Box::PlateH, 200.0}, std::pair{quantity::Box::PlateThick, 25.0}}) {
        NumberBox* b = q->boxes[static_cast<size_t>(box)];
        if (!b->isEnabled())
            continue;
        b->setValue(mm);
        emit b->leave();
    }
    const auto& handed = *q->form().WorkJyouken;
    for (int row = 1; handed.AnctyouList() && row <= handed.AnctyouList()->count(); ++row) {
        q->SprdAnchorInf->setText(quantity::ColHonsuu, row, QStringLiteral("12"));
        emit q->SprdAnchorInf->changed(quantity::ColHonsuu, row);
    }
}

// The quantity conditions on top, with the plate and the counts typed and confirmed (OK). A
// window that refuses OK is a failure and is cancelled.
inline std::shared_ptr<Seen> confirmQuantities(QWidget* over)
{
    return day::onTop<quantityui::frmSuuryouJyouken>(over, [](quantityui::frmSuuryouJyouken* q) {
        day::giveQuantityPlateAndCounts(q);
        q->CmdOK->click();
        if (q->isVisible()) {
            ADD_FAILURE() << "数量計算の条件 refused OK";
            q->CmdCancel->click();
        }
    }, 60);
}

// "計算書作成" of the quantity conditions: the sheets from the tab the window opens on and the
// list from its own tab "一覧表", each previewed and printed to a PDF and written as a workbook
// into `out` (added to `outputs`); the window is then left. The window seen is given back.
inline std::shared_ptr<Seen> writeQuantityReports(quantityui::frmSuuryouJyouken* q, const QString& out,
                                                  QStringList& outputs)
{
    auto sheets = day::onTop<quantityui::frmSuuryouList>(q, [&out, &outputs](quantityui::frmSuuryouList* l) {
        struct Output {
            int tab;
            QPushButton* preview;
            QPushButton* workbook;
            QString name;
        };
        const Output kinds[] = {
            {l->SSTab->currentIndex(), l->CmdPreview, l->CmdExcel, QStringLiteral("/数量計算書")},
            {quantity::kTabIchiran, l->CmdPreviewIchiran, l->CmdExcelIchiran, QStringLiteral("/数量一覧")},
        };
        for (const Output& o : kinds) {
            l->SSTab->setCurrentIndex(o.tab);
            const QString pdf = out + o.name + QStringLiteral(".pdf");
            preview(l, pdf, [&o] { o.preview->click(); });
            const QString xlsx = out + o.name + QStringLiteral(".xlsx");
            auto saveAs = answerFileDialog(l, xlsx);
            o.workbook->click();
            EXPECT_TRUE(saveAs->shown && saveAs->closed()) << xlsx.toStdString();
            outputs << pdf << xlsx;
        }
        l->CancelButton->click();
    });
    q->CmdMakeSuuryouList->click();
    return sheets;
}

// "データ互換" of the section screen: the choice `choice` of the exchange window, with the file
// dialog it opens (if any) answered with `path`.
inline void exchangeData(sectionui::coordinate_INPUT* w, QPushButton* linksui::DlgXML::*choice, const QString& path)
{
    auto chooser = day::onTop<linksui::DlgXML>(w, [choice, path, w](linksui::DlgXML* x) {
        if (!path.isEmpty())
            day::onTop<QFileDialog>(w, [path](QFileDialog* f) {
                testsupport::typeFileName(f, path);
                static_cast<QDialog*>(f)->accept();
            });
        (x->*choice)->click();
    });
    w->DkFBZuvenFile->click();
    EXPECT_TRUE(chooser->shown && chooser->closed());
}

// データ互換 → CADへ書出し on the section screen: the drawing saved as `dxf`, each window shown and
// closed.
inline void exportDrawing(Screen& s, const QString& dxf)
{
    auto chooser = onTop<linksui::DlgXML>(s.window, [](linksui::DlgXML* x) { x->CmdVELDT5->click(); });
    auto cad = onTop<drawingui::DlgExportCAD>(s.window, [&](drawingui::DlgExportCAD* c) {
        auto saveAs = answerFileDialog(c, dxf);
        c->OKButton->click();
        EXPECT_TRUE(saveAs->shown && saveAs->closed());
        if (c->isVisible())
            c->CancelButton->click();
    });
    s.window->DkFBZuvenFile->click();
    EXPECT_TRUE(chooser->shown && chooser->closed()) << "データ互換 showed no window";
    EXPECT_TRUE(cad->shown && cad->closed()) << "CADへ書出し showed no export window";
}

} // namespace day
