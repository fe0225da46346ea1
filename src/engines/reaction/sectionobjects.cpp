#include "engines/reaction/sectionobjects.h"

namespace Pavek16 {

size_t GammaKeisuu::pairIndex(int Index)
{
    if (Index < 1 || Index > 2)
        vb::raise(vb::ErrSubscript, QStringLiteral("GammaKeisuu"));
    return static_cast<size_t>(Index - 1);
}

size_t GammaKeisuu::gamma6Index(int Index)
{
    if (Index < 1 || Index > 5)
        vb::raise(vb::ErrSubscript, QStringLiteral("GammaKeisuu"));
    return static_cast<size_t>(Index - 1);
}

} // namespace Pavek16
