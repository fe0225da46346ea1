#include "reports/ui/reportfontfiles.h"

#include "reports/fontaliases.h"

#include <QFile>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

namespace reports {

namespace {

// The file of an installed single-font file of the family, as fontconfig lists it.
QString fontFile(const char* family)
{
    QString path;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont && path.isEmpty(); ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch && index == 0)
                path = QString::fromUtf8(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return path;
}

QString registerCopy(const char* family, const QString& copyFamily)
{
    const QString path = fontFile(family);
    if (path.isEmpty())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Read whole into the heap rather than mapped: the reports draw their pages into large
    // pictures afterwards, and the C library hands those out of its heap without fresh pages
    // only once a block of this size has been given back to it (its threshold for blocks of
    // their own moves up to the largest one freed); mapped, every page picture of every
    // preview would be new memory, several times slower on the first touch of its pages.
    const QByteArray copy = FontWithoutRadicalAliases(f.readAll(), copyFamily);
    if (copy.isEmpty())
        return {};
    const int id = QFontDatabase::addApplicationFontFromData(copy);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.contains(copyFamily) ? copyFamily : QString();
}

} // namespace

const ReportFontCopies& RegisterReportFonts()
{
    static const ReportFontCopies copies = [] {
        ReportFontCopies c;
        if (FcInit()) {
            c.mincho = registerCopy("IPAexMincho", QStringLiteral("IPAexMincho TELVOR"));
            c.gothic = registerCopy("IPAexGothic", QStringLiteral("IPAexGothic TELVOR"));
        }
        return c;
    }();
    return copies;
}

} // namespace reports
