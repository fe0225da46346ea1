// Common entry point of every test program: a Qt application object exists for the
// whole run (a window one for the window tests, in Japanese as the program starts it), and
// every message box is answered by the scripted responder instead of a window.
#include "platform/outputs.h"

#include <gtest/gtest.h>
#ifdef TELVOR_TEST_GUI
#include "platform/widgets/japaneseui.h"

#include <QApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TELVOR_TEST_GUI
    // Window tests run without a display, also when the build lists the tests outside ctest.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    jpui::installJapaneseUi(app); // the windows look as the program shows them
#else
    QCoreApplication app(argc, argv);
#endif
    // The notice after a written file is the subject of its own tests, which make it speak
    // (outputs::setQuietWhen({})); elsewhere it stays quiet, as in the hidden server mode.
    outputs::setQuietWhen([] { return true; });
    return RUN_ALL_TESTS();
}
