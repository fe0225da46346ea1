#pragma once
// Reading a written PDF as a reader does, with poppler's tools: its page count (pdfinfo), its
// fonts (pdffonts) and the text of one page (pdftotext).
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace pdfcheck {

inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString& pdf)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The lines of pdffonts after its two heading lines whose "emb" column is not "yes".
inline QStringList fontsNotEmbedded(const QString& pdf, QStringList* all = nullptr)
{
    const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (all)
        *all = fonts;
    QStringList out;
    for (int i = 2; i < fonts.size(); ++i) {
        const QStringList cols = fonts[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name type [encoding…] emb sub uni object ID: "emb" is the fifth column from the end.
        if (cols.size() < 7 || cols[cols.size() - 5] != QStringLiteral("yes"))
            out << fonts[i];
    }
    return out;
}

// The text of a page as a reader finds it, without the spaces that the layout puts between
// glyphs; full-width letters and digits folded to plain ones (NFKC) unless `exact`.
inline QString pageText(const QString& pdf, int page, bool exact = false)
{
    QString text = run(QStringLiteral("pdftotext"),
                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                        QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!exact)
        text = text.normalized(QString::NormalizationForm_KC);
    return text.remove(QLatin1Char(' '));
}

inline bool found(const QString& page, const QString& text) { return page.contains(text); }

} // namespace pdfcheck
