// Common entry point of every test program: a Qt application object exists for the
// whole run (a window one for the window tests, in Japanese as the program starts it), and
// every message box is answered by the scripted responder instead of a window.
//
// The program runs in folders of its own, whatever the user's machine holds: before anything
// else it makes a fresh folder and points the home, the desktop's folders (documents, settings,
// data, cache, run time), the temporary folder and the program folder (TELVOR_HOME) into it,
// and works in an empty current folder there. The user's own folders are never reached. A run
// that leaves a file in its current folder fails and names the file; the folder is removed at
// the end.
//
// That folder lies on a memory file system (testsupport::testFolderBase): the tests that kill a
// process before each of its writes make thousands of flushes, each a wait on a disk and nothing
// on memory. A test that needs a real disk takes a folder below testsupport::diskFolder(), which
// the entry point makes on the disk (TELVOR_TEST_DISK) and removes at the end as well.
#include "platform/outputs.h"
#include "testfolders.h"

#include <gtest/gtest.h>
#ifdef TELVOR_TEST_GUI
#include "platform/widgets/japaneseui.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The folders of one test program, below `root`.
struct OwnFolders {
    QByteArray root;
    QByteArray disk; // the folder on the disk, when this program made it

    QByteArray home() const { return root + "/home"; }
    QByteArray current() const { return root + "/current"; }
};

bool makeFolder(const QByteArray& path, bool privateOnly = false)
{
    if (!QDir().mkpath(QString::fromLocal8Bit(path)))
        return false;
    if (privateOnly)
        QFile::setPermissions(QString::fromLocal8Bit(path),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool enterOwnFolders(OwnFolders& f)
{
    // A rig that made the program's folders of its own before the tests start (the day's walks)
    // names its root here: its folders stay, and this one only keeps the current folder (below
    // the rig's temporary folder, on the file system the rig chose).
    const bool rigFolders = !qEnvironmentVariableIsEmpty("TELVOR_TEST_ROOT");
    QByteArray disk = qgetenv("TMPDIR");
    if (disk.isEmpty() || !QDir(QString::fromLocal8Bit(disk)).exists())
        disk = "/tmp";
    const QByteArray base = rigFolders ? disk : testsupport::testFolderBase(disk);
    QByteArray pattern = base + "/telvor-test-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (!made)
        return false;
    f.root = made;
    if (!rigFolders || qEnvironmentVariableIsEmpty(testsupport::kDiskFolderVariable)) {
        if (base == disk) {
            f.disk = f.root + "/disk";
            if (!makeFolder(f.disk))
                return false;
        } else {
            QByteArray diskPattern = disk + "/telvor-test-disk-XXXXXX";
            const char* onDisk = mkdtemp(diskPattern.data());
            if (!onDisk)
                return false;
            f.disk = onDisk;
        }
        qputenv(testsupport::kDiskFolderVariable, f.disk);
    }
    const QByteArray home = f.home();
    const struct {
        const char* variable; // empty: a folder only
        QByteArray path;
        bool privateOnly;
    } folders[] = {
        {"HOME", home, false},
        {"", home + "/Documents", false},
        {"XDG_CONFIG_HOME", home + "/.config", false},
        {"XDG_DATA_HOME", home + "/.local/share", false},
        {"XDG_CACHE_HOME", home + "/.cache", false},
        {"XDG_DOCUMENTS_DIR", home + "/Documents", false},
        {"XDG_RUNTIME_DIR", f.root + "/run", true},
        {"TMPDIR", f.root + "/tmp", false},
        {"TELVOR_HOME", f.root + "/program", false},
        {"", f.current(), false},
    };
    for (const auto& folder : folders) {
        if (!makeFolder(folder.path, folder.privateOnly))
            return false;
        if (*folder.variable && !rigFolders)
            qputenv(folder.variable, folder.path);
    }
    if (!rigFolders)
        qputenv("TELVOR_TEST_ROOT", f.root);
    return QDir::setCurrent(QString::fromLocal8Bit(f.current()));
}

// The files a run left in its current folder (relative paths).
QStringList leftInCurrentFolder(const OwnFolders& f)
{
    QStringList left;
    const QDir current(QString::fromLocal8Bit(f.current()));
    QDirIterator it(current.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        left << current.relativeFilePath(it.next());
    return left;
}

} // namespace

int main(int argc, char** argv)
{
    OwnFolders own;
    if (!enterOwnFolders(own)) {
        std::fprintf(stderr, "The test program could not make its own folders below the temporary folder.\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
#ifdef TELVOR_TEST_GUI
        // Window tests run without a display, also when the build lists the tests outside ctest.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        jpui::installJapaneseUi(app); // the windows look as the program shows them
#else
        QCoreApplication app(argc, argv);
#endif
        // The notice after a written file is the subject of its own tests, which make it speak
        // (outputs::setQuietWhen({})); elsewhere it stays quiet, as in the hidden server mode.
        outputs::setQuietWhen([] { return true; });
        result = RUN_ALL_TESTS();
    }
    const QStringList left = leftInCurrentFolder(own);
    for (const QString& file : left)
        std::fprintf(stderr, "A test wrote into the current folder: %s\n", qPrintable(file));
    if (!left.isEmpty())
        result = 1;
    if (qEnvironmentVariableIsEmpty("TELVOR_KEEP_TEST_FOLDERS")) {
        QDir(QString::fromLocal8Bit(own.root)).removeRecursively();
        if (!own.disk.isEmpty())
            QDir(QString::fromLocal8Bit(own.disk)).removeRecursively();
    }
    return result;
}
