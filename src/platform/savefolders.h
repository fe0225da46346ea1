#pragma once
// Where the save dialog of an output opens: in the folder of the last file of that kind the
// engineer chose in this run, else in the folder of the open project's file, else in the
// user's documents folder. Never in the working folder the program was started from.
//
// The folders of a run are the program's session's (session::Session::SaveFolders, its
// project file given by the program's windows); a window that asks for a file is handed them by
// whoever opens it (a window opened without them has a set of its own, which knows no project).
// Nothing here is kept for the process.
#include <QString>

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

// The save folders of one run: what the engineer chose, by kind.
class SaveFolders {
public:
    // The open project's file (empty text: no project file). Without it there is no project
    // folder.
    std::function<QString()> projectFile;

    // The folder a save dialog of `kind` opens in (absolute, existing).
    QString StartFolder(Kind kind) const;
    // StartFolder(kind) joined with `fileName`; a name that already holds a folder is taken as
    // it is when that folder exists.
    QString StartPath(Kind kind, const QString& fileName) const;
    // Remembers the folder of the chosen file for the next dialog of `kind` in this run; an
    // empty path (a cancelled dialog) changes nothing.
    void Remember(Kind kind, const QString& chosenPath);

private:
    std::array<QString, static_cast<size_t>(Kind::Count)> remembered_;
};

} // namespace savefolders
