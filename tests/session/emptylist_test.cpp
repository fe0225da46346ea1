// The result list's buttons that work on the ticked row, pressed while the list holds no row:
// each says the list is empty, in the form of the list outputs' message, and does nothing else.
#include "model/design.h"
#include "platform/messages.h"
#include "results/kekkaform.h"
#include "session/resultlisthost.h"
#include "session/session.h"
#include "standinwindows.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ResultListHost, TheButtonsOfARowSayWhenTheListIsEmpty)
{
    Design d;
    testsupport::StandInWindows w;
    session::Session s(d, w);
    results::KekkaForm form;
    ASSERT_EQ(form.SpreadBaseList.maxRows(), 0);
    session::ResultListHost& host = s.ResultHost();
    const struct {
        const char* button;
        std::function<void()> press;
    } buttons[] = {
        {"アンカー報告書", [&] { host.AnchorReport(form, commands::EngineReportOutput::Preview); }},
        {"反力体範囲別計算", [&] { host.Hanryokutai(form); }},
        {"概算工事費", [&] { host.Gaisan(form, commands::CostWorkKind::Anchor); }},
        {"アンカー設定へ", [&] { host.SettingAnchor(form); }},
        {"数量計算", [&] { host.AncSuuryouList(form); }},
    };
    // The outputs of the whole list, as they say it.
    msg::ScriptedMessages output;
    host.Ichiran(form, commands::ReportOutput::Preview, commands::CostListKind::Amounts);
    ASSERT_EQ(output.calls().size(), 1u);
    EXPECT_EQ(output.calls()[0].text, results::NoResultsToOutputMessage());
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        w.asked.clear();
        msg::ScriptedMessages messages;
        b.press();
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text,
                  QStringLiteral("選択できる計算結果がありません。自動計算を実行してから選択してください。"));
        EXPECT_NE(messages.calls()[0].text, results::NoCheckMessage());
        EXPECT_EQ(messages.calls()[0].style, output.calls()[0].style);
        EXPECT_EQ(messages.calls()[0].title, output.calls()[0].title);
        EXPECT_TRUE(w.asked.empty());
    }
}
