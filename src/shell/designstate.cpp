/*
 * Defines the program-wide design variables and the functions that put a new design's defaults
 * into the layout-condition and view records. Each reset writes only the record passed to it and
 * reads no other state, so the resets can run in any order and on a local copy as well. The engine
 * records, the cost settings and the two backups get no defaults here.
 */
#include "shell/designstate.h"

#include "platform/vbnum.h"

namespace state {

int16_t UnitSystem = 0;

AncDesignRecord AncInput;
AncDesignRecord DodomeAncInput;
HanDesignRecord HanInput;
HanAuxRecord HanAuxInput;
GaisanSettings CostSettings;
SaveEnvRecord SaveEnvInfo;

AncDesignRecord AncDataBackup;
HanDesignRecord HanDataBackup;

ViewSettingsRecord DrawRange;

::SlopeProtection SlopeProtection;
::FrameConditions FrameConditions;
::PlateConditions PlateConditions;
::CrossConditions CrossConditions;
::ContinuousConditions ContinuousConditions;
::NijiConditions NijiConditions;

namespace {

// Overwrites the whole rule. The last two arguments are both doubles, so swapping them still
// compiles: (1, 0, 0.5) means fixed value 0 and factor 0.5.
void setRule(LengthRule& rule, int16_t mode, double fixedValue, double factor)
{
    rule.Mode = mode;
    rule.FixedValue = fixedValue;
    rule.Factor = factor;
}

// The fixed value keeps what it holds.
void setRuleKeepFixed(LengthRule& rule, int16_t mode, double factor)
{
    rule.Mode = mode;
    rule.Factor = factor;
}

} // namespace

// Inside this namespace the bare name means the variable, which hides the record type; the
// parameter therefore needs the leading `::`.
void resetSlopeProtection(::SlopeProtection& r)
{
    r.Use = 0;
    r.Name = QStringLiteral("のり枠");
    r.Tanka = 0;
    // An unset marker rather than 0, so a missing output stays distinct from an entered zero.
    r.DailyOutput = vb::kUnsetSingle;
}

void resetFrameConditions(::FrameConditions& r)
{
    r.Reserved1 = 0;
    r.Reserved2 = 0;
    r.SpanCount = 4.0;
    r.HaridashiCut = 0;
    r.MinHaridashi = 0;
    r.Reserved3 = 1;
    r.Reserved4 = 0.5;
    setRule(r.HaridashiTop, 1, 0, 0.5);
    setRule(r.HaridashiBottom, 1, 0, 0.5);
    setRule(r.HaridashiLeft, 1, 0, 0.5);
    setRule(r.HaridashiRight, 1, 0, 0.5);
    r.KobariUse = 0;
    r.KobariInterval = 0;
    r.KobariShape = 0;
    r.KobariSize = 0;
    r.BoxOutD1 = 0;
}

void resetPlateConditions(::PlateConditions& r)
{
    r.KasouhariType = 2;
    // KasouhariLimit is kept.
    r.HaichiType = 1;
    setRule(r.SizeTate, 1, 0, 1.0);
    setRule(r.SizeYoko, 1, 0, 1.0);
    setRule(r.AkiTate, 1, 0, 0.5);
    setRule(r.AkiYoko, 1, 0, 0.5);
    r.BoxOutD1 = 0;
    r.Reserved = 0;
}

void resetCrossConditions(::CrossConditions& r)
{
    r.HaichiType = 1;
    // A rule holding mode 2, fixed value 300 and factor 0.7 leaves here as mode 1, 300 and 1.0.
    setRuleKeepFixed(r.SizeTate, 1, 1.0);
    setRuleKeepFixed(r.SizeYoko, 1, 1.0);
    setRuleKeepFixed(r.AkiTate, 1, 0.5);
    setRuleKeepFixed(r.AkiYoko, 1, 0.5);
    r.HariKoteiType = 0;
    r.HariHaba = 0;
    r.HariNagasa = 0;
    r.BoxOutD1 = 0;
}

void resetContinuousConditions(::ContinuousConditions& r)
{
    r.KasouhariType = 2;
    // KasouhariLimit is kept.
    r.YokoSpanCount = 4;
    r.HaridashiCut = 0;
    r.MinHaridashi = 0;
    r.Reserved1 = 1;
    r.Reserved2 = 0.5;
    setRule(r.HaridashiTop, 1, 0, 0.5);
    setRule(r.HaridashiBottom, 1, 0, 0.5);
    setRule(r.HaridashiLeft, 1, 0, 0.5);
    setRule(r.HaridashiRight, 1, 0, 0.5);
    r.BoxOutD1 = 0;
}

void resetNijiConditions(::NijiConditions& r)
{
    r.HaichiType = 1;
    setRule(r.AkiTate, 1, 0, 0.5);
    setRule(r.AkiYoko, 1, 0, 0.5);
    r.MinSizeUse = 0;
    // Holds the unset marker while MinSizeUse is 0; test for it before calculating with the size.
    r.MinSize = vb::kUnsetDouble;
    r.NoneHaichi = 0;
    r.SemiSquare45 = 0;
    r.MinByAnchorForce = 0;
}

void resetViewSettings(ViewSettingsRecord& r)
{
    r.Xend = 100;
    r.Xstart = 0;
    r.Yend = 100;
    r.Ystart = 0;
    r.GridFlag = 1;
    r.AxisFlag = 1;
    r.GridIntervalX = 10;
    r.GridIntervalY = 10;
    // Twice the grid interval: over 0 to 100, numbers fall at 0, 20, 40 and so on, on every second
    // grid line.
    r.ScaleIntervalX = 20;
    r.ScaleIntervalY = 20;
}

} // namespace state
