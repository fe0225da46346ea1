// The source column (出典) of every shipped reaction-body table names its source in Japanese,
// as the data screens show it to the user.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

bool hasJapanese(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF9F))
            return true;
    }
    return false;
}

// An English phrase: two words of Latin letters in a row (names such as "JIS G 3112" or
// "SS400" are no phrase).
bool hasEnglishPhrase(const QString& text)
{
    static const QRegularExpression phrase(QStringLiteral("[A-Za-z]{3,}[ ,:-]+[a-z]{2,}"));
    return phrase.match(text).hasMatch();
}

TEST(ShippedSources, EverySourceOfTheReactionBodyTablesIsJapanese)
{
    const QDir dir(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default"));
    const QStringList files = dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    int rows = 0;
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        bool sourceLast = false;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("@columns ")))
                sourceLast = line.endsWith(QLatin1String("|source"));
            if (!sourceLast || line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('@')))
                continue;
            const QString source = line.section(QLatin1Char('|'), -1).trimmed();
            ++rows;
            EXPECT_TRUE(hasJapanese(source) && !hasEnglishPhrase(source))
                << name.toStdString() << ": " << source.toStdString();
        }
    }
    EXPECT_GT(rows, 100);
}

} // namespace
