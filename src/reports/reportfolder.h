#pragma once
// Where the reports find their forms and Word templates and name their report file: the
// folder TelvorAuto of the program folder. The opening that the landscape reports share.
#include "reports/reportapi.h"

#include <QString>

namespace reports {

// <program folder>/TelvorAuto/ (with its closing slash).
QString AutoFolder();
// The form file `name` (without its extension ".vfm") of that folder.
QString AutoForm(const QString& name);
// The report file every builder names as the library's image file: AutoFolder() + "ANC_SET.rdf".
QString AncSetFile();
// The opening of a landscape report: OutDevice 5, printer set-up 1, the report file, image
// sizes 0, both margins 0, printer set-up 3 and A4 landscape ("2,9,2970,2100,,,1,,1,,,1,").
void SetUpLandscape(Vireolib80::ReportApi& r);

} // namespace reports
