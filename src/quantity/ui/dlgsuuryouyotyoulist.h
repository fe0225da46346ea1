#pragma once
// "緊張余長の参照" (`DlgSuuryouYotyouList`): the tensioning surplus lengths of the chosen
// material's tendons; "代入" hands the length of the active row back (mm). Its rules are
// quantity::YotyouList.
#include "quantity/tendonmaster.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class SpreadGrid;

namespace quantityui {

class DlgSuuryouYotyouList : public QDialog {
    Q_OBJECT
public:
    explicit DlgSuuryouYotyouList(quantity::ReferenceArgs args, QWidget* parent = nullptr);
    ~DlgSuuryouYotyouList() override;

    // Shows the dialog modally: -1 after "代入" with `surplusMm` set, 0 otherwise.
    static int16_t ShowForm(quantity::ReferenceArgs args, int32_t& surplusMm, QWidget* parent = nullptr);

    quantity::YotyouList& model() { return *model_; }

    QLabel* LblKouhou;
    QLabel* LblKikaku;
    SpreadGrid* SprdKikaku;
    QPushButton* CmdDainyuu;
    QPushButton* CmdCancel;

private:
    std::unique_ptr<quantity::YotyouList> model_;
};

} // namespace quantityui
