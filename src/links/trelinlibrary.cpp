#include "links/trelinlibrary.h"

#include "platform/messages.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>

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
} // namespace

TrelInLibrary::~TrelInLibrary()
{
    if (handle_)
        dlclose(handle_);
}

std::shared_ptr<TrelInLibrary> TrelInLibrary::loadFrom(const QString& path, QString* error)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error)
            *error = missingMessage(QString::fromLocal8Bit(dlerror()));
        return nullptr;
    }
    std::shared_ptr<TrelInLibrary> lib(new TrelInLibrary);
    lib->handle_ = handle;
    QString missing;
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
        if (!fn && missing.isEmpty())
            missing = QString::fromLatin1(name);
    };
    bind(lib->Test, "TrelIn_Test");
    bind(lib->Init, "TrelIn_Init");
    bind(lib->Exit, "TrelIn_Exit");
    bind(lib->Load, "TrelIn_Load");
    bind(lib->OpenSelect, "TrelIn_OpenSelect");
    bind(lib->GetCoordinats, "TrelIn_GetCoordinats");
    bind(lib->GetShapeName, "TrelIn_GetShapeName");
    bind(lib->GetShapeCount, "TrelIn_GetShapeCount");
    bind(lib->AddShape, "TrelIn_AddShape");
    bind(lib->CreatePolygon, "TrelIn_CreatePolygon");
    bind(lib->GetPolyInner, "TrelIn_GetPolyInner");
    bind(lib->FindPolygon, "TrelIn_FindPolygon");
    bind(lib->SetSlideShape, "TrelIn_SetSlideShape");
    bind(lib->GetSlidePointsCount, "TrelIn_GetSlidePointsCount");
    bind(lib->GetSlidePoint, "TrelIn_GetSlidePoint");
    bind(lib->GetCrossPointsByPolygon, "TrelIn_GetCrossPointsByPolygon");
    bind(lib->GetTisoProperty, "TrelIn_GetTisoProperty");
    bind(lib->GetCasePac, "TrelIn_GetCasePac");
    bind(lib->OpenCadFile, "TrelIn_OpenCadFile");
    bind(lib->OpenInner, "Telvor_TrelInOpenInner");
    bind(lib->CloseInner, "Telvor_TrelInCloseInner");
    if (!missing.isEmpty()) {
        if (error)
            *error = missingMessage(QStringLiteral("関数 %1 がありません。").arg(missing));
        return nullptr;
    }
    return lib;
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
    // By the handle: the same file loaded again is the same library with the same model.
    static std::map<void*, int> open;
    return open[handle_];
}

TrelInSession::TrelInSession(TrelInLibrary& library) : library_(library)
{
    if (library_.openBrackets()++ == 0)
        library_.Init();
    else
        library_.OpenInner();
}

TrelInSession::~TrelInSession()
{
    if (--library_.openBrackets() == 0)
        library_.Exit();
    else
        library_.CloseInner();
}

} // namespace links
