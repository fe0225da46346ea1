#pragma once
// The data of the reaction-body engine: rebar sizes, rebar grades, allowable stresses of
// concrete, steel sections of the wales, standard frame sections, RC pressure-plate
// standards, base plates and the product catalogues of the bought pressure plates.
//
// Everything lives in text tables in the data folder ("HanData/" of the program folder, with
// default copies in "HanData/Default/"; shipped in assets/HanData/Default). A table file is
// UTF-8 text:
//
//     # comment
//     @table <name>
//     @columns <name>|<name>|...|source
//     <value>|<value>|...|<where the row comes from>
//
// One file may hold several tables; every row carries its source in the last column. The
// engine reads the files once (HanData::load) and works on the tables in memory.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace Pavek16 {

// One deformed bar size (JIS G 3112).
struct RebarSize {
    int index = 0;        // 1-based number used by the rebar ranges of the sections
    QString name;         // "D13"
    double diameter = 0;  // nominal diameter, mm
    double area = 0;      // nominal cross-section, mm²
    double perimeter = 0; // nominal perimeter, mm
    double mass = 0;      // kg/m
};

// A rebar grade: allowable tensile stress and characteristic values.
struct RebarGrade {
    QString name;         // "SD345"
    double allowable = 0; // σsa for general members, N/mm²
    double yield = 0;     // characteristic yield strength fyk, N/mm²
    double young = 0;     // Es, N/mm²
};

// Allowable stresses of concrete for one design strength.
struct ConcreteAllowable {
    double strength = 0;     // σck, N/mm²
    double compression = 0;  // σca bending compression
    double shear = 0;        // τa1, carried by the concrete alone
    double shearMax = 0;     // τa2, upper limit of the mean shear stress with shear reinforcement
    double punching = 0;     // τpa
    double bond = 0;         // τ0a for deformed bars
};

// A rolled steel section for wales (JIS G 3192).
struct SteelSection {
    int no = 0;
    QString name;    // "H-300×300×10×15"
    QString kind;    // "H" or "C"
    double H = 0;    // mm
    double B = 0;    // mm
    double t1 = 0;   // web, mm
    double t2 = 0;   // flange, mm
    double A = 0;    // cm²
    double Ix = 0;   // cm⁴
    double Zx = 0;   // cm³
    double mass = 0; // kg/m
};

// Allowable stresses of a wale steel grade (temporary structures).
struct SteelGrade {
    QString name;       // "SS400"
    double bending = 0; // σba, N/mm²
    double shear = 0;   // τa, N/mm²
};

// Allowable bearing capacity of a kind of ground (reference values of the settings).
struct GroundBearing {
    QString ground;
    double longTerm = 0;  // kN/m²
    double shortTerm = 0; // kN/m²
};

// A standard candidate section of reaction-body type 1 to 5 (values as the site frame holds
// them; see sectionobjects.h for their meaning).
struct StandardSection {
    int type = 0;
    int no = 0;
    int16_t use = -1;
    int32_t width = 0;     // SectionValue1, mm (not used by flat blocks and continuous plates)
    int32_t height = 0;    // SectionValue2, mm: beam height or plate thickness
    int32_t bars = 0;      // SectionValue3: bars per face (frames, cross blocks) or bar pitch in mm (plates)
    float centreCover = 0; // SectionReal1, mm
    float depth = 0;       // SectionReal2, mm (direct effective depth)
    int16_t rebar[3] = {0, 0, 0};
    int16_t stirrup[5] = {0, 0, 0, 0, 0};
};

// Common values of the standard frame of one type.
struct StandardCommon {
    int type = 0;
    float value[3] = {0, 0, 0};
};

// One RC pressure-plate thickness standard (applies to every side from 1.0 to 3.0 m).
struct RcPlateStandard {
    int code = 0;
    double thickness = 0;    // m
    int bar = 0;             // rebar index
    double pitch = 0;        // mm
    double centreCover = 0;  // mm
};

// A steel base plate under the anchor head of an RC pressure plate.
struct BasePlate {
    double side = 0;      // mm
    double thickness = 0; // mm
    double maxTd = 0;     // kN
};

