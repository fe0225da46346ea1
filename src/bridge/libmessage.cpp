// The library's own message boxes. The library carries its own copy of the message layer, in
// which the program's presenter is not installed; while an export that may show a message
// runs, LibraryMessages puts the library's presenter in place (real boxes when the process
// has a window system, the default answer without one). A presenter that is already there
// (a test script in the same copy of the layer) is left in charge.
#include "bridge/model.h"

#include "platform/messages.h"
#include "platform/widgets/messageboxpresenter.h"

#include <QApplication>

namespace trel {

namespace {

int presentInLibrary(const msg::Request& request)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return msg::defaultAnswer(request);
    return msgui::present(request, QApplication::activeWindow());
}

} // namespace

LibraryMessages::LibraryMessages()
{
    msg::Presenter before = msg::setPresenter(presentInLibrary);
    if (before) {
        msg::setPresenter(std::move(before));
        return;
    }
    installed_ = true;
    if (msg::appTitle().isEmpty() && QCoreApplication::instance())
        msg::setAppTitle(QGuiApplication::applicationDisplayName());
}

LibraryMessages::~LibraryMessages()
{
    if (installed_)
        msg::setPresenter(nullptr);
}

void showMessage(const char* utf8)
{
    LibraryMessages presenter;
    msg::MsgBox(QString::fromUtf8(utf8), msg::vbOKOnly);
}

} // namespace trel
