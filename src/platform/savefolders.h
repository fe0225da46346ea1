#pragma once
// Where the save dialog of an output opens: in the folder of the last file of that kind the
// engineer chose in this run, else in the folder of the open project's file, else in the
// user's documents folder. Never in the working folder the program was started from.
#include <QString>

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

// The open project's file (the start installs it; empty text: no project file). Without a
// source there is no project folder.
void setProjectFileSource(std::function<QString()> source);

// The folder a save dialog of `kind` opens in (absolute, existing).
QString StartFolder(Kind kind);
// StartFolder(kind) joined with `fileName`; a name that already holds a folder is taken as
// it is when that folder exists.
QString StartPath(Kind kind, const QString& fileName);
// Remembers the folder of the chosen file for the next dialog of `kind` in this run; an
// empty path (a cancelled dialog) changes nothing.
void Remember(Kind kind, const QString& chosenPath);
// Forgets every remembered folder (tests).
void ForgetAll();

} // namespace savefolders
