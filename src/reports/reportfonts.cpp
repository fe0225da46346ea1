/*
 * Chooses font families for a form's font name by folding the name to one spelling and searching
 * it for the Japanese or English style words.
 */
#include "reports/reportfonts.h"

namespace reports {

namespace {

QString folded(const QString& name)
{
    // Full-width letters and spaces as their plain forms: "ＭＳ Ｐゴシック" → "MS Pゴシック".
    return name.normalized(QString::NormalizationForm_KC).simplified().toUpper();
}

const QStringList& minchoFamilies()
{
    static const QStringList f = {QStringLiteral("IPAexMincho"), QStringLiteral("Noto Serif CJK JP"),
                                  QStringLiteral("IPAMincho")};
    return f;
}

const QStringList& gothicFamilies()
{
    static const QStringList f = {QStringLiteral("IPAexGothic"), QStringLiteral("Noto Sans CJK JP"),
                                  QStringLiteral("IPAGothic")};
    return f;
}

} // namespace

bool IsGothicFont(const QString& formFontName)
{
    const QString n = folded(formFontName);
    return n.contains(QStringLiteral("ゴシック")) || n.contains(QStringLiteral("GOTHIC"));
}

QStringList ReportFontFamilies(const QString& formFontName)
{
    const QString n = folded(formFontName);
    // Gothic is tested first, so a name holding both style words counts as gothic.
    if (IsGothicFont(formFontName))
        return gothicFamilies();
    // A form that names no font gets the mincho families.
    if (n.isEmpty() || n.contains(QStringLiteral("明朝")) || n.contains(QStringLiteral("MINCHO")))
        return minchoFamilies();
    // The name goes in unfolded, as the form wrote it: "Arial" gives Arial, IPAexMincho, Noto
    // Serif CJK JP, IPAMincho.
    QStringList out{formFontName};
    out << minchoFamilies();
    return out;
}

} // namespace reports
