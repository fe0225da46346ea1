// The DDE window: hidden after its load with the service running, the tendon menu shown with
// its buttons at the size the logic gives, the cost menu hidden, and the end of the service.
#include "shell/ui/frmddeform.h"

#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "platform/ddeprotocol.h"
#include "model/design.h"
#include "platform/windowrect.h"
#include "reports/ui/enginereportsui.h"
#include "reports/wordbuilder.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

TEST(FrmDdeForm, LoadsHiddenShowsItsMenusAndEnds)
{
    QTemporaryDir app, runtime;
    const testsupport::ScopedAppTitle title; // the load names the server in the messages' title
    Design d;
    d.AncEngine = std::make_shared<Ostrel16::FakeAncCalc>();
    d.CostEngine = std::make_shared<Ostrel16::FakeGaisanEngine>();
    word::WordBuilder builder;
    word::WordOut wordOut(builder, {});
    reports::EngineReportOutput engineReports(wordOut);
    shellui::frmDDEForm w(d, engineReports, app.path() + QStringLiteral("/"), std::make_unique<shellui::DdeScriptedDialogs>(),
                          runtime.path() + QStringLiteral("/telvor"));
    ASSERT_TRUE(w.Load());
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.logic().Server().Registered());
    EXPECT_TRUE(QFileInfo::exists(runtime.path() + QStringLiteral("/telvor/TelvorServer")));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("テンドン規格の選択"));

    w.logic().SetCommandMenu(1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.CmdSelect[2]->text(), QString::fromUtf8("炭素繊維より線"));
    EXPECT_TRUE(w.CmdSelect[2]->isVisible());
    EXPECT_FALSE(w.CmdSelect[3]->isVisible());
    EXPECT_TRUE(w.CommandClose->isVisible());
    // Every control lies inside the window, which fits a 1366 × 768 screen.
    for (QWidget* c : {static_cast<QWidget*>(w.CmdSelect[0]), static_cast<QWidget*>(w.CommandClose),
                       static_cast<QWidget*>(w.CommandCancel), static_cast<QWidget*>(w.LabelInfoMain)})
        EXPECT_TRUE(w.rect().contains(c->geometry())) << c->metaObject()->className();
    EXPECT_LE(w.frameGeometry().width(), 1366);
    EXPECT_LE(w.frameGeometry().height(), 768);
    EXPECT_FALSE(w.CommandClose->autoDefault());

    w.logic().SetCommandMenu(3);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.CmdSelect[1]->text(), QString::fromUtf8("閉じる"));

    // "閉じる" ends the service: the socket is gone and the program's loop ends with code 0.
    // The click comes inside the application's loop, as in the program: the end it asks for
    // ends that loop, and no end stays pending for the loops of the tests after this one.
    QTimer::singleShot(0, &w, [&w] { w.CmdSelect[1]->click(); });
    QTimer notEnded;
    notEnded.setSingleShot(true);
    QObject::connect(&notEnded, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    notEnded.start(10000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(w.Finished());
    EXPECT_EQ(w.ExitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(runtime.path() + QStringLiteral("/telvor/TelvorServer")));
    EXPECT_EQ(d.AncEngine, nullptr);
}

} // namespace
