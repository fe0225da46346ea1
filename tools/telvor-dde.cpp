// telvor-dde: a client of TELVOR16's DDE service (docs/dde-protocol.md). It connects to the
// server of this user, then runs its actions in order; each transaction waits for its ACK.
// Advise data that arrives meanwhile is kept until a --wait asks for it.
//
//   telvor-dde --help
//   telvor-dde [--socket PATH] [--timeout MS] [--service NAME] [--topic NAME] [--utf8]
//              [--encoding cp932|utf8] ACTION...
//     --advise ITEM           advise start          --unadvise ITEM   advise stop
//     --execute TEXT          a command             --request ITEM    a plain request
//     --poke ITEM TEXT        a request's text      --poke-file ITEM FILE  the text of a file
//     --wait ITEM             waits for the item's advise data and writes its bytes to
//                             standard output (with --utf8: converted from CP932, without the
//                             closing NUL, and a line feed)
// Texts are sent in CP932 followed by one NUL. The files of --poke-file are CP932 text, as the
// protocol's requests are, unless --encoding utf8 says they are UTF-8. Every ACK is written to
// standard error as "ACK <transaction> <item> <status>" (status "FACK", "0" or "nodata").
//
// Exit codes: 0 done; 1 no server, the conversation was closed, a timeout, or a file that
// cannot be read; 2 wrong arguments; 3 a transaction was answered with 0 (not processed);
// 4 a waited reply was "-1" (the server refused the request).
#include "platform/boundedfile.h"
#include "platform/ddeprotocol.h"
#include "platform/cp932.h"
#include "platform/savefile.h"
#include "platform/unixsocket.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The usage on standard error (exit code 2), or with --help on standard output (0).
int usage(bool asked = false)
{
    std::fputs("使い方: telvor-dde [--socket パス] [--timeout ミリ秒] [--service 名前] [--topic 名前] [--utf8]\n"
               "        [--encoding cp932|utf8]\n"
               "        [--advise 項目] [--unadvise 項目] [--execute コマンド] [--request 項目]\n"
               "        [--poke 項目 文字列] [--poke-file 項目 ファイル] [--wait 項目] ...\n"
               "  --poke-file のファイルは CP932 (Shift_JIS) のテキストとして読みます。\n"
               "  UTF-8 のファイルは --encoding utf8 を付けて送ります。\n"
               "  終了コード: 0 完了、1 サーバーなし・応答なし・ファイルを読めない・書き出せない、2 引数の誤り、\n"
               "  3 処理されなかった要求、4 待った応答が「-1」（要求が受け付けられなかった）\n",
               asked ? stdout : stderr);
    return asked ? 0 : 2;
}

int failed(const QString& reason)
{
    std::fprintf(stderr, "telvor-dde: %s\n", reason.toLocal8Bit().constData());
    return 1;
}

class Client {
public:
    int fd = -1;
    int timeoutMs = 10000;
    dde::FrameReader reader;
    std::map<QString, std::deque<QByteArray>> advised;
    uint32_t next = 1;

    bool connectTo(const QString& path, QString& why)
    {
        sockaddr_un addr{};
        if (!unixsocket::Address(path, addr)) {
            why = QStringLiteral("ソケットのパスが長すぎます。");
            return false;
        }
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            why = QStringLiteral("サーバー「%1」に接続できません: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        return true;
    }

    bool send(const dde::DdeFrame& f)
    {
        const QByteArray b = dde::EncodeFrame(f);
        if (b.isEmpty())
            return false;
        qsizetype done = 0;
        while (done < b.size()) {
            const ssize_t n = ::send(fd, b.constData() + done, static_cast<size_t>(b.size() - done), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += n;
        }
        return true;
    }

    // The next frame from the server; nullopt at the deadline or when the conversation ends.
    std::optional<dde::DdeFrame> receive(Clock::time_point deadline, QString& why)
    {
        for (;;) {
            if (auto f = reader.Next())
                return f;
            if (reader.Bad()) {
                why = QStringLiteral("サーバーから不正なフレームを受け取りました。");
                return std::nullopt;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                why = QStringLiteral("応答を待つ時間が過ぎました。");
                return std::nullopt;
            }
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(left));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                continue;
            char buf[16384];
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) {
                why = QStringLiteral("サーバーが会話を閉じました。");
                return std::nullopt;
            }
            reader.Append(QByteArray(buf, static_cast<qsizetype>(n)));
        }
    }

