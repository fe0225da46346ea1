/*
 * Turns a whole drawing into a byte image and back, closed by a SHA-256 digest of all that
 * precedes it. write() lays down header values, colour styles and non-default layers in one fixed
 * order, and read() has to take them back in that same order, because the fields carry no tags.
 * List counts go through requireAvailable() before anything is reserved for them. Faults met among
 * the fields travel as exceptions, which the end of read() turns into a reason for the caller.
 */
#include "platform/cadfile.h"

#include "platform/cadsink.h"
#include "platform/vberror.h"
#include "platform/vbfile.h"

#include <QCryptographicHash>

#include <cstring>

namespace cadfile {

using cad::CadDocument;
using cad::CadEntity;
using cad::CadLayer;
using cad::EntityKind;

namespace {

// Texts are stored as a 32-bit byte count and UTF-8 bytes, so that every character survives.
constexpr int32_t kMaxTextBytes = 1 << 20;
// Smallest stored sizes, which bound the counts a damaged file may claim.
constexpr qint64 kStyleBytes = 4 + 2 + 2 + 4 + 4;
constexpr qint64 kLayerBytes = 2 + 4 + 4 + 2 + 2 + 4;
// Kind, line type and alignment, five doubles, then the counts of an empty text and three empty
// lists: 6 + 40 + 16 = 62 bytes. A field added to writeEntity() belongs in this sum too.
constexpr qint64 kEntityBytes = 2 + 2 + 2 + 5 * 8 + 4 + 4 + 4 + 4;

const QString& damaged()
{
    static const QString s = QStringLiteral("ファイルが壊れています。");
    return s;
}

// The source name CadFile marks the faults found here: read() shows their text as it stands and
// reports other errors as a file cut short.
[[noreturn]] void fail(const QString& why) { vb::raise(vb::ErrInputPastEnd, QStringLiteral("CadFile"), why); }

void writeString(vb::BinaryFile& f, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    // The count is of UTF-8 bytes, not characters: three kana are stored as the number 9 and nine
    // bytes.
    f.writeInt32(static_cast<int32_t>(utf8.size()));
    f.writeBytes(utf8);
}

QString readString(vb::BinaryFile& f)
{
    const int32_t n = f.readInt32();
    // Tested before the bytes are asked for, so that a false count cannot demand a huge block.
    // Exactly 1,048,576 bytes still passes.
    if (n < 0 || n > kMaxTextBytes)
        fail(damaged());
    return QString::fromUtf8(f.readBytes(n));
}

// Has to agree with a fresh CadLayer{}: write() leaves such layers out, and after read() they hold
// what NewDrawing() gave them.
bool isDefault(const CadLayer& l)
{
    return l.name.isEmpty() && l.romanName.isEmpty() && l.color == 0 && l.lineType == -1 && l.entities.empty();
}

// The layer number is not stored, since the record stands under its layer and addEntity() sets it
// again. All kinds share this one record, whichever fields they use.
void writeEntity(vb::BinaryFile& f, const CadEntity& e)
{
    f.writeInt16(static_cast<int16_t>(e.kind));
    f.writeInt16(e.lineType);
    f.writeInt16(e.align);
    for (double v : {e.cx, e.cy, e.radius, e.startAngle, e.endAngle})
        f.writeDouble(v);
    writeString(f, e.text);
    f.writeInt32(static_cast<int32_t>(e.points.size()));
    for (const cad::CadPoint& p : e.points) {
        f.writeDouble(p.x);
        f.writeDouble(p.y);
    }
    f.writeInt32(static_cast<int32_t>(e.values.size()));
    for (double v : e.values)
        f.writeDouble(v);
    f.writeInt32(static_cast<int32_t>(e.flags.size()));
    for (int16_t v : e.flags)
        f.writeInt16(v);
}

CadEntity readEntity(vb::BinaryFile& f)
{
    CadEntity e;
    const int16_t kind = f.readInt16();
    // Tested before the cast. Polyline and AngleDim are taken as the ends of the range, so a kind
    // added outside them would be written but refused here.
    if (kind < static_cast<int16_t>(EntityKind::Polyline) || kind > static_cast<int16_t>(EntityKind::AngleDim))
        fail(damaged());
    e.kind = static_cast<EntityKind>(kind);
    e.lineType = f.readInt16();
    e.align = f.readInt16();
    e.cx = f.readDouble();
    e.cy = f.readDouble();
    e.radius = f.readDouble();
    e.startAngle = f.readDouble();
    e.endAngle = f.readDouble();
    e.text = readString(f);
    const int32_t np = f.readInt32();
    // 16 bytes are the two doubles of a point. The test has to precede the reserve, where the cast
    // would make a negative count enormous.
    f.requireAvailable(np, 16);
    e.points.reserve(static_cast<size_t>(np));
    for (int32_t i = 0; i < np; ++i) {
        const double x = f.readDouble();
        e.points.push_back(cad::CadPoint{x, f.readDouble()});
    }
    const int32_t nv = f.readInt32();
    f.requireAvailable(nv, 8);
    e.values.reserve(static_cast<size_t>(nv));
    for (int32_t i = 0; i < nv; ++i)
        e.values.push_back(f.readDouble());
    const int32_t nf = f.readInt32();
    f.requireAvailable(nf, 2);
    e.flags.reserve(static_cast<size_t>(nf));
    for (int32_t i = 0; i < nf; ++i)
        e.flags.push_back(f.readInt16());
    return e;
}

QByteArray digest(const char* data, qsizetype size)
{
    return QCryptographicHash::hash(QByteArrayView(data, size), QCryptographicHash::Sha256);
}

} // namespace

QByteArray seal(const QByteArray& body) { return body + digest(body.constData(), body.size()); }

QByteArray write(const CadDocument& doc)
{
    vb::BinaryFile f;
    f.writeRaw(kMagic, kMagicSize);
    f.writeInt16(kVersion);
    f.writeInt16(doc.scale());
    f.writeInt32(doc.viewOption());
    f.writeInt16(doc.currentLayer());
    f.writeInt16(doc.lineType());
    const CadDocument::Paper& p = doc.paper();
    f.writeInt16(p.sheet);
    f.writeInt16(p.mode);
    f.writeDouble(p.size);
    f.writeDouble(p.x);
    f.writeDouble(p.y);
    const CadDocument::Window& w = doc.window();
    f.writeInt16(w.mode);
    for (double v : {w.a, w.b, w.c, w.d})
        f.writeDouble(v);
    f.writeInt32(static_cast<int32_t>(doc.colorStyles().size()));
    for (const cad::CadColorStyle& s : doc.colorStyles()) {
        writeString(f, s.name);
        f.writeInt16(s.a);
        f.writeInt16(s.b);
        f.writeInt32(s.color1);
        f.writeInt32(s.color2);
    }
    // The count stands before the records, so the layers are passed twice with the same test. With
    // only layers 0 and 5 in use it is 2.
    int32_t layers = 0;
    for (int n = 0; n < CadDocument::kLayers; ++n)
        layers += isDefault(doc.layer(n)) ? 0 : 1;
    f.writeInt32(layers);
    for (int n = 0; n < CadDocument::kLayers; ++n) {
        const CadLayer& l = doc.layer(n);
        if (isDefault(l))
            continue;
        f.writeInt16(static_cast<int16_t>(n));
        writeString(f, l.name);
        writeString(f, l.romanName);
        f.writeInt16(l.color);
        f.writeInt16(l.lineType);
        f.writeInt32(static_cast<int32_t>(l.entities.size()));
        for (const CadEntity& e : l.entities)
            writeEntity(f, e);
    }
    // With no styles and only default layers the body is 90 bytes, and the image 122.
    return seal(f.bytes());
}

bool read(const QByteArray& bytes, CadDocument& doc, QString* reason)
{
    const auto refuse = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (bytes.size() < kMagicSize || std::memcmp(bytes.constData(), kMagic, kMagicSize) != 0)
        return refuse(QStringLiteral("CAD図面ファイルではありません。"));
    // Magic, version and digest make 8 + 2 + 32 = 42 bytes, so below this point the version can be
    // read and bodySize is at least 10.
    if (bytes.size() < kMagicSize + 2 + kDigestSize)
        return refuse(QStringLiteral("ファイルが途中で切れています。"));
    const qsizetype bodySize = bytes.size() - kDigestSize;
    // The reader gets the body alone, so that atEnd() means the end of the fields and no digest
    // byte can pass for one.
    vb::BinaryFile f(bytes.left(bodySize));
    try {
        f.seek(kMagicSize);
        const int16_t version = f.readInt16();
        // Asked before the digest, so that a later layout is named as such even if it closes its
        // files differently.
        if (version > kVersion)
            return refuse(QStringLiteral("このプログラムより新しい版で保存されたCAD図面ファイルです。"));
        if (digest(bytes.constData(), bodySize) != bytes.right(kDigestSize))
            return refuse(QStringLiteral("ファイルが壊れているか、途中で切れています。"));
        if (version < 1)
            fail(damaged());
        doc.NewDrawing();
        doc.SetScale(f.readInt16());
        doc.SetViewOption(f.readInt32());
        const int16_t current = f.readInt16();
        const int16_t lineType = f.readInt16();
        CadDocument::Paper p;
        p.sheet = f.readInt16();
        p.mode = f.readInt16();
        p.size = f.readDouble();
        p.x = f.readDouble();
        p.y = f.readDouble();
        doc.SetPaper(p.sheet, p.mode, p.size, p.x, p.y);
        CadDocument::Window w;
        w.mode = f.readInt16();
        w.a = f.readDouble();
        w.b = f.readDouble();
        w.c = f.readDouble();
        w.d = f.readDouble();
        doc.SetWindow(w.mode, w.a, w.b, w.c, w.d);
        const int32_t styles = f.readInt32();
        f.requireAvailable(styles, kStyleBytes);
        for (int32_t i = 0; i < styles; ++i) {
            const QString name = readString(f);
            const int16_t a = f.readInt16();
            const int16_t b = f.readInt16();
            const int32_t c1 = f.readInt32();
            // C++ leaves the order of evaluating arguments open, so only one read may stand in the
            // call; the others are done above it.
            doc.AddColor(name, a, b, c1, f.readInt32());
        }
        const int32_t layers = f.readInt32();
        f.requireAvailable(layers, kLayerBytes);
        int previous = -1;
        for (int32_t i = 0; i < layers; ++i) {
            const int16_t n = f.readInt16();
            // Layers come in rising order, each once.
            if (n <= previous || n >= CadDocument::kLayers)
                fail(damaged());
            previous = n;
            CadLayer& l = doc.layer(n);
            l.name = readString(f);
            l.romanName = readString(f);
            l.color = f.readInt16();
            l.lineType = f.readInt16();
            const int32_t count = f.readInt32();
            f.requireAvailable(count, kEntityBytes);
            for (int32_t k = 0; k < count; ++k)
                doc.addEntity(n, readEntity(f));
        }
        if (!f.atEnd())
            fail(damaged());
        // Refused here because SetCurrentLayer() would put the number through clampLayer() instead
        // of reporting it.
        if (current < 0 || current >= CadDocument::kLayers)
            fail(damaged());
        doc.SetCurrentLayer(current);
        // Sets only the drawing's line type: the layers above were filled through their fields,
        // not through SetLayerName(), so none is being defined whose own line type this would
        // overwrite.
        doc.SetPropLineType(lineType);
    } catch (const vb::VbError& e) {
        return refuse(e.number() == vb::ErrInputPastEnd && e.source() == QLatin1String("CadFile")
                          ? e.description()
                          : QStringLiteral("ファイルが途中で切れています。"));
    }
    return true;
}

} // namespace cadfile
