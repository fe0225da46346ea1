#pragma once
// HanCalc: the reaction-body design engine.
//
// One object lives while the program runs. It holds the current reaction-body record (the
// last one handed over), reads its data tables once (HanData) and designs reaction bodies:
// one fit per call of the automatic design, the single calculation of a reaction body, and
// the steel wales of earth-retaining anchors. Records pass by reference; every fit writes its
// out record and may write the rebar table of the design record.
//
// The fit operations, the type query, PutRecord and EndCaseRun are virtual so that the
// automatic design can run on FakeHanCalc.
//
// Engine fields of HanDesignRecord used here besides those the program names (see
// docs/engineering.md for every field and its default):
//   +68  Integer  non-zero: frames are checked without stirrups (the stirrup note)
//   +824 … +1063  20 result items of the last single calculation, three Singles each
//                 (item code, demand, limit; the limit −1E+38 for an item not checked);
//                 +1090 Integer their number
//   +1064 M (kN·m), +1068 S (kN), +1072 ground pressure (kN/m²), +1076 β (1/m),
//   +1080 share of the vertical beam at the central crossing, +1084 width (mm), +1092 deflection (mm),
//   +1096 Td used (kN); +1100 Integer result: -1 passes, 0 a check fails, 1 not computable,
//   -32768 not calculated
//   wale: inputs +760 Td, +768 spacing, +780 inclination, +1212 horizontal anchor force
//   Td·cos α (0: from Td and α), +1180/+1184 allowable bending and
//   shear stress (N/mm²); results +1160 M, +1164 S, +1168 σ, +1176 τ, +1188 load,
//   +1172 Integer section number, +1174 Integer result (-1 passes, 0 fails, 1 not computable)
#include "engines/reaction/design.h"
#include "records/fitrecords.h"
#include "records/haninputset.h"
#include "engines/reaction/hanreportinfo.h"
#include "engines/reaction/hanscreens.h"
#include "records/designrecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace masterdb {
class IMasterDatabase;
}

namespace Pavek16 {

// The object behind GetChoiceObject: it keeps the approximate-cost settings handed over by
// "SetChoice" for the engine's report.
class ChoiceObject {
public:
    void SetChoice(const GaisanSettings& settings) { settings_ = settings; has_ = true; }
    bool hasChoice() const { return has_; }
    const GaisanSettings& settings() const { return settings_; }

private:
    GaisanSettings settings_;
    bool has_ = false;
};

class HanCalc {
public:
    HanCalc();
    virtual ~HanCalc();
    HanCalc(const HanCalc&) = delete;
    HanCalc& operator=(const HanCalc&) = delete;

    // --- set-up -------------------------------------------------------------------------
    void SetAppPath(const QString& path);
    // The data folder ("HanData/" of the program folder); the tables are read from it at
    // the first use after this call.
    void SetDataFolder(const QString& folder);
    const QString& dataFolder() const { return dataFolder_; }
    // Reads the data tables; `result` 0 when every table was found, 1 otherwise.
    void Init(int16_t& result);
    // Reads every table of the data folder again (after a screen changed a file).
    void ReloadData();
    // The master-database object of the anchor side (an empty pointer releases it).
    void SetAncDB(std::shared_ptr<masterdb::IMasterDatabase> database) { ancDb_ = std::move(database); }
    std::shared_ptr<const masterdb::IMasterDatabase> ancDB() const { return ancDb_; }
    // True: the records hold SI units; false: gravitational units (tf, kgf/cm²).
    void SetUnitFlag(bool si) { si_ = si; }
    // -1: the reports print page numbers (PrintReport hands this on in the report data).
    void SetPageNo(int16_t pageNo) { pageNo_ = pageNo; }
    int16_t PageNo() const { return pageNo_; }
    // The next step chosen on the engine's last screen (0 none).
    int16_t State() const { return state_; }

