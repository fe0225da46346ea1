#pragma once
// "数量計算の条件" (`frmSuuryouJyouken`): the modal window of the quantity conditions. It shows
// a quantity::SuuryouForm and hands every user action to the form's operations, then shows
// the form again; nothing of the conditions is decided here. While it is open its timer
// receives the CAD program's quantity data (quantity::MailslotReceiver).
#include "quantity/mailslot.h"
#include "quantity/suuryouform.h"

#include <QDialog>

#include <array>
#include <memory>

class Design;
class NumberBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class SpreadGrid;

namespace quantityui {

class frmSuuryouJyouken : public QDialog {
    Q_OBJECT
public:
    explicit frmSuuryouJyouken(Design& d, QWidget* owner = nullptr,
                               quantity::MailslotOptions slotOptions = {});
    ~frmSuuryouJyouken() override;

    // Opens the window modally on the conditions `data`; on a commit `data` is made to refer
    // to the window's working copy.
    void ShowForm(std::shared_ptr<CDataSuuryouJyouken>& data);
    // The steps of ShowForm around the modal loop, for callers that show the window
    // themselves: Form_Load on a copy of `data`, and Form_Unload with the commit.
    void Form_Load(const CDataSuuryouJyouken& data);
    void Form_Unload(std::shared_ptr<CDataSuuryouJyouken>& data);

    quantity::SuuryouForm& form() { return form_; }
    // Shows the form's state in every control.
    void refresh();
    // One tick of the receipt timer (the timer calls it every 100 ms).
    void timerTick();
    // The receiver of the CAD program's data (null before the first tick).
    quantity::MailslotReceiver* receiver() const { return mailslot_.get(); }

    // The controls, by the names the window's behaviour uses.
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QComboBox* CmbKouzai;
    QComboBox* CmbKouhouName;
    QComboBox* CmbKikaku;
    QComboBox* CmbYobina;
    QCheckBox* ChkBousyoku;
    QLabel* LblBousyoku;
    std::array<NumberBox*, quantity::kBoxCount> boxes{};
    QPushButton* CmdYotyou;
    QPushButton* CmdFai;
    QPushButton* CmdSankou;
    std::array<QLabel*, 2> LblPlateH{};
    std::array<QLabel*, 2> LblPlateThick{};
    QFrame* FrameSEEE;
    QFrame* FrameSSL;
    QFrame* FrameKTB;
    QFrame* FrameRSI;
    QFrame* FrameSSLMP;
    QFrame* FrameKusabi;
    std::array<QRadioButton*, 2> OptSEEE{};
    QComboBox* CmbHanryokuType;
    QComboBox* CmbInjectionPipe;
    QComboBox* CmbSakukouType;
    // Why the drilling method differs from the cost settings': a mark beside 削孔方式 and the
    // note it refers to, beside the frame; hidden when it does not differ.
    QLabel* LblSakukouMark;
    QLabel* LblSakukouNote;
    QComboBox* CmbKumitate;
    QComboBox* CmbTeityaku;
    QComboBox* CmbKakudoDaiza;
    QCheckBox* ChkIsetu;
    QCheckBox* ChkAshiba;
    QLabel* LblIsetu;
    QLabel* LblAshiba;
    QPushButton* DkFBtnLoss;
    QPushButton* DkFBtnIsetu;
    QPushButton* DkFBtnSuuryou;
    QLabel* LblSouHonsuu;
    SpreadGrid* SprdAnchorInf;
    QPushButton* CmbSetAncName;
    std::array<QPushButton*, 2> CmdSort{};
    QPushButton* Command6;
    std::array<QPushButton*, 2> CmdUpDown{};
    QPushButton* CmdNew;
    QPushButton* CmdAdd;
    QPushButton* CmdDelete;
    QPushButton* DkFlatBtnSuuryouWeb;
    QPushButton* CmdMakeSuuryouList;
    QPushButton* CmdAllClear;
    QPlainTextEdit* txtMessage;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;
    QTimer* Timer1;
    QMenu* PopupSousa;

    // "数量計算について": the manual's page on quantity calculation is not part of this program,
    // and the button says so, as the help menu's web entries do.
    static QString NoManualPageMessage();

private:
    NumberBox*& box(quantity::Box b) { return boxes[static_cast<size_t>(b)]; }
    void buildFrame1();
    void buildFrame2();
    void buildFrame3();
    void buildButtons();
    void connectControls();
    void setupGrid();
    void refreshLists();
    void refreshBoxes();
    void refreshGrid();
    // The grid's active cell and block into the form.
    void takeSelection();
    // Runs an operation of the form on the grid's current selection, then shows the form.
    template <class Op>
    void act(Op op);
    void gridChanged(int col, int row);
    void gridKeyDown(int keyCode);
    void gridRightClicked();
    void cadFileReceived(const QString& path);

    quantity::SuuryouForm form_;
    quantity::MailslotOptions slotOptions_;
    std::unique_ptr<quantity::MailslotReceiver> mailslot_;
    bool refreshing_ = false;
};

} // namespace quantityui
