#include "platform/widgets/japaneseui.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <utility>

namespace jpui {
namespace {

const QString kTranslatorName = QStringLiteral("jpui.qtTranslations");
const QString kFileKindsName = QStringLiteral("jpui.fileKinds");

// The kinds that Qt's file dialogs show in their file list and that Qt's Japanese catalogue
// does not hold (the kind of a file itself comes from the system's type descriptions in the
// default language).
class FileKindTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        (void)disambiguation;
        (void)n;
        if (!context || !sourceText || qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const std::pair<const char*, const char*> kTexts[] = {
            {"Folder", "フォルダー"}, {"Drive", "ドライブ"}, {"File", "ファイル"}, {"Unknown", "不明"}};
        for (const auto& [english, japanese] : kTexts)
            if (qstrcmp(sourceText, english) == 0)
                return QString::fromUtf8(japanese);
        return {};
    }
    bool isEmpty() const override { return false; }
};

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

void loadFileKindTexts(QApplication& app)
{
    if (app.findChild<QTranslator*>(kFileKindsName, Qt::FindDirectChildrenOnly))
        return;
    auto* kinds = new FileKindTexts(&app);
    kinds->setObjectName(kFileKindsName);
    QCoreApplication::installTranslator(kinds);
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
    loadFileKindTexts(app);
    // Texts that Qt takes from the default language (the kinds of files in the file dialogs)
    // are Japanese; numbers are written alike in both.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    // The file and colour dialogs are Qt's own, which speak through the translations above; a
    // desktop's own dialogs would speak the desktop's language.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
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
