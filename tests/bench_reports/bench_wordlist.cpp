// The Word anchor list of 500 result patterns (21 pages) written to a .docx file through the
// program's Word frame and builder, from the program's own templates (target under 2 s).
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "reports/wordbuilder.h"
#include "reports/wordlist.h"
#include "reports/wordout.h"
#include "reports/wordwriters.h"
#include "model/design.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The result list of n patterns as the result window fills it.
reports::CostListContext listOf(int32_t n)
{
    // Grid is indexed by column first, then by pattern, so it is sized as 32 columns of n strings
    // each. The highest column filled below is 30, and columns without an entry in cells keep
    // empty strings.
    reports::CostListContext c;
    c.PatternCount = n;
    c.HanTypeCode = 0;
    c.HanEngineType = 1;
    c.MaintenanceFlag = -1;
    c.PrintPageNo = -1;
    c.Grid.assign(32, std::vector<QString>(static_cast<size_t>(n)));
    const std::pair<int, const char*> cells[] = {
        {2, "3"},      {3, "2.50"},   {4, "45.0"},    {5, "123.4"},  {7, "F100TA 7本"}, {10, "4.5"},
        {11, "6.50"},  {12, "4.5"},   {13, "11.00"},  {14, "12.34"}, {15, "1234"},      {16, "10.25"},
        {17, "567"},   {18, "1801"},  {20, "2.00"},   {21, "2.50"},  {22, "150.00"},    {23, "200.00"},
        {26, "89"},    {28, "3.5"},   {29, "2.0"},    {30, "5.5"}};
    // Every pattern gets the same texts, so the size of the list depends on n alone. The
    // conversion goes through UTF-8 because the column 7 text holds a non-ASCII character.
    for (int32_t r = 0; r < n; ++r)
        for (const auto& [col, text] : cells)
            c.Grid[static_cast<size_t>(col)][static_cast<size_t>(r)] = QString::fromUtf8(text);
    return c;
}

void BM_WordAnchorList500Patterns(benchmark::State& state)
{
    QTemporaryDir dir;
    // The program folder with the templates zipped as the build zips them.
    QProcess zip;
    zip.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral(TELVOR_SOURCE_DIR "/cmake/word_templates.py"), QStringLiteral("zip"),
               QStringLiteral(TELVOR_SOURCE_DIR "/src/reports/wordtemplates"), dir.path()});
    // waitForFinished gives false on a failed start as well as after 60 seconds, so the exit code
    // is read only once the process has ended. Returning here is harmless to later benchmarks,
    // since the application path is not yet set.
    if (!zip.waitForFinished(60000) || zip.exitCode() != 0) {
        state.SkipWithError("templates not zipped");
        return;
    }
    appfolder::setAppPath(dir.path() + QLatin1Char('/'));
    msg::ScriptedMessages messages;
    word::WordBuilder builder;
    builder.setDefaultTemplateFolder(dir.path() + QStringLiteral("/TelvorAuto/"));
    builder.setOutputFolder(dir.path() + QStringLiteral("/out"));
    // The opener reports success without launching anything, and the yield does nothing, so
    // neither adds to the measured time.
    builder.setOpener([](const QString&) { return true; });
    builder.setYield([] {});
    Design d;
    reports::ReportRequest request;
    request.ReportType = commands::ReportType::CostList;
    request.CostList = listOf(500);
    request.CostList->PatternCount = 500;
    request.HanName = QStringLiteral("現場打コンクリートのり枠工");
    word::WordOut out(builder, reports::ProgramWordWriters(d));
    for (auto _ : state) {
        // A failure leaves the loop with break, not return, so that the application path is still
        // reset below.
        if (out.WordAnchorList(request) != word::WordOutResult::Done) {
            state.SkipWithError("list not written");
            break;
        }
        // The written file is deleted with the clock stopped, which keeps the removal out of the
        // figure.
        state.PauseTiming();
        QFile::remove(builder.savedFile());
        state.ResumeTiming();
    }
    // The path is process-wide and names a temporary folder that is deleted when dir goes out of
    // scope.
    appfolder::setAppPath(QString());
}
BENCHMARK(BM_WordAnchorList500Patterns)->Unit(benchmark::kMillisecond);

} // namespace
