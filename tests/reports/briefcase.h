#pragma once
// A design of the brief design report for the tests: the ten-row pattern of the realistic
// section of the CAD export tests (La 4.5 m, α 36.9°, Td 250 kN, a 2.5 m, tendon "F100",
// Pr 150 kN/m, free lengths 6.0 m + 0.4 m a row, slip-surface angle 30°) run with three tendon
// specifications, so that the master list holds two patterns of three results each; the
// result shown is the second result of the second pattern (counter 5). The stage rows can be
// grown to any count up to 101. The section picture is the generated PNG fixture.
#include "autodesign/flow.h"
#include "drawing/casedraw.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "reports/briefreport.h"
#include "reports_support.h"

#include <QFile>
#ifndef TELVOR_FIXTURE_DIR
#include <QImage>
#endif
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace briefcase {

#ifdef TELVOR_FIXTURE_DIR
inline QString picture() { return QStringLiteral(TELVOR_FIXTURE_DIR "/reportform/picture.png"); }
inline QImage sectionPicture() { return QImage(picture()); }
#else
// Without the generated fixtures (the benchmarks): a drawn picture of the section's size.
inline QImage sectionPicture()
{
    QImage image(1600, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}
#endif

struct Case {
    Design d;
    reports::KaniScreenValues screen;
    QImage shownPicture = sectionPicture(); // what the screen's picture gives
    int picturesMade = 0;                   // how often the report asked for it

    explicit Case(int rows = 10, int16_t anchorClass = 1)
    {
        d.UnitSystem = UnitSystemCode::SI;
        AncDesignRecord& a = d.AncInput;
        a.setSiteName(QStringLiteral("北斜面地区"));
        a.setSurveyLineName(QStringLiteral("No.12 測線"));
        a.setRemarks(QStringLiteral("地すべり対策工 詳細設計"));
        a.setPr(UnitSystemCode::Gravitational, 15.3f);
        a.setPr(UnitSystemCode::SI, 150.0f);
        a.setPlannedSafetyFactor(1.2f);
        a.setFormulaKind(0);
        a.setTighteningEffect(0);
        a.setTanPhi(0.577f);
        a.setDesignStandard(AncDesignRecord::kStandardGeotechnical);
        a.setSkinFriction(0, 0.0408f);
        a.setSkinFriction(1, 0.4f);
        a.setAllowableFriction(0, 0.0306f);
        a.setAllowableFriction(1, 0.3f);
        a.setEntrySafetyFactor(0, 2.5f);
        a.setEntrySafetyFactor(1, 2.5f);
        a.setTendonCount(3);
        for (int i = 0; i < 3; ++i) {
            // τb of the gravitational and the SI entry and the friction increase rate differ by
            // tendon specification, so that the entry printed names the one read.
            a.setTendonValue(i, 0, 0.1f + 0.01f * i);
            a.setTendonValue(i, 1, 1.0f + 0.1f * i);
            a.setFrictionIncreaseRate(i, 1.0f + 0.5f * i);
        }
        for (int pattern = 0; pattern < 2; ++pattern)
            for (int spec = 0; spec < 3; ++spec) {
                KekkaRecord r;
                r.setRows(10);
                r.setHorizontalSpacing(2.5f + 0.5f * pattern);
                r.setVerticalSpacing(3.0f);
                r.setInclination(36.9f);
                r.setTd(250.0f);
                r.setTendonName(QStringLiteral("F100"));
                r.setTendonType(QStringLiteral("Fタイプ"));
                r.setRankText(QStringLiteral("ランクB"));
                r.setEffectText(QStringLiteral("引き止め効果"));
                r.setLsa(2.35f);
                r.setLa(3.96f);
                r.setBondLength(4.5f);
                r.setStrandCount(7);
                r.setTendonDiameter(12.7f);
                r.setDrillDiameter(135);
                r.setAnchorClass(anchorClass);
                r.setEntryIndex(static_cast<int16_t>(spec));
                r.setSlipAngle(30.0);
                d.Results.KekkaMasterList.push_back(r);
            }
        d.Results.KekkaMasterCount = 6;

        screen.Counter = 5;
        screen.BondLength = 4.5;
        screen.SummaryAngle = QStringLiteral("30.00");
        screen.SummaryMethod = QStringLiteral("単純平均");
        screen.PrintPageNo = -1;
        setRows(rows);
        screen.Picture = [this] {
            ++picturesMade;
            return shownPicture;
        };
    }

    static double freeLength(int i) { return 6.0 + 0.4 * i; }
    static double anchorLength(int i) { return freeLength(i) + 4.5; }

    void setRows(int rows)
    {
        screen.Stage.Count = static_cast<int16_t>(rows);
        for (int i = 0; i < reports::KaniStageRows::kMaxRows; ++i) {
            screen.Stage.FreeLength[static_cast<size_t>(i)] = freeLength(i);
            screen.Stage.AnchorLength[static_cast<size_t>(i)] = anchorLength(i);
            screen.Stage.SlipGradient[static_cast<size_t>(i)] = 30.0;
        }
    }

    KekkaRecord& shown() { return d.Results.KekkaMasterList[static_cast<size_t>(screen.Counter - 1)]; }

    // The section screen's automatic design as it shows `screen`: its result pane and the case
    // drawn (the program's session reads the brief report's values from them).
    autodesign::KekkaPane pane;
    drawing::DrawnCase drawn;
    void showOnScreen()
    {
        pane.Counter[1] = screen.Counter;
        pane.BondLength = screen.BondLength;
        pane.TotalSheet[0][2] = screen.SummaryAngle;
        pane.TotalSheet[1][2] = screen.SummaryMethod;
        layout::CaseWork& w = drawn.Case.Work;
        w.HaichiDanCount = screen.Stage.Count;
        const size_t n = std::min(w.RowFreeLengths.size(), screen.Stage.FreeLength.size());
        for (size_t i = 0; i < n; ++i) {
            w.RowFreeLengths[i] = screen.Stage.FreeLength[i];
            w.RowTotalLengths[i] = screen.Stage.AnchorLength[i];
            w.RowSlipAngles[i] = screen.Stage.SlipGradient[i];
        }
    }
};

// Points the program folder at a folder of forms (and templates) for the life of the object.
using reporttest::ProgramFolder;

} // namespace briefcase