    // --- records ------------------------------------------------------------------------
    // The engine's type number of its current record: type code + 1 (1, 2 frames, 3 flat
    // block, 4 cross block, 5 continuous plate, 6 RC pressure plate, 7 and above products).
    virtual int16_t HanType() const;
    virtual void PutRecord(const HanDesignRecord& record);
    void GetRecord(HanDesignRecord& record) const { record = current_; }
    // Fills every field of both records with the engine's defaults.
    void ResetRecords(HanDesignRecord& record, HanAuxRecord& aux);
    // A record of an older version: the engine's fields that older versions left at 0 get
    // their defaults; everything else is kept.
    void UpgradeRecord(const HanDesignRecord& record, HanDesignRecord& result) const;
    // Ends a search or a drawn case: forgets the results of the case.
    virtual void EndCaseRun(int16_t type);

    // --- fits of the automatic design -----------------------------------------------------
    virtual void FitFrame(HanDesignRecord& record, HanAuxRecord& aux, const FitFrameRecord& in, HanInputSet& set,
                          FitFrameRecord& out);
    virtual void FitFlatBlock(HanDesignRecord& record, HanAuxRecord& aux, const FitHeibanRecord& in,
                              HanInputSet& set, FitHeibanRecord& out);
    virtual void FitCrossBlock(HanDesignRecord& record, HanAuxRecord& aux, const FitJyujiRecord& in, HanInputSet& set,
                               FitJyujiRecord& out);
    virtual void FitContinuousPlate(HanDesignRecord& record, HanAuxRecord& aux, const FitRenzokuRecord& in,
                                    HanInputSet& set, FitRenzokuRecord& out);
    virtual void FitRcPlate(HanDesignRecord& record, HanAuxRecord& aux, const FitRcPlateRecord& in,
                            FitRcPlateRecord& out);
    virtual void FitPlate(HanDesignRecord& record, HanAuxRecord& aux, const FitNijiRecord& in, FitNijiRecord& out);

    // --- single calculations ----------------------------------------------------------------
    // Designs the reaction body of the record (+204 Td, the geometry and the section as the
    // reaction-body range hand-over fills them; without a section the candidates of the set
    // are searched) and returns the record with its results; the set's range objects receive
    // the designed section, the report object the check items. The result screen (when the
    // window library is installed) sets State.
    void Calculate(const HanDesignRecord& record, HanAuxRecord& aux, HanInputSet& set, HanReportInfo& report,
                   HanDesignRecord& result);
    // Steel wale of earth-retaining anchors; `modified` -1 when the record changed. The wale's
    // result screen shows the designed section with its checks (WaleReport).
    // `heading`, when given, names the anchor of the wale's report (method, tendon, inclination,
    // drilling diameter, slope gradient).
    void CalcDodome(const HanDesignRecord& record, HanAuxRecord& aux, int16_t& modified, HanDesignRecord& result,
                    const HanReportInfo* heading = nullptr);
    // The report data of the last wale design: its section, Td and the two steel checks.
    const HanReportInfo& WaleReport() const { return waleReport_; }
    // The reaction-body report of a calculation already made (a result screen's 「計算書」),
    // handed up through the engine's screens (HanScreens::Report); true when it went up, else
    // it was refused in a message (no screens, or screens without the program's report output).
    bool ShowReport(const HanDesignRecord& result, const QString& name, const HanReportInfo& report) const;
    // Td, M, S and the ground pressure of a designed record into its report data, as the result
    // window and the report show them ("0.00"; nothing for a figure the design has not).
    static void SetReportFigures(const HanDesignRecord& result, HanReportInfo& report);
    // The 名称 of the reaction-body report of a designed record, as the range's report names it:
    // the main bar of a frame, block or continuous plate ("D16"), nothing for the RC pressure
    // plate, the product chosen otherwise.
    QString ReportName(const HanDesignRecord& result, const HanReportInfo& report) const;
    // The reaction-body report of a range: the range is calculated into `report`, which goes up
    // as ShowReport's (the data are filled also when the report is refused).
    void PrintReport(HanDesignRecord& record, HanAuxRecord& aux, QString& name, HanInputSet& set,
                     HanReportInfo& report);

