#pragma once
// The explanations of the status texts of the result list: "アンカーのエラーメッセージについて"
// (frmKekkaOUT) and "反力体のエラーメッセージについて" (frmKekkaOUT2), each modal on its owner.
class QWidget;

namespace resultsui {

void ShowKekkaOUT(QWidget* owner);
void ShowKekkaOUT2(QWidget* owner);

} // namespace resultsui
