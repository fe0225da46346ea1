// One main window of the program, without its window, in a process of its own: the File
// commands of the main window on the program's own project-file reader and writer (the
// engines scripted), driven line by line on standard input, so that the tests can run two of
// them on one project file as two started programs are.
//
// Commands, one a line; each is answered by a line "msg <text>" for every message box it
// showed (line breaks as "|") and a last line "ok <current file>":
//   answer <n>        the next message box is answered <n> (msg::vbYes 6, vbNo 7, vbCancel 2)
//   dialog <path>     the next save dialog chooses <path>
//   open <path>       開く, <path> chosen in the open dialog
//   district <text>   地区名 typed in
//   pr <value>        Pr typed in
//   save              上書き保存
//   saveas <path>     名前を付けて保存 into <path>
//   show              "show <地区名>|<Pr>"
//   quit              終了 (the program ends when it would)
// Options: --system-mark <8 hex digits> gives its files the mark of another machine, --shared
// takes every folder for one shared over the network.
#include "mainmenu_rig.h"

#include "platform/filehold.h"
#include "platform/savefile.h"
#include "platform/scratch.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    savefile::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--system-mark") && i + 1 < args.size())
            scratch::testing::setSystemMark(args[++i]);
        else if (args[i] == QStringLiteral("--shared"))
            filehold::testing::setSharedFolders(true);
    }
    // As the program's start does.
    filehold::RemoveStaleHolds();

    shellrig::Rig r(true);
    say("ready");
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string::size_type blank = line.find(' ');
        const std::string command = line.substr(0, blank);
        const QString arg = blank == std::string::npos ? QString() : QString::fromStdString(line.substr(blank + 1));
        const size_t before = r.messages.calls().size();
        bool end = false;
        if (command == "answer") {
            r.messages.queue(arg.toInt());
            continue;
        } else if (command == "dialog") {
            r.host.saveAnswers.push_back(arg);
            continue;
        } else if (command == "open") {
            r.host.openAnswers = {arg};
            r.m().mnuFileX_Click(commands::FileCommand::Open);
        } else if (command == "district") {
            r.m().imTxtGenba_Change(commands::SiteText::District, arg);
        } else if (command == "pr") {
            r.m().imNumAnchor_Change(arg.toDouble());
        } else if (command == "save") {
            r.m().mnuFileX_Click(commands::FileCommand::Save);
        } else if (command == "saveas") {
            r.host.saveAnswers = {arg};
            r.m().mnuFileX_Click(commands::FileCommand::SaveAs);
        } else if (command == "show") {
            say("show " + r.d.AncInput.siteName().toStdString() + "|"
                + QString::number(static_cast<double>(r.d.AncInput.pr(r.d.UnitSystem))).toStdString());
        } else if (command == "quit") {
            end = r.m().Form_Unload();
        }
        const auto& calls = r.messages.calls();
        for (size_t i = before; i < calls.size(); ++i) {
            QString text = calls[i].text;
            text.replace(QLatin1Char('\n'), QLatin1Char('|'));
            say("msg " + text.toStdString());
        }
        say("ok " + r.s.CurrentFilePath.toStdString());
        if (end)
            return 0;
    }
    return 0;
}
