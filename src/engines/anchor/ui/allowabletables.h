#pragma once
// "許容値の登録" of the anchor-information menu: the allowable-value tables
// (allowablesources.h) on the table screen; -1 when saved.
#include "engines/anchor/allowablesources.h"
#include "platform/windowrect.h"

#include <cstdint>

class QWidget;

namespace Ostrel16::screens {

int AllowableDialog(int16_t index, const WindowRect& rect = {}, QWidget* parent = nullptr);

} // namespace Ostrel16::screens
