// The CAD program's quantity slot: the byte stream, the message decoding, and the receiver over
// a real socket with messages of an independent generator (tests/fixtures/gen_mailslot.py):
// imports, two messages in two ticks, failures, a held slot, a stale socket, the folder's
// owner and mode, and the sender's credentials.
#include "quantity/mailslot.h"

#include "data/suuryoujyouken.h"
#include "links/suuryouxml.h"
#include "platform/messages.h"

#include "fifoguard.h"
#include "sendfiles_support.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>

using namespace quantity;
using sendtest::fixture;
using sendtest::linksFixture;

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st.st_mode;
}

// A message for any path, written by the generator run on its own.
QByteArray generatedMessage(const QString& text1, const QString& path, const QString& folder)
{
    const QString out = folder + QStringLiteral("/generated.bin");
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(TELVOR_SOURCE_DIR "/tests/fixtures/gen_mailslot.py"),
                                        QStringLiteral("message"), text1, path, out});
    EXPECT_TRUE(p.waitForFinished(-1)); // however long a loaded machine takes to start it
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return testsupport::readFile(out);
}

// A receiver in a folder of its own, with a clock the test moves, and a hook that imports the
// file into working conditions as the quantity window does (a refresh only after a whole read).
class Slot : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("telvor"));
        work.setYotyou(7.5);
        work.AnctyouList()->AddNew()->setAncName(QStringLiteral("入力中"));
    }

    std::unique_ptr<MailslotReceiver> makeReceiver(const QString& address = QStringLiteral("10.1.2.3"))
    {
        MailslotOptions o;
        o.Folder = folder;
        o.LocalAddress = [this, address] {
            ++lookups;
            return address;
        };
        o.ClockMs = [this] { return clock; };
        return std::make_unique<MailslotReceiver>(
            [this](const QString& path) {
                paths << path;
                if (ConectXML::ReadSuuryouXml(path, work))
                    ++refreshes;
            },
            o);
    }

    void send(const MailslotReceiver& r, const QByteArray& bytes)
    {
        QString reason;
        ASSERT_TRUE(SendMailslotData(r.SocketPath(), bytes, &reason)) << reason.toStdString();
    }

    QTemporaryDir dir;
    QString folder;
    qint64 clock = 100000;
    int lookups = 0;
    QStringList paths;
    int refreshes = 0;
    CDataSuuryouJyouken work;
    msg::ScriptedMessages messages;
};

} // namespace

// ---- the byte stream ----------------------------------------------------------------------

TEST(DkByteStream, TheExampleGivesTenBytesAndReadsBack)
{
    DkByteStream s;
    ASSERT_TRUE(s.SetSize(9));
    EXPECT_TRUE(s.AddLong(5));
    EXPECT_TRUE(s.AddString(QStringLiteral("あ")));
    EXPECT_EQ(s.GetByteArray(), fixture(QStringLiteral("stream_example.bin")));
    int32_t v = 0;
    QString t;
    EXPECT_TRUE(s.GetLong(v));
    EXPECT_TRUE(s.GetString(t));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(t, QStringLiteral("あ"));
    // The buffer is full and read to its end.
    EXPECT_FALSE(s.AddByte(1));
    EXPECT_EQ(s.WritePos(), 10);
    uint8_t b = 0;
    EXPECT_FALSE(s.GetByte(b));
    EXPECT_EQ(s.ReadPos(), 10);
    EXPECT_EQ(s.GetByteArray(), fixture(QStringLiteral("stream_example.bin")));
}

TEST(DkByteStream, EveryTypeRoundTripsLittleEndian)
{
    DkByteStream s;
    ASSERT_TRUE(s.SetSize(14));
    EXPECT_TRUE(s.AddByte(0xAB));
    EXPECT_TRUE(s.AddInteger(-2));
    EXPECT_TRUE(s.AddLong(0x01020304));
    EXPECT_TRUE(s.AddDouble(1.5));
    EXPECT_EQ(s.GetByteArray(), QByteArray::fromHex("ABFEFF04030201000000000000F83F"));
    uint8_t b = 0;
    int16_t i = 0;
    int32_t l = 0;
    double d = 0;
    EXPECT_TRUE(s.GetByte(b) && s.GetInteger(i) && s.GetLong(l) && s.GetDouble(d));
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(l, 0x01020304);
    EXPECT_EQ(d, 1.5);
    s.ResetReadCursor();
    EXPECT_EQ(s.ReadPos(), 0);
}

