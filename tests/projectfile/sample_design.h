#pragma once
// The sample project of examples/: a cut slope held by permanent anchors on a cast-in-place
// concrete frame. The records start from the engines' own defaults, as a new design does;
// then the job texts, the required restraining force, one registered tendon specification with
// the design conditions of the anchor body, the section (ground surface, slip surface,
// anchorage ground, two strata lines and the three soils), one slope range and the search ranges of the automatic
// design are entered, so that the automatic design runs on it as it is.
#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "projectfile/saveenv.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace sample {

// The environment texts the sample file carries.
inline projectfile::SaveEnvironment environment()
{
    projectfile::SaveEnvironment env;
    env.versionText = projectfile::MakeVersionText(projectfile::kProgramMajorVersion, projectfile::kProgramMinorVersion);
    env.osText = QStringLiteral("OS : Linux");
    env.memory.loadPercent = 25;
    env.memory.totalBytes = 8LL * 1024 * 1024 * 1024;
    env.memory.availableBytes = 6LL * 1024 * 1024 * 1024;
    return env;
}

// The engines of the program, the reaction-body engine reading the shipped data of `assetsDir`.
inline void attachEngines(Design& d, const QString& assetsDir)
{
    d.AncEngine = std::make_shared<Ostrel16::AncCalc>();
    auto han = std::make_shared<Pavek16::HanCalc>();
    han->SetDataFolder(assetsDir + QStringLiteral("/HanData/"));
    d.HanEngine = han;
    d.CostEngine = std::make_shared<Ostrel16::GaisanEngine>();
    d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
}

inline void setLine(Design& d, int line, const std::vector<std::pair<double, double>>& points)
{
    for (size_t p = 0; p < points.size(); ++p)
        d.ZahyouXY.at(line, static_cast<int>(p)) = {points[p].first, points[p].second};
    d.ZahyouCount[static_cast<size_t>(line)] = static_cast<int16_t>(points.size());
}

// Builds the sample on a design whose engines are attached.
inline void build(Design& d)
{
    ResetNewDesign(d);

    AncDesignRecord& a = d.AncInput;
    a.setSiteName(QStringLiteral("サンプル地区"));
    a.setSurveyLineName(QStringLiteral("No.3 測線"));
    a.setRemarks(QStringLiteral("切土のり面 グラウンドアンカー工"));
    a.setPr(d.UnitSystem, 180.0f);
    // One registered tendon specification: PC strand, permanent anchor (standard type), φ15.2.
    a.setTendonGroup(0, 1);
    a.setTendonMethod(0, 10);
    a.setTendonType(0, 1);
    a.setTendonText(0, 0, QStringLiteral("永久アンカー（標準型）"));
    a.setTendonText(0, 1, QStringLiteral("φ15.2"));
    a.setFrictionIncreaseRate(0, 1.0f);
    a.setTendonCount(1);
    // Design conditions of the anchor body: skin friction τ 0.6 N/mm² (soft rock), design
    // safety factor 2.5, pull-out and tightening effects with tan φ = tan 15°.
    a.setSkinFriction(d.UnitSystem, 0.6f);
    a.setSafetyFactor(2.5f);
    a.setPullEffect(1);
    a.setTighteningEffect(1);
    a.setTanPhi(0.267949f);
    auto thickness = d.ThicknessList->AddNew();
    thickness->setAncGroup(1);
    thickness->setAncMethod(10);
    thickness->setAncType(1);
    d.HanInput.setSiteName(a.siteName());
    d.HanInput.setSurveyLineName(a.surveyLineName());

    // The section, metres: ground surface, slip surface, anchorage ground, two strata lines.
    setLine(d, 0, {{0.0, 100.0}, {10.0, 100.0}, {30.0, 110.0}, {32.0, 110.0}, {52.0, 120.0}, {70.0, 120.0}});
    setLine(d, 1, {{8.0, 100.0}, {20.0, 101.5}, {32.0, 104.5}, {44.0, 109.5}, {54.0, 116.0}, {58.0, 120.0}});
    setLine(d, 2, {{0.0, 96.0}, {20.0, 98.5}, {35.0, 101.0}, {50.0, 106.0}, {65.0, 112.0}, {75.0, 115.0}});
    setLine(d, 3, {{0.0, 99.0}, {20.0, 100.0}, {40.0, 106.0}, {75.0, 117.0}});
    setLine(d, 4, {{0.0, 95.0}, {30.0, 97.0}, {60.0, 104.0}, {75.0, 108.0}});
    d.TisouTishitu[0] = 4; // 崩積土
    d.TisouName[0] = QStringLiteral("崩積土");
    d.TisouColor[0] = 0x80C0FF;
    d.TisouTishitu[1] = 8; // 軟岩
    d.TisouName[1] = QStringLiteral("軟岩");
    d.TisouColor[1] = 0xC0C0C0;
    d.TisouTishitu[2] = 9; // 中硬岩, below the second stratum line
    d.TisouName[2] = QStringLiteral("中硬岩");
    d.TisouColor[2] = 0x909090;
    d.DrawRange.Xstart = 0;
    d.DrawRange.Xend = 80;
    d.DrawRange.Ystart = 90;
    d.DrawRange.Yend = 130;

    // One slope range from ground point 2 (toe) to ground point 5 (crest), along the ground.
    NorimenRange& r = d.NorimenRanges[0];
    r.TopIndex = 5;
    r.BottomIndex = 2;
    r.LineType = 1;
    r.Memo = QStringLiteral("切土のり面");
    r.SeigenType = 2; // rows at least 1.0 m from the range ends
    r.SeigenLength = 1.0;
    // Insertion into the anchorage ground: the option 1.0 m with the allowance it gives, as
    // the conditions window leaves them when it confirms (a new design holds 0.5 beside the
    // option until then, and a search confirming them would change the sample).
    d.AnchorageAllowanceOption = 1;
    d.AnchorageAllowance = 1.0;
    d.VPitchMode = 1; // vertical spacing 3.0 m along the face
    d.VPitchFixed = 3.0;
    d.FrameConditions.BoxOutD1 = 150; // box-out of the anchor head in the frame, mm

    // Search ranges of the automatic design: spacing 2.0 to 3.0 m, 3 to 6 rows, 15 to 30 degrees.
    d.AutoRangeA = {2.0, 3.0, 0.5};
    d.AutoRangeRows = {3.0, 6.0, 1.0};
    d.AutoRangeAlpha = {15.0, 30.0, 5.0};
}

} // namespace sample
