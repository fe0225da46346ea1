#pragma once
// The single design as the engineer runs it from the main window before a side road that needs
// its anchors (the reaction body of the sample is designed under them): アンカー工計算, the
// values the sample leaves empty, 計算, OK. Shared by the window benches and the first-click
// bench's child program.
#include "design/ui/frmanchorcalc.h"
#include "engines/anchor/ui/runresultdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "platform/widgets/numberbox.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <utility>

namespace singledesign {

// Calls `act` on the modal window of type D once it is on top and visible (polled between the
// events of whatever loop runs until then); setting the flag it gives back stops the waiting.
template <class D>
std::shared_ptr<bool> whenModal(std::function<void(D&)> act)
{
    auto stopped = std::make_shared<bool>(false);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, act, stopped] {
        if (*stopped)
            return;
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()); d && d->isVisible()) {
            act(*d);
            return;
        }
        QTimer::singleShot(1, *poll);
    };
    QTimer::singleShot(0, *poll);
    return stopped;
}

// The values the sample leaves empty in アンカー工計算, as the side roads' walk gives them:
// 2.5 m, 3 rows, 15° to 30° by 5°, a slip surface of 30°, 200 kN an anchor.
inline void GiveValues(designui::frmAnchorCalc& a)
{
    const std::pair<anchorcalc::Box, double> values[] = {
        {anchorcalc::Box::SuiheiKankaku, 2.5}, {anchorcalc::Box::Dan, 3},         {anchorcalc::Box::AncKeikaku0, 15},
        {anchorcalc::Box::AncKeikaku1, 30},    {anchorcalc::Box::AncKeikaku2, 5}, {anchorcalc::Box::Koubai, 30},
        {anchorcalc::Box::Td, 200}};
    for (const auto& [box, v] : values)
        if (NumberBox* b = a.box(box); b && b->isEnabled() && b->value() <= 0) {
            b->setValue(v);
            emit b->leave();
        }
}

// アンカー工計算 → the values → 計算 → OK from the main window, and the reaction-body result
// window the OK opens closed again; returns when the walk is done. A 計算 the window refuses (its
// message says why) leaves the window open: it is then closed as the engineer would close it, so
// that a caller that checks what the design became finds out, instead of waiting for good.
// `typed`, when given, types values of its own into the window first.
inline void Run(shellui::frmMainMenu& main, std::function<void(designui::frmAnchorCalc&)> typed = {})
{
    auto resultWait = std::make_shared<std::shared_ptr<bool>>();
    auto windowWait = whenModal<designui::frmAnchorCalc>([resultWait, typed](designui::frmAnchorCalc& a) {
        if (typed)
            typed(a);
        GiveValues(a);
        *resultWait = whenModal<Ostrel16::screens::RunResultDialog>(
            [](Ostrel16::screens::RunResultDialog& r) { r.button(QStringLiteral("OK"))->click(); });
        a.cmdButton(2)->click();
        if (a.isVisible())
            a.reject();
    });
    auto bodyWait = whenModal<Pavek16::ui::ResultDialog>([](Pavek16::ui::ResultDialog& r) { r.cmdClose->click(); });
    main.cmdAnchor[2]->click();
    // What never came up is no longer waited for.
    for (const std::shared_ptr<bool>& wait : {windowWait, bodyWait, *resultWait})
        if (wait)
            *wait = true;
}

} // namespace singledesign
