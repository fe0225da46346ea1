#pragma once
// The comparison workbook of the chosen proposals ("Excel出力" of the comparison window),
// written from the shipped template with the template editor (results/xlsxtemplate):
// three proposals side by side on each sheet ("1", "2" …), each with its number, the drawing
// of its pattern, the product picture of the reaction body, its layout figures and the cost
// list of the pattern followed by the reaction-body and maintenance rows.
//
// The template is read whole into memory and the drawings of the proposals go in from memory,
// so no working file or folder exists; the workbook is saved through the one workbook save
// and takes the chosen file's place only when complete: a cancel leaves no workbook (an older
// file stays) and shows nothing; every failure shows a message.
#include "platform/outputs.h"
#include "results/proposals.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class Design;
class HanDesignRecord;
class HanAuxRecord;

namespace Ostrel16 {
class GaisanTable;
}

namespace hikaku {

// The drawing of one proposal's pattern and the shortest and longest total anchor length of
// its rows (m; unset -1E+308, and 9999 / -1 for a pattern without rows).
struct ProposalDrawing {
    QByteArray png; // the picture as a PNG file
    double shortest = -1E+308;
    double longest = -1E+308;
};
// Draws result `index` (from 0) and returns its picture; no bytes put no drawing.
using ProposalPicture = std::function<ProposalDrawing(int index)>;
// The cost list of result `index` (null: none).
using CostTableSource = std::function<std::shared_ptr<Ostrel16::GaisanTable>(int index)>;

// The file name of the product picture of the chosen reaction body ("" when it has none).
QString GetHanImageName(const HanDesignRecord& han, const HanAuxRecord& aux);
// Every product picture name (36).
QStringList HanImageNames();

// What the sheets take from the design.
struct SheetSettings {
    QString templatePath;  // the template workbook
    QString pictureFolder; // the product pictures, ending in "/"
    QString hanImage;      // GetHanImageName of the design ("" none)
    float pr = 0;          // required restraining force, kN/m
    bool constructionDays = true;
    bool maintenance = true;
};
// The settings of the design and the program folder.
SheetSettings SettingsOf(const Design& d);

// The template of the program folder.
QString TemplatePath();

// The cost list of a pattern as the cost engine gives it in list mode (CalcProposalCost).
std::shared_ptr<Ostrel16::GaisanTable> ProposalCostTable(Design& d, int index);

struct WriteHooks {
    ProposalPicture picture;
    CostTableSource cost;
    std::function<bool()> cancelled;                   // the wait window's Cancel
    std::function<void(int done, int total)> progress; // after each proposal
};


// Writes slots 1 to SlotCount of `proposals` into `target`. Failed with a message text in
// `error`; Cancelled without one; in both cases `target` is as it was.
outputs::Outcome WriteComparisonWorkbook(const results::ProposalSet& proposals, const SheetSettings& settings,
                                const QString& target, const WriteHooks& hooks, QString* error);

// The button "Excel出力": the ticks checked, the proposals collected, the file chosen, the
// workbook written, then the notice that names it and offers to open it. Messages for nothing
// ticked and for every failure; a cancel says nothing. The workbook is written in a run of the
// feedback (the hooks' one, or one of its own): its wait window shows the progress, its cancel
// stops the workbook, it ends with the outcome (a failure with its message) before any message.
struct ExportHooks {
    std::function<QString()> chooseFile; // the save dialog: the chosen path, empty on cancel
    ProposalPicture picture;
    CostTableSource cost;                // empty: ProposalCostTable of the design
    outputs::Feedback* feedback = nullptr;
    std::function<void()> started;       // the writing starts (the hourglass)
    std::function<void()> finished;      // and ends, on every path after it started
};
outputs::Outcome ExportComparison(Design& d, results::HikakuForm& form, const ExportHooks& hooks, QString* written = nullptr);

} // namespace hikaku
