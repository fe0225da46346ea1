#pragma once
// The strata recognition's polygons from the bridge library: builds them through the
// program's client of the library into the program's transfer buffers and reads them back.
#include "links/trelinlink.h"
#include "section/strata.h"

#include <functional>

class Design;

namespace section {

class BridgeStrataPolygons final : public StrataPolygons {
public:
    explicit BridgeStrataPolygons(Design& d, links::TrelBuffers& buffers = links::programTrelBuffers())
        : d_(d), buf_(buffers)
    {
    }
    // The section view's transform that the outlines are given in (identity until set).
    std::function<DrawViewRecord()> viewTransform;

    int16_t MakeTisouPolygon() override;
    QString PolyDrawPoints(int i) const override;
    double PolyInnerX(int i) const override;
    double PolyInnerY(int i) const override;

private:
    bool valid(int i) const { return i >= 0 && i < buf_.TrelPolyCount && i < links::kTrelPolygons; }
    Design& d_;
    links::TrelBuffers& buf_;
};

} // namespace section
