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

// The wait window of one output: the run of the session's feedback begins before the request
// is gathered; its キャンセル requests the feedback's cancel, on which the Word builder stops at
// its next step. The output ends the run with its outcome; a run the output never reached (an
// error before it) ends Failed here.
void RangeDetailHost::ShowWait() { session_.OutputFeedback().begin(); }

void RangeDetailHost::CloseWait()
{
    outputs::Feedback& feedback = session_.OutputFeedback();
    if (feedback.running())
        static_cast<void>(feedback.end(outputs::Outcome::Failed));
}

void RangeDetailHost::ForceForegroundWindow() { session_.windows().ForceForegroundWindow(); }

// The Word document opens in the desktop's own application, which puts itself in front.
void RangeDetailHost::ForceForegroundWord() {}

void RangeDetailHost::HandOver() { session_.HandOver(NextWindow::ReactionBodySettings); }

} // namespace session
