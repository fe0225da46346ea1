// The reaction-body report of a range goes up through the engine's screens to the output they
// were given, with the calculation of the range, the name text and the heading texts; screens
// without an output, and no screens at all, refuse it in a message, the report data filled all
// the same.
#include "engines/reaction/hancalc.h"
#include "platform/messages.h"
#include "screenstandins.h"

#include <gtest/gtest.h>

using namespace Pavek16;

TEST(HanReportHandler, PrintReportHandsTheCalculatedRangeUpThroughTheScreens)
{
    HanCalc calc;
    calc.SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
    HanDesignRecord record;
    HanAuxRecord aux;
    calc.ResetRecords(record, aux);
    record.setHanTypeIndex(HanTypeCode::FrameCastInPlace);
    Pavek16::HanInputSet set;
    set.GenbaFrame()->CopyFrom(*calc.GetFrameList()->Item(hanEngineType(HanTypeCode::FrameCastInPlace)));
    set.SeinouKeisuu()->Reset();
    const float geometry[4][2] = {{3, 3}, {2.5f, 2.5f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            record.setGeometry(r + 1, c + 1, geometry[r][c]);
    record.setTd(250);
    QString name = QStringLiteral("D13");
    HanReportInfo report;
    report.AncValue = QStringLiteral("567.4");
    const QString refusal = QStringLiteral("計算書を出力する処理が組み込まれていないため、表示できません。");

    standins::CancellingHanScreens screens;
    // Without screens, then with screens that were given no output: refused, the data filled.
    for (const bool installed : {false, true}) {
        HanScreens* before = installed ? setHanScreens(&screens) : nullptr;
        msg::ScriptedMessages messages;
        report = HanReportInfo();
        report.AncValue = QStringLiteral("567.4");
        calc.PrintReport(record, aux, name, set, report);
        if (installed)
            setHanScreens(before);
        EXPECT_TRUE(report.Calculated) << installed;
        EXPECT_GT(report.Items.size(), 0u) << installed;
        ASSERT_EQ(messages.calls().size(), 1u) << installed;
        EXPECT_EQ(messages.calls()[0].text, refusal) << installed;
    }
    EXPECT_EQ(screens.asked, std::vector<std::string>{"Report"});
    const size_t items = report.Items.size();

    int calls = 0;
    QString seenName, seenValue;
    size_t seenItems = 0;
    int16_t seenResult = 0;
    screens.reports = [&](const HanDesignRecord& r, const QString& n, const HanReportInfo& info) {
        ++calls;
        seenName = n;
        seenValue = info.AncValue;
        seenItems = info.Items.size();
        seenResult = r.resultCode();
    };
    standins::Installed<HanScreens> installed(screens, setHanScreens);
    msg::ScriptedMessages messages;
    calc.PrintReport(record, aux, name, set, report);
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenName, QStringLiteral("D13"));
    EXPECT_EQ(seenValue, QStringLiteral("250.00")); // the force the engine designed with
    EXPECT_EQ(seenItems, items);
    EXPECT_EQ(seenResult, -1); // the record as calculated: the frame passes
    // A calculation already made goes up the same way.
    EXPECT_TRUE(calc.ShowReport(record, QStringLiteral("鋼製腹起こし"), report));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(seenName, QStringLiteral("鋼製腹起こし"));
}
