#pragma once
// Quantity tables of the cost engine: a list of tables, a table of rows, a row of texts and
// one quantity. The program creates them empty and fills them (quantity summary, sheets,
// aggregate, list tables); the cost engine fills one list with the material tables of the
// anchor types (GaisanCalc::GetDrillInfo).
//
// Objects are shared (std::shared_ptr): a table taken from a list by index is the list's own
// (taken from a const list, a const one).
// Indexes are 1-based; an index outside 1..Count raises error 9.
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace QtyTables {

// The markers keep the values they have as Singles (-1E+38, -9E+10 as -89 999 998 976).
// Quantity of a row that has none: shown as "－".
constexpr double kNoQuantity = static_cast<double>(-1E+38f);
// A material that an anchor type does not use.
constexpr double kNotUsed = -1.0;
// Keep-text marker: the row's SuuryouText is shown as written and never summed.
constexpr double kKeepText = static_cast<double>(-9E+10f);

class Row {
public:
    QString Syubetu;     // kind column
    QString Saibetu;     // detail column
    QString Tani;        // unit column
    // The quantity as its text shows it, in double: the builders add and multiply these, so
    // that a total is the sum of the figures printed beside it (a Single would hold a total
    // above 8,192 only to about 0.001).
    double Suuryou = kNoQuantity;
    QString SuuryouText; // quantity as shown
    QString Bikou;       // remarks column

    // Copies every field of another row, texts and value.
    void CopyFrom(const Row& other) { *this = other; }
};
using RowPtr = std::shared_ptr<Row>;

class Table {
public:
    QString Title;
    QString AncTyouText;
    QString TendonTyouText;
    QString HonsuuText;
    int16_t IsPrint = 0;

    // Appends a new empty row and returns it.
    RowPtr AddRow();
    int16_t Count() const { return static_cast<int16_t>(rows_.size()); }
    RowPtr Item(int index);
    std::shared_ptr<const Row> Item(int index) const;

private:
    std::vector<RowPtr> rows_;
};
using TablePtr = std::shared_ptr<Table>;

class TableList {
public:
    // Drilling method of the material tables: 0 single tube, 1 double tube.
    int16_t SakukouType = 0;

    // Appends a new empty table and returns it.
    TablePtr Add();
    int16_t Count() const { return static_cast<int16_t>(tables_.size()); }
    TablePtr Item(int index);
    std::shared_ptr<const Table> Item(int index) const;

private:
    std::vector<TablePtr> tables_;
};
using TableListPtr = std::shared_ptr<TableList>;

} // namespace QtyTables
