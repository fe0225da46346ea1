#pragma once
// The report copies of the installed Japanese fonts (see reports/fontaliases.h): made once per
// process from the font files fontconfig knows and registered with the application.
#include <QString>

namespace reports {

struct ReportFontCopies {
    QString mincho; // the family of the IPAex Mincho copy; empty when IPAex Mincho is missing
    QString gothic; // likewise IPAex Gothic
};

// Begins making the copies on a thread of its own: reading and rewriting the font files takes
// most of a second, which the program's first preview would otherwise wait for. Called on the
// application's thread at the program's start; once the copies are made they are registered
// there (RegisterReportFonts), between two events, and not while a window's opening holds such
// work (platform/widgets/openinghold.h). Does nothing once the copies are being made
// or are registered.
void PrepareReportFonts();

// Waits until PrepareReportFonts's thread, if one runs, has finished its making (nothing is
// registered). The program calls it before its application object goes, so that no making
// of the copies is still reading the font files while the application's font database and
// the font library are taken down.
void AwaitReportFontsMaking();

// Registers the copies on the first call (needs the application object) and returns their
// families. A call while PrepareReportFonts's thread is still making them waits for it; without
// that thread the copies are made here. Either way they are made and registered once.
const ReportFontCopies& RegisterReportFonts();

// How many copies this process has registered with the application (one per family found).
int ReportFontRegistrations();

// Takes the copies out of the application and forgets them, so that the next call makes them
// anew, as in a fresh process: only for measuring the first preview of a process.
void ForgetReportFonts();
// Counts the calls of ForgetReportFonts: the fonts made from the copies are made again after one.
int ReportFontsForgotten();

} // namespace reports
