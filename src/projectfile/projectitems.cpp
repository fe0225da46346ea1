#include "projectfile/projectitems.h"

#include "data/datalist.h"
#include "data/dkfileio.h"
#include "data/engineserz.h"
#include "data/serzcoords.h"
#include "platform/vbnum.h"
#include "projectfile/extensions.h"
#include "projectfile/signatures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <type_traits>

namespace projectfile {

namespace {

// One typed value of the file, written or read by the same call: a reader (Load) reads into
// the writable design, a writer writes from the const one.
template <bool Load> class ItemIo {
public:
    static constexpr bool loading = Load;
    template <class T> using Ref = std::conditional_t<Load, T&, const T&>;

    explicit ItemIo(int16_t fnum) : fnum_(fnum), f_(vb::File(fnum)) {}

    int16_t fnum() const { return fnum_; }
    vb::BinaryFile& file() const { return f_; }

    void operator()(Ref<int16_t> v)
    {
        if constexpr (Load)
            v = f_.readInt16();
        else
            f_.writeInt16(v);
    }
    void operator()(Ref<int32_t> v)
    {
        if constexpr (Load)
            v = f_.readInt32();
        else
            f_.writeInt32(v);
    }
    void operator()(Ref<double> v)
    {
        if constexpr (Load)
            v = f_.readDouble();
        else
            f_.writeDouble(v);
    }
    void operator()(Ref<QString> v)
    {
        const DkFileIO& io = DkFileIO::instance();
        if constexpr (Load)
            v = io.GetFileStr(fnum_);
        else
            io.PutFileStr(fnum_, v);
    }
    // An array of values (`A` const when writing).
    template <class A> void each(A& values, size_t first = 0)
    {
        for (size_t i = first; i < std::size(values); ++i)
            (*this)(values[i]);
    }
    // A record stored whole: an engine record (its file image) or a plain record.
    template <class R> void record(R& r)
    {
        if constexpr (Load)
            r.read(f_);
        else
            r.write(f_);
    }
    // A design object through its serializer: read by Serialize, written from the const object.
    template <class Serz, class T> void object(Serz&& serz, T& obj, float docver)
    {
        if constexpr (Load)
            serz.Serialize(obj, fnum_, -1, docver);
        else
            serz.Write(obj, fnum_);
    }

private:
    int16_t fnum_;
    vb::BinaryFile& f_;
};

// The design as a reader fills it and as a writer reads it.
template <bool Load> using DesignRef = std::conditional_t<Load, Design&, const Design&>;

// The object a design holds; error 91 when it holds none. Const through a const design.
template <class T> T& itemObject(ConstShared<T>& p, const char* source)
{
    return *data::requireObject(p.shared(), source);
}
template <class T> const T& itemObject(const ConstShared<T>& p, const char* source)
{
    return *data::requireObject(p.shared(), source);
}

// Item 12 is a point list as SerzDataZahyouList stores it: a Long line count, then each line
// through SerzDataXYList. The lines are written and read one at a time through one line
// object, so that a save or a load holds one line of point objects, not the whole store.

// Written: lines 0 to 22 of the store, points 0 to 499 of each, every slot whether used or not.
void writePoints(const Design& d, vb::BinaryFile& f)
{
    CDataXYList line;
    line.reserve(kStoredPoints);
    for (int p = 0; p < kStoredPoints; ++p)
        line.AddNew();
    f.writeInt32(kStoredLines);
    for (int l = 0; l < kStoredLines; ++l) {
        int p = 0;
        for (const auto& point : line) {
            const ZahyouPoint& stored = d.ZahyouXY.at(l, p++);
            point->setXvalue(stored.X);
            point->setYvalue(stored.Y);
        }
        SerzDataXYList::serialize(line, f, false);
    }
}

// Read: every stored line that holds points gives points 0 to 499 of its line of the store (as
// far as it holds them), rounded to 0.001; a line stored without points, the lines beyond
// line 22 and point 500 keep what they hold.
void readPoints(Design& d, vb::BinaryFile& f)
{
    constexpr qint64 kLineCountBytes = 4; // the least that one stored line takes
    const int32_t lines = f.readInt32();
    if (lines <= 0)
        return;
    f.requireAvailable(lines, kLineCountBytes);
    CDataXYList line;
    for (int32_t l = 0; l < lines; ++l) {
        SerzDataXYList::serialize(line, f, true);
        if (l >= kStoredLines)
            continue;
        const int points = std::min<int>(line.count(), kStoredPoints);
        for (int p = 0; p < points; ++p) {
            const CDataXY& src = *line.item(p + 1);
            ZahyouPoint& dst = d.ZahyouXY.at(l, p);
            dst.X = RoundedCoordinate(src.Xvalue());
            dst.Y = RoundedCoordinate(src.Yvalue());
        }
    }
}

// Items 13 to 39.
template <bool Load> void sectionAndConditions(DesignRef<Load> d, ItemIo<Load>& io)
{
    double marker = kPointsMarker;
    io(marker); // read and not checked
    io.each(d.ZahyouCount);
    io.each(d.SuberiKeijyou);
    io.each(d.TeityakuKeijyou);
    io.each(d.TisouTishitu);
    io.each(d.TisouName);
    io.each(d.TisouColor);
    io.each(d.TanenkoParam);

    auto& ranges = d.NorimenRanges;
    for (auto& r : ranges)
        io(r.TopIndex);
    for (auto& r : ranges)
        io(r.BottomIndex);
    for (auto& r : ranges)
        io.each(r.HaitiValue);
    for (auto& r : ranges) {
        io(r.HaitiType);
        io(r.JyogaiFlag);
        io(r.LineType);
        io(r.MaxAnc);
    }
    for (int k = 0; k <= 2; ++k)
        for (auto& r : ranges)
            io(r.Jyogai(k));
    for (auto& r : ranges)
        io(r.Memo);
    for (auto& r : ranges) {
        io(r.SeigenType);
        io(r.SeigenKeisuu);
        io(r.SeigenLength);
    }

    for (int k = 0; k <= 2; ++k) {
        io(d.AutoRangeA.value(k));
        io(d.AutoRangeRows.value(k));
        io(d.AutoRangeAlpha.value(k));
    }
    io(d.VPitchFixed);
    io(d.VPitchFactor);
    io(d.VPitchMode);
    io(d.ThetaMode);
    io(d.FreeLenRoundUnit);
    io(d.AnchorageAllowance);
    io(d.AnchorageAllowanceOption);
    io(d.FreeLenRoundMode);
    io(d.YotyouType);

    io.record(d.SlopeProtection);
    io.record(d.FrameConditions);
    io.record(d.PlateConditions);
    io.record(d.CrossConditions);
    io.record(d.ContinuousConditions);
    io.record(d.NijiConditions);
    io(d.ThetaValue);
    for (size_t i = 0; i < d.Results.KekkaSortKeys.Key.size(); ++i) {
        io(d.Results.KekkaSortKeys.Key[i]);
        io(d.Results.KekkaSortKeys.Order[i]);
    }
    io(d.HanInputOption);
    io.each(d.SslCodes);
    io(d.GaisanTypeOption);
}

// Whether a tendon row in use of AncInput is the RSI anchor (group 1, method 17). Error 9 for a
// tendon count above 33.
bool usesRsiAnchor(const Design& d)
{
    const int16_t count = d.AncInput.tendonCount();
    for (int16_t i = 0; i < count; ++i)
        if (d.AncInput.tendonGroup(i) == 1 && d.AncInput.tendonMethod(i) == 17)
            return true;
    return false;
}

// Item 40: the five reaction-body section objects.
template <bool Load> void hanSection(DesignRef<Load> d, ItemIo<Load>& io)
{
    auto& s = d.HanSectionObjects;
    io.object(SerzDataDanmenCommon(), itemObject(s.DanmenCommon, "DanmenCommon"), 0.0f);
    io.object(SerzDataTekkinRange(), itemObject(s.TekkinRange, "TekkinRange"), 0.0f);
    io.object(SerzDataStirrupRange(), itemObject(s.StirrupRange, "StirrupRange"), 0.0f);
    io.object(SerzDataGenbaFrameList(), itemObject(s.GenbaFrameList, "GenbaFrameList"), 0.0f);
    io.object(SerzDataSeinouKeisuu(), itemObject(s.SeinouKeisuu, "SeinouKeisuu"), 0.0f);
}

// Serializers whose Serialize and Write are static members, called through an object.
struct QuantityConditionsSerz {
    void Serialize(CDataSuuryouJyouken& obj, int16_t fnum, int16_t isLoad, float docver)
    {
        CDataSuuryouJyouken::Serialize(obj, fnum, isLoad, docver);
    }
    void Write(const CDataSuuryouJyouken& obj, int16_t fnum) { CDataSuuryouJyouken::Write(obj, fnum); }
};

// Items 4 to 50, read into the design (`version` the file's) or written from the const design
// (`version` 0), by one description: a writer reads every value and changes none.
template <bool Load> void serializeItems(DesignRef<Load> d, ItemIo<Load>& io, float version)
{
    const float docver = Load ? version : 0.0f;

    io.record(d.AncInput);
    io.record(d.DodomeAncInput);
    io(d.AncCheckArgs.First);
    io(d.AncCheckArgs.Second);
    io.object(CDataCheckSerz(), itemObject(d.AncCheckSet, "AncCheckSet"), 0.0f);
    io.record(d.HanInput);
    io.record(d.HanAuxInput);
    io.record(d.CostSettings);
    io.record(d.DrawRange);
    if constexpr (Load)
        readPoints(d, io.file());
    else
        writePoints(d, io.file());
    sectionAndConditions<Load>(d, io);
    hanSection<Load>(d, io);
    io(d.SakukoukeiType);
    io(d.SakukoukeiValue);
    io.each(d.TekkinLengthType);

    if constexpr (Load) {
        int16_t hanOption = 0;
        io(hanOption);
        io(d.RsiHoleType);
        io(d.RsiPourCount);
        d.HanInput.setReactionBodyOption(hanOption);
        CheckAncOptionDefaults(d);
    } else {
        // The RSI options as CheckAncOptionDefaults leaves them; the writing changes nothing.
        const bool rsi = usesRsiAnchor(d);
        io(d.HanInput.reactionBodyOption());
        io(rsi ? d.RsiHoleType : int16_t(1));
        io(rsi ? d.RsiPourCount : int16_t(1));
    }

    io.object(QuantityConditionsSerz(), itemObject(d.SuuryouJyouken, "SuuryouJyouken"), docver);
    io.each(d.SuuryouDoshitsu, 1);
    io(d.AttachAngleLimitOn);
    io(d.AttachAngleLimit);
    io.object(SerzDataUragome(), itemObject(d.HanSectionObjects.Uragome, "Uragome"), docver);
    io(d.ThicknessOther);
    io.object(SerzDataThicknessList(), itemObject(d.ThicknessList, "ThicknessList"), docver);
    io(d.ReportTitles[0]);
    io(d.ReportTitles[1]);
}

} // namespace

double RoundedCoordinate(double v)
{
    if (v == 0)
        return 0;
    if (!std::isfinite(v))
        vb::raise(vb::ErrOverflow, QStringLiteral("ZahyouXY"));
    return KeptCoordinate(v);
}

void CheckAncOptionDefaults(Design& d)
{
    if (!usesRsiAnchor(d))
        SetDefaultFlags(d);
}

void SerializeHanSection(Design& d, int16_t fnum, bool load)
{
    if (load) {
        ItemIo<true> io(fnum);
        hanSection<true>(d, io);
    } else {
        ItemIo<false> io(fnum);
        hanSection<false>(d, io);
    }
}

void WriteProjectItems(const Design& d, int16_t fnum)
{
    vb::BinaryFile& f = vb::File(fnum);
    f.writeBytes(currentSignature());
    d.SaveEnvInfo.write(f);
    f.writeInt16(d.UnitSystem);
    ItemIo<false> io(fnum);
    serializeItems<false>(d, io, 0.0f);
}

void WriteProjectFile(const Design& d, int16_t fnum, bool withSaveEnvironment)
{
    vb::BinaryFile& f = vb::File(fnum);
    f.writeBytes(currentSignature());
    if (withSaveEnvironment)
        d.SaveEnvInfo.write(f);
    f.writeInt16(d.UnitSystem);
    ItemIo<false> io(fnum);
    serializeItems<false>(d, io, 0.0f);
    WriteExtensions(d, f);
}

QByteArray DesignImage(const Design& d)
{
    vb::ScopedFile file{QByteArray()};
    WriteProjectFile(d, file.number(), false);
    return file.file().bytes();
}

bool Load_AncFileV15ToVxx(Design& d, int16_t fnum, const QByteArray& /*signature*/, float version)
{
    ItemIo<true> io(fnum);
    serializeItems<true>(d, io, version);
    return true;
}

} // namespace projectfile
