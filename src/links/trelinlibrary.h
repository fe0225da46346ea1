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

// The exports of one loaded instance of the library, looked up by their exact names.
struct TrelInExports {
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
    // another (TrelInSession). A library with only the partners' TrelIn_ exports has none: it
    // is loaded all the same.
    decltype(&::Telvor_TrelInOpenInner) OpenInner = nullptr;
    decltype(&::Telvor_TrelInCloseInner) CloseInner = nullptr;
};

// The loaded library and its exports. The library stays loaded while an instance lives. The
// exports are called through this object; inside a bracket that works on another instance of
// the library (TrelInSession), they answer from that instance.
class TrelInLibrary : public TrelInExports {
public:
    ~TrelInLibrary();
    TrelInLibrary(const TrelInLibrary&) = delete;
    TrelInLibrary& operator=(const TrelInLibrary&) = delete;

    // Loads the library: first the file next to the program, then by name through the
    // library search path. Null when it cannot be loaded or lacks one of its TrelIn_ exports;
    // `error` then holds the reason in Japanese.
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

    // True when the library has the program's own pair of inner sessions.
    bool hasInnerSessions() const { return own_.OpenInner && own_.CloseInner; }
    // The file loaded (empty for an instance that could not be loaded).
    const QString& path() const { return path_; }

private:
    friend class TrelInSession;
    TrelInLibrary() = default;
    static std::shared_ptr<TrelInLibrary> bind(void* handle, const QString& path, QString* error);
    // The brackets of the program open on this instance (shared by every object that loaded
    // the same file).
    int& openBrackets() const;
    // Another instance of the library loaded from the same file, whose model is its own: where
    // a bracket opened inside another works when the library has no inner sessions. Loaded on
    // first need and kept. When no further instance can be loaded, one whose exports refuse
    // every call (they build nothing and measure nothing), so that a bracket inside another
    // never touches the model of the bracket around it.
    TrelInLibrary& nestedInstance();
    // The exports of `instance` answer the calls made through this object.
    void answerWith(const TrelInLibrary& instance);

    void* handle_ = nullptr;
    QString path_;
    int depth_ = 0;       // 0 the library loaded, 1 and on the instances below it
    int memoryFile_ = -1; // the memory file an instance below the library was loaded from
    TrelInExports own_;
    const TrelInLibrary* answering_ = this;
    std::shared_ptr<TrelInLibrary> nested_;
};

// One bracket of library calls: TrelIn_Init when made, TrelIn_Exit when it ends, on every
// way out. A bracket made while another of the program is open on the library (a drawing of
// the slip surface during a search's bracket) must leave the open model as it found it:
// TrelIn_Init and TrelIn_Exit release every model, as a partner relies on. It opens an inner
// session instead, which sets the open model aside and gives it back whole when it ends; on a
// library without inner sessions it works on another instance of the library
// (TrelInLibrary::nestedInstance), bracketed by that instance's own TrelIn_Init and TrelIn_Exit.
class TrelInSession {
public:
    explicit TrelInSession(TrelInLibrary& library);
    ~TrelInSession();
    TrelInSession(const TrelInSession&) = delete;
    TrelInSession& operator=(const TrelInSession&) = delete;
    TrelInLibrary& lib() const { return library_; }

private:
    TrelInLibrary& library_;
    const TrelInLibrary* before_;   // the instance that answered before this bracket
    const TrelInLibrary* instance_; // the instance this bracket works on
};

} // namespace links
