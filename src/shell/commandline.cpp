#include "shell/commandline.h"

namespace shell {

QString JoinArguments(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

CommandLineMode DecideStartMode(const QString& commandLine)
{
    CommandLineMode mode;
    const qsizetype hash = commandLine.lastIndexOf(QLatin1Char('#'));
    const QString sw = hash < 0 ? commandLine : commandLine.left(hash);
    if (sw == QLatin1String("/DDE") || sw == QLatin1String("/REG")) {
        mode.StartMode = StartModeCode::DdeServer;
        if (hash >= 0 && hash + 1 < commandLine.size()) {
            bool ok = false;
            const int32_t owner = commandLine.mid(hash + 1).toInt(&ok, 10);
            if (ok)
                mode.OwnerWindow = owner;
        }
    } else if (sw == QLatin1String("/VELDT5")) {
        mode.StartMode = StartModeCode::CadHandOver;
    }
    return mode;
}

QString CommandLineFilePath(const QString& commandLine)
{
    const QChar quote(QLatin1Char('"'));
    // Only a text quoted at both ends loses its quotes: a path that merely ends with a quote
    // (a legal file name here) is kept whole instead of losing its first character.
    if (commandLine.size() >= 2 && commandLine.startsWith(quote) && commandLine.endsWith(quote))
        return commandLine.mid(1, commandLine.size() - 2);
    return commandLine;
}

} // namespace shell
