// The anchor-calculation interchange file: what our anchor engine writes and what another
// program writes are read; a damaged file changes nothing and is reported as not read.
#include "model/ancmres.h"

#include "fifoguard.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace mdlMain;
using testsupport::writeFile;

namespace {

const testsupport::FixtureFolder shellFixture("shell");
const testsupport::FixtureFolder engineFixture("ancmres");

// An aux record whose six values of every group are recognisable.
HanAuxRecord markedAux()
{
    HanAuxRecord aux;
    for (int32_t g = 1; g <= 4; ++g)
        for (int32_t k = 1; k <= 6; ++k)
            aux.setGroupValue(g, k, static_cast<int16_t>(100 * g + k));
    return aux;
}

AncMResultValues markedResult()
{
    AncMResultValues r;
    r.Rows = 99;
    r.Spacing = 9.5f;
    r.Td = 1.25f;
    return r;
}

class AncMRes : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath(QStringLiteral("~AncMRes.tmp")); }
    QTemporaryDir dir_;
};

TEST_F(AncMRes, ReadsTheEnginesFileIntoTheKindsGroup)
{
    // slope.tmp: 3 rows, 2.5 m, vertical 2.5 m given, 30°, Td 567.4, 135 mm, 300 mm, codes 1 10 1 3.
    for (const int16_t kind : {AncMResKind::SlopeAnchor, AncMResKind::EarthRetaining}) {
        writeFile(path(), engineFixture(QStringLiteral("slope.tmp")));
        AncMResultValues r = markedResult();
        HanAuxRecord aux = markedAux();
        ASSERT_EQ(ReadAncMResFile(path(), kind, r, aux), 0);
        EXPECT_FALSE(QFile::exists(path())); // read once, then gone
        EXPECT_EQ(r.Rows, 3);
        EXPECT_FLOAT_EQ(r.Spacing, 2.5f);
        EXPECT_EQ(r.VerticalGiven, -1);
        EXPECT_FLOAT_EQ(r.VerticalSpacing, 2.5f);
        EXPECT_FLOAT_EQ(r.Alpha, 30.0f);
        EXPECT_FLOAT_EQ(r.Td, 567.4f);
        EXPECT_EQ(r.DrillDiameter, 135);
        EXPECT_EQ(r.PlateSide, 300);
        EXPECT_NEAR(r.TdHorizontal, 567.4 * std::cos(30.0 * std::numbers::pi / 180.0), 1e-3);
        EXPECT_NEAR(r.TdVertical, 567.4 * 0.5, 1e-3);
        const int32_t g = kind == AncMResKind::SlopeAnchor ? 1 : 3;
        const int16_t expected[6] = {1, 10, 1, 3, -1, -1};
        for (int32_t k = 1; k <= 6; ++k) {
            EXPECT_EQ(aux.groupValue(g, k), expected[k - 1]) << "group " << g << " value " << k;
            EXPECT_EQ(aux.groupValue(g + 1, k), expected[k - 1]) << "copy of group " << g;
        }
        // The other kind's groups are untouched.
        const int32_t other = g == 1 ? 3 : 1;
        for (int32_t k = 1; k <= 6; ++k) {
            EXPECT_EQ(aux.groupValue(other, k), 100 * other + k);
            EXPECT_EQ(aux.groupValue(other + 1, k), 100 * (other + 1) + k);
        }
    }
}

TEST_F(AncMRes, ReadsAnotherProgramsSpellings)
{
    // Blanks around values, #TRUE#, values split over lines.
    writeFile(path(), shellFixture(QStringLiteral("ancmres_spaced.tmp")));
    AncMResultValues r;
    HanAuxRecord aux;
    ASSERT_EQ(ReadAncMResFile(path(), AncMResKind::SlopeAnchor, r, aux), 0);
    EXPECT_EQ(r.Rows, 3);
    EXPECT_EQ(r.VerticalGiven, -1);
    EXPECT_FLOAT_EQ(r.VerticalSpacing, 2.25f);
    EXPECT_FLOAT_EQ(r.TdVertical, 283.75f);
    EXPECT_EQ(aux.groupValue(1, 2), 10);
    EXPECT_EQ(aux.groupValue(2, 4), 3);

    // The Boolean as a number (0 false), every value on its own line.
    writeFile(path(), shellFixture(QStringLiteral("ancmres_numeric.tmp")));
    ASSERT_EQ(ReadAncMResFile(path(), AncMResKind::EarthRetaining, r, aux), 0);
    EXPECT_EQ(r.Rows, 2);
    EXPECT_EQ(r.VerticalGiven, 0);
    EXPECT_FLOAT_EQ(r.Td, 784.5f);
    EXPECT_EQ(aux.groupValue(3, 4), 5);
    EXPECT_EQ(aux.groupValue(4, 1), 1);
}

