#include "shell/versioninfo.h"

#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"

#include <QSysInfo>

namespace shell {

namespace {

QString windowsConsumerText(const OsVersionInfo& i)
{
    QString name = QStringLiteral("Windows Me later");
    if (i.Major == 4) {
        if (i.Minor == 0)
            name = QStringLiteral("Windows 95") + i.ServicePack;
        else if (i.Minor == 1)
            name = QStringLiteral("Windows 98");
        else if (i.Minor == 90)
            name = QStringLiteral("Windows Me");
    }
    return name + QStringLiteral(" Build: ") + QString::number(LowWordSigned(i.Build));
}

QString ntName(const OsVersionInfo& i)
{
    if (i.Major >= 6) {
        switch (i.Minor) {
        case 0: return QStringLiteral("Windows Vista ");
        case 1: return QStringLiteral("Windows 7 ");
        case 2: return QStringLiteral("Windows 8 ");
        case 3: return QStringLiteral("Windows 8.1 ");
        default: return QStringLiteral("Windows 8.1以降[MinorVersion：%1]").arg(i.Minor);
        }
    }
    if (i.Major == 5) {
        if (i.Minor == 0) {
            QString t = QStringLiteral("Windows 2000");
            if (i.ProductType == 1)
                t += QStringLiteral(" Professional");
            else if (i.ProductType == 3)
                t += QStringLiteral(" Server");
            return t;
        }
        if (i.Minor == 1) {
            if (i.SuiteMask & 0x200)
                return QStringLiteral("Windows XP Home Edition");
            if (i.ProductType == 1)
                return QStringLiteral("Windows XP Professional");
            if (i.ProductType == 3)
                return QStringLiteral("Windows 2002 .NET Server");
            return QStringLiteral("Windows XP");
        }
        return QStringLiteral("Windows Whistlar later");
    }
    QString t = QStringLiteral("Windows NT Version %1.%2").arg(i.Major).arg(i.Minor, 2, 10, QLatin1Char('0'));
    if (i.ExtendedOk) {
        if (i.ProductType == 1)
            t += QStringLiteral(" Workstation");
        else if (i.ProductType == 3)
            t += QStringLiteral(" Server");
    }
    return t;
}

} // namespace

QString VersionText(int major, int minor)
{
    return QString::number(major) + QLatin1Char('.') + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

OsVersionInfo CurrentOsVersion()
{
    OsVersionInfo i;
    i.BasicOk = true;
    i.ProductName = QSysInfo::prettyProductName();
    i.KernelVersion = QSysInfo::kernelVersion();
    return i;
}

int16_t LowWordSigned(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

QString GetOSVersionText(const OsVersionInfo& info)
{
    if (!info.BasicOk)
        return {};
    switch (info.PlatformId) {
    case OsVersionInfo::kPlatformWindows:
        return windowsConsumerText(info);
    case OsVersionInfo::kPlatformNT: {
        QString t = ntName(info);
        if (!info.ServicePack.isEmpty())
            t += QStringLiteral(" (") + info.ServicePack + QLatin1Char(')');
        return t + QStringLiteral(" Build: ") + QString::number(info.Build);
    }
    default:
        if (info.ProductName.isEmpty())
            return {};
        if (info.KernelVersion.isEmpty())
            return info.ProductName;
        return info.ProductName + QStringLiteral(" Build: ") + info.KernelVersion;
    }
}

void MakeVersionTexts(Design& d, const OsVersionInfo& os, int major, int minor)
{
    d.SaveEnvInfo.setVersionText(QStringLiteral("システム本体：Version ") + VersionText(major, minor)
                                 + QStringLiteral("から保存"));
    d.SaveEnvInfo.setOsText(QStringLiteral("OS : ") + GetOSVersionText(os));
}

void SetPrintPageNo(Design& d, int16_t pageNo)
{
    if (d.AncEngine)
        d.AncEngine->SetPageNo(pageNo);
    if (d.HanEngine)
        d.HanEngine->SetPageNo(pageNo);
}

} // namespace shell
