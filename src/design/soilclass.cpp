/*
 * Holds the choices and drilling lengths of the soil-class dialog apart from the design until they
 * are confirmed. The constructor copies the stored class table and the cost rows into the form,
 * and the setters change those copies alone. EntryOf supplies the anchor lengths of a running
 * earth-retaining calculation, which RefusedLengths checks the typed lengths against. Confirm and
 * ConfirmLengths then write classes and lengths back separately; neither repeats that check, so
 * RefusedLengths has to be asked before them.
 */
#include "design/soilclass.h"

#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "model/sectionstate.h"
#include "platform/vbnum.h"

#include <algorithm>

namespace soilclass {

namespace {

// Must match the number of entries in ClassNames, since a choice is an index into that list.
constexpr int kClassCount = 5;
// The longest length of one soil the engineer can enter, m (the quantity grid's soil columns).
constexpr double kMaxEnteredLength = 999.9;

// Rows and columns count from 1; r = 0 would wrap to a huge index, so callers check the range
// first.
size_t slot(int r) { return static_cast<size_t>(r - 1); }

// Class codes 1 to 5 become indexes 0 to 4; any other stored code becomes -1, no choice.
int indexOfClass(int16_t k) { return k >= 1 && k <= kClassCount ? k - 1 : -1; }

} // namespace

// Entry 0 belongs to soil code 2, the same shift as the r + 1 used on the class table and
// DrillLengths.
const QStringList& SoilNames()
{
    // The section's own names of the drilled soils, codes 2 to 10.
    static const QStringList names = [] {
        QStringList n;
        for (int16_t code = 2; code <= 10; ++code)
            n << basZahyou::GetTisituName(code);
        return n;
    }();
    return names;
}

// The order is fixed by the stored codes: entry 0 is class 1, entry 4 is class 5.
const QStringList& ClassNames()
{
    static const QStringList names{QStringLiteral("粘性土・砂質土"), QStringLiteral("レキ質土"),
                                   QStringLiteral("玉石混り土"), QStringLiteral("軟岩"), QStringLiteral("硬岩")};
    return names;
}

// Lengths count as entered by hand only while an earth-retaining run is in progress; otherwise the
// default entry is returned. Without a valid chosen record the bond length keeps its default.
LengthEntry EntryOf(const Design& d)
{
    LengthEntry e;
    if (!d.AncEngine)
        return e;
    const Ostrel16::SingleRun& run = d.AncEngine->Run();
    if (!run.running() || run.input().designKind() != AncDesignRecord::kEarthRetainingAnchors)
        return e;
    e.entered = true;
    if (run.chosen() >= 1 && run.chosen() <= run.count())
        e.bondLength = static_cast<double>(run.row(run.chosen()).la);
    const float lf = run.input().retainingFreeLength();
    if (lf > 0.0f)
        e.freeLength = static_cast<double>(lf);
    return e;
}

SoilClassForm::SoilClassForm(const SoilClassTable& stored, const Ostrel16::GaisanInput& rows, int16_t count,
                             const LengthEntry& entry)
    : retaining_(entry.entered), bondLength_(entry.entered ? entry.bondLength : 0.0),
      freeLength_(entry.entered ? entry.freeLength : 0.0)
{
    for (int r = 1; r <= kSoilRows; ++r)
        choices_[slot(r)] = indexOfClass(stored[static_cast<size_t>(r + 1)]);
    const int n = std::clamp<int>(count, 0, Ostrel16::kGaisanRowCount);
    depths_.resize(static_cast<size_t>(n));
    bool drilled = false;
    for (int a = 1; a <= n; ++a) {
        const Ostrel16::GaisanAncRow& row = rows.anc(a);
        for (int c = 1; c <= kSoilRows; ++c) {
            depths_[slot(a)][slot(c)] = row.DrillLengths[c + 1];
            drilled = drilled || row.DrillLengths[c + 1] != 0.0f;
        }
    }
    // Lengths already present, such as a single 3.5 m in one row, lock the whole grid unless the
    // run expects entry by hand. With no rows there is nothing to enter.
    lengthsEntered_ = n > 0 && (!drilled || entry.entered);
}

bool SoilClassForm::setDepth(int a, int c, double metres)
{
    if (!lengthsEntered_ || a < 1 || a > rowCount() || c < 1 || c > kSoilRows)
        return false;
    // Written as a negated range so that NaN is refused too.
    if (!(metres >= 0.0 && metres <= kMaxEnteredLength))
        return false;
    depths_[slot(a)][slot(c)] = static_cast<float>(metres);
    return true;
}

QString SoilClassForm::RefusedLengths() const
{
    if (!lengthsEntered_)
        return {};
    for (int a = 1; a <= rowCount(); ++a) {
        bool any = false;
        double sum = 0;
        for (int c = 1; c <= kSoilRows; ++c) {
            const float v = depths_[slot(a)][slot(c)];
            any = any || v > 0.0f;
            sum += static_cast<double>(v);
        }
        if (!any)
            return QStringLiteral("削孔長が入力されていません。") + QChar(13)
                + (retaining_ ? QStringLiteral("土留めアンカー") : QStringLiteral("アンカー"))
                + QStringLiteral("の削孔長を、「削孔土質情報」に土質ごとに入力してください。");
        // The lengths as the grid shows them (to the millimetre) against La as designed.
        const double shown = vb::Val(vb::Format(sum, QStringLiteral("0.000")));
        // Half a millimetre of slack keeps floating-point noise from refusing a sum equal to La at
        // the displayed precision.
        if (bondLength_ > 0 && shown < bondLength_ - 0.0005) {
            QString text = QStringLiteral("削孔長の合計 %1 m が、アンカー体長 La %2 m より短くなっています。")
                               .arg(vb::Format(shown, QStringLiteral("0.000")),
                                    vb::Format(bondLength_, QStringLiteral("0.0")));
            if (rowCount() > 1)
                text = QStringLiteral("%1段目の").arg(vb::Format(static_cast<double>(a), QStringLiteral("0"))) + text;
            return text + QChar(13)
                + QStringLiteral("削孔長は自由長とアンカー体長の合計です。La 以上の長さを入力してください。");
        }
        // The free length handed over (the sum less La) may not fall short of the one the
        // design was priced with.
        if (bondLength_ > 0 && freeLength_ > 0 && shown - bondLength_ < freeLength_ - 0.0005) {
            QString text = QStringLiteral("削孔土質情報の削孔長の合計 %1 m では自由長が %2 m となり、設計の自由長 lf %3 m より短くなります。")
                               .arg(vb::Format(shown, QStringLiteral("0.000")),
                                    vb::Format(shown - bondLength_, QStringLiteral("0.000")),
                                    vb::Format(freeLength_, QStringLiteral("0.0")));
            if (rowCount() > 1)
                text = QStringLiteral("%1段目の").arg(vb::Format(static_cast<double>(a), QStringLiteral("0"))) + text;
            return text + QChar(13)
                + QStringLiteral("削孔長は自由長とアンカー体長の合計です。lf ＋ La = %1 m 以上の長さを入力してください。")
                      .arg(vb::Format(freeLength_ + bondLength_, QStringLiteral("0.0")));
        }
    }
    return {};
}

// Zeros are written as well, so a cleared cell erases the earlier length. A locked grid leaves the
// rows untouched.
void SoilClassForm::ConfirmLengths(Ostrel16::GaisanInput& rows) const
{
    if (!lengthsEntered_)
        return;
    for (int a = 1; a <= rowCount(); ++a)
        for (int c = 1; c <= kSoilRows; ++c)
            rows.anc(a).DrillLengths[c + 1] = depths_[slot(a)][slot(c)];
}

int SoilClassForm::choice(int r) const { return r >= 1 && r <= kSoilRows ? choices_[slot(r)] : -1; }

// An index outside the list is ignored, so a row cannot be set back to no choice here.
void SoilClassForm::setChoice(int r, int index)
{
    if (r < 1 || r > kSoilRows || index < 0 || index >= kClassCount)
        return;
    choices_[slot(r)] = index;
}

void SoilClassForm::ResetDefaults()
{
    // The defaults go through a scratch table, so the stored one stays unchanged until Confirm.
    SoilClassTable scratch{};
    InitIndexTable(scratch);
    for (int r = 1; r <= kSoilRows; ++r)
        choices_[slot(r)] = indexOfClass(scratch[static_cast<size_t>(r + 1)]);
}

void SoilClassForm::Confirm(SoilClassTable& table)
{
    result_ = -1;
    for (int r = 1; r <= kSoilRows; ++r) {
        // A row without a choice keeps its table entry. Index 2 chosen in row 1 stores class 3
        // under soil code 2.
        if (choices_[slot(r)] >= 0)
            table[static_cast<size_t>(r + 1)] = static_cast<int16_t>(choices_[slot(r)] + 1);
    }
}

// A zero length gives no value, just as an index out of range does.
std::optional<double> SoilClassForm::depth(int a, int c) const
{
    if (a < 1 || a > rowCount() || c < 1 || c > kSoilRows)
        return std::nullopt;
    const float v = depths_[slot(a)][slot(c)];
    if (v == 0.0f)
        return std::nullopt;
    return static_cast<double>(v);
}

} // namespace soilclass
