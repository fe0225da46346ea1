// The list outputs of the result list: the cost list printed, previewed and written to Word and
// the selection conditions, with their report types, variants, orientation, the text table of
// the shown order, the busy state and the wait window around the Word outputs, the window
// brought to the front, and the run-time errors of a Word output.
#include "resultsrig.h"

#include "platform/messages.h"
#include "platform/vbraise.h"
#include "design/bas_hensu.h"
#include "results/listoutputs.h"
#include "results/sortdialog.h"

#include <gtest/gtest.h>

using resultstest::Rig;
using namespace results;

namespace {

// Records every hook call as a line of text, in order.
struct ListRig : Rig {
    testsupport::ScriptedKekkaHost hooks;
    QStringList log;
    outputs::Outcome wordOutcome = outputs::Outcome::Done;
    bool throwInWord = false;
    int16_t busyInWord = 0;
    QString wordName;
    // Column 19 of the text table's first row when a report was asked for.
    QString firstIndexAtOutput;

    explicit ListRig(int count = -1) : Rig(count)
    {
        form.Load(d, true);
        auto first = [this] {
            firstIndexAtOutput = form.KekkaGridText.size() > static_cast<size_t>(col::ResultIndex)
                                     ? form.KekkaGridText[col::ResultIndex][0]
                                     : QString();
        };
        hooks.showPreview = [this, first](int16_t tate, int16_t type, int16_t variant, int16_t header) {
            first();
            log << QStringLiteral("preview %1 %2 %3 %4").arg(tate).arg(type).arg(variant).arg(header);
        };
        hooks.printNow = [this, first](int16_t type, int16_t variant, int16_t header) {
            first();
            log << QStringLiteral("print %1 %2 %3").arg(type).arg(variant).arg(header);
        };
        hooks.enableWindow = [this](bool on) { log << (on ? QStringLiteral("enable") : QStringLiteral("disable")); };
        hooks.showWait = [this] { log << QStringLiteral("wait"); };
        hooks.closeWait = [this] { log << QStringLiteral("close wait"); };
        auto word = [this](const QString& what) {
            busyInWord = form.BusyFlag;
            log << what;
            if (throwInWord)
                vb::raise(vb::ErrPathFileAccess, QStringLiteral("Word"), QStringLiteral("文書を保存できません。"));
            return wordOutcome;
        };
        hooks.wordAnchorList = [this, word](const QString& name, int16_t variant) {
            wordName = name;
            return word(QStringLiteral("word list %1").arg(variant));
        };
        hooks.wordSenteiJyouken = [word] { return word(QStringLiteral("word conditions")); };
        hooks.bringToFront = [this](bool results) {
            log << (results ? QStringLiteral("front results") : QStringLiteral("front word"));
        };
    }
};

} // namespace

// Print and preview of both lists: report type, variant by the chosen option, orientation.
TEST(ListOutputs, ReportTypesVariantsAndOrientation)
{
    struct Case {
        const char* name;
        std::function<void(ListRig&)> run;
        QStringList log;
    };
    const Case cases[] = {
        {"cost list print, amounts",
         [](ListRig& r) { IchiranPrinter(r.form, ListVariant(commands::CostListKind::Amounts), r.hooks); },
         {"disable", "print 4 0 0", "enable"}},
        {"cost list print, with days",
         [](ListRig& r) { IchiranPrinter(r.form, ListVariant(commands::CostListKind::AmountsAndDays), r.hooks); },
         {"disable", "print 4 1 0", "enable"}},
        {"cost list preview, with days",
         [](ListRig& r) { IchiranPreview(r.form, ListVariant(commands::CostListKind::AmountsAndDays), r.hooks); },
         {"preview 0 4 1 0"}},
        {"cost list preview, amounts",
         [](ListRig& r) { IchiranPreview(r.form, ListVariant(commands::CostListKind::Amounts), r.hooks); },
         {"preview 0 4 0 0"}},
        {"conditions preview", [](ListRig& r) { AncJyouken(r.form, commands::ReportOutput::Preview, r.hooks); }, {"preview -1 2 0 0"}},
        {"conditions print",
         [](ListRig& r) { AncJyouken(r.form, commands::ReportOutput::Print, r.hooks); },
         {"disable", "print 2 0 0", "enable"}},
        {"cost list Word, with days",
         [](ListRig& r) { IchiranWord(r.form, r.d, ListVariant(commands::CostListKind::AmountsAndDays), r.hooks); },
         {"wait", "word list 1", "close wait", "front word"}},
    };
    for (const Case& c : cases) {
        ListRig r;
        c.run(r);
        EXPECT_EQ(r.log, c.log) << c.name;
    }
}

