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
    SprdKikaku = new SpreadGrid(this);
    SprdKikaku->setObjectName(QStringLiteral("SprdKikaku"));
    SprdKikaku->setGeometry(px(180), px(960), px(6240), px(4260));
    CommonControl::SetSpreadStyle(*SprdKikaku);
    SprdKikaku->setMaxCols(3);
    SprdKikaku->setColWidth(0, 4);
    SprdKikaku->setColWidth(1, 16);
    SprdKikaku->setColWidth(2, 13);
    SprdKikaku->setColWidth(3, 13);
    SprdKikaku->setHeaderRowHeight(1, 34);
    SprdKikaku->setLock(-1, -1, true);
    CmdDainyuu = button(this, QStringLiteral("代入"), "CmdDainyuu", 3720, 5430, 1215, 375);
    CmdCancel = button(this, QStringLiteral("キャンセル"), "CmdCancel", 5160, 5430, 1215, 375);

    if (model_->Load()) {
        for (int i = 0; i < model_->CmbPlateType.count(); ++i)
            CmbPlateType->addItem(model_->CmbPlateType.items[i], model_->CmbPlateType.itemData[i]);
        CmbPlateType->setCurrentIndex(model_->CmbPlateType.listIndex);
    }
    LblKouhou->setText(model_->LblKouhou);
    fillGrid(*SprdKikaku, model_->SprdKikaku);
    if (model_->activeRow > 0)
        SprdKikaku->setActiveCell(model_->activeCol, model_->activeRow);

    connect(CmbPlateType, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        model_->CmbPlateTypeClick(index);
        fillGrid(*SprdKikaku, model_->SprdKikaku);
    });
    // The cell the engineer moves to; none until then when no row was preselected.
    connect(SprdKikaku->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid())
                    model_->SetActiveCell(current.column() + 1, current.row() + 1);
            });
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
    return d.model().result;
}

} // namespace quantityui
