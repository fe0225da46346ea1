/*
 * Lets the user pick one plate size and returns its side and thickness. The constructor loads the
 * model, copies its lists into the combo box and the grid, and connects the signals last. After
 * that every choice goes to the model first, and the grid is refilled from it. ShowForm reads the
 * outputs from the model once the modal loop has ended, so the dialog object must still exist
 * then.
 */
#include "quantity/ui/dlgsuuryouplatelist.h"

#include "quantity/ui/refdlgkit.h"

#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

namespace quantityui {

using namespace refkit;

DlgSuuryouPlateList::DlgSuuryouPlateList(quantity::ReferenceArgs args, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<quantity::PlateList>(std::move(args)))
{
    setupDialog(this, QStringLiteral("プレート規格の参照"), 6600, 6000);
    LblKouhou = label(this, QString(), 180, 120, 6200, 255);
    LblPlateType = label(this, QStringLiteral("プレート種別　："), 180, 525, 1500, 255);
    CmbPlateType = new QComboBox(this);
    CmbPlateType->setObjectName(QStringLiteral("CmbPlateType"));
    CmbPlateType->setGeometry(px(1800), px(450), px(3000), px(360));
    SprdKikaku = kikakuGrid(this, 180, 960, 6240, 4260, {4, 16, 13, 13}, 34);
    CmdDainyuu = button(this, QStringLiteral("代入"), "CmdDainyuu", 3720, 5430, 1215, 375);
    CmdDainyuu->setDefault(true); // Enter on the chosen row takes it
    CmdCancel = button(this, QStringLiteral("キャンセル"), "CmdCancel", 5160, 5430, 1215, 375);

    if (model_->Load()) {
        for (int i = 0; i < model_->CmbPlateType.count(); ++i)
            CmbPlateType->addItem(model_->CmbPlateType.items[i], model_->CmbPlateType.itemData[i]);
        // addItem on an empty combo box already selects entry 0, so the model's own index has to
        // be set after the loop.
        CmbPlateType->setCurrentIndex(model_->CmbPlateType.listIndex);
    }
    LblKouhou->setText(model_->LblKouhou);
    fillGrid(*SprdKikaku, model_->SprdKikaku);
    // activated is raised by the user's choice and not by setCurrentIndex, so filling the list
    // above cannot run the model's reaction.
    connect(CmbPlateType, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        model_->CmbPlateTypeClick(index);
        fillGrid(*SprdKikaku, model_->SprdKikaku);
    });
    followActiveCell(this, *SprdKikaku, model_->activeCol, model_->activeRow,
                     [this](int col, int row) { model_->SetActiveCell(col, row); });
    // When Dainyuu returns false the dialog stays open and the user can choose again.
    connect(CmdDainyuu, &QPushButton::clicked, this, [this] {
        if (model_->Dainyuu())
            accept();
    });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

DlgSuuryouPlateList::~DlgSuuryouPlateList() = default;

int16_t DlgSuuryouPlateList::ShowForm(quantity::ReferenceArgs args, int32_t& plateSide, int32_t& plateThick,
                                      QWidget* parent)
{
    plateSide = 0;
    plateThick = 0;
    DlgSuuryouPlateList d(std::move(args), parent);
    centre(&d);
    d.exec();
    plateSide = d.model().plateSide;
    plateThick = d.model().plateThick;
    // This is the model's field and not QDialog::result(), whose accepted value would be 1 instead
    // of -1.
    return d.model().result;
}

} // namespace quantityui
