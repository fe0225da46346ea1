/*
 * Builds and fills the parts that the quantity dialogs share, converting their twip measures to
 * pixels through px. A table of tendons is made by kikakuGrid, which fixes its columns, then
 * filled by fillGrid, which sets its rows, and finally watched by followActiveCell. The size must
 * be set before centre is called, because centring uses the dialog's current width and height.
 */
#include "quantity/ui/refdlgkit.h"

#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace quantityui::refkit {

void setupDialog(QDialog* d, const QString& caption, int width, int height)
{
    d->setWindowTitle(caption);
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                      Qt::WindowCloseButtonHint);
    d->setFixedSize(px(width), px(height));
}

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(px(left), px(top), px(width), px(height));
    // Grows only to the right and downwards, so the left and top edges stay where they were
    // placed.
    l->resize(std::max(l->width(), l->sizeHint().width()), std::max(l->height(), l->sizeHint().height()));
    return l;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name, int left, int top, int width,
                    int height)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(px(left), px(top), px(width), px(height));
    // Push buttons in a QDialog are auto-default at first; with both settings off, Enter elsewhere
    // in the dialog does not press this one.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

void fillGrid(SpreadGrid& grid, const quantity::ReferenceGrid& table)
{
    grid.setMaxRows(table.maxRows());
    // Row 0 of the table holds the column headings and column 0 the row headings; data starts at 1
    // in both.
    for (int c = 1; c <= table.maxCols(); ++c)
        grid.setHeaderText(c, 1, table.text(c, 0).replace(QChar(13), QChar(10)));
    for (int r = 1; r <= table.maxRows(); ++r) {
        grid.setText(0, r, table.text(0, r));
        for (int c = 1; c <= table.maxCols(); ++c)
            grid.setText(c, r, table.text(c, r));
    }
}

SpreadGrid* kikakuGrid(QWidget* parent, int left, int top, int width, int height, std::initializer_list<double> widths,
                       int headerHeight)
{
    auto* g = new SpreadGrid(parent);
    g->setObjectName(QStringLiteral("SprdKikaku"));
    g->setGeometry(px(left), px(top), px(width), px(height));
    CommonControl::SetSpreadStyle(*g);
    // The first width belongs to the row-heading column 0, so five widths give four data columns.
    g->setMaxCols(static_cast<int>(widths.size()) - 1);
    int col = 0;
    for (double w : widths)
        g->setColWidth(col++, w);
    g->setHeaderRowHeight(1, headerHeight);
    g->setLock(-1, -1, true);
    return g;
}

void followActiveCell(QDialog* d, SpreadGrid& grid, int col, int row, const std::function<void(int, int)>& moved)
{
    // Selected before the connection below, so the preselection itself is not reported to `moved`.
    if (row > 0)
        grid.setActiveCell(col, row);
    QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentChanged, d,
                     [moved](const QModelIndex& current, const QModelIndex&) {
                         // Model indexes count from 0: row 2, column 0 is reported as column 1,
                         // row 3.
                         if (current.isValid())
                             moved(current.column() + 1, current.row() + 1);
                     });
}

void centre(QDialog* d)
{
    // Without an owner the position is left alone. An owner centred at (500, 400) puts a 300 × 200
    // dialog at (350, 300).
    if (QWidget* owner = d->parentWidget()) {
        const QRect o = owner->frameGeometry();
        d->move(o.center() - QPoint(d->width() / 2, d->height() / 2));
    }
}

} // namespace quantityui::refkit