// Writes that do not fit write nothing; reads past the end read nothing.
TEST(DkByteStream, NeitherWritesNorReadsPassTheEnd)
{
    DkByteStream s;
    ASSERT_TRUE(s.SetSize(6)); // 7 bytes
    EXPECT_TRUE(s.AddInteger(1));
    EXPECT_FALSE(s.AddString(QStringLiteral("ab"))); // 4 + 4 bytes do not fit in 5
    EXPECT_EQ(s.WritePos(), 2);
    EXPECT_FALSE(s.AddDouble(1.0));
    EXPECT_TRUE(s.AddLong(7));
    EXPECT_FALSE(s.AddInteger(1));
    EXPECT_EQ(s.WritePos(), 6);
    EXPECT_EQ(s.GetByteArray(), QByteArray::fromHex("010007000000"));
    EXPECT_FALSE(s.SetSize(-2));
    EXPECT_TRUE(s.SetSize(-1));
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.GetByteArray(), QByteArray());
    EXPECT_FALSE(s.AddByte(0));

    struct Case {
        const char* hex;
        bool ok;
    };
    // A text's length: negative, odd, past the end, zero, fitting.
    const Case cases[] = {{"FEFFFFFF4100", false}, {"030000004100", false}, {"040000004100", false},
                          {"00000000", true},     {"020000004100", true}};
    for (const Case& c : cases) {
        DkByteStream r;
        r.SetByteArray(QByteArray::fromHex(c.hex));
        QString t = QStringLiteral("before");
        EXPECT_EQ(r.GetString(t), c.ok) << c.hex;
        EXPECT_EQ(r.ReadPos(), c.ok ? r.WritePos() : 0) << c.hex;
        if (!c.ok) {
            EXPECT_EQ(t, QStringLiteral("before"));
        }
    }
    DkByteStream r;
    r.SetByteArray(QByteArray::fromHex("010203"));
    int32_t l = 0;
    EXPECT_FALSE(r.GetLong(l));
    EXPECT_EQ(r.ReadPos(), 0);
}

// ---- the message --------------------------------------------------------------------------

TEST(MailslotMessage, DecodedOnlyWithTwoTextsInsideAtMost64KiB)
{
    struct Case {
        const char* file;
        bool ok;
    };
    const Case cases[] = {
        {"msg_3rows.bin", true},          {"msg_trailing.bin", true},       {"msg_64k.bin", true},
        {"bad_len1_zero.bin", false},     {"bad_len2_zero.bin", false},     {"bad_len1_negative.bin", false},
        {"bad_len2_negative.bin", false}, {"bad_len1_odd.bin", false},      {"bad_len2_odd.bin", false},
        {"bad_len1_past_end.bin", false}, {"bad_len2_past_end.bin", false}, {"bad_len2_missing.bin", false},
        {"bad_short.bin", false},         {"bad_empty.bin", false},         {"bad_oversize.bin", false},
    };
    for (const Case& c : cases) {
        MailslotMessage m;
        m.Path = QStringLiteral("unchanged");
        EXPECT_EQ(DecodeMailslotMessage(fixture(QString::fromUtf8(c.file)), m), c.ok) << c.file;
        if (c.ok) {
            EXPECT_EQ(m.Text1, QStringLiteral("VELDT5 数量")) << c.file;
            EXPECT_EQ(m.Path, linksFixture("suuryou_3rows.xml")) << c.file;
        } else {
            EXPECT_EQ(m.Path, QStringLiteral("unchanged")) << c.file;
        }
    }
    EXPECT_EQ(EncodeMailslotMessage(QStringLiteral("VELDT5 数量"), linksFixture("suuryou_3rows.xml")),
              fixture(QStringLiteral("msg_3rows.bin")));
}

// ---- the slot's name, folder and sender ----------------------------------------------------

