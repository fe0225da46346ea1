#pragma once
// The working state of the conditions window `Auto_Cal`.
//
// The window never edits the design's conditions directly: CopyInConditions takes a copy of
// every condition into an AutoCalState, the window's handlers change only that copy, and
// ConfirmConditions writes all of it back (after CheckInput passed). Closing the window any
// other way drops the copy, and the design stays exactly as it was.
//
// Besides the condition values the state holds what the window's checks and confirmation
// read from the controls themselves (texts of some boxes, check boxes that store nothing
// while the window is open, the combo choices and the thickness column), so that the checks
// and the write-back run without a window.
#include "engines/reaction/sectiontablemodel.h"
#include "model/design.h"
#include "records/hantype.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace cond {

// Which special tendon kinds are registered (set from the tendon list on opening).
struct TendonKindFlags {
    int16_t Ssl15 = 0;      // 1: a tendon of method 15
    int16_t SslP300 = 0;    // 2: a tendon of method 16, type 0 (SSL-P300 permanent anchor)
    int16_t SslOther = 0;   // 3: a tendon of method 16 of another type
    int16_t Rsi = 0;        // 1: a tendon of method 17 (RSI ground anchor)
};

// The window's inputs that the checks and the confirmation read from the controls.
struct ControlInputs {
    // Product tab: minimum size check box and the text of its box.
    bool MinSizeChecked = false;
    QString MinSizeText;
    // Flat-block tab: the texts of the clearance factor boxes (vertical, horizontal).
    QString PlateAkiTateFactorText;
    QString PlateAkiYokoFactorText;
    // Movie of the search: check box and folder/file path.
    bool MovieChecked = false;
    QString MoviePath;
    // Soil of the SSL-P300 anchor (-1 none chosen), RSI hole type (-1 none) and pour count.
    int SslSoilIndex = -1;
    int RsiHoleIndex = -1;
    QString RsiPourText;
    double RsiPourValue = 0;
    // Attachment-angle limit: check box and the text of its box.
    bool AttachAngleChecked = false;
    QString AttachAngleText;
    // Extra thicknesses: check box and the texts of column 3, one per row.
    bool ThicknessChecked = false;
    std::vector<QString> ThicknessTexts;
    // The section table as the window shows it (types 1 to 5), read back on 計算開始.
    std::optional<Pavek16::SectionTable> SectionTable;
};

struct AutoCalState {
    // Condition records.
    ::FrameConditions FrameConditions;
    ::PlateConditions PlateConditions;
    ::CrossConditions CrossConditions;
    ::ContinuousConditions ContinuousConditions;
    ::NijiConditions NijiConditions;
    ::SlopeProtection SlopeProtection;
    // Site frames of the section tables: a list of its own, filled by the list's copy.
    Pavek16::GenbaFrameListPtr GenbaFrames;
    // Search ranges.
    AutoRange RangeA;
    AutoRange RangeRows;
    AutoRange RangeAlpha;
    // Scalars.
    int16_t VPitchMode = 0;
    double VPitchFixed = 0;
    double VPitchFactor = 0;
    double FreeLenRoundMode = 0;
    double FreeLenRoundUnit = 0;
    double AnchorageAllowanceOption = 0;
    double AnchorageAllowanceUser = 0;
    int16_t ThetaMode = 0;
    double ThetaValue = 0;
    int16_t SakukoukeiType = 0;
    int16_t SakukoukeiValue = 0;
    int16_t TekkinLength = 0; // rebar placement length method of the current type
    int16_t TdLimitFlag = 0;
    float TdLimit = 0;
    int16_t YotyouType = 0;
    float Pr = 0; // kN/m
    TendonKindFlags Kinds;
    ControlInputs Inputs;
    // The reaction-body type (engine numbering: 1, 2 frames, 3 flat blocks, 4 cross blocks,
    // 5 continuous plates, 6 RC pressure plate, 7 and above products, below 1 none).
    int16_t HanType = 0;
    // That type as its type code (HanTypeCode).
    int16_t TypeCode() const { return hanTypeCode(HanType); }
};

// True for the frames, the blocks and the continuous plate: the types designed from a section
// table (type codes, HanTypeCode).
constexpr bool IsSectionTableType(int16_t typeCode)
{
    return typeCode >= HanTypeCode::FrameCastInPlace && typeCode <= HanTypeCode::ContinuousPlate;
}

// The reaction-body type of the design: the engine's, or from the record without an engine.
int16_t ReactionBodyType(const Design& d);

// The working state of a window opened on the design (the copy-in and the opening's
// tendon-kind scan, the rounding and allowance values as the opening leaves them, the thickness
// texts and the check boxes as the opening sets them; movie off with an empty path).
AutoCalState CopyInConditions(const Design& d);

// Writes the whole working state back into the design (the confirmation of 計算開始), marks the
// conditions confirmed, and hands the RSI options to the anchor engine when RSI tendons are
// registered.
void ConfirmConditions(Design& d, const AutoCalState& s);

// The tab of the reaction-body shape for a type: 2 frames, 3 flat blocks, 4 cross blocks,
// 5 continuous plates, 6 pressure plates and products.
int ShapeTabOf(int16_t hanType);
// The visible tabs for a type, in order.
std::vector<int> VisibleTabs(int16_t hanType);

// True for a semi-square product (the 45-degree option applies).
bool IsSemiSquare(const Design& d);
// "反力体寸法(斜め)" for a semi-square product turned by 45 degrees, else "反力体寸法(縦・横)".
QString GetMinSizeCaption(bool semiSquare, int16_t semiSquare45);
// "配置条件　" and the reaction body's name in parentheses.
QString GetCaption(const Design& d);
// The qa label: "[ qa =  <qa> (kN/m2) ]" when qa is taken into account, else with "----".
QString QaLabelText(const Design& d);
// Applies the placement option of the products tab to the working state: option 0 with the
// clearance box gives method 2, without it 0; option 1 method 1 by the ground bearing;
// option 3 method 1 by the allowable anchor force. Other indexes change nothing.
void ApplyNijiPlacement(AutoCalState& s, int optionIndex, bool clearanceChecked);

// Whether the site frame has every value its examined sections need, with the rebar
// placement method (0 direct: the effective depth is needed; 1 from the cover: it is not).
bool SiteFrameComplete(const Pavek16::SectionTable& table, int16_t typeCode, int16_t rebarMethod);

} // namespace cond
