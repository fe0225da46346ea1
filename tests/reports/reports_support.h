#pragma once
// Helpers shared by the report tests: the shipped forms, generated form files, the program
// folder a report reads its forms from, and the pages a real report built.
#include "platform/appfolder.h"
#include "reports/reportpages.h"

#include <QString>

#include <cstdint>

namespace reporttest {

// The program's shipped assets (forms, templates).
inline const QString kAssets = QStringLiteral(TELVOR_ASSETS_DIR);

#ifdef TELVOR_FIXTURE_DIR // (the benchmarks have no generated fixtures)
// The path of a generated form file.
inline QString fixture(const QString& name) { return QStringLiteral(TELVOR_FIXTURE_DIR "/reportform/") + name; }
#endif

// The program folder set to the given folder for the life of the object.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& folder) { appfolder::setAppPath(folder); }
    ~ProgramFolder() { appfolder::setAppPath(QString()); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
};

// A report built through the real library: its pages, their count and the error it raised.
struct Built {
    reports::ReportDocument doc;
    int16_t pages = 0;
    QString error;
};

// The text drawn from a field on a page, or null.
inline const reports::PageText* textOf(const reports::ReportPage& page, const QString& field)
{
    for (const reports::PageText& t : page.texts)
        if (t.source == field)
            return &t;
    return nullptr;
}

} // namespace reporttest
