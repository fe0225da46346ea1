// The session's hosts hand a Word output's outcome to the windows as it is: a document whose
// writer failed, or that could not even be started, is not written and never answers Done.
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbraise.h"
#include "reports/wordout.h"
#include "session/rangedetailhost.h"
#include "session/resultlisthost.h"
#include "session/session.h"
#include "standinwindows.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>


TEST(SessionWordOutcome, AFailedDocumentIsNeverDone)
{
    enum class Writer { Writes, Throws, Cancels };
    const struct {
        const char* name;
        Writer writer;
        bool templates; // the template folder exists
        outputs::Outcome outcome;
        size_t messages; // the failure's message box
    } cases[] = {
        {"written", Writer::Writes, true, outputs::Outcome::Done, 0},
        {"writer fails", Writer::Throws, true, outputs::Outcome::Failed, 1},
        {"no template folder", Writer::Writes, false, outputs::Outcome::Failed, 1},
        {"cancelled", Writer::Cancels, true, outputs::Outcome::Cancelled, 0},
    };
    // The three Word outputs the hosts start.
    const struct {
        const char* name;
        std::function<outputs::Outcome(session::Session&)> run;
    } outputsOf[] = {
        {"anchor list", [](session::Session& s) { return s.ResultHost().WordAnchorList(QStringLiteral("受圧板"), 0); }},
        {"selection conditions", [](session::Session& s) { return s.ResultHost().WordSenteiJyouken(); }},
        {"installation ranges", [](session::Session& s) { return s.RangeHost().WordSettiHani(1); }},
    };
    for (const auto& c : cases) {
        for (const auto& o : outputsOf) {
            SCOPED_TRACE(std::string(c.name) + " / " + o.name);
            QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            const QString templates = folder.filePath(QStringLiteral("templates"));
            if (c.templates) {
                ASSERT_TRUE(QDir().mkpath(templates));
            }
            Design d;
            testsupport::StandInWindows w;
            session::Session s(d, w);
            s.WordBuilder().setDefaultTemplateFolder(templates);
            s.WordBuilder().setOutputFolder(folder.filePath(QStringLiteral("out")));
            const word::PageWriter writer = [&c, &s](word::Builder& b, const reports::ReportRequest&) {
                switch (c.writer) {
                case Writer::Writes: break;
                case Writer::Throws:
                    vb::raise(vb::ErrPathFileAccess, QStringLiteral("writer"), QStringLiteral("表を書けません。"));
                case Writer::Cancels:
                    s.OutputFeedback().requestCancel(); // キャンセル in the wait window
                    b.NewPage();
                    break;
                }
            };
            word::WordPageWriters& writers = s.WordOut().Writers();
            writers.anchorList = writers.selectionConditions = writers.installationRange = writer;
            msg::ScriptedMessages box;
            EXPECT_EQ(o.run(s), c.outcome);
            EXPECT_EQ(s.OutputFeedback().outcome(), c.outcome);
            EXPECT_EQ(box.calls().size(), c.messages);
        }
    }
}
