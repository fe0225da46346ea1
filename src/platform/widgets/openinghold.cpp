#include "platform/widgets/openinghold.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace openinghold {

namespace {

int& holds()
{
    static int n = 0;
    return n;
}

// Ends one hold: after the window's first paint (kAfterPaintMs later) or when it goes.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& window) : QObject(&window)
    {
        ++holds();
        window.installEventFilter(this);
        // A window that never paints (minimised as it opens, say) holds the work no longer.
        QTimer::singleShot(kLongestHoldMs, this, [this] { deleteLater(); });
    }
    ~PaintWatch() override { release(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(kAfterPaintMs, this, [this] { deleteLater(); });
        } else if (e->type() == QEvent::Hide && !painted_) {
            release(); // closed before it painted: nothing of it to wait for
        }
        return QObject::eventFilter(watched, e);
    }

private:
    void release()
    {
        if (!released_) {
            released_ = true;
            --holds();
        }
    }
    bool painted_ = false;
    bool released_ = false;
};

} // namespace

void HoldUntilPainted(QWidget& window) { new PaintWatch(window); }

bool Held() { return holds() > 0; }

void WhenFree(QObject* context, std::function<void()> work)
{
    QPointer<QObject> guard(context);
    QTimer::singleShot(Held() ? kAskAgainMs : 0, context, [guard, work = std::move(work)]() mutable {
        if (!guard)
            return;
        if (Held()) {
            WhenFree(guard.data(), std::move(work));
            return;
        }
        work();
    });
}

} // namespace openinghold
