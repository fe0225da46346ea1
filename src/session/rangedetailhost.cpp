#include "session/rangedetailhost.h"

#include "session/session.h"

namespace session {

namespace {
// The installation-range list is landscape, with the window's layout code.
constexpr commands::ReportType kRangeReport = commands::ReportType::RangeList;
} // namespace

hanrept::HanReptReportText& RangeDetailHost::ReportTexts() { return session_.RangeTexts(); }

void RangeDetailHost::ShowPreview(int16_t layout)
{
    session_.windows().ShowPreview(commands::PageOrientation::Landscape, session_.Request(kRangeReport, layout));
}

void RangeDetailHost::PrintNow(int16_t layout)
{
    session_.windows().PrintNow(session_.Request(kRangeReport, layout));
}

outputs::Outcome RangeDetailHost::WordSettiHani(int16_t layout)
{
    return session_.WordOut().WordSettiHani(session_.Request(kRangeReport, layout));
}

// The wait window of one output, as the session runs it for every host.
void RangeDetailHost::ShowWait() { session_.BeginOutputWait(); }

void RangeDetailHost::CloseWait() { session_.EndOutputWait(); }

void RangeDetailHost::ForceForegroundWindow() { session_.windows().ForceForegroundWindow(); }

// The Word document opens in the desktop's own application, which puts itself in front.
void RangeDetailHost::ForceForegroundWord() {}

void RangeDetailHost::HandOver() { session_.HandOver(NextWindow::ReactionBodySettings); }

} // namespace session