// A bought pressure plate.
struct Product {
    int type = 0;          // the record's type code (6 and above)
    int shape = 0;         // the type's shape code (cross, semi-square, square …)
    int code = 0;          // product number within the type
    QString name;
    double V = 0;          // vertical side, m
    double H = 0;          // horizontal side, m
    double thickness = 0;  // m
    double area = 0;       // bearing area, m²
    double allowable = 0;  // allowable anchor force, kN
    double chamfer = 0;    // corner cut of a semi-square plate, m
    double mass = 0;       // kg
    bool discontinued = false;
};

// The 16 files of the product standards, in the order the restore copies them.
QStringList productFileNames();

// The path of a file in a data folder (the folder may end with a separator or not).
QString dataFilePath(const QString& folder, const QString& name);
// The default copies of a data file, in the order they are looked for: the folder's
// "Default/" copy, then the shipped one ("HanData/Default/" of the assets).
QStringList defaultFileCandidates(const QString& folder, const QString& name);
// Where a data file is read from, in order: the folder, then its default copies.
QStringList dataFileCandidates(const QString& folder, const QString& name);
// The shipped data folder ("HanData/" of the assets, with a separator); "" without assets.
QString shippedDataFolder();
// The text of the first of dataFileCandidates that can be read; false when none can.
bool readDataFileText(const QString& folder, const QString& name, QString& text);

class HanData {
public:
    // Reads every table from `folder`; a file missing there is read from folder + "Default/"
    // and then from the shipped assets. A table that cannot be read at all stays empty and
    // its file is listed in `missing()`.
    static std::shared_ptr<HanData> load(const QString& folder);
    // Reads only the product tables again (after the defaults were restored).
    void reloadProducts(const QString& folder);

    const QStringList& missing() const { return missing_; }

    const std::vector<RebarSize>& rebars() const { return rebars_; }
    const RebarSize* rebar(int index) const;
    const std::vector<RebarGrade>& rebarGrades() const { return grades_; }
    const std::vector<ConcreteAllowable>& concreteAllowables() const { return concrete_; }
    // Allowable stresses for σck, interpolated linearly between the tabulated strengths and
    // held at the ends of the table.
    ConcreteAllowable concreteFor(double strength) const;
    const std::vector<SteelSection>& steelSections() const { return steel_; }
    // Steel grades of the wales; the first is the default grade.
    const std::vector<SteelGrade>& steelGrades() const { return steelGrades_; }
    const std::vector<GroundBearing>& groundBearings() const { return bearings_; }
    const std::vector<StandardSection>& standardSections() const { return sections_; }
    const std::vector<StandardCommon>& standardCommons() const { return commons_; }
    const std::vector<RcPlateStandard>& rcPlates() const { return rcPlates_; }
    const std::vector<BasePlate>& basePlates() const { return basePlates_; }
    const std::vector<Product>& products() const { return products_; }
    // The products of one type code, in catalogue order.
    std::vector<const Product*> productsOf(int typeCode) const;
    // The box-out diameters D1 (mm) offered as reference values, with their texts.
    const std::vector<std::pair<float, QString>>& boxOutReferences() const { return boxOut_; }

    // Tables built in code (tests and fallbacks).
    void setProducts(std::vector<Product> products) { products_ = std::move(products); }

private:
    void readAll(const QString& folder);
    void readProducts(const QString& folder);

    QStringList missing_;
    std::vector<RebarSize> rebars_;
    std::vector<RebarGrade> grades_;
    std::vector<ConcreteAllowable> concrete_;
    std::vector<SteelSection> steel_;
    std::vector<SteelGrade> steelGrades_;
    std::vector<GroundBearing> bearings_;
    std::vector<StandardSection> sections_;
    std::vector<StandardCommon> commons_;
    std::vector<RcPlateStandard> rcPlates_;
    std::vector<BasePlate> basePlates_;
    std::vector<Product> products_;
    std::vector<std::pair<float, QString>> boxOut_;
};

// A parsed table file: tables by name, each a header and rows of text fields.
struct TextTable {
    QString name;
    QStringList columns;
    std::vector<QStringList> rows;
};
// Parses the text of a table file. Malformed lines (a field count other than the header's)
// are skipped and counted in `badLines`.
std::vector<TextTable> parseTables(const QString& text, int* badLines = nullptr);

} // namespace Pavek16
