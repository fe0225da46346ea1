#pragma once
// The program's side of the bridge library TrelIn10: the library is loaded by name at run time
// (never linked) and each export is looked up by its exact name. Every use of the library is
// bracketed by TrelIn_Init and TrelIn_Exit through TrelInSession.
#include "bridge/trelin.h"

#include <QString>

#include <memory>

namespace links {

// The file name of the bridge library.
inline constexpr const char* kTrelInFileName = "libTrelIn10.so";

// The loaded library and its exports. The library stays loaded while an instance lives.
class TrelInLibrary {
public:
    ~TrelInLibrary();
    TrelInLibrary(const TrelInLibrary&) = delete;
    TrelInLibrary& operator=(const TrelInLibrary&) = delete;

    // Loads the library: first the file next to the program, then by name through the
    // library search path. Null when it cannot be loaded or lacks an export; `error` then
    // holds the reason in Japanese.
    static std::shared_ptr<TrelInLibrary> load(QString* error = nullptr);
    // Loads the library from this file.
    static std::shared_ptr<TrelInLibrary> loadFrom(const QString& path, QString* error = nullptr);
    // The library of the program: loaded on first use and kept; on failure shows the reason
    // in a message box and returns null (and tries again on the next call).
    static std::shared_ptr<TrelInLibrary> shared();
    // Replaces the library that shared() returns (tests load it from the build folder).
    static void setShared(std::shared_ptr<TrelInLibrary> library);

    decltype(&::TrelIn_Test) Test = nullptr;
    decltype(&::TrelIn_Init) Init = nullptr;
    decltype(&::TrelIn_Exit) Exit = nullptr;
    decltype(&::TrelIn_Load) Load = nullptr;
    decltype(&::TrelIn_OpenSelect) OpenSelect = nullptr;
    decltype(&::TrelIn_GetCoordinats) GetCoordinats = nullptr;
    decltype(&::TrelIn_GetShapeName) GetShapeName = nullptr;
    decltype(&::TrelIn_GetShapeCount) GetShapeCount = nullptr;
    decltype(&::TrelIn_AddShape) AddShape = nullptr;
    decltype(&::TrelIn_CreatePolygon) CreatePolygon = nullptr;
    decltype(&::TrelIn_GetPolyInner) GetPolyInner = nullptr;
    decltype(&::TrelIn_FindPolygon) FindPolygon = nullptr;
    decltype(&::TrelIn_SetSlideShape) SetSlideShape = nullptr;
    decltype(&::TrelIn_GetSlidePointsCount) GetSlidePointsCount = nullptr;
    decltype(&::TrelIn_GetSlidePoint) GetSlidePoint = nullptr;
    decltype(&::TrelIn_GetCrossPointsByPolygon) GetCrossPointsByPolygon = nullptr;
    decltype(&::TrelIn_GetTisoProperty) GetTisoProperty = nullptr;
    decltype(&::TrelIn_GetCasePac) GetCasePac = nullptr;
    decltype(&::TrelIn_OpenCadFile) OpenCadFile = nullptr;

private:
    TrelInLibrary() = default;
    void* handle_ = nullptr;
};

// One bracket of library calls: TrelIn_Init when made, TrelIn_Exit when it ends, on every
// way out.
class TrelInSession {
public:
    explicit TrelInSession(TrelInLibrary& library);
    ~TrelInSession();
    TrelInSession(const TrelInSession&) = delete;
    TrelInSession& operator=(const TrelInSession&) = delete;
    TrelInLibrary& lib() const { return library_; }

private:
    TrelInLibrary& library_;
};

} // namespace links
