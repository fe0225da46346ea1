// One project file open in two programs (a double click on the project twice): each program is
// a process of its own with the main window's File commands on the program's project-file reader
// and writer. The second save over the file asks and loses nothing without a question, in
// either order; an open says when another running program holds the file, and not once that
// program has been killed; a program of another machine on a shared folder is told while its
// record is fresh.
#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <optional>
#include <sys/time.h>

namespace {

const QString kHeldText = QStringLiteral("ほかに起動しているTELVORでも開かれています");
const QString kChangedText = QStringLiteral("ほかのウィンドウまたはプログラムによって変更されています");

// One program with its main window, driven through its File commands.
class WindowProcess {
public:
    explicit WindowProcess(const QStringList& args = {}, const QString& runtimeFolder = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!runtimeFolder.isEmpty())
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p_.start(QStringLiteral(TELVOR_TWO_WINDOWS), args);
        // The limits guard against a hang only.
        ready_ = p_.waitForStarted(120000) && readLine() == QStringLiteral("ready");
    }
    ~WindowProcess()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.closeWriteChannel();
            if (!p_.waitForFinished(60000)) {
                p_.kill();
                p_.waitForFinished();
            }
        }
    }
    bool ready() const { return ready_; }
    qint64 pid() const { return p_.processId(); }

    // A line that queues an answer (answer, dialog): no reply.
    void queue(const QString& line)
    {
        p_.write((line + QLatin1Char('\n')).toUtf8());
        p_.waitForBytesWritten(60000);
    }
    // A command: the messages it showed ("msg …" without the word) and, last, the current file.
    struct Reply {
        QStringList messages;
        QString current;
        QString shown;
        bool any(const QString& part) const
        {
            for (const QString& m : messages)
                if (m.contains(part))
                    return true;
            return false;
        }
    };
    Reply run(const QString& command)
    {
        queue(command);
        Reply r;
        for (;;) {
            const QString line = readLine();
            if (line.isNull())
                break;
            if (line.startsWith(QStringLiteral("msg ")))
                r.messages << line.mid(4);
            else if (line.startsWith(QStringLiteral("show ")))
                r.shown = line.mid(5);
            else if (line.startsWith(QStringLiteral("ok"))) {
                r.current = line.mid(3);
                break;
            }
        }
        return r;
    }
    void killHard()
    {
        ::kill(static_cast<pid_t>(p_.processId()), SIGKILL);
        p_.waitForFinished(60000);
    }

private:
    QString readLine()
    {
        while (!p_.canReadLine()) {
            if (!p_.waitForReadyRead(120000))
                return QString();
        }
        return QString::fromUtf8(p_.readLine()).trimmed();
    }

    QProcess p_;
    bool ready_ = false;
};

class TwoWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        same_ = dir_.filePath(QStringLiteral("same.tw16"));
        other_ = dir_.filePath(QStringLiteral("other.tw16"));
        QFile f(same_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testsupport::fixture(QStringLiteral("projectfile/golden16.tw16")));
    }
    QByteArray bytes(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // What a fresh program opens of `path`: "<地区名>|<Pr>".
    QString opened(const QString& path)
    {
        WindowProcess fresh;
        EXPECT_TRUE(fresh.ready());
        const WindowProcess::Reply open = fresh.run(QStringLiteral("open ") + path);
        EXPECT_EQ(open.current, path);
        return fresh.run(QStringLiteral("show")).shown;
    }
    QString holdFolder() const { return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/telvor/holds"); }

    QTemporaryDir dir_;
    QString same_;
    QString other_;
};

} // namespace

