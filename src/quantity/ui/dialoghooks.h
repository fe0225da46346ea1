#pragma once
// The windows that the quantity conditions window opens, installed into its hooks.
#include "quantity/suuryouform.h"

class QWidget;

namespace quantityui {

// Installs every dialog and window of the quantity input and sheets, owned by `owner`.
void InstallQuantityDialogs(quantity::SuuryouForm& form, QWidget* owner);

} // namespace quantityui
