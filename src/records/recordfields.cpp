#include "records/recordfields.h"

namespace rec {

int32_t widthOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Byte: return 1;
    case FieldKind::Integer: return 2;
    case FieldKind::Long:
    case FieldKind::Single:
    case FieldKind::Text: return 4;
    case FieldKind::Double: return 8;
    case FieldKind::Variant: return 16;
    }
    return 0;
}

} // namespace rec
