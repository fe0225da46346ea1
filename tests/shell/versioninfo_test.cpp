// The version and environment texts that a saved project carries, the program folder and
// the page-number hand-over.
#include "shell/versioninfo.h"

#include "fakes/fakeanccalc.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "shell/programstate.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell;

namespace {

TEST(Version, TextsOfTheProjectFile)
{
    EXPECT_EQ(VersionText(16, 1), QStringLiteral("16.01"));
    EXPECT_EQ(VersionText(16, 5), QStringLiteral("16.05"));
    EXPECT_EQ(VersionText(16, 12), QStringLiteral("16.12"));

    Design d;
    OsVersionInfo os;
    os.BasicOk = true;
    os.ProductName = QStringLiteral("Ubuntu 24.04 LTS");
    os.KernelVersion = QStringLiteral("6.8.0");
    MakeVersionTexts(d, os, 16, 5);
    EXPECT_EQ(d.SaveEnvInfo.versionText(), QStringLiteral("システム本体：Version 16.05から保存"));
    EXPECT_EQ(d.SaveEnvInfo.osText(), QStringLiteral("OS : Ubuntu 24.04 LTS Build: 6.8.0"));
    MakeVersionTexts(d, OsVersionInfo{}); // the version of this program; nothing known of the system
    EXPECT_EQ(d.SaveEnvInfo.versionText(), QStringLiteral("システム本体：Version 16.01から保存"));
    EXPECT_EQ(d.SaveEnvInfo.osText(), QStringLiteral("OS : "));
}

OsVersionInfo windows(int32_t platform, int32_t major, int32_t minor, int32_t build, int32_t productType = 0,
                      int32_t suite = 0, QString sp = {}, bool extended = true)
{
    OsVersionInfo i;
    i.BasicOk = true;
    i.ExtendedOk = extended;
    i.PlatformId = platform;
    i.Major = major;
    i.Minor = minor;
    i.Build = build;
    i.ProductType = productType;
    i.SuiteMask = suite;
    i.ServicePack = std::move(sp);
    return i;
}

TEST(Version, OperatingSystemTextsOfWindows)
{
    constexpr int32_t nt = OsVersionInfo::kPlatformNT;
    constexpr int32_t w9x = OsVersionInfo::kPlatformWindows;
    const struct {
        OsVersionInfo info;
        const char16_t* text;
    } cases[] = {
        {windows(nt, 6, 2, 9200), u"Windows 8  Build: 9200"},
        {windows(nt, 10, 0, 19045), u"Windows Vista  Build: 19045"},
        {windows(nt, 6, 3, 9600, 1, 0, QStringLiteral("Service Pack 1")), u"Windows 8.1  (Service Pack 1) Build: 9600"},
        {windows(nt, 6, 4, 1), u"Windows 8.1以降[MinorVersion：4] Build: 1"},
        {windows(nt, 5, 0, 2195, 3), u"Windows 2000 Server Build: 2195"},
        {windows(nt, 5, 1, 2600, 1, 0x200), u"Windows XP Home Edition Build: 2600"},
        {windows(nt, 5, 1, 2600, 1), u"Windows XP Professional Build: 2600"},
        {windows(nt, 5, 1, 2600, 3), u"Windows 2002 .NET Server Build: 2600"},
        {windows(nt, 5, 2, 3790), u"Windows Whistlar later Build: 3790"},
        {windows(nt, 4, 0, 1381, 1), u"Windows NT Version 4.00 Workstation Build: 1381"},
        {windows(nt, 4, 0, 1381, 1, 0, {}, false), u"Windows NT Version 4.00 Build: 1381"},
        {windows(w9x, 4, 0, 950, 0, 0, QStringLiteral(" C")), u"Windows 95 C Build: 950"},
        {windows(w9x, 4, 10, 0x040A0BB8), u"Windows Me later Build: 3000"},
        {windows(w9x, 4, 90, 0x0001FFFF), u"Windows Me Build: -1"}, // the low word, signed
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetOSVersionText(c.info), QString::fromUtf16(c.text)) << QString::fromUtf16(c.text).toStdString();
    OsVersionInfo failed = windows(nt, 6, 1, 7601);
    failed.BasicOk = false;
    EXPECT_EQ(GetOSVersionText(failed), QString());
}

TEST(Version, ProgramFolderHasOneClosingSeparator)
{
    QTemporaryDir dir;
    for (const QString& given : {dir.path(), dir.path() + QStringLiteral("/")}) {
        appfolder::setAppPath(given);
        ProgramState s;
        EXPECT_EQ(GetAppFolder(s), dir.path() + QStringLiteral("/"));
        appfolder::setAppPath(QStringLiteral("/elsewhere"));
        EXPECT_EQ(GetAppFolder(s), dir.path() + QStringLiteral("/")); // computed once
    }
    appfolder::setAppPath({});
}

TEST(Version, PageNumberGoesToBothEngines)
{
    Design d;
    auto anc = std::make_shared<Ostrel16::FakeAncCalc>();
    auto han = std::make_shared<Pavek16::FakeHanCalc>();
    d.AncEngine = anc;
    d.HanEngine = han;
    SetPrintPageNo(d, -1);
    ASSERT_EQ(anc->calls.size(), 1u);
    EXPECT_EQ(anc->calls[0].name, "SetPageNo");
    EXPECT_EQ(anc->calls[0].a, -1);
    EXPECT_EQ(han->PageNo(), -1);
    SetPrintPageNo(d, 0);
    EXPECT_EQ(han->PageNo(), 0);
}

} // namespace