    // Sends a transaction and waits for its ACK (advise data meanwhile is kept).
    // The status: 1 FACK, 0 not processed, -1 no data; nullopt on failure.
    std::optional<int> transact(dde::DdeFrame f, QString& why)
    {
        f.Transaction = next++;
        if (!send(f)) {
            why = QStringLiteral("送信できませんでした。");
            return std::nullopt;
        }
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            auto r = receive(deadline, why);
            if (!r)
                return std::nullopt;
            if (r->Type == dde::DdeFrameType::AdvData) {
                advised[cp932::toUnicode(r->Item)].push_back(r->Data);
                continue;
            }
            if (r->Type != dde::DdeFrameType::Ack || r->Transaction != f.Transaction)
                continue;
            int status = -1;
            if (r->Data.size() >= 2)
                status = ((static_cast<unsigned char>(r->Data[1]) << 8) | static_cast<unsigned char>(r->Data[0]))
                        == dde::kFack
                    ? 1
                    : 0;
            std::fprintf(stderr, "ACK %u %s %s\n", f.Transaction, cp932::toUnicode(f.Item).toUtf8().constData(),
                         status == 1 ? "FACK" : status == 0 ? "0" : "nodata");
            return status;
        }
    }

    std::optional<QByteArray> waitFor(const QString& item, QString& why)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            auto& q = advised[item];
            if (!q.empty()) {
                QByteArray b = q.front();
                q.pop_front();
                return b;
            }
            auto r = receive(deadline, why);
            if (!r)
                return std::nullopt;
            if (r->Type == dde::DdeFrameType::AdvData)
                advised[cp932::toUnicode(r->Item)].push_back(r->Data);
        }
    }
};

