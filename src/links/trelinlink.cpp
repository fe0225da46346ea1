#include "links/trelinlink.h"

#include "platform/cp932.h"
#include "platform/messages.h"

#include <algorithm>

namespace links {

int16_t ReadImportedPolygons(TrelInLibrary& lib, TrelBuffers& buf)
{
    const int count = lib.GetShapeCount(TrelShapeStratumPolygon);
    if (count < 0)
        return -1;
    if (count > kTrelMaxImportedLayers) {
        msg::MsgBox(QStringLiteral("%1 層の地層があるため、読み込みできません。%2層以下にして下さい。")
                        .arg(count)
                        .arg(kTrelMaxImportedLayers),
                    msg::vbInformation);
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        const auto s = static_cast<std::size_t>(i);
        TrelTisoProperty prop{}; // cleared for each polygon
        lib.GetTisoProperty(&prop, i);
        buf.TrelPolyName[s] = cp932::toUnicode(prop.name, qstrnlen(prop.name, sizeof prop.name));
        buf.TrelPolySoilName[s] = cp932::toUnicode(prop.soilName, qstrnlen(prop.soilName, sizeof prop.soilName));
        buf.TrelPolyColor[s] = prop.color;
        double ix = 0, iy = 0;
        if (lib.GetPolyInner(i, &ix, &iy) != 0) {
            buf.TrelPolyInnerX[s] = ix;
            buf.TrelPolyInnerY[s] = iy;
            buf.TrelImportInnerX[s] = ix;
            buf.TrelImportInnerY[s] = iy;
        }
    }
    buf.TrelPolyCount = static_cast<int16_t>(count);
    buf.TrelImportPolyCount = static_cast<int16_t>(count);
    return static_cast<int16_t>(count);
}

int16_t ReadSlideSegments(TrelInLibrary& lib, int count, const double* x, const double* y, const int32_t* style,
                          TrelSegmentList& list, bool clearAll)
{
    TrelInSession session(lib);
    lib.SetSlideShape(count, x, y, style);
    const int n = lib.GetSlidePointsCount();
    list.Count = static_cast<int16_t>(std::max(-1, std::min(n, 32767)));
    if (clearAll)
        list.Records.fill(TrelSegment{});
    TrelSegment work;
    for (int i = 0; i < n; ++i) {
        int hasArc = 0;
        TrelArc arc = work.Arc;
        if (lib.GetSlidePoint(i, &work.X, &work.Y, &hasArc, &arc) == 1) {
            work.ArcFlag = static_cast<int16_t>(hasArc);
            work.Arc = arc;
        }
        if (i < kTrelSegments)
            list.Records[static_cast<std::size_t>(i)] = work;
    }
    return list.Count;
}

int16_t ReadSuberiSegments(TrelBuffers& buf)
{
    auto lib = TrelInLibrary::shared();
    if (!lib)
        return buf.SuberimenSegment.Count = -1;
    const int n = std::clamp<int>(buf.TrelSuberiCount, 0, kTrelLinePoints);
    return ReadSlideSegments(*lib, n, buf.TrelSuberiX.data(), buf.TrelSuberiY.data(), buf.TrelSuberiStyle.data(),
                             buf.SuberimenSegment, true);
}

int16_t ReadTeityakuSegments(TrelBuffers& buf)
{
    auto lib = TrelInLibrary::shared();
    if (!lib)
        return buf.TeityakuSegment.Count = -1;
    const int n = std::clamp<int>(buf.TrelTeityakuCount, 0, kTrelLinePoints);
    return ReadSlideSegments(*lib, n, buf.TrelTeityakuX.data(), buf.TrelTeityakuY.data(), buf.TrelTeityakuStyle.data(),
                             buf.TeityakuSegment, false);
}

} // namespace links
