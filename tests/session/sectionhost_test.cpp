// The section screen's later windows run in the session: the result list opened over the screen
// and connected to its flow, the reports of the screen (preview, printed at once, Word under the
// wait window with the screen busy), the explanation, the CAD export and the result exchange
// file, all shown through the session's windows and tested here without a window.
#include "autodesign/flow.h"
#include "data/trelkekka.h"
#include "drawing/casedraw.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/vbraise.h"
#include "reports/reportrequest.h"
#include "results/kekkaform.h"
#include "session/session.h"
#include "screenstandins.h"
#include "standinwindows.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The windows as a journal; the result list's form is connected as the program's would be and
// `inList` runs while it is open.
class SectionWindows final : public testsupport::StandInWindows {
public:
    std::optional<reports::ReportRequest> request;
    commands::PageOrientation orientation = commands::PageOrientation::Landscape;
    results::KekkaForm form;
    bool afterSearch = false;
    std::function<void(results::KekkaForm&)> inList;

    void ShowPreview(commands::PageOrientation o, const reports::ReportRequest& r) override
    {
        asked.push_back("ShowPreview");
        orientation = o;
        request = r;
    }
    void PrintNow(const reports::ReportRequest& r) override
    {
        asked.push_back("PrintNow");
        request = r;
    }
    void ShowWait(outputs::Feedback& c) override
    {
        asked.push_back("ShowWait");
        cancelAtWait = c.cancelRequested();
    }
    bool cancelAtWait = true;
    void ShowResultList(bool search, const std::function<void(results::KekkaForm&)>& connect) override
    {
        asked.push_back("ShowResultList");
        afterSearch = search;
        connect(form);
        if (inList)
            inList(form);
    }
};

KekkaRecord shownResult(float spacing)
{
    KekkaRecord r;
    r.setAnchorKind(QStringLiteral("アンカー甲"));
    r.setTendonName(QStringLiteral("規格乙"));
    r.setRows(3);
    r.setHorizontalSpacing(spacing);
    r.setInclination(30);
    return r;
}

struct SectionRig {
    QTemporaryDir folder;
    Design d;
    SectionWindows w;
    session::Session s{d, w};
    standins::SilentSectionScreen widgets;
    autodesign::AutoDesignFlow flow{d, widgets};
    drawing::DrawnCase drawn;
    int pictures = 0; // how often the screen's picture was drawn
    msg::ScriptedMessages messages;

