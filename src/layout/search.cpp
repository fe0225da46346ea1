#include "layout/search.h"

#include "model/design.h"

namespace layout {

SearchData& searchData(Design& d)
{
    if (!d.SearchWork)
        d.SearchWork = std::make_shared<SearchData>();
    return *d.SearchWork;
}

SearchOutcome Calc_AllCases(Design& d)
{
    SearchObserver quiet;
    return Calc_AllCases(d, quiet);
}

SearchOutcome Calc_AllCases(Design& d, SearchObserver& observer)
{
    (void)d, (void)observer;
    return {};
}

void Calc_CaseResults(Design& d, std::vector<KekkaRecord>& results)
{
    (void)d;
    results.clear();
}

} // namespace layout
