#pragma once
// The engines' reports on a realistic design with the real engines: the anchor engine over the
// test master with two registered tendon specifications (φ15.2 and φ12.7 strands) designed for
// one case of the worked example, the cost engine on the generated cost data pricing the
// two-row pattern of its tests, and the reaction-body engine on the shipped tables checking a
// cast-in-place frame of a range.
#include "../engines/anchor/anchor_support.h"
#include "../engines/cost/costfixture.h"

#include "engines/cost/ancdb.h"
#include "engines/reaction/hancalc.h"
#include "records/kekkarecord.h"
#include "reports/enginereports.h"
#include "screenstandins.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace enginesheets {

// While it lasts, the cost sheets of the cost database object go up to `output`: stand-in cost
// screens installed with it as their report output.
struct CostSheetsTo {
    explicit CostSheetsTo(Ostrel16::CostReportHandler output) { screens.reports = std::move(output); }
    standins::CancellingCostScreens screens;
    standins::Installed<Ostrel16::CostScreens> installed{screens, Ostrel16::setCostScreens};
};

// The forms as the program folder holds them: the shipped assets.
inline QString formFolder() { return QStringLiteral(TELVOR_ASSETS_DIR "/TelvorData/Form/"); }

// The anchor engine after one case with two registered specifications.
struct AnchorCase {
    std::unique_ptr<Ostrel16::AncCalc> engine = anchortest::makeEngine();
    AncDesignRecord record = anchortest::exampleRecord();
    std::vector<double> lengths{14.25, 15.5, 0.0, 0.0}; // two rows; the rest are no rows
    AnchorCase()
    {
        record.setTendonCount(2);
        record.setTendonGroup(1, 1);
        record.setTendonMethod(1, 10);
        record.setTendonType(1, 0);
        engine->SetPageNo(-1);
        anchortest::runCase(*engine, record);
    }
    std::vector<KekkaRecord> results() const { return anchortest::results(*engine); }
};

// The reaction-body engine's report of a frame range (the geometry the range hand-over writes),
// a cast-in-place frame unless `type` names another frame.
struct ReactionCase {
    Pavek16::HanCalc calc;
    HanDesignRecord record;
    HanAuxRecord aux;
    Pavek16::HanInputSet set;
    Pavek16::HanReportInfo report;
    HanDesignRecord printed;
    QString printedName;
    QString name = QStringLiteral("D13");
    explicit ReactionCase(float td = 250, int16_t type = HanTypeCode::FrameCastInPlace)
    {
        calc.SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
        calc.ResetRecords(record, aux);
        record.setHanTypeIndex(type);
        calc.PutRecord(record);
        set.GenbaFrame()->CopyFrom(*calc.GetFrameList()->Item(hanEngineType(type)));
        set.SeinouKeisuu()->Reset();
        const float geometry[4][2] = {{3, 3}, {2.5f, 2.5f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c)
                record.setGeometry(r + 1, c + 1, geometry[r][c]);
        record.setTd(td);
        report.AncInfo = QStringLiteral("永久アンカー（標準型）");
        report.TendonSpec = QStringLiteral("4S15.2");
        report.Angle = QStringLiteral("30");
        report.DrillDiameter = QStringLiteral("115");
        report.AncValue = QStringLiteral("567.4");
        report.SlopeGradient = QStringLiteral("1.20");
        calc.SetPageNo(-1);
    }
    // PrintReport with stand-in screens whose report output keeps what the engine hands up.
    void print()
    {
        standins::CancellingHanScreens screens;
        screens.reports = [this](const HanDesignRecord& r, const QString& n, const Pavek16::HanReportInfo&) {
            printed = r;
            printedName = n;
        };
        standins::Installed<Pavek16::HanScreens> installed(screens, Pavek16::setHanScreens);
        calc.PrintReport(record, aux, name, set, report);
    }
};

// The steel wale's report as the engine makes it (Td 300 kN at 30° over 2.5 m, the heading the
// program hands over for an earth-retaining anchor).
struct WaleCase {
    standins::CancellingHanScreens screens;
    standins::Installed<Pavek16::HanScreens> installed{screens, Pavek16::setHanScreens};
    Pavek16::HanCalc calc;
    HanDesignRecord record;
    HanAuxRecord aux;
    HanDesignRecord result;
    WaleCase()
    {
        calc.SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
        calc.ResetRecords(record, aux);
        record.setWaleTd(300);
        record.setWaleSpacing(2.5f);
        record.setWaleInclination(30);
        Pavek16::HanReportInfo heading;
        heading.AncInfo = QStringLiteral("土留めアンカー工");
        heading.TendonSpec = QStringLiteral("4S15.2");
        heading.Angle = QStringLiteral("30");
        heading.DrillDiameter = QStringLiteral("115");
        int16_t modified = 0;
        calc.CalcDodome(record, aux, modified, result, &heading);
    }
    reports::EngineSheet sheet() const
    {
        return reports::ReactionBodySheet(result, QStringLiteral("鋼製腹起こし"), calc.WaleReport());
    }
};

} // namespace enginesheets
