#pragma once
// The program's reports in a test's program folder, and the print preview opened modally by a
// button: a poll that acts on it once it is shown.
#include "reports/ui/frmpreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Puts the shipped report forms (all, or only `forms`) and the program's Word templates, zipped
// as the build zips them, into <prog>TelvorAuto/; returns that folder.
inline QString ProvideReportFiles(const QString& prog, const QStringList& forms = {})
{
    const QString folder = prog + QStringLiteral("TelvorAuto/");
    QDir().mkpath(folder);
    const QDir shipped(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto"));
    const QStringList files = forms.isEmpty() ? shipped.entryList({QStringLiteral("*.vfm")}, QDir::Files) : forms;
    for (const QString& f : files)
        QFile::copy(shipped.filePath(f), folder + f);
    QProcess zip;
    zip.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(TELVOR_SOURCE_DIR "/cmake/word_templates.py"), QStringLiteral("zip"),
               QStringLiteral(TELVOR_SOURCE_DIR "/src/reports/wordtemplates"), prog});
    EXPECT_TRUE(zip.waitForFinished(-1));
    EXPECT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
    return folder;
}

// Acts on the print preview once it is shown (it is shown maximised, and need not be the
// active modal window on the offscreen platform).
inline void whenPreviewShown(std::function<void(reports::frmPreview*)> act)
{
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, tries, poll] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<reports::frmPreview*>(w); p && p->isVisible()) {
                act(p);
                return;
            }
        if (++*tries > 1000) {
            ADD_FAILURE() << "the print preview did not open";
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

} // namespace
