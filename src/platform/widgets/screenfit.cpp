#include "platform/widgets/screenfit.h"

#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace screenfit {

namespace {

class FittingScrollArea : public QScrollArea {
public:
    explicit FittingScrollArea(QWidget* parent) : QScrollArea(parent) {}
    // The whole content and room for the vertical bar, so that a window that has to scroll
    // its height never scrolls its width as well.
    QSize sizeHint() const override
    {
        const QWidget* content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const QSize want = content->sizeHint().expandedTo(content->minimumSizeHint());
        return QSize(want.width() + verticalScrollBar()->sizeHint().width(), want.height());
    }
    QSize minimumSizeHint() const override
    {
        const QWidget* content = widget();
        const int width = content ? content->minimumSizeHint().width() : 0;
        return QSize(width + verticalScrollBar()->sizeHint().width(), 80);
    }

protected:
    // A bar shown while the window still had its first size keeps the viewport small, and
    // then keeps itself on even where the content fits: the bars are worked out again.
    void showEvent(QShowEvent* event) override
    {
        QScrollArea::showEvent(event);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        growWindow();
    }
    // A content that asks for more than it did (a text or a state set after the window was
    // sized) makes the window ask again.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        const bool handled = QScrollArea::eventFilter(o, e);
        if (o == widget() && e->type() == QEvent::LayoutRequest && isVisible())
            growWindow();
        return handled;
    }

private:
    // The window's layout keeps the hint it read when the window was sized: the window takes
    // what its content asks now, within the room, so that nothing scrolls where the screen has
    // the room. It never shrinks here.
    void growWindow()
    {
        updateGeometry();
        QWidget* w = window();
        if (!w || w == this || !w->layout() || w->isMaximized() || w->isFullScreen())
            return;
        w->layout()->activate();
        const QSize want = w->sizeHint().expandedTo(w->minimumSizeHint()).boundedTo(maxClientSize());
        if (want.height() <= w->height() && want.width() <= w->width())
            return;
        const QSize grown = w->size().expandedTo(want);
        if (w->minimumSize() == w->maximumSize())
            w->setFixedSize(grown);
        else
            w->resize(grown);
    }
};

} // namespace

QScrollArea* scrollArea(QWidget* content, QWidget* parent)
{
    auto* area = new FittingScrollArea(parent);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    return area;
}

void fitWindow(QWidget* window, bool fixed)
{
    if (!window)
        return;
    const QSize room = maxClientSize();
    QSize size = window->size();
    // Sized as it will show: polished with its style and font, its children too.
    window->ensurePolished();
    if (QLayout* layout = window->layout()) {
        // The layout's constraint must not hold the window at a size larger than the room.
        if (layout->sizeConstraint() == QLayout::SetFixedSize || layout->sizeConstraint() == QLayout::SetMinimumSize)
            layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        layout->activate();
        size = window->sizeHint().expandedTo(window->minimumSizeHint());
    }
    size = size.boundedTo(room);
    window->setMinimumSize(window->minimumSize().boundedTo(size));
    if (fixed)
        window->setFixedSize(size);
    else
        window->resize(size);
}

} // namespace screenfit
