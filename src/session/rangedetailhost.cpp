#include "session/rangedetailhost.h"

#include "session/session.h"

namespace session {

namespace {
// The installation-range list is report type 1, landscape, with the window's layout code.
constexpr int16_t kRangeReport = 1;
constexpr int16_t kLandscape = 0;
} // namespace

hanrept::HanReptReportText& RangeDetailHost::ReportTexts() { return session_.RangeTexts(); }

void RangeDetailHost::ShowPreview(int16_t layout)
{
    session_.windows().showPreview(kLandscape, session_.Request(kRangeReport, layout));
}

void RangeDetailHost::PrintNow(int16_t layout)
{
    session_.windows().printNow(session_.Request(kRangeReport, layout));
}

outputs::Outcome RangeDetailHost::WordSettiHani(int16_t layout)
{
    return session_.WordOut().WordSettiHani(session_.Request(kRangeReport, layout));
}

// The wait window of one output; its キャンセル requests the session's cancel, on which the Word
// builder stops at its next step. The cancel is over with the output.
void RangeDetailHost::ShowWait()
{
    session_.OutputCancel().reset();
    session_.windows().showWait(session_.OutputCancel());
}

void RangeDetailHost::CloseWait()
{
    session_.windows().closeWait();
    session_.OutputCancel().reset();
}

void RangeDetailHost::ForceForegroundWindow() { session_.windows().raiseTopWindow(); }

// The Word document opens in the desktop's own application, which puts itself in front.
void RangeDetailHost::ForceForegroundWord() {}

void RangeDetailHost::HandOver() { session_.HandOver(NextWindow::ReactionBodySettings); }

} // namespace session
