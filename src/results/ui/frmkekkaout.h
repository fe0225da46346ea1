#pragma once
// The explanations of the status texts of the result list: "アンカーのエラーメッセージについて"
// (frmKekkaOUT) and "反力体のエラーメッセージについて" (frmKekkaOUT2), each modal on its owner.
// Each case shows its number, its status text in square brackets (dark red, bold), what the
// text means and, for most cases, one of our own small drawings; the reaction-body dialog adds
// the check items of the cast-in-place products as a read-only table. Neither dialog reads or
// changes any data.
#include <QPixmap>
#include <QSize>

#include <memory>

class QDialog;
class QWidget;

namespace resultsui {

// Shows the dialog modally, centred on the owner's window; one instance at a time (a second
// call while it is open brings it to the front).
void ShowKekkaOUT(QWidget* owner);
void ShowKekkaOUT2(QWidget* owner);

// The dialogs themselves, not shown. Object names: the status texts "Status<n>" and the
// numbers "Number<n>" (n the case from 1), the explanations "Explain<n>_<k>", the pictures
// "Picture<n>", the formula "Formula", the table "Sprd", the button "OKButton".
std::unique_ptr<QDialog> MakeKekkaOUT(QWidget* owner = nullptr);
std::unique_ptr<QDialog> MakeKekkaOUT2(QWidget* owner = nullptr);

// The drawings of the cases.
enum class StatusPicture {
    NotPlaceable1,   // the anchor misses the slip surface
    NotPlaceable2,   // the rows do not fit on the slope range
    NoTendon,        // the design force exceeds every tendon
    LaOutOfRange,    // the bond length beyond its limit
    NoOverhang,      // the reaction body reaches beyond the slope range
    NoPlaceableSpec, // bodies wider than the anchor spacing
    AngleOut,        // the attachment angle beyond its limit
};
QPixmap StatusPicturePixmap(StatusPicture picture, QSize size = QSize(200, 120));

} // namespace resultsui
