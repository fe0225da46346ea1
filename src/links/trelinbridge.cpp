#include "links/trelinbridge.h"

#include "platform/cp932.h"

#include <cstring>

namespace links {

namespace {

// The text of a fixed field: up to its first NUL, never past the field.
QString fieldText(const char* field, std::size_t size)
{
    const void* end = std::memchr(field, 0, size);
    const std::size_t n = end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : size;
    return cp932::toUnicode(field, static_cast<qsizetype>(n));
}

} // namespace

TrelInBridge::TrelInBridge(std::shared_ptr<TrelInLibrary> library) : lib_(std::move(library)), program_(false) {}

void TrelInBridge::init()
{
    if (!lib_ && program_)
        lib_ = TrelInLibrary::shared();
    session_.reset();
    if (lib_)
        session_.emplace(*lib_);
}

void TrelInBridge::exit()
{
    session_.reset();
}

int TrelInBridge::openCadFile(const QString& folder, int showTerrain, int showStrata, int showWater, int showSlide,
                              int offerSxfStep, int offerDwg, int showBottom, int viewOption)
{
    if (!lib_)
        return 0;
    const QByteArray path = cp932::fromUnicode(folder);
    return lib_->OpenCadFile(path.constData(), showTerrain, showStrata, showWater, showSlide, offerSxfStep, offerDwg,
                             showBottom, viewOption);
}

int TrelInBridge::openSelect()
{
    return lib_ ? lib_->OpenSelect(nullptr) : 0;
}

int TrelInBridge::getShapeCount(int kind)
{
    return lib_ ? lib_->GetShapeCount(kind) : -1;
}

int TrelInBridge::getCoordinats(int kind, int index, double* x, double* y, int* style)
{
    // The caller's arrays hold kBridgeLineCapacity points, the library's line capacity: a
    // larger shape is refused by the library with -1 before anything is written.
    static_assert(kBridgeLineCapacity == TRELIN_LINE_POINTS);
    if (!lib_ || (kind != TrelShapeTerrain && kind != TrelShapeStratumLine && kind != TrelShapeWaterLevel
                  && kind != TrelShapeSlideFace))
        return -1; // polygons have their own, larger capacity and are read elsewhere
    int scratch = 0;
    return lib_->GetCoordinats(kind, index, x, y, style ? style : &scratch);
}

int TrelInBridge::getTisoProperty(int index, TisoProperty& property)
{
    if (!lib_)
        return -1;
    TrelTisoProperty record{};
    const int answer = lib_->GetTisoProperty(&record, index);
    if (answer != 0)
        return answer;
    property.name = fieldText(record.name, sizeof record.name);
    property.soilName = fieldText(record.soilName, sizeof record.soilName);
    property.color = record.color;
    return 0;
}

int TrelInBridge::getPolyInner(int index, double& x, double& y)
{
    return lib_ ? lib_->GetPolyInner(index, &x, &y) : 0;
}

bool TrelInBridge::getCasePac(CaseRange& range)
{
    if (!lib_)
        return false;
    // The library writes nothing without a current case, and a written name always ends in a
    // terminator inside its field: a field without any zero byte was not written.
    TrelCasePac pac{};
    std::memset(pac.caseName, 1, sizeof pac.caseName);
    lib_->GetCasePac(&pac);
    if (!std::memchr(pac.caseName, 0, sizeof pac.caseName))
        return false;
    range.caseName = fieldText(pac.caseName, sizeof pac.caseName);
    range.xLeft = pac.areaLeft;
    range.xRight = pac.areaRight;
    range.yTop = pac.areaTop;
    range.yBottom = pac.areaBottom;
    return true;
}

} // namespace links
