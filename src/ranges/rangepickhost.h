#pragma once
// What the range dialog needs of the section screen while it is open beside it. The section
// screen implements it (drawing on its section view); `MeasuringHost` stands in where no
// section view is shown.
#include "model/design.h"
#include "ranges/rangedraw.h"
#include "ranges/rangemeasure.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace draw {
class DrawSurface;
}

namespace ranges {

class RangePickHost {
public:
    virtual ~RangePickHost() = default;
    // Redraws the whole section with its lines and ranges.
    virtual void RedrawSection() = 0;
    // Draws range `slot` of the working copy on the section view (in the selected style when
    // isSelect is -1) and returns its slope length in m, 0 when an end is not set. Refreshes
    // the slope-direction flag.
    virtual float NorimenLine(int16_t slot, int16_t isSelect) = 0;
    // The slope-direction flag as of the last NorimenLine: 1 when the slip surface descends
    // towards increasing X, else 0.
    virtual int16_t SlopeFlag() const = 0;
    // Enables the section screen's controls again when the dialog closes.
    virtual void EnableSectionControls() = 0;
};

// A host without a section view: measures the ranges of the design and keeps the flag.
class MeasuringHost : public RangePickHost {
public:
    explicit MeasuringHost(const Design& d) : d_(d) {}
    void RedrawSection() override {}
    float NorimenLine(int16_t slot, int16_t) override
    {
        const RangeTrace t = TraceRange(d_, slot);
        slopeFlag_ = t.slopeFlag;
        return t.length;
    }
    int16_t SlopeFlag() const override { return slopeFlag_; }
    void EnableSectionControls() override {}

private:
    const Design& d_;
    int16_t slopeFlag_ = 0;
};

// A host on a section picture: draws the range on the surface through the view's transform
// and calls back for the full redraw and for handing the controls back.
class SurfaceHost : public RangePickHost {
public:
    SurfaceHost(const Design& d, draw::DrawSurface& surface, std::function<DrawViewRecord()> view,
                std::function<void()> redraw, std::function<void()> enableControls)
        : d_(d), surface_(surface), view_(std::move(view)), redraw_(std::move(redraw)), enable_(std::move(enableControls))
    {
    }
    void RedrawSection() override
    {
        if (redraw_)
            redraw_();
    }
    float NorimenLine(int16_t slot, int16_t isSelect) override
    {
        return Norimen_Line(surface_, d_, view_ ? view_() : kWorldView, slot, isSelect, slopeFlag_);
    }
    int16_t SlopeFlag() const override { return slopeFlag_; }
    void EnableSectionControls() override
    {
        if (enable_)
            enable_();
    }

private:
    const Design& d_;
    draw::DrawSurface& surface_;
    std::function<DrawViewRecord()> view_;
    std::function<void()> redraw_;
    std::function<void()> enable_;
    int16_t slopeFlag_ = 0;
};

} // namespace ranges
