#pragma once
// Scripted stand-ins of what strata recognition uses: the bridge library's polygon builder
// (answers a scripted polygon count and outlines, counts its calls) and a drawing surface
// that records the calls as text lines.
#include "section/strata.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace fakes {

class FakeStrataPolygons : public section::StrataPolygons {
public:
    int16_t count = 0;
    int calls = 0;
    bool anew = false; // set while 「地層認識」 recognises
    void SetRecogniseAnew(bool a) override { anew = a; }
    int16_t MakeTisouPolygon() override
    {
        ++calls;
        return count;
    }
    QString PolyDrawPoints(int i) const override { return QStringLiteral("p%1 ").arg(i); }
    double PolyInnerX(int i) const override { return 10.0 + i; }
    double PolyInnerY(int i) const override { return 20.0 + i; }
};

class RecordingStrataCanvas : public section::StrataCanvas {
public:
    QStringList calls;
    void Clear() override { calls << QStringLiteral("clear"); }
    void ResetPens() override { calls << QStringLiteral("pens"); }
    void FillPolygon(int32_t color, const QString& drawPoints) override
    {
        calls << QStringLiteral("fill %1 %2").arg(color, 6, 16, QLatin1Char('0')).arg(drawPoints.trimmed());
    }
    void LayerLabel(const QString& name, double x, double y) override
    {
        calls << QStringLiteral("label %1 %2 %3").arg(name).arg(x).arg(y);
    }
    // Each name at its point, as a picture that does not place its names draws them.
    void LayerLabels(const std::vector<LayerName>& names) override { LabelEachAtItsPoint(names); }
    void DrawSlipAndAnchorage() override { calls << QStringLiteral("slip"); }
    void DrawGridAxes() override { calls << QStringLiteral("grid"); }
    void DrawRanges() override { calls << QStringLiteral("ranges"); }
    int count(const QString& prefix) const
    {
        int n = 0;
        for (const QString& c : calls)
            if (c.startsWith(prefix))
                ++n;
        return n;
    }
};

} // namespace fakes
