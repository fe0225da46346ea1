#pragma once
// The program's side of the bridge library TrelIn10: the library is loaded by name at run time
// (never linked) and each export is looked up by its exact name. Every use of the library is
// bracketed by TrelIn_Init and TrelIn_Exit through TrelInSession.
#include "bridge/innersession.h"
#include "bridge/trelin.h"

#include <QString>

#include <memory>

namespace links {

// Capacities of the buffers (the library never writes more: larger shapes are refused).
inline constexpr int kTrelLinePoints = TRELIN_LINE_POINTS;  // points a line (0 to 400)
inline constexpr int kTrelLines = 21;                       // stratum-line slots (0 to 20)
inline constexpr int kTrelPolygons = 51;                    // polygon rows (0 to 50)
inline constexpr int kTrelPolyPoints = TRELIN_POLY_POINTS;  // outline points a polygon
inline constexpr int kTrelSegments = TRELIN_SLIDE_POINTS;   // slip draw records (0 to 500)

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
    // The same without a message: null when it cannot be loaded (the redraws of the section,
    // which fall back to straight lines rather than stop the user at every redraw).
    static std::shared_ptr<TrelInLibrary> sharedQuietly();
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
    // The program's own inner sessions (bridge/innersession.h), for a bracket opened inside
    // another (TrelInSession).
    decltype(&::Telvor_TrelInOpenInner) OpenInner = nullptr;
    decltype(&::Telvor_TrelInCloseInner) CloseInner = nullptr;

private:
    friend class TrelInSession;
    TrelInLibrary() = default;
    // The brackets of the program open on the loaded library (shared by every instance that
    // loaded the same file).
    int& openBrackets() const;
    void* handle_ = nullptr;
};

// One bracket of library calls: TrelIn_Init when made, TrelIn_Exit when it ends, on every
// way out. A bracket made while another of the program is open on the library (a drawing of
// the slip surface during a search's bracket) opens an inner session instead, which sets the
// open model aside and gives it back whole when it ends: TrelIn_Init and TrelIn_Exit release
// every model, as a partner relies on.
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
