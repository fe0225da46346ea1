/*
 * Lets the user pick a tensioning surplus length from one grid. The constructor loads the model,
 * shows its labels and rows, and then passes moves of the active cell on to it. "代入" asks the
 * model to take the active row, and ShowForm reads the length and the result from the model after
 * the modal loop.
 */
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
    SprdKikaku = kikakuGrid(this, 180, 750, 5040, 4200, {4, 16, 10}, 34);
    CmdDainyuu = button(this, QStringLiteral("代入"), "CmdDainyuu", 2520, 5160, 1215, 375);
    CmdDainyuu->setDefault(true); // Enter on the chosen row takes it
    CmdCancel = button(this, QStringLiteral("キャンセル"), "CmdCancel", 3960, 5160, 1215, 375);

    // The labels and the grid are filled from the model whatever Load reports, so the dialog opens
    // in either case.
    model_->Load();
    LblKouhou->setText(model_->LblKouhou);
    LblKikaku->setText(model_->LblKikaku);
    fillGrid(*SprdKikaku, model_->SprdKikaku);
    followActiveCell(this, *SprdKikaku, model_->activeCol, model_->activeRow,
                     [this](int col, int row) { model_->SetActiveCell(col, row); });
    connect(CmdDainyuu, &QPushButton::clicked, this, [this] {
        // The dialog closes only if the model accepts the row; otherwise it stays open for another
        // choice.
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
    // The model's own result is returned, which keeps the -1 or 0 of the header apart from
    // QDialog's codes.
    return d.model().result;
}

} // namespace quantityui
