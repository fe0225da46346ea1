#pragma once
// The data screens of the reaction-body engine: one grid per tab of a TableScreen (see
// screentables.h). The grids work on copies; the screen's tables change only when the
// screen is confirmed.
//
// Buttons by mode: Edit "行追加", "行削除", "OK", "キャンセル"; View "閉じる"; Pick the pick
// button (TableScreen::pickCaption) and "キャンセル"; EditPick the row buttons, the pick
// button, "OK" and "キャンセル".
// Answer: -1 after "OK" of an Edit screen and after a pick, 0 otherwise (also "OK" of an
// EditPick screen, which stores without picking). `TableScreen::saved` tells whether the
// tables were changed and are to be written.
#include "engines/reaction/screentables.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class QLabel;
class QTabWidget;
class SpreadGrid;

namespace Pavek16::ui {

class TableDialog : public QDialog {
    Q_OBJECT
public:
    explicit TableDialog(TableScreen& screen, QWidget* parent = nullptr);

    // Places the screen over the owner (twips; 0 width: over the parent) and shows it
    // modally; returns the answer.
    static int16_t run(TableScreen& screen, int32_t left = 0, int32_t top = 0, int32_t height = 0, int32_t width = 0,
                       QWidget* parent = nullptr);

    int16_t answer() const { return answer_; }
    QTabWidget* tabs() const { return tabs_; }
    SpreadGrid* grid(int tab) const { return grids_[static_cast<size_t>(tab)]; }
    // The cells of a tab as the grid shows them (stored values).
    std::vector<QStringList> cells(int tab) const;

    // What the buttons do; false when a value or a missing row stopped it.
    bool confirm();
    bool pick();
    void addRow();
    void deleteRow();
    void cancel();

private:
    void setupGrid(int tab);
    void showCells(int tab, const std::vector<QStringList>& rows);
    QString shown(const TableColumn& c, const QString& stored) const;
    QString stored(const TableColumn& c, const QString& shown) const;
    bool store();

    TableScreen& screen_;
    QTabWidget* tabs_;
    std::vector<SpreadGrid*> grids_;
    // Per tab and grid row: the shown row of the table it comes from, -1 for an added row.
    std::vector<std::vector<int>> origins_;
    // Per tab: the cells as the table held them when the screen opened.
    std::vector<std::vector<QStringList>> originals_;
    int16_t answer_ = 0;
};

} // namespace Pavek16::ui
