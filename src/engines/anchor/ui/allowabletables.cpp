#include "engines/anchor/ui/allowabletables.h"

#include "platform/widgets/screenkit.h"

namespace Ostrel16::screens {

int AllowableDialog(int16_t index, const WindowRect& rect, QWidget* parent)
{
    AllowableSource source(index);
    return tablekit::show(source, rect, parent).savedAnswer();
}

} // namespace Ostrel16::screens
