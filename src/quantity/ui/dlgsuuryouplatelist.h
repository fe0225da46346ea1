#pragma once
// "プレート規格の参照" (`DlgSuuryouPlateList`): the plate kinds of the chosen method and, for
// the kind chosen, the plate side and thickness of each tendon; "代入" hands both of the
// active row back. Its rules are quantity::PlateList.
#include "quantity/tendonmaster.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class SpreadGrid;

namespace quantityui {

class DlgSuuryouPlateList : public QDialog {
    Q_OBJECT
public:
    explicit DlgSuuryouPlateList(quantity::ReferenceArgs args, QWidget* parent = nullptr);
    ~DlgSuuryouPlateList() override;

    // Shows the dialog modally: -1 after "代入" with the outputs set, 0 otherwise.
    static int16_t ShowForm(quantity::ReferenceArgs args, int32_t& plateSide, int32_t& plateThick,
                            QWidget* parent = nullptr);

    quantity::PlateList& model() { return *model_; }

    QLabel* LblKouhou;
    QLabel* LblPlateType;
    QComboBox* CmbPlateType;
    SpreadGrid* SprdKikaku;
    QPushButton* CmdDainyuu;
    QPushButton* CmdCancel;

private:
    std::unique_ptr<quantity::PlateList> model_;
};

} // namespace quantityui
