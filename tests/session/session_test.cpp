// The session's closing hand-overs: nothing inside the handler that asks; from the event loop
// the result list is closed, and only once its modal loop has returned is the section screen
// unloaded and the next window opened, in that order.
#include "model/design.h"
#include "session/session.h"
#include "standinwindows.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// The windows as a journal, with the event loop as a queue of posted tasks.
class JournalWindows final : public testsupport::StandInWindows {
public:
    Journal journal;
    std::deque<std::function<void()>> posted;

    void CloseResultList() override { journal.push_back("close list"); }
    void UnloadSectionScreen() override { journal.push_back("unload section"); }
    void OpenFromMainWindow(session::NextWindow next) override
    {
        switch (next) {
        case session::NextWindow::QuantityConditions: journal.push_back("open quantity"); break;
        case session::NextWindow::AnchorSettings: journal.push_back("open anchor settings"); break;
        case session::NextWindow::ReactionBodySettings: journal.push_back("open reaction-body settings"); break;
        }
    }
    void Post(std::function<void()> task) override { posted.push_back(std::move(task)); }
    // Runs what is posted now (not what those tasks post).
    void spin()
    {
        std::deque<std::function<void()>> now;
        now.swap(posted);
        for (auto& t : now)
            t();
    }
};

} // namespace

// Each hand-over asked for with no result list open closes, unloads and opens on the next turn
// of the event loop.
TEST(SessionHandOver, ContinuesOnTheNextTurnOfTheEventLoop)
{
    const struct {
        session::NextWindow next;
        const char* opened;
    } cases[] = {
        {session::NextWindow::QuantityConditions, "open quantity"},
        {session::NextWindow::AnchorSettings, "open anchor settings"},
        {session::NextWindow::ReactionBodySettings, "open reaction-body settings"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        Design d;
        JournalWindows w;
        session::Session s(d, w);
        s.HandOver(c.next);
        EXPECT_TRUE(w.journal.empty());
        EXPECT_EQ(s.PendingHandOver(), c.next);
        w.spin();
        EXPECT_EQ(w.journal, (Journal{"close list", "unload section", c.opened}));
        EXPECT_FALSE(s.PendingHandOver().has_value());
        EXPECT_TRUE(w.posted.empty());
    }
}

// Asked inside the result list (and inside the range window above it): the list is closed from
// its own loop, and the section screen, which owns the list, is unloaded only after the list's
// loop has returned.
TEST(SessionHandOver, WaitsForTheResultListsLoopToReturn)
{
    Design d;
    JournalWindows w;
    session::Session s(d, w);
    s.ResultListOpening();
    s.HandOver(session::NextWindow::ReactionBodySettings);
    w.spin(); // inside the list's loop
    EXPECT_EQ(w.journal, (Journal{"close list"}));
    w.spin();
    EXPECT_EQ(w.journal, (Journal{"close list"}));
    EXPECT_TRUE(s.PendingHandOver().has_value());
    s.ResultListClosed(); // the list's ShowForm returned
    EXPECT_EQ(w.journal, (Journal{"close list"}));
    w.spin(); // the handler that opened the list has returned as well
    EXPECT_EQ(w.journal, (Journal{"close list", "close list", "unload section", "open reaction-body settings"}));
    EXPECT_FALSE(s.ResultListOpen());
}

// A result list that closes without a hand-over posts nothing; a second hand-over asked while one
// is pending is dropped; a session gone before its task runs does nothing.
TEST(SessionHandOver, OnlyOneHandOverAndNothingAfterTheSession)
{
    {
        Design d;
        JournalWindows w;
        session::Session s(d, w);
        s.ResultListOpening();
        s.ResultListClosed();
        EXPECT_TRUE(w.posted.empty());
        s.HandOver(session::NextWindow::AnchorSettings);
        s.HandOver(session::NextWindow::QuantityConditions);
        EXPECT_EQ(w.posted.size(), 1u);
        w.spin();
        EXPECT_EQ(w.journal, (Journal{"close list", "unload section", "open anchor settings"}));
        w.spin();
        EXPECT_EQ(w.journal.size(), 3u);
    }
    Design d;
    JournalWindows w;
    {
        session::Session s(d, w);
        s.HandOver(session::NextWindow::QuantityConditions);
    }
    w.spin();
    EXPECT_TRUE(w.journal.empty());
}

// A result list whose loop ends by an error still counts as closed.
TEST(SessionHandOver, TheListScopeClosesOnEveryWayOut)
{
    Design d;
    JournalWindows w;
    session::Session s(d, w);
    try {
        session::ResultListScope open(&s);
        EXPECT_TRUE(s.ResultListOpen());
        throw 1;
    } catch (int) {
    }
    EXPECT_FALSE(s.ResultListOpen());
    session::ResultListScope none(nullptr); // no session: nothing to tell
}
