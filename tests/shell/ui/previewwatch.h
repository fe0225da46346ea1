#pragma once
// The print preview opened modally by a button: a poll that acts on it once it is shown.
#include "reports/ui/frmpreview.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Acts on the print preview once it is shown (it is shown maximised, and need not be the
// active modal window on the offscreen platform).
inline void whenPreviewShown(std::function<void(reports::frmPreview*)> act)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, poll] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<reports::frmPreview*>(w); p && p->isVisible()) {
                act(p);
                return;
            }
        if (++*tries > 1000) {
            ADD_FAILURE() << "the print preview did not open";
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

} // namespace
