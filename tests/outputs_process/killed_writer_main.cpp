// A writer of the program's output files that the kill tests end with SIGKILL while it writes:
// it writes the named kind of file to the target again and again, and says "writing" on its
// standard output before the first write. Kinds: "list" (the result list's workbook), "quantity"
// (the quantity sheets' workbook), "template" (a workbook from the comparison sheet's template
// with many copied rows), "save" (a large file through the one save, as the Word, PDF and DXF
// outputs write theirs), "named" (the same with the temporary file named from the start, as on
// a file system without unnamed files), "movie" (the search's movie, frame by frame). With
// "sweep" it writes nothing: it sweeps the folder <target> as a start does
// (filehold::RemoveLeftoversIn, without subfolders), says how many files it removed and ends.
// "hold" takes the hold of the project <target> again and again (filehold::Hold: its record in
// the private folder of $XDG_RUNTIME_DIR and, with "shared" as third argument, beside the
// project), its records' temporary files named from the start; "holdcut <n>" does the same and
// kills itself (SIGKILL) in the instant before the rename of its n-th record, its temporary file
// named. "holdsweep" runs the start's sweep (shell::RemoveLeftovers) with the project <target>
// as its one recent project and an empty program folder, says how many files it removed and
// ends. "holdstill" takes the hold of the project <target> once, with its record beside the
// project too, says "held" and waits to be killed; "holders" says how many other programs hold
// the project <target> (filehold::Holders). "folder" makes a working folder of the kind
// <target> (scratch::WorkFolder) in its temporary folder with a file in it, says the folder's
// path and waits to be killed.
#include "platform/aviwriter.h"
#include "platform/filehold.h"
#include "platform/savefile.h"
#include "platform/scratch.h"
#include "platform/workbookfile.h"
#include "quantity/suuryououtput.h"
#include "results/kekkaxlsx.h"
#include "results/xlsxtemplate.h"
#include "shell/programstate.h"
#include "shell/recentfiles.h"
#include "shell/startup.h"

#include "../quantity/suuryoureport_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

bool writeList(const QString& target)
{
    kekkaxlsx::ResultListTable t;
    for (int i = 0; i < 3000; ++i) {
        QStringList row;
        for (int c = 0; c <= 31; ++c)
            row << QString::number(i * 0.5 + c);
        t.rows.push_back(row);
    }
    QString error;
    return kekkaxlsx::writeResultList(t, target, &error) == outputs::Outcome::Done;
}

bool writeQuantity(const QString& target)
{
    Design::SuuryouReportTables report = qtyfixture::makeReport(8, 60);
    quantity::SuuryouList list(report);
    list.ShowForm(-1, 0);
    quantity::OutputHooks hooks;
    hooks.saveDialog = [&target](const QString&) { return target; };
    return quantity::CmdExcel(list, hooks) == outputs::Outcome::Done;
}

bool writeTemplate(const QString& target, const QString& templatePath)
{
    xlsx::TemplateBook book;
    QString error;
    if (!book.open(templatePath, &error) || !book.insertRowCopies(1, 10, 4000, &error))
        return false;
    return book.save(target, &error) == outputs::Outcome::Done;
}

bool writeSave(const QString& target)
{
    QByteArray bytes(48 * 1024 * 1024, 'x');
    return savefile::save(target, bytes) == savefile::Failure::None;
}

// A movie of 1500 frames of 24 KiB (the writer lays out the bytes it is given; they need not
// be a picture here).
bool writeMovie(const QString& target)
{
    QByteArray frame(24 * 1024, '\x5a');
    frame[0] = '\xff';
    frame[1] = '\xd8';
    avi::MjpegWriter movie;
    if (!movie.Open(target))
        return false;
    for (int i = 0; i < 1500; ++i)
        if (!movie.AddFrame(frame))
            return false;
    return movie.Finish();
}

int& recordsBeforeCut()
{
    static int n = 0;
    return n;
}

[[noreturn]] void holdAgainAndAgain(const QString& target, bool shared)
{
    filehold::testing::setSharedFolders(shared);
    savefile::testing::setNamedFromStart(true);
    if (recordsBeforeCut() > 0)
        savefile::testing::setBeforeReplace([](const QString&) {
            if (--recordsBeforeCut() == 0)
                ::raise(SIGKILL);
        });
    std::printf("writing\n");
    std::fflush(stdout);
    filehold::Hold hold;
    for (;;) {
        if (!hold.Take(target)) {
            std::fprintf(stderr, "no hold record could be written\n");
            std::exit(1);
        }
        hold.Release();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s list|quantity|template|save|named|movie|sweep|hold|holdcut|holdsweep|holdstill|holders|folder <target> [template]\n", argv[0]);
        return 2;
    }
    const QString kind = QString::fromLocal8Bit(argv[1]);
    const QString target = QString::fromLocal8Bit(argv[2]);
    const QString templatePath = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (kind == QLatin1String("sweep")) {
        std::printf("%d\n", filehold::RemoveLeftoversIn(target));
        return 0;
    }
    if (kind == QLatin1String("holdsweep")) {
        QTemporaryDir place;
        shell::ProgramState s;
        s.RecentFileList = shell::RecentFiles(place.filePath(QStringLiteral("recent.ini")));
        s.RecentFileList.AddRecentFile(target);
        QDir().mkpath(place.filePath(QStringLiteral("program")));
        std::printf("%d\n", shell::RemoveLeftovers(s, place.filePath(QStringLiteral("program"))));
        return 0;
    }
    if (kind == QLatin1String("hold"))
        holdAgainAndAgain(target, templatePath == QLatin1String("shared"));
    if (kind == QLatin1String("holders")) {
        std::printf("%d\n", static_cast<int>(filehold::Holders(target).size()));
        return 0;
    }
    if (kind == QLatin1String("holdstill")) {
        filehold::testing::setSharedFolders(true);
        filehold::Hold hold;
        if (!hold.Take(target) || hold.records().size() != 2) {
            std::fprintf(stderr, "no hold records could be written\n");
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (kind == QLatin1String("folder")) {
        const scratch::WorkFolder folder(target);
        QFile inside(folder.filePath(QStringLiteral("work.bin")));
        if (!folder.isValid() || !folder.locked() || !inside.open(QIODevice::WriteOnly) || inside.write("work") != 4) {
            std::fprintf(stderr, "no working folder could be made\n");
            return 1;
        }
        inside.close();
        std::printf("%s\n", QFile::encodeName(folder.path()).constData());
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    if (kind == QLatin1String("holdcut")) {
        recordsBeforeCut() = std::max(1, std::atoi(argc > 3 ? argv[3] : "1"));
        holdAgainAndAgain(target, argc > 4 && QLatin1String(argv[4]) == QLatin1String("shared"));
    }
    savefile::testing::setNamedFromStart(kind == QLatin1String("named"));
    std::printf("writing\n");
    std::fflush(stdout);
    for (;;) {
        bool ok = false;
        if (kind == QLatin1String("list"))
            ok = writeList(target);
        else if (kind == QLatin1String("quantity"))
            ok = writeQuantity(target);
        else if (kind == QLatin1String("template"))
            ok = writeTemplate(target, templatePath);
        else if (kind == QLatin1String("save") || kind == QLatin1String("named"))
            ok = writeSave(target);
        else if (kind == QLatin1String("movie"))
            ok = writeMovie(target);
        if (!ok) {
            std::fprintf(stderr, "the %s could not be written\n", argv[1]);
            return 1;
        }
    }
}
