/*
 * Lets the user pick a drilling diameter from either of two grids or type one into the number box.
 * Moves of the active cell in both grids go to the model's LeaveCell, and the box is then
 * refreshed from the model. Typed text takes the opposite way and reaches the model only when "代入"
 * is pressed. ShowForm reads the diameter and the result from the model after the modal loop.
 */
#include "quantity/ui/dlgsuuryousakukoukeilist.h"

#include "quantity/ui/refdlgkit.h"

#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>

namespace quantityui {

using namespace refkit;

DlgSuuryouSakukoukeiList::DlgSuuryouSakukoukeiList(quantity::ReferenceArgs args, QWidget* parent)
    : QDialog(parent), model_(std::make_unique<quantity::SakukoukeiList>(std::move(args)))
{
    setupDialog(this, QStringLiteral("削孔径の参照"), 8400, 6900);
    LblKouhou = label(this, QString(), 180, 120, 7800, 255);
    LblKikaku = label(this, QString(), 180, 420, 7800, 255);

    SprdKikaku = kikakuGrid(this, 180, 750, 8040, 3150, {4, 12, 9, 9, 9, 9, 9}, 52);

    LblSankou[0] = label(this, QStringLiteral("【参考】"), 180, 4020, 900, 255);
    LblSankou[1] = label(this, QStringLiteral("積算基準で用いられる主な削孔径"), 1140, 4020, 4200, 255);
    SprdFai = new SpreadGrid(this);
    SprdFai->setObjectName(QStringLiteral("SprdFai"));
    SprdFai->setGeometry(px(180), px(4320), px(8040), px(690));
    CommonControl::SetSpreadStyle(*SprdFai);
    SprdFai->setMaxCols(5);
    SprdFai->setMaxRows(1);
    SprdFai->setColHeadersShown(false);
    SprdFai->setColWidth(0, 12);
    // Column -1 and row -1 address the whole grid, so these reference values cannot be overwritten
    // by typing.
    SprdFai->setLock(-1, -1, true);

    LblFai[0] = label(this, QStringLiteral("削孔径 ："), 180, 5250, 900, 255);
    imNFai = new NumberBox(this);
    imNFai->setObjectName(QStringLiteral("imNFai"));
    imNFai->setGeometry(px(1140), px(5190), px(900), px(330));
    imNFai->setDisplayFormat(QStringLiteral("##0"));
    // The upper limit matches the three digits that the pattern "##0" can show.
    imNFai->setRange(0, 999);
    imNFai->setAccessibleName(QStringLiteral("削孔径"));
    LblFai[1] = label(this, QStringLiteral("(mm)"), 2100, 5250, 600, 255);

    CmdDainyuu = button(this, QStringLiteral("代入"), "CmdDainyuu", 5460, 6330, 1215, 375);
    CmdDainyuu->setDefault(true); // Enter on the chosen row takes it
    CmdCancel = button(this, QStringLiteral("キャンセル"), "CmdCancel", 6900, 6330, 1215, 375);

    if (model_->Load()) {
        fillGrid(*SprdKikaku, model_->SprdKikaku);
        // fillGrid has just written row 1 like the other rows. Its columns 2 to 6 become check
        // boxes here, so the type is set first and the model's text is then written again into the
        // new cell type.
        for (int c = 2; c <= 6; ++c) {
            SprdKikaku->setCellType(c, 1, spread::TypeCheckBox);
            SprdKikaku->setText(c, 1, model_->SprdKikaku.text(c, 1));
            SprdKikaku->setBackColor(c, 1, 16252640);
        }
    }
    fillGrid(*SprdFai, model_->SprdFai);
    showModel();
    // A column below 1 means that the model has no active cell, and the grid is left as it is. The
    // signals are connected further down, so this first placement is not reported to LeaveCell.
    if (model_->activeCol >= 1)
        SprdKikaku->setActiveCell(model_->activeCol, model_->activeRow);

    // Every move of the active cell, the first click into a grid included.
    auto follow = [this](SpreadGrid* grid, quantity::SakukoukeiList::Grid which) {
        connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, which](const QModelIndex& current, const QModelIndex& previous) {
                    if (!current.isValid())
                        return;
                    // Qt counts from 0 and the model from 1: index column 2, row 0 is reported as
                    // column 3, row 1. With no previous cell, as on the first click into a grid,
                    // the old position is -1, -1.
                    const int oldCol = previous.isValid() ? previous.column() + 1 : -1;
                    const int oldRow = previous.isValid() ? previous.row() + 1 : -1;
                    model_->LeaveCell(which, oldCol, oldRow, current.column() + 1, current.row() + 1);
                    // The box shows the model's text again after each move, so digits typed but
                    // not yet taken over are replaced.
                    imNFai->setText(model_->imNFai);
                });
    };
    follow(SprdKikaku, quantity::SakukoukeiList::Grid::Kikaku);
    follow(SprdFai, quantity::SakukoukeiList::Grid::Fai);
    connect(CmdDainyuu, &QPushButton::clicked, this, [this] {
        // The typed diameter must be in the model before Dainyuu runs, because no other handler
        // copies it there.
        model_->imNFai = imNFai->text();
        if (model_->Dainyuu())
            accept();
    });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

DlgSuuryouSakukoukeiList::~DlgSuuryouSakukoukeiList() = default;

void DlgSuuryouSakukoukeiList::showModel()
{
    LblKouhou->setText(model_->LblKouhou);
    LblKikaku->setText(model_->LblKikaku);
    imNFai->setText(model_->imNFai);
}

int16_t DlgSuuryouSakukoukeiList::ShowForm(quantity::ReferenceArgs args, int32_t& diameter, QWidget* parent)
{
    diameter = 0;
    DlgSuuryouSakukoukeiList d(std::move(args), parent);
    centre(&d);
    d.exec();
    diameter = d.model().diameter;
    return d.model().result;
}

} // namespace quantityui
