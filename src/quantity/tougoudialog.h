#pragma once
// The merge dialog "アンカータイプの統合" (`DlgSuuryouTougou`) without its window: copies of the
// rows to be merged and of the merged row, the texts both of its grids show, their columns and
// headings, and the result. The dialog only decides; it changes neither list.
#include "data/anctyou.h"
#include "quantity/ancgrid.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace quantity {

constexpr int kTougouColumns = 12;

// Columns of both grids: 1 name, 2 count, 3 total (tendon) length, 4 anchor length (= 5 + 6),
// 5 thickness, 6 drilling length (= 7 + … + 11), 7 to 11 drilling lengths of the five soil
// classes, 12 remarks. Column c (1 to 12).
const AncColumnSpec& tougouColumn(int c);
// The upper grid's headings over its three header rows (the lower grid hides its headers).
const std::vector<AncHeaderCell>& tougouHeaderCells();
// Width of the row headers and height of a data row, in the grid's units.
constexpr double kTougouRowHeaderWidth = 5.75;
constexpr double kTougouRowHeight = 12;
// Backgrounds of the locked cells: the upper grid RGB(255,255,221), the lower RGB(234,254,218).
constexpr int32_t kTougouListLockColor = 255 | (255 << 8) | (221 << 16);
constexpr int32_t kTougouMergedLockColor = 234 | (254 << 8) | (218 << 16);
// The row header of the lower grid.
QString TougouMergedRowHeader();

// The twelve texts of a row as either grid shows it: the count as "0", the thickness and the
// lengths as "0.0" (an unset value empty), the tendon-length text given, the two sums.
QStringList TougouRowTexts(const CDataAncTyouItem& item, const QString& tendonText);

class TougouDialog {
public:
    // ShowForm's copies of the rows to merge and of the merged row; the result starts at 0.
    TougouDialog(const QString& tendonText, const CDataAncTyouList& source, const CDataAncTyouList& merged);

    int16_t result() const { return result_; }
    // "統合".
    void ok() { result_ = -1; }

    const QString& tendonText() const { return tendonText_; }
    int sourceCount() const;
    // Row i (1 to sourceCount()) of the upper grid.
    QStringList sourceRow(int i) const;
    // The lower grid's row; empty texts when there is no merged row.
    QStringList mergedRow() const;

private:
    int16_t result_ = 0;
    QString tendonText_;
    std::unique_ptr<CDataAncTyouList> source_;
    std::unique_ptr<CDataAncTyouList> merged_;
};

} // namespace quantity
