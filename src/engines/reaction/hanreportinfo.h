#pragma once
// Report data of the reaction-body engine: the texts the program hands over for the report
// heading, and the results of the last single calculation (the check items with their
// demands and limits), from which the reaction-body report is printed.
#include "engines/reaction/rccheck.h"

#include <QString>

#include <memory>
#include <vector>

namespace Pavek16 {

struct ReportItem {
    QString name;     // check item as reported ("曲げの安全性" …)
    double demand = 0; // in `unit`
    double limit = 0;
    bool ok = false;
    bool checked = true; // false: shown as not checked (no limit applies)
    QString unit;        // "N/mm²", "kN/m²" …; "" for a ratio
};

class HanReportInfo {
public:
    // Texts of the heading, set by the program.
    QString AncInfo;       // anchor method
    QString TendonSpec;    // tendon (standard name)
    QString Angle;         // anchor inclination
    QString DrillDiameter; // drilling diameter
    QString AncValue;      // design anchor force (kN), as the engine designed with it
    QString SlopeGradient; // "1 : n" of the slope range
    // The report prints page numbers (the engine's page setting was -1 when it was printed).
    bool PageNumbers = false;

    // Results of the last calculation.
    int16_t TypeNumber = 0;  // engine type number
    // What was designed, as the report names it: the reaction body's type as the settings
    // name it ("吹付のり枠工"), or the steel wale of the earth-retaining anchors (Wale).
    QString TypeName;
    bool Wale = false;
    bool Calculated = false;
    bool Passed = false;
    QString Summary;         // section or product found, or why none
    // The design's figures as the result window shows them (empty where the design has none):
    // M (kN·m), S (kN), the ground pressure (kN/m²).
    QString MomentValue;
    QString ShearValue;
    QString PressureValue;
    std::vector<ReportItem> Items;

    void ClearResults()
    {
        TypeNumber = 0;
        TypeName.clear();
        Wale = false;
        Calculated = false;
        Passed = false;
        Summary.clear();
        MomentValue.clear();
        ShearValue.clear();
        PressureValue.clear();
        Items.clear();
    }
    void AddChecks(const CheckList& checks)
    {
        for (int i = 0; i < checks.count(); ++i) {
            const CheckUnit u = checkUnit(checks[i].kind, checks[i].stress);
            Items.push_back({checkName(checks[i].kind), checks[i].demand * u.scale, checks[i].limit * u.scale,
                             checks[i].ok(), checks[i].checked, QString::fromUtf8(u.text)});
        }
    }
};

using HanReportInfoPtr = std::shared_ptr<HanReportInfo>;

} // namespace Pavek16
