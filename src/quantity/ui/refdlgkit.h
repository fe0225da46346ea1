#pragma once
// Small pieces shared by the quantity dialogs: the fixed-size window, placed controls in twips,
// and the reference dialogs' table of tendons filled from its text table.
#include "quantity/tendonmaster.h"

#include <QString>

#include <functional>
#include <initializer_list>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;
class SpreadGrid;

namespace quantityui::refkit {

// A fixed-size dialog window, kept out of the task bar, `width` × `height` twips.
void setupDialog(QDialog* d, const QString& caption, int width, int height);
// A label at its place, never narrower than its text.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height);
QPushButton* button(QWidget* parent, const QString& text, const char* name, int left, int top, int width,
                    int height);
// The grid's rows and every text of the table (a carriage return in a heading breaks the line).
void fillGrid(SpreadGrid& grid, const quantity::ReferenceGrid& table);
// The dialog's table of tendons "SprdKikaku" at its place (twips), in the spreadsheet look,
// locked, with its column widths from the row-heading column on and its heading row's height.
SpreadGrid* kikakuGrid(QWidget* parent, int left, int top, int width, int height, std::initializer_list<double> widths,
                       int headerHeight);
// Shows the preselected cell (a row above 0) and tells `moved` every cell the engineer moves to
// (1-based column and row); none until then when no row was preselected.
void followActiveCell(QDialog* d, SpreadGrid& grid, int col, int row, const std::function<void(int, int)>& moved);
// Centres `d` on its owner.
void centre(QDialog* d);

} // namespace quantityui::refkit