// Two programs open one project; each changes it and saves, in either order. The first save
// writes; the second asks, naming the file, and each answer does what it says: キャンセル writes
// nothing, 名前を付けて保存 writes where the dialog chose, 上書き保存 writes over the file.
TEST_F(TwoWindows, TheSecondSaveAsksInEitherOrderAndEachAnswerDoesWhatItSays)
{
    struct Case {
        const char* name;
        bool openerSavesFirst; // the program that opened the file first saves first
        bool overwrite;        // the second answers 上書き保存 (else キャンセル, then 名前を付けて保存)
    };
    for (const Case c : {Case{"the first opener saves first; the second cancels, then saves under another name", true, false},
                         Case{"the second opener saves first; the first overwrites", false, true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString before = opened(same_);
        const QString site = before.section(QLatin1Char('|'), 0, 0);
        const QString pr = before.section(QLatin1Char('|'), 1, 1);
        ASSERT_NE(pr, QStringLiteral("200"));

        WindowProcess a, b;
        ASSERT_TRUE(a.ready() && b.ready());
        EXPECT_TRUE(a.run(QStringLiteral("open ") + same_).messages.isEmpty());
        const WindowProcess::Reply seen = b.run(QStringLiteral("open ") + same_);
        ASSERT_EQ(seen.messages.size(), 1);
        EXPECT_TRUE(seen.messages[0].contains(kHeldText)) << seen.messages[0].toStdString();
        EXPECT_TRUE(seen.messages[0].contains(QStringLiteral("このコンピュータ（プロセスID %1）").arg(a.pid())));

        WindowProcess& first = c.openerSavesFirst ? a : b;
        WindowProcess& second = c.openerSavesFirst ? b : a;
        first.run(QStringLiteral("pr 200"));
        EXPECT_TRUE(first.run(QStringLiteral("save")).messages.isEmpty());
        const QByteArray firstSaved = bytes(same_);
        second.run(QStringLiteral("district ") + site + QStringLiteral("A"));
        if (c.overwrite) {
            second.queue(QStringLiteral("answer 6"));
            const WindowProcess::Reply asked = second.run(QStringLiteral("save"));
            ASSERT_EQ(asked.messages.size(), 1);
            EXPECT_TRUE(asked.messages[0].contains(kChangedText));
            EXPECT_TRUE(asked.messages[0].contains(same_));
            EXPECT_EQ(opened(same_), site + QStringLiteral("A|") + pr);
        } else {
            second.queue(QStringLiteral("answer 2"));
            const WindowProcess::Reply cancelled = second.run(QStringLiteral("save"));
            ASSERT_EQ(cancelled.messages.size(), 1);
            EXPECT_TRUE(cancelled.messages[0].contains(kChangedText));
            EXPECT_TRUE(cancelled.messages[0].contains(same_));
            EXPECT_EQ(bytes(same_), firstSaved);
            second.queue(QStringLiteral("answer 7"));
            second.queue(QStringLiteral("dialog ") + other_);
            const WindowProcess::Reply elsewhere = second.run(QStringLiteral("save"));
            EXPECT_EQ(elsewhere.messages.size(), 1);
            EXPECT_EQ(elsewhere.current, other_);
            EXPECT_EQ(bytes(same_), firstSaved);
            EXPECT_EQ(opened(same_), site + QStringLiteral("|200"));
            EXPECT_EQ(opened(other_), site + QStringLiteral("A|") + pr);
            // Its own file now: the next save writes it without a question.
            second.run(QStringLiteral("pr 300"));
            EXPECT_TRUE(second.run(QStringLiteral("save")).messages.isEmpty());
        }
        // The first program, its file written over since or not, asks once more before it
        // writes; a save of its own after its own save asks nothing.
        if (c.overwrite) {
            first.run(QStringLiteral("pr 210"));
            first.queue(QStringLiteral("answer 2"));
            EXPECT_TRUE(first.run(QStringLiteral("save")).any(kChangedText));
        } else {
            first.run(QStringLiteral("pr 210"));
            EXPECT_TRUE(first.run(QStringLiteral("save")).messages.isEmpty());
        }
        QFile::remove(other_);
    }
}

// A program replaces the file between the open and the save (the same size and the same time,
// other bytes): the save asks. A file deleted between the open and the save is written again
// where it was, without a question.
TEST_F(TwoWindows, AReplacedFileAsksAndADeletedFileIsWrittenWithoutAQuestion)
{
    WindowProcess a;
    ASSERT_TRUE(a.ready());
    a.run(QStringLiteral("open ") + same_);
    a.run(QStringLiteral("pr 200"));
    // Another program writes its own copy and renames it over the file, keeping the time.
    const QDateTime time = QFileInfo(same_).lastModified();
    QByteArray replaced = bytes(same_);
    replaced[replaced.size() - 1] = static_cast<char>(replaced.at(replaced.size() - 1) ^ 0x5A);
    const QString copy = dir_.filePath(QStringLiteral("copy.tmp"));
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(replaced);
    }
    ASSERT_TRUE(QFile::remove(same_));
    ASSERT_TRUE(QFile::rename(copy, same_));
    {
        QFile f(same_);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    a.queue(QStringLiteral("answer 2"));
    const WindowProcess::Reply asked = a.run(QStringLiteral("save"));
    ASSERT_EQ(asked.messages.size(), 1);
    EXPECT_TRUE(asked.messages[0].contains(kChangedText));
    EXPECT_EQ(bytes(same_), replaced);

    ASSERT_TRUE(QFile::remove(same_));
    const WindowProcess::Reply written = a.run(QStringLiteral("save"));
    EXPECT_TRUE(written.messages.isEmpty()) << written.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(written.current, same_);
    EXPECT_EQ(opened(same_).section(QLatin1Char('|'), 1, 1), QStringLiteral("200"));
}

// What another program did to the file between the open and the save, one case each: the bytes
// decide whether the save asks, never the time. Other bytes of the same size and time (the
// first byte, a byte far inside the file) and a file of another size ask, and キャンセル leaves
// the other program's file; the same bytes written again at another time, and a file deleted
// since, are written without a question.
TEST_F(TwoWindows, TheBytesOnTheDiskDecideWhetherTheSaveAsks)
{
    const QByteArray original = testsupport::fixture(QStringLiteral("projectfile/golden16.tw16"));
    ASSERT_GT(original.size(), 2 * 65536 + 6); // a byte far inside lies beyond the compare's first two blocks
    auto flipped = [&original](qsizetype at) {
        QByteArray b = original;
        b[at] = static_cast<char>(b.at(at) ^ 0x01);
        return b;
    };
    struct Case {
        const char* name;
        std::optional<QByteArray> onDisk; // nullopt: the file deleted
        int timeShift;                   // seconds the other program's file is later than the open one
        bool asks;
    };
    const Case cases[] = {
        {"the first byte other, the same size and time", flipped(0), 0, true},
        {"a byte far inside other, the same size and time", flipped(2 * 65536 + 5), 0, true},
        {"one byte longer, the same time", original + '\0', 0, true},
        {"one byte shorter, the same time", original.chopped(1), 0, true},
        {"the same bytes written again later", original, 90, false},
        {"the same bytes with an earlier time", original, -3600, false},
        {"deleted", std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(same_);
        testsupport::writeFile(same_, original);
        WindowProcess a;
        ASSERT_TRUE(a.ready());
        ASSERT_TRUE(a.run(QStringLiteral("open ") + same_).messages.isEmpty());
        a.run(QStringLiteral("pr 200"));
        const QDateTime time = QFileInfo(same_).lastModified();
        // The other program writes its file beside and renames it over the project.
        QFile::remove(same_);
        if (c.onDisk) {
            const QString copy = dir_.filePath(QStringLiteral("copy.tmp"));
            testsupport::writeFile(copy, *c.onDisk);
            ASSERT_TRUE(QFile::rename(copy, same_));
            QFile f(same_);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(time.addSecs(c.timeShift), QFileDevice::FileModificationTime));
        }
        if (c.asks)
            a.queue(QStringLiteral("answer 2"));
        const WindowProcess::Reply saved = a.run(QStringLiteral("save"));
        if (c.asks) {
            ASSERT_EQ(saved.messages.size(), 1);
            EXPECT_TRUE(saved.messages[0].contains(kChangedText));
            EXPECT_TRUE(saved.messages[0].contains(same_));
            EXPECT_EQ(bytes(same_), *c.onDisk);
        } else {
            EXPECT_TRUE(saved.messages.isEmpty()) << saved.messages.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(saved.current, same_);
            EXPECT_EQ(opened(same_).section(QLatin1Char('|'), 1, 1), QStringLiteral("200"));
            // Its own save since: the next one asks nothing either.
            a.run(QStringLiteral("pr 210"));
            EXPECT_TRUE(a.run(QStringLiteral("save")).messages.isEmpty());
        }
    }
}

// The hold of an open file is told while its program runs, and not once it was killed; it moves
// with an open of another file, goes when its program ends, and leaves nothing in the user's
// folder (a folder that is not shared over the network).
TEST_F(TwoWindows, AHoldIsToldWhileItsProgramRunsAndNotAfterItWasKilled)
{
    {
        QFile f(other_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes(same_));
    }
    auto a = std::make_unique<WindowProcess>();
    ASSERT_TRUE(a->ready());
    a->run(QStringLiteral("open ") + same_);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the two projects alone
    {
        WindowProcess b;
        ASSERT_TRUE(b.ready());
        EXPECT_TRUE(b.run(QStringLiteral("open ") + same_).any(kHeldText));
    }
    const qint64 killed = a->pid();
    a->killHard();
    a.reset();
    // A start sweeps the killed program's record away; its open tells nothing.
    WindowProcess c;
    ASSERT_TRUE(c.ready());
    for (const QString& name : QDir(holdFolder()).entryList(QDir::Files))
        EXPECT_FALSE(name.endsWith(QStringLiteral("-%1.hold").arg(killed))) << name.toStdString();
    EXPECT_TRUE(c.run(QStringLiteral("open ") + same_).messages.isEmpty());
    // Its hold follows it to another file, and goes with its end.
    c.run(QStringLiteral("open ") + other_);
    {
        WindowProcess d;
        ASSERT_TRUE(d.ready());
        EXPECT_TRUE(d.run(QStringLiteral("open ") + same_).messages.isEmpty());
        EXPECT_TRUE(d.run(QStringLiteral("open ") + other_).any(QStringLiteral("プロセスID %1").arg(c.pid())));
    }
    c.queue(QStringLiteral("answer 6"));
    c.run(QStringLiteral("quit"));
    EXPECT_TRUE(QDir(holdFolder()).entryList(QDir::Files).isEmpty());
    WindowProcess e;
    ASSERT_TRUE(e.ready());
    EXPECT_TRUE(e.run(QStringLiteral("open ") + other_).messages.isEmpty());
}

// A program of another machine that holds the file on a shared folder: its record beside the
// file is told while it is fresh (its program touches it), also after its program was killed
// (nothing here can see that program), and no longer once it went the stale time without a
// touch; it is never removed from here.
TEST_F(TwoWindows, AHolderOnAnotherMachineIsToldWhileItsRecordIsFresh)
{
    QTemporaryDir elsewhere; // the other machine's private folder
    ASSERT_TRUE(QFile::setPermissions(elsewhere.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                             | QFileDevice::ExeOwner));
    WindowProcess a({QStringLiteral("--system-mark"), QStringLiteral("0badf00d"), QStringLiteral("--shared")},
                    elsewhere.path());
    ASSERT_TRUE(a.ready());
    a.run(QStringLiteral("open ") + same_);
    const QString record = same_ + QStringLiteral(".telvor-hold-0badf00d-%1").arg(a.pid());
    ASSERT_TRUE(QFileInfo::exists(record));
    {
        WindowProcess b;
        ASSERT_TRUE(b.ready());
        const WindowProcess::Reply seen = b.run(QStringLiteral("open ") + same_);
        ASSERT_EQ(seen.messages.size(), 1);
        EXPECT_TRUE(seen.messages[0].contains(QStringLiteral("別のコンピュータ「")));
        EXPECT_TRUE(seen.messages[0].contains(QStringLiteral("（プロセスID %1）").arg(a.pid())));
    }
    a.killHard();
    {
        WindowProcess c;
        ASSERT_TRUE(c.ready());
        EXPECT_TRUE(c.run(QStringLiteral("open ") + same_).any(QStringLiteral("別のコンピュータ「")));
    }
    // Past the stale time without a touch.
    {
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-11 * 60), QFileDevice::FileModificationTime));
    }
    WindowProcess d;
    ASSERT_TRUE(d.ready());
    EXPECT_TRUE(d.run(QStringLiteral("open ") + same_).messages.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(record));
}
