#include "results/listoutputs.h"

#include "design/bas_hensu.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "results/kekkaform.h"

#include <exception>

namespace results {

namespace {

// The print paths: the window disabled while the report is built and printed.
void printDisabled(KekkaHost& h, commands::ReportType reportType, int16_t variant)
{
    h.EnableWindow(false);
    try {
        h.PrintNow(reportType, variant, 0);
    } catch (...) {
        h.EnableWindow(true);
        throw;
    }
    h.EnableWindow(true);
}

// A Word output in the busy state under the wait window; the window returns to the ready state
// and the wait window is closed whichever way it ends. The document comes to the front only
// when it was written; after a cancel or a failure the result window does. Returns the
// description of a run-time error (empty when it ended without one).
QString wordBusy(KekkaForm& form, KekkaHost& h, const std::function<outputs::Outcome()>& output)
{
    outputs::Outcome outcome = outputs::Outcome::Failed;
    QString error;
    try {
        form.SetReadyState(0);
        h.ShowWait();
        outcome = output();
    } catch (const vb::VbError& e) {
        error = e.description().isEmpty() ? vb::standardDescription(e.number()) : e.description();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    h.CloseWait();
    form.SetReadyState(1);
    if (error.isEmpty())
        h.ForceForegroundWindow(outcome != outputs::Outcome::Done);
    return error;
}

} // namespace

int16_t ListVariant(commands::CostListKind kind) { return commands::Number(kind); }

void IchiranPrinter(KekkaForm& form, int16_t variant, KekkaHost& host)
{
    if (!form.HasRowsToOutput())
        return;
    form.FillGridText();
    printDisabled(host, commands::ReportType::CostList, variant);
}

void IchiranPreview(KekkaForm& form, int16_t variant, KekkaHost& host)
{
    if (!form.HasRowsToOutput())
        return;
    form.FillGridText();
    host.ShowPreview(commands::PageOrientation::Landscape, commands::ReportType::CostList, variant, 0);
}

void IchiranWord(KekkaForm& form, const Design& d, int16_t variant, KekkaHost& host)
{
    if (!form.HasRowsToOutput())
        return;
    form.FillGridText();
    const QString error = wordBusy(form, host, [&] {
        const int16_t t = d.HanEngine ? d.HanEngine->HanType() : int16_t(0);
        const QString name = bas_hensu::GetHanryokuName(d.HanInput, t, -1);
        return host.WordAnchorList(name, variant);
    });
    if (!error.isEmpty())
        msg::MsgBox(error, msg::vbOKOnly);
}

void AncJyouken(KekkaForm& form, commands::ReportOutput output, KekkaHost& host)
{
    switch (output) {
    case commands::ReportOutput::Word:
        wordBusy(form, host, [&] { return host.WordSenteiJyouken(); });
        break;
    case commands::ReportOutput::Preview:
        host.ShowPreview(commands::PageOrientation::Portrait, commands::ReportType::SelectionConditions, 0, 0);
        break;
    case commands::ReportOutput::Print: printDisabled(host, commands::ReportType::SelectionConditions, 0); break;
    }
}

} // namespace results
