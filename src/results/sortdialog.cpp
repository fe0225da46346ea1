/*
 * Sorting choices are kept here as plain data: a filtered list of keys and, for three boxes, the
 * chosen position, key and direction. The constructor copies the design's stored keys into these
 * working arrays, SelectItem and SetDirection change them, and Accept copies them out, so a dialog
 * dropped without Accept leaves the stored keys as they were. The working arrays count from 0 and
 * the stored set from 1, hence the + 1 at both crossings.
 */
#include "results/sortdialog.h"

#include "model/design.h"

namespace results {

std::vector<SortKeyItem> SortKeyItems(bool daysOn, bool maintOn)
{
    struct Row {
        const char* text;
        int16_t key;
        int when; // 0 always, 1 construction days, 2 maintenance cost
    };
    static const Row rows[] = {
        {"段数", 2, 0},
        {"間隔", 3, 0},
        {"アンカー傾角", 4, 0},
        {"設計アンカー力", 5, 0},
        {"アンカー種別", 6, 0},
        {"テンドン規格", 7, 0},
        {"アンカー長（10m当り）", 14, 0},
        {"アンカー金額（10m当り）", 15, 0},
        {"アンカー施工日数（10m当り）", 28, 1},
        {"反力体数量（10m当り）", 16, 0},
        {"反力体金額（10m当り）", 17, 0},
        {"反力体施工日数（10m当り）", 29, 1},
        {"維持管理金額（10m当り）", 26, 2},
        {"合計（金額）", 18, 0},
        {"合計（施工日数）", 30, 1},
        {"なし", kNoSortKey, 0},
    };
    std::vector<SortKeyItem> items;
    for (const Row& r : rows) {
        // A skipped entry moves the later ones up, so a position holds for one pair of flags: key
        // 18 stands at 13 with both flags on and at 10 with both off. What is stored is therefore
        // the key.
        if ((r.when == 1 && !daysOn) || (r.when == 2 && !maintOn))
            continue;
        items.push_back({QString::fromUtf8(r.text), r.key});
    }
    return items;
}

int16_t FindKeyIndex(const std::vector<SortKeyItem>& items, int16_t key)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Key == key)
            return static_cast<int16_t>(i);
    return -1;
}

SortDialog::SortDialog(const Design& d)
    : Items(SortKeyItems(d.CostSettings.constructionDaysOn() == -1, d.CostSettings.maintenanceOn() == -1))
{
    const KekkaSortKeySet& keys = d.Results.KekkaSortKeys;
    for (int box = 0; box < 3; ++box) {
        int16_t pos = FindKeyIndex(Items, keys.Key[static_cast<size_t>(box + 1)]);
        if (pos < 0)
            pos = FindKeyIndex(Items, kNoSortKey);
        SelectItem(box, pos);
    }
    for (int k = 0; k < 3; ++k)
        SetDirection(k, keys.Order[static_cast<size_t>(k + 1)]);
}

void SortDialog::SelectItem(int box, int position)
{
    // A position of -1 from FindKeyIndex ends here and leaves the box unchanged.
    if (box < 0 || box > 2 || position < 0 || position >= static_cast<int>(Items.size()))
        return;
    Selected[static_cast<size_t>(box)] = static_cast<int16_t>(position);
    Keys[static_cast<size_t>(box)] = Items[static_cast<size_t>(position)].Key;
}

void SortDialog::SetDirection(int key, int16_t order)
{
    if (key >= 0 && key <= 2)
        Orders[static_cast<size_t>(key)] = order;
}

void SortDialog::Defaults()
{
    const int16_t keys[] = {18, 5, 6};
    for (int box = 0; box < 3; ++box) {
        SelectItem(box, FindKeyIndex(Items, keys[box]));
        SetDirection(box, 0);
    }
}

void SortDialog::Accept(KekkaSortKeySet& keys)
{
    Result = -1;
    for (int k = 0; k < 3; ++k) {
        keys.Key[static_cast<size_t>(k + 1)] = Keys[static_cast<size_t>(k)];
        keys.Order[static_cast<size_t>(k + 1)] = Orders[static_cast<size_t>(k)];
    }
}

} // namespace results