TEST_F(AncMRes, OtherKindsTakeTheCommonValuesOnly)
{
    writeFile(path(), shellFixture(QStringLiteral("ancmres_tencommon.tmp")));
    AncMResultValues r;
    HanAuxRecord aux = markedAux();
    ASSERT_EQ(ReadAncMResFile(path(), 3, r, aux), 0);
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(r.Rows, 3);
    EXPECT_FLOAT_EQ(r.TdHorizontal, 491.5f);
    EXPECT_EQ(aux.bytes(), markedAux().bytes());
}

TEST_F(AncMRes, ADamagedFileIsNotReadAndChangesNothing)
{
    const struct {
        const char* fixture;
        int16_t kind;
    } cases[] = {
        {"ancmres_tencommon.tmp", AncMResKind::SlopeAnchor}, // the tendon values are missing
        {"ancmres_short.tmp", 3},
        {"ancmres_word.tmp", AncMResKind::SlopeAnchor},
        {"ancmres_overflow.tmp", AncMResKind::EarthRetaining},
        {"ancmres_empty.tmp", AncMResKind::SlopeAnchor},
        {"ancmres_boolword.tmp", AncMResKind::SlopeAnchor},
        {"ancmres_comma.tmp", AncMResKind::SlopeAnchor},
    };
    for (const auto& c : cases) {
        writeFile(path(), shellFixture(QString::fromLatin1(c.fixture)));
        AncMResultValues r = markedResult();
        HanAuxRecord aux = markedAux();
        EXPECT_EQ(ReadAncMResFile(path(), c.kind, r, aux), 1) << c.fixture;
        EXPECT_EQ(r, markedResult()) << c.fixture;
        EXPECT_EQ(aux.bytes(), markedAux().bytes()) << c.fixture;
        EXPECT_FALSE(QFile::exists(path())) << c.fixture; // never taken for a later run's file
    }
}

// A file larger than any the engine writes is refused by its size, unread, and deleted like a
// damaged one: valid values padded with blank lines past the limit, and two sparse gigabytes
// that start with valid values. A FIFO in the file's place is neither opened nor deleted.
TEST_F(AncMRes, AFileLargerThanAnyTheEngineWritesIsRefusedByItsSize)
{
    const QByteArray values = engineFixture(QStringLiteral("slope.tmp"));
    QByteArray padded = values;
    padded.append(kMaxAncMResFileBytes + 1 - values.size(), '\n');
    struct Case {
        const char* name;
        qint64 size; // 0: the padded bytes as they are
    };
    const Case cases[] = {{"one byte over the limit", 0}, {"two gigabytes", qint64(2) << 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.size == 0)
            writeFile(path(), padded);
        else
            testsupport::writeSparseFile(path(), values, c.size);
        AncMResultValues r = markedResult();
        HanAuxRecord aux = markedAux();
        EXPECT_EQ(ReadAncMResFile(path(), AncMResKind::SlopeAnchor, r, aux), 1);
        EXPECT_EQ(r, markedResult());
        EXPECT_EQ(aux.bytes(), markedAux().bytes());
        EXPECT_FALSE(QFile::exists(path()));
    }
    // At the limit it is still read.
    writeFile(path(), padded.left(kMaxAncMResFileBytes));
    AncMResultValues r;
    HanAuxRecord aux;
    EXPECT_EQ(ReadAncMResFile(path(), AncMResKind::SlopeAnchor, r, aux), 0);
    EXPECT_EQ(r.Rows, 3);

    testsupport::FifoGuard fifo(path());
    ASSERT_TRUE(fifo.made());
    EXPECT_EQ(ReadAncMResFile(path(), AncMResKind::SlopeAnchor, r, aux), 1);
    EXPECT_FALSE(fifo.rescued());
    EXPECT_TRUE(QFileInfo(path()).exists());
}

TEST_F(AncMRes, NoFileIsNotReadTwice)
{
    writeFile(path(), engineFixture(QStringLiteral("retaining.tmp")));
    AncMResultValues r;
    HanAuxRecord aux;
    EXPECT_EQ(ReadAncMResFile(path(), AncMResKind::EarthRetaining, r, aux), 0);
    const AncMResultValues first = r;
    EXPECT_EQ(ReadAncMResFile(path(), AncMResKind::EarthRetaining, r, aux), 1);
    EXPECT_EQ(r, first);
    // A folder of that name is no file: not read, left alone.
    QDir().mkpath(path());
    EXPECT_EQ(ReadAncMResFile(path(), AncMResKind::EarthRetaining, r, aux), 1);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

} // namespace