TEST(MailslotName, TheAddressFollowsTheBaseName)
{
    EXPECT_EQ(MailslotName(QStringLiteral("192.168.0.5")), QStringLiteral("VELDT5_TO_TELVOR_DATA192.168.0.5"));
    EXPECT_EQ(MailslotName(QString()), QStringLiteral("VELDT5_TO_TELVOR_DATA"));
    // The host's own address is four decimal numbers joined by dots, or nothing.
    const QString a = GetLocalIPAddress();
    EXPECT_TRUE(a.isEmpty() || QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$")).match(a).hasMatch())
        << a.toStdString();
}

TEST(MailslotFolder, FromTheRuntimeFolderOrTheTemporaryFolder)
{
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", "/run/user/4321");
    EXPECT_EQ(DefaultMailslotFolder(), QStringLiteral("/run/user/4321/telvor"));
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(DefaultMailslotFolder(), QDir::tempPath() + QStringLiteral("/telvor-%1").arg(::geteuid()));
    if (!saved.isEmpty())
        qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(MailslotSender, OnlyTheSameUsersKernelCredentialsCount)
{
    const uid_t self = 1000;
    struct Case {
        SenderCredentials sender;
        bool allowed;
    };
    const Case cases[] = {
        {{false, 0, 0, 0}, false},         // no credentials with the datagram
        {{false, 77, self, self}, false},  // values without the kernel's mark
        {{true, 77, self, self}, true},    // the same user
        {{true, 77, self, 0}, true},       // the group does not matter
        {{true, 77, 0, 0}, false},         // root is another user
        {{true, 77, 1001, self}, false},   // another user of the same group
    };
    for (const Case& c : cases)
        EXPECT_EQ(SenderAllowed(c.sender, self), c.allowed) << c.sender.Present << " " << c.sender.Uid;
}

TEST(MailslotSender, NoSlotIsAReasonNotASuccess)
{
    QTemporaryDir dir;
    QString reason;
    EXPECT_FALSE(SendMailslotData(dir.filePath(QStringLiteral("nobody")), QByteArray("x"), &reason));
    EXPECT_EQ(reason, QStringLiteral("受信側（TELVORの数量条件画面）が開いていません。"));
}

// ---- the receiver -------------------------------------------------------------------------

TEST_F(Slot, OpensAPrivateSocketAndImportsTheNamedFile)
{
    auto r = makeReceiver();
    r->Tick();
    ASSERT_TRUE(r->IsOpen());
    EXPECT_EQ(r->MessageText(), QString());
    EXPECT_EQ(r->SlotName(), QStringLiteral("VELDT5_TO_TELVOR_DATA10.1.2.3"));
    EXPECT_EQ(r->SocketPath(), folder + QStringLiteral("/VELDT5_TO_TELVOR_DATA10.1.2.3"));
    EXPECT_EQ(modeOf(folder) & 0777, 0700u);
    EXPECT_TRUE(S_ISDIR(modeOf(folder)));
    EXPECT_EQ(modeOf(r->SocketPath()) & 0777, 0600u);
    EXPECT_TRUE(S_ISSOCK(modeOf(r->SocketPath())));
    const int flags = ::fcntl(r->SocketFd(), F_GETFL);
    EXPECT_TRUE(flags & O_NONBLOCK);
    int passcred = 0;
    socklen_t len = sizeof passcred;
    ASSERT_EQ(::getsockopt(r->SocketFd(), SOL_SOCKET, SO_PASSCRED, &passcred, &len), 0);
    EXPECT_EQ(passcred, 1);

    send(*r, fixture(QStringLiteral("msg_3rows.bin")));
    r->Tick();
    EXPECT_EQ(paths, QStringList{linksFixture("suuryou_3rows.xml")});
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(work.AnctyouList()->count(), 3);
    EXPECT_EQ(work.yotyou(), 1.5);
    EXPECT_TRUE(messages.calls().empty());

    const QString socketPath = r->SocketPath();
    r.reset();
    EXPECT_FALSE(QFileInfo::exists(socketPath)); // the slot goes with the window
}

// Without an address the slot has the bare name and still receives.
TEST_F(Slot, WithoutAnAddressTheBareNameIsUsed)
{
    auto r = makeReceiver(QString());
    r->Tick();
    ASSERT_TRUE(r->IsOpen());
    EXPECT_EQ(r->SocketPath(), folder + QStringLiteral("/VELDT5_TO_TELVOR_DATA"));
    send(*r, fixture(QStringLiteral("msg_no_list.bin")));
    r->Tick();
    EXPECT_EQ(paths, QStringList{linksFixture("suuryou_no_list.xml")});
    EXPECT_EQ(work.kouzai(), QStringLiteral("ＰＣ鋼より線"));
    EXPECT_EQ(work.AnctyouList()->count(), 1); // a file without anchor types keeps the rows typed in
}

TEST_F(Slot, TwoMessagesAreTakenInTwoTicks)
{
    auto r = makeReceiver();
    r->Tick();
    ASSERT_TRUE(r->IsOpen());
    send(*r, fixture(QStringLiteral("msg_round.bin")));
    send(*r, fixture(QStringLiteral("msg_trailing.bin")));
    r->Tick();
    EXPECT_EQ(paths, QStringList{linksFixture("suuryou_round.xml")});
    r->Tick();
    EXPECT_EQ(paths, (QStringList{linksFixture("suuryou_round.xml"), linksFixture("suuryou_3rows.xml")}));
    r->Tick();
    EXPECT_EQ(paths.size(), 2);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(work.AnctyouList()->count(), 3);
}

// A message that cannot be decoded or names no readable file: the failure message, the
// working conditions as they were, and the slot keeps working.
TEST_F(Slot, AFailedTransferShowsTheMessageAndChangesNothing)
{
    auto r = makeReceiver();
    r->Tick();
    ASSERT_TRUE(r->IsOpen());
    struct Case {
        QString name;
        QByteArray bytes;
    };
    std::vector<Case> cases;
    for (const char* f : {"msg_relative_path.bin", "msg_nul_in_path.bin", "bad_len1_zero.bin",
                          "bad_len2_zero.bin", "bad_len1_negative.bin", "bad_len2_negative.bin", "bad_len1_odd.bin",
                          "bad_len2_odd.bin", "bad_len1_past_end.bin", "bad_len2_past_end.bin",
                          "bad_len2_missing.bin", "bad_short.bin", "bad_empty.bin", "bad_oversize.bin"})
        cases.push_back({QString::fromUtf8(f), fixture(QString::fromUtf8(f))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        messages.clear();
        send(*r, c.bytes);
        r->Tick();
        EXPECT_TRUE(paths.isEmpty());
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text,
                  QStringLiteral("VELDT5からのデータ転送に失敗しました。\rもう一度、VELDT5からデータ転送を行うか、"
                                 "TELVORを再起動してからデータ転送を行ってください。"));
        EXPECT_EQ(messages.calls()[0].style, msg::vbInformation);
        EXPECT_EQ(messages.calls()[0].title, msg::appTitle());
        EXPECT_EQ(work.yotyou(), 7.5);
        EXPECT_EQ(work.AnctyouList()->count(), 1);
    }
    messages.clear();
    send(*r, fixture(QStringLiteral("msg_64k.bin"))); // the largest message still counts
    r->Tick();
    EXPECT_EQ(paths.size(), 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(messages.calls().empty());
}

// A whole message that names a file which cannot be read: the import's message, naming the
// file and the reason (a FIFO refused unopened, a 2 GB file by its size), and nothing changed.
TEST_F(Slot, AFileThatCannotBeReadIsNamedWithTheReason)
{
    auto r = makeReceiver();
    r->Tick();
    ASSERT_TRUE(r->IsOpen());
    const QString pipe = dir.filePath(QStringLiteral("pipe.xml"));
    testsupport::FifoGuard fifo(pipe);
    ASSERT_TRUE(fifo.made());
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    testsupport::writeSparseFile(big, testsupport::readFile(linksFixture("suuryou_3rows.xml")), qint64(2) << 30);
    const QString justOver = dir.filePath(QStringLiteral("over.xml"));
    testsupport::writeSparseFile(justOver, testsupport::readFile(linksFixture("suuryou_3rows.xml")),
                                 ConectXML::kSuuryouMaxFileBytes + 1);
    const QString missing = dir.filePath(QStringLiteral("no_such_file.xml"));
    struct Case {
        QString path;
        QString reason;
        QByteArray message; // the generator's message naming the path, made before the round
    };
    Case cases[] = {
        {big, QStringLiteral("ファイルが大きすぎます（4MiBまで）。"), {}},
        {justOver, QStringLiteral("ファイルが大きすぎます（4MiBまで）。"), {}},
        {pipe, QStringLiteral("通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"), {}},
        {QStringLiteral("/dev/zero"), QStringLiteral("通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"), {}},
        {dir.path(), QStringLiteral("通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"), {}},
        {missing, QStringLiteral("ファイルがありません。"), {}},
    };
    for (Case& c : cases)
        c.message = generatedMessage(QStringLiteral("t"), c.path, dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        fifo.rearm();
        messages.clear();
        send(*r, c.message);
        r->Tick();
        EXPECT_TRUE(paths.isEmpty());
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text,
                  QStringLiteral("数量条件ファイル「") + c.path + QStringLiteral("」を読み込めませんでした。\n") + c.reason);
        EXPECT_EQ(messages.calls()[0].style, msg::vbExclamation);
        EXPECT_EQ(work.yotyou(), 7.5);
        EXPECT_EQ(work.AnctyouList()->count(), 1);
        EXPECT_FALSE(fifo.rescued());
    }
}

// A file that the import refuses (not well-formed, a missing element): its message, no refresh,
// the working conditions as they were.
TEST_F(Slot, ARefusedFileLeavesTheWorkingConditions)
{
    auto r = makeReceiver();
    r->Tick();
    for (const char* f : {"msg_bad_xml.bin", "msg_missing_element.bin"}) {
        SCOPED_TRACE(f);
        messages.clear();
        send(*r, fixture(QString::fromUtf8(f)));
        r->Tick();
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("数量条件ファイル「")));
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(work.yotyou(), 7.5);
        ASSERT_EQ(work.AnctyouList()->count(), 1);
        EXPECT_EQ(work.AnctyouList()->item(1)->AncName(), QStringLiteral("入力中"));
    }
    EXPECT_EQ(paths.size(), 2);
}

