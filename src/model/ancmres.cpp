#include "model/ancmres.h"

#include "platform/boundedfile.h"
#include "platform/cp932.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace mdlMain {

namespace {

// The values of the file in order: split at commas and line ends, blank lines skipped,
// blanks and a pair of enclosing double quotes removed from each value.
QStringList fileValues(const QString& text)
{
    QStringList values;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    for (const QString& line : text.split(lineEnd)) {
        if (line.trimmed().isEmpty())
            continue;
        for (QString v : line.split(QLatin1Char(','))) {
            v = v.trimmed();
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                v = v.mid(1, v.size() - 2).trimmed();
            values.append(v);
        }
    }
    return values;
}

// A decimal number with a full stop (sign and exponent allowed); none for anything else.
std::optional<double> number(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Converting reads: none when the text is no number of the type or is beyond its range.
std::optional<int16_t> readInt16(const QString& text)
{
    const auto v = number(text);
    if (!v)
        return std::nullopt;
    try {
        return vb::CInt(*v);
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

std::optional<float> readSingle(const QString& text)
{
    const auto v = number(text);
    if (!v)
        return std::nullopt;
    try {
        return vb::CSng(*v);
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

std::optional<int16_t> readBoolean(const QString& text)
{
    const QString t = text.toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("#TRUE#"))
        return vb::True;
    if (t == QLatin1String("FALSE") || t == QLatin1String("#FALSE#"))
        return vb::False;
    if (const auto v = number(text))
        return vb::toBool16(*v != 0.0);
    return std::nullopt;
}

// The common values and, when asked, the four tendon values; none when any is unreadable.
struct FileContent {
    AncMResultValues common;
    int16_t tendon[4] = {0, 0, 0, 0};
};

std::optional<FileContent> parse(const QStringList& v, bool withTendon)
{
    if (v.size() < (withTendon ? 14 : 10))
        return std::nullopt;
    FileContent c;
    AncMResultValues& r = c.common;
    bool ok = true;
    auto take = [&ok](auto parsed, auto& into) {
        if (parsed)
            into = *parsed;
        else
            ok = false;
    };
    take(readInt16(v[0]), r.Rows);
    take(readSingle(v[1]), r.Spacing);
    take(readBoolean(v[2]), r.VerticalGiven);
    take(readSingle(v[3]), r.VerticalSpacing);
    take(readSingle(v[4]), r.Alpha);
    take(readSingle(v[5]), r.Td);
    take(readInt16(v[6]), r.DrillDiameter);
    take(readInt16(v[7]), r.PlateSide);
    take(readSingle(v[8]), r.TdHorizontal);
    take(readSingle(v[9]), r.TdVertical);
    if (withTendon)
        for (int i = 0; i < 4; ++i)
            take(readInt16(v[10 + i]), c.tendon[i]);
    if (!ok)
        return std::nullopt;
    return c;
}

// The values of the file's bytes into `result` and `aux`: 0 when they were read, 1 when damaged.
uint8_t readValues(const QByteArray& bytes, int16_t kind, AncMResultValues& result, HanAuxRecord& aux)
{
    const QString text = cp932::toUnicode(bytes);
    int32_t group = 0;
    if (kind == AncMResKind::SlopeAnchor)
        group = HanAuxRecord::kSlopeAnchorGroup;
    else if (kind == AncMResKind::EarthRetaining)
        group = HanAuxRecord::kEarthRetainingGroup;
    const auto content = parse(fileValues(text), group != 0);
    if (!content)
        return 1;
    result = content->common;
    if (group != 0) {
        for (int32_t k = 1; k <= 4; ++k)
            aux.setGroupValue(group, k, content->tendon[k - 1]);
        aux.setGroupValue(group, 5, -1);
        aux.setGroupValue(group, 6, -1);
        aux.copyGroup(group, group + 1);
    }
    return 0;
}

} // namespace

uint8_t ReadAncMResText(const QByteArray& bytes, int16_t kind, AncMResultValues& result, HanAuxRecord& aux)
{
    return readValues(bytes, kind, result, aux);
}

uint8_t ReadAncMResFile(const QString& path, int16_t kind, AncMResultValues& result, HanAuxRecord& aux)
{
    if (!QFileInfo(path).isFile())
        return 1;
    QByteArray bytes;
    const boundedfile::Read read = boundedfile::read(path, kMaxAncMResFileBytes, &bytes);
    // Whatever it held, the file goes (a FIFO or a device put in its place is left alone).
    if (read != boundedfile::Read::NotAFile)
        QFile::remove(path);
    if (read != boundedfile::Read::Ok)
        return 1;
    return readValues(bytes, kind, result, aux);
}

} // namespace mdlMain
