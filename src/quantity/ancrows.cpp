// Sorting, moving, naming and merging the anchor types of the quantity conditions.
#include "quantity/ancrows.h"

#include "data/checkcontrol.h"
#include "data/suuryoujyouken.h"
#include "platform/messages.h"
#include "platform/uihelpers.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "quantity/suuryouform.h"

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

namespace quantity {

namespace {

const QString kMask1 = QStringLiteral("0.0");

// Leaves *v untouched when it returns false, so callers initialise it themselves. Blank text is
// turned away before the numeric test.
bool numericText(const QString& text, double* v)
{
    if (text.trimmed().isEmpty() || !vb::IsNumeric(text))
        return false;
    *v = vb::CDbl(text);
    return true;
}

// Rounds by formatting and reading the text back, so the result is exactly the number a cell with
// the "0.0" mask would show.
double round1(double v)
{
    return vb::CDbl(vb::Format(v, kMask1));
}

// A sort key of one cell: a number, a text, or nothing.
struct SortCell {
    // The values double as ranks: in an ascending sort numbers come before texts. Empty is handled
    // apart by the comparison and never ranked this way.
    enum Kind { Number = 0, Text = 1, Empty = 2 } kind = Empty;
    double number = 0;
    QString text;
};

SortCell sortCell(const AncGrid& grid, int col, int row)
{
    // The stored value and not the shown text, so two lengths that look alike after rounding are
    // still told apart.
    const QString v = grid.value(col, row);
    if (v.isEmpty())
        return {};
    double d = 0;
    if (numericText(v, &d))
        return {SortCell::Number, d, {}};
    return {SortCell::Text, 0, v};
}

// Whether a row holds a thickness or any drilling length; a row without them has no anchor
// length, though its anchor-length cell shows the empty sum as 0.0.
bool rowHasLengths(const AncGrid& grid, int row)
{
    bool any = !grid.value(ColPlate, row).isEmpty();
    for (int c = ColSoil1; c <= ColSoil5; ++c)
        any = any || !grid.value(c, row).isEmpty();
    return any;
}

// The anchor length of a row as shown; none for a row without lengths.
bool shownAnchorLength(const AncGrid& grid, int row, double* v)
{
    // The length test comes first because the formula cell always shows a number, which would
    // otherwise pass as a real length of 0.0.
    return rowHasLengths(grid, row) && numericText(grid.text(ColAncLength, row), v);
}

} // namespace

CDataAncTyouItem ReadAncRow(const AncGrid& grid, int row)
{
    // Only typed columns are read; the derived ones can be worked out again. A conversion error
    // leaves through here, so callers read before they change the grid.
    CDataAncTyouItem item;
    item.setAncName(grid.text(ColName, row));
    item.setAncHonsuu(CheckControl::StrToInt(grid.text(ColHonsuu, row)));
    item.setHanPlateAtusa(CheckControl::StrToDbl(grid.text(ColPlate, row)));
    std::array<double, SakukouLengths::kCount> lengths{};
    for (int k = 1; k <= SakukouLengths::kCount; ++k)
        lengths[k - 1] = CheckControl::StrToDbl(grid.text(ColSoil1 + k - 1, row));
    item.setSakukouList(std::make_shared<SakukouLengths>(lengths));
    item.setBikou(grid.text(ColBikou, row));
    return item;
}

void WriteAncRow(AncGrid& grid, int row, const CDataAncTyouItem& item)
{
    grid.setText(ColName, row, item.AncName());
    grid.setText(ColHonsuu, row, CheckControl::FormatValue(item.AncHonsuu(), vb::kUnsetInt, QStringLiteral("0")));
    grid.setText(ColPlate, row, CheckControl::FormatValue(item.HanPlateAtusa(), vb::kUnsetDouble, kMask1));
    // The lengths are numbered 1 to 5 like the soil classes, hence the - 1 in the column number.
    const SakukouLengthsPtr lengths = item.SakukouList();
    for (int k = 1; k <= SakukouLengths::kCount; ++k)
        grid.setText(ColSoil1 + k - 1, row, CheckControl::FormatValue(lengths->item(k), vb::kUnsetDouble, kMask1));
    grid.setText(ColBikou, row, item.Bikou());
}

void SortAncRows(AncGrid& grid, bool ascending)
{
    const int n = grid.rowCount();
    if (n < 2)
        return;
    static constexpr std::array<int, 7> keys = {ColTotalLength, ColHonsuu, ColSoil1, ColSoil1 + 1,
                                                ColSoil1 + 2,   ColSoil1 + 3, ColSoil5};
    // Row numbers are sorted instead of rows, so the grid stays unchanged while the comparison
    // reads it.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int col : keys) {
            const SortCell ka = sortCell(grid, col, a);
            const SortCell kb = sortCell(grid, col, b);
            // Decided before the direction is looked at, which keeps empty cells last both ways.
            // Two empty cells tie and the next key decides.
            if (ka.kind == SortCell::Empty || kb.kind == SortCell::Empty) {
                if (ka.kind == kb.kind)
                    continue;
                return kb.kind == SortCell::Empty;
            }
            int cmp = 0;
            if (ka.kind != kb.kind)
                cmp = ka.kind < kb.kind ? -1 : 1;
            else if (ka.kind == SortCell::Number)
                cmp = ka.number < kb.number ? -1 : (ka.number > kb.number ? 1 : 0);
            else
                cmp = QString::compare(ka.text, kb.text);
            // Descending flips the sign of the comparison instead of reversing the finished list,
            // so tied rows keep their order there too.
            if (cmp != 0)
                return ascending ? cmp < 0 : cmp > 0;
        }
        return false;
    });

    // All rows are copied before the first write, because writing in place would overwrite rows
    // still needed. With order {3, 1, 2}, row 1 takes old row 3 from stored[2]. Element 0 of each
    // row stays unused, so columns keep their numbers.
    std::vector<std::array<QString, kAncColumns + 1>> stored(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= kAncColumns; ++c)
            stored[r - 1][c] = grid.value(c, r);
    // Formula cells ignore these writes and follow from the source cells that move with the row.
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= kAncColumns; ++c)
            grid.setText(c, r, stored[order[r - 1] - 1][c]);
}

