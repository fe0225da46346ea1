#pragma once
// The one application object of the report benchmarks, made by whichever benchmark asks first
// (offscreen unless a platform is named). It is kept to the end of the process and never
// destroyed: a static one would be destroyed among the exit handlers, after the font database
// of Qt's own statics, and free its application fonts a second time.
#include <QApplication>

#include <string>

namespace benchreports {

// `program` names the application (and so its settings folder); the window benches make theirs
// here too, under their own name.
inline QApplication& app(const char* program = "bench_reports")
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static std::string name = program;
    static char* argv[] = {name.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

} // namespace benchreports
