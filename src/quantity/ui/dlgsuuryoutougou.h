#pragma once
// The dialog "アンカータイプの統合" (`DlgSuuryouTougou`): the anchor types about to be merged
// and the merged row, confirmed with "統合" or cancelled. Its state is quantity::TougouDialog;
// the grids are never read back.
#include "quantity/tougoudialog.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class SpreadGrid;

namespace quantityui {

class DlgSuuryouTougou : public QDialog {
    Q_OBJECT
public:
    DlgSuuryouTougou(const QString& tendonText, const CDataAncTyouList& source, const CDataAncTyouList& merged,
                     QWidget* parent = nullptr);

    // -1 after "統合", 0 otherwise.
    int16_t result() const { return state_.result(); }

    // Shows the dialog modally: -1 after "統合", 0 after "キャンセル" or the close box. Neither
    // list is changed.
    static int16_t ShowForm(const QString& tendonText, const CDataAncTyouList& source,
                            const CDataAncTyouList& merged, QWidget* parent = nullptr);

    QLabel* Label1[3]; // (1) and (2); (0) is not used
    SpreadGrid* SprdList;
    QLabel* Label2;
    SpreadGrid* SprdAnchorInf;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    void setupGrid(SpreadGrid& grid, int32_t lockColor);
    void SetSpreadRow(SpreadGrid& grid, int row);
    void writeRow(SpreadGrid& grid, int row, const QStringList& texts);
    void fitToFont();

    quantity::TougouDialog state_;
};

} // namespace quantityui
