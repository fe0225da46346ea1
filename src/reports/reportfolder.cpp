/*
 * Builds the report paths by plain joining, the form and report files both on AutoFolder(), and
 * sends the landscape opening to whichever ReportApi it is given.
 */
#include "reports/reportfolder.h"

#include "platform/appfolder.h"

namespace reports {

// appPath() must end with its separator, since the folder name is appended directly.
QString AutoFolder() { return appfolder::appPath() + QStringLiteral("TelvorAuto/"); }

QString AutoForm(const QString& name) { return AutoFolder() + name + QStringLiteral(".vfm"); }

QString AncSetFile() { return AutoFolder() + QStringLiteral("ANC_SET.rdf"); }

void SetUpLandscape(Vireolib80::ReportApi& r)
{
    r.setOutDevice(5);
    r.SetPrinter(1);
    r.setImageFileName(AncSetFile());
    r.setImageWidth(0);
    r.setImageHeight(0);
    r.setTopMargin(0);
    r.setLeftMargin(0);
    r.SetPrinter(3);
    r.setPrinterDevMode(QStringLiteral("2,9,2970,2100,,,1,,1,,,1,"));
}

} // namespace reports
