#pragma once
// The save-environment texts that every saved project carries (SaveEnvInfo): the program
// version, the operating system and three memory figures of the moment of the save. No
// reader uses them; they tell a support engineer where a file came from.
#include "records/designrecords.h"

#include <QString>

#include <cstdint>

namespace projectfile {

// The version of this program as the saved files name it.
constexpr int kProgramMajorVersion = 16;
constexpr int kProgramMinorVersion = 1;

// Physical memory at the moment of a save.
struct MemoryStatus {
    int64_t loadPercent = 0;    // share of the memory in use, %
    int64_t totalBytes = 0;     // physical memory
    int64_t availableBytes = 0; // physical memory still available
    // The figures of this machine now (zeros when the system does not tell them).
    static MemoryStatus current();
};

// What a save writes into SaveEnvInfo.
struct SaveEnvironment {
    QString versionText; // text 0
    QString osText;      // text 1
    MemoryStatus memory; // texts 2 to 4
    // The texts of this program on this machine now.
    static SaveEnvironment current();
};

// "システム本体：Version " + major + "." + minor with two digits + "から保存".
QString MakeVersionText(int major, int minor);
// "OS : " + the operating system's name and build.
QString MakeOsText();
// Texts 2 to 4: "メモリ使用率：" load "% ", "メモリ容量：" total "バイト(約" MB "MB) " and
// "メモリ空き容量：" available "バイト(約" MB "MB) "; each number in decimal with a leading
// blank when it is not negative, MB the whole part of bytes / 1024 / 1024.
void MakeMemoryInfo(SaveEnvRecord& info, const MemoryStatus& memory);
// All five texts.
void FillSaveEnvInfo(SaveEnvRecord& info, const SaveEnvironment& env);

} // namespace projectfile
