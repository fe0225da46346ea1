#pragma once
// The checks of a window against the smallest screen the program supports (1366 × 768 less the
// desktop's panel), shared by the window tests and the engineer's day: the window within the
// room, each of its buttons whole and in sight, centred on its owner; a message box's whole text
// readable, in its label or in its scrolling text.
#include "platform/widgets/messageboxpresenter.h"
#include "platform/widgets/screenfit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace screenfitcheck {

// The part of `w` that can be seen inside `window`: cut by every parent on the way.
inline QRect visiblePart(const QWidget* w, const QWidget* window)
{
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
    return r & window->rect();
}

// The window's size with its frame (without a window manager there is none: counted as the
// room's frame).
inline QSize withFrame(const QWidget* window)
{
    const QSize frame = window->frameGeometry().size();
    const QSize size = window->size();
    return frame == size ? size + QSize(screenfit::kFrameWidth, screenfit::kFrameHeight) : frame;
}

// Within the room of the smallest screen.
inline void expectWithinTheRoom(const QWidget* window, const QString& name)
{
    const QSize size = withFrame(window);
    EXPECT_LE(size.width(), screenfit::kScreenWidth) << name.toStdString() << " is " << window->width() << " wide";
    EXPECT_LE(size.height(), screenfit::kAvailableHeight) << name.toStdString() << " is " << window->height() << " high";
}

// Centred on its owner (the window it stands over), as far as the screen lets it: where the
// owner's middle would put part of it off the screen, pushed back onto the screen.
inline void expectCentredOnItsOwner(const QWidget* window, const QString& name)
{
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible())
        return;
    const QRect at = window->frameGeometry();
    QRect want(QPoint(0, 0), at.size());
    want.moveCenter(owner->frameGeometry().center());
    if (const QScreen* screen = window->screen()) {
        const QRect room = screen->availableGeometry();
        if (want.right() > room.right())
            want.moveRight(room.right());
        if (want.bottom() > room.bottom())
            want.moveBottom(room.bottom());
        if (want.left() < room.left())
            want.moveLeft(room.left());
        if (want.top() < room.top())
            want.moveTop(room.top());
    }
    EXPECT_LE(std::abs(at.x() - want.x()), 8) << name.toStdString() << " is not centred on its owner: at x " << at.x()
                                              << ", centred " << want.x();
    EXPECT_LE(std::abs(at.y() - want.y()), 8) << name.toStdString() << " is not centred on its owner: at y " << at.y()
                                              << ", centred " << want.y();
}

// A message box as it opened: within the room, every button whole and in sight, centred on its
// owner, and `text` readable whole — in the box's label, or in its scrolling text with the label
// hidden where the text is higher than the screen holds.
inline void expectMessageFits(QMessageBox* box, const QString& name, QString text)
{
    QApplication::processEvents();
    expectWithinTheRoom(box, name);
    expectCentredOnItsOwner(box, name);
    const QList<QAbstractButton*> buttons = box->buttons();
    EXPECT_FALSE(buttons.isEmpty()) << name.toStdString();
    for (QAbstractButton* b : buttons) {
        const QRect whole(b->mapTo(box, QPoint(0, 0)), b->size());
        EXPECT_TRUE(b->isVisibleTo(box)) << name.toStdString() << ": " << b->text().toStdString();
        EXPECT_EQ(visiblePart(b, box), whole) << name.toStdString() << ": " << b->text().toStdString() << " is cut or out of sight";
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const auto squeeze = [](QString t) { return t.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')); };
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* area = box->findChild<QScrollArea*>(QStringLiteral("msgbox_scroll"));
    if (area && area->isVisibleTo(box)) {
        auto* shown = qobject_cast<QLabel*>(area->widget());
        ASSERT_NE(shown, nullptr) << name.toStdString();
        EXPECT_FALSE(label && label->isVisibleTo(box)) << name.toStdString() << " shows its text twice";
        EXPECT_EQ(squeeze(shown->text()), squeeze(text)) << name.toStdString();
        // Every line a scroll away, none cut at the side.
        EXPECT_GE(area->verticalScrollBar()->maximum() + area->viewport()->height(), shown->sizeHint().height())
            << name.toStdString();
        EXPECT_GE(area->viewport()->width() + 1, shown->minimumSizeHint().width()) << name.toStdString();
        EXPECT_EQ(visiblePart(area, box), QRect(area->mapTo(box, QPoint(0, 0)), area->size())) << name.toStdString();
    } else {
        ASSERT_NE(label, nullptr) << name.toStdString();
        EXPECT_EQ(squeeze(label->text()), squeeze(text)) << name.toStdString();
        EXPECT_EQ(visiblePart(label, box), QRect(label->mapTo(box, QPoint(0, 0)), label->size()))
            << name.toStdString() << ": its text is cut";
        EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name.toStdString() << ": its text is cut";
    }
}

// The button of `box` that gives `answer` (msg::vbYes …) for the request it shows, found by its
// caption; null when it has none.
inline QAbstractButton* buttonFor(QMessageBox* box, int answer, const msg::Request& request)
{
    const msgui::BoxSetup s = msgui::setupFor(request.style);
    for (qsizetype i = 0; i < s.buttons.size(); ++i) {
        if (msgui::answerFor(s.buttons[i]) != answer)
            continue;
        const QString caption = i < request.buttonTexts.size() && !request.buttonTexts[i].isEmpty()
            ? request.buttonTexts[i]
            : msgui::buttonText(s.buttons[i]);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == caption)
                return b;
    }
    return nullptr;
}

// Every message shown in a real box through the program's presenter, each checked as it opens
// (expectMessageFits) and answered with the next queued answer by a click on its button (the
// default button when the queue is empty). Installed for its lifetime; records every request and
// the size each box opened at.
class RealBoxes {
public:
    RealBoxes()
    {
        previous_ = msg::setPresenter([this](const msg::Request& r) { return show(r); });
    }
    ~RealBoxes() { msg::setPresenter(std::move(previous_)); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

    void queue(int answer) { replies_.push_back(answer); }
    const std::vector<msg::Request>& calls() const { return calls_; }
    const std::vector<QSize>& sizes() const { return sizes_; }

private:
    int show(const msg::Request& r)
    {
        calls_.push_back(r);
        sizes_.emplace_back();
        const int answer = replies_.empty() ? msg::defaultAnswer(r) : replies_.front();
        if (!replies_.empty())
            replies_.erase(replies_.begin());
        const size_t index = calls_.size() - 1;
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, r, answer, index, tries, poll] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                if (++*tries < 2000)
                    QTimer::singleShot(5, *poll);
                else
                    ADD_FAILURE() << "the box did not open: " << r.text.left(60).toStdString();
                return;
            }
            const QString name = r.text.section(QLatin1Char('\n'), 0, 0).left(40);
            expectMessageFits(box, name, r.text);
            sizes_[index] = box->size();
            if (QAbstractButton* b = buttonFor(box, answer, r))
                b->click();
            else {
                ADD_FAILURE() << name.toStdString() << ": no button answers " << answer;
                box->reject();
            }
        };
        QTimer::singleShot(0, *poll);
        return msgui::present(r);
    }

    msg::Presenter previous_;
    std::vector<msg::Request> calls_;
    std::vector<QSize> sizes_;
    std::vector<int> replies_;
};

} // namespace screenfitcheck
