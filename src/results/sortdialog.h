#pragma once
// The sort dialog of the result list (`frmSort`, "計算結果の並べ替え") without its window: the
// key list offered by the cost settings, the working copy of the three keys and directions,
// "初期値に戻す", and OK, which alone writes the project's sort keys.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Design;
struct KekkaSortKeySet;

namespace results {

inline constexpr int16_t kNoSortKey = 99;

struct SortKeyItem {
    QString Text;
    int16_t Key = kNoSortKey; // the list-grid column
};

// The items of each key box in order; the construction-days keys (28, 29, 30) only with
// `daysOn`, the maintenance key (26) only with `maintOn`.
std::vector<SortKeyItem> SortKeyItems(bool daysOn, bool maintOn);
// Position (from 0) of the first item with the key, -1 none.
int16_t FindKeyIndex(const std::vector<SortKeyItem>& items, int16_t key);

class SortDialog {
public:
    std::vector<SortKeyItem> Items;
    // The selected position of each box (0 to 2) and the working keys and directions.
    std::array<int16_t, 3> Selected{};
    std::array<int16_t, 3> Keys{};
    std::array<int16_t, 3> Orders{};
    int16_t Result = 0; // -1 after OK

    // Load: the list from the flags of the design's cost settings, each box on its stored
    // key ("なし" when the key is not offered), the stored directions.
    explicit SortDialog(const Design& d);

    // The user's choices.
    void SelectItem(int box, int position);
    void SetDirection(int key, int16_t order); // key 0 to 2, order 0 ascending, 1 descending
    void Defaults();                          // "初期値に戻す": 18, 5, 6, ascending
    // OK: the working keys into the project's keys 1 to 3; Result -1.
    void Accept(KekkaSortKeySet& keys);
};

} // namespace results
