// The bulk naming dialog of the anchor types without its window.
#include "quantity/ancnamedialog.h"

namespace quantity {

QString AncNameBasisLabel(int16_t basis)
{
    return basis == 0 ? QStringLiteral("アンカー長") : QStringLiteral("全長(テンドン長)");
}

} // namespace quantity
