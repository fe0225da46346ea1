#include "platform/widgets/japaneseui.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace jpui {
namespace {

const QString kTranslatorName = QStringLiteral("jpui.qtTranslations");

// Qt's Japanese translations from Qt's own folder; the umbrella catalogue "qt" when present,
// else the one of the base module.
bool loadTranslations(QApplication& app)
{
    if (app.findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly))
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    auto* translator = new QTranslator(&app);
    translator->setObjectName(kTranslatorName);
    for (const QString& name : {QStringLiteral("qt"), QStringLiteral("qtbase")}) {
        if (translator->load(japanese, name, QStringLiteral("_"), folder)
            && QCoreApplication::installTranslator(translator))
            return true;
    }
    delete translator;
    return false;
}

} // namespace

const QStringList& fontFamilies()
{
    static const QStringList families = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic")};
    return families;
}

JapaneseUi installJapaneseUi(QApplication& app)
{
    JapaneseUi result;
    result.translations = loadTranslations(app);
    const QStringList installed = QFontDatabase::families();
    QStringList available;
    for (const QString& family : fontFamilies())
        if (installed.contains(family, Qt::CaseInsensitive))
            available << family;
    if (!available.isEmpty()) {
        QFont font = QApplication::font();
        // Every family asked for stays in the list, so that a character missing from the first
        // is still drawn from a Japanese font before the system's fallback.
        font.setFamilies(available);
        QApplication::setFont(font);
        result.fontFamily = available.front();
    }
    return result;
}

} // namespace jpui
