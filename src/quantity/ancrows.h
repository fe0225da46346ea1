#pragma once
// The anchor-type rows of the quantity conditions grid as records: a row read from the texts
// the grid shows, a record written back in the grid's formats, the sort order of the rows and
// the merged row of a block of anchor types of one length.
#include "data/anctyou.h"
#include "quantity/ancgrid.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quantity {

// The record of grid row `row`: name (column 1), count (2), thickness (6), the five drilling
// lengths (8 to 12) and remarks (14), each read from its text as shown; an empty cell gives
// the field's unset value. A count beyond the 16-bit range raises error 6.
CDataAncTyouItem ReadAncRow(const AncGrid& grid, int row);

// Writes the record into row `row`: name, count ("0"), thickness and the five lengths
// ("0.0"), remarks; an unset value empties its cell. The derived columns are not written.
void WriteAncRow(AncGrid& grid, int row, const CDataAncTyouItem& item);

// Sorts rows 1 to the last over all columns, whole rows together, by the total length
// (column 3, compared as a number), then the count (2), then the drilling lengths of classes
// 1 to 5 (8 to 12), every key ascending or descending. Empty cells go last in either
// direction; rows equal in every key keep their order.
void SortAncRows(AncGrid& grid, bool ascending);

// Why a block of rows cannot be merged.
enum class MergeRefusal {
    None,
    NoCount,         // a row has no number of anchors
    NoThickness,     // a row has no thickness
    OtherLength,     // a row's anchor length differs from the reference
    NoAnchors,       // the block's total number of anchors is 0
    TooManyAnchors,  // the total number of anchors exceeds the 16-bit count of a row
};

// The merge of `rows` (the block's records in grid order) to the reference anchor length:
// counts added (32 bits), thickness and each set drilling length averaged over the anchors
// and rounded to 0.1 m, and the largest class (the lowest of equal ones) closed so that the
// thickness and the lengths add up to the reference length. The first row gives the name and
// the remarks. `refusal` tells why the merge cannot be made (the result is then empty).
std::optional<CDataAncTyouItem> MergeAncRows(const std::vector<CDataAncTyouItem>& rows, double refLength,
                                             MergeRefusal* refusal);

// The message of a refusal; empty for the refusals that end without one.
QString MergeRefusalMessage(MergeRefusal refusal);

} // namespace quantity
