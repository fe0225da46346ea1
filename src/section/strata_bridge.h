#pragma once
// The strata recognition's polygons from the bridge library: builds them through the
// program's client of the library into transfer buffers of its own and reads them back.
#include "geometry/viewtransform.h"
#include "links/trelinlink.h"
#include "section/strata.h"

#include <functional>
#include <memory>

class Design;

namespace section {

class BridgeStrataPolygons final : public StrataPolygons {
public:
    explicit BridgeStrataPolygons(Design& d) : d_(d), own_(std::make_unique<links::TrelBuffers>()), buf_(*own_) {}
    // Works on the caller's buffers (which must outlive it).
    BridgeStrataPolygons(Design& d, links::TrelBuffers& buffers) : d_(d), buf_(buffers) {}
    // The section view's transform that the outlines are given in (identity until set).
    std::function<DrawViewRecord()> viewTransform;

    int16_t MakeTisouPolygon() override;
    void SetRecogniseAnew(bool anew) override { anew_ = anew; }
    QString PolyDrawPoints(int i) const override;
    double PolyInnerX(int i) const override;
    double PolyInnerY(int i) const override;

private:
    bool valid(int i) const { return i >= 0 && i < buf_.TrelPolyCount && i < links::kTrelPolygons; }
    Design& d_;
    std::unique_ptr<links::TrelBuffers> own_;
    links::TrelBuffers& buf_;
    bool anew_ = false;
};

} // namespace section
