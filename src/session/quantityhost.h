#pragma once
// The quantity conditions window in the program: its quantity sheets and quantity list in the
// preview and printed at once, each on a request of that moment, over the window on top. What
// it opens goes to the session's windows.
#include "model/commands.h"

#include <cstdint>

namespace quantity {
struct SuuryouHooks;
}

namespace session {

class Session;

class QuantityHost {
public:
    explicit QuantityHost(Session& session) : session_(session) {}

    // frmPreview.ShowForm and frmPreview.NotShowForm of the quantity sheets and list.
    void ShowPreview(commands::PageOrientation orientation, commands::ReportType reportType, int16_t variant,
                     int16_t headerType);
    void PrintNow(commands::ReportType reportType, int16_t variant, int16_t headerType);
    // The outputs of the window's form (its preview and printer hooks) to this host.
    void Connect(quantity::SuuryouHooks& hooks);

private:
    Session& session_;
};

} // namespace session
