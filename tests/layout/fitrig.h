#pragma once
// A design ready for the reaction-body fitting of one case: a new design on the shipped
// reaction-body data (our engine) or on the scripted engine, the anchor engine scripted,
// and a case whose spacings and slope ranges the test sets.
#include "fakes/fakeanccalc.h"
#include "fakes/fakehancalc.h"
#include "engines/reaction/hancalc.h"
#include "layout/fitting.h"
#include "model/design.h"

#include <cstring>
#include <memory>
#include <vector>

namespace fittest {

struct Rig {
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Pavek16::HanCalc> han;
    std::shared_ptr<Pavek16::FakeHanCalc> fake; // set when the rig runs on the scripted engine
    Design d;
    layout::FitWork w;
    KekkaRecord caseRecord;

    // `type` as the engine numbers it (1 to 5 our kinds, 6 RC pressure plate, 7 and above
    // bought products).
    explicit Rig(int16_t type, bool scripted = false)
    {
        if (scripted) {
            fake = std::make_shared<Pavek16::FakeHanCalc>();
            fake->setType(type);
            han = fake;
        } else {
            han = std::make_shared<Pavek16::HanCalc>();
        }
        han->SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
        d.AncEngine = anc;
        d.HanEngine = han;
        ResetNewDesign(d);
        d.HanInput.setHanTypeIndex(static_cast<int16_t>(type - 1));
        d.HanInput.setQaFlag(0);
        han->PutRecord(d.HanInput);
        w.CurA = 2.0;
        w.VerticalPitch = 2.0;
        w.ResetCase();
        caseRecord.setDrillDiameter(90);
    }

    // Anchors and end gaps of one slope-range slot.
    void range(int slot, int16_t anchors, double top, double bottom, double usable)
    {
        w.Counts[static_cast<size_t>(slot)] = anchors;
        w.EndGaps[static_cast<size_t>(slot)] = {top, bottom, usable};
    }

    int16_t fit(float td)
    {
        caseRecord.setTd(td);
        return layout::Fit_Hanryokutai(d, w, caseRecord);
    }

    const Pavek16::HanGroupRecord& group(int k) const { return w.HanGroups[static_cast<size_t>(k)]; }
};

inline LengthRule fixedRule(double value) { return {0, value, 0}; }
inline LengthRule factorRule(double factor) { return {1, 0, factor}; }

} // namespace fittest

namespace fittest {

// A number of the in record of a recorded engine call, at its byte offset.
template <class T>
T inValue(const Pavek16::FakeHanCalc::Call& call, int32_t offset)
{
    T v{};
    std::memcpy(&v, call.in.constData() + offset, sizeof v);
    return v;
}

// The recorded calls of one fit operation.
inline std::vector<Pavek16::FakeHanCalc::Call> callsNamed(const Pavek16::FakeHanCalc& fake, const QString& op)
{
    std::vector<Pavek16::FakeHanCalc::Call> out;
    for (const auto& c : fake.calls) {
        if (c.op == op)
            out.push_back(c);
    }
    return out;
}

inline Pavek16::FakeHanCalc::Answer notFound(int16_t resultCode = 0)
{
    Pavek16::FakeHanCalc::Answer a;
    a.found = 0;
    a.resultCode = resultCode;
    return a;
}

} // namespace fittest
