#pragma once
// The program's version and environment texts: the two texts every saved project carries
// (SaveEnvInfo texts 1 and 2), the operating-system text among them, and the hand-over of the
// page-number option to the engines.
#include <QString>

#include <cstdint>

class Design;

namespace shell {

// The version of this program: 16.01.
constexpr int kProgramMajorVersion = 16;
constexpr int kProgramMinorVersion = 1;

// "16.01": the major number, ".", the minor number with two digits.
QString VersionText(int major, int minor);

// What the system tells of itself. Windows reports its platform (1 the older consumer
// platform, 2 the NT platform) with version numbers, service-pack text and, from the
// extended query, product type and suite mask; other systems give their product name and
// kernel version.
struct OsVersionInfo {
    static constexpr int32_t kPlatformWindows = 1;
    static constexpr int32_t kPlatformNT = 2;
    static constexpr int32_t kPlatformOther = 0;

    bool BasicOk = false;    // the version query answered
    bool ExtendedOk = false; // the extended query answered (product type, suite mask)
    int32_t PlatformId = kPlatformOther;
    int32_t Major = 0;
    int32_t Minor = 0;
    int32_t Build = 0;
    QString ServicePack;     // cut at its first NUL
    int32_t ProductType = 0; // 1 workstation, 3 server
    int32_t SuiteMask = 0;   // &H200 personal
    // Other systems.
    QString ProductName;
    QString KernelVersion;
};

// The system this program runs on.
OsVersionInfo CurrentOsVersion();

// The low 16 bits of `value` read as a signed number.
int16_t LowWordSigned(int32_t value);

// The operating-system text of a project file: Windows by its platform table; another system
// as its product name, " Build: " and its kernel version; empty when nothing is known.
QString GetOSVersionText(const OsVersionInfo& info);

// Text 1 "システム本体：Version 16.01から保存" and text 2 "OS : " + the system text.
void MakeVersionTexts(Design& d, const OsVersionInfo& os = CurrentOsVersion(), int major = kProgramMajorVersion,
                      int minor = kProgramMinorVersion);

// Hands the page-number option (-1 print page numbers) to the anchor engine, then to the
// reaction-body engine.
void SetPrintPageNo(Design& d, int16_t pageNo);

} // namespace shell
