// telvor-send-quantity, run as the CAD program would run it: it finds the slot of an open
// receiver by the same name and folder, sends a file's path or raw bytes, and says when
// nothing listens.
#include "quantity/mailslot.h"

#include "platform/messages.h"

#include "sendfiles_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

using namespace quantity;
using sendtest::fixture;
using sendtest::linksFixture;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString err;
};

// Runs the tool with the runtime folder `runtime` (and no other way to reach a slot).
ToolRun runTool(const QString& runtime, const QStringList& args, const QString& workingDir = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(TELVOR_SEND_QUANTITY), args);
    EXPECT_TRUE(p.waitForFinished(-1));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

class SendTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        MailslotOptions o;
        o.Folder = runtime.path() + QStringLiteral("/telvor"); // what the tool computes from XDG_RUNTIME_DIR
        receiver = std::make_unique<MailslotReceiver>([this](const QString& path) { paths << path; }, o);
        receiver->Tick();
        ASSERT_TRUE(receiver->IsOpen());
    }

    QTemporaryDir runtime;
    std::unique_ptr<MailslotReceiver> receiver;
    QStringList paths;
    msg::ScriptedMessages messages;
};

} // namespace

TEST_F(SendTool, SendsTheFullPathOfAFile)
{
    // A path relative to the tool's working folder arrives as a full path.
    const ToolRun run = runTool(runtime.path(), {QStringLiteral("suuryou_3rows.xml")},
                            QStringLiteral(TELVOR_FIXTURE_DIR "/links"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    receiver->Tick();
    EXPECT_EQ(paths, QStringList{linksFixture("suuryou_3rows.xml")});
    EXPECT_TRUE(messages.calls().empty());

    ASSERT_EQ(runTool(runtime.path(), {QStringLiteral("--text"), QStringLiteral("別の文字列"), linksFixture("suuryou_round.xml")})
                  .exitCode,
              0);
    receiver->Tick();
    EXPECT_EQ(paths.size(), 2);
    EXPECT_EQ(paths.last(), linksFixture("suuryou_round.xml"));
}

TEST_F(SendTool, RawBytesArriveAsGiven)
{
    // A message of the generator, then malformed lengths: the receiver decodes the first and
    // shows the failure of the transfer for the second.
    ASSERT_EQ(runTool(runtime.path(), {QStringLiteral("--raw"), QStringLiteral(TELVOR_FIXTURE_DIR "/quantity/msg_round.bin")})
                  .exitCode,
              0);
    receiver->Tick();
    EXPECT_EQ(paths, QStringList{linksFixture("suuryou_round.xml")});
    for (const char* f : {"bad_len1_odd.bin", "bad_len2_past_end.bin", "bad_oversize.bin"}) {
        SCOPED_TRACE(f);
        messages.clear();
        const ToolRun run = runTool(runtime.path(), {QStringLiteral("--raw"),
                                                 QStringLiteral(TELVOR_FIXTURE_DIR "/quantity/") + QString::fromUtf8(f)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        receiver->Tick();
        EXPECT_EQ(paths.size(), 1);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("VELDT5からのデータ転送に失敗しました。")));
    }
}

TEST_F(SendTool, SaysWhenNothingListensOrTheArgumentsAreWrong)
{
    receiver.reset();
    ToolRun run = runTool(runtime.path(), {linksFixture("suuryou_3rows.xml")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("受信側（TELVORの数量条件画面）が開いていません。"))) << run.err.toStdString();

    QTemporaryDir empty;
    run = runTool(empty.path(), {linksFixture("suuryou_3rows.xml")}); // no folder at all
    EXPECT_EQ(run.exitCode, 1);

    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--raw")},
                                    QStringList{QStringLiteral("a.xml"), QStringLiteral("b.xml")},
                                    QStringList{QStringLiteral("--unknown"), QStringLiteral("a.xml")}}) {
        run = runTool(runtime.path(), args);
        EXPECT_EQ(run.exitCode, 2) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("使い方"))) << run.err.toStdString();
    }
    run = runTool(runtime.path(), {QStringLiteral("--raw"), runtime.path() + QStringLiteral("/none.bin")});
    EXPECT_EQ(run.exitCode, 1);
}
