#include "projectfile/extensions.h"

#include "platform/vberror.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace projectfile {

namespace {

constexpr int16_t kLongestBlockName = 64;


QByteArray bodyAnchorContent(const BodyAnchor& a)
{
    vb::BinaryFile content;
    content.writeInt16(static_cast<int16_t>(a.From));
    for (const int16_t code : a.Tendon)
        content.writeInt16(code);
    content.writeSingle(a.Inclination);
    content.writeInt16(a.DrillDiameter);
    content.writeInt16(a.SlopeRange);
    return content.bytes();
}

// The anchor of a block's content; none when the content is short or a value lies outside what
// a road records.
std::optional<BodyAnchor> bodyAnchorOf(const QByteArray& bytes)
{
    if (bytes.size() < kBodyAnchorBlockBytes)
        return std::nullopt;
    vb::BinaryFile content(bytes);
    BodyAnchor a;
    const int16_t road = content.readInt16();
    if (road != static_cast<int16_t>(BodyAnchor::Road::SingleDesign)
        && road != static_cast<int16_t>(BodyAnchor::Road::Range))
        return std::nullopt;
    a.From = static_cast<BodyAnchor::Road>(road);
    for (int16_t& code : a.Tendon)
        code = content.readInt16();
    a.Inclination = content.readSingle();
    a.DrillDiameter = content.readInt16();
    a.SlopeRange = content.readInt16();
    if (!std::isfinite(a.Inclination) || std::fabs(a.Inclination) > 90.0f || a.DrillDiameter < 0
        || a.SlopeRange < 0 || a.SlopeRange > 9)
        return std::nullopt;
    return a;
}

QByteArray adoptedContent(const AdoptedPattern& a)
{
    vb::BinaryFile content;
    content.writeSingle(a.Spacing);
    content.writeInt16(a.Rows);
    content.writeSingle(a.Inclination);
    for (const int16_t code : a.Tendon)
        content.writeInt16(code);
    return content.bytes();
}

// The adopted pattern of a block's content; none when the content is short or the case is none
// a search lays out.
std::optional<AdoptedPattern> adoptedOf(const QByteArray& bytes)
{
    if (bytes.size() < kAdoptedPatternBlockBytes)
        return std::nullopt;
    vb::BinaryFile content(bytes);
    AdoptedPattern a;
    a.Recorded = true;
    a.Spacing = content.readSingle();
    a.Rows = content.readInt16();
    a.Inclination = content.readSingle();
    for (int16_t& code : a.Tendon)
        code = content.readInt16();
    if (!std::isfinite(a.Spacing) || !(a.Spacing > 0.0f) || a.Spacing > 1000.0f || a.Rows < 1 || a.Rows > 100
        || !std::isfinite(a.Inclination) || std::fabs(a.Inclination) > 90.0f)
        return std::nullopt;
    return a;
}

QByteArray layersContent(const RecognisedLayers& l)
{
    vb::BinaryFile content;
    content.writeDouble(l.Bottom);
    content.writeInt32(static_cast<int32_t>(static_cast<uint32_t>(l.Lines & 0xFFFFFFFFu)));
    content.writeInt32(static_cast<int32_t>(static_cast<uint32_t>(l.Lines >> 32)));
    return content.bytes();
}

// The recognised layers of a block's content; none when the content is short or its edge is no
// number.
std::optional<RecognisedLayers> layersOf(const QByteArray& bytes)
{
    if (bytes.size() < kStrataLayersBlockBytes)
        return std::nullopt;
    vb::BinaryFile content(bytes);
    RecognisedLayers l;
    l.Recorded = true;
    l.Bottom = content.readDouble();
    const auto low = static_cast<uint32_t>(content.readInt32());
    const auto high = static_cast<uint32_t>(content.readInt32());
    l.Lines = static_cast<uint64_t>(high) << 32 | low;
    if (!std::isfinite(l.Bottom) || std::fabs(l.Bottom) > 1e9)
        return std::nullopt;
    return l;
}

QByteArray drillingNoteContent(const CDataSuuryouJyouken& q)
{
    vb::BinaryFile content;
    content.writeInt16(q.Sakukoutype());
    content.writeText(q.SakukoutypeNote());
    return content.bytes();
}

// The reason of a block's content for conditions drilled with `method`; none when the content is
// short, the reason empty or of another method.
std::optional<QString> drillingNoteOf(const QByteArray& bytes, int16_t method)
{
    if (bytes.size() < kDrillingNoteBlockBytes + 2)
        return std::nullopt;
    vb::BinaryFile content(bytes);
    if (content.readInt16() != method)
        return std::nullopt;
    const QString note = content.readText();
    if (note.isEmpty())
        return std::nullopt;
    return note;
}

// The layers kept that the strata table does not hold: those that are none of the layers
// recorded (while they hold for the lines).
std::vector<KeptLayerSoil> keptBeyondTable(const Design& d)
{
    if (!d.Recognised.Memory)
        return {};
    std::vector<KeptLayerSoil> out = d.Recognised.Memory->Soils;
    if (RecognisedLayersHold(d) && d.Recognised.Keys) {
        const std::vector<LayerKey>& now = *d.Recognised.Keys;
        std::erase_if(out, [&now](const KeptLayerSoil& k) { return std::find(now.begin(), now.end(), k.Key) != now.end(); });
    }
    return out;
}

// The earlier edges a save keeps: those of layers that hold for the lines.
const std::vector<double>& earlierKept(const Design& d)
{
    static const std::vector<double> none;
    return RecognisedLayersHold(d) ? d.Recognised.Earlier : none;
}

void writeKeptKey(vb::BinaryFile& content, const LayerKey& key)
{
    content.writeInt16(static_cast<int16_t>(key.Sides.size()));
    for (const LayerSide& side : key.Sides) {
        content.writeInt32(side.Line);
        content.writeInt16(side.Side);
    }
    content.writeInt16(key.Order);
}

QByteArray layerSoilsContent(const Design& d, const std::vector<KeptLayerSoil>& kept)
{
    vb::BinaryFile content;
    const std::vector<double>& earlier = earlierKept(d);
    content.writeInt16(static_cast<int16_t>(earlier.size()));
    for (const double e : earlier)
        content.writeDouble(e);
    const LayerSoilMemory memory = d.Recognised.Memory ? *d.Recognised.Memory : LayerSoilMemory{};
    for (const int32_t id : memory.LineIds)
        content.writeInt32(id);
    content.writeInt32(memory.NextLineId);
    content.writeInt16(static_cast<int16_t>(kept.size()));
    for (const KeptLayerSoil& k : kept) {
        writeKeptKey(content, k.Key);
        content.writeInt16(k.Layer);
        content.writeInt16(k.Soil);
        content.writeText(k.Name);
        content.writeInt32(k.Color);
    }
    // The layers each kept layer's ground went into, only when one has one or a place follows.
    const auto within = std::count_if(kept.begin(), kept.end(), [](const KeptLayerSoil& k) { return !k.Within.Key.Sides.empty(); });
    const auto placed = std::count_if(kept.begin(), kept.end(), [](const KeptLayerSoil& k) { return k.Place.Known; });
    if (within == 0 && placed == 0)
        return content.bytes();
    content.writeInt16(static_cast<int16_t>(within));
    for (size_t i = 0; i < kept.size(); ++i) {
        const KeptWhole& w = kept[i].Within;
        if (w.Key.Sides.empty())
            continue;
        content.writeInt16(static_cast<int16_t>(i));
        writeKeptKey(content, w.Key);
        content.writeInt16(w.Soil);
        content.writeText(w.Name);
        content.writeInt32(w.Color);
    }
    // Where each kept layer's ground lay, only when one has a place.
    if (placed == 0)
        return content.bytes();
    content.writeInt16(static_cast<int16_t>(placed));
    for (size_t i = 0; i < kept.size(); ++i) {
        const LayerPlace& p = kept[i].Place;
        if (!p.Known)
            continue;
        content.writeInt16(static_cast<int16_t>(i));
        for (const double v : {p.X0, p.X1, p.Y0, p.Y1})
            content.writeDouble(v);
    }
    return content.bytes();
}

// A layer's key of a block's content; none when a value lies outside what a recognition keeps.
std::optional<LayerKey> keptKeyOf(vb::BinaryFile& content)
{
    LayerKey key;
    const int16_t sides = content.readInt16();
    if (sides < 0 || sides > static_cast<int16_t>(kKeptLayerSoils))
        return std::nullopt;
    for (int16_t s = 0; s < sides; ++s) {
        LayerSide side;
        side.Line = content.readInt32();
        side.Side = content.readInt16();
        if (side.Side != 1 && side.Side != -1)
            return std::nullopt;
        key.Sides.push_back(side);
    }
    key.Order = content.readInt16();
    if (key.Order < 0 || key.Order >= kStratumEntries)
        return std::nullopt;
    return key;
}

// One layer kept of a block's content; none when a value lies outside what a recognition keeps.
std::optional<KeptLayerSoil> keptLayerOf(vb::BinaryFile& content)
{
    KeptLayerSoil k;
    std::optional<LayerKey> key = keptKeyOf(content);
    if (!key)
        return std::nullopt;
    k.Key = std::move(*key);
    k.Layer = content.readInt16();
    k.Soil = content.readInt16();
    k.Name = content.readText();
    k.Color = content.readInt32();
    if (k.Layer < 0 || k.Layer >= kStratumEntries || k.Soil < 0 || k.Soil > 10)
        return std::nullopt;
    return k;
}

// The layers the kept layers' ground went into, after the kept layers (none in a block without
// them); false when a value lies outside what a recognition keeps.
bool keptWithinOf(vb::BinaryFile& content, std::vector<KeptLayerSoil>& kept)
{
    if (content.remaining() < 2)
        return true;
    const int16_t within = content.readInt16();
    if (within < 0 || static_cast<size_t>(within) > kept.size())
        return false;
    for (int16_t n = 0; n < within; ++n) {
        const int16_t i = content.readInt16();
        std::optional<LayerKey> key = keptKeyOf(content);
        if (i < 0 || static_cast<size_t>(i) >= kept.size() || !key || key->Sides.empty())
            return false;
        KeptWhole& w = kept[static_cast<size_t>(i)].Within;
        w.Key = std::move(*key);
        w.Soil = content.readInt16();
        w.Name = content.readText();
        w.Color = content.readInt32();
        if (w.Soil < 0 || w.Soil > 10)
            return false;
    }
    return true;
}

// Where the kept layers' ground lay, after the layers their ground went into (none in a block
// without them); false when a value lies outside what a recognition keeps.
bool keptPlacesOf(vb::BinaryFile& content, std::vector<KeptLayerSoil>& kept)
{
    if (content.remaining() < 2)
        return true;
    const int16_t placed = content.readInt16();
    if (placed < 0 || static_cast<size_t>(placed) > kept.size())
        return false;
    for (int16_t n = 0; n < placed; ++n) {
        const int16_t i = content.readInt16();
        if (i < 0 || static_cast<size_t>(i) >= kept.size())
            return false;
        LayerPlace p;
        p.Known = true;
        for (double* v : {&p.X0, &p.X1, &p.Y0, &p.Y1}) {
            *v = content.readDouble();
            if (!std::isfinite(*v) || std::fabs(*v) > 1e9)
                return false;
        }
        if (p.X0 > p.X1 || p.Y0 > p.Y1)
            return false;
        kept[static_cast<size_t>(i)].Place = p;
    }
    return true;
}

// What a block's content keeps; none when it is short or a value lies outside what a
// recognition keeps.
std::optional<std::pair<std::vector<double>, LayerSoilMemory>> layerSoilsRead(const QByteArray& bytes)
{
    vb::BinaryFile content(bytes);
    std::vector<double> earlier(static_cast<size_t>(std::max<int16_t>(0, content.readInt16())));
    if (earlier.size() > kEarlierEdges)
        return std::nullopt;
    for (double& e : earlier) {
        e = content.readDouble();
        if (!std::isfinite(e) || std::fabs(e) > 1e9)
            return std::nullopt;
    }
    LayerSoilMemory m;
    for (int32_t& id : m.LineIds)
        id = content.readInt32();
    m.NextLineId = content.readInt32();
    const int16_t kept = content.readInt16();
    if (kept < 0 || kept > static_cast<int16_t>(kKeptLayerSoils))
        return std::nullopt;
    for (int16_t i = 0; i < kept; ++i) {
        std::optional<KeptLayerSoil> k = keptLayerOf(content);
        if (!k)
            return std::nullopt;
        m.Soils.push_back(std::move(*k));
    }
    if (!keptWithinOf(content, m.Soils) || !keptPlacesOf(content, m.Soils))
        return std::nullopt;
    return std::pair(std::move(earlier), std::move(m));
}

std::optional<std::pair<std::vector<double>, LayerSoilMemory>> layerSoilsOf(const QByteArray& bytes)
{
    try {
        return layerSoilsRead(bytes);
    } catch (const vb::VbError&) {
        return std::nullopt; // cut short
    }
}

QByteArray quantitiesCaseContent(const QuantityCase& c)
{
    vb::BinaryFile content;
    content.writeSingle(c.Recorded ? c.Spacing : 0.0f);
    content.writeInt16(c.Recorded ? c.Rows : int16_t(0));
    content.writeSingle(c.Recorded ? c.Inclination : 0.0f);
    content.writeSingle(c.Recorded ? c.InclinationEnd : 0.0f);
    // The work of conditions of no slope case, only where it is the earth-retaining run's.
    if (c.earthRetaining())
        content.writeInt16(kQuantitiesOfEarthRetaining);
    return content.bytes();
}

// The case of a block's content: none recorded for the content of none; nothing when the content is
// short or the case is none a design lays out.
std::optional<QuantityCase> quantitiesCaseOf(const QByteArray& bytes)
{
    if (bytes.size() < kQuantitiesCaseBlockBytes)
        return std::nullopt;
    vb::BinaryFile content(bytes);
    QuantityCase c;
    c.Spacing = content.readSingle();
    c.Rows = content.readInt16();
    c.Inclination = content.readSingle();
    c.InclinationEnd = content.readSingle();
    if (c.Rows == 0 && c.Spacing == 0.0f && c.Inclination == 0.0f && c.InclinationEnd == 0.0f) {
        // Of no slope case: the earth-retaining run's when the work that follows says so.
        if (bytes.size() >= kQuantitiesCaseBlockBytes + 2 && content.readInt16() == kQuantitiesOfEarthRetaining)
            return QuantityCase::OfEarthRetainingRun();
        return QuantityCase{};
    }
    c.Recorded = true;
    const auto angle = [](float a) { return std::isfinite(a) && std::fabs(a) <= 90.0f; };
    if (!std::isfinite(c.Spacing) || !(c.Spacing > 0.0f) || c.Spacing > 1000.0f || c.Rows < 1 || c.Rows > 100
        || !angle(c.Inclination) || !angle(c.InclinationEnd))
        return std::nullopt;
    return c;
}

QByteArray confirmedContent(const SingleDesignTendon& c)
{
    QByteArray bytes = quantitiesCaseContent(c.Case);
    vb::BinaryFile tendon;
    for (const int16_t code : c.Tendon)
        tendon.writeInt16(code);
    return bytes + tendon.bytes();
}

// The confirmed tendon of a block's content; none when the content is short or its case is none a
// design lays out.
std::optional<SingleDesignTendon> confirmedOf(const QByteArray& bytes)
{
    if (bytes.size() < kConfirmedTendonBlockBytes)
        return std::nullopt;
    const std::optional<QuantityCase> c = quantitiesCaseOf(bytes.left(kQuantitiesCaseBlockBytes));
    if (!c || !c->recorded())
        return std::nullopt;
    SingleDesignTendon t;
    t.Case = *c;
    vb::BinaryFile content(bytes.mid(kQuantitiesCaseBlockBytes));
    for (int16_t& code : t.Tendon)
        code = content.readInt16();
    return t;
}

QByteArray quantitiesDesignContent(const QuantityDesignValues& v)
{
    vb::BinaryFile content;
    for (const int16_t code : v.Tendon)
        content.writeInt16(code);
    content.writeSingle(v.Td);
    content.writeDouble(v.Yotyou);
    content.writeDouble(v.La);
    content.writeDouble(v.Fai);
    content.writeInt16(v.Restraint);
    content.writeInt16(v.Extension);
    content.writeDouble(v.Closure);
    content.writeDouble(v.Fitting);
    content.writeInt16(v.Reaction);
    content.writeInt16(v.Injection);
    content.writeInt16(static_cast<int16_t>(v.Types.size()));
    for (const QuantityDesignValues::Type& t : v.Types) {
        content.writeDouble(t.Head);
        for (const double l : t.Drilled)
            content.writeDouble(l);
    }
    return content.bytes();
}

// The design values of a block's content; none when the content is short or holds what no design
// gives (a count of types out of range, a figure that is no number).
std::optional<QuantityDesignValues> quantitiesDesignOf(const QByteArray& bytes)
{
    if (bytes.size() < kQuantitiesDesignBlockBytes)
        return std::nullopt;
    vb::BinaryFile content(bytes);
    QuantityDesignValues v;
    v.Recorded = true;
    for (int16_t& code : v.Tendon)
        code = content.readInt16();
    v.Td = content.readSingle();
    v.Yotyou = content.readDouble();
    v.La = content.readDouble();
    v.Fai = content.readDouble();
    v.Restraint = content.readInt16();
    v.Extension = content.readInt16();
    v.Closure = content.readDouble();
    v.Fitting = content.readDouble();
    v.Reaction = content.readInt16();
    v.Injection = content.readInt16();
    const int16_t types = content.readInt16();
    if (types < 0 || types > kQuantitiesDesignMostTypes
        || content.remaining() < static_cast<qint64>(types) * kQuantitiesDesignTypeBytes)
        return std::nullopt;
    bool numbers = std::isfinite(v.Td) && std::isfinite(v.Yotyou) && std::isfinite(v.La) && std::isfinite(v.Fai)
        && std::isfinite(v.Closure) && std::isfinite(v.Fitting);
    for (int16_t i = 0; i < types; ++i) {
        QuantityDesignValues::Type t;
        t.Head = content.readDouble();
        numbers = numbers && std::isfinite(t.Head);
        for (double& l : t.Drilled) {
            l = content.readDouble();
            numbers = numbers && std::isfinite(l);
        }
        v.Types.push_back(t);
    }
    if (!numbers)
        return std::nullopt;
    return v;
}

void writeBlock(vb::BinaryFile& f, const QString& name, const QByteArray& content)
{
    f.writeText(name);
    f.writeInt32(static_cast<int32_t>(content.size()));
    f.writeBytes(content);
}

void readProjectBlocks(Design& d, vb::BinaryFile& f, std::optional<QuantityCase>& quantitiesCase)
{
    try {
        while (f.remaining() >= 2) {
            const qint64 start = f.pos();
            const int16_t nameBytes = f.readInt16();
            if (nameBytes <= 0 || nameBytes > kLongestBlockName || f.remaining() < nameBytes + 4)
                return; // not a block of this program
            f.seek(start);
            const QString name = f.readText();
            const int32_t length = f.readInt32();
            if (length < 0 || length > f.remaining())
                return; // cut short
            const QByteArray content = f.readBytes(length);
            if (name == BodyAnchorBlockName()) {
                if (const std::optional<BodyAnchor> a = bodyAnchorOf(content))
                    d.SlopeBodyAnchor = *a;
            } else if (name == AdoptedPatternBlockName()) {
                if (const std::optional<AdoptedPattern> a = adoptedOf(content))
                    d.Adopted = *a;
            } else if (name == StrataLayersBlockName()) {
                if (const std::optional<RecognisedLayers> l = layersOf(content))
                    d.Recognised = *l;
            } else if (name == LayerSoilsBlockName()) {
                if (auto kept = layerSoilsOf(content)) {
                    d.Recognised.Earlier = std::move(kept->first);
                    d.Recognised.Memory = std::make_shared<const LayerSoilMemory>(std::move(kept->second));
                }
            } else if (name == DrillingNoteBlockName() && d.SuuryouJyouken) {
                if (const std::optional<QString> note = drillingNoteOf(content, d.SuuryouJyouken->Sakukoutype()))
                    d.SuuryouJyouken->setSakukoutypeNote(*note);
            } else if (name == ConfirmedTendonBlockName()) {
                if (const std::optional<SingleDesignTendon> c = confirmedOf(content))
                    d.SingleConfirmed = *c;
            } else if (name == QuantitiesDesignBlockName()) {
                if (const std::optional<QuantityDesignValues> v = quantitiesDesignOf(content))
                    d.QuantitiesDesign = *v;
            } else if (name == QuantitiesCaseBlockName()) {
                // A case that is no case is read as none rather than inferred.
                quantitiesCase = quantitiesCaseOf(content).value_or(QuantityCase{});
            }
        }
    } catch (const vb::VbError&) {
        // Bytes that only looked like a block: left unread.
    }
}

} // namespace

