#pragma once
// The explanation dialogs beside the settings of the conditions window, of the main window's
// required restraining force and of the slope-range window, and the program overview. Each is
// a modal window of texts and our own figures with one "閉じる" button; none reads or changes
// any data.
#include <QDialog>
#include <QString>

#include <memory>

namespace condui {

enum class Explanation {
    HosokuKakudo,        // "すべり面勾配について"
    PriorityTa,          // "配置方法について" (the help page of the placement methods)
    NoneHaichi,          // "反力体の配置判定を無視する場合について"
    AncToritukekaku,     // "反力体とアンカー取付角(δ)について"
    TdLimit,             // "設計アンカー力の制限について"
    HosokuDlg,           // "必要抑止力について"
    HosokuJyogaikukan,   // "除外区間と制限区間の違いについて"
    HaitiLen,            // "鉄筋の配置長"
    SounyuYotyou,        // "定着地盤の挿入余裕長について"
    Gaiyou,              // "プログラム概要"
};

// The dialog of an explanation (not shown); its object name is the window's name.
std::unique_ptr<QDialog> MakeExplanation(Explanation kind, QWidget* owner = nullptr);
// Shows it modally, centred on the owner.
void ShowExplanation(Explanation kind, QWidget* owner);

// `frmHosokuDlg.ShowForm`: "必要抑止力について" at the given top and left (twips, 15 a pixel).
void frmHosokuDlg_ShowForm(QWidget* owner, float& top, float& left);
// `DlgSounyuYotyou.ShowForm`.
void DlgSounyuYotyou_ShowForm(QWidget* owner);
// The program overview `DlgGaiyou` of the main window's help menu.
void DlgGaiyou_Show(QWidget* owner);
// The slope-range window's button "除外区間と制限区間について".
void frmHosokuJyogaikukan_Show(QWidget* owner);

// The help page that "配置方法について" shows: the program folder's "Help/Haichi.mht".
QString PriorityHelpPath();

} // namespace condui
