// The session's hosts hand a Word output's outcome to the windows as it is: a document whose
// writer failed, or that could not even be started or saved, is not written and never answers
// Done; the session's feedback holds the same outcome and the message that said why.
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbraise.h"
#include "reports/wordout.h"
#include "session/rangedetailhost.h"
#include "session/resultlisthost.h"
#include "session/session.h"
#include "speakingnotices.h"
#include "standinwindows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>


TEST(SessionWordOutcome, AFailedDocumentIsNeverDone)
{
    const testsupport::SpeakingNotices notices;
    enum class Writer { Writes, Throws, Cancels };
    const struct {
        const char* name;
        Writer writer;
        bool templates;        // the template folder exists
        bool writableOutput;   // the output folder can be made
        outputs::Outcome outcome;
        const char* says;      // what the failure's message box says ("" for none)
    } cases[] = {
        {"written", Writer::Writes, true, true, outputs::Outcome::Done, ""},
        {"writer fails", Writer::Throws, true, true, outputs::Outcome::Failed, "表を書けません。"},
        {"no template folder", Writer::Writes, false, true, outputs::Outcome::Failed, "テンプレートのフォルダがありません"},
        {"output folder cannot be written", Writer::Writes, true, false, outputs::Outcome::Failed, "保存先フォルダに書き込めません"},
        {"cancelled", Writer::Cancels, true, true, outputs::Outcome::Cancelled, ""},
    };
    // The Word outputs the hosts start, each in the wait window of the session's feedback as the
    // windows start them, and the engines' sheets, which run the feedback on their own.
    const struct {
        const char* name;
        std::function<outputs::Outcome(session::Session&)> run;
    } outputsOf[] = {
        {"anchor list", [](session::Session& s) { return s.ResultHost().WordAnchorList(QStringLiteral("受圧板"), 0); }},
        {"selection conditions", [](session::Session& s) { return s.ResultHost().WordSenteiJyouken(); }},
        {"installation ranges", [](session::Session& s) { return s.RangeHost().WordSettiHani(1); }},
        {"engine sheet", [](session::Session& s) {
             return s.WordOut().WordWriterOut(QStringLiteral("計算書"), [&s](word::Builder& b) {
                 s.WordOut().Writers().anchorList(b, reports::ReportRequest{});
             });
         }},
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
            // An output folder that cannot be made: a path under a plain file.
            const QString out = folder.filePath(c.writableOutput ? QStringLiteral("out") : QStringLiteral("file/out"));
            if (!c.writableOutput) {
                QFile plain(folder.filePath(QStringLiteral("file")));
                ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
            }
            Design d;
            testsupport::StandInWindows w;
            session::Session s(d, w);
            s.WordBuilder().setDefaultTemplateFolder(templates);
            s.WordBuilder().setOutputFolder(out);
            s.WordBuilder().setOpener([](const QString&) { return true; });
            const word::PageWriter writer = [&c, &s](word::Builder& b, const reports::ReportRequest&) {
                switch (c.writer) {
                case Writer::Writes: b.AppendTemplate(QStringLiteral("WordTest.doc")); break;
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
            if (c.templates) {
                ASSERT_TRUE(QFile::copy(QStringLiteral(TELVOR_WORD_TEST_TEMPLATES "/WordTest.docx"),
                                        templates + QStringLiteral("/WordTest.docx")));
            }
            msg::ScriptedMessages box;
            box.queue(msg::vbNo); // the notice of a written document: not opened
            const bool hosted = std::string(o.name) != "engine sheet";
            if (hosted)
                s.ResultHost().ShowWait();
            EXPECT_EQ(o.run(s), c.outcome);
            if (hosted)
                s.ResultHost().CloseWait();
            const outputs::Feedback& f = s.OutputFeedback();
            EXPECT_EQ(f.outcome(), c.outcome);
            EXPECT_FALSE(f.running());
            // The wait window was shown once and went before any message.
            EXPECT_EQ(std::count(w.asked.begin(), w.asked.end(), "ShowWait"), 1);
            EXPECT_EQ(std::count(w.asked.begin(), w.asked.end(), "CloseWait"), 1);
            const QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden);
            if (c.outcome == outputs::Outcome::Done) {
                EXPECT_EQ(files.size(), 1);
                ASSERT_EQ(box.calls().size(), 1u);
                EXPECT_EQ(box.calls()[0].text, outputs::WrittenMessage(outputs::WordFile(), out + u'/' + files.value(0)));
                EXPECT_TRUE(f.failure().isEmpty());
            } else {
                EXPECT_TRUE(files.isEmpty()) << files.join(u' ').toStdString();
            }
            if (c.outcome == outputs::Outcome::Failed) {
                ASSERT_EQ(box.calls().size(), 1u);
                EXPECT_TRUE(box.calls()[0].text.contains(QString::fromUtf8(c.says))) << box.calls()[0].text.toStdString();
                EXPECT_EQ(f.failure(), box.calls()[0].text);
            }
            if (c.outcome == outputs::Outcome::Cancelled) {
                EXPECT_TRUE(box.calls().empty());
            }
        }
    }
}
