#pragma once
// The small pictures of the range dialog, drawn by the program: the four ground-line kinds
// (単線 or 連続線, each without or with exclusions at the ends) and the five start rules.
#include <QPixmap>
#include <QSize>

namespace ranges::ui {

// Ground-line kind picture 1 to 4: 1 単線, 2 単線 with exclusions, 3 連続線, 4 連続線 with
// exclusions.
QPixmap haniPicture(int index, const QSize& size);
// Start-rule picture 1 to 5 for start rules 0 to 4.
QPixmap haitiPicture(int index, const QSize& size);

} // namespace ranges::ui
