#pragma once
// "自動計算結果" (`frmKekka`): the result list of the automatic design in its three grids side by
// side — the list `SpreadBaseList`, the mirror `SpreadKekka` and the totals `SpreadTotal` —
// scrolling together, with the one ticked row and its highlight, the labels above them, the
// sort, the clipboard copy, the list workbook, the explanations and the buttons that hand the
// ticked pattern on through a results::KekkaHost. What the grids show, and what every click
// does to them, is the results::KekkaForm's; the window copies it onto its controls.
//
// The window is as wide as it was designed and never narrower or wider; it may be made taller
// (the grids grow, the controls below them move down), never lower than designed. While an
// output runs the window is busy: it refuses to close and its frame, "アンカー設定へ（詳細計算）",
// "数量計算（アンカー工）" and "閉じる" are disabled. Enter presses nothing.
#include "results/kekkaform.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class Design;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SpreadGrid;

namespace results {
class KekkaHost;
class ResultGrid;
}

namespace resultsui {

class frmKekka : public QDialog {
    Q_OBJECT
public:
    // `host` may be null: the hand-over and output buttons then do nothing.
    frmKekka(Design& d, results::KekkaHost* host, QWidget* owner = nullptr);
    ~frmKekka() override;

    // Loads (isCalc true right after a completed search), centres the window on its owner and
    // shows it modally; returns once it is closed.
    void ShowForm(bool isCalc);
    // The load alone (ShowForm runs it first): the logic's load, then the controls.
    void Form_Load(bool isCalc);
    // Unloads the window without the close button's hand-over (also while busy).
    void Unload();

    results::KekkaForm& form() { return form_; }
    // The window height (twips) kept between openings; null keeps none.
    void setHeightStore(int32_t* heightTwips) { heightStore_ = heightTwips; }

    // The ticked row kept between openings of the window, by whoever opens it: read on the
    // load, written whenever the tick moves; null keeps none (the list opens on row 0).
    void setCheckedRowStore(int16_t* row) { checkedRowStore_ = row; }

    // The controls, by the names the window's behaviour uses.
    QFrame* Frame;
    QLabel* LblPr;
    QFrame* FrameTdLimit;
    QLabel* LblTdLimit;
    QLineEdit* LblFrameName;
    QPushButton* CmdNijiList;
    QPushButton* CmdExcelSelf;
    QPushButton* CmdCopy;
    QPushButton* CmdSort;
    QPushButton* DkFlatBtn1;
    QPushButton* DkFlatBtn2;
    SpreadGrid* SpreadBaseList;
    SpreadGrid* SpreadKekka;
    SpreadGrid* SpreadTotal;
    QLabel* LblGenbaComment;
    std::array<QLabel*, 2> LblBikou{};
    QFrame* FrameEsty;
    QLabel* LblTitleEsty;
    std::array<QPushButton*, 3> CmdGaisan{};
    QPushButton* DkFlatBtnIjikanri;
    QFrame* ShapeIchiran;
    QLabel* LblIchiran;
    std::array<QRadioButton*, 2> OptIchiranType{};
    QPushButton* CmdIchiranPrinter;
    QPushButton* CmdIchiranPreview;
    QPushButton* CmdIchiranWord;
    QFrame* FrameButtons;
    std::array<QPushButton*, 3> CmdAncJyouken{};
    std::array<QPushButton*, 3> CmdAnchorReport{};
    QPushButton* CmdHanryokutai;
    QPushButton* CmdSettingAnchor;
    QPushButton* CmdAncSuuryouList;
    QPushButton* CmdHikakuTable;
    QPushButton* CmdClose;

    // The designed size (twips, frame included).
    static constexpr int kDesignWidth = 15495;
    static constexpr int kDesignHeight = 9315;

    // The buttons' work, as a click runs it.
    void CmdSort_Click();
    void CmdCopy_Click();
    void CmdExcelSelf_Click();
    void CmdClose_Click();

public slots:
    void reject() override;
    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void buildControls();
    void connectButtons();
    void showLabels();
    void showGrids();
    void showGrid(SpreadGrid& grid, const results::ResultGrid& model);
    void fitWidths(SpreadGrid& grid, const results::ResultGrid& model);
    // The check boxes, colours and active rows of the grids as the logic holds them.
    void showSelection();
    void showBusy();
    void placeControls();
    void onCheckChanged(int col, int row);
    void onTopLeft(SpreadGrid* grid, int newTop);
    // Runs a host call (nothing without a host), then shows what it changed.
    void forward(const std::function<void(results::KekkaHost&)>& call);
    void keepHeight();
    void keepCheckedRow();

    Design& d_;
    results::KekkaHost* host_;
    results::KekkaForm form_;
    int32_t* heightStore_ = nullptr;
    int16_t* checkedRowStore_ = nullptr;
    bool waitCursor_ = false;
    bool scrolling_ = false;
};

} // namespace resultsui
