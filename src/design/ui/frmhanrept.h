#pragma once
// "反力体設置範囲別詳細" (`frmHanRept`): the reaction bodies of one pattern of the automatic design,
// range by range, with their approximate costs and a total row. One range is chosen with a
// check box; the buttons print or write the list, print the engine's reaction-body report of
// the chosen range, or hand the range over to the detailed reaction-body design. A display
// window without OK: ShowForm always returns 0.
//
// What lies above the design layer (the print preview, the Word output, the other windows)
// is reached through a hanrept::HanReptHost; the values the results window prepares come in a
// hanrept::DetailSource.
#include "design/hanrept.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class Design;
class NumberBox;
class QFrame;
class QLabel;
class QPushButton;
class SpreadGrid;

namespace designui {

class frmHanRept : public QDialog {
    Q_OBJECT
public:
    frmHanRept(Design& d, hanrept::DetailSource& source, hanrept::HanReptHost& host, QWidget* owner = nullptr);
    ~frmHanRept() override;

    // Opens the window modally on pattern p (numbered from 1) and returns 0 once it is closed.
    int16_t ShowForm(int16_t pattern);
    // Form_Load on pattern p (ShowForm runs it before the window shows).
    void Form_Load(int16_t pattern);

    hanrept::Detail& logic() { return logic_; }
    // The program's adoption flags, set to -1 (the second) by the hand-over.
    void setSaiyouFlag(std::array<int16_t, 2>* flags) { logic_.SaiyouFlag = flags; }

    // The controls, by the names the window's behaviour uses.
    QFrame* Frame1;
    NumberBox* imNumber1;
    NumberBox* imNumber2;
    NumberBox* imNumber3;
    NumberBox* imNumber4;
    std::array<QLabel*, 2> LblToritukekaku{};
    NumberBox* imNToritukekaku;
    QLabel* LblSemiSquer45do;
    SpreadGrid* sprdList;
    QFrame* FrameButton;
    QPushButton* Command4;
    QPushButton* CmdWordOut;
    std::array<QPushButton*, 2> CmdPrint{};
    QPushButton* CmdHanReportOut;
    QPushButton* CmdClose;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CmdPrint_Click(int index);
    void CmdWordOut_Click();
    void CmdHanReportOut_Click();
    void Command4_Click();
    void sprdList_ButtonClicked(int col, int row, int buttonDown);
    void SetBusy(int16_t flag);
    void SetButtonsEnabled(int16_t flag);
    void showGrid();
    void showChecks();

    hanrept::HanReptHost& host_;
    hanrept::Detail logic_;
    bool waitCursor_ = false;
};

} // namespace designui
