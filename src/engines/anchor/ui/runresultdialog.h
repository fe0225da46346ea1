#pragma once
// The result screen of the single anchor calculation: the designs of the registered tendon
// specifications with their approximate costs. "OK" takes the chosen design, "数量計算" hands
// it to the quantities, "内訳" shows its cost list, "キャンセル" ends the run without a
// design. The cost list screen shows the rows the cost engine built.
#include "engines/anchor/calcrunner.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class QPushButton;

namespace Ostrel16::screens {

// Fills row `row` of a result table: the texts in column order, the tendon specification and the
// tendon in full as tooltips, the columns from `firstNumber` on right-aligned.
void setRunRow(QTableWidget* table, int row, const QStringList& cells, int firstNumber);
// Widens the columns to their texts (the tendon specification names differ only at their end) and
// gives back the width the table needs to show every column.
int fitRunColumns(QTableWidget* table);

class RunResultDialog : public QDialog {
    Q_OBJECT
public:
    RunResultDialog(const SingleRun& run, QWidget* parent = nullptr);
    RunChoice choice() const { return choice_; }
    QTableWidget* table() const { return table_; }
    QPushButton* button(const QString& caption) const;
    // Below the table, in full: why the cost of the current design cannot be computed.
    QLabel* reasonLabel() const { return reason_; }
    // Below the table: what the prices are of (the drilling method, one anchor of each row).
    QLabel* basisLabel() const { return basis_; }

private:
    void choose(RunChoice::Kind kind);
    void showReason(int row);

    const SingleRun& run_;
    QTableWidget* table_;
    QLabel* basis_ = nullptr;
    QLabel* reason_ = nullptr;
    RunChoice choice_;
};

class CostListDialog : public QDialog {
    Q_OBJECT
public:
    CostListDialog(const SingleRun& run, int16_t index, QWidget* parent = nullptr);
    QTableWidget* table() const { return table_; }
    // Above the table: what the total is of, as on the result screen.
    QLabel* basisLabel() const { return basis_; }

private:
    QTableWidget* table_;
    QLabel* basis_ = nullptr;
};

// Shows the run's results on these screens.
class DialogRunPresenter : public IRunPresenter {
public:
    RunChoice choose(const SingleRun& run) override;
    void showCostList(const SingleRun& run, int16_t index) override;
};

// Makes the run show its results on the screens above.
void installRunPresenter(SingleRun& run);
// The dialogs become the result screens of every run without a presenter of its own.
void installDefaultRunPresenter();

} // namespace Ostrel16::screens