// A second window finds the slot held: it shows that it cannot receive, tries again at most once
// a second with the address it looked up once, and opens the slot when the holder has gone.
TEST_F(Slot, AHeldSlotIsRetriedOnceASecond)
{
    auto holder = makeReceiver();
    holder->Tick();
    ASSERT_TRUE(holder->IsOpen());
    const QString held = holder->SocketPath();

    auto second = makeReceiver();
    second->Tick();
    EXPECT_FALSE(second->IsOpen());
    EXPECT_EQ(second->MessageText(), QStringLiteral("[VELDT5からの受信不可]"));
    // The holder still receives.
    send(*holder, fixture(QStringLiteral("msg_round.bin")));
    holder->Tick();
    EXPECT_EQ(paths.size(), 1);

    holder.reset();
    EXPECT_FALSE(QFileInfo::exists(held));
    const int lookupsBefore = lookups;
    clock += 999;
    second->Tick();
    EXPECT_FALSE(second->IsOpen()); // not yet a second since the last attempt
    EXPECT_EQ(second->MessageText(), QStringLiteral("[VELDT5からの受信不可]"));
    clock += 1;
    second->Tick();
    EXPECT_TRUE(second->IsOpen());
    EXPECT_EQ(second->MessageText(), QString());
    EXPECT_EQ(lookups, lookupsBefore); // the address was looked up on the first attempt only
    EXPECT_EQ(lookups, 2);             // once per receiver
}

