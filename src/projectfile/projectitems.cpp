#include "projectfile/projectitems.h"

#include "data/datalist.h"
#include "data/dkfileio.h"
#include "data/engineserz.h"
#include "data/serzcoords.h"
#include "platform/vbnum.h"
#include "projectfile/signatures.h"

#include <algorithm>
#include <cmath>

namespace projectfile {

namespace {

// One typed value of the file, written or read by the same call.
class ItemIo {
public:
    ItemIo(int16_t fnum, bool load) : fnum_(fnum), f_(vb::File(fnum)), load_(load) {}

    bool loading() const { return load_; }
    int16_t fnum() const { return fnum_; }
    vb::BinaryFile& file() const { return f_; }

    void operator()(int16_t& v) { load_ ? void(v = f_.readInt16()) : f_.writeInt16(v); }
    void operator()(int32_t& v) { load_ ? void(v = f_.readInt32()) : f_.writeInt32(v); }
    void operator()(double& v) { load_ ? void(v = f_.readDouble()) : f_.writeDouble(v); }
    void operator()(QString& v)
    {
        const DkFileIO& io = DkFileIO::instance();
        load_ ? void(v = io.GetFileStr(fnum_)) : io.PutFileStr(fnum_, v);
    }
    template <class T, size_t N> void each(std::array<T, N>& values, size_t first = 0)
    {
        for (size_t i = first; i < N; ++i)
            (*this)(values[i]);
    }
    // A record stored whole: an engine record (its file image) or a plain record.
    template <class R> void record(R& r) { load_ ? r.read(f_) : r.write(f_); }

private:
    int16_t fnum_;
    vb::BinaryFile& f_;
    bool load_;
};

template <class T> T& itemObject(const std::shared_ptr<T>& p, const char* source)
{
    return *data::requireObject(p, source);
}
template <class T> T& itemObject(ConstShared<T>& p, const char* source)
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
void sectionAndConditions(Design& d, ItemIo& io)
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

    NorimenRangeSet& ranges = d.NorimenRanges;
    for (NorimenRange& r : ranges)
        io(r.TopIndex);
    for (NorimenRange& r : ranges)
        io(r.BottomIndex);
    for (NorimenRange& r : ranges)
        io.each(r.HaitiValue);
    for (NorimenRange& r : ranges) {
        io(r.HaitiType);
        io(r.JyogaiFlag);
        io(r.LineType);
        io(r.MaxAnc);
    }
    for (int k = 0; k <= 2; ++k)
        for (NorimenRange& r : ranges)
            io(r.Jyogai(k));
    for (NorimenRange& r : ranges)
        io(r.Memo);
    for (NorimenRange& r : ranges) {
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

// Items 4 to 50; `version` is 0 when writing. Writing reads every value and changes none.
void serializeItems(Design& d, ItemIo& io, float version)
{
    const int16_t fnum = io.fnum();
    const int16_t isLoad = io.loading() ? -1 : 0;
    const float docver = io.loading() ? version : 0.0f;

    io.record(d.AncInput);
    io.record(d.DodomeAncInput);
    io(d.AncCheckArgs.First);
    io(d.AncCheckArgs.Second);
    CDataCheckSerz().Serialize(itemObject(d.AncCheckSet, "AncCheckSet"), fnum, isLoad, 0.0f);
    io.record(d.HanInput);
    io.record(d.HanAuxInput);
    io.record(d.CostSettings);
    io.record(d.DrawRange);
    if (io.loading())
        readPoints(d, io.file());
    else
        writePoints(d, io.file());
    sectionAndConditions(d, io);
    SerializeHanSection(d, fnum, io.loading());
    io(d.SakukoukeiType);
    io(d.SakukoukeiValue);
    io.each(d.TekkinLengthType);

    int16_t hanOption = d.HanInput.reactionBodyOption();
    if (io.loading()) {
        io(hanOption);
        io(d.RsiHoleType);
        io(d.RsiPourCount);
        d.HanInput.setReactionBodyOption(hanOption);
        CheckAncOptionDefaults(d);
    } else {
        // The RSI options as CheckAncOptionDefaults leaves them; the writing changes nothing.
        const bool rsi = usesRsiAnchor(d);
        int16_t hole = rsi ? d.RsiHoleType : int16_t(1);
        int16_t pour = rsi ? d.RsiPourCount : int16_t(1);
        io(hanOption);
        io(hole);
        io(pour);
    }

    CDataSuuryouJyouken::Serialize(itemObject(d.SuuryouJyouken, "SuuryouJyouken"), fnum, isLoad, docver);
    io.each(d.SuuryouDoshitsu, 1);
    io(d.AttachAngleLimitOn);
    io(d.AttachAngleLimit);
    SerzDataUragome().Serialize(itemObject(d.HanSectionObjects.Uragome, "Uragome"), fnum, isLoad, docver);
    io(d.ThicknessOther);
    SerzDataThicknessList().Serialize(itemObject(d.ThicknessList, "ThicknessList"), fnum, isLoad, docver);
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
    return vb::CDbl(vb::Format(v, QStringLiteral("0.000")));
}

void CheckAncOptionDefaults(Design& d)
{
    if (!usesRsiAnchor(d))
        SetDefaultFlags(d);
}

void SerializeHanSection(Design& d, int16_t fnum, bool load)
{
    const int16_t isLoad = load ? -1 : 0;
    HanSectionObjectSet& s = d.HanSectionObjects;
    SerzDataDanmenCommon().Serialize(itemObject(s.DanmenCommon, "DanmenCommon"), fnum, isLoad, 0.0f);
    SerzDataTekkinRange().Serialize(itemObject(s.TekkinRange, "TekkinRange"), fnum, isLoad, 0.0f);
    SerzDataStirrupRange().Serialize(itemObject(s.StirrupRange, "StirrupRange"), fnum, isLoad, 0.0f);
    SerzDataGenbaFrameList().Serialize(itemObject(s.GenbaFrameList, "GenbaFrameList"), fnum, isLoad, 0.0f);
    SerzDataSeinouKeisuu().Serialize(itemObject(s.SeinouKeisuu, "SeinouKeisuu"), fnum, isLoad, 0.0f);
}

void WriteProjectItems(Design& d, int16_t fnum)
{
    CheckAncOptionDefaults(d);
    vb::BinaryFile& f = vb::File(fnum);
    f.writeBytes(currentSignature());
    d.SaveEnvInfo.write(f);
    f.writeInt16(d.UnitSystem);
    ItemIo io(fnum, false);
    serializeItems(d, io, 0.0f);
}

QByteArray DesignImage(const Design& d)
{
    vb::ScopedFile file{QByteArray()};
    vb::BinaryFile& f = file.file();
    f.writeBytes(currentSignature());
    f.writeInt16(d.UnitSystem);
    ItemIo io(file.number(), false);
    // The items are written and read by one description; writing reads the design and changes
    // nothing of it.
    serializeItems(const_cast<Design&>(d), io, 0.0f);
    return f.bytes();
}

bool Load_AncFileV15ToVxx(Design& d, int16_t fnum, const QByteArray& /*signature*/, float version)
{
    ItemIo io(fnum, true);
    serializeItems(d, io, version);
    return true;
}

} // namespace projectfile
