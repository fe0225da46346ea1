/*
 * Runs the flows that the section screen's automatic design hands on: the result list, the brief
 * report, the coordinate tables, the CAD export and the result exchange file. Later packs them as
 * callbacks, and those that need the screen's flow return at once while none is attached. Reports
 * are gathered through the session's Request and go to its windows or its Word output. The Word
 * outputs share one wrapper, which keeps the screen busy and makes sure the feedback run is ended.
 */
#include "session/sectionscreenhost.h"

#include "autodesign/flow.h"
#include "design/bas_hensu.h"
#include "drawing/casedraw.h"
#include "links/trelinputxml.h"
#include "platform/messages.h"
#include "platform/scratch.h"
#include "reports/zahyou.h"
#include "results/kekkaform.h"
#include "session/session.h"

#include <QFile>

namespace session {

using commands::ReportOutput;
using commands::ReportType;

autodesign::LaterWindows SectionScreenHost::Later()
{
    // The callbacks capture this host, so it must outlive the object returned here.
    autodesign::LaterWindows later;
    later.openResultList = [this](int16_t isCalc) { OpenResultList(isCalc); };
    later.showStatusExplanation = [this] { ShowStatusExplanation(); };
    later.writeResultExchange = [this](int16_t number) { WriteResultExchange(number); };
    later.briefReport = [this](ReportOutput output) { BriefReport(output); };
    later.coordinateTables = [this](ReportOutput output) { CoordinateTables(output); };
    later.exportCad = [this] { ExportCad(); };
    return later;
}

void SectionScreenHost::OpenResultList(int16_t isCalc)
{
    // Taken once and captured by the list's callbacks, so the flow must stay loaded for as long as
    // the list can call back.
    autodesign::AutoDesignFlow* flow = parts_.flow;
    if (!flow)
        return;
    // The hand-overs asked for inside the list continue once its loop has returned; the reports
    // built meanwhile read its grid.
    ResultListScope open(&session_);
    session_.windows().ShowResultList(isCalc != 0, [this, flow](results::KekkaForm& form) {
        // Every result passed on is shown by the flow, but only a chosen one becomes
        // SelectedKekka, so browsing the list leaves an earlier choice alone. The choice is stored
        // before Index_Set runs.
        form.showResult = [flow](int16_t index, bool chosen) {
            if (chosen)
                flow->SelectedKekka = index;
            flow->Index_Set(index);
        };
        form.writeExchange = [this](int16_t number) { WriteResultExchange(number); };
        form.deleteExchange = [this] { DeleteResultExchange(); };
        session_.SetResultList(&form);
    });
}

void SectionScreenHost::ShowStatusExplanation() { session_.windows().ShowStatusExplanation(); }

void SectionScreenHost::WriteResultExchange(int16_t number)
{
    ConectXML::WriteTrelInputXml(session_.design(), session_.ProgramFolder(), number);
}

void SectionScreenHost::DeleteResultExchange() { ConectXML::DeleteTrelInputXml(session_.ProgramFolder()); }

void SectionScreenHost::BriefReport(ReportOutput output)
{
    if (!parts_.flow)
        return;
    Windows& w = session_.windows();
    switch (output) {
    case ReportOutput::Preview:
        w.ShowPreview(commands::PageOrientation::Portrait, session_.Request(ReportType::Brief));
        break;
    case ReportOutput::Print:
        bas_hensu::DeleteAncSetFile();
        w.EnableWindow(false);
        // The window on top is enabled again on both ways out; an error travels on only after
        // that, or the window would stay disabled behind its message.
        try {
            w.PrintNow(session_.Request(ReportType::Brief));
        } catch (...) {
            w.EnableWindow(true);
            throw;
        }
        w.EnableWindow(true);
        break;
    case ReportOutput::Word: briefReportWord(); break;
    }
}

void SectionScreenHost::briefReportWord()
{
    reports::ReportRequest request = session_.Request(ReportType::Brief);
    // The picture lives in a folder of its own that goes on every path.
    const scratch::WorkFolder folder(QStringLiteral("picture"));
    // Both early returns come before runWordOutput, so there is no busy state or feedback run to
    // undo.
    if (!folder.isValid()) {
        msg::MsgBox(QStringLiteral("断面図の画像を置く一時フォルダを作成できませんでした。"), msg::vbExclamation);
        return;
    }
    const QString picture = folder.filePath(QStringLiteral("tikeizu.png"));
    QString reason;
    if (!SaveSectionPicture(picture, &reason)) {
        msg::MsgBox(reason, msg::vbExclamation);
        return;
    }
    // Request fills BriefWord only when the screen has both its pane and its drawn case; without
    // it there is no place for the path.
    if (request.BriefWord)
        request.BriefWord->picturePath = picture;
    word::WordOut& out = session_.WordOut();
    // The document tells its own outcome (the notice naming it, or why it was not written).
    static_cast<void>(runWordOutput([&request, &out] { return out.WordKaniReport(request); }));
}

void SectionScreenHost::CoordinateTables(ReportOutput output)
{
    if (!parts_.flow)
        return;
    // Any output other than Word, Print included, opens the preview.
    if (output != ReportOutput::Word) {
        session_.windows().ShowPreview(commands::PageOrientation::Portrait,
                                       session_.Request(ReportType::CoordinateTables));
        return;
    }
    // Only the page-number setting is taken from the request; the table contents come from the
    // design itself.
    const int16_t pageNumbers = session_.Request(ReportType::CoordinateTables).PrintPageNo;
    static_cast<void>(runWordOutput([this, pageNumbers] {
        word::WordOut& out = session_.WordOut();
        return basZahyou::WriteZahyouWord(out.builder(), session_.design(), pageNumbers, out.feedback());
    })); // the document tells its own outcome
}

void SectionScreenHost::ExportCad()
{
    if (parts_.flow)
        session_.windows().OpenCadExport();
}

// Wraps one Word output in the busy state and a feedback run. A result other than Done is returned
// as it is; Done is replaced by the outcome the feedback holds. An output that answers Done but
// leaves its run open therefore comes back as Failed, because the run is ended that way first.
word::WordOutResult SectionScreenHost::runWordOutput(const std::function<word::WordOutResult()>& output)
{
    Windows& w = session_.windows();
    outputs::Feedback& feedback = session_.OutputFeedback();
    w.SetSectionBusy(true);
    // The wait window of the session's feedback; its キャンセル requests the feedback's cancel,
    // on which the Word builder stops. The output ends the run with its outcome.
    auto end = [&] {
        // A run the output has already ended keeps its outcome.
        if (feedback.running())
            static_cast<void>(feedback.end(outputs::Outcome::Failed));
        w.SetSectionBusy(false);
    };
    word::WordOutResult result = word::WordOutResult::Failed;
    try {
        // Begun inside the try, so that an error while the run starts also releases the busy
        // screen.
        feedback.begin();
        result = output();
    } catch (...) {
        end();
        throw;
    }
    end();
    // Done only when the output and its run both say so.
    const word::WordOutResult outcome = result == word::WordOutResult::Done ? feedback.outcome() : result;
    // Done: the desktop opened the document in front. Otherwise the screen comes back.
    if (outcome != word::WordOutResult::Done)
        w.ForceForegroundWindow();
    return outcome;
}

void SectionScreenHost::ShowResult(int16_t index)
{
    if (!parts_.flow)
        return;
    parts_.flow->Index_Set(index);
}

QImage SectionScreenHost::SectionPicture(QString* reason) const
{
    if (!parts_.picture) {
        if (reason)
            *reason = QStringLiteral("断面図の画面がありません。");
        return {};
    }
    QImage image = parts_.picture(reason);
    // Gives the caller a text to show when the drawing failed without one. The check looks at what
    // `reason` holds now, so it should be passed in empty.
    if (image.isNull() && reason && reason->isEmpty())
        *reason = QStringLiteral("断面図の画像を作成できませんでした。");
    return image;
}

bool SectionScreenHost::SaveSectionPicture(const QString& path, QString* reason) const
{
    // Drawn before the file is opened, so a failed drawing leaves the path untouched.
    const QImage image = SectionPicture(reason);
    if (image.isNull())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG")) {
        if (reason)
            *reason = QStringLiteral("断面図の画像を書き込めませんでした。\n%1").arg(path);
        // Closed before it is removed, since Windows does not delete a file that is still open in
        // the ordinary way.
        file.close();
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace session
