#pragma once
// Where an engine finds the windows of its screens. The window layer installs its
// implementation of the engine's screen interface at start-up; the interfaces have no answers
// of their own, so a screen asked for before any was installed is a run-time error that names
// it, never a silent "cancelled". Tests of logic install stand-ins of their own. One host per
// screen interface.
//
// An engine's report goes up the same way: each screen interface has a member that hands the
// report to the program's report output, which the program gives the window layer's screens
// when it installs them. A report asked for with no screens installed, or with screens that
// were given no report output, is refused in a message (ReportMissingMessage), never dropped.
#include "platform/messages.h"
#include "platform/vbraise.h"

#include <QString>

// "計算書を出力する処理が組み込まれていないため、表示できません。": an engine's report asked for
// where the program installed no output of it.
inline QString ReportMissingMessage()
{
    return QStringLiteral("計算書を出力する処理が組み込まれていないため、表示できません。");
}

// Tells the user that the report asked for has no output (ReportMissingMessage).
inline void RefuseReport() { msg::MsgBox(ReportMissingMessage(), msg::vbOKOnly + msg::vbExclamation); }

template <class Screens> class ScreenHost {
public:
    // The screens in use; raises a run-time error when none were installed.
    static Screens& current()
    {
        if (!installed())
            missing();
        return *installed();
    }
    // The run-time error of a screen asked for where none were installed.
    [[noreturn]] static void missing()
    {
        vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("画面"),
                  QStringLiteral("画面が組み込まれていないため、開けません。"));
    }
    // True when screens are installed.
    static bool ready() { return installed() != nullptr; }
    // Installs `screens` (not owned; null removes) and returns the ones it replaces.
    static Screens* install(Screens* screens)
    {
        Screens* before = installed();
        installed() = screens;
        return before;
    }
    // Hands an engine's report up through the screens in use: `ask` calls their report member,
    // which answers whether the program's report output took it. Without screens, or when their
    // answer is no, the report is refused in a message (RefuseReport). True when it went up.
    template <class Ask> static bool report(Ask&& ask)
    {
        if (installed() && ask(*installed()))
            return true;
        RefuseReport();
        return false;
    }

private:
    static Screens*& installed()
    {
        static Screens* screens = nullptr;
        return screens;
    }
};
