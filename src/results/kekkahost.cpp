/*
 * Gives do-nothing bodies to part of the result list's host: they open no window and print
 * nothing. Where an answer is due they return null, Cancelled or Failed, so a caller that gets one
 * sees an operation that was not carried out.
 */
#include "results/kekkahost.h"

namespace results {

const layout::CaseWork* KekkaHost::DrawResult(int16_t) { return nullptr; }
void KekkaHost::SetHourglass(bool) {}
commands::SoilDialogAnswer KekkaHost::SoilDialog(int16_t&) { return commands::SoilDialogAnswer::Cancelled; }
void KekkaHost::ShowHanRept(int16_t, hanrept::DetailSource&) {}
void KekkaHost::ToQuantityWindow() {}
void KekkaHost::ToAnchorSettings() {}
std::array<int16_t, 2>* KekkaHost::SaiyouFlags() { return nullptr; }

void KekkaHost::ShowPreview(commands::PageOrientation, commands::ReportType, int16_t, int16_t) {}
void KekkaHost::PrintNow(commands::ReportType, int16_t, int16_t) {}
void KekkaHost::EnableWindow(bool) {}
void KekkaHost::ShowWait() {}
void KekkaHost::CloseWait() {}
// Done would claim a written document, which this body does not produce.
outputs::Outcome KekkaHost::WordAnchorList(const QString&, int16_t) { return outputs::Outcome::Failed; }
outputs::Outcome KekkaHost::WordSenteiJyouken() { return outputs::Outcome::Failed; }
void KekkaHost::ForceForegroundWindow(bool) {}

} // namespace results
