/*
 * Two modal dialogs built in code: one takes a circle's centre and radius, the other lists the
 * arcs between neighbouring crossings for one to be chosen. The static ShowForm of each class is
 * the way in: it makes the dialog, fills it with load, moves it to the given place and runs it
 * with exec. The caller's variables are written after OK alone, so a cancelled dialog leaves them
 * as they were.
 */
#include "section/ui/circleslipdialog.h"

#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace sectionui {

namespace {

void dialogLook(QDialog* d, const QString& caption)
{
    d->setWindowTitle(caption);
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    d->setModal(true);
}

// Creates both buttons as children of `d` and hands them back through the references; the caller
// still has to connect them. Auto-default is off so that Enter pressed in a box does not press OK.
QHBoxLayout* buttonRow(QDialog* d, QPushButton*& ok, QPushButton*& cancel)
{
    ok = new QPushButton(QStringLiteral("OK"), d);
    cancel = new QPushButton(QStringLiteral("キャンセル"), d);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// Sheet columns: left end X, Y; right end X, Y.
constexpr int kListCols = 4;

} // namespace

// ---- frmTanenko -------------------------------------------------------------------------------

frmTanenko::frmTanenko(QWidget* parent) : QDialog(parent)
{
    dialogLook(this, QStringLiteral("単円弧の設定"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(QStringLiteral("単円弧の中心座標と半径から"), this));
    top->addWidget(new QLabel(QStringLiteral("すべり面座標を算出します。"), this));
    auto* frame = new QGroupBox(QStringLiteral("単円弧の中心座標"), this);
    auto* grid = new QGridLayout(frame);
    const QString captions[3] = {QStringLiteral("中心　Ｘ"), QStringLiteral("中心　Ｙ"), QStringLiteral("半径　Ｒ")};
    for (int i = 0; i < 3; ++i) {
        auto* box = new NumberBox(frame);
        box->setDisplayFormat(QStringLiteral("###0.000"));
        box->setRange(-9999, 9999);
        connect(box, &NumberBox::keyDown, this,
                [box](int key, int) { CommonEvent::imNumberKeyDown(*box, static_cast<int16_t>(key)); });
        imNumber1[static_cast<size_t>(i)] = box;
        grid->addWidget(new QLabel(captions[i], frame), i, 0);
        grid->addWidget(box, i, 1);
        grid->addWidget(new QLabel(QStringLiteral("（m）"), frame), i, 2);
    }
    top->addWidget(frame);
    top->addLayout(buttonRow(this, CmdOK, CmdCancel));
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTanenko::load(double X, double y, double R)
{
    const double v[3] = {X, y, R};
    for (size_t i = 0; i < 3; ++i) {
        // An unset value shows as an empty box, and boxValue turns an empty box back into the
        // unset value, so it survives the round trip.
        if (vb::isUnset(v[i]))
            imNumber1[i]->clear();
        else
            imNumber1[i]->setValue(v[i]);
    }
}

double frmTanenko::boxValue(int index) const
{
    // 0 is X, 1 is Y and 2 is R; at() throws for an index outside the three boxes.
    const NumberBox* box = imNumber1.at(static_cast<size_t>(index));
    return box->isEmpty() ? vb::kUnsetDouble : box->value();
}

int16_t frmTanenko::ShowForm(float Ftop, float FLeft, double& X, double& y, double& R, QWidget* parent)
{
    frmTanenko dlg(parent);
    dlg.load(X, y, R);
    // Ftop comes first in the parameters, but move takes the left edge first. Both are rounded to
    // whole twips before px converts them.
    dlg.move(px(static_cast<int>(std::lround(FLeft))), px(static_cast<int>(std::lround(Ftop))));
    // The window's close box counts as Cancel.
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    X = dlg.boxValue(0);
    y = dlg.boxValue(1);
    R = dlg.boxValue(2);
    return -1;
}

// ---- frmTanenkoList ---------------------------------------------------------------------------

frmTanenkoList::frmTanenkoList(QWidget* parent) : QDialog(parent)
{
    dialogLook(this, QStringLiteral("円弧の選択"));
    auto* top = new QVBoxLayout(this);
    SprdSuberi = new SpreadGrid(this);
    CommonControl::SetSpreadStyle(*SprdSuberi);
    SprdSuberi->setMaxCols(kListCols);
    SprdSuberi->setMaxRows(0);
    // Two heading rows: the first holds two titles spanning two columns each, the second X over
    // the odd columns and Y over the even ones.
    SprdSuberi->setColHeaderRows(2);
    SprdSuberi->setHeaderText(1, 1, QStringLiteral("左端座標"));
    SprdSuberi->setHeaderSpan(1, 1, 2, 1);
    SprdSuberi->setHeaderText(3, 1, QStringLiteral("右端座標"));
    SprdSuberi->setHeaderSpan(3, 1, 2, 1);
    for (int col = 1; col <= kListCols; ++col) {
        SprdSuberi->setHeaderText(col, 2, col % 2 == 1 ? QStringLiteral("X座標(m)") : QStringLiteral("Y座標(m)"));
        SprdSuberi->setColWidth(col, 10);
    }
    SprdSuberi->setAllowBlockSelection(false);
    top->addWidget(SprdSuberi);
    top->addLayout(buttonRow(this, CmdOK, CmdCancel));
    connect(CmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTanenkoList::load(const QList<double>& X, const QList<double>& Y)
{
    // Lists of different length are cut to the shorter one. Two neighbouring crossings bound an
    // arc, so 4 crossings give 3 rows; for empty lists max turns -1 into 0 rows.
    const int n = static_cast<int>(std::min(X.size(), Y.size()));
    const int rows = std::max(0, n - 1);
    SprdSuberi->setMaxRows(rows);
    SprdSuberi->setCellType(-1, -1, spread::TypeStaticText);
    SprdSuberi->setHAlign(-1, -1, spread::HAlignRight);
    for (int r = 1; r <= rows; ++r) {
        SprdSuberi->setText(0, r, QStringLiteral("円弧") + QString::number(r));
        // Rows count from 1 and the lists from 0: row 2 runs from X[1], Y[1] to X[2], Y[2].
        const double v[kListCols] = {X[r - 1], Y[r - 1], X[r], Y[r]};
        for (int col = 1; col <= kListCols; ++col)
            SprdSuberi->setText(col, r, vb::Format(v[col - 1], QStringLiteral("0.000")));
    }
    // Row 1 starts as the active one, so that OK without a click still names an arc.
    if (rows > 0)
        SprdSuberi->setActiveCell(1, 1);
    SprdSuberi->setMinimumSize(SprdSuberi->contentSize(std::min(rows, 10)));
}

int16_t frmTanenkoList::ShowForm(float Ftop, float FLeft, const QList<double>& retSuberiListX,
                                 const QList<double>& retSuberiListY, int16_t& retIndex, QWidget* parent)
{
    frmTanenkoList dlg(parent);
    dlg.load(retSuberiListX, retSuberiListY);
    dlg.move(px(static_cast<int>(std::lround(FLeft))), px(static_cast<int>(std::lround(Ftop))));
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    // The row counts from 1: retIndex r stands for the arc from list entry r - 1 to entry r.
    retIndex = static_cast<int16_t>(dlg.SprdSuberi->activeRow());
    return -1;
}

} // namespace sectionui
