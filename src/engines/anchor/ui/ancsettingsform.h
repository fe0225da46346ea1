#pragma once
// The working values of the anchor design settings screen and the rules that copy them from
// and into the design record, check them and edit the list of registered tendon
// specifications. No widgets here: the screen (ancsettingsdialog.h) shows these values.
//
// Fields of the design record the screen edits:
//   +13 design standard, +116 formula kind, +100 planned safety factor PFs, +124 and +125 the
//   pull-restraint and tightening effects, +128 tan φ, +126 kind of the friction value,
//   +1190 anchor rank, the friction table at +1192 (τ and τa of the unit system in use, Fs of
//   entry 0), +48 and +50 the drilling-diameter option and fixed diameter, the registered
//   tendon specifications (+132, 33 entries, their count at +1188, with the engine's entries
//   at +1232 moving along with them); for earth-retaining anchors also the support reaction
//   per metre (+16 / +20 by unit system), the spacing a (+28), the rows m (+32), the
//   inclination α (+36), a given design anchor force (+52, +56), and what the price of the
//   whole anchor needs: the free length (+104) and the soil code of the drilled ground (+108).
// The anchorage method of the cost settings (+12) is edited beside them.
#include "records/designrecords.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace Ostrel16::screens {

// Where the screen finds the tendon specifications it offers: kind → method → standard.
class ITendonCatalog {
public:
    struct Item {
        int16_t code = 0;
        QString name;
    };
    virtual ~ITendonCatalog() = default;
    virtual std::vector<Item> kinds() = 0;
    virtual std::vector<Item> methods(int16_t kind) = 0;
    // The standards of a method; the code is the standard's number from 0.
    virtual std::vector<Item> standards(int16_t kind, int16_t method) = 0;
    // "method　standard" of a specification; empty when the master does not know it.
    virtual QString describe(int16_t kind, int16_t method, int16_t standard) = 0;
};

// The catalog of the tendon master databases of the working set.
class MasterTendonCatalog : public ITendonCatalog {
public:
    std::vector<Item> kinds() override;
    std::vector<Item> methods(int16_t kind) override;
    std::vector<Item> standards(int16_t kind, int16_t method) override;
    QString describe(int16_t kind, int16_t method, int16_t standard) override;
};

// One registered tendon specification with everything its two entries of the record hold.
struct TendonSpec {
    int16_t group = 0, method = 0, type = 0;
    float value[2] = {-1e38f, -1e38f}; // +8, +12: allowable bond stress τb per unit system
    QString text[2];                   // +16, +20
    int16_t cost = 0;                  // +24
    int16_t maintenance[2] = {-1, -1}; // +26, +28
    std::array<QByteArray, 3> engine;  // the engine's 60-byte entry, its three stored runs
    QString display;                   // as the screen lists it
};

// The grounds an earth-retaining anchor can drill, soil codes 2 to 10 by their section names.
constexpr int16_t kFirstDrilledSoil = 2;
constexpr int16_t kLastDrilledSoil = 10;
const std::vector<QString>& drilledSoilNames(); // [0] = code 2
// What an engineer expects before giving his own: the standard's shortest free length and a
// sandy retained ground.
constexpr float kDefaultRetainingFreeLength = 4.0f;
constexpr int16_t kDefaultRetainingSoil = 3; // 砂質土
// The longest free length the screen takes, m.
constexpr float kMaxRetainingFreeLength = 45.0f;

class AncSettingsForm {
public:
    static constexpr int kMaxTendons = AncDesignRecord::kTendonEntries;

    explicit AncSettingsForm(ITendonCatalog* catalog = nullptr) : catalog_(catalog) {}

    void load(const AncDesignRecord& record, int16_t unitSystem, int16_t anchorageMethod);
    // Writes the screen's fields into the record (every other byte is kept).
    void store(AncDesignRecord& record) const;
    // The first problem of the values, as the screen's message; empty when none.
    QString validate() const;

    // Appends a specification of the master; false (and why) when the list is full, the
    // specification is registered already or the master does not know it.
    bool addTendon(int16_t kind, int16_t method, int16_t standard, QString& why);
    bool removeTendon(int index);
    // Moves entry `index` by `delta` places; false when it would leave the list.
    bool moveTendon(int index, int delta);

    bool retaining() const { return designKind == AncDesignRecord::kEarthRetainingAnchors; }
    // Unit texts of the unit system in use.
    QString stressUnit() const;
    QString forceUnit() const;

    int16_t unitSystem = 1;
    uint8_t designKind = 0;
    uint8_t designStandard = 0;
    uint8_t formulaKind = 1;
    float plannedSafetyFactor = -1e38f;
    uint8_t pullEffect = 1;
    uint8_t tighteningEffect = 0;
    float tanPhi = -1e38f;
    uint8_t frictionKind = 0;
    uint8_t anchorRank = 1;
    float tau = -1e38f;
    float tauA = -1e38f;
    float safetyFactor = -1e38f;
    int16_t drillOption = 0;
    int16_t fixedDrill = 0;
    int16_t anchorageMethod = 0;
    // Earth-retaining anchors.
    float reaction = -1e38f;
    float spacing = 0;
    int16_t rows = 0;
    float alpha = -1e38f;
    int16_t tdGiven = 0;
    float td = 0;
    float freeLength = kDefaultRetainingFreeLength; // m
    int16_t drilledSoil = kDefaultRetainingSoil;    // soil code 2 to 10

    std::vector<TendonSpec> tendons;

private:
    ITendonCatalog* catalog_;
};

} // namespace Ostrel16::screens
