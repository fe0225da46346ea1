#pragma once
// "数量計算結果" (`frmSuuryouList`): the summary, the calculation sheet of one anchor type at a
// time, the aggregate and the quantity list on four tabs, with the outputs to the print
// preview, the printer, Excel and the clipboard. A thin window over quantity::SuuryouList;
// the outputs run in quantity/suuryououtput.h through the hooks the window fills.
#include "quantity/suuryoulist.h"
#include "quantity/suuryououtput.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SpreadGrid;

namespace Hourglass2 {
class WaitWindow;
}

namespace quantityui {

class frmSuuryouList : public QDialog {
    Q_OBJECT
public:
    frmSuuryouList(quantity::SuuryouReportTables report, QWidget* owner = nullptr);
    ~frmSuuryouList() override;

    // Shows the window modally; once it is closed the check box and the heading option are
    // handed back, however it was closed.
    void ShowForm(int16_t& printAll, int16_t& headerType);
    // The opening without the modal loop (ShowForm runs it first).
    void Load(int16_t printAll, int16_t headerType);

    quantity::SuuryouList& logic() { return logic_; }
    // The outputs' hooks: preview, printer, save dialog, opener, wait window, clipboard.
    quantity::OutputHooks& outputHooks() { return hooks_; }

    // The controls, by their names.
    QTabWidget* SSTab = nullptr;
    std::array<SpreadGrid*, 4> SprdList{};
    QLabel* Label2 = nullptr;
    std::array<QLabel*, 3> Label3{};
    QLabel* Label1_2 = nullptr;
    std::array<QPushButton*, 2> CmdNext{};
    QLineEdit* imTAncNo = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* LblAncName = nullptr;
    QLabel* Label4 = nullptr;
    std::array<QRadioButton*, 2> OptHeaderType{};
    QCheckBox* ChkIkkatu = nullptr;
    QPushButton* CmdExcel = nullptr;
    QPushButton* CmdPreview = nullptr;
    QPushButton* CmdPrinter = nullptr;
    QPushButton* CmdExcelIchiran = nullptr;
    QPushButton* CmdPreviewIchiran = nullptr;
    QPushButton* CmdPrinterIchiran = nullptr;
    QPushButton* CmdCopy = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void buildControls();
    void connectControls();
    // The logic's state onto the controls.
    void showGrid(int index);
    void showKeisan();
    void showButtons();

    quantity::SuuryouList logic_;
    quantity::OutputHooks hooks_;
    std::unique_ptr<Hourglass2::WaitWindow> wait_;
    outputs::Feedback feedback_; // the workbooks' wait window and outcome
    bool loading_ = false;
};

} // namespace quantityui
