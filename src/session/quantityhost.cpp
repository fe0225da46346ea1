/*
 * Passes the quantity window's preview and print calls to the session's windows, each with a
 * report request gathered at the moment of the call. Connect fills the hooks with callbacks that
 * capture this host, so the host must outlive their use.
 */
#include "session/quantityhost.h"

#include "quantity/suuryouform.h"
#include "session/session.h"

namespace session {

void QuantityHost::ShowPreview(commands::PageOrientation orientation, commands::ReportType reportType,
                               int16_t variant, int16_t headerType)
{
    session_.windows().ShowPreview(orientation, session_.Request(reportType, variant, headerType));
}

void QuantityHost::PrintNow(commands::ReportType reportType, int16_t variant, int16_t headerType)
{
    session_.windows().PrintNow(session_.Request(reportType, variant, headerType));
}

void QuantityHost::Connect(quantity::SuuryouHooks& hooks)
{
    hooks.showPreview = [this](commands::PageOrientation orientation, commands::ReportType type, int16_t variant,
                               int16_t header) { ShowPreview(orientation, type, variant, header); };
    hooks.printNow = [this](commands::ReportType type, int16_t variant, int16_t header) {
        PrintNow(type, variant, header);
    };
    // The hooks only point at the session's save folders; the session keeps them.
    hooks.saveFolders = &session_.SaveFolders();
}

} // namespace session