// A socket file left behind by a program that ended is replaced; anything else there is not
// touched.
TEST_F(Slot, AStaleSocketIsReplacedOtherFilesAreNot)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    const QString path = folder + QStringLiteral("/VELDT5_TO_TELVOR_DATA10.1.2.3");
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, QFile::encodeName(path).constData());
    const int stale = ::socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(stale); // the file stays, nobody reads it
    ASSERT_TRUE(S_ISSOCK(modeOf(path)));

    auto r = makeReceiver();
    r->Tick();
    ASSERT_TRUE(r->IsOpen());
    send(*r, fixture(QStringLiteral("msg_3rows.bin")));
    r->Tick();
    EXPECT_EQ(paths.size(), 1);
    r.reset();

    testsupport::writeFile(path, "not a socket");
    auto other = makeReceiver();
    other->Tick();
    EXPECT_FALSE(other->IsOpen());
    EXPECT_EQ(other->MessageText(), QStringLiteral("[VELDT5からの受信不可]"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("not a socket"));
}

// A folder that others can reach, a link in place of the folder, or (as root) a folder of
// another user is refused.
TEST_F(Slot, OnlyTheUsersOwnPrivateFolderIsUsed)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    auto r = makeReceiver();
    r->Tick();
    EXPECT_FALSE(r->IsOpen());
    EXPECT_EQ(r->MessageText(), QStringLiteral("[VELDT5からの受信不可]"));
    QString reason;
    EXPECT_FALSE(CheckMailslotFolder(folder, true, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("0700"))) << reason.toStdString();

    const QString real = dir.filePath(QStringLiteral("real"));
    ASSERT_EQ(::mkdir(QFile::encodeName(real).constData(), 0700), 0);
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(CheckMailslotFolder(link, true, &reason));
    EXPECT_TRUE(CheckMailslotFolder(real, false, &reason));
    EXPECT_FALSE(CheckMailslotFolder(dir.filePath(QStringLiteral("none")), false, &reason));
    EXPECT_TRUE(CheckMailslotFolder(dir.filePath(QStringLiteral("made")), true, &reason));
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("made"))) & 0777, 0700u);

    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(real).constData(), 65534, 65534), 0);
        EXPECT_FALSE(CheckMailslotFolder(real, true, &reason));
        EXPECT_TRUE(reason.contains(QStringLiteral("所有者"))) << reason.toStdString();
    }
}