std::optional<CDataAncTyouItem> MergeAncRows(const std::vector<CDataAncTyouItem>& rows, double refLength,
                                             MergeRefusal* refusal)
{
    auto refuse = [refusal](MergeRefusal why) {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    if (refusal)
        *refusal = MergeRefusal::None;
    // Rows are checked in grid order and the first failing one decides the reason; within a row
    // the count comes before the thickness, and the thickness before the length.
    for (const CDataAncTyouItem& row : rows) {
        if (vb::isUnset(row.AncHonsuu()))
            return refuse(MergeRefusal::NoCount);
        if (vb::isUnset(row.HanPlateAtusa()))
            return refuse(MergeRefusal::NoThickness);
        if (!CommonEvent::CompareValue(refLength, QStringLiteral("="), row.AnchorTyou()))
            return refuse(MergeRefusal::OtherLength);
    }
    if (rows.empty())
        return refuse(MergeRefusal::NoAnchors);

    constexpr int kClasses = SakukouLengths::kCount;
    // Wider than the count of a row, so the sum can pass 32767 and be refused below instead of
    // wrapping.
    int64_t total = 0;
    double thicknessSum = 0;
    std::array<double, kClasses> sums{};
    std::array<bool, kClasses> set{};
    // Each figure is weighted by the row's count: 10 anchors of 5.0 and 20 of 6.5 give 180 / 30 =
    // 6.0.
    for (const CDataAncTyouItem& row : rows) {
        const int64_t count = row.AncHonsuu();
        total += count;
        thicknessSum += row.HanPlateAtusa() * static_cast<double>(count);
        const SakukouLengthsPtr lengths = row.SakukouList();
        for (int k = 1; k <= kClasses; ++k) {
            const double v = lengths->item(k);
            // An unset length adds nothing, but its anchors stay in the divisor, so it counts as 0
            // once another row sets the class: 4.0 for 10 of 20 anchors averages 2.0. A class
            // unset in every row stays unset.
            if (vb::isUnset(v))
                continue;
            set[k - 1] = true;
            sums[k - 1] += v * static_cast<double>(count);
        }
    }
    // Must precede the averaging, which divides by the total.
    if (total <= 0)
        return refuse(MergeRefusal::NoAnchors);
    if (total > 32767)
        return refuse(MergeRefusal::TooManyAnchors);

    const double divisor = static_cast<double>(total);
    const double thickness = round1(thicknessSum / divisor);
    std::array<double, kClasses> lengths{};
    for (int k = 0; k < kClasses; ++k)
        lengths[k] = set[k] ? round1(sums[k] / divisor) : vb::kUnsetDouble;

    CDataAncTyouItem merged;
    merged.setAncName(rows.front().AncName());
    merged.setBikou(rows.front().Bikou());
    merged.setAncHonsuu(static_cast<int16_t>(total));
    merged.setHanPlateAtusa(thickness);
    merged.setSakukouList(std::make_shared<SakukouLengths>(lengths));

    // The largest class takes up what the rounding left over, so that the merged row keeps
    // the common anchor length.
    int largest = 0;
    // Lies below any real length, so the first set class is taken. The strict comparison then
    // keeps the lowest class among equals.
    double best = -99999;
    for (int k = 1; k <= kClasses; ++k)
        if (set[k - 1] && lengths[k - 1] > best) {
            best = lengths[k - 1];
            largest = k;
        }
    // Stays 0 when no class is set; the merged row then has only its thickness.
    if (largest > 0) {
        double others = thickness;
        for (int k = 1; k <= kClasses; ++k)
            if (set[k - 1] && k != largest)
                others += lengths[k - 1];
        // Example with reference 10.0 and thickness 1.0: one anchor of 3.0, 3.0, 3.0 and two of
        // 3.1, 3.1, 2.8 average to 3.1, 3.1, 2.9, which is 0.1 too much. Class 1 is the largest,
        // the others make 7.0, so it becomes 3.0.
        merged.SetSakukouList(round1(refLength - others), static_cast<int16_t>(largest));
    }
    return merged;
}

QString MergeRefusalMessage(MergeRefusal refusal)
{
    const QString again = QStringLiteral("\rもう一度確認して下さい。");
    switch (refusal) {
    case MergeRefusal::NoCount:
        return QStringLiteral("選択している範囲に、アンカー本数が未入力のものが含まれています。") + again;
    case MergeRefusal::NoThickness:
        return QStringLiteral("選択している範囲に、反力体等の厚さが未入力のものが含まれています。") + again;
    case MergeRefusal::OtherLength:
        return QStringLiteral("選択している範囲に、異なった長さのアンカー長が含まれています。") + again;
    case MergeRefusal::TooManyAnchors:
        return QStringLiteral("選択している範囲の、アンカー本数の合計が32767本を超えています。") + again;
    case MergeRefusal::None:
    case MergeRefusal::NoAnchors:
        break;
    }
    return {};
}

void CmdSort(SuuryouForm& f, int16_t index)
{
    // Index 0 sorts ascending, any other index descending.
    SortAncRows(f.grid, index == 0);
}

void MoveAnchorRow(SuuryouForm& f, int16_t direction)
{
    AncGrid& g = f.grid;
    const int active = g.activeRow();
    // Nonzero moves down and 0 moves up; at the last or first row there is no neighbour to swap
    // with.
    if (direction != 0 ? active >= g.rowCount() : active <= 1)
        return;
    // The active row is saved before its neighbour is copied over it. If reading raises an error,
    // the grid has not been touched yet.
    CDataAncTyouItem saved;
    try {
        saved = ReadAncRow(g, active);
    } catch (const vb::VbError& e) {
        msg::MsgBox(e.description(), msg::vbExclamation);
        return;
    }
    const int target = direction != 0 ? active + 1 : active - 1;
    // Copies the neighbour as shown, so its numbers are stored from here on with the column's
    // decimals.
    for (int c = 1; c <= kAncColumns; ++c)
        g.setText(c, active, g.text(c, target));
    // The derived columns of the target row are not written here and still hold the neighbour's
    // figures, so the recalculation has to follow.
    WriteAncRow(g, target, saved);
    // The active cell goes along, so repeated calls keep moving the same anchor type.
    g.setActiveCell(g.activeCol(), target);
    RecalcAnchorRows(f);
}

void CmbSetAncName(SuuryouForm& f)
{
    if (!f.WorkJyouken || !f.hooks.showAncName)
        return;
    // The dialog works on copies; any result but -1 leaves the stored basis and suffix as they
    // were.
    int16_t basis = f.WorkJyouken->InputType();
    QString suffix = f.WorkJyouken->InputAddString();
    if (f.hooks.showAncName(basis, suffix) != -1)
        return;
    f.WorkJyouken->setInputType(basis);
    f.WorkJyouken->setInputAddString(suffix);
    f.HeaderTypeWork = basis;

    AncGrid& g = f.grid;
    for (int r = 1; r <= g.rowCount(); ++r) {
        // Set anew for each row. The total length takes its format from the Yotyou box only if
        // that holds a number, otherwise it keeps "0.0".
        QString mask = kMask1;
        int source = ColAncLength;
        if (basis != 0) {
            source = ColTotalLength;
            double yotyou = 0;
            if (numericText(f.box(Box::Yotyou), &yotyou))
                mask = GetYotyouFormat(f.box(Box::Yotyou));
        }
        double v = 0;
        // A row without lengths keeps its present name. A shown length of 12.5 with suffix "A"
        // gives "12.5mA".
        if (rowHasLengths(g, r) && numericText(g.text(source, r), &v))
            g.setText(ColName, r, vb::Format(v, mask) + QStringLiteral("m") + suffix);
    }
}

void MergeAncTyou(SuuryouForm& f)
{
    AncGrid& g = f.grid;
    try {
        const int active = g.activeRow();
        double refLength = 0;
        // The active row supplies the reference length for the whole block; without one the
        // command ends silently.
        if (!shownAnchorLength(g, active, &refLength)) {
            g.clearSelection();
            return;
        }
        const int first = g.selFirstRow();
        const int last = g.selLastRow();
        if (first == last) {
            msg::MsgBox(QStringLiteral("統合するアンカー長の範囲選択をして下さい。"), msg::vbInformation);
            g.clearSelection();
            return;
        }
        const QString tendonText = g.text(ColTotalLength, active);

        // Every row is read up front, so a conversion error in any of them ends the command with
        // the grid unchanged.
        CDataAncTyouList working;
        for (int r = 1; r <= g.rowCount(); ++r)
            working.AddNew()->Copy(ReadAncRow(g, r));
        CDataAncTyouList source;
        std::vector<CDataAncTyouItem> block;
        for (int r = first; r <= last; ++r) {
            source.Add(working.item(r));
            block.push_back(*working.item(r));
        }

        MergeRefusal refusal = MergeRefusal::None;
        const std::optional<CDataAncTyouItem> mergedRow = MergeAncRows(block, refLength, &refusal);
        if (!mergedRow) {
            const QString text = MergeRefusalMessage(refusal);
            // A block whose anchors total 0 has no message and only loses its selection.
            if (!text.isEmpty())
                msg::MsgBox(text, msg::vbInformation);
            g.clearSelection();
            return;
        }
        CDataAncTyouList merged;
        merged.AddNew()->Copy(*mergedRow);

        // Without a confirmed result nothing has been written, and the selection stays for another
        // try.
        if (!f.hooks.showTougou || f.hooks.showTougou(tendonText, source, merged) != -1)
            return;

        // The merged row takes the place of the block's first row and the rest of the block is
        // dropped: with 6 rows and block 2 to 4, the new rows are old 1, merged, old 5 and old 6.
        std::vector<CDataAncTyouItem> rows;
        for (int r = 1; r <= working.count(); ++r) {
            if (r == first)
                rows.push_back(*mergedRow);
            else if (r < first || r > last)
                rows.push_back(*working.item(r));
        }
        // Cleared first because setRowCount keeps the contents of the remaining rows, and
        // WriteAncRow would leave old figures in the derived columns.
        g.clearAll();
        g.setRowCount(static_cast<int>(rows.size()));
        // The form's own row count has to stay equal to the grid's.
        f.AncRowCount = static_cast<int32_t>(rows.size());
        for (int i = 1; i <= static_cast<int>(rows.size()); ++i) {
            SetupAnchorRow(f, i);
            WriteAncRow(g, i, rows[static_cast<size_t>(i) - 1]);
        }
        UpdateAncTypeCount(f);
        // Runs after all rows are written, since the derived columns depend on them.
        RecalcAnchorRows(f);
        g.clearSelection();
    } catch (const vb::VbError& e) {
        msg::MsgBox(e.description(), msg::vbExclamation);
        g.clearSelection();
    }
}

} // namespace quantity
