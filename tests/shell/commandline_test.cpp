// The command line: start mode, owner window and the project path of a normal start.
#include "shell/commandline.h"

#include "testsupport.h"

#include <gtest/gtest.h>

using namespace shell;

namespace {

struct ModeCase {
    const char16_t* commandLine;
    int16_t mode;
    int32_t owner;
};

TEST(CommandLine, DecidesTheStartMode)
{
    const ModeCase cases[] = {
        {u"", StartModeCode::Normal, 0},
        {u"/DDE", StartModeCode::DdeServer, 0},
        {u"/DDE#1234", StartModeCode::DdeServer, 1234},
        {u"/REG#77", StartModeCode::DdeServer, 77},
        {u"/REG", StartModeCode::DdeServer, 0},
        {u"/DDE#", StartModeCode::DdeServer, 0},        // nothing after the "#"
        {u"/DDE#12ab", StartModeCode::DdeServer, 0},    // no number: no owner
        {u"/DDE#1#2", StartModeCode::Normal, 0},        // the switch is cut at the last "#"
        {u"/dde", StartModeCode::Normal, 0},            // letter case counts
        {u"/DDE ", StartModeCode::Normal, 0},
        {u"/VELDT5", StartModeCode::CadHandOver, 0},
        {u"/VELDT5#99", StartModeCode::CadHandOver, 0}, // the number is ignored outside mode 2
        {u"/home/user/現場#3.tw16", StartModeCode::Normal, 0},
        {u"\"/home/user/a b.tw16\"", StartModeCode::Normal, 0},
    };
    for (const ModeCase& c : cases) {
        const QString line = QString::fromUtf16(c.commandLine);
        const CommandLineMode m = DecideStartMode(line);
        EXPECT_EQ(m.StartMode, c.mode) << line.toStdString();
        EXPECT_EQ(m.OwnerWindow, c.owner) << line.toStdString();
    }
}

TEST(CommandLine, ProjectPathOfANormalStart)
{
    const struct {
        const char16_t* commandLine;
        const char16_t* path;
    } cases[] = {
        {u"", u""},
        {u"/home/user/現場#3.tw16", u"/home/user/現場#3.tw16"}, // "#" stays in the path
        {u"\"/home/user/a b.tw16\"", u"/home/user/a b.tw16"},  // quotes at both ends go
        {u"\"/home/user/a b.tw16", u"\"/home/user/a b.tw16"},  // a quote only at the start stays
        {u"/home/user/odd\"", u"/home/user/odd\""},             // a name ending in a quote is whole
        {u"\"", u"\""},
        {u"/dde", u"/dde"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLineFilePath(QString::fromUtf16(c.commandLine)), QString::fromUtf16(c.path));
}

TEST(CommandLine, ArgumentsAreJoinedByBlanks)
{
    EXPECT_EQ(JoinArguments({}), QString());
    EXPECT_EQ(JoinArguments({QStringLiteral("/DDE#5")}), QStringLiteral("/DDE#5"));
    // A path with a blank that arrived as two arguments is whole again.
    EXPECT_EQ(JoinArguments({QStringLiteral("/data/a"), QStringLiteral("b.tw16")}), QStringLiteral("/data/a b.tw16"));
}

} // namespace
