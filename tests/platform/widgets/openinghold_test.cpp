// Work that waits while a window opens: held from the window's hold until its first paint
// (or until it goes), run between events once nothing holds.
#include "platform/widgets/openinghold.h"

#include "widgettest_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs events until `done` or, as a guard against a hang only, a minute has passed.
template <class Done>
void runEventsUntilHoldTest(Done done)
{
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(OpeningHold, WorkWaitsWhileAWindowOpensAndRunsOnceItGoes)
{
    ASSERT_FALSE(openinghold::Held());
    auto window = std::make_unique<QWidget>();
    openinghold::HoldUntilPainted(*window);
    EXPECT_TRUE(openinghold::Held());
    QObject context;
    int runs = 0;
    openinghold::WhenFree(&context, [&runs] { ++runs; });
    // Never shown, never painted: the hold stays, the work waits.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(openinghold::Held());
    window.reset();
    EXPECT_FALSE(openinghold::Held());
    runEventsUntilHoldTest([&runs] { return runs > 0; });
    EXPECT_EQ(runs, 1);
}

TEST(OpeningHold, AWindowsFirstPaintEndsItsHold)
{
    QWidget window;
    window.resize(120, 80);
    openinghold::HoldUntilPainted(window);
    window.show();
    runEventsUntilHoldTest([] { return !openinghold::Held(); });
    EXPECT_FALSE(openinghold::Held());
    EXPECT_TRUE(window.isVisible());
}

// The work of a context that went is never run, also once the hold has ended. A second work
// asked for just after it on a context that stays is the witness: it asks again on the same
// beat, each time after the first (the re-asks of one interval come in the order they were
// made), so that once the witness has run, the first work has had every chance it would get.
TEST(OpeningHold, WorkWhoseContextWentNeverRuns)
{
    QWidget window;
    openinghold::HoldUntilPainted(window);
    int runs = 0;
    auto context = std::make_unique<QObject>();
    openinghold::WhenFree(context.get(), [&runs] { ++runs; });
    QObject stays;
    bool witnessed = false;
    openinghold::WhenFree(&stays, [&witnessed] { witnessed = true; });
    context.reset();
    window.show();
    runEventsUntilHoldTest([&witnessed] { return witnessed; });
    ASSERT_TRUE(witnessed) << "the work of a context that stays never ran";
    EXPECT_FALSE(openinghold::Held());
    EXPECT_EQ(runs, 0);
}

TEST(OpeningHold, AWindowClosedBeforeItPaintedHoldsNothing)
{
    QWidget window;
    openinghold::HoldUntilPainted(window);
    window.show();
    window.hide();
    EXPECT_FALSE(openinghold::Held());
}
