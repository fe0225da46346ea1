#pragma once
// A scripted reaction-body engine for the tests of the automatic design: it records every
// call of the fit interface and answers from a script instead of designing.
//
// Each fit operation ("FitFrame", "FitFlatBlock", "FitCrossBlock", "FitContinuousPlate",
// "FitRcPlate", "FitPlate") takes its answers from its own queue, first in first out; an
// empty queue gives the operation's default answer (found, with the default sizes).
#include "engines/reaction/hancalc.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <map>
#include <vector>

namespace Pavek16 {

class FakeHanCalc : public HanCalc {
public:
    struct Answer {
        int16_t found = -1;        // -1 passes, 0 fails
        int16_t resultCode = 0;    // FitPlate: 1, 2 or 3 when not found
        float size1 = 300;         // beam width / thickness / RC side (m) / product V (m)
        float size2 = 300;         // beam height / virtual width / RC thickness (m) / product H (m)
        QString spec1Name = QStringLiteral("D13");
        int16_t spec1No = 2;
        QString spec2Name;
        int16_t spec2No = 0;
        int16_t code = 1;          // section code / product code
        float sectionValues[2] = {60, 240};
        float plateLengths[2] = {0, 0};
        float plateSize = 0;
        QString productName;
        float rebar[2] = {2, 2};   // written to the design record's rebar table (3,1), (3,2)
    };
    struct Call {
        QString op;
        int16_t typeCode = 0;      // of the design record passed
        float td = 0;
        QByteArray in;             // the in record's bytes
        int16_t sections = 0;      // sections in the input set's site frame (fits with a set)
    };

    FakeHanCalc() = default;

    void setType(int16_t engineType) { type_ = engineType; }
    void script(const QString& op, const Answer& answer) { queues_[op].push_back(answer); }
    void setDefaultAnswer(const QString& op, const Answer& answer) { defaults_[op] = answer; }

    std::vector<Call> calls;
    std::vector<HanDesignRecord> putRecords;
    std::vector<int16_t> endedRuns;
    int callsOf(const QString& op) const;

    int16_t HanType() const override { return type_; }
    void PutRecord(const HanDesignRecord& record) override;
    void EndCaseRun(int16_t type) override;
    void FitFrame(HanDesignRecord& record, HanAuxRecord& aux, const FitFrameRecord& in, HanInputSet& set,
                  FitFrameRecord& out) override;
    void FitFlatBlock(HanDesignRecord& record, HanAuxRecord& aux, const FitHeibanRecord& in, HanInputSet& set,
                      FitHeibanRecord& out) override;
    void FitCrossBlock(HanDesignRecord& record, HanAuxRecord& aux, const FitJyujiRecord& in, HanInputSet& set,
                       FitJyujiRecord& out) override;
    void FitContinuousPlate(HanDesignRecord& record, HanAuxRecord& aux, const FitRenzokuRecord& in, HanInputSet& set,
                            FitRenzokuRecord& out) override;
    void FitRcPlate(HanDesignRecord& record, HanAuxRecord& aux, const FitRcPlateRecord& in,
                    FitRcPlateRecord& out) override;
    void FitPlate(HanDesignRecord& record, HanAuxRecord& aux, const FitNijiRecord& in, FitNijiRecord& out) override;

private:
    Answer next(const QString& op);
    void record(const QString& op, const HanDesignRecord& r, float td, const rec::RecordImage& in, const HanInputSet* set);

    int16_t type_ = 1;
    std::map<QString, std::deque<Answer>> queues_;
    std::map<QString, Answer> defaults_;
};

} // namespace Pavek16
