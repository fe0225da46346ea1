#pragma once
// The single anchor calculation window's values without the window (`frmAnchorCalc`): the
// working values taken from the slope-anchor design record, what each number box shows, the
// check boxes and the drilling-diameter option, which controls are enabled, the change and
// Delete-key rules of the boxes, the input check before a calculation and the store back into
// the record.
//
// A box and its working value never disagree: an empty box is an unset value (0 for the
// spacing, rows, vertical spacing, drilling diameter and design force; -1E+38 for the
// inclination angles and the slip-surface gradient), whether it was emptied by Delete, by
// deleting its text, or shown empty on loading because the stored value lies outside the
// box's range. The input check therefore reports every empty box that it needs.
#include "records/ancrecords.h"
#include "records/designrecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class Design;

namespace anchorcalc {

// The number boxes of the window.
enum class Box : int {
    Td,             // imNTd
    SuiheiKankaku,  // imNSuiheiKankaku
    Tate,           // imNTate
    Dan,            // imNDan
    AncKeikaku0,    // imNAncKeikaku (0): start angle
    AncKeikaku1,    // imNAncKeikaku (1): end angle
    AncKeikaku2,    // imNAncKeikaku (2): pitch
    Koubai,         // imNKoubai
    Sakukou,        // imNSakukou
};
inline constexpr int kBoxCount = 9;

// Display pattern, the smallest and largest value a box accepts, and the box's name in its
// messages.
struct BoxFormat {
    QString pattern;
    double min = 0;
    double max = 0;
    QString name;
};
const BoxFormat& boxFormat(Box box);

// The window's working values (the fields of the slope-anchor design record they come from).
struct WorkingValues {
    float a = 0;                              // horizontal spacing, m
    int16_t m = 0;                            // number of rows
    float start = -1E+38f;                    // inclination start, °
    float end = -1E+38f;                      // inclination end, °
    float pitch = -1E+38f;                    // inclination pitch, °
    float theta = -1E+38f;                    // slip-surface gradient θ, °
    int16_t drillOption = 0;                  // 0 registered value, 1 fixed value
    int16_t drillDiameter = 0;                // fixed drilling diameter, mm
    float td = 0;                             // design anchor force, kN per anchor
    double b = 0;                             // vertical spacing, m
};

// Which controls are enabled.
struct EnabledStates {
    bool td = false;        // imNTd, LblTd (0), LblTd (1)
    bool range = true;      // imNAncKeikaku (1), (2), imNKoubai and every LblJyouken label
    bool tate = false;      // imNTate and every LblTate label
    bool sakukou = false;   // imNSakukou and CmdFai
    bool lblSakukou = true; // LblSakukou (follows the option buttons' clicks)
};

// The first failing input check: its place in the order (1 to 13) and its message.
struct InputError {
    int order = 0;
    QString message;
};

// The title of the input check's messages.
inline const QString kCheckTitle = QStringLiteral("入力条件エラー");

class AnchorCalcInputs {
public:
    // Loading the window from the record.
    void Load(const AncDesignRecord& record);

    const WorkingValues& values() const { return v_; }
    // What the box shows (nothing: empty).
    std::optional<double> shown(Box box) const { return shown_[static_cast<size_t>(box)]; }
    bool tdChecked() const { return tdChecked_; }
    bool tateChecked() const { return tateChecked_; }
    const EnabledStates& enabled() const { return enabled_; }

    // A box's value changed (typing, deleting its text, Delete, or the program); nothing: the
    // box is empty.
    void BoxChanged(Box box, std::optional<double> value);
    // A key went down in a box (the Delete key, 46, empties it).
    void BoxKeyDown(Box box, int16_t keyCode);
    // The check boxes and the option buttons.
    void ChkTd_Click(bool checked);
    void ChkTate_Click(bool checked);
    void OptSakukou_Click(int16_t index);
    // The reference-value picker returned -1 with this diameter.
    void TakeReferenceDiameter(int32_t diameter);

    // flag -1: a design force is prescribed; 0: the inclination range is entered.
    void SetTdMode(int16_t flag);
    // flag -1: the vertical spacing is prescribed.
    void SetTateMode(int16_t flag);

    // The checks in their order with the smallest and largest inclination of the limits and
    // the required restraining force Pr; nothing when every input is valid.
    std::optional<InputError> FirstInputError(const AncLimits& limits, float pr) const;
    // The check of the "計算" button: the engine's limits and the record's Pr (SI); 1 when every
    // input is valid, else 0 after the first failure's message.
    uint8_t CheckInput(const Design& d) const;
    // The working values, the design-force flag and the vertical-spacing flag into the record.
    void StoreInputs(AncDesignRecord& record) const;

private:
    void show(Box box, std::optional<double> value) { shown_[static_cast<size_t>(box)] = value; }

    WorkingValues v_;
    std::array<std::optional<double>, kBoxCount> shown_{};
    bool tdChecked_ = false;
    bool tateChecked_ = false;
    EnabledStates enabled_;
};

} // namespace anchorcalc
