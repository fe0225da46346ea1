// The save of the CAD drawing: the save dialog's types, the path a chosen name stands for, the
// refusal of every type but DXF before anything is written, and the messages of the outcome.
#include "speakingnotices.h"
#include "drawing/cadsave.h"
#include "platform/cadsink.h"
#include "platform/messages.h"
#include "platform/outputs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../platform/filesizelimit.h"

#include <gtest/gtest.h>

using namespace drawing;

namespace {

// A document whose write succeeds or fails as told, writing a small file when it succeeds.
class ScriptedCad final : public cad::CadDocument {
public:
    explicit ScriptedCad(bool ok) : ok_(ok) {}
    // Returns 1 for success and 0 for failure. The path is recorded before the outcome is decided,
    // so a failed attempt is counted too.
    int16_t SaveFile(const QString& path) override
    {
        saved.push_back(path);
        if (!ok_)
            return 0;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        // The smallest content with a DXF ending, the group code 0 with the value EOF. The file is
        // closed when f goes out of scope.
        f.write("0\nEOF\n");
        return 1;
    }
    // Paths in the order they were asked for; empty means the save never reached the document.
    std::vector<QString> saved;

private:
    bool ok_;
};

// The full text expected when a type is refused, with its name put in for %1. The wording is held
// here in full, so a change of the message has to be made here as well.
QString refusalOf(const char* name)
{
    return QStringLiteral("この形式（%1）への書き出しには対応していません。DXFファイル (*.dxf) を選んでください。")
        .arg(QString::fromUtf8(name));
}

} // namespace

TEST(CadSaveTypes, TheFiveEntriesInOrderWithDxfChosen)
{
    const QStringList expected = {
        QStringLiteral("VELDT5ファイル (*.qzv)"), QStringLiteral("DWGファイル (*.dwg)"),
        QStringLiteral("DXFファイル (*.dxf)"),    QStringLiteral("SXFファイル (*.sfc)"),
        QStringLiteral("STEP AP202ファイル (*.p21)"),
    };
    EXPECT_EQ(CadSaveFilters(), expected);
    EXPECT_EQ(CadSaveFilters().at(kCadDefaultFileType), QStringLiteral("DXFファイル (*.dxf)"));
    // A type's number is its position in the filter list, and the path cases below use these
    // numbers. Reordering the entries would change what each number means.
    for (int i = 0; i < kCadFileTypeCount; ++i)
        EXPECT_EQ(CadFileTypeOfFilter(expected[i]), i);
    // A filter text that is not in the list gives -1 and does not fall back to the default type.
    EXPECT_EQ(CadFileTypeOfFilter(QStringLiteral("すべてのファイル (*)")), -1);
}

TEST(CadSavePaths, ANameWithoutExtensionTakesTheChosenTypeOneWithAnExtensionIsJudgedByIt)
{
    struct Case {
        // The name as typed, the number of the type chosen in the dialog, the path expected, and
        // the type name expected in the refusal.
        const char* chosen;
        int type;
        const char* path;
        const char* refusedAs; // nullptr: written
    };
    // An extension in the name outranks the chosen type: "plan.DXF" with type 0 is accepted, in
    // any letter case, and keeps its spelling. A lone trailing dot counts as no extension and
    // gives "plan.dxf", not "plan..dxf". The dot in the folder "v1.2" is not taken for one. An
    // unknown extension such as ".txt" is refused under its own name, dot included, and is not
    // extended to "plan.txt.dxf".
    const Case cases[] = {
        {"/d/plan", 2, "/d/plan.dxf", nullptr},
        {"/d/plan.", 2, "/d/plan.dxf", nullptr},
        {"/d/v1.2/plan", 2, "/d/v1.2/plan.dxf", nullptr},
        {"/d/plan.DXF", 0, "/d/plan.DXF", nullptr},
        {"/d/plan.dxf", 4, "/d/plan.dxf", nullptr},
        {"/d/plan", 0, "/d/plan.qzv", "VELDT5"},
        {"/d/plan", 1, "/d/plan.dwg", "DWG"},
        {"/d/plan", 3, "/d/plan.sfc", "SXF"},
        {"/d/plan", 4, "/d/plan.p21", "STEP AP202"},
        {"/d/plan.dwg", 2, "/d/plan.dwg", "DWG"},
        {"/d/plan.QZV", 2, "/d/plan.QZV", "VELDT5"},
        {"/d/plan.sfc", 2, "/d/plan.sfc", "SXF"},
        {"/d/plan.p21", 2, "/d/plan.p21", "STEP AP202"},
        {"/d/plan.txt", 2, "/d/plan.txt", ".txt"},
        {"/d/断面図", 2, "/d/断面図.dxf", nullptr},
    };
    for (const Case& c : cases) {
        // A refused name still gets its resolved path, so the path is checked in every case.
        const CadSavePath p = ResolveCadSavePath(QString::fromUtf8(c.chosen), c.type);
        EXPECT_EQ(p.path, QString::fromUtf8(c.path)) << c.chosen;
        if (c.refusedAs) {
            EXPECT_FALSE(p.accepted()) << c.chosen;
            EXPECT_EQ(p.refusal, refusalOf(c.refusedAs)) << c.chosen;
        } else {
            EXPECT_TRUE(p.accepted()) << c.chosen << " " << p.refusal.toStdString();
        }
    }
    // An empty name stays empty; adding the extension would turn it into a file called ".dxf".
    EXPECT_TRUE(ResolveCadSavePath(QString(), 2).path.isEmpty());
}

