// search_dump FOLDER [PROJECT...]: runs the automatic design's searches of the search tests and benches and
// writes, for each, every result the search keeps, byte for byte, into FOLDER/<name>.bin: the
// result and cost records, the rows' free lengths and strata lengths, the eleven group records,
// the reaction-body summary, the group rows, the stability program's input of the result, and
// the per-tendon records collected. Two builds' folders compared with `cmp` show whether a
// change of the search's code changed any stored result.
//
// The searches: the realistic section, the same with ground and slip lines of 400 points and
// with every line at 400 points, each as drawn and mirrored; the realistic section with each of
// the fifteen reaction-body types; the bundled sample project as it opens; and each project file
// named after the folder as it opens (FOLDER/project-<file name>.bin; a file that does not open
// is told and its search left out).
#include "../layout/layout_support.h"

#include "layout/search.h"
#include "links/trelinputxml.h"
#include "projectfile/projectfile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <string>

namespace {

template <typename T> void raw(QByteArray& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), static_cast<qsizetype>(sizeof(v)));
}

void text(QByteArray& out, const QString& s)
{
    const QByteArray u = s.toUtf8();
    raw(out, static_cast<int32_t>(u.size()));
    out.append(u);
}

QByteArray dump(const Design& d, const layout::SearchOutcome& o)
{
    QByteArray out;
    raw(out, o.PatternCount);
    raw(out, o.CasesRun);
    raw(out, o.Stopped);
    text(out, o.Error);
    const CaseResults& r = d.Results;
    raw(out, r.KekkaCount);
    raw(out, r.KekkaMasterCount);
    for (int k = 0; k < r.KekkaCount; ++k) {
        const CaseResult c = r.At(k);
        out.append(c.Record.fileImage());
        out.append(c.Cost.fileImage());
        raw(out, c.RowFreeLengths);
        raw(out, c.StrataLengths);
        for (const auto& g : c.HanGroups)
            out.append(g.fileImage());
        raw(out, c.PatternSpec.VerticalSize);
        raw(out, c.PatternSpec.HorizontalSize);
        raw(out, c.PatternSpec.Thickness);
        raw(out, c.PatternSpec.BeamWidth);
        text(out, c.PatternSpec.Text);
        raw(out, c.PatternSpec.PlacementFlag);
        raw(out, c.GroupRows);
        if (c.Exchange)
            out.append(ConectXML::TrelInputXmlBytes(*c.Exchange));
        else
            raw(out, int32_t{-1});
    }
    for (const KekkaRecord& m : r.KekkaMasterList)
        out.append(m.fileImage());
    raw(out, d.AncRecordCount);
    raw(out, d.AncRecordPos);
    for (const AncTendonResult& a : d.AncRecords)
        out.append(a.fileImage());
    raw(out, d.AncHanRecordCount);
    for (const AncTendonResult& a : d.AncHanRecords)
        out.append(a.fileImage());
    return out;
}

bool run(const QString& folder, const QString& name, const std::function<bool(Design&)>& build)
{
    msg::ScriptedMessages messages;
    Design d;
    if (!build(d)) {
        std::fprintf(stderr, "%s: the section could not be made\n", qPrintable(name));
        return false;
    }
    const layout::SearchOutcome o = layout::Calc_AllCases(d);
    QFile f(folder + QLatin1Char('/') + name + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dump(d, o)) < 0) {
        std::fprintf(stderr, "%s: not written\n", qPrintable(name));
        return false;
    }
    std::printf("%s: %d cases, %d results\n", qPrintable(name), o.CasesRun, static_cast<int>(d.Results.KekkaCount));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: search_dump FOLDER [PROJECT...]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder) || !layouttest::bridge())
        return 1;
    bool ok = true;
    const auto bench = [](Design& d) {
        d.AutoRangeRows = {4, 12, 2};
        d.AutoRangeAlpha = {16, 35, 1};
    };
    for (const double mirror : {1.0, -1.0}) {
        const QString way = mirror > 0 ? QStringLiteral("") : QStringLiteral("-mirrored");
        ok &= run(folder, QStringLiteral("realistic") + way, [&](Design& d) {
            layouttest::buildRealistic(d, mirror);
            return true;
        });
        ok &= run(folder, QStringLiteral("realistic-bench") + way, [&](Design& d) {
            layouttest::buildRealistic(d, mirror);
            bench(d);
            return true;
        });
        ok &= run(folder, QStringLiteral("ground400") + way, [&](Design& d) {
            layouttest::buildRealistic400(d, mirror);
            bench(d);
            return true;
        });
        ok &= run(folder, QStringLiteral("everyline400") + way, [&](Design& d) {
            layouttest::buildEveryLine400(d, mirror);
            bench(d);
            return true;
        });
    }
    for (int16_t type = 0; type < 15; ++type)
        ok &= run(folder, QStringLiteral("type%1").arg(type, 2, 10, QLatin1Char('0')), [&](Design& d) {
            layouttest::buildRealistic(d);
            bench(d);
            d.HanInput.setHanTypeIndex(type);
            d.HanEngine->PutRecord(d.HanInput);
            return true;
        });
    ok &= run(folder, QStringLiteral("sample"), [](Design& d) {
        layouttest::attachEngines(d);
        ResetNewDesign(d);
        return projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded;
    });
    for (int k = 2; k < argc; ++k) {
        const QString path = QString::fromLocal8Bit(argv[k]);
        ok &= run(folder, QStringLiteral("project-") + QFileInfo(path).fileName(), [&](Design& d) {
            layouttest::attachEngines(d);
            ResetNewDesign(d);
            return projectfile::Load_AncFile(d, path).loaded;
        });
    }
    return ok ? 0 : 1;
}
