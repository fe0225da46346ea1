/*
 * Carries the conditions from the Design into the window's AutoCalState and back. CopyInConditions
 * copies the records, settles the product placement, scans the tendons and then derives the
 * control texts and choices, some of which depend on the tendon kinds found. ConfirmConditions
 * does the reverse, using the same kind flags to decide which SSL and RSI values to write, and
 * passes some results on to the anchor records and engine. The remaining functions derive tabs,
 * captions and placement from the type, or judge whether a section table is complete.
 */
#include "conditions/conditionsdata.h"

#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "platform/vbnum.h"

#include <algorithm>

namespace cond {

namespace {

constexpr int16_t kMethodSsl = 15;
constexpr int16_t kMethodSslP = 16;
constexpr int16_t kMethodRsi = 17;

// The text a number box shows for a value, "" where the box shows the value empty.
QString boxText(double value, const QString& pattern, bool emptyAtValue, double emptyValue)
{
    // The comparison is exact: with an empty value of 0, a stored 0 gives "" while 0.5 is
    // formatted.
    if (emptyAtValue && value == emptyValue)
        return {};
    return vb::Format(value, pattern);
}

void scanTendons(const Design& d, AutoCalState& s)
{
    // The count is held between 0 and the record's capacity. A negative count would otherwise turn
    // into a huge size in the cast below.
    const int count = std::max<int>(0, std::min<int>(d.AncInput.tendonCount(), AncDesignRecord::kTendonEntries));
    // Sized before the engine is tested, so there is one text per tendon even without an engine;
    // the kind flags then stay 0.
    s.Inputs.ThicknessTexts.assign(static_cast<size_t>(count), QString());
    if (!d.AncEngine)
        return;
    for (int r = 0; r < count; ++r) {
        const int16_t group = d.AncInput.tendonGroup(r);
        const int16_t method = d.AncInput.tendonMethod(r);
        const int16_t type = d.AncInput.tendonType(r);
        QString plate, methodName, standardName;
        int16_t flag = 0;
        // The first tendon the engine gives no information for ends the scan: later ones set no
        // flag and keep an empty thickness text.
        if (!d.AncEngine->GetTendonInfo(group, method, type, plate, methodName, standardName, flag))
            break;
        // The thickness list counts from 1 and the tendons from 0, so tendon 0 reads item 1. An
        // unset thickness becomes an empty text, which ConfirmConditions turns back into the unset
        // value.
        if (d.ThicknessList && r + 1 <= d.ThicknessList->count()) {
            const int16_t t = d.ThicknessList->item(r + 1)->Thickness();
            s.Inputs.ThicknessTexts[static_cast<size_t>(r)] = vb::isUnset(t) ? QString() : vb::Format(t, QStringLiteral("0"));
        }
        // The flags are only ever set, so the scan relies on a fresh state. Tendons of different
        // kinds can set several of them: method 16 with type 0 sets SslP300, and with type 2 it
        // sets SslOther.
        if (method == kMethodSsl)
            s.Kinds.Ssl15 = 1;
        if (method == kMethodSslP && type != 0)
            s.Kinds.SslOther = 3;
        if (method == kMethodSslP && type == 0)
            s.Kinds.SslP300 = 2;
        if (method == kMethodRsi)
            s.Kinds.Rsi = 1;
    }
}

// The product tab's opening: the option chosen from the stored method, then applied.
void openProductTab(const Design& d, AutoCalState& s)
{
    NijiConditions& n = s.NijiConditions;
    // For RC pressure plates, method 1 is always by ground bearing, so a stored choice of anchor
    // force is dropped before the option is derived.
    if (d.HanInput.hanTypeIndex() == HanTypeCode::RcPlate && n.HaichiType == 1)
        n.MinByAnchorForce = 0;
    // Translates the stored method into the tab's option and back, which also normalises it.
    // Method 1 with a nonzero MinByAnchorForce gives option 3 and is stored as 1 and -1; method 2
    // gives option 0 with clearance and stays 2; a method other than 1 or 2 becomes 0.
    int option = 0;
    bool clearance = false;
    if (n.HaichiType == 1)
        option = n.MinByAnchorForce != 0 ? 3 : 1;
    else if (n.HaichiType == 2)
        clearance = true;
    ApplyNijiPlacement(s, option, clearance);
    if (!IsSemiSquare(d))
        n.SemiSquare45 = 0;
}

} // namespace

int16_t ReactionBodyType(const Design& d)
{
    if (d.HanEngine)
        return d.HanEngine->HanType();
    return static_cast<int16_t>(d.HanInput.engineTypeNumber());
}

AutoCalState CopyInConditions(const Design& d)
{
    AutoCalState s;
    s.FrameConditions = d.FrameConditions;
    s.PlateConditions = d.PlateConditions;
    s.CrossConditions = d.CrossConditions;
    s.ContinuousConditions = d.ContinuousConditions;
    s.NijiConditions = d.NijiConditions;
    s.SlopeProtection = d.SlopeProtection;
    // The state gets a new list and copies the contents. Sharing the design's pointer would let
    // edits in the window reach the design before confirmation.
    s.GenbaFrames = std::make_shared<Pavek16::GenbaFrameList>();
    if (d.HanSectionObjects.GenbaFrameList)
        s.GenbaFrames->Copy(*d.HanSectionObjects.GenbaFrameList);
    s.RangeA = d.AutoRangeA;
    s.RangeRows = d.AutoRangeRows;
    s.RangeAlpha = d.AutoRangeAlpha;
    s.VPitchMode = d.VPitchMode;
    s.VPitchFactor = d.VPitchFactor;
    s.VPitchFixed = d.VPitchFixed;
    s.ThetaMode = d.ThetaMode;
    s.ThetaValue = d.ThetaValue;
    s.SakukoukeiType = d.SakukoukeiType;
    s.SakukoukeiValue = d.SakukoukeiValue;
    // The rebar method is kept per type, indexed by type code. The guard also keeps the index
    // within the section-table types; for others the state's 0 remains.
    const int16_t typeIndex = d.HanInput.hanTypeIndex();
    if (IsSectionTableType(typeIndex))
        s.TekkinLength = d.TekkinLengthType[static_cast<size_t>(typeIndex)];
    s.TdLimitFlag = d.AncInput.tdLimitFlag();
    s.TdLimit = d.AncInput.tdLimit();
    s.YotyouType = d.YotyouType;
    s.Pr = d.AncInput.pr(UnitSystemCode::SI);
    // The option groups and boxes of rounding and allowance store these as the opening sets them.
    s.FreeLenRoundMode = static_cast<double>(vb::CInt(d.FreeLenRoundMode));
    s.FreeLenRoundUnit = d.FreeLenRoundUnit;
    s.AnchorageAllowanceOption = static_cast<double>(vb::CInt(d.AnchorageAllowanceOption));
    s.AnchorageAllowanceUser = d.AnchorageAllowance;
    s.HanType = ReactionBodyType(d);

    openProductTab(d, s);
    // Has to run before the control inputs are filled, because the SSL soil and the RSI entries
    // below are taken over only for kinds found here.
    scanTendons(d, s);

    ControlInputs& in = s.Inputs;
    in.MinSizeChecked = s.NijiConditions.MinSizeUse == -1;
    in.MinSizeText = boxText(s.NijiConditions.MinSize, QStringLiteral("##0.0"), true, vb::kUnsetDouble);
    in.PlateAkiTateFactorText = boxText(s.PlateConditions.AkiTate.Factor, QStringLiteral("0.00"), true, 0);
    in.PlateAkiYokoFactorText = boxText(s.PlateConditions.AkiYoko.Factor, QStringLiteral("0.00"), true, 0);
    in.AttachAngleChecked = d.AttachAngleLimitOn == -1;
    in.AttachAngleText = boxText(d.AttachAngleLimit, QStringLiteral("#0.0"), true, vb::kUnsetDouble);
    in.ThicknessChecked = d.ThicknessOther == -1;
    // A stored option outside 0 to 2 leaves the index at -1, so CheckInput asks the user to
    // choose. The RSI hole type below works the same way with 0 to 1.
    if (s.Kinds.SslP300 == 2 && d.GaisanTypeOption >= 0 && d.GaisanTypeOption <= 2)
        in.SslSoilIndex = d.GaisanTypeOption;
    if (s.Kinds.Rsi == 1) {
        if (d.RsiHoleType >= 0 && d.RsiHoleType <= 1)
            in.RsiHoleIndex = d.RsiHoleType;
        in.RsiPourValue = d.RsiPourCount;
        // A count of 0 is shown as an empty box, which CheckInput reports as not entered.
        in.RsiPourText = boxText(d.RsiPourCount, QStringLiteral("0"), true, 0);
    }
    if (IsSectionTableType(s.TypeCode()) && s.HanType <= s.GenbaFrames->Count())
        in.SectionTable = Pavek16::DataConverter::GenbaFrameToTableData(*s.GenbaFrames->Item(s.HanType));
    return s;
}

void ConfirmConditions(Design& d, const AutoCalState& s)
{
    // Validates little itself and expects a state that CheckInput has passed; a registered RSI
    // tendon, for example, has its hole index stored without a range test.
    d.JyoukenKakuteiFlag = -1;
    d.FrameConditions = s.FrameConditions;
    d.PlateConditions = s.PlateConditions;
    d.CrossConditions = s.CrossConditions;
    d.ContinuousConditions = s.ContinuousConditions;
    d.NijiConditions = s.NijiConditions;
    d.SlopeProtection = s.SlopeProtection;
    // A design without a frame list gets one here, since Copy needs a target.
    if (!d.HanSectionObjects.GenbaFrameList)
        d.HanSectionObjects.GenbaFrameList = std::make_shared<Pavek16::GenbaFrameList>();
    if (s.GenbaFrames)
        d.HanSectionObjects.GenbaFrameList->Copy(*s.GenbaFrames);

    d.AutoRangeA = s.RangeA;
    d.AutoRangeRows = s.RangeRows;
    d.AutoRangeAlpha = s.RangeAlpha;
    d.VPitchFactor = s.VPitchFactor;
    d.VPitchFixed = s.VPitchFixed;
    d.VPitchMode = s.VPitchMode;
    d.ThetaMode = s.ThetaMode;
    d.ThetaValue = s.ThetaValue;
    d.SakukoukeiType = s.SakukoukeiType;
    d.SakukoukeiValue = s.SakukoukeiValue;
    const int16_t typeIndex = d.HanInput.hanTypeIndex();
    if (IsSectionTableType(typeIndex))
        d.TekkinLengthType[static_cast<size_t>(typeIndex)] = s.TekkinLength;

    d.AnchorageAllowanceOption = s.AnchorageAllowanceOption;
    d.FreeLenRoundMode = s.FreeLenRoundMode;
    // Options 0 and 1 stand for fixed allowances of 0.5 and 1.0, and option 2 takes the user's
    // value. Any other option leaves the design's allowance as it was.
    if (s.AnchorageAllowanceOption == 0)
        d.AnchorageAllowance = 0.5;
    else if (s.AnchorageAllowanceOption == 1)
        d.AnchorageAllowance = 1.0;
    else if (s.AnchorageAllowanceOption == 2)
        d.AnchorageAllowance = s.AnchorageAllowanceUser;
    d.FreeLenRoundUnit = s.FreeLenRoundUnit;

    d.DougaSettei.Flag = s.Inputs.MovieChecked ? -1 : 0;
    d.DougaSettei.Path = s.Inputs.MoviePath;
    // The option comes from the design itself, not from the working state.
    d.HanInput.setHanOption(d.HanInputOption);
    d.ThicknessOther = s.Inputs.ThicknessChecked ? -1 : 0;

    // Reads the values written to the design further up, so it must stay after those assignments.
    d.AncInput.setSakukoukeiType(d.SakukoukeiType);
    d.AncInput.setSakukoukeiValue(d.SakukoukeiValue);
    // The force limit and Pr go to the backup record as well, so that both records agree on them;
    // the drilling diameter goes to AncInput alone.
    for (AncDesignRecord* r : {&d.AncInput, &d.AncDataBackup}) {
        r->setTdLimitFlag(s.TdLimitFlag);
        r->setTdLimit(s.TdLimit);
        r->setPr(UnitSystemCode::SI, s.Pr);
    }
    // Both are reset at every confirmation; the working state has no counterpart for them.
    d.AncInput.setTdSiteiFlag(0);
    d.AncInput.setTdSitei(0);
    d.YotyouType = s.YotyouType;

    // Each tendon kind owns one entry of SslCodes: 0 for Ssl15, 1 for SslP300, 2 for SslOther.
    // Entries of kinds that are not registered keep their old code.
    if (s.Kinds.Ssl15 == 1)
        d.SslCodes[0] = 8;
    if (s.Kinds.SslP300 == 2) {
        static constexpr int16_t kSoils[3] = {2, 3, 8}; // 粘性土, 砂質土, 軟岩
        // The combo index selects the code, so index 1 stores 3. With -1 the entry is left alone,
        // and the array is never read outside its bounds.
        if (s.Inputs.SslSoilIndex >= 0 && s.Inputs.SslSoilIndex <= 2)
            d.SslCodes[1] = kSoils[s.Inputs.SslSoilIndex];
    }
    if (s.Kinds.SslOther == 3)
        d.SslCodes[2] = 2;
    if (s.Kinds.Rsi == 1) {
        d.RsiHoleType = static_cast<int16_t>(s.Inputs.RsiHoleIndex);
        d.RsiPourCount = vb::CInt(s.Inputs.RsiPourValue);
        // The engine is given the values as converted for the design, so both hold the same.
        // Without an engine they are only stored.
        if (d.AncEngine) {
            Ostrel16::CalcOption option(*d.AncEngine);
            option.SetRsiHoleType(d.RsiHoleType);
            option.SetRsiPourCount(d.RsiPourCount);
        }
    }

    d.AttachAngleLimitOn = s.Inputs.AttachAngleChecked ? -1 : 0;
    bool numeric = false;
    // An empty or non-numeric text fails the conversion and is stored as unset; " 12.5 " gives
    // 12.5. The angle is stored whether or not the limit is ticked.
    const double angle = s.Inputs.AttachAngleText.trimmed().toDouble(&numeric);
    d.AttachAngleLimit = numeric ? angle : vb::kUnsetDouble;

    if (d.ThicknessList) {
        // The smaller count bounds the loop, so neither tendons without a list item nor items
        // without a tendon are touched. Item r takes text r - 1.
        const int rows = std::min<int>(d.AncInput.tendonCount(), d.ThicknessList->count());
        for (int r = 1; r <= rows; ++r) {
            const size_t i = static_cast<size_t>(r - 1);
            const QString text = i < s.Inputs.ThicknessTexts.size() ? s.Inputs.ThicknessTexts[i] : QString();
            bool ok = false;
            const double v = text.toDouble(&ok);
            d.ThicknessList->item(r)->setThickness(text.isEmpty() || !ok ? vb::kUnsetInt : vb::CInt(v));
        }
    }
}

int ShapeTabOf(int16_t hanType)
{
    const int16_t code = hanTypeCode(hanType);
    // The chain relies on ascending type codes: frames first, then flat blocks, cross blocks and
    // continuous plates one apart. A code inserted between them would shift the tab numbers.
    if (code < HanTypeCode::FrameCastInPlace)
        return 6;
    if (code <= HanTypeCode::FrameSprayed)
        return 2;
    if (code <= HanTypeCode::ContinuousPlate) // flat blocks 3, cross blocks 4, continuous plates 5
        return 3 + (code - HanTypeCode::FlatBlock);
    return 6;
}

std::vector<int> VisibleTabs(int16_t hanType)
{
    // Tabs 0, 7 and 8 are present for every type and tab 1 only with a section table. A frame type
    // gives 0, 1, 2, 7, 8 and a product 0, 6, 7, 8.
    std::vector<int> tabs{0};
    if (IsSectionTableType(hanTypeCode(hanType)))
        tabs.push_back(1);
    tabs.push_back(ShapeTabOf(hanType));
    tabs.push_back(7);
    tabs.push_back(8);
    return tabs;
}

bool IsSemiSquare(const Design& d)
{
    const int16_t type = d.HanInput.hanTypeIndex();
    // The type alone does not decide: the product's shape code must match too, 2 for type 16 and 1
    // for the other listed types.
    int16_t wanted = 1;
    switch (type) {
    case 6: case 7: case 8: case 12: case 14: case 18: case 23: wanted = 1; break;
    case 16: wanted = 2; break;
    default: return false;
    }
    return productShapeCode(d.HanInput, d.HanAuxInput, type) == wanted;
}

QString GetMinSizeCaption(bool semiSquare, int16_t semiSquare45)
{
    return semiSquare && semiSquare45 == -1 ? QStringLiteral("反力体寸法(斜め)") : QStringLiteral("反力体寸法(縦・横)");
}

QString GetCaption(const Design& d)
{
    return QStringLiteral("配置条件　") + QLatin1Char('(') + d.HanInput.hanName() + QLatin1Char(')');
}

QString QaLabelText(const Design& d)
{
    if (d.HanInput.qaFlag() == -1)
        return QStringLiteral("[ qa =  ") + vb::Format(d.HanInput.qa(), QStringLiteral("####0.0")) + QStringLiteral(" (kN/m2) ]");
    return QStringLiteral("[ qa =  ----  (kN/m2) ]");
}

void ApplyNijiPlacement(AutoCalState& s, int optionIndex, bool clearanceChecked)
{
    NijiConditions& n = s.NijiConditions;
    // Option 0 leaves MinByAnchorForce untouched, since it is set only together with method 1. The
    // clearance box has no effect on options 1 and 3.
    if (optionIndex == 0)
        n.HaichiType = clearanceChecked ? 2 : 0;
    else if (optionIndex == 3) {
        n.HaichiType = 1;
        n.MinByAnchorForce = -1;
    } else if (optionIndex == 1) {
        n.HaichiType = 1;
        n.MinByAnchorForce = 0;
    }
}

bool SiteFrameComplete(const Pavek16::SectionTable& table, int16_t typeCode, int16_t rebarMethod)
{
    using namespace Pavek16;
    for (const SectionRow& r : table.rows) {
        if (!r.examined)
            continue;
        for (int col = ColWidth; col < SectionColumnCount; ++col) {
            // ColStirrup is never required, and columns that the type does not use are passed
            // over.
            if (col == ColStirrup || !sectionColumnUsed(col, typeCode))
                continue;
            if (col == ColDepth && rebarMethod != 0)
                continue;
            // These four columns describe the stirrups, so they are needed only in rows that have
            // stirrups.
            const bool stirrupValue = col == ColStirrupBar || col == ColLegs || col == ColPitchMin || col == ColPitchMax;
            if (stirrupValue && !r.stirrups)
                continue;
            if (!r.value[col])
                return false;
        }
    }
    const bool plate = typeCode == HanTypeCode::FlatBlock || typeCode == HanTypeCode::ContinuousPlate;
    // The common values are needed even if no row is examined. The third is not required for flat
    // blocks and continuous plates.
    for (int k = 0; k < 3; ++k) {
        if (k == 2 && plate)
            continue;
        if (!table.common[k])
            return false;
    }
    return true;
}

} // namespace cond
