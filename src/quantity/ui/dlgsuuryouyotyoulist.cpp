#include "quantity/ui/dlgsuuryouyotyoulist.h"

#include "quantity/ui/refdlgkit.h"

#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

namespace quantityui {

using namespace refkit;

DlgSuuryouYotyouList::DlgSuuryouYotyouList(quantity::ReferenceArgs args, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<quantity::YotyouList>(std::move(args)))
{
    setupDialog(this, QStringLiteral("緊張余長の参照"), 5400, 5700);
    LblKouhou = label(this, QString(), 180, 120, 4900, 255);
    LblKikaku = label(this, QString(), 180, 420, 4900, 255);
    SprdKikaku = new SpreadGrid(this);
    SprdKikaku->setObjectName(QStringLiteral("SprdKikaku"));
    SprdKikaku->setGeometry(px(180), px(750), px(5040), px(4200));
    CommonControl::SetSpreadStyle(*SprdKikaku);
    SprdKikaku->setMaxCols(2);
    SprdKikaku->setColWidth(0, 4);
    SprdKikaku->setColWidth(1, 16);
    SprdKikaku->setColWidth(2, 10);
    SprdKikaku->setHeaderRowHeight(1, 34);
    SprdKikaku->setLock(-1, -1, true);
    CmdDainyuu = button(this, QStringLiteral("代入"), "CmdDainyuu", 2520, 5160, 1215, 375);
    CmdCancel = button(this, QStringLiteral("キャンセル"), "CmdCancel", 3960, 5160, 1215, 375);

    model_->Load();
    LblKouhou->setText(model_->LblKouhou);
    LblKikaku->setText(model_->LblKikaku);
    fillGrid(*SprdKikaku, model_->SprdKikaku);
    if (model_->activeRow > 0)
        SprdKikaku->setActiveCell(model_->activeCol, model_->activeRow);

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

DlgSuuryouYotyouList::~DlgSuuryouYotyouList() = default;

int16_t DlgSuuryouYotyouList::ShowForm(quantity::ReferenceArgs args, int32_t& surplusMm, QWidget* parent)
{
    surplusMm = 0;
    DlgSuuryouYotyouList d(std::move(args), parent);
    centre(&d);
    d.exec();
    surplusMm = d.model().surplusMm;
    return d.model().result;
}

} // namespace quantityui
