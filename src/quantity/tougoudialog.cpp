// The merge dialog of the anchor types without its window.
#include "quantity/tougoudialog.h"

#include "data/checkcontrol.h"
#include "platform/vbnum.h"

#include <array>

namespace quantity {

namespace {

// Unless told otherwise, a text column can be edited and is not right-aligned.
AncColumnSpec tougouTextColumn(int maxLength, double width, bool locked = false, bool right = false)
{
    AncColumnSpec s;
    s.kind = AncCellKind::Text;
    s.maxLength = maxLength;
    s.width = width;
    s.locked = locked;
    s.rightAligned = right;
    return s;
}

AncColumnSpec tougouNumberColumn(int decimals, double maxValue, double width, QString formula = {})
{
    AncColumnSpec s;
    s.kind = AncCellKind::Number;
    s.decimals = decimals;
    s.minValue = 0;
    s.maxValue = maxValue;
    // A column with a formula is computed and therefore locked; without one it takes input from 0
    // to maxValue.
    s.locked = !formula.isEmpty();
    s.rightAligned = true;
    s.width = width;
    s.formula = std::move(formula);
    return s;
}

const QString kTougouMask1 = QStringLiteral("0.0");

// Turns a shown text back into a number. An unset value is shown empty and counts as 0, so CDbl is
// never given an empty text.
double shownValue(const QString& text)
{
    return text.isEmpty() ? 0.0 : vb::CDbl(text);
}

} // namespace

const AncColumnSpec& tougouColumn(int c)
{
    // Built once, on the first call. Element 0 stays unused so that the index is the column number
    // itself.
    static const std::array<AncColumnSpec, kTougouColumns + 1> cols = [] {
        std::array<AncColumnSpec, kTougouColumns + 1> a{};
        a[1] = tougouTextColumn(30, 11.37);
        a[2] = tougouNumberColumn(0, 999, 6.5);
        a[2].rightBorder = true;
        a[3] = tougouTextColumn(0, 0, true, true);
        // The letters name the columns from A = 1: E and F are thickness and drilling length, and
        // G to K in column 6 are the soil classes 7 to 11. TougouRowTexts computes the same sums
        // and must change with these formulas.
        a[4] = tougouNumberColumn(1, 99999.9, 0, QStringLiteral("E#+F#"));
        a[5] = tougouNumberColumn(1, 9.9, 7.25);
        a[6] = tougouNumberColumn(1, 99999.9, 6.87, QStringLiteral("G#+H#+I#+J#+K#"));
        for (int k = 7; k <= 11; ++k)
            a[k] = tougouNumberColumn(1, 999.9, 6.5);
        a[12] = tougouTextColumn(60, 11.12);
        return a;
    }();
    static const AncColumnSpec none;
    // A number outside 1 to 12 gets an empty specification instead of reading past the array.
    return c >= 1 && c <= kTougouColumns ? cols[c] : none;
}

const std::vector<AncHeaderCell>& tougouHeaderCells()
{
    const QChar lf(10);
    // Each cell gives its row and column, then the rows and columns it spans: {1, 3, 1, 9} covers
    // columns 3 to 11 in the first row, and {2, 7, 1, 5} the five soil classes below it.
    static const std::vector<AncHeaderCell> cells = {
        {1, 0, 3, 1, QString()},
        {1, 1, 3, 1, QStringLiteral("アンカータイプ") + lf + QStringLiteral("呼び名")},
        {1, 2, 3, 1, QStringLiteral("本数") + lf + QStringLiteral("(本/式)")},
        {1, 3, 1, 9, QStringLiteral("アンカー1本当たり数量　(m/本)")},
        {2, 3, 2, 1, QStringLiteral("全長") + lf + QStringLiteral("(ﾃﾝﾄﾞﾝ長)") + lf + QStringLiteral("(m)")},
        {2, 4, 2, 1, QStringLiteral("アンカー長") + lf + QStringLiteral("(m)")},
        {2, 5, 2, 1, QStringLiteral("反力体等") + lf + QStringLiteral("厚さ(m)")},
        {2, 6, 2, 1, QStringLiteral("削孔長") + lf + QStringLiteral("(m)")},
        {2, 7, 1, 5, QStringLiteral("削孔土質 (m)")},
        {3, 7, 1, 1, QStringLiteral("粘性土・") + lf + QStringLiteral("砂質土")},
        {3, 8, 1, 1, QStringLiteral("レキ質土")},
        {3, 9, 1, 1, QStringLiteral("玉石") + lf + QStringLiteral("混り土")},
        {3, 10, 1, 1, QStringLiteral("軟岩")},
        {3, 11, 1, 1, QStringLiteral("硬岩")},
        {1, 12, 3, 1, QStringLiteral("備考")},
    };
    return cells;
}

QString TougouMergedRowHeader()
{
    return QStringLiteral("統合後");
}

QStringList TougouRowTexts(const CDataAncTyouItem& item, const QString& tendonText)
{
    // The list counts from 0, so column c is at t[c - 1]. The two sums get empty places first and
    // are filled in once the drilling lengths are known.
    QStringList t;
    t.reserve(kTougouColumns);
    t << item.AncName().left(tougouColumn(1).maxLength);
    t << CheckControl::FormatValue(item.AncHonsuu(), vb::kUnsetInt, QStringLiteral("0"));
    t << tendonText;
    t << QString(); // 4: the sum, below
    t << CheckControl::FormatValue(item.HanPlateAtusa(), vb::kUnsetDouble, kTougouMask1);
    t << QString(); // 6: the sum, below
    const SakukouLengthsPtr lengths = item.SakukouList();
    double drill = 0;
    for (int k = 1; k <= SakukouLengths::kCount; ++k) {
        const QString s = CheckControl::FormatValue(lengths->item(k), vb::kUnsetDouble, kTougouMask1);
        // Adds the values as shown, not as stored, so that the row adds up for the reader: 1.04
        // and 1.04 appear as 1.0 each and give 2.0, not 2.1.
        drill += shownValue(s);
        t << s;
    }
    t << item.Bikou().left(tougouColumn(12).maxLength);
    t[5] = vb::Format(drill, kTougouMask1);
    // Thickness 0.5 and drilling lengths of 12.0 in all give an anchor length of 12.5; an unset
    // thickness adds nothing.
    t[3] = vb::Format(shownValue(t[4]) + drill, kTougouMask1);
    return t;
}

TougouDialog::TougouDialog(const QString& tendonText, const CDataAncTyouList& source, const CDataAncTyouList& merged)
    : tendonText_(tendonText), source_(std::make_unique<CDataAncTyouList>()),
      merged_(std::make_unique<CDataAncTyouList>())
{
    source_->Copy(source);
    merged_->Copy(merged);
}

int TougouDialog::sourceCount() const
{
    return source_->count();
}

QStringList TougouDialog::sourceRow(int i) const
{
    return TougouRowTexts(*source_->item(i), tendonText_);
}

QStringList TougouDialog::mergedRow() const
{
    // Twelve empty texts rather than an empty list, so that a grid finds one for each column. If
    // there are several merged rows, only the first is shown.
    if (merged_->count() < 1) {
        QStringList empty;
        for (int c = 1; c <= kTougouColumns; ++c)
            empty << QString();
        return empty;
    }
    return TougouRowTexts(*merged_->item(1), tendonText_);
}

} // namespace quantity
