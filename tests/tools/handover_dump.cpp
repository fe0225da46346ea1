// handover_dump FOLDER: runs the searches of the realistic section (as drawn, mirrored, and with
// scaffolding) and of the bundled sample project, opens the program's section screen on each, and
// hands results of the list over as the result window does ("反力体範囲別計算", the anchor work's cost
// detail, "アンカー設定へ（詳細計算）" and the anchor engine's report in the preview), the screen showing
// another result before each. For each search it writes into FOLDER/<name>.bin, byte for byte, what
// the hand-overs hand on: the range window's source (pattern, face and attachment angles,
// maintenance total, groups with their members), the anchor rows of every cost calculation, the
// design record after the detailed design's hand-over, and the design record, specification, output
// and row lengths of the engine's report. Two builds' folders compared with `cmp` show whether a
// change changed any figure the hand-overs hand on. Run it on the offscreen platform.
#include "../layout/layout_support.h"
#include "fakes/fakecost.h"
#include "screenstandins.h"
#include "scriptedkekkahost.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "layout/search.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "section/ui/coordinate_input.h"
#include "shell/programstate.h"
#include "shell/ui/sectionscreen.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

template <typename T> void put(QByteArray& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), static_cast<qsizetype>(sizeof(v)));
}

void putRows(QByteArray& out, const Ostrel16::GaisanInput& in)
{
    for (int i = 1; i <= 30; ++i)
        put(out, in.anc(i));
}

bool run(const QString& folder, const QString& name, const std::function<bool(Design&)>& build, int step)
{
    msg::ScriptedMessages messages;
    auto d = std::make_unique<Design>();
    if (!build(*d) || !layout::Calc_AllCases(*d).Error.isEmpty() || d->Results.KekkaCount < 2) {
        std::fprintf(stderr, "%s: no search\n", qPrintable(name));
        return false;
    }
    QByteArray out;
    auto calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    auto db = std::make_shared<Ostrel16::FakeAncDB>();
    d->NewGaisanCalc = [calc] { return calc; };
    d->NewAncDB = [db] { return db; };
    calc->onCalc = [&out](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput& in) { putRows(out, in); };
    db->onCalc = [&out](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput& in) { putRows(out, in); };
    standins::AllInstalled screens;
    screens.anchor.reports = [&out](const Ostrel16::AncCalc&, const AncDesignRecord& record, int16_t spec,
                                    const std::vector<double>& lengths, int16_t output) {
        out.append(record.fileImage());
        put(out, spec);
        put(out, output);
        for (double l : lengths)
            put(out, l);
    };
    testsupport::ScriptedKekkaHost host;
    host.showHanRept = [&out](int16_t pattern, hanrept::DetailSource& s) {
        put(out, pattern);
        put(out, s.FaceAngles);
        put(out, s.AttachAngles);
        put(out, s.HanGroupCount);
        for (const Pavek16::HanGroupRecord& g : s.HanGroups) {
            out.append(g.fileImage());
            for (int32_t m : g.Members)
                put(out, m);
        }
    };
    results::KekkaForm form;
    form.Load(*d, true);
    out.clear();

    shell::ProgramState state;
    state.WindowSizes = {0, 8895, 12630, 0};
    shellui::SectionScreen screen(*d, state);
    screen.ShowModeless();
    autodesignui::AutoDesignParts* parts = screen.window() ? autodesignui::FindAutoDesign(*screen.window()) : nullptr;
    if (!parts) {
        std::fprintf(stderr, "%s: no section screen\n", qPrintable(name));
        return false;
    }
    const int count = d->Results.KekkaCount;
    int handed = 0;
    for (int idx = 0; idx < count; idx += step) {
        int row = 0;
        for (int r = 1; r <= form.SpreadBaseList.maxRows(); ++r)
            if (form.SpreadBaseList.text(results::col::ResultIndex, r) == QString::number(idx))
                row = r;
        if (row == 0)
            continue;
        if (!form.SpreadBaseList.checked(row))
            form.ClickCheckBox(row);
        parts->flow().Index_Set(static_cast<int16_t>((idx + count / 2) % count));
        put(out, idx);
        results::Hanryokutai(form, *d, host);
        results::Gaisan(form, *d, commands::CostWorkKind::Anchor, host);
        messages.queue(msg::vbYes);
        results::SettingAnchor(form, *d, host);
        out.append(d->AncInput.fileImage());
        results::AnchorReport(form, *d, commands::EngineReportOutput::Preview, host);
        ++handed;
    }
    screen.Unload();
    QFile f(folder + QLatin1Char('/') + name + QStringLiteral(".bin"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(out) < 0) {
        std::fprintf(stderr, "%s: not written\n", qPrintable(name));
        return false;
    }
    std::printf("%s: %d results, %d handed over, %lld bytes\n", qPrintable(name), count, handed,
                static_cast<long long>(out.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: handover_dump FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder) || !layouttest::bridge())
        return 1;
    bool ok = true;
    for (const double mirror : {1.0, -1.0})
        ok &= run(folder, mirror > 0 ? QStringLiteral("realistic") : QStringLiteral("realistic-mirrored"),
                  [mirror](Design& d) {
                      layouttest::buildRealistic(d, mirror);
                      return true;
                  },
                  3);
    ok &= run(folder, QStringLiteral("realistic-scaffold"),
              [](Design& d) {
                  layouttest::buildRealistic(d);
                  d.CostSettings.setScaffoldOn(-1);
                  d.CostSettings.setScaffoldWidth(1.5);
                  d.CostSettings.setScaffoldHeight(1.0);
                  return true;
              },
              3);
    ok &= run(folder, QStringLiteral("sample"),
              [](Design& d) {
                  layouttest::attachEngines(d);
                  ResetNewDesign(d);
                  return projectfile::Load_AncFile(d, QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")).loaded;
              },
              1);
    return ok ? 0 : 1;
}
