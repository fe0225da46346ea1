#pragma once
// Helpers shared by the test programs: fixtures, run-time error checks, readable QString output.
#include "platform/vberror.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace testsupport {

// The bytes of a generated fixture, by its path below the fixture folder ("platform/x.bin").
inline QByteArray fixture(const QString& relativePath)
{
    QFile f(QStringLiteral(TELVOR_FIXTURE_DIR "/") + relativePath);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << relativePath.toStdString();
        return {};
    }
    return f.readAll();
}

// The whole content of a file, or "<missing>".
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs f and returns the number of the run-time error it raised, or 0 when it raised none.
inline int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

// Expects f to raise the run-time error `number`.
inline void expectError(const std::function<void()>& f, int32_t number)
{
    EXPECT_EQ(errorOf(f), number);
}

// UTF-8 literal to QString.
inline QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace testsupport
