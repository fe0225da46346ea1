#pragma once
// The data files behind the reaction-body data screens: reading a file of the data folder
// with its fallbacks, writing the files of a confirmed screen whole or not at all, and the
// screen as the source of a table screen.
#include "engines/reaction/screentables.h"

#include <QString>

namespace Pavek16 {
class HanCalc;
}

namespace Pavek16::screens {

// The text of a data file: the data folder, its "Default" copies, then the shipped assets
// ("HanData/Default"); "" when none can be read.
QString readDataFile(const QString& folder, const QString& file);
// A reader of the data folder for the screen builders.
DataFileReader dataFolderReader(const QString& folder);
// Writes a data file of the data folder whole or not at all; on failure shows
// "…に書き込めませんでした。" and returns false.
bool writeDataFile(const QString& folder, const QString& file, const QString& text);
// Writes every source of a screen (sourceText); false when one could not be written (the
// others are written all the same).
bool saveTableScreen(const TableScreen& screen, const QString& folder);
// Stores a confirmed screen (saveTableScreen) and has the engine read the tables of the
// folder anew, so that its next fit or calculation works with the edited values.
bool storeTableScreen(HanCalc& calc, const TableScreen& screen, const QString& folder);

// A screen's tables as a table-screen source: the sheets come from the tables (kitScreen); a
// confirmed edit goes back into them (takeSheets) and is stored (storeTableScreen), which
// reports a file it cannot write itself.
class TableScreenSource : public tablekit::Source {
public:
    TableScreenSource(TableScreen& screen, HanCalc& calc, QString folder);
    bool load(tablekit::Screen& screen, QString& error) override;
    bool save(const tablekit::Screen& screen, QString& error) override;

private:
    TableScreen& screen_;
    HanCalc& calc_;
    QString folder_;
};

} // namespace Pavek16::screens