    // --- lists and values of the conditions window ------------------------------------------
    // A new list of the standard site frames, item k for type k (1 to 5).
    GenbaFrameListPtr GetFrameList();
    // Headings of the section table of the current type, tab-separated, in the table's order.
    QString GetSectionTableText() const;
    // The standard-section screen of `typeIndex` (engine type - 1): `allTypes` non-zero shows
    // all five types (starting on `typeIndex`), `editable` non-zero lets the user edit them;
    // `reserved` is not used. -1 when the user took the sections over (GetFrameList).
    int16_t GetStandardSection(int16_t typeIndex, int16_t allTypes, int16_t reserved, int16_t editable, int32_t left,
                               int32_t top, int32_t height, int32_t width);
    // Reference value of the box-out diameter: -1 with the chosen D1, 0 when cancelled.
    // `flag` non-zero (the menu): the reference list can be edited.
    int16_t GetBoxOutD1(float& d1, int16_t flag);
    // The material named in messages: the record's material, else that of the type.
    QString GetTypeName(int16_t typeCode, const QString& material) const;
    std::shared_ptr<ChoiceObject> GetChoiceObject() { return choice_; }
    int16_t ProductList(int16_t typeCode, int16_t flag);
    // Copies the default product files over the data folder's and reads them again.
    // False when a file could not be copied (the others are copied all the same).
    bool RestoreProducts();

    // --- screens ---------------------------------------------------------------------------
    int16_t SettingsDialog(HanDesignRecord& record, HanAuxRecord& aux, HanInputSet& set, int32_t left, int32_t top,
                           int32_t height, int32_t width);
    // 0 concrete, 1 steel, 2 ground bearing.
    int16_t AllowableStressDialog(int16_t index);
    int16_t SafetyFactorDialog(HanInputSet& set);
    int16_t RebarDialog();
    // 1 H sections, 2 channels, 3 equal angles, 4 unequal angles.
    int16_t SteelDialog(int16_t index);
    int16_t GraspDialog();

    // --- for the screens and tests ------------------------------------------------------------
    const HanData& data() const;
    // The design values the engine takes from a record and the performance coefficients.
    DesignBasis basisOf(const HanDesignRecord& record, const SeinouKeisuu& seinou) const;
    // The checks of the last fit or calculation.
    const CheckList& lastChecks() const { return lastChecks_; }
    // Why the last fit or calculation could not be computed (None when it could); the
    // reason in words is faultText(lastFault()).
    InputFault lastFault() const { return lastFault_; }
    bool unitSI() const { return si_; }

private:
    void calculateBody(const HanDesignRecord& record, HanAuxRecord& aux, HanInputSet& set, HanReportInfo& report,
                       HanDesignRecord& result);
    // The parts of the single calculation: frames, blocks and the continuous plate; the RC
    // pressure plate; bought products.
    void calculateSectioned(int16_t code, const HanDesignRecord& record, HanInputSet& set, const DesignBasis& b,
                            double td, HanReportInfo& report, HanDesignRecord& result);
    void calculateRcPlate(const HanDesignRecord& record, const DesignBasis& b, double td, HanReportInfo& report,
                          HanDesignRecord& result);
    void calculateProduct(const HanDesignRecord& record, const HanAuxRecord& aux, const DesignBasis& b, double td,
                          HanReportInfo& report, HanDesignRecord& result);
    // The candidate sections of a single calculation of the type `code` (HanTypeCode).
    std::vector<Candidate> calculationCandidates(int16_t code, const HanDesignRecord& record,
                                                 const HanInputSet& set) const;
    // Writes "not computable" with its reason, the values given and where they are given when
    // `fault` is set; true then (the report is not calculated: no design sheet).
    bool reportFault(InputFault fault, double td, HanReportInfo& report, HanDesignRecord& result);
    double toKN(double force) const;
    void ensureData() const;

    QString appPath_;
    QString dataFolder_;
    mutable std::shared_ptr<HanData> data_;
    std::shared_ptr<masterdb::IMasterDatabase> ancDb_;
    std::shared_ptr<ChoiceObject> choice_ = std::make_shared<ChoiceObject>();
    HanDesignRecord current_;
    bool si_ = true;
    int16_t pageNo_ = 0;
    HanReportInfo waleReport_;
    int16_t state_ = 0;
    CheckList lastChecks_;
    InputFault lastFault_ = InputFault::None;
    // The candidates and the working lists of the fits, kept from one fit to the next so that
    // the fits of a search allocate nothing once they have grown (the engine serves one
    // caller at a time).
    std::vector<Candidate> candidates_;
    DesignScratch scratch_;
};

} // namespace Pavek16
