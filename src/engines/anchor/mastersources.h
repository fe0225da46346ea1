#pragma once
// The tables of the tendon master databases of the working set (TelvorData/AncDB00 of the
// program folder) as the anchor engine's table screens show them:
//
//   TendonStandardSource  the tendons of one tendon material: nominal name, perimeter U,
//                         tensile and yield loads, extra length, first bearing plate
//   DrillDiameterSource   the drilling diameters of the same tendons (columns 1 to 5)
//   SearchTableSource     the method list of the automatic search: display order and
//                         whether a method is searched
//
// A save writes the rows of one database file in one transaction (the file is either changed
// whole or left as it was) and then lets the engine read the master again (setMasterReload).
// Numbers are shown as the master holds them (tablekit rounds only what it shows), so a row
// the user did not change is written back unchanged. A save writes only into the file the
// screen read, with the bytes it read (basDB::StillAsOpened): a file another program replaced
// (its reset or restore renamed the default in) or changed since is left as it is, and the save
// fails, saying so.
#include "masterdb/basdb.h"
#include "platform/tablescreen.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Ostrel16::screens {

// Tendon materials of the anchor-information menu, by item index: 0 "PC鋼線より線",
// 1 "複合PC鋼線より線束", 2 "PC鋼棒", 3 "炭素繊維より線", 4 "有機複合材", 5 "ﾕｰｻﾞｰ登録".
QString materialCaption(int16_t index);
// The steel kinds of the master (MT_CODE) that a material stands for; empty when the master
// holds none of it.
std::vector<int16_t> kindsOfMaterial(int16_t index);

// Called after a screen saved the master (the program has the engine load it again).
void setMasterReload(std::function<void()> reload);
void reloadMaster();

class TendonStandardSource : public tablekit::Source {
public:
    explicit TendonStandardSource(int16_t material) : material_(material) {}
    bool load(tablekit::Screen& screen, QString& error) override;
    bool save(const tablekit::Screen& screen, QString& error) override;

    // Columns of the sheet.
    enum Column { Method, Standard, Name, Perimeter, Tus, Tys, Extra, PlateSide, PlateThickness, ColumnCount };
    // The reply text of a chosen row for a program that drives this one: steel name, steel
    // kind, standard name, perimeter U (mm), drilling diameter (mm), Tus and Tys (kN),
    // comma-separated; -9E+32 where a value is missing.
    QString replyOf(const tablekit::Sheet& sheet, int row) const;

private:
    int16_t material_;
    std::vector<int16_t> drill_; // per row: the drilling diameter of the standard's column
    std::vector<QString> kindNames_;
    basDB::OpenedFile opened_; // the file as the screen read it
};

class DrillDiameterSource : public tablekit::Source {
public:
    explicit DrillDiameterSource(int16_t material) : material_(material) {}
    bool load(tablekit::Screen& screen, QString& error) override;
    bool save(const tablekit::Screen& screen, QString& error) override;
    enum Column { Method, Standard, Name, Drill1, ColumnCount = Drill1 + 5 };

private:
    int16_t material_;
    basDB::OpenedFile opened_; // the file as the screen read it
};

class SearchTableSource : public tablekit::Source {
public:
    bool load(tablekit::Screen& screen, QString& error) override;
    bool save(const tablekit::Screen& screen, QString& error) override;
    enum Column { Id, Method, Standards, Searched, Order, ColumnCount };

private:
    basDB::OpenedFile opened_; // the file as the screen read it
};

} // namespace Ostrel16::screens
