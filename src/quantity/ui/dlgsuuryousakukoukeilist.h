#pragma once
// "削孔径の参照" (`DlgSuuryouSakukoukeiList`): the drilling diameters of the chosen material's
// tendons by drilling type; "代入" hands the diameter in `imNFai` back. Its rules are
// quantity::SakukoukeiList.
#include "quantity/tendonmaster.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class NumberBox;
class SpreadGrid;

namespace quantityui {

class DlgSuuryouSakukoukeiList : public QDialog {
    Q_OBJECT
public:
    explicit DlgSuuryouSakukoukeiList(quantity::ReferenceArgs args, QWidget* parent = nullptr);
    ~DlgSuuryouSakukoukeiList() override;

    // Shows the dialog modally: -1 after "代入" with `diameter` set, 0 otherwise (diameter 0).
    static int16_t ShowForm(quantity::ReferenceArgs args, int32_t& diameter, QWidget* parent = nullptr);

    quantity::SakukoukeiList& model() { return *model_; }

    QLabel* LblKouhou;
    QLabel* LblKikaku;
    SpreadGrid* SprdKikaku;
    QLabel* LblSankou[2];
    SpreadGrid* SprdFai;
    QLabel* LblFai[2];
    NumberBox* imNFai;
    QPushButton* CmdDainyuu;
    QPushButton* CmdCancel;

private:
    void showModel();
    std::unique_ptr<quantity::SakukoukeiList> model_;
};

} // namespace quantityui
