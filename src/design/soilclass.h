#pragma once
// The drilling classes of the soil types ("土質の設定", `DlgSuuryouDoshitsu`) without its
// window: the quantity sheets know five drilling classes, the section eleven soil codes. The
// engineer assigns each drillable soil (codes 2 to 10) one of the classes while seeing what
// each anchor row drills in each soil; the table `SuuryouDoshitsu` of the design changes only
// when the choice is confirmed ("数量計算へ"). Rows that drill nothing, as the anchors of an
// earth-retaining wall whose design knows no ground, take the lengths the engineer enters by
// soil instead; confirmed, they become the rows' drilling lengths that the quantities take over.
#include "model/design.h"
#include "records/gaisanrecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace soilclass {

// The soil codes the dialog lists, one row each (row r is soil code r + 1).
constexpr int kFirstSoil = 2;
constexpr int kLastSoil = 10;
constexpr int kSoilRows = kLastSoil - kFirstSoil + 1;

// The soil names of rows 1 to 9 ("粘性土" … "硬岩").
const QStringList& SoilNames();
// The five drilling classes, item index 0 to 4 = class 1 to 5 ("粘性土・砂質土" … "硬岩").
const QStringList& ClassNames();

// How the drilling lengths of the rows shown are given: by the section (read only), or by the
// engineer (the earth-retaining anchors, whose design knows no section): then they start from
// the design's lengths and each row's must reach at least the anchor body, La, and leave at
// least the free length the design was priced with, lf.
struct LengthEntry {
    bool entered = false;
    double bondLength = 0; // La of the design handed over, m (0: not known)
    double freeLength = 0; // lf of the design handed over, m (0: not known)
};

// The entry of the earth-retaining anchors' hand-over in progress (the anchor engine's run of
// an earth-retaining record, its chosen design's La and the free length of its conditions);
// not entered otherwise.
LengthEntry EntryOf(const Design& d);

// The dialog's working state: the choice of each soil row and its own copy of the drilling
// lengths of the anchor rows shown.
class SoilClassForm {
public:
    // The choices from the stored table (an entry outside 1 to 5 shows no choice), and the
    // drilling lengths of anchor cost rows 1 to `count` (a count outside 0 to 500 is taken as
    // its nearest end). Rows that drill nothing take the engineer's lengths, as do all rows
    // of an entered `entry`.
    SoilClassForm(const SoilClassTable& stored, const Ostrel16::GaisanInput& rows, int16_t count,
                  const LengthEntry& entry = {});

    // The item index (0 to 4, -1 none) chosen in soil row r (1 to 9).
    int choice(int r) const;
    // Chooses item `index` in soil row r; an index outside 0 to 4 or a row outside 1 to 9
    // changes nothing.
    void setChoice(int r, int index);
    // The lengths are entered by the engineer: no row shown drills anything.
    bool lengthsEntered() const { return lengthsEntered_; }
    // The length of anchor row a in the soil of depth column c, entered (0 to 999.9 m; 0: none).
    // False, changing nothing, for a value outside that range, a cell outside the table or
    // rows whose lengths are not entered.
    bool setDepth(int a, int c, double metres);
    // "初期値に戻す": every row shows its default class; nothing is stored.
    void ResetDefaults();
    // "数量計算へ": the result becomes -1 and entry r + 1 of `table` the class chosen in row r
    // (a row without a choice keeps its entry).
    void Confirm(SoilClassTable& table);
    // With entered lengths, "数量計算へ" also writes them into the drilling lengths of the
    // anchor cost rows shown (soil code c + 1 of row a); otherwise the rows are left alone.
    void ConfirmLengths(Ostrel16::GaisanInput& rows) const;
    // What keeps "数量計算へ" from going on ("" when nothing does): entered lengths of which
    // an anchor row has none, whose sum is shorter than the anchor body La (the anchor
    // length would leave a negative free length), or shorter than lf + La (the free length
    // handed over would be shorter than the one the design was priced with).
    QString RefusedLengths() const;
    // -1 after Confirm, 0 before.
    int16_t result() const { return result_; }

    // The anchor rows shown.
    int rowCount() const { return static_cast<int>(depths_.size()); }
    // The drilling length of anchor row a (1 to rowCount) in the soil of depth column c (1 to
    // 9, soil code c + 1); none for a zero length or a cell outside the table.
    std::optional<double> depth(int a, int c) const;

private:
    std::array<int, kSoilRows> choices_{};
    std::vector<std::array<float, kSoilRows>> depths_;
    int16_t result_ = 0;
    bool lengthsEntered_ = false;
    bool retaining_ = false; // the earth-retaining anchors' hand-over
    double bondLength_ = 0;
    double freeLength_ = 0;
};

} // namespace soilclass
