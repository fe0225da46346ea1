#pragma once
// The fixtures of the design records (tests/fixtures/gen_records.py): file images (".img"),
// memory images (".mem") and the expected values (records.json).
#include "platform/vbfile.h"

#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace recordfixtures {

inline const testsupport::FixtureFolder& folder()
{
    static const testsupport::FixtureFolder f("records");
    return f;
}

inline QByteArray fixture(const QString& name) { return folder()(name); }

inline QJsonObject expected(const char* key)
{
    static const QJsonObject all = QJsonDocument::fromJson(fixture(QStringLiteral("records.json"))).object();
    return all.value(QLatin1String(key)).toObject();
}

// The file image (".img") or the memory image (".mem") of the record `key`.
inline QByteArray image(const char* key) { return fixture(QLatin1String(key) + QStringLiteral(".img")); }
inline QByteArray memoryImage(const char* key) { return fixture(QLatin1String(key) + QStringLiteral(".mem")); }

template <class R> R readFixture(const char* key)
{
    R r;
    vb::BinaryFile f(image(key));
    r.read(f);
    EXPECT_TRUE(f.atEnd()) << key;
    return r;
}

// Every file image cut short raises 62 and leaves the record as it was.
template <class R> void expectEveryTruncationRaises62(const char* key)
{
    const QByteArray img = image(key);
    R r;
    for (qsizetype n = 0; n < img.size(); ++n) {
        vb::BinaryFile f(img.left(n));
        ASSERT_EQ(testsupport::errorOf([&] { r.read(f); }), vb::ErrInputPastEnd) << "length " << n;
        ASSERT_EQ(r, R()) << "length " << n;
    }
}

inline vb::Variant variantFromJson(const QJsonObject& o)
{
    vb::Variant v;
    v.type = static_cast<int16_t>(o.value("type").toInt());
    const QJsonValue x = o.value("value");
    switch (v.type) {
    case vb::vbInteger:
    case vb::vbLong:
    case vb::vbBoolean:
    case vb::vbByte:
    case vb::vbCurrency: v.integer = static_cast<int64_t>(x.toDouble()); break;
    case vb::vbSingle:
    case vb::vbDouble:
    case vb::vbDate: v.real = x.toDouble(); break;
    case vb::vbString: v.text = x.toString(); break;
    default: break;
    }
    return v;
}

} // namespace recordfixtures
