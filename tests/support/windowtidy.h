#pragma once
// The look of a window as a test sees it: every control lies inside its parent, no text of a
// label, button or frame is cut, and no two labels overlap. The insides of grids, combo boxes
// and scrolled pages are not the window's own controls.
#include "platform/widgets/spreadgrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testsupport {

inline QString controlText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return w->objectName();
}

inline void expectTidyWindow(QWidget* window)
{
    window->ensurePolished();
    std::vector<std::pair<QRect, QString>> labels;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(window))
            continue;
        const QWidget* parent = w->parentWidget();
        if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const SpreadGrid*>(parent)
            || (parent && qobject_cast<const SpreadGrid*>(parent->parentWidget())))
            continue;
        // The controls scroll inside the window: the scrolled page is larger than its view.
        if (parent && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
            continue;
        EXPECT_TRUE(parent->rect().contains(w->geometry())) << controlText(w).toStdString() << " lies outside its frame";
        auto* label = qobject_cast<QLabel*>(w);
        const bool hasText = qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) || (label && label->pixmap().isNull());
        if (hasText) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << "cut: " << controlText(w).toStdString();
        }
        if (label && label->pixmap().isNull()) {
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            for (const auto& [other, text] : labels)
                EXPECT_FALSE(other.intersects(r)) << text.toStdString() << " and " << label->text().toStdString() << " overlap";
            labels.emplace_back(r, label->text());
        }
    }
}

// Every cell text of the grid shows whole in its column (tick boxes aside).
inline void expectGridTextsFit(const SpreadGrid& g, const char* name)
{
    const QFontMetrics fm(g.font());
    for (int c = 1; c <= g.maxCols(); ++c) {
        if (g.isColHidden(c))
            continue;
        for (int r = 1; r <= g.maxRows(); ++r) {
            const spread::Cell* cell = g.cell(c, r);
            if (cell && cell->type == spread::TypeCheckBox)
                continue;
            const QString text = g.text(c, r);
            EXPECT_GE(g.columnWidth(c - 1), fm.horizontalAdvance(text) + 4)
                << name << ": \"" << text.toStdString() << "\" is cut in column " << c;
        }
    }
}

// A push button that reads as one: not flat, with a frame of its own at its edge that differs
// from the window behind it.
inline void expectLooksLikeAButton(QAbstractButton* b)
{
    ASSERT_TRUE(b);
    const QImage face = b->grab().toImage();
    ASSERT_FALSE(face.isNull());
    const QColor edge = face.pixelColor(0, face.height() / 2);
    const QColor behind = b->parentWidget()->palette().color(b->parentWidget()->backgroundRole());
    EXPECT_NE(edge.rgb(), behind.rgb()) << controlText(b).toStdString() << " has no frame of its own";
    EXPECT_NE(face.pixelColor(face.width() / 2, 3).rgb(), behind.rgb()) << controlText(b).toStdString() << " has no face";
}

} // namespace testsupport
