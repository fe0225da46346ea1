// The windows that the quantity conditions window opens, installed into its hooks.
#include "quantity/ui/dialoghooks.h"

#include "quantity/ui/listwindow.h"
#include "quantity/ui/referencedialogs.h"
#include "quantity/ui/rowdialogs.h"

namespace quantityui {

void InstallQuantityDialogs(quantity::SuuryouForm& form, QWidget* owner)
{
    InstallReferenceDialogs(form, owner);
    InstallRowDialogs(form, owner);
    InstallListWindow(form, owner);
}

} // namespace quantityui
