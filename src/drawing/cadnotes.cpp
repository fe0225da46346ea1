/*
 * Renewing swaps in new lists, so a list still held elsewhere keeps its items.
 */
#include "drawing/cadnotes.h"

namespace drawing {

void CadNoteLists::Renew()
{
    CadFontList = std::make_shared<CCADFontList>();
    CadArrowList = std::make_shared<CCADArrowList>();
    CadSizeLineList = std::make_shared<CCADSizeLineList>();
    CadAngleList = std::make_shared<CCADAngleList>();
}

} // namespace drawing
