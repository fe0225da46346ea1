#include "fakes/fakehancalc.h"

namespace Pavek16 {

namespace {

void writeRebar(HanDesignRecord& r, const FakeHanCalc::Answer& a)
{
    r.setRebarTable(3, 1, a.rebar[0]);
    r.setRebarTable(3, 2, a.rebar[1]);
}

SectionRefs newRefs()
{
    return {std::make_shared<DanmenCommon>(), std::make_shared<TekkinRange>(), std::make_shared<StirrupRange>()};
}

// The scripted answer's bars, section objects and section values, common to the sectioned fits.
template <class Out>
void writeScriptedSection(Out& out, const FakeHanCalc::Answer& a)
{
    out.setSpec1Name(a.spec1Name);
    out.setSpec1No(a.spec1No);
    out.setSpec2Name(a.spec2Name);
    out.setSpec2No(a.spec2No);
    out.Refs = newRefs();
    out.setSectionCode(a.code);
    out.setSectionValues(0, a.sectionValues[0]);
    out.setSectionValues(1, a.sectionValues[1]);
}

} // namespace

int FakeHanCalc::callsOf(const QString& op) const
{
    int n = 0;
    for (const Call& c : calls)
        n += c.op == op ? 1 : 0;
    return n;
}

FakeHanCalc::Answer FakeHanCalc::next(const QString& op)
{
    auto it = queues_.find(op);
    if (it != queues_.end() && !it->second.empty()) {
        Answer a = it->second.front();
        it->second.pop_front();
        return a;
    }
    auto d = defaults_.find(op);
    return d != defaults_.end() ? d->second : Answer();
}

void FakeHanCalc::record(const QString& op, const HanDesignRecord& r, float td, const rec::RecordImage& in,
                         const HanInputSet* set)
{
    Call c;
    c.op = op;
    c.typeCode = r.hanTypeIndex();
    c.td = td;
    c.in = in.bytes();
    c.sections = set ? set->GenbaFrame()->DanmenList()->Count() : 0;
    calls.push_back(c);
}

void FakeHanCalc::PutRecord(const HanDesignRecord& record)
{
    putRecords.push_back(record);
    HanCalc::PutRecord(record);
}

void FakeHanCalc::EndCaseRun(int16_t type) { endedRuns.push_back(type); }

void FakeHanCalc::FitFrame(HanDesignRecord& r, HanAuxRecord&, const FitFrameRecord& in, HanInputSet& set,
                           FitFrameRecord& out)
{
    record(QStringLiteral("FitFrame"), r, in.Td(), in, &set);
    const Answer a = next(QStringLiteral("FitFrame"));
    out = in;
    out.Refs = {};
    out.setFound(a.found);
    if (a.found != -1)
        return;
    out.setBeamWidth(static_cast<int16_t>(a.size1));
    out.setBeamHeight(static_cast<int16_t>(a.size2));
    writeScriptedSection(out, a);
    writeRebar(r, a);
}

void FakeHanCalc::FitFlatBlock(HanDesignRecord& r, HanAuxRecord&, const FitHeibanRecord& in, HanInputSet& set,
                               FitHeibanRecord& out)
{
    record(QStringLiteral("FitFlatBlock"), r, in.Td(), in, &set);
    const Answer a = next(QStringLiteral("FitFlatBlock"));
    out = in;
    out.Refs = {};
    out.setFound(a.found);
    if (a.found != -1)
        return;
    out.setSectionSize1(static_cast<int16_t>(a.size1));
    out.setSectionSize2(a.size2);
    writeScriptedSection(out, a);
    writeRebar(r, a);
}

void FakeHanCalc::FitCrossBlock(HanDesignRecord& r, HanAuxRecord&, const FitJyujiRecord& in, HanInputSet& set,
                                FitJyujiRecord& out)
{
    record(QStringLiteral("FitCrossBlock"), r, in.Td(), in, &set);
    const Answer a = next(QStringLiteral("FitCrossBlock"));
    out = in;
    out.Refs = {};
    out.setFound(a.found);
    if (a.found != -1)
        return;
    out.setSectionSize1(static_cast<int16_t>(a.size1));
    out.setSectionSize2(static_cast<int16_t>(a.size2));
    writeScriptedSection(out, a);
    writeRebar(r, a);
}

void FakeHanCalc::FitContinuousPlate(HanDesignRecord& r, HanAuxRecord&, const FitRenzokuRecord& in, HanInputSet& set,
                                     FitRenzokuRecord& out)
{
    record(QStringLiteral("FitContinuousPlate"), r, in.Td(), in, &set);
    const Answer a = next(QStringLiteral("FitContinuousPlate"));
    out = in;
    out.Refs = {};
    out.setFound(a.found);
    if (a.found != -1)
        return;
    out.setSectionSize1(static_cast<int16_t>(a.size1));
    out.setSectionSize2(a.size2);
    writeScriptedSection(out, a);
    writeRebar(r, a);
}

void FakeHanCalc::FitRcPlate(HanDesignRecord& r, HanAuxRecord&, const FitRcPlateRecord& in, FitRcPlateRecord& out)
{
    record(QStringLiteral("FitRcPlate"), r, in.Td(), in, nullptr);
    const Answer a = next(QStringLiteral("FitRcPlate"));
    out = in;
    out.setFound(a.found);
    if (a.found != -1)
        return;
    out.setProductCode(a.code);
    out.setProductName2(a.productName);
    out.setPlateLength(a.size1);
    out.setPlateSize(a.size2);
    out.setSpec1Name(a.spec1Name);
    out.setSpec1No(a.spec1No);
    out.setSpec2Name(a.spec2Name);
    out.setSpec2No(a.spec2No);
    out.setPlateLengths(0, a.plateLengths[0]);
    out.setPlateLengths(1, a.plateLengths[1]);
    writeRebar(r, a);
}

void FakeHanCalc::FitPlate(HanDesignRecord& r, HanAuxRecord&, const FitNijiRecord& in, FitNijiRecord& out)
{
    record(QStringLiteral("FitPlate"), r, in.Td(), in, nullptr);
    const Answer a = next(QStringLiteral("FitPlate"));
    out = in;
    out.setFound(a.found);
    out.setResultCode(a.found == -1 ? 0 : a.resultCode);
    if (a.found != -1)
        return;
    out.setProductCode(a.code);
    out.setProductName(a.productName);
    out.setProductSizes(0, a.size1);
    out.setProductSizes(1, a.size2);
    out.setPlateLengths(0, a.plateLengths[0]);
    out.setPlateLengths(1, a.plateLengths[1]);
    out.setPlateSize(a.plateSize);
    writeRebar(r, a);
}

} // namespace Pavek16
