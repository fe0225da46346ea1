#include "reports/ui/reportfontfiles.h"
#include "platform/widgets/openinghold.h"

#include "platform/boundedfile.h"
#include "reports/fontaliases.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <vector>

namespace reports {

namespace {

const QString kMinchoCopy = QStringLiteral("IPAexMincho TELVOR");
const QString kGothicCopy = QStringLiteral("IPAexGothic TELVOR");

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

// The bytes of the copy of the installed family; empty when it is missing or cannot be copied.
QByteArray copyOf(const char* family, const QString& copyFamily)
{
    const QString path = fontFile(family);
    if (path.isEmpty())
        return {};
    // Read whole into the heap rather than mapped: the reports draw their pages into large
    // pictures afterwards, and the C library hands those out of its heap without fresh pages
    // only once a block of this size has been given back to it (its threshold for blocks of
    // their own moves up to the largest one freed); mapped, every page picture of every
    // preview would be new memory, several times slower on the first touch of its pages.
    // Through the one bounded reader: a Japanese font holds a few ten megabytes.
    constexpr qint64 kMaxFontFileBytes = 256 * 1024 * 1024;
    QByteArray bytes;
    if (boundedfile::read(path, kMaxFontFileBytes, &bytes) != boundedfile::Read::Ok)
        return {};
    return FontWithoutRadicalAliases(bytes, copyFamily);
}

// The copies' bytes, made without the application: on any thread.
struct MadeCopies {
    QByteArray mincho;
    QByteArray gothic;
};

MadeCopies makeCopies()
{
    MadeCopies m;
    if (FcInit()) {
        m.mincho = copyOf("IPAexMincho", kMinchoCopy);
        m.gothic = copyOf("IPAexGothic", kGothicCopy);
    }
    return m;
}

// What the process knows of its copies. `made` is valid from the moment their making began
// (on PrepareReportFonts's thread, or deferred to the first RegisterReportFonts) until they
// are registered; `registered` then holds them.
struct CopiesState {
    std::mutex lock;
    std::shared_future<MadeCopies> made;
    bool registered = false;
    ReportFontCopies copies;
    std::vector<int> ids; // the application fonts added
    std::atomic<int> registrations{0};
    std::atomic<int> forgotten{0};
};

CopiesState& copiesState()
{
    static CopiesState s;
    return s;
}

QString registerCopy(CopiesState& s, const QByteArray& copy, const QString& copyFamily)
{
    if (copy.isEmpty())
        return {};
    const int id = QFontDatabase::addApplicationFontFromData(copy);
    if (id < 0)
        return {};
    s.ids.push_back(id);
    ++s.registrations;
    return QFontDatabase::applicationFontFamilies(id).contains(copyFamily) ? copyFamily : QString();
}

} // namespace

void PrepareReportFonts()
{
    CopiesState& s = copiesState();
    std::shared_future<MadeCopies> made;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        if (s.registered || s.made.valid())
            return;
        s.made = std::async(std::launch::async, makeCopies).share();
        made = s.made;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // Asked between events whether the copies are made: the timer goes with the application.
    // Copies forgotten meanwhile are not this timer's to register.
    auto* ask = new QTimer(app);
    ask->setInterval(50);
    const int forgotten = s.forgotten.load();
    QObject::connect(ask, &QTimer::timeout, ask, [ask, made, forgotten] {
        if (made.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // Not while a window opens: its first paint comes first.
        if (openinghold::Held())
            return;
        ask->stop();
        ask->deleteLater();
        if (copiesState().forgotten.load() == forgotten)
            RegisterReportFonts();
    });
    ask->start();
}

void AwaitReportFontsMaking()
{
    CopiesState& s = copiesState();
    std::shared_future<MadeCopies> made;
    {
        const std::lock_guard<std::mutex> hold(s.lock);
        made = s.made;
    }
    if (made.valid())
        made.wait();
}

const ReportFontCopies& RegisterReportFonts()
{
    CopiesState& s = copiesState();
    const std::lock_guard<std::mutex> hold(s.lock);
    if (!s.registered) {
        if (!s.made.valid())
            s.made = std::async(std::launch::deferred, makeCopies).share();
        const MadeCopies& m = s.made.get(); // waits for PrepareReportFonts's thread
        s.copies.mincho = registerCopy(s, m.mincho, kMinchoCopy);
        s.copies.gothic = registerCopy(s, m.gothic, kGothicCopy);
        s.registered = true;
        s.made = {}; // the application keeps its own bytes of the fonts
    }
    return s.copies;
}

int ReportFontRegistrations()
{
    return copiesState().registrations.load();
}

void ForgetReportFonts()
{
    CopiesState& s = copiesState();
    const std::lock_guard<std::mutex> hold(s.lock);
    if (s.made.valid())
        s.made.wait();
    s.made = {};
    for (int id : s.ids)
        QFontDatabase::removeApplicationFont(id);
    s.ids.clear();
    s.copies = {};
    s.registered = false;
    s.registrations = 0;
    ++s.forgotten;
}

int ReportFontsForgotten()
{
    return copiesState().forgotten.load();
}

} // namespace reports
