// The reader of project files of 1.00 to 14.021: everything after the unit flag, in the
// order of those files, with the defaults, repairs and derived values of each version.
#include "projectfile/oldversions.h"

#include "data/datalist.h"
#include "data/dkfileio.h"
#include "data/dkfileutil.h"
#include "data/engineserz.h"
#include "engines/cost/gaisanengine.h"
#include "platform/cp932.h"
#include "platform/vbfile.h"
#include "platform/vbnum.h"
#include "projectfile/projectitems.h"
#include "projectfile/signatures.h"
#include "records/oldconditions.h"
#include "records/oldlayouts.h"

#include <algorithm>

namespace projectfile {

namespace {

using V = FileVersion;

// The two overloads let members held in a plain shared_ptr and members held in a ConstShared be
// reached through the same call; the second one unwraps the pointer with shared() first. The text
// names the member for requireObject.
template <class T> T& object(const std::shared_ptr<T>& p, const char* source)
{
    return *data::requireObject(p, source);
}
template <class T> T& object(ConstShared<T>& p, const char* source)
{
    return *data::requireObject(p.shared(), source);
}

// Steps 3 to 7: display range, section points and codes, strata codes, TanenkoParam.
void readSection(Design& d, const QByteArray& sig, vb::BinaryFile& f)
{
    d.DrawRange.read(f);
    const bool after902 = IsSigAfter902(sig);
    if (!after902)
        RoundDrawArea(d.DrawRange);

    // Older files store 14 lines per point instead of kLines. The same number limits the point
    // counts below, so the lines above 14 keep whatever the design held before the read.
    const int lines = after902 ? ZahyouTable::kLines : 14;
    // Each point takes 16 bytes, two Doubles. Checking the whole block first stops a short file
    // before any coordinate is stored.
    f.requireAvailable(static_cast<qint64>(ZahyouTable::kPoints) * lines, 16);
    // The point is the outer loop: the file holds point 0 of each line, then point 1 of each line,
    // and so on. Swapping the loops would read the same number of bytes but put the coordinates in
    // the wrong places.
    for (int p = 0; p < ZahyouTable::kPoints; ++p)
        for (int l = 0; l < lines; ++l) {
            ZahyouPoint& pt = d.ZahyouXY.at(l, p);
            pt.X = RoundedCoordinate(f.readDouble());
            pt.Y = RoundedCoordinate(f.readDouble());
        }
    for (int l = 0; l < lines; ++l)
        d.ZahyouCount[static_cast<size_t>(l)] = f.readInt16();
    for (int16_t& code : d.SuberiKeijyou)
        code = f.readInt16();
    if (after902) {
        for (int16_t& code : d.TeityakuKeijyou)
            code = f.readInt16();
        for (int16_t& soil : d.TisouTishitu)
            soil = f.readInt16();
    } else {
        d.TeityakuKeijyou.fill(0);
        // Eleven soil codes, entries 0 to 10, are stored here; reading more would shift every item
        // that follows.
        for (int k = 0; k <= 10; ++k)
            d.TisouTishitu[static_cast<size_t>(k)] = f.readInt16();
    }
    if (IsSigAfter12001(sig))
        for (double& v : d.TanenkoParam)
            v = f.readDouble();
}

// Steps 8 to 14; returns the whole-degree slip-surface angle of step 14.
int16_t readRangesAndLayout(Design& d, const QByteArray& sig, vb::BinaryFile& f)
{
    NorimenRangeSet& ranges = d.NorimenRanges;
    // The ranges are stored by field, not by range: all top indices, then all bottom indices, then
    // the HaitiValue numbers range by range. These loops must not be merged into one.
    for (NorimenRange& r : ranges)
        r.TopIndex = f.readInt16();
    for (NorimenRange& r : ranges)
        r.BottomIndex = f.readInt16();
    for (NorimenRange& r : ranges)
        for (double& v : r.HaitiValue)
            v = f.readDouble();
    const bool withMaxAnc = IsSigAfter8041(sig);
    for (NorimenRange& r : ranges) {
        r.HaitiType = f.readInt16();
        r.JyogaiFlag = f.readInt16();
        r.LineType = f.readInt16();
        // A file without this item has no bytes for it, so nothing is read and the field is marked
        // unset.
        r.MaxAnc = withMaxAnc ? f.readInt16() : vb::kUnsetInt;
    }
    // Here the value index is the outer loop again: value 0 of all ranges comes first, then value
    // 1, then value 2.
    for (int k = 0; k <= 2; ++k)
        for (NorimenRange& r : ranges)
            r.Jyogai(k) = f.readDouble();
    for (NorimenRange& r : ranges)
        r.Memo = f.readText();
    for (int j = 0; j <= 2; ++j) {
        d.AutoRangeA.value(j) = f.readDouble();
        d.AutoRangeRows.value(j) = f.readDouble();
        d.AutoRangeAlpha.value(j) = f.readDouble();
    }
    d.VPitchFixed = f.readDouble();
    d.VPitchFactor = f.readDouble();
    d.VPitchMode = f.readInt16();
    f.readInt16(); // kept for the file position
    d.ThetaMode = f.readInt16();
    // Returned instead of stored, because the file version decides in readOptions whether this
    // whole number or a later Double becomes ThetaValue.
    const int16_t thetaDegrees = f.readInt16();
    d.FreeLenRoundUnit = f.readDouble();
    d.AnchorageAllowance = f.readDouble();
    d.AnchorageAllowanceOption = f.readDouble();
    // This mode is stored as an 8-byte Double, unlike VPitchMode and ThetaMode, which take two
    // bytes each.
    d.FreeLenRoundMode = f.readDouble();
    return thetaDegrees;
}

QByteArray readExactly(vb::BinaryFile& f, qint64 n)
{
    // The length is checked before reading, so the converters of old records get a buffer of the
    // full n bytes.
    f.requireAvailable(n, 1);
    return f.readBytes(n);
}

// Steps 15 to 17.
void readConditions(Design& d, const QByteArray& sig, vb::BinaryFile& f)
{
    if (IsSigAfter12001(sig)) {
        d.SlopeProtection.read(f);
    } else {
        d.SlopeProtection.Use = f.readInt16();
        d.SlopeProtection.Name = f.readText();
        d.SlopeProtection.Tanka = f.readInt16();
        d.SlopeProtection.DailyOutput = vb::kUnsetSingle;
    }

    const V v = versionOf(sig);
    if (v <= V::V302) {
        // Skips 374 bytes in one go. The condition records keep their reset values, except
        // BoxOutD1, which readCostAndHan fills from the reaction-body record.
        readExactly(f, 120 + 76 + 92 + 86); // the records of the first layouts, not used
    } else if (v <= V::V8001) {
        // The records lie in the order frame, plate, cross, continuous. The frame bytes are held
        // back because CopyOldGlobals2 converts them together with the continuous ones, which come
        // last. RepairOldRatios follows the conversions, since it corrects plate values that
        // CopyOldGlobals1 has just written.
        const QByteArray frame = readExactly(f, oldrec::kOldFrameBytes);
        const QByteArray plate = readExactly(f, oldrec::kOldPlateBytes);
        d.CrossConditions.read(f);
        const QByteArray continuous = readExactly(f, oldrec::kOldContinuousBytes);
        CopyOldGlobals1(d, plate);
        CopyOldGlobals2(d, frame, continuous);
        RepairOldRatios(d);
    } else if (v <= V::V14001) {
        d.FrameConditions.read(f);
        // In these versions the plate record alone still has the old layout; the other three are
        // read directly as current records.
        CopyOldGlobals1(d, readExactly(f, oldrec::kOldPlateBytes));
        d.CrossConditions.read(f);
        d.ContinuousConditions.read(f);
    } else {
        d.FrameConditions.read(f);
        d.PlateConditions.read(f);
        d.CrossConditions.read(f);
        d.ContinuousConditions.read(f);
    }

    if (IsSigAfter12001(sig))
        d.NijiConditions.read(f);
    else if (IsSigAfter10000(sig))
        oldrec::readLeading(d.NijiConditions, f, 52);
    else
        oldrec::readLeading(d.NijiConditions, f, 38);
}

// Steps 18 to 21: cost settings, reaction-body record and what depends on it.
void readCostAndHan(Design& d, const QByteArray& sig, vb::BinaryFile& f)
{
    d.CostSettings = ReadCostRecord(d, sig, f);
    if (d.CostEngine)
        d.CostEngine->SetSettings(d.CostSettings);
    d.HanInput = ReadHanRecord(d, sig, f);

    if (versionOf(sig) <= V::V302) {
        // The box-out diameter D1 moved from the reaction-body record into each condition record.
        const float v = d.HanInput.groupValue(2);
        // All four records take the same value, as readConditions skipped the stored condition
        // records of these versions.
        d.FrameConditions.BoxOutD1 = v;
        d.PlateConditions.BoxOutD1 = v;
        d.CrossConditions.BoxOutD1 = v;
        d.ContinuousConditions.BoxOutD1 = v;
    }
    // Any switch value other than 0 or 1 becomes 0, whatever the file version.
    const int16_t engineSwitch = d.HanInput.engineSwitch();
    if (engineSwitch != 0 && engineSwitch != 1)
        d.HanInput.setEngineSwitch(0);
}

// Steps 22 to 27.
void readOptions(Design& d, const QByteArray& sig, int16_t fnum, int16_t thetaDegrees)
{
    // Direct reads through f and the Serialize calls that take fnum work on the same open file and
    // advance one shared position, so their order here is the order of the file.
    vb::BinaryFile& f = vb::File(fnum);
    const V v = versionOf(sig);
    // Up to 2.02 the file has no separate angle, so a whole number such as 35 becomes 35.0. Later
    // files store a Double here and the earlier whole number is dropped.
    d.ThetaValue = v <= V::V202 ? static_cast<double>(thetaDegrees) : f.readDouble();
    if (v > V::V302) {
        for (size_t i = 0; i < d.Results.KekkaSortKeys.Key.size(); ++i) {
            d.Results.KekkaSortKeys.Key[i] = f.readInt16();
            d.Results.KekkaSortKeys.Order[i] = f.readInt16();
        }
    } else {
        InitSortKeys(d);
    }
    // Runs after both branches above, so it also covers keys set by InitSortKeys. Key 9, for
    // example, becomes 99, while 7 and 14 stay.
    if (!IsSigAfter12001(sig))
        for (int16_t& key : d.Results.KekkaSortKeys.Key)
            if (key >= 8 && key <= 13)
                key = 99;
    if (IsSigAfter400(sig))
        f.readInt16(); // kept for the file position
    d.HanInputOption = 0;
    if (IsSigAfter500(sig)) {
        d.AncCheckArgs.First = f.readInt16();
        d.AncCheckArgs.Second = f.readInt16();
        // The check set is filled in place through the pointer the design holds. The design passed
        // in must therefore own a separate object, or a failed load would already have altered the
        // open design's settings.
        CDataCheckSerz().Serialize(object(d.AncCheckSet, "AncCheckSet"), fnum, -1, 0.0f);
        for (int16_t& code : d.SslCodes)
            code = f.readInt16();
    } else {
        d.AncCheckArgs.First = 1;
        // Exactly one tendon gives 0; any other count, zero included, gives 1. AncInput must
        // already have been read.
        d.AncCheckArgs.Second = d.AncInput.tendonCount() == 1 ? 0 : 1;
    }
    d.GaisanTypeOption = IsSigAfter900(sig) ? f.readInt16() : 0;
}

// Step 28.
void readHanSection(Design& d, const QByteArray& sig, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    if (IsSigAfter7002(sig)) {
        SerializeHanSection(d, fnum, true);
        d.SakukoukeiType = f.readInt16();
        d.SakukoukeiValue = f.readInt16();
        // One stored number fills all entries of TekkinLengthType.
        d.TekkinLengthType.fill(f.readInt16());
        return;
    }
    // From here on nothing is read from the file: the section objects get fixed values, some of
    // them chosen by the reaction-body record read earlier.
    HanSectionObjectSet& s = d.HanSectionObjects;
    auto& common = object(s.DanmenCommon, "DanmenCommon");
    common.setCommonValue1(50);
    common.setCommonValue2(40);
    common.setCommonValue3(40);
    auto& rebar = object(s.TekkinRange, "TekkinRange");
    rebar.setRebarValue1(1);
    const int16_t type = d.HanInput.hanTypeIndex();
    rebar.setRebarValue2(type == 0 || type == 1 ? 6 : 11);
    auto& stirrup = object(s.StirrupRange, "StirrupRange");
    stirrup.setStirrupValue1(-1);
    stirrup.setStirrupValue2(2);
    stirrup.setStirrupValue3(2);
    stirrup.setStirrupValue4(100);
    stirrup.setStirrupValue5(300);
    object(s.SeinouKeisuu, "SeinouKeisuu").Reset();
    d.SakukoukeiType = 0;
    d.SakukoukeiValue = 0;
    d.TekkinLengthType.fill(0);
    // Must follow the fill, which would otherwise set this entry back to 0.
    d.TekkinLengthType[3] = 1;
    if (d.HanInput.halfPitchOverhang() == 1)
        d.HanInput.setOverhangDetail(0);
}

// Steps 29 to 32.
void readQuantities(Design& d, const QByteArray& sig, int16_t fnum, float version)
{
    vb::BinaryFile& f = vb::File(fnum);
    constexpr float kLimit760 = 9999.9f;
    // The cap applies to every version: 12000 becomes 9999.9, and smaller values stay as they are.
    if (d.HanInput.waleTd() > kLimit760)
        d.HanInput.setWaleTd(kLimit760);
    if (IsSigAfter900(sig)) {
        d.HanInput.setReactionBodyOption(f.readInt16());
        d.RsiHoleType = f.readInt16();
        d.RsiPourCount = f.readInt16();
    } else {
        d.HanInput.setReactionBodyOption(-1);
        SetDefaultFlags(d);
    }
    // Placed after both branches so that it checks the options read from the file as well as the
    // defaults.
    CheckAncOptionDefaults(d);
    if (IsSigAfter10000(sig)) {
        d.YotyouType = f.readInt16();
        CDataSuuryouJyouken::Serialize(object(d.SuuryouJyouken, "SuuryouJyouken"), fnum, -1, version);
        // Ten entries are stored, starting at index 1; entry 0 is not in the file.
        for (size_t k = 1; k <= 10; ++k)
            d.SuuryouDoshitsu[k] = f.readInt16();
        d.AttachAngleLimitOn = f.readInt16();
        d.AttachAngleLimit = f.readDouble();
    } else {
        d.YotyouType = 0;
        object(d.SuuryouJyouken, "SuuryouJyouken").InitData();
        d.AttachAngleLimitOn = 0;
        d.AttachAngleLimit = vb::kUnsetDouble;
    }
}

// Steps 33 to 35.
void readAuxAndBackfill(Design& d, const QByteArray& sig, int16_t fnum, float version)
{
    vb::BinaryFile& f = vb::File(fnum);
    const V v = versionOf(sig);
    // The layout passed in decides how many bytes are consumed, so a wrong choice would also
    // misplace the backfill data that follows.
    auto readAux = [&](const rec::RecordLayout& layout) {
        rec::RecordImage old(layout);
        old.read(f);
        oldrec::copyOldHanAux(old, d.HanAuxInput);
    };
    // The order of the tests matters. The test from 12.001 upward also takes the 13.x versions,
    // and would take 14.001 and 14.021 too if it came before their own tests.
    if (v == V::V14021)
        readAux(oldrec::hanAuxLayout14021());
    else if (v == V::V14001)
        readAux(oldrec::hanAuxLayout14001());
    else if (v >= V::V12001)
        readAux(oldrec::hanAuxLayout12001());
    else if (v == V::V11021)
        readAux(oldrec::hanAuxLayout11021());
    else {
        d.HanAuxInput.setEngineValue(0, vb::kUnsetSingle);
        d.HanAuxInput.setEngineValue(1, vb::kUnsetSingle);
    }

    auto& backfill = object(d.HanSectionObjects.Uragome, "Uragome");
    if (IsSigAfter11021(sig))
        SerzDataUragome().Serialize(backfill, fnum, -1, version);
    else
        backfill.Reset();

    if (v == V::V13001 || v == V::V13002 || v == V::V13010)
        d.CostSettings.setUnitPriceFile(DkFileUtil::instance().ExtractExt(d.CostSettings.unitPriceFile())
                                        + QStringLiteral(".t131"));
}

// The name of a derived stratum: its circled number, "層 " and the soil label.
QString derivedStratumName(int layer, int16_t soil)
{
    // In code page 932 the circled numbers start at 0x8740, so layer 0 gives ① and layer 2 gives
    // 0x8742, ③. With soil code 10 the latter yields "③層 硬岩". The circled numbers end at ⑳, layer
    // 19.
    const int code = 0x8740 + layer;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return cp932::toUnicode(bytes, 2) + QStringLiteral("層 ") + GetTisituName(soil);
}

// Restriction rule 2 with `length` (0.001 for 0) for every range with an end set.
void restrictRanges(Design& d, double length)
{
    // One index other than 0 is enough; a range with both at 0 counts as not set and keeps its
    // restriction.
    for (NorimenRange& r : d.NorimenRanges)
        if (r.TopIndex != 0 || r.BottomIndex != 0) {
            r.SeigenType = 2;
            r.SeigenLength = length == 0 ? 0.001 : length;
        }
}

// The highest soil code of the colour settings.
constexpr int16_t kLastSoilCode = 10;

// Step 36.
void readThicknessAndStrata(Design& d, const QByteArray& sig, int16_t fnum, float version, const OldFileHooks& hooks)
{
    vb::BinaryFile& f = vb::File(fnum);
    if (IsSigAfter13030(sig)) {
        d.ThicknessOther = f.readInt16();
        SerzDataThicknessList().Serialize(object(d.ThicknessList, "ThicknessList"), fnum, -1, version);
        for (NorimenRange& r : d.NorimenRanges) {
            r.SeigenType = f.readInt16();
            r.SeigenKeisuu = f.readDouble();
            r.SeigenLength = f.readDouble();
        }
        for (QString& name : d.TisouName)
            name = f.readText();
        for (int32_t& colour : d.TisouColor)
            colour = f.readInt32();
        // The two titles are the last items. The loader raises an error if bytes remain after
        // them, which exposes a read that consumed too little.
        d.ReportTitles[0] = DkFileIO::instance().GetFileStr(fnum);
        d.ReportTitles[1] = DkFileIO::instance().GetFileStr(fnum);
        return;
    }

    AddThicknessItems(d.AncInput, object(d.ThicknessList, "ThicknessList"));
    d.ThicknessOther = 0;
    // Type 1 is set first because restrictRanges below may replace it with type 2 for the same
    // range.
    for (NorimenRange& r : d.NorimenRanges)
        if (r.HaitiType == 0)
            r.SeigenType = 1;
    const int16_t type = d.HanInput.hanTypeIndex();
    if ((type == 0 || type == 1) && d.FrameConditions.HaridashiCut == 1)
        restrictRanges(d, d.FrameConditions.MinHaridashi);
    if (type == 4 && d.ContinuousConditions.HaridashiCut == 1)
        restrictRanges(d, d.ContinuousConditions.MinHaridashi);
    for (int l = 0; l < kStratumEntries; ++l) {
        const int16_t soil = d.TisouTishitu[static_cast<size_t>(l)];
        // A stratum without a positive soil code keeps its reset name and colour.
        if (soil <= 0)
            continue;
        d.TisouName[static_cast<size_t>(l)] = derivedStratumName(l, soil);
        // A code above 10 still gets a derived name, but its colour is left alone.
        if (hooks.soilColor && soil <= kLastSoilCode)
            d.TisouColor[static_cast<size_t>(l)] = hooks.soilColor(soil);
    }
    const int16_t shape = d.HanInput.shapeCode11();
    // Exchanges 0 and 1 and leaves other codes alone. It must run just once per load, as a second
    // pass would undo it.
    if (shape == 0 || shape == 1)
        d.HanInput.setShapeCode11(static_cast<int16_t>(1 - shape));
}

} // namespace

// Each step starts where the previous one stopped in the file, so the calls cannot be reordered.
// Later steps also rely on earlier results: the second anchor record may be a copy of AncInput,
// and the defaults for sections, thicknesses and restrictions depend on AncInput, HanInput and the
// condition records. The file must be positioned just after the unit flag. The result is true
// whenever the function returns; failures leave it as a VbError, which Load_AncFile catches and
// reports.
bool Load_AncFileV01ToV14(Design& d, int16_t fnum, const QByteArray& sig, float version, const OldFileHooks& hooks)
{
    vb::BinaryFile& f = vb::File(fnum);
    d.AncInput = ReadAncRecord(sig, f);
    d.DodomeAncInput = ReadDodomeAncRecord(d, sig, f);
    readSection(d, sig, f);
    const int16_t thetaDegrees = readRangesAndLayout(d, sig, f);
    readConditions(d, sig, f);
    readCostAndHan(d, sig, f);
    readOptions(d, sig, fnum, thetaDegrees);
    readHanSection(d, sig, fnum);
    readQuantities(d, sig, fnum, version);
    readAuxAndBackfill(d, sig, fnum, version);
    readThicknessAndStrata(d, sig, fnum, version, hooks);
    return true;
}

} // namespace projectfile
