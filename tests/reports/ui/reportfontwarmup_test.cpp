// The report fonts made ahead on a thread of their own at the program's start, and made on
// first use without it: both ways give the same copies, registered once, whenever the first
// report asks for them.
#include "reports/fontaliases.h"
#include "reports/ui/reportfontfiles.h"
#include "reports/ui/reportrender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace reports;

namespace {

const QString kInstalledMincho = QStringLiteral("/usr/share/fonts/opentype/ipaexfont-mincho/ipaexm.ttf");
const QString kInstalledGothic = QStringLiteral("/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf");

QByteArray warmupFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Events handled for `ms` milliseconds, or until `done` holds.
template <class Done>
void handleEventsUntil(int ms, Done done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// What a report draws with: the families of the copies and the tables of the fonts registered
// under them, as FreeType reads them.
struct DrawnFonts {
    QString mincho, gothic;
    QString minchoFirst, gothicFirst; // the first family of the forms' fonts
    QByteArray minchoCmap, gothicCmap, minchoName, gothicName;
};

DrawnFonts drawnFonts()
{
    const ReportFontCopies& copies = RegisterReportFonts();
    DrawnFonts d;
    d.mincho = copies.mincho;
    d.gothic = copies.gothic;
    d.minchoFirst = ReportQFont({QStringLiteral("ＭＳ 明朝"), 10.5, false, false}).families().value(0);
    d.gothicFirst = ReportQFont({QStringLiteral("ＭＳ ゴシック"), 10.5, false, false}).families().value(0);
    const QRawFont mincho = QRawFont::fromFont(QFont(copies.mincho));
    const QRawFont gothic = QRawFont::fromFont(QFont(copies.gothic));
    d.minchoCmap = mincho.fontTable("cmap");
    d.minchoName = mincho.fontTable("name");
    d.gothicCmap = gothic.fontTable("cmap");
    d.gothicName = gothic.fontTable("name");
    return d;
}

bool ipaexInstalled()
{
    return QFile::exists(kInstalledMincho) && QFile::exists(kInstalledGothic);
}

} // namespace

TEST(ReportFontWarmUp, MadeAheadOrOnFirstUseTheCopiesAreTheSame)
{
    if (!ipaexInstalled())
        GTEST_SKIP() << "IPAex fonts are not installed";
    struct Way {
        const char* name;
        bool ahead;
    };
    std::vector<DrawnFonts> got;
    for (const Way& way : {Way{"on first use", false}, Way{"made ahead", true}}) {
        SCOPED_TRACE(way.name);
        ForgetReportFonts();
        if (way.ahead) {
            PrepareReportFonts();
            // Registered on this thread between events once the thread has made them.
            handleEventsUntil(20000, [] { return ReportFontRegistrations() > 0; });
            ASSERT_EQ(ReportFontRegistrations(), 2);
        }
        got.push_back(drawnFonts());
        EXPECT_EQ(ReportFontRegistrations(), 2);
        const DrawnFonts& d = got.back();
        EXPECT_EQ(d.mincho, QStringLiteral("IPAexMincho TELVOR"));
        EXPECT_EQ(d.gothic, QStringLiteral("IPAexGothic TELVOR"));
        EXPECT_EQ(d.minchoFirst, d.mincho);
        EXPECT_EQ(d.gothicFirst, d.gothic);
        // The registered fonts are the copies of the installed files, table for table.
        const QRawFont minchoCopy(FontWithoutRadicalAliases(warmupFileBytes(kInstalledMincho), d.mincho), 12);
        const QRawFont gothicCopy(FontWithoutRadicalAliases(warmupFileBytes(kInstalledGothic), d.gothic), 12);
        ASSERT_FALSE(d.minchoCmap.isEmpty());
        ASSERT_FALSE(d.gothicCmap.isEmpty());
        EXPECT_EQ(d.minchoCmap, minchoCopy.fontTable("cmap"));
        EXPECT_EQ(d.minchoName, minchoCopy.fontTable("name"));
        EXPECT_EQ(d.gothicCmap, gothicCopy.fontTable("cmap"));
        EXPECT_EQ(d.gothicName, gothicCopy.fontTable("name"));
        EXPECT_NE(d.minchoCmap, QRawFont(warmupFileBytes(kInstalledMincho), 12).fontTable("cmap"));
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].minchoCmap, got[1].minchoCmap);
    EXPECT_EQ(got[0].gothicCmap, got[1].gothicCmap);
    EXPECT_EQ(got[0].minchoName, got[1].minchoName);
}

TEST(ReportFontWarmUp, AReportAskingDuringTheMakingWaitsAndTheCopiesAreRegisteredOnce)
{
    if (!ipaexInstalled())
        GTEST_SKIP() << "IPAex fonts are not installed";
    ForgetReportFonts();
    PrepareReportFonts();
    PrepareReportFonts(); // a second start makes nothing more
    // The thread reads and rewrites two font files of several megabytes: the report asks
    // long before it is done, and waits for it.
    const ReportFontCopies& copies = RegisterReportFonts();
    EXPECT_EQ(copies.mincho, QStringLiteral("IPAexMincho TELVOR"));
    EXPECT_EQ(copies.gothic, QStringLiteral("IPAexGothic TELVOR"));
    EXPECT_EQ(ReportFontRegistrations(), 2);
    // The start's own registration, once the thread is done, finds them registered.
    handleEventsUntil(300, [] { return false; });
    EXPECT_EQ(ReportFontRegistrations(), 2);
    PrepareReportFonts(); // registered already: nothing to make
    EXPECT_EQ(&RegisterReportFonts(), &copies);
    EXPECT_EQ(ReportFontRegistrations(), 2);
}

TEST(ReportFontWarmUp, CopiesForgottenWhileBeingMadeAreMadeAgainOnFirstUse)
{
    if (!ipaexInstalled())
        GTEST_SKIP() << "IPAex fonts are not installed";
    ForgetReportFonts();
    PrepareReportFonts();
    ForgetReportFonts(); // waits for the thread and drops what it made
    handleEventsUntil(300, [] { return false; });
    EXPECT_EQ(ReportFontRegistrations(), 0);
    EXPECT_EQ(RegisterReportFonts().mincho, QStringLiteral("IPAexMincho TELVOR"));
    EXPECT_EQ(ReportFontRegistrations(), 2);
}
