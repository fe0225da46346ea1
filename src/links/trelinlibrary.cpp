#include "links/trelinlibrary.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <type_traits>

namespace links {

namespace {
std::shared_ptr<TrelInLibrary>& sharedSlot()
{
    static std::shared_ptr<TrelInLibrary> library;
    return library;
}

QString missingMessage(const QString& detail)
{
    return QStringLiteral("地層・すべり面計算ライブラリ（%1）を読み込めません。\n"
                          "プログラムのフォルダに%1があるか確認して下さい。\n%2")
        .arg(QString::fromLatin1(kTrelInFileName), detail);
}

// The answer of an export of an instance that could not be loaded: nothing done, -1 where a
// count, an index or a handle is asked for (no shape, no polygon, no point).
template <class F> struct Refusal;
template <class R, class... A> struct Refusal<R (*)(A...)> {
    static R call(A...)
    {
        if constexpr (!std::is_void_v<R>)
            return static_cast<R>(-1);
    }
};
template <class F> void refuse(F& fn) { fn = &Refusal<F>::call; }

// The deepest instance below the library loaded: the program's brackets never nest deeper.
constexpr int kDeepestInstance = 8;

// The file of a loaded library, as the loader found it.
QString loadedFile(void* handle, const QString& asked)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        return QFile::decodeName(map->l_name);
    return asked;
}

// Loads the library file once more as an instance of its own: the file is copied by the
// kernel into an anonymous memory file, which the loader takes as another library (its own
// code and data, its own model); nothing is written to any folder. The memory file stays open
// while the instance is loaded (`memoryFile`): the loader knows a library by the name it was
// opened by, and an open file's number, in that name, is no other open file's.
void* loadAnotherInstance(const QString& path, int& memoryFile)
{
    memoryFile = -1;
    const int source = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return nullptr;
    void* handle = nullptr;
    struct stat st {};
    const int copy = fstat(source, &st) == 0 ? memfd_create("TrelIn10", MFD_CLOEXEC) : -1;
    if (copy >= 0) {
        off_t at = 0;
        while (at < st.st_size) {
            const ssize_t n = sendfile(copy, source, &at, static_cast<size_t>(st.st_size - at));
            if (n <= 0)
                break;
        }
        if (at == st.st_size)
            handle = dlopen(QStringLiteral("/proc/self/fd/%1").arg(copy).toLatin1().constData(), RTLD_NOW | RTLD_LOCAL);
        if (handle)
            memoryFile = copy;
        else
            ::close(copy);
    }
    ::close(source);
    return handle;
}
} // namespace

TrelInLibrary::~TrelInLibrary()
{
    nested_.reset();
    if (handle_)
        dlclose(handle_);
    if (memoryFile_ >= 0)
        ::close(memoryFile_);
}

std::shared_ptr<TrelInLibrary> TrelInLibrary::bind(void* handle, const QString& path, QString* error)
{
    std::shared_ptr<TrelInLibrary> lib(new TrelInLibrary);
    lib->handle_ = handle;
    lib->path_ = path;
    QString missing;
    TrelInExports& e = lib->own_;
    auto look = [&](auto& fn, const char* name, bool needed = true) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        if (!fn && needed && missing.isEmpty())
            missing = QString::fromLatin1(name);
    };
    look(e.Test, "TrelIn_Test");
    look(e.Init, "TrelIn_Init");
    look(e.Exit, "TrelIn_Exit");
    look(e.Load, "TrelIn_Load");
    look(e.OpenSelect, "TrelIn_OpenSelect");
    look(e.GetCoordinats, "TrelIn_GetCoordinats");
    look(e.GetShapeName, "TrelIn_GetShapeName");
    look(e.GetShapeCount, "TrelIn_GetShapeCount");
    look(e.AddShape, "TrelIn_AddShape");
    look(e.CreatePolygon, "TrelIn_CreatePolygon");
    look(e.GetPolyInner, "TrelIn_GetPolyInner");
    look(e.FindPolygon, "TrelIn_FindPolygon");
    look(e.SetSlideShape, "TrelIn_SetSlideShape");
    look(e.GetSlidePointsCount, "TrelIn_GetSlidePointsCount");
    look(e.GetSlidePoint, "TrelIn_GetSlidePoint");
    look(e.GetCrossPointsByPolygon, "TrelIn_GetCrossPointsByPolygon");
    look(e.GetTisoProperty, "TrelIn_GetTisoProperty");
    look(e.GetCasePac, "TrelIn_GetCasePac");
    look(e.OpenCadFile, "TrelIn_OpenCadFile");
    // The program's own pair is no part of the partners' interface: a library without it nests
    // through instances of its own (TrelInSession).
    look(e.OpenInner, "Telvor_TrelInOpenInner", false);
    look(e.CloseInner, "Telvor_TrelInCloseInner", false);
    if (!e.OpenInner || !e.CloseInner) {
        e.OpenInner = nullptr;
        e.CloseInner = nullptr;
    }
    if (!missing.isEmpty()) {
        if (error)
            *error = missingMessage(QStringLiteral("関数 %1 がありません。").arg(missing));
        lib->handle_ = nullptr;
        dlclose(handle);
        return nullptr;
    }
    lib->answerWith(*lib);
    return lib;
}

