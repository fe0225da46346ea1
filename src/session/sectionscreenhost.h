#pragma once
// The section screen's later windows in the program: the flows its automatic design starts that
// leave the screen's own widgets, run here without a window and shown through the session's
// windows. The result list opened over the screen (its form connected to the screen's flow, its
// result exchange file written and deleted here), the explanation of the status texts, the brief
// design report (preview, printed at once, Word with the section picture), the coordinate tables
// (preview, Word), the CAD export and the result exchange file of the result shown. The screen's
// parts are attached while it is loaded;
// without them every flow does nothing.
#include "autodesign/laterwindows.h"
#include "model/commands.h"
#include "reports/wordout.h"

#include <QImage>
#include <QString>

#include <functional>

namespace autodesign {
class AutoDesignFlow;
struct KekkaPane;
}
namespace drawing {
struct DrawnCase;
}

namespace session {

class Session;

// The section screen's automatic design as its parts hold it.
struct SectionParts {
    autodesign::AutoDesignFlow* flow = nullptr;
    // The result pane (the flow's) and the case drawn on the screen, which the brief report reads.
    const autodesign::KekkaPane* pane = nullptr;
    const drawing::DrawnCase* drawn = nullptr;
    // The screen's drawing as it is shown, a picture of 300 dpi in memory; a null picture with
    // `reason` when it could not be drawn (the screen renders its own drawing).
    std::function<QImage(QString* reason)> picture;
};

class SectionScreenHost {
public:
    explicit SectionScreenHost(Session& session) : session_(session) {}
    SectionScreenHost(const SectionScreenHost&) = delete;
    SectionScreenHost& operator=(const SectionScreenHost&) = delete;

    // The loaded screen's parts, and their end when it is unloaded ({}).
    void Attach(SectionParts parts) { parts_ = parts; }
    const SectionParts& Parts() const { return parts_; }

    // The flow's later windows, each running the flow of the same name here.
    autodesign::LaterWindows Later();

    // frmKekka.ShowForm(IsCalc): the result list, modal over the screen; a result it shows is
    // shown on the screen, the one it closes on becomes the chosen one. isCalc -1 right after a
    // completed search.
    void OpenResultList(int16_t isCalc);
    void ShowStatusExplanation();
    // ConectXML.WriteTrelInputXml / DeleteTrelInputXml in the program folder: the result shown
    // (number from 1) is the one the stability program finds in the exchange file.
    void WriteResultExchange(int16_t number);
    void DeleteResultExchange();
    // The brief design report of the result shown: previewed, printed at once (the window on top
    // disabled meanwhile) or in Word with a picture of the section drawing.
    void BriefReport(commands::ReportOutput output);
    // The coordinate tables: previewed or in Word.
    void CoordinateTables(commands::ReportOutput output);
    void ExportCad();

    // coordinate_INPUT.Index_Set for the result list's hand-overs: the screen shows and draws
    // result `index` (nothing without a screen). The drawing adds no per-tendon records to the
    // lists the search kept.
    void ShowResult(int16_t index);
    // The section drawing as it is shown, a picture of 300 dpi in memory (the brief report's
    // preview and print draw it as it is); a null picture with `reason` when not (no screen).
    QImage SectionPicture(QString* reason) const;
    // The same picture written as PNG (the Word brief report's picture file); false with
    // `reason` when it could not be drawn or written (no file is left then).
    bool SaveSectionPicture(const QString& path, QString* reason) const;

private:
    void briefReportWord();
    // A Word output of the screen: the screen busy, a run of the session's feedback (its wait
    // window, its cancel) that the output ends with its outcome, which is returned (a run the
    // output left open is Failed), and the window on top in front again unless it is Done.
    word::WordOutResult runWordOutput(const std::function<word::WordOutResult()>& output);

    Session& session_;
    SectionParts parts_;
};

} // namespace session
