// telvor-send-quantity: hands a quantity-condition file to an open quantity conditions window
// of TELVOR16, as the CAD program does: one message (text 1, then the file's full path) to the
// slot that the program computes for this host and user.
//
//   telvor-send-quantity [--text TEXT1] FILE    sends the message naming FILE (made absolute)
//   telvor-send-quantity --raw BYTES            sends the bytes of the file BYTES as they are
//
// Exit codes: 0 sent, 1 not sent (the reason on standard error), 2 wrong arguments.
#include "platform/boundedfile.h"
#include "quantity/mailslot.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("使い方: telvor-send-quantity [--text 文字列1] 数量条件ファイル\n"
               "        telvor-send-quantity --raw 送信するバイト列のファイル\n",
               stderr);
    return 2;
}

int failed(const QString& reason)
{
    std::fprintf(stderr, "telvor-send-quantity: %s\n", reason.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    QString text1 = QStringLiteral("VELDT5");
    QString file;
    bool raw = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--raw") || a == QLatin1String("--text")) {
            if (i + 1 >= args.size())
                return usage();
            if (a == QLatin1String("--raw")) {
                raw = true;
                file = args[++i];
            } else {
                text1 = args[++i];
            }
        } else if (a.startsWith(QLatin1String("--")) || !file.isEmpty()) {
            return usage();
        } else {
            file = a;
        }
    }
    if (file.isEmpty() || text1.isEmpty())
        return usage();

    QByteArray bytes;
    if (raw) {
        // Bytes to hand over as they are, up to a megabyte; through the one bounded reader (a
        // FIFO or a device is refused unopened).
        constexpr qint64 kMaxRawBytes = qint64(1) << 20;
        switch (boundedfile::read(file, kMaxRawBytes, &bytes)) {
        case boundedfile::Read::Ok: break;
        case boundedfile::Read::TooLarge: return failed(boundedfile::tooLargeMessage(file, kMaxRawBytes));
        case boundedfile::Read::NotAFile: return failed(boundedfile::notAFileMessage(file));
        default: return failed(QStringLiteral("ファイル「%1」を読み込めませんでした。").arg(file));
        }
    } else {
        bytes = quantity::EncodeMailslotMessage(text1, QFileInfo(file).absoluteFilePath());
        if (bytes.isEmpty())
            return failed(QStringLiteral("文字列1またはパスが長すぎます。"));
    }

    const QString folder = quantity::DefaultMailslotFolder();
    QString reason;
    if (!quantity::CheckMailslotFolder(folder, false, &reason))
        return failed(QStringLiteral("受信側（TELVORの数量条件画面）が開いていません。") + reason);
    const QString socket =
        quantity::MailslotSocketPath(folder, quantity::MailslotName(quantity::GetLocalIPAddress()));
    if (!quantity::SendMailslotData(socket, bytes, &reason))
        return failed(reason);
    return 0;
}
