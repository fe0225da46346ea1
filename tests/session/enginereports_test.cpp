// The engines' own reports go up through the engines' screens, which the program installs with
// the session's outputs of them: each engine's request reaches the session, which hands the
// engine's sheet to its windows with the output asked for. Where nothing was installed the
// report is refused in a message and the windows are not asked.
#include "../reports/enginesheets_support.h"

#include "model/design.h"
#include "platform/messages.h"
#include "sessionrig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using commands::EngineReportOutput;

// A sheet the windows were asked to put out: its title, whether it was built, the output.
struct Shown {
    QString title;
    bool ok = false;
    EngineReportOutput output = EngineReportOutput::Print;
    bool operator==(const Shown&) const = default;
};

// The engines with a request each, on the realistic engines of the sheets' tests.
class EngineRequests : public CostTest {
protected:
    void SetUp() override
    {
        CostTest::SetUp();
        twoRowPattern();
        db.SetAppPath(tmp_.path());
        reaction.print(); // a calculation made, for the report of a result window
        windows().engineReports = [this](const reports::EngineSheet& s, EngineReportOutput o) {
            shown.push_back({s.title, s.ok(), o});
        };
    }
    testsupport::QuietWindows& windows() { return program->windows; }

    struct Request {
        const char* what;
        std::function<void()> ask;
        Shown sheet;
    };
    std::vector<Request> requests()
    {
        return {
            {"the anchor design report in Word",
             [this] { anchor.engine->PrintAnchorReport(anchor.record, 1, anchor.lengths, 2); },
             {QStringLiteral("アンカー設計計算書"), true, EngineReportOutput::Word}},
            {"the anchor design report printed",
             [this] { anchor.engine->PrintAnchorReport(anchor.record, 2, anchor.lengths, 0); },
             {QStringLiteral("アンカー設計計算書"), true, EngineReportOutput::Print}},
            {"the cost sheet of the anchor work",
             [this] {
                 Ostrel16::GaisanResult r;
                 db.Calc(settings_, mode_, input_, r);
             },
             {QStringLiteral("概算工事費内訳書（アンカー工）"), true, EngineReportOutput::Preview}},
            {"the reaction-body report of a range",
             [this] { reaction.calc.PrintReport(reaction.record, reaction.aux, reaction.name, reaction.set, reaction.report); },
             {QStringLiteral("反力体設計計算書"), true, EngineReportOutput::Preview}},
            {"the reaction-body report of a calculation made",
             [this] { reaction.calc.ShowReport(reaction.printed, reaction.printedName, reaction.report); },
             {QStringLiteral("反力体設計計算書"), true, EngineReportOutput::Preview}},
        };
    }

    Design design;
    std::unique_ptr<testsupport::TestSession> program = std::make_unique<testsupport::TestSession>(design);
    enginesheets::AnchorCase anchor;
    enginesheets::ReactionCase reaction;
    Ostrel16::AncDB db;
    std::vector<Shown> shown;
};

const QString kRefusal = QStringLiteral("計算書を出力する処理が組み込まれていないため、表示できません。");

} // namespace

TEST_F(EngineRequests, EachEnginesReportReachesTheSessionThroughTheInstalledScreens)
{
    testsupport::SessionEngineScreens screens(program->session);
    for (const Request& r : requests()) {
        shown.clear();
        msg::ScriptedMessages messages;
        r.ask();
        EXPECT_EQ(shown, std::vector<Shown>{r.sheet}) << r.what;
        EXPECT_TRUE(messages.calls().empty()) << r.what;
    }
    EXPECT_EQ(screens.anchor.asked, (std::vector<std::string>{"anchorReport", "anchorReport"}));
    EXPECT_EQ(screens.cost.asked, std::vector<std::string>{"costReport"});
    EXPECT_EQ(screens.reaction.asked, (std::vector<std::string>{"Report", "Report"}));
}

// No screens installed: the anchor and reaction-body reports are refused; the cost database
// object, a calculation first, only computes. Screens given no output refuse all three.
TEST_F(EngineRequests, WithNothingInstalledAReportIsRefused)
{
    for (const bool screensWithoutOutput : {false, true}) {
        std::unique_ptr<standins::AllInstalled> screens;
        if (screensWithoutOutput)
            screens = std::make_unique<standins::AllInstalled>();
        for (const Request& r : requests()) {
            shown.clear();
            msg::ScriptedMessages messages;
            r.ask();
            EXPECT_TRUE(shown.empty()) << r.what;
            const bool computesOnly = !screensWithoutOutput && r.sheet.title.startsWith(QStringLiteral("概算"));
            if (computesOnly) {
                EXPECT_TRUE(messages.calls().empty()) << r.what;
                continue;
            }
            ASSERT_EQ(messages.calls().size(), 1u) << r.what << " " << screensWithoutOutput;
            EXPECT_EQ(messages.calls()[0].text, kRefusal) << r.what;
            EXPECT_EQ(messages.calls()[0].style, msg::vbOKOnly + msg::vbExclamation) << r.what;
        }
    }
}

// The session's outputs handed to screens that outlive it ask no window.
TEST_F(EngineRequests, TheSessionsOutputsDoNothingOnceItHasGone)
{
    testsupport::SessionEngineScreens screens(program->session);
    program->windows.engineReports = {};
    program.reset();
    for (const Request& r : requests()) {
        msg::ScriptedMessages messages;
        r.ask(); // the windows have gone with the session: asking them would crash
        EXPECT_TRUE(messages.calls().empty()) << r.what;
    }
}
