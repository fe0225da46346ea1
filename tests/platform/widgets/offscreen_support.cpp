// Window tests run without a display: the offscreen platform is chosen before the
// application object exists (also when the build lists the tests without ctest's environment).
#include <QtGlobal>

namespace {
const bool offscreenChosen = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();
} // namespace
