#pragma once
// "配置のり面指定" (`Norimen_Select`): the ten slope ranges, one at a time — the two end
// points on the ground line, the ground-line kind, exclusions, start rule, restriction rule,
// maximum number of rows and memo. The window stays open beside the section drawing without
// blocking it: the section screen hands it the clicks on its view (`PickClick`), and the
// window reaches the section screen through a `ranges::RangePickHost`. It edits the working
// copy of the ranges and its own copy of the row limits and restriction fields; OK checks
// the ten ranges and commits them, Cancel restores the committed ends.
#include "model/design.h"
#include "ranges/norimenrecords.h"
#include "ranges/rangepick.h"
#include "ranges/rangepickhost.h"

#include <QDialog>

#include <array>
#include <cstdint>

class NumberBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class SpreadGrid;
class TextBox;

namespace ranges::ui {

class Norimen_Select : public QDialog {
    Q_OBJECT
public:
    Norimen_Select(Design& d, RangePickHost& host, QWidget* owner = nullptr);

    // Opens the window at a screen position in twips (a negative top becomes 0) on the
    // points of section line `CalcIndex` (the ground line, 0) and returns at once with
    // OkFlag, which is 0 then.
    int16_t ShowForm(int32_t PosLeft, int32_t PosTop, int16_t CalcIndex);
    // Slope length and gradient of range `NoriNo` into the sheet, the range drawn selected,
    // the effective length recomputed.
    void SetDataNorinaga(int16_t NoriNo);
    // Highlights point row NewRow (1 or 2) as the one the next pick sets.
    void SetPointBackColor(int32_t NewRow, int32_t OldRow);
    // A click on the section view while the window is open: world metres, already cut to
    // whole millimetres by the view. Sets the end of the active row and redraws.
    void PickClick(double x, double y);

    // -1 after a successful OK, else 0.
    int16_t okFlag() const { return OkFlag; }
    // The range being edited (list index of CmbNorimen).
    int currentRange() const;
    // The window's own copy of MaxAnc and the restriction fields.
    const RangeLimitSet& limits() const { return limits_; }

    // The controls, by the names the dialog's behaviour uses.
    QComboBox* CmbNorimen;
    QPushButton* CmdReplacement;
    QPushButton* CmdClear;
    SpreadGrid* vaSpread1;
    std::array<QRadioButton*, 2> OptNoriType{};
    QLabel* PicHani;
    QCheckBox* Check2;
    std::array<NumberBox*, 2> imNumber1{};
    NumberBox* imNNoriLen;
    TextBox* TxtMemo;
    std::array<QRadioButton*, 5> Option2{};
    std::array<NumberBox*, 5> imNPich{}; // boxes 1 to 4; element 0 unused
    std::array<QLabel*, 5> lblPichUnit{};
    QLabel* PicHaiti;
    QLabel* LblSeigenKukan;
    std::array<QRadioButton*, 3> OptAncEnd{};
    std::array<NumberBox*, 2> imNAncEndPich{};
    std::array<QLabel*, 2> lblAncEndUnit{};
    QLabel* LblposSame;
    NumberBox* imNMaxAnc;
    QPushButton* DkFlatBtnKaisetu;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;

signals:
    // The window was unloaded (OK, Cancel or its close box).
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildRangeFrame(QWidget* frame);
    void buildMethodFrame(QWidget* frame);
    void connectHandlers();
    void loadWindow();
    void unload();

    NorimenRange& work();
    void SelectRange(int slot);
    void FillRange(int slot);
    void ComputeNorinaga();
    void CalcYuukouNorinaga(int changedBox);
    void EnableJyogai(bool on);
    void CheckSeigenOption(int16_t rule);
    void SetLblSeigenKukan(int16_t rule);
    void SetLblposSame();
    void ShowHaitiOption(int k);
    void ShowAncEndOption(int k);
    void UpdatePicHani();
    void writeSheet();
    void readSheetPoints();
    void afterPick(int slot);

    void onCheck2(bool ticked);
    void onNoriType(int k);
    void onOption2(int k);
    void onPichLeave(int k);
    void onAncEnd(int k);
    void onAncEndLeave(int e);
    void onMaxAncLeave();
    void onSheetChanged(int col, int row);
    void onLeaveCell(int col, int row, int newCol, int newRow);
    void onClear();
    void onReplacement();
    void onOK();
    void onCancel();
    void onExplanation();

    Design& d_;
    RangePickHost& host_;
    int16_t OkFlag = 0;
    int16_t CalcIndex = 0;
    int PrevNoriNo = 0;
    bool IsFilling = false;
    bool loaded_ = false;
    RangeLimitSet limits_{};
    std::array<double, kNorimenSlots> Norinaga_{};
    RangeSnapshot snapshot_{};
    EndSheet sheet_;
    QButtonGroup* noriTypeGroup_;
    QButtonGroup* haitiGroup_;
    QButtonGroup* ancEndGroup_;
    std::array<QLabel*, 4> jyogaiLabels_{};
};

} // namespace ranges::ui
