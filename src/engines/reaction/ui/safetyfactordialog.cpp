#include "engines/reaction/ui/safetyfactordialog.h"

#include "engines/reaction/settingsmodel.h"
#include "engines/reaction/ui/gammagrid.h"
#include "platform/widgets/screenkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Pavek16::ui {

SafetyFactorDialog::SafetyFactorDialog(GammaKeisuu& factors, QWidget* parent)
    : QDialog(parent), factors_(factors), grid_(new GammaGrid(this))
{
    setWindowTitle(QStringLiteral("安全係数"));
    setObjectName(QStringLiteral("frmSafetyFactor"));
    grid_->setForm(loadGamma(factors_));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &SafetyFactorDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, [this] {
        answer_ = 0;
        reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("限界状態設計法（性能照査型）で用いる安全係数の初期値"), this));
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
}

int16_t SafetyFactorDialog::run(GammaKeisuu& factors, QWidget* parent)
{
    SafetyFactorDialog dlg(factors, parent);
    tablekit::placeOver(&dlg, {});
    dlg.exec();
    return dlg.answer();
}

bool SafetyFactorDialog::confirm()
{
    const GammaForm f = grid_->form();
    if (auto issue = validateGamma(f)) {
        tablekit::showInputError(issue->message);
        grid_->focusCell(issue->gammaCell);
        return false;
    }
    storeGamma(f, factors_);
    answer_ = -1;
    accept();
    return true;
}

} // namespace Pavek16::ui
