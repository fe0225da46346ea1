#pragma once
// The reference dialogs and the explanation dialogs of the quantity conditions window,
// installed into its hooks.
#include "quantity/suuryouform.h"

class QWidget;

namespace quantityui {

// Sets hooks.showSakukoukeiList, showYotyouList, showPlateList (on the window's open TENDON
// connection) and showExplanation; the dialogs open modally over `owner`.
void InstallReferenceDialogs(quantity::SuuryouForm& form, QWidget* owner);

} // namespace quantityui