// The cost list follows the order the list shows after a sort; no ticked row is needed.
TEST(ListOutputs, CostListFollowsTheShownOrder)
{
    ListRig r;
    r.form.ClickCheckBox(r.form.CheckedRow); // no ticked row
    IchiranPreview(r.form, 0, r.hooks);
    EXPECT_EQ(r.firstIndexAtOutput, QStringLiteral("4"));
    KekkaSortKeySet keys;
    keys.Key = {0, 19, 99, 99};
    keys.Order = {0, 1, 0, 0};
    r.form.SortAfterDialog(keys, -1);
    IchiranPrinter(r.form, 0, r.hooks);
    EXPECT_EQ(r.firstIndexAtOutput, QStringLiteral("4"));
    keys.Order = {0, 0, 0, 0};
    r.form.SortAfterDialog(keys, -1);
    IchiranPrinter(r.form, 0, r.hooks);
    EXPECT_EQ(r.firstIndexAtOutput, QStringLiteral("0"));
}

// The Word outputs run in the busy state and end ready; only a written document comes to the
// front: after a cancel or a failure (the document not written) the result window does.
TEST(ListOutputs, WordOutputsRunBusyAndEndReady)
{
    const struct {
        outputs::Outcome outcome;
        const char* front;
    } cases[] = {
        {outputs::Outcome::Done, "front word"},
        {outputs::Outcome::Cancelled, "front results"},
        {outputs::Outcome::Failed, "front results"},
    };
    for (const auto& c : cases) {
        for (int output = 0; output < 2; ++output) {
            ListRig r;
            r.wordOutcome = c.outcome;
            if (output == 0)
                AncJyouken(r.form, commands::ReportOutput::Word, r.hooks);
            else
                IchiranWord(r.form, r.d, 1, r.hooks);
            EXPECT_EQ(r.busyInWord, -1);
            EXPECT_EQ(r.form.BusyFlag, 0);
            EXPECT_TRUE(r.form.ControlsEnabled);
            const QString run = output == 0 ? QStringLiteral("word conditions") : QStringLiteral("word list 1");
            EXPECT_EQ(r.log, (QStringList{"wait", run, "close wait", QString::fromUtf8(c.front)}))
                << static_cast<int>(c.outcome) << " " << output;
        }
    }
    ListRig r;
    r.han->setType(7);
    IchiranWord(r.form, r.d, 0, r.hooks);
    // The reaction body's name as the other outputs name it, without brackets.
    EXPECT_EQ(r.wordName, bas_hensu::GetHanryokuName(r.d.HanInput, 7, -1));
    EXPECT_FALSE(r.wordName.startsWith(QLatin1Char('(')));
}

// A run-time error of a Word output: the wait window closed and the window ready again; the cost
// list says why, the selection conditions say nothing.
TEST(ListOutputs, WordErrorsEndReady)
{
    {
        ListRig r;
        r.throwInWord = true;
        msg::ScriptedMessages box;
        IchiranWord(r.form, r.d, 0, r.hooks);
        EXPECT_EQ(r.form.BusyFlag, 0);
        EXPECT_EQ(r.log, (QStringList{"wait", "word list 0", "close wait"}));
        ASSERT_EQ(box.calls().size(), 1u);
        EXPECT_EQ(box.calls()[0].text, QStringLiteral("文書を保存できません。"));
    }
    {
        ListRig r;
        r.throwInWord = true;
        msg::ScriptedMessages box;
        AncJyouken(r.form, commands::ReportOutput::Word, r.hooks);
        EXPECT_EQ(r.form.BusyFlag, 0);
        EXPECT_EQ(r.log, (QStringList{"wait", "word conditions", "close wait"}));
        EXPECT_TRUE(box.calls().empty());
    }
}

// A list without any pattern (after a hand-over, or a project opened again) has no cost list to
// print: each of its outputs says so once and asks for no report, no Word document and no
// wait window; the selection conditions, which need no result, still go out.
TEST(ListOutputs, AnEmptyListSaysSoAndOutputsNoCostList)
{
    const std::function<void(ListRig&)> outputs[] = {
        [](ListRig& r) { IchiranPrinter(r.form, ListVariant(commands::CostListKind::Amounts), r.hooks); },
        [](ListRig& r) { IchiranPreview(r.form, ListVariant(commands::CostListKind::AmountsAndDays), r.hooks); },
        [](ListRig& r) { IchiranWord(r.form, r.d, ListVariant(commands::CostListKind::Amounts), r.hooks); },
    };
    for (const auto& output : outputs) {
        ListRig r(0);
        msg::ScriptedMessages messages;
        output(r);
        EXPECT_TRUE(r.log.isEmpty()) << r.log.join(QLatin1Char(',')).toStdString();
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text,
                  QStringLiteral("出力する計算結果がありません。自動計算を実行してから出力してください。"));
        EXPECT_EQ(r.form.BusyFlag, 0);
    }
    ListRig r(0);
    msg::ScriptedMessages messages;
    AncJyouken(r.form, commands::ReportOutput::Preview, r.hooks);
    EXPECT_EQ(r.log, QStringList{QStringLiteral("preview -1 2 0 0")});
    EXPECT_TRUE(messages.calls().empty());
}
