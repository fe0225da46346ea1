#pragma once
// The inner parts of SpreadGrid (not for other windows): the table model over the grid's
// cells, the item delegate with the editors by cell type and the drawn check boxes and
// buttons, the header views with several column-header rows and joined cells, and the small
// helpers the grid's sources share.
#include "platform/widgets/spreadgrid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

namespace spread::detail {

// Column letters of a column number (1 "A", 27 "AA") and back.
QString columnLetters(int col);
int lettersToColumn(const QString& letters);
// Decimals a number cell shows and edits.
int cellDecimals(const Cell& c);
QColor qcolor(int32_t color);

} // namespace spread::detail

// A view of the grid's cells.
class SpreadModel : public QAbstractTableModel {
public:
    explicit SpreadModel(SpreadGrid* grid) : QAbstractTableModel(grid), g_(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void cellsChanged(int row1, int col1, int row2, int col2);
    void beginRows(int first, int last, bool insert);
    void endRows(bool insert);
    void beginCols(int first, int last, bool insert);
    void endCols(bool insert);
    void headersChanged();

private:
    SpreadGrid* g_;
};

// Editors by cell type; check boxes and buttons drawn in the cell.
class SpreadDelegate : public QStyledItemDelegate {
public:
    explicit SpreadDelegate(SpreadGrid* grid) : QStyledItemDelegate(grid), g_(grid) {}

    QWidget* editor() const { return editor_; }
    QModelIndex editorIndex() const { return editorIndex_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    SpreadGrid* g_;
    mutable QWidget* editor_ = nullptr;
    mutable QPersistentModelIndex editorIndex_;
};

// Several column-header rows with joined cells, drawn in the grid's header colours.
class SpreadHeaderView : public QHeaderView {
public:
    SpreadHeaderView(Qt::Orientation orientation, SpreadGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override;
    // The header's measure of a section by its text, kept for the process by style, font and
    // text: the header measures a hundred sections or more at every change of its sections,
    // texts or font, through the font engine, and the screens' grids share their row numbers.
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    void paintCell(QPainter* p, const QRect& r, const QString& text) const;

    SpreadGrid* g_;
    // What the measure of a section depends on besides its text, and the measures of the
    // texts taken under it (shared by every header of the process that looks the same).
    struct Look {
        QFont font;
        int orientation = 0, alignment = 0, direction = 0;
        bool sortMark = false;
        const QStyle* style = nullptr;
        bool operator==(const Look& o) const
        {
            return orientation == o.orientation && alignment == o.alignment && direction == o.direction
                   && sortMark == o.sortMark && style == o.style && font == o.font;
        }
    };
    mutable Look measuredLook_;
    mutable QHash<QString, QSize>* measured_ = nullptr;
};