    SectionRig()
    {
        s.programFolder = [this] { return folder.path() + QLatin1Char('/'); }; // as the program folder is named
        s.SectionHost().Attach({&flow, &flow.pane, &drawn, [this](QString*) {
                                    ++pictures;
                                    QImage image(40, 30, QImage::Format_ARGB32);
                                    image.fill(Qt::white);
                                    return image;
                                }});
        flow.Later = s.SectionHost().Later();
        d.Results.KekkaMasterList = {shownResult(2.5f), shownResult(3.0f)};
        d.Results.TrelKekkaList = std::make_shared<CDataTRELKekkaList>();
        for (int i = 0; i < 2; ++i)
            d.Results.TrelKekkaList->Add(std::make_shared<CDataTRELKekkaItem>());
        d.Results.KekkaMasterCount = 2;
        flow.pane.Counter = {2, 1};
    }
    QString exchangeFile() const
    {
        QDirIterator it(folder.path(), QDir::Files, QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
};

using Asked = std::vector<std::string>;

} // namespace

// Each button of the screen's automatic design asks the windows for what it shows, in order; the
// print disables the window on top only while it prints, and the reports carry their type.
TEST(SectionScreenHost, TheScreensButtonsAskTheWindowsForWhatTheyShow)
{
    using commands::ReportType;
    const struct {
        const char* button;
        std::function<void(autodesign::AutoDesignFlow&)> press;
        Asked asked;
        std::optional<ReportType> type;
    } cases[] = {
        {"印刷プレビュー", [](auto& f) { f.CmdPrint_Click(0); }, {"ShowPreview"}, ReportType::Brief},
        {"簡易報告書印刷", [](auto& f) { f.CmdPrint_Click(1); }, {"EnableWindow off", "PrintNow", "EnableWindow on"},
         ReportType::Brief},
        {"座標表プレビュー", [](auto& f) { f.CoordinateTables(0); }, {"ShowPreview"}, ReportType::CoordinateTables},
        {"解説", [](auto& f) { f.ShowErrorExplanation(); }, {"ShowStatusExplanation"}, std::nullopt},
        {"CAD出力", [](auto& f) { f.ExportCad(); }, {"OpenCadExport"}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SectionRig r;
        c.press(r.flow);
        EXPECT_EQ(r.w.asked, c.asked);
        EXPECT_TRUE(r.messages.calls().empty());
        if (!c.type)
            continue;
        ASSERT_TRUE(r.w.request.has_value());
        EXPECT_EQ(r.w.request->ReportType, *c.type);
        if (r.w.asked.front() == "ShowPreview") {
            EXPECT_EQ(r.w.orientation, commands::PageOrientation::Portrait);
        }
    }

    // The brief report carries the result pane's values of the moment.
    SectionRig r;
    r.flow.pane.BondLength = 6.5;
    r.flow.CmdPrint_Click(0);
    ASSERT_TRUE(r.w.request && r.w.request->Brief && r.w.request->BriefWord);
    EXPECT_EQ(r.w.request->Brief->BondLength, 6.5);
    EXPECT_EQ(r.w.request->Brief->Counter, 1);
}

// A Word output of the screen runs with the screen busy under the wait window with the session's
// one cancel; when the writer fails, the message says so, the screen is itself again, the window
// on top comes back to the front and the section picture made for it is gone.
TEST(SectionScreenHost, AFailedWordOutputEndsTheBusyStateAndLeavesNoPicture)
{
    const struct {
        const char* output;
        std::function<void(autodesign::AutoDesignFlow&)> press;
        bool picture;
    } cases[] = {
        {"brief report", [](auto& f) { f.CmdPrintWord_Click(); }, true},
        {"coordinate tables", [](auto& f) { f.CoordinateTables(1); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        SectionRig r;
        // A program folder without the Word templates: the coordinate tables cannot be written,
        // whatever another test put in the program folder of the environment.
        QTemporaryDir noTemplates;
        appfolder::setAppPath(noTemplates.path());
        const auto back = qScopeGuard([] { appfolder::setAppPath({}); });
        r.s.OutputFeedback().requestCancel(); // left over from an earlier output
        r.s.WordOut().Writers().briefReport = [&](word::Builder&, const reports::ReportRequest&) {
            vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("簡易報告書"), QStringLiteral("3 行目を書けません。"));
        };
        c.press(r.flow);
        const Asked expected{"SetSectionBusy on", "ShowWait", "CloseWait", "SetSectionBusy off", "ForceForegroundWindow"};
        EXPECT_EQ(r.w.asked, expected);
        EXPECT_FALSE(r.w.cancelAtWait) << "the cancel is fresh for the output";
        EXPECT_FALSE(r.s.OutputFeedback().running());
        EXPECT_EQ(r.s.OutputFeedback().outcome(), outputs::Outcome::Failed);
        ASSERT_FALSE(r.messages.calls().empty()) << "the failure is said";
        EXPECT_EQ(r.s.OutputFeedback().failure(), r.messages.calls().back().text);
        EXPECT_EQ(r.pictures, c.picture ? 1 : 0);
        // The folder the picture file was written into is gone.
        const QString left = QStringLiteral("telvor-picture-%1-*").arg(QCoreApplication::applicationPid());
        EXPECT_TRUE(QDir(QDir::tempPath()).entryList({left}, QDir::Dirs).isEmpty());
        // No document was written.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        EXPECT_TRUE(QDir(documents).entryList({QStringLiteral("*.docx")}, QDir::Files).isEmpty());
    }
}

// The brief Word report without a picture of the section says why and writes nothing.
TEST(SectionScreenHost, TheBriefWordReportWithoutAPictureSaysWhy)
{
    SectionRig r;
    r.s.SectionHost().Attach({&r.flow, &r.flow.pane, &r.drawn, [](QString* reason) {
                                  *reason = QStringLiteral("断面図の画面がありません。");
                                  return QImage();
                              }});
    int written = 0;
    r.s.WordOut().Writers().briefReport = [&](word::Builder&, const reports::ReportRequest&) { ++written; };
    r.flow.CmdPrintWord_Click();
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(r.w.asked.empty());
    ASSERT_EQ(r.messages.calls().size(), 1u);
    EXPECT_EQ(r.messages.calls()[0].text, QStringLiteral("断面図の画面がありません。"));
}

// The result list opens over the screen after a search; while it is open the reports read its
// form, a result it shows is shown on the screen and written to the exchange file in the program
// folder, the one it closes on becomes the chosen one, and its deletion of the exchange file
// deletes it. Once it has returned, a hand-over asked inside continues.
TEST(SectionScreenHost, TheResultListIsConnectedToTheScreensFlowAndTheExchangeFile)
{
    SectionRig r;
    const results::KekkaForm* readByReports = nullptr;
    std::vector<QString> exchange;
    r.w.inList = [&](results::KekkaForm& form) {
        readByReports = r.s.ResultList();
        form.showResult(1, false); // the load shows it
        EXPECT_EQ(r.flow.pane.Counter[1], 2);
        EXPECT_EQ(r.flow.SelectedKekka, 0);
        exchange.push_back(r.exchangeFile());
        form.deleteExchange();
        exchange.push_back(r.exchangeFile());
        form.showResult(1, true); // the close chooses it
        EXPECT_EQ(r.flow.SelectedKekka, 1);
        r.s.HandOver(session::NextWindow::QuantityConditions);
    };
    r.flow.Step3();
    EXPECT_TRUE(std::find(r.w.asked.begin(), r.w.asked.end(), "ShowResultList") != r.w.asked.end());
    EXPECT_FALSE(r.w.afterSearch);
    EXPECT_EQ(readByReports, &r.w.form);
    EXPECT_EQ(r.s.ResultList(), nullptr);
    ASSERT_EQ(exchange.size(), 2u);
    EXPECT_FALSE(exchange[0].isEmpty()) << "the result shown is written";
    EXPECT_TRUE(exchange[1].isEmpty()) << "and deleted";
    // The hand-over went on once the list had returned: closed, unloaded, opened.
    const Asked tail(r.w.asked.end() - 3, r.w.asked.end());
    EXPECT_EQ(tail, (Asked{"CloseResultList", "UnloadSectionScreen", "OpenFromMainWindow"}));
}

// Without a screen every later window of the screen does nothing.
TEST(SectionScreenHost, WithoutAScreenNothingIsShown)
{
    SectionRig r;
    r.s.SectionHost().Attach({});
    r.w.asked.clear();
    const autodesign::LaterWindows later = r.s.SectionHost().Later();
    later.openResultList(-1);
    later.showStatusExplanation();
    later.briefReport(commands::ReportOutput::Preview);
    later.briefReport(commands::ReportOutput::Word);
    later.coordinateTables(commands::ReportOutput::Word);
    later.exportCad();
    EXPECT_EQ(r.w.asked, Asked{"ShowStatusExplanation"}); // the explanation needs no screen
    EXPECT_FALSE(r.s.Request(commands::ReportType::Brief).Brief.has_value());
}
