#include "projectfile/saveenv.h"

#include "platform/vbnum.h"

#include <QFile>
#include <QSysInfo>

namespace projectfile {

namespace {

// The value of one "Name:   123 kB" line of /proc/meminfo, in bytes; -1 when it is missing.
int64_t meminfoBytes(const QByteArray& text, const QByteArray& name)
{
    const qsizetype at = text.indexOf("\n" + name + ':');
    const qsizetype start = at < 0 ? (text.startsWith(name + ':') ? 0 : -1) : at + 1;
    if (start < 0)
        return -1;
    const qsizetype end = text.indexOf('\n', start);
    QByteArray line = text.mid(start + name.size() + 1, end < 0 ? -1 : end - start - name.size() - 1).trimmed();
    const bool kiloBytes = line.endsWith("kB");
    if (kiloBytes)
        line.chop(2);
    bool ok = false;
    const qint64 v = line.trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    return kiloBytes ? v * 1024 : v;
}

QString sizeText(const QString& caption, int64_t bytes)
{
    const int64_t megaBytes = bytes / 1024 / 1024;
    return caption + vb::Str(bytes) + QStringLiteral("バイト(約") + vb::Str(megaBytes) + QStringLiteral("MB) ");
}

} // namespace

MemoryStatus MemoryStatus::current()
{
    MemoryStatus m;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return m;
    const QByteArray text = f.readAll();
    const int64_t total = meminfoBytes(text, "MemTotal");
    const int64_t available = meminfoBytes(text, "MemAvailable");
    if (total <= 0 || available < 0)
        return m;
    m.totalBytes = total;
    m.availableBytes = available;
    m.loadPercent = (total - available) * 100 / total;
    return m;
}

SaveEnvironment SaveEnvironment::current()
{
    SaveEnvironment env;
    env.versionText = MakeVersionText(kProgramMajorVersion, kProgramMinorVersion);
    env.osText = MakeOsText();
    env.memory = MemoryStatus::current();
    return env;
}

QString MakeVersionText(int major, int minor)
{
    return QStringLiteral("システム本体：Version ") + QString::number(major) + QLatin1Char('.')
        + vb::Format(minor, QStringLiteral("00")) + QStringLiteral("から保存");
}

QString MakeOsText()
{
    return QStringLiteral("OS : ") + QSysInfo::prettyProductName() + QStringLiteral(" Build: ")
        + QSysInfo::kernelVersion();
}

void MakeMemoryInfo(SaveEnvRecord& info, const MemoryStatus& memory)
{
    info.setMemoryLoadText(QStringLiteral("メモリ使用率：") + vb::Str(memory.loadPercent) + QStringLiteral("% "));
    info.setTotalMemoryText(sizeText(QStringLiteral("メモリ容量："), memory.totalBytes));
    info.setFreeMemoryText(sizeText(QStringLiteral("メモリ空き容量："), memory.availableBytes));
}

void FillSaveEnvInfo(SaveEnvRecord& info, const SaveEnvironment& env)
{
    info.setVersionText(env.versionText);
    info.setOsText(env.osText);
    MakeMemoryInfo(info, env.memory);
}

} // namespace projectfile