TEST(CadSaveDrawing, ACancelledDialogWritesNothingAndSaysNothing)
{
    msg::ScriptedMessages messages;
    // This document would write if asked, so an empty list of saved paths shows that the cancelled
    // save stopped before it.
    ScriptedCad doc(true);
    EXPECT_EQ(SaveCadDrawing(doc, QString(), kCadDefaultFileType), outputs::Outcome::Cancelled);
    EXPECT_TRUE(doc.saved.empty());
    EXPECT_TRUE(messages.calls().empty());
}

TEST(CadSaveDrawing, ARefusedTypeIsNamedAndNeverReachesTheDocument)
{
    QTemporaryDir dir;
    msg::ScriptedMessages messages;
    ScriptedCad doc(true);
    // The chosen type is DXF but the name ends in .dwg, so the refusal comes from the name.
    const QString path = dir.filePath(QStringLiteral("plan.dwg"));
    EXPECT_EQ(SaveCadDrawing(doc, path, kCadDefaultFileType), outputs::Outcome::Failed);
    EXPECT_TRUE(doc.saved.empty());
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, refusalOf("DWG"));
    EXPECT_EQ(messages.calls()[0].icon(), msg::vbExclamation);
}

TEST(CadSaveDrawing, SuccessIsReportedOnlyWhenTheDocumentWroteTheFile)
{
    const testsupport::SpeakingNotices notices;
    QTemporaryDir dir;
    {
        // Each outcome has its own scope and its own recorder, so the message counts start from
        // zero.
        msg::ScriptedMessages messages;
        QStringList opened;
        // Stands in for opening the file and records the path instead. It refers to opened, which
        // therefore has to be declared before it and outlive it.
        outputs::ScopedOpener opener([&opened](const QString& p) {
            opened << p;
            return true;
        });
        ScriptedCad doc(true);
        // Receives the path really used, with the extension added to the chosen "plan".
        QString written;
        EXPECT_EQ(SaveCadDrawing(doc, dir.filePath(QStringLiteral("plan")), kCadDefaultFileType, &written),
                  outputs::Outcome::Done);
        EXPECT_EQ(written, dir.filePath(QStringLiteral("plan.dxf")));
        ASSERT_EQ(doc.saved.size(), 1u);
        EXPECT_EQ(doc.saved[0], written);
        // The completion names the file with its full path and opens it when asked.
        ASSERT_EQ(messages.calls().size(), 1u);
        // The message shows the path with the platform's separators, while written keeps Qt's
        // forward slashes.
        EXPECT_EQ(messages.calls()[0].text, QStringLiteral("CAD出力が完了しました。\n") + QDir::toNativeSeparators(written)
                                                + QStringLiteral("\n\nこのファイルを開きますか？"));
        EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
        EXPECT_EQ(messages.calls()[0].buttons(), msg::vbYesNo);
        EXPECT_EQ(messages.calls()[0].title, msg::appTitle());
        // No answer was queued, and the question then counts as answered with yes. The file is
        // opened once.
        EXPECT_EQ(opened, QStringList{written});
    }
    {
        msg::ScriptedMessages messages;
        ScriptedCad doc(false);
        EXPECT_EQ(SaveCadDrawing(doc, dir.filePath(QStringLiteral("bad.dxf")), kCadDefaultFileType),
                  outputs::Outcome::Failed);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("CAD出力に失敗しました。")));
        // The failure text must not contain the word for "completed" anywhere, not just at its
        // start.
        EXPECT_FALSE(messages.calls()[0].text.contains(QStringLiteral("完了")));
    }
}

TEST(CadSaveDrawing, TheFailureMessageCarriesTheReason)
{
    EXPECT_EQ(CadSaveFailedMessage(QStringLiteral("書き込めません。")),
              QStringLiteral("CAD出力に失敗しました。\n書き込めません。"));
    // Without a reason the line break is left out too, so the message does not end in an empty
    // line.
    EXPECT_EQ(CadSaveFailedMessage(QString()), QStringLiteral("CAD出力に失敗しました。"));
}

