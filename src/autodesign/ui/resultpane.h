#pragma once
// The result pane of the section screen ("計算結果", Frame3, with its button row Frame33):
// the search ranges, the values of the pattern shown, its anchor kind and tendon, the counter
// with the step buttons, the per-row and total sheets, and the buttons "再表示", "解説", the
// brief report's print preview, "簡易報告書印刷" and Word document, and "座標表示". The pane
// shows an autodesign::KekkaPane; its buttons call back.
#include "autodesign/flow.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class NumberBox;
class QLabel;
class QAbstractButton;
class QPushButton;
class QToolButton;
class SpreadGrid;

namespace autodesignui {

class KekkaPaneWidget : public QWidget {
    Q_OBJECT
public:
    explicit KekkaPaneWidget(QWidget* parent = nullptr);

    // Shows the values, texts, colours and sheets of the pane.
    void showPane(const autodesign::KekkaPane& pane);
    // While the screen is busy "自動計算中 ..." stands in place of the kind and tendon labels.
    void setBusy(bool busy);
    // The design-force box by the unit system: 0 gravitational ("####0.00", up to 9999,
    // "（tf/本）"), 1 SI ("####0.0", up to 99999, "（kN/本）"); other values change nothing.
    void applyUnitSystem(int16_t unitSystem);

    // "《" (0), "<" (1), ">" (2), "》" (3).
    std::function<void(int which)> stepClicked;
    std::function<void()> redrawClicked;
    std::function<void()> explanationClicked;
    std::function<void()> coordinatesClicked;
    // CmdPrint: print preview (0), "簡易報告書印刷" (1); CmdPrintWord.
    std::function<void(int index)> printClicked;
    std::function<void()> printWordClicked;

    std::array<NumberBox*, 2> imNumber1{}, imNumber2{}, imNumber3{}, imNumber4{};
    NumberBox* imNumber5 = nullptr;
    NumberBox* imNumber6 = nullptr;
    NumberBox* imNumber7 = nullptr;
    NumberBox* imNumber8 = nullptr;
    NumberBox* imNumber9 = nullptr;
    NumberBox* imNumber11 = nullptr;
    std::array<NumberBox*, 2> imNCounter{};
    QLabel* Label9 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* imTAuto = nullptr;
    SpreadGrid* SpdKekkaList = nullptr;
    SpreadGrid* vaSpread2 = nullptr;
    std::array<QPushButton*, 4> Command20{};
    QPushButton* CmdRedraw = nullptr;
    QPushButton* DkFErrNo = nullptr;
    QPushButton* CmdReplace1 = nullptr;
    std::array<QAbstractButton*, 2> CmdPrint{};
    QToolButton* CmdPrintWord = nullptr;

private:
    QWidget* buildPattern();
    QWidget* buildSheets();
    QWidget* buildButtons();

    // The sheets as last written: a search shows the pane more than once per case, and the
    // sheets (their texts measured for the column widths) are written only when they change.
    struct ShownSheets {
        std::vector<std::array<QString, 3>> rows;
        std::vector<int32_t> rowLfColors;
        std::array<std::array<QString, 3>, 2> totals;
    };
    std::optional<ShownSheets> shownSheets_;
};

} // namespace autodesignui