// A datagram whose sender changed to another user before sending is dropped without a word.
// Only root can change its user, so this runs as root only; the check on given credentials
// above runs always.
TEST_F(Slot, AnotherUsersDatagramIsDropped)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "changing the user needs root";
    auto r = makeReceiver();
    r->Tick();
    ASSERT_TRUE(r->IsOpen());
    const QByteArray bytes = fixture(QStringLiteral("msg_3rows.bin"));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, QFile::encodeName(r->SocketPath()).constData());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(3);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(4);
        ::_exit(::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0) == bytes.size() ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    ReceivedDatagram d;
    ASSERT_TRUE(ReceiveDatagram(r->SocketFd(), d));
    EXPECT_TRUE(d.Sender.Present);
    EXPECT_EQ(d.Sender.Uid, 65534u);
    EXPECT_EQ(d.Bytes, bytes);

    // Through the tick: the same datagram again, dropped; then one of the same user counts.
    const pid_t again = ::fork();
    ASSERT_GE(again, 0);
    if (again == 0) {
        const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(3);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            ::_exit(4);
        ::_exit(::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0) == bytes.size() ? 0 : 5);
    }
    ASSERT_EQ(::waitpid(again, &status, 0), again);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    r->Tick();
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_TRUE(messages.calls().empty());
    send(*r, bytes);
    r->Tick();
    EXPECT_EQ(paths.size(), 1);
}

// A tick that starts while another runs (the event loop of a message box shown by the hook)
// takes nothing: the second message waits for the next tick.
TEST_F(Slot, ATickInsideATickDoesNothing)
{
    MailslotOptions o;
    o.Folder = folder;
    o.LocalAddress = [] { return QStringLiteral("10.9.9.9"); };
    MailslotReceiver* self = nullptr;
    MailslotReceiver reentrant(
        [&](const QString& path) {
            paths << path;
            self->Tick();
        },
        o);
    self = &reentrant;
    reentrant.Tick();
    ASSERT_TRUE(reentrant.IsOpen());
    send(reentrant, fixture(QStringLiteral("msg_round.bin")));
    send(reentrant, fixture(QStringLiteral("msg_3rows.bin")));
    reentrant.Tick();
    EXPECT_EQ(paths, QStringList{linksFixture("suuryou_round.xml")});
    reentrant.Tick();
    EXPECT_EQ(paths, (QStringList{linksFixture("suuryou_round.xml"), linksFixture("suuryou_3rows.xml")}));
}