// The document's DXF writer behind the save: a saved drawing, and a save that fails (the disk
// full under the file) with the reason and the older file as it was.
TEST(CadSaveDrawing, TheRealDocumentWritesDxfAndAFailureKeepsTheOlderFile)
{
    const testsupport::SpeakingNotices notices;
    QTemporaryDir dir;
    cad::CadDocument doc;
    doc.NewDrawing();
    doc.SetLayerName(0, QStringLiteral("地形線"), QStringLiteral("Tikeisen"));
    doc.CreateLine();
    doc.AddPoint(0, 0);
    doc.AddPoint(10, 5);
    doc.EntryShape();
    {
        msg::ScriptedMessages messages;
        messages.queue(msg::vbNo);
        EXPECT_EQ(SaveCadDrawing(doc, dir.filePath(QStringLiteral("plan")), kCadDefaultFileType), outputs::Outcome::Done);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plan.dxf"))));
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("CAD出力が完了しました。\n")));
    }
    const QString old = dir.filePath(QStringLiteral("old.dxf"));
    {
        // The scope closes the file, so "OLD" is on disk before the save tries to replace it.
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("OLD");
    }
    msg::ScriptedMessages messages;
    {
        // The limit lasts for this one save. It ends with the scope, before the checks below read
        // files.
        platformtest::FileSizeLimit full(64);
        EXPECT_EQ(SaveCadDrawing(doc, old, kCadDefaultFileType), outputs::Outcome::Failed);
    }
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("CAD出力に失敗しました。\n")));
    // Longer than the fixed part means that a reason follows it.
    EXPECT_GT(messages.calls()[0].text.size(), QStringLiteral("CAD出力に失敗しました。\n").size());
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A save that wrote straight into the target would have cut these three bytes off on opening
    // it, before the failure was known.
    EXPECT_EQ(f.readAll(), QByteArray("OLD"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // plan.dxf and old.dxf, no leftovers
}

// The save in a run of the caller's feedback: the outcome the caller reads is the one returned,
// a failure is never Done and holds the message that said why, and nothing is left where the
// drawing could not be written; a cancelled dialog writes nothing and says nothing.
TEST(CadSaveDrawing, TheFeedbackHoldsTheOutcomeAndWhyItFailed)
{
    const testsupport::SpeakingNotices notices;
    QTemporaryDir dir;
    // An ordinary file, used below as if it were a folder. Nothing can be created under it
    // whatever rights the user has, which a write-protected folder would not ensure for an
    // administrator.
    const QString blocker = dir.filePath(QStringLiteral("file"));
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The order matters: all cases share one directory, and the case that succeeds leaves plan.dxf
    // there. Put earlier, it would show up in the file lists of the cases after it.
    const struct {
        const char* name;
        QString chosen;
        outputs::Outcome outcome;
        const char* says; // the start of the message ("" for none)
    } cases[] = {
        {"dialog cancelled", QString(), outputs::Outcome::Cancelled, ""},
        {"refused type", dir.filePath(QStringLiteral("plan.dwg")), outputs::Outcome::Failed, "この形式（DWG）"},
        {"folder that cannot be written", blocker + QStringLiteral("/plan.dxf"), outputs::Outcome::Failed,
         "CAD出力に失敗しました。\n"},
        {"written", dir.filePath(QStringLiteral("plan")), outputs::Outcome::Done, "CAD出力が完了しました。\n"},
    };
    cad::CadDocument doc;
    doc.NewDrawing();
    doc.CreateLine();
    doc.AddPoint(0, 0);
    doc.AddPoint(10, 5);
    doc.EntryShape();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        msg::ScriptedMessages messages;
        // Queued in each case, though only the successful one asks a question.
        messages.queue(msg::vbNo);
        outputs::Feedback feedback;
        EXPECT_EQ(SaveCadDrawing(doc, c.chosen, kCadDefaultFileType, nullptr, &feedback), c.outcome);
        EXPECT_EQ(feedback.outcome(), c.outcome);
        // The run is over by the time the save returns, for a cancelled dialog as well.
        EXPECT_FALSE(feedback.running());
        if (QString::fromUtf8(c.says).isEmpty()) {
            EXPECT_TRUE(messages.calls().empty());
        } else {
            ASSERT_EQ(messages.calls().size(), 1u);
            EXPECT_TRUE(messages.calls()[0].text.startsWith(QString::fromUtf8(c.says))) << messages.calls()[0].text.toStdString();
        }
        if (c.outcome == outputs::Outcome::Failed) {
            // The feedback keeps the very text the user was shown. Reading the first message is
            // possible because both failing cases expect one, and the check above has stopped the
            // test if it is absent.
            EXPECT_EQ(feedback.failure(), messages.calls()[0].text);
            EXPECT_GT(feedback.failure().size(), QString::fromUtf8(c.says).size()) << "the reason follows";
        } else {
            EXPECT_TRUE(feedback.failure().isEmpty());
        }
        const QStringList expected = c.outcome == outputs::Outcome::Done
                                         ? QStringList{QStringLiteral("file"), QStringLiteral("plan.dxf")}
                                         : QStringList{QStringLiteral("file")};
        // Hidden files are listed too, so a temporary file with a leading dot would be noticed.
        // The list is sorted by name, which puts "file" before "plan.dxf".
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
    }
}
