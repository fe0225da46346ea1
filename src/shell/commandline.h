#pragma once
// The program's command line: the start mode, the owner window of a DDE start and the
// project file of a normal start.
//
// The text T is the whole command line after the program's name. Its switch is T cut before
// its last "#" (T itself when it holds none); the switches are compared exactly, letter case
// included: "/DDE" and "/REG" start the DDE server (the number after the "#" is the window of
// the calling program), "/VELDT5" the CAD hand-over, anything else is a normal start whose T
// names the project file to open. The cut applies to the switch test only: a project path
// with "#" in it is opened whole.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace shell {

namespace StartModeCode {
constexpr int16_t Normal = 1;
constexpr int16_t DdeServer = 2;
constexpr int16_t CadHandOver = 3;
} // namespace StartModeCode

struct CommandLineMode {
    int16_t StartMode = StartModeCode::Normal;
    // The caller's window of a DDE start ("/DDE#1234"); 0 without a number or when the text
    // after the "#" is no decimal 32-bit number.
    int32_t OwnerWindow = 0;
};

// The command line as one text: the arguments after the program's name, joined by single
// blanks (a path with blanks that the shell split into several arguments is whole again).
QString JoinArguments(const QStringList& arguments);

// The start mode and owner window of the command line T.
CommandLineMode DecideStartMode(const QString& commandLine);

// The project path of a normal start: empty for an empty command line; a text enclosed in
// double quotes loses them; anything else is the path as it stands (a quote only at its
// start stays).
QString CommandLineFilePath(const QString& commandLine);

} // namespace shell
