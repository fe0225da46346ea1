#pragma once
// The section table of one site frame: one row per candidate section with its tick for the
// search ("検討"), its sizes, rebar and stirrup ranges, and below it the three common values.
// Rows can be added and deleted unless the table is read-only. The widget works on its own
// copy of the values (SectionTable); storeInto() writes them into a frame.
#include "engines/reaction/sectiontablemodel.h"

#include <QStringList>
#include <QWidget>

class NumberBox;
class QLabel;
class QPushButton;
class SpreadGrid;

namespace Pavek16::ui {

class SectionTableWidget : public QWidget {
    Q_OBJECT
public:
    explicit SectionTableWidget(QWidget* parent = nullptr);

    // Names of the rebar sizes by index (item 0 is index 1); D10 … D51 when not given.
    void setRebarNames(const QStringList& names);
    void setFrame(const GenbaFrame& frame, int16_t typeCode);
    void setTable(const SectionTable& table, int16_t typeCode);
    SectionTable table() const;
    void storeInto(GenbaFrame& frame) const;
    int16_t typeCode() const { return type_; }

    void setReadOnly(bool readOnly);
    // Makes a cell current (row 0-based, column SectionColumn); a row of -1 and a column
    // -1 - k focus the common value k.
    void focusCell(int row, int column);

    SpreadGrid* grid() const { return grid_; }
    NumberBox* commonBox(int k) const { return common_[k]; }
    void addRow();
    void deleteRow(int row);

signals:
    void changed();

private:
    void setupColumns();
    void showRow(int row, const SectionRow& r);
    SectionRow readRow(int row) const;
    QString rebarName(int index) const;
    int rebarIndex(const QString& name) const;

    SpreadGrid* grid_;
    QLabel* heading_;
    NumberBox* common_[3] = {};
    QPushButton* btnAdd_;
    QPushButton* btnDelete_;
    QStringList rebarNames_;
    int16_t type_ = 0;
    bool readOnly_ = false;
};

} // namespace Pavek16::ui