std::shared_ptr<TrelInLibrary> TrelInLibrary::loadFrom(const QString& path, QString* error)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = missingMessage(QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    return bind(handle, loadedFile(handle, path), error);
}

TrelInLibrary& TrelInLibrary::nestedInstance()
{
    if (nested_)
        return *nested_;
    int memoryFile = -1;
    if (depth_ < kDeepestInstance)
        if (void* handle = loadAnotherInstance(path_, memoryFile))
            nested_ = bind(handle, path_, nullptr);
    if (nested_)
        nested_->memoryFile_ = memoryFile;
    else if (memoryFile >= 0)
        ::close(memoryFile);
    if (!nested_) {
        nested_.reset(new TrelInLibrary);
        TrelInExports& e = nested_->own_;
        refuse(e.Test), refuse(e.Init), refuse(e.Exit), refuse(e.Load), refuse(e.OpenSelect);
        refuse(e.GetCoordinats), refuse(e.GetShapeName), refuse(e.GetShapeCount), refuse(e.AddShape);
        refuse(e.CreatePolygon), refuse(e.GetPolyInner), refuse(e.FindPolygon), refuse(e.SetSlideShape);
        refuse(e.GetSlidePointsCount), refuse(e.GetSlidePoint), refuse(e.GetCrossPointsByPolygon);
        refuse(e.GetTisoProperty), refuse(e.GetCasePac), refuse(e.OpenCadFile);
        // Brackets inside it stay in it.
        refuse(e.OpenInner), refuse(e.CloseInner);
        nested_->answerWith(*nested_);
    }
    nested_->depth_ = depth_ + 1;
    return *nested_;
}

void TrelInLibrary::answerWith(const TrelInLibrary& instance)
{
    static_cast<TrelInExports&>(*this) = instance.own_;
    answering_ = &instance;
}

std::shared_ptr<TrelInLibrary> TrelInLibrary::load(QString* error)
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QString::fromLatin1(kTrelInFileName);
    if (QCoreApplication::instance() && QFileInfo::exists(beside))
        return loadFrom(beside, error);
    return loadFrom(QString::fromLatin1(kTrelInFileName), error);
}

std::shared_ptr<TrelInLibrary> TrelInLibrary::shared()
{
    auto& slot = sharedSlot();
    if (!slot) {
        QString error;
        slot = load(&error);
        if (!slot)
            msg::MsgBox(error, msg::vbExclamation);
    }
    return slot;
}

std::shared_ptr<TrelInLibrary> TrelInLibrary::sharedQuietly()
{
    auto& slot = sharedSlot();
    if (!slot)
        slot = load(nullptr);
    return slot;
}

void TrelInLibrary::setShared(std::shared_ptr<TrelInLibrary> library)
{
    sharedSlot() = std::move(library);
}

int& TrelInLibrary::openBrackets() const
{
    // By the handle: the same file loaded again is the same library with the same model. An
    // instance that could not be loaded counts by itself.
    static std::map<const void*, int> open;
    return open[handle_ ? handle_ : static_cast<const void*>(this)];
}

TrelInSession::TrelInSession(TrelInLibrary& library)
    : library_(library), before_(library.answering_), instance_(library.answering_)
{
    if (instance_->openBrackets() > 0 && !instance_->hasInnerSessions()) {
        instance_ = &const_cast<TrelInLibrary*>(instance_)->nestedInstance();
        library_.answerWith(*instance_);
    }
    if (instance_->openBrackets()++ == 0)
        library_.Init();
    else
        library_.OpenInner();
}

TrelInSession::~TrelInSession()
{
    if (--instance_->openBrackets() == 0)
        library_.Exit();
    else
        library_.CloseInner();
    if (instance_ != before_)
        library_.answerWith(*before_);
}

} // namespace links
