#pragma once
// The result windows of the engine's single calculations: 「反力体計算結果」 (the designed
// reaction body) and 「鋼製腹起こし工計算結果」 (the designed steel wale). Each shows what the
// calculation designed, its figures and every check with its demand, limit, their unit and
// OK / NG, and offers the calculation's report 反力体設計計算書 (its preview prints it and writes it
// to Word); a calculation that could not run says why and offers no report.
// The reaction-body window also offers 「反力体設定へ」, the engine's next step 1.
#include "engines/reaction/resultview.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QPushButton;
class QTableWidget;

namespace Pavek16::ui {

class ResultDialog : public QDialog {
    Q_OBJECT
public:
    // `report` asks for the calculation's report (the engine's, which refuses one without an
    // output itself); without it 計算書 says that no output is installed.
    ResultDialog(const ResultView& view, std::function<void()> report, QWidget* parent = nullptr);

    // The next step chosen: kNextStepSettings after 「反力体設定へ」, else 0.
    int16_t answer() const { return answer_; }
    // Shows the window modally over its parent and answers the next step.
    static int16_t run(const ResultView& view, std::function<void()> report, QWidget* parent);

    // The check table's columns: 照査項目, 作用値, 限界値, 単位, 判定.
    static constexpr int kCheckColumns = 5;
    static constexpr int kUnitColumn = 3;
    static constexpr int kJudgementColumn = 4;
    QTableWidget* checks = nullptr;
    QPushButton* cmdReport = nullptr;
    QPushButton* cmdSettings = nullptr; // null in the wale's window
    QPushButton* cmdClose = nullptr;

private:
    std::function<void()> report_;
    int16_t answer_ = 0;
};

} // namespace Pavek16::ui
