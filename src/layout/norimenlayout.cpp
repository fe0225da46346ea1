#include "layout/norimenlayout.h"

#include "model/design.h"

namespace layout {

void PrepareSectionLines(const Design& d, links::TrelInLibrary& lib, SectionLines& lines)
{
    (void)d, (void)lib, (void)lines;
}

void Layout_Norimen(Design& d, CaseWork& work, const SectionLines& lines)
{
    (void)d, (void)work, (void)lines;
}

std::vector<PointXY> RowLabelOrder(const CaseWork& work)
{
    (void)work;
    return {};
}

} // namespace layout
