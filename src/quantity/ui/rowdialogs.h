#pragma once
// The dialogs of the anchor-type row operations: the bulk naming and the merge.
#include "quantity/suuryouform.h"

class QWidget;

namespace quantityui {

// Sets the form's hooks showAncName and showTougou to the two dialogs, owned by `owner`.
void InstallRowDialogs(quantity::SuuryouForm& form, QWidget* owner);

} // namespace quantityui
