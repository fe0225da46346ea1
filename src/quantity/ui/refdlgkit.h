#pragma once
// Small pieces shared by the reference dialogs: placed controls in twips and a grid filled
// from its text table.
#include "quantity/tendonmaster.h"

#include <QString>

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
// Centres `d` on its owner.
void centre(QDialog* d);

} // namespace quantityui::refkit
