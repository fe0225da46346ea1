/*
 * Fills four hooks of the quantity conditions form with handlers that open the reference and
 * explanation dialogs. The three reference handlers share one helper that packs the tendon
 * connection and the chosen indexes into ReferenceArgs, then add their own names or label. The
 * dialog's result is returned as it comes, and the picked values travel back through the reference
 * parameters.
 */
#include "quantity/ui/referencedialogs.h"

#include "quantity/ui/dlgsuuryouexplain.h"
#include "quantity/ui/dlgsuuryouplatelist.h"
#include "quantity/ui/dlgsuuryousakukoukeilist.h"
#include "quantity/ui/dlgsuuryouyotyoulist.h"

#include <QPointer>
#include <QWidget>

namespace quantityui {

void InstallReferenceDialogs(quantity::SuuryouForm& form, QWidget* owner)
{
    // A QPointer turns null when the owner is destroyed, so a later call passes no parent instead
    // of a dangling one.
    QPointer<QWidget> parent(owner);
    // Each hook keeps its own copy of this helper, but the form inside is a reference: ConnTendon
    // is read when a dialog opens, not at installation, and the form must outlive its hooks.
    auto args = [&form](int16_t steel, int16_t method, int16_t standard, int16_t row) {
        quantity::ReferenceArgs a;
        a.tendon = form.ConnTendon;
        a.steel = steel;
        a.method = method;
        a.standard = standard;
        a.row = row;
        return a;
    };
    form.hooks.showSakukoukeiList = [args, parent](int16_t steel, int16_t method, int16_t standard, int16_t row,
                                                   const QString& methodName, const QString& standardName,
                                                   int32_t& diameter) {
        quantity::ReferenceArgs a = args(steel, method, standard, row);
        a.methodName = methodName;
        a.standardName = standardName;
        return DlgSuuryouSakukoukeiList::ShowForm(std::move(a), diameter, parent);
    };
    form.hooks.showYotyouList = [args, parent](int16_t steel, int16_t method, int16_t standard, int16_t row,
                                               const QString& methodName, const QString& standardName,
                                               int32_t& surplusMm) {
        quantity::ReferenceArgs a = args(steel, method, standard, row);
        a.methodName = methodName;
        a.standardName = standardName;
        return DlgSuuryouYotyouList::ShowForm(std::move(a), surplusMm, parent);
    };
    form.hooks.showPlateList = [args, parent](int16_t steel, int16_t method, int16_t standard, int16_t row,
                                              const QString& label, int32_t& side, int32_t& thick) {
        quantity::ReferenceArgs a = args(steel, method, standard, row);
        a.label = label;
        return DlgSuuryouPlateList::ShowForm(std::move(a), side, thick, parent);
    };
    form.hooks.showExplanation = [parent](int which) { DlgSuuryouExplain::ShowForm(which, parent); };
}

} // namespace quantityui
