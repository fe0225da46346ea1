#pragma once
// Where the save dialog of an output opens: in the folder of the last file of that kind the
// engineer chose in this run, else in the folder of the open project's file, else in the
// user's documents folder. Never in the working folder the program was started from.
//
// The folders of a run are the program's session's (session::Session::SaveFolders, its
// project file given by the program's windows); a window that asks for a file is handed them by
// whoever opens it (a window opened without them has a set of its own, which knows no project).
// Nothing here is kept for the process.
//
// Across runs only the folders themselves are kept, for the start's sweep of what a save
// killed before its rename left (filehold::RemoveLeftoversIn): the folders the engineer saved
// outputs in, newest first, at most kMaxKeptFolders, in the settings store `store` (the
// recent-file list's file, section "Save Folders", keys "Folder1" …). The dialogs still open
// as above.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace savefolders {

// The outputs that ask for their file in a save dialog.
enum class Kind {
    Movie,              // the search's movie (AVI)
    ComparisonWorkbook, // 比較表 (XLSX)
    CadDrawing,         // CADへ書出し (DXF)
    QuantityWorkbook,   // 数量計算結果 (XLSX)
    Pdf,                // 印刷プレビュー → PDF
    SectionPicture,     // the section's picture file
    Count
};

// The folders kept for the start's sweep.
constexpr int kMaxKeptFolders = 10;
// Keeps the folder of `savedPath` first in the store (the others move down, the oldest beyond
// kMaxKeptFolders goes). Nothing is written when it is first already, nor for a folder that
// the store's CP932 text cannot hold.
void KeepFolder(const QString& store, const QString& savedPath);
// The kept folders, newest first.
QStringList KeptFolders(const QString& store);

// The save folders of one run: what the engineer chose, by kind.
class SaveFolders {
public:
    // The open project's file (empty text: no project file). Without it there is no project
    // folder.
    std::function<QString()> projectFile;
    // The settings store where the folders of the saves are kept (none, or an empty text:
    // none kept).
    std::function<QString()> store;

    // The folder a save dialog of `kind` opens in (absolute, existing).
    QString StartFolder(Kind kind) const;
    // StartFolder(kind) joined with `fileName`; a name that already holds a folder is taken as
    // it is when that folder exists.
    QString StartPath(Kind kind, const QString& fileName) const;
    // Remembers the folder of the chosen file for the next dialog of `kind` in this run, and
    // keeps it in the store; an empty path (a cancelled dialog) changes nothing.
    void Remember(Kind kind, const QString& chosenPath);
    // Keeps the folder of a file saved through a dialog of its own (the common terrain file)
    // in the store, without changing where any dialog opens.
    void Keep(const QString& savedPath) const;

private:
    std::array<QString, static_cast<size_t>(Kind::Count)> remembered_;
};

} // namespace savefolders
