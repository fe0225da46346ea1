#pragma once
// The quantity results window, installed into the quantity conditions' hooks.
#include "quantity/suuryouform.h"

class QWidget;

namespace quantityui {

// Sets hooks.showList: the results window on the design's quantity report, owned by `owner`;
// its preview and print go through hooks.showPreview and hooks.printNow.
void InstallListWindow(quantity::SuuryouForm& form, QWidget* owner);

} // namespace quantityui