dde::DdeFrame frame(dde::DdeFrameType type, const QString& item, const QByteArray& data = {})
{
    dde::DdeFrame f;
    f.Type = type;
    f.Item = cp932::fromUnicode(item);
    f.Data = data;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    savefile::ignoreFileSizeSignal();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    QString socketPath = unixsocket::PrivateFolder() + QLatin1Char('/') + dde::kSocketName;
    QString service = dde::kServiceName;
    QString topic = dde::kTopicName;
    bool utf8 = false;
    bool filesUtf8 = false;
    Client c;
    struct Action {
        QString kind, a, b;
    };
    std::vector<Action> actions;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        auto value = [&](QString& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        QString v1, v2;
        if (a == QLatin1String("--help")) {
            return usage(true);
        } else if (a == QLatin1String("--socket")) {
            if (!value(socketPath))
                return usage();
        } else if (a == QLatin1String("--timeout")) {
            if (!value(v1))
                return usage();
            bool ok = false;
            c.timeoutMs = v1.toInt(&ok);
            if (!ok || c.timeoutMs <= 0)
                return usage();
        } else if (a == QLatin1String("--service")) {
            if (!value(service))
                return usage();
        } else if (a == QLatin1String("--topic")) {
            if (!value(topic))
                return usage();
        } else if (a == QLatin1String("--utf8")) {
            utf8 = true;
        } else if (a == QLatin1String("--encoding")) {
            if (!value(v1))
                return usage();
            if (v1.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0
                || v1.compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
                filesUtf8 = true;
            else if (v1.compare(QLatin1String("cp932"), Qt::CaseInsensitive) == 0
                     || v1.compare(QLatin1String("shift_jis"), Qt::CaseInsensitive) == 0)
                filesUtf8 = false;
            else
                return usage();
        } else if (a == QLatin1String("--advise") || a == QLatin1String("--unadvise") || a == QLatin1String("--execute")
                   || a == QLatin1String("--request") || a == QLatin1String("--wait")) {
            if (!value(v1))
                return usage();
            actions.push_back({a, v1, {}});
        } else if (a == QLatin1String("--poke") || a == QLatin1String("--poke-file")) {
            if (!value(v1) || !value(v2))
                return usage();
            actions.push_back({a, v1, v2});
        } else {
            return usage();
        }
    }

    QString why;
    if (!c.connectTo(socketPath, why))
        return failed(why);
    auto connectFrame = frame(dde::DdeFrameType::Connect, service, cp932::fromUnicode(topic));
    const auto connected = c.transact(connectFrame, why);
    if (!connected)
        return failed(why);
    if (*connected != 1) {
        failed(QStringLiteral("サービス「%1」トピック「%2」は受け付けられませんでした。").arg(service, topic));
        return 3;
    }

    int rc = 0;
    for (const Action& act : actions) {
        std::optional<int> status;
        if (act.kind == QLatin1String("--wait")) {
            const auto data = c.waitFor(act.a, why);
            if (!data)
                return failed(why);
            QByteArray out = *data;
            if (utf8) {
                if (out.endsWith('\0'))
                    out.chop(1);
                out = cp932::toUnicode(out).toUtf8() + '\n';
            }
            // A write beyond the file-size limit or the disk's room is told, not a silent cut.
            if (std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout) != static_cast<size_t>(out.size())
                || std::fflush(stdout) != 0)
                return failed(QStringLiteral("受け取ったデータを書き出せませんでした: %1")
                                  .arg(QString::fromLocal8Bit(std::strerror(errno))));
            // "-1" is the reply of a refused request.
            if (*data == QByteArray("-1", 3) || *data == QByteArray("-1"))
                rc = 4;
            continue;
        }
        if (act.kind == QLatin1String("--advise"))
            status = c.transact(frame(dde::DdeFrameType::AdvStart, act.a), why);
        else if (act.kind == QLatin1String("--unadvise"))
            status = c.transact(frame(dde::DdeFrameType::AdvStop, act.a), why);
        else if (act.kind == QLatin1String("--execute"))
            status = c.transact(frame(dde::DdeFrameType::Execute, {}, dde::ReplyBytes(act.a)), why);
        else if (act.kind == QLatin1String("--request"))
            status = c.transact(frame(dde::DdeFrameType::Request, act.a), why);
        else {
            QString text = act.b;
            if (act.kind == QLatin1String("--poke-file")) {
                // A request file is at most one frame's text; a FIFO or a device is refused
                // unopened.
                QByteArray bytes;
                switch (boundedfile::read(act.b, dde::kMaxFrameBytes, &bytes)) {
                case boundedfile::Read::Ok: break;
                case boundedfile::Read::TooLarge:
                    return failed(QStringLiteral("ファイル「%1」が大きすぎます。").arg(act.b));
                case boundedfile::Read::NotAFile: return failed(boundedfile::notAFileMessage(act.b));
                default: return failed(QStringLiteral("ファイル「%1」を読めません。").arg(act.b));
                }
                text = filesUtf8 ? QString::fromUtf8(bytes) : cp932::toUnicode(bytes);
                if (text.contains(QChar::ReplacementCharacter))
                    return failed(filesUtf8 ? QStringLiteral("ファイル「%1」は UTF-8 のテキストではありません。").arg(act.b)
                                            : QStringLiteral("ファイル「%1」は CP932 (Shift_JIS) のテキストではありません。"
                                                             "UTF-8 のファイルには --encoding utf8 を付けてください。")
                                                  .arg(act.b));
            }
            status = c.transact(frame(dde::DdeFrameType::Poke, act.a, dde::ReplyBytes(text)), why);
        }
        if (!status)
            return failed(why);
        if (*status == 0)
            rc = 3;
    }
    ::close(c.fd);
    return rc;
}
