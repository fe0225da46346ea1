#pragma once
// Helpers shared by the test programs: fixtures, files, run-time error checks, in-memory
// serializer runs, process state a test changes for its own time, and readable QString output.
#include "platform/messages.h"
#include "platform/recordimage.h"
#include "platform/vberror.h"
#include "platform/vbfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace testsupport {

// ---- fixtures and files ----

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

// The fixtures of one sub-folder, called like fixture():
//   const testsupport::FixtureFolder fixture("platform");
//   fixture("x.bin") reads "platform/x.bin".
class FixtureFolder {
public:
    explicit FixtureFolder(const char* folder) : folder_(QString::fromLatin1(folder) + QLatin1Char('/')) {}
    QByteArray operator()(const QString& name) const { return testsupport::fixture(folder_ + name); }

private:
    QString folder_;
};

// The whole content of a file, or "<missing>".
inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes the bytes as the whole content of the file; makes its folder when it is missing.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A file of `size` bytes that starts with `head` and holds nothing after it: the rest is a hole
// the file system does not store, so a file of gigabytes costs neither disk nor time.
inline void writeSparseFile(const QString& path, const QByteArray& head, qint64 size)
{
    writeFile(path, head);
    QFile f(path);
    ASSERT_TRUE(f.resize(size)) << path.toStdString();
}

// ---- run-time errors ----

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

// ---- serializers over in-memory files ----

// The IsLoad values of Serialize.
constexpr int16_t kLoad = -1;
constexpr int16_t kSave = 0;

// The bytes that `write` puts into a new in-memory file (it gets the file number).
inline QByteArray written(const std::function<void(int16_t)>& write)
{
    vb::ScopedFile file{QByteArray()};
    write(file.number());
    return file.file().bytes();
}

// Runs `read` over an in-memory file holding the bytes; returns the number of bytes consumed.
inline qint64 readFrom(const QByteArray& bytes, const std::function<void(int16_t)>& read)
{
    vb::ScopedFile file{bytes};
    read(file.number());
    return file.file().pos();
}

// The bytes that the serializer class Serz writes for obj.
template <class Serz, class Obj>
QByteArray writeOf(Obj& obj)
{
    return written([&](int16_t fnum) { Serz().Serialize(obj, fnum, kSave, 0.0f); });
}

// Reads obj from the bytes through the serializer class Serz; returns the bytes consumed.
template <class Serz, class Obj>
qint64 readFrom(const QByteArray& bytes, Obj& obj, float docver = 0.0f)
{
    return readFrom(bytes, [&](int16_t fnum) { Serz().Serialize(obj, fnum, kLoad, docver); });
}

// Reading the whole fixture consumes it exactly; writing the result gives the same bytes,
// also after a second read; every shorter prefix raises 62.
template <class Serz, class Obj>
void checkFixture(const QString& name)
{
    SCOPED_TRACE(name.toStdString());
    const QByteArray bytes = fixture(name);
    ASSERT_FALSE(bytes.isEmpty());
    Obj obj;
    EXPECT_EQ(readFrom<Serz>(bytes, obj), bytes.size());
    const QByteArray out = writeOf<Serz>(obj);
    EXPECT_EQ(out, bytes);
    Obj again;
    readFrom<Serz>(out, again);
    EXPECT_EQ(writeOf<Serz>(again), bytes);
    for (qsizetype len = 0; len < bytes.size(); ++len) {
        Obj cut;
        expectError([&] { readFrom<Serz>(bytes.left(len), cut); }, vb::ErrInputPastEnd);
    }
}

// ---- data classes ----

// Each change makes an object that `fill` gave values differ, by CheckModify seen from both
// sides, from one filled the same way without the change; unchanged, the two are equal.
template <class T>
void expectEachChangeIsSeen(const std::function<void(T&)>& fill, const std::vector<std::function<void(T&)>>& changes)
{
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "change " << i);
        T a, b;
        fill(a);
        fill(b);
        EXPECT_FALSE(a.CheckModify(b));
        changes[i](b);
        EXPECT_TRUE(a.CheckModify(b));
        EXPECT_TRUE(b.CheckModify(a));
    }
}

// ---- records ----

// Writes `byte` into every stored byte of a record and `text` into each of its texts: a record
// that differs from a new one everywhere the layout stores something.
inline void fillEveryStoredByte(rec::RecordImage& r, char byte, const QString& text)
{
    for (const auto& item : r.layout().items()) {
        if (item.kind == rec::Member::Kind::Run)
            r.setRaw(item.offset, QByteArray(item.length, byte));
        else if (item.kind == rec::Member::Kind::Text)
            r.setText(item.offset, text);
    }
}

// ---- process state ----
// A test program runs its tests one after another in one process: a test that changes what
// the process holds for all (the messages' application title, an environment variable) does
// it through one of these, which put back what was there before.

// The application title of the messages, for the scope's time.
class ScopedAppTitle {
public:
    explicit ScopedAppTitle(const QString& title) : before_(msg::appTitle()) { msg::setAppTitle(title); }
    // Keeps the title as it is now, to come back after code that sets its own.
    ScopedAppTitle() : before_(msg::appTitle()) {}
    ~ScopedAppTitle() { msg::setAppTitle(before_); }
    ScopedAppTitle(const ScopedAppTitle&) = delete;
    ScopedAppTitle& operator=(const ScopedAppTitle&) = delete;

private:
    QString before_;
};

// An environment variable set (or, with no value, removed) for the scope's time; afterwards
// it holds its value before again, or is removed again when it was not set.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, std::optional<QByteArray> value)
        : name_(name), was_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnvironmentVariable()
    {
        if (was_)
            qputenv(name_, before_);
        else
            qunsetenv(name_);
    }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name_;
    bool was_;
    QByteArray before_;
};

// ---- texts ----

// UTF-8 literal to QString.
inline QString u8(const char* s) { return QString::fromUtf8(s); }

} // namespace testsupport
