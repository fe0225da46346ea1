#pragma once
// Shared helpers of the reaction-body engine tests.
#include "engines/reaction/design.h"
#include "engines/reaction/handata.h"

#include <QString>

#include <memory>

namespace reactiontest {

// The shipped data tables, read once.
inline const Pavek16::HanData& shippedData()
{
    static const std::shared_ptr<Pavek16::HanData> data
        = Pavek16::HanData::load(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
    return *data;
}

// Allowable-stress design with the road bridge values for σck = 24 N/mm² and SD345,
// k = 2·10⁴ kN/m³, E = 2.5·10⁷ kN/m², no bearing check.
inline Pavek16::DesignBasis basis()
{
    Pavek16::DesignBasis b;
    b.k = 2.0e4;
    b.E = 2.5e7;
    b.allowable.compression = 8.0;
    b.allowable.shear = 0.39;
    b.allowable.shearMax = 1.7;
    b.allowable.punching = 0.90;
    b.allowable.bond = 1.6;
    b.allowable.tension = 180;
    b.limit.fck = 24;
    b.limit.Ec = 25000;
    b.limit.fyk = 345;
    b.limit.Es = 200000;
    b.limit.fwyk = 345;
    b.limit.k1 = 1.0;
    b.limit.k2 = 15.0 / (24 + 20) + 0.7;
    b.limit.shrinkage = 150e-6;
    b.limit.crackFactor = 0.005;
    b.limit.stirrupLimit = 120;
    b.rebarLengthMethod = 1;
    b.plateWidth = 250;
    b.boxOut = 150;
    return b;
}

// A frame section: width × height, bars per face, cover, rebar range, stirrups D10 ×2.
inline Pavek16::Candidate frameSection(int position, double size, int bars, int barsMax, int rMin, int rMax,
                                       bool stirrups = true)
{
    Pavek16::Candidate c;
    c.position = position;
    c.width = size;
    c.height = size;
    c.bars = bars;
    c.barsMax = barsMax;
    c.centreCover = 60;
    c.depth = size - 60;
    c.rebarMin = rMin;
    c.rebarMax = rMax;
    c.stirrups = stirrups;
    c.stirrupBar = 1;
    c.legs = 2;
    c.pitchMin = 100;
    c.pitchMax = 300;
    return c;
}

// A plate section: thickness, bar pitch, cover, rebar range.
inline Pavek16::Candidate plateSection(int position, double thickness, double pitch, int rMin, int rMax)
{
    Pavek16::Candidate c;
    c.position = position;
    c.height = thickness;
    c.bars = static_cast<int>(pitch);
    c.centreCover = 60;
    c.depth = thickness - 60;
    c.rebarMin = rMin;
    c.rebarMax = rMax;
    return c;
}

inline Pavek16::FrameGeometry frameGeometry(double vp, double a, int rows, int yokoSpans, double overhang)
{
    Pavek16::FrameGeometry g;
    g.vp = vp;
    g.a = a;
    g.tateSpans = rows - 1;
    g.yokoSpans = yokoSpans;
    g.upper = g.lower = g.left = g.right = overhang;
    return g;
}

} // namespace reactiontest