void WriteExtensions(const Design& d, vb::BinaryFile& f)
{
    if (d.SlopeBodyAnchor.recorded())
        writeBlock(f, BodyAnchorBlockName(), bodyAnchorContent(d.SlopeBodyAnchor));
    if (d.Adopted.recorded())
        writeBlock(f, AdoptedPatternBlockName(), adoptedContent(d.Adopted));
    // Layers recognised at the stored view's lower edge come back from the view alone, unless
    // they keep earlier edges.
    const std::vector<KeptLayerSoil> kept = keptBeyondTable(d);
    // Layers recognised with a line's end reaching another line are told from an earlier
    // version's (numbered on the lines as typed) by the block, kept or not.
    const bool reaching = RecognisedLayersHold(d) && d.Recognised.Memory && d.Recognised.Memory->Reaching;
    const bool soils = !kept.empty() || !earlierKept(d).empty() || reaching;
    if (RecognisedLayersHold(d)
        && (d.Recognised.Bottom != std::min(d.DrawRange.Ystart, d.DrawRange.Yend) || !earlierKept(d).empty()))
        writeBlock(f, StrataLayersBlockName(), layersContent(d.Recognised));
    if (d.SuuryouJyouken && !d.SuuryouJyouken->SakukoutypeNote().isEmpty())
        writeBlock(f, DrillingNoteBlockName(), drillingNoteContent(*d.SuuryouJyouken));
    if (soils)
        writeBlock(f, LayerSoilsBlockName(), layerSoilsContent(d, kept));
    // A case the project gives without the block is not written.
    if (!d.QuantitiesCase.sameAs(InferredQuantitiesCase(d)))
        writeBlock(f, QuantitiesCaseBlockName(), quantitiesCaseContent(d.QuantitiesCase));
    if (d.SingleConfirmed.recorded())
        writeBlock(f, ConfirmedTendonBlockName(), confirmedContent(d.SingleConfirmed));
    if (d.QuantitiesDesign.recorded() && d.SuuryouJyouken && d.SuuryouJyouken->KouzaiIndex() >= 0)
        writeBlock(f, QuantitiesDesignBlockName(), quantitiesDesignContent(d.QuantitiesDesign));
}

void ReadExtensions(Design& d, vb::BinaryFile& f)
{
    d.SlopeBodyAnchor = {};
    d.Adopted = {};
    d.SingleConfirmed = {};
    d.QuantitiesDesign = {};
    d.Recognised = {};
    if (d.SuuryouJyouken)
        d.SuuryouJyouken->setSakukoutypeNote(QString());
    std::optional<QuantityCase> quantitiesCase;
    readProjectBlocks(d, f, quantitiesCase);
    // Without the block, the case the project gives (the adopted pattern's, of the conditions'
    // tendon); a damaged block leaves none.
    d.QuantitiesCase = quantitiesCase ? *quantitiesCase : InferredQuantitiesCase(d);
}

} // namespace projectfile
