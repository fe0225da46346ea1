#include "session/resultlisthost.h"

#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "results/listoutputs.h"
#include "section/sectionshell.h"
#include "session/session.h"

#include <exception>
#include <optional>

namespace session {

ResultListHost::ResultListHost(Session& session) : session_(session) {}

void ResultListHost::guarded(results::KekkaForm* form, const std::function<void()>& handler)
{
    std::optional<UsingResultList> list;
    if (form)
        list.emplace(session_, *form);
    QString error;
    try {
        handler();
        return;
    } catch (const vb::VbError& e) {
        error = e.description().isEmpty() ? vb::standardDescription(e.number()) : e.description();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    msg::MsgBox(error, msg::vbOKOnly + msg::vbExclamation);
}

// ---- the buttons ----
// The buttons that work on the ticked row say first when the list holds no row at all.

void ResultListHost::NijiList()
{
    guarded(nullptr, [this] {
        Design& d = session_.design();
        if (d.HanEngine)
            d.HanEngine->ProductList(d.HanInput.hanTypeIndex(), 0);
    });
}

void ResultListHost::SettingAnchor(results::KekkaForm& form)
{
    if (!form.HasRowsToChoose())
        return;
    guarded(&form, [&] { results::SettingAnchor(form, session_.design(), *this); });
}

void ResultListHost::AncSuuryouList(results::KekkaForm& form)
{
    if (!form.HasRowsToChoose())
        return;
    Design& d = session_.design();
    // What the hand-over writes (the conditions, the soil classes, the adopted record) takes
    // effect once the engineer confirms the quantity conditions it opens; left otherwise, the
    // design is as the section screen's close would have left it without the adoption.
    const bool pendingBefore = session_.PendingHandOver().has_value();
    QuantityStep step(d);
    const AncDesignRecord withoutAdoption = section::AncInputAtClose(d, SaiyouFlag ? (*SaiyouFlag)[0] : int16_t(0));
    const AdoptedPattern adoptedBefore = d.Adopted;
    guarded(&form, [&] { results::AncSuuryouList(form, d, *this); });
    if (pendingBefore)
        return;
    if (session_.PendingHandOver() == NextWindow::QuantityConditions) {
        step.DesignRecord = withoutAdoption;
        step.Adoption = adoptedBefore;
        session_.KeepQuantityStep(std::move(step));
    } else {
        // Stopped before "数量計算へ": nothing was written; the design keeps its own object.
        step.PutBack(d);
    }
}

void ResultListHost::Hanryokutai(results::KekkaForm& form)
{
    if (!form.HasRowsToChoose())
        return;
    guarded(&form, [&] { results::Hanryokutai(form, session_.design(), *this); });
}

void ResultListHost::Gaisan(results::KekkaForm& form, commands::CostWorkKind kind)
{
    if (!form.HasRowsToChoose())
        return;
    guarded(&form, [&] { results::Gaisan(form, session_.design(), kind, *this); });
}

void ResultListHost::AnchorReport(results::KekkaForm& form, commands::EngineReportOutput output)
{
    if (!form.HasRowsToChoose())
        return;
    guarded(&form, [&] { results::AnchorReport(form, session_.design(), output, *this); });
}

void ResultListHost::AncJyouken(results::KekkaForm& form, commands::ReportOutput output)
{
    guarded(&form, [&] { results::AncJyouken(form, output, *this); });
}

void ResultListHost::Ichiran(results::KekkaForm& form, commands::ReportOutput output, commands::CostListKind kind)
{
    guarded(&form, [&] {
        const int16_t variant = results::ListVariant(kind);
        switch (output) {
        case commands::ReportOutput::Print: results::IchiranPrinter(form, variant, *this); break;
        case commands::ReportOutput::Preview: results::IchiranPreview(form, variant, *this); break;
        case commands::ReportOutput::Word: results::IchiranWord(form, session_.design(), variant, *this); break;
        }
    });
}

void ResultListHost::HikakuTable(results::KekkaForm& form)
{
    guarded(&form, [&] { session_.windows().ShowComparison(form); });
}

// ---- above the list ----

void ResultListHost::ShowOnSection(int16_t index) { session_.SectionHost().ShowResult(index); }

void ResultListHost::SetHourglass(bool hourglass) { session_.windows().SetHourglass(hourglass); }

commands::SoilDialogAnswer ResultListHost::SoilDialog(int16_t& rows) { return session_.windows().SoilDialog(rows); }

void ResultListHost::ShowHanRept(int16_t pattern, hanrept::DetailSource& source)
{
    session_.windows().ShowHanRept(pattern, source);
}

void ResultListHost::ToQuantityWindow() { session_.HandOver(NextWindow::QuantityConditions); }

void ResultListHost::ToAnchorSettings() { session_.HandOver(NextWindow::AnchorSettings); }

void ResultListHost::ShowPreview(commands::PageOrientation orientation, commands::ReportType reportType,
                                 int16_t variant, int16_t headerType)
{
    session_.windows().ShowPreview(orientation, session_.Request(reportType, variant, headerType));
}

void ResultListHost::PrintNow(commands::ReportType reportType, int16_t variant, int16_t headerType)
{
    session_.windows().PrintNow(session_.Request(reportType, variant, headerType));
}

void ResultListHost::EnableWindow(bool enabled) { session_.windows().EnableWindow(enabled); }

// The wait window of one output, as the session runs it for every host.
void ResultListHost::ShowWait() { session_.BeginOutputWait(); }

void ResultListHost::CloseWait() { session_.EndOutputWait(); }

// The Word outputs answer with their outcome as it is: a failed document is not written, so
// the list treats it as it treats a cancel.
outputs::Outcome ResultListHost::WordAnchorList(const QString& name, int16_t variant)
{
    reports::ReportRequest request = session_.Request(commands::ReportType::CostList, variant);
    request.HanName = name;
    return session_.WordOut().WordAnchorList(request);
}

outputs::Outcome ResultListHost::WordSenteiJyouken()
{
    return session_.WordOut().WordSenteiJyouken(session_.Request(commands::ReportType::SelectionConditions));
}

// A finished document opens in the desktop's own application, which comes to the front; after a
// cancel the result window comes back.
void ResultListHost::ForceForegroundWindow(bool resultWindow)
{
    if (resultWindow)
        session_.windows().ForceForegroundWindow();
}

} // namespace session
