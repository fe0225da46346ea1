/*
 * Connects the form's bulk naming and merge hooks to their dialogs, passing the arguments and the
 * result code straight through.
 */
#include "quantity/ui/rowdialogs.h"

#include "quantity/ui/dlgsuuryouancname.h"
#include "quantity/ui/dlgsuuryoutougou.h"

#include <QPointer>

namespace quantityui {

void InstallRowDialogs(quantity::SuuryouForm& form, QWidget* owner)
{
    // Becomes null if the owner is destroyed first, so the dialogs then open without a parent.
    QPointer<QWidget> parent(owner);
    form.hooks.showAncName = [parent](int16_t& basis, QString& suffix) -> int16_t {
        return DlgSuuryouAncName::ShowForm(basis, suffix, parent.data());
    };
    form.hooks.showTougou = [parent](const QString& tendonText, CDataAncTyouList& source,
                                     CDataAncTyouList& merged) -> int16_t {
        return DlgSuuryouTougou::ShowForm(tendonText, source, merged, parent.data());
    };
}

} // namespace quantityui
