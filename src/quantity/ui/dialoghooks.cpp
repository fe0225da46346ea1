// The windows that the quantity conditions window opens, installed into its hooks.
#include "quantity/ui/dialoghooks.h"

namespace quantityui {

void InstallQuantityDialogs(quantity::SuuryouForm& form, QWidget* owner)
{
    (void)form;
    (void)owner;
}

} // namespace quantityui
