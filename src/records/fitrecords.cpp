#include "records/fitrecords.h"

using rec::RecordLayout;

namespace Pavek16 {

const RecordLayout& FitFrameRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitFrameRecord"), 84,
                                     {rec::runAt(0, 44), rec::textAt(44), rec::runAt(48, 2), rec::textAt(52),
                                      rec::runAt(56, 2), rec::runAt(72, 2), rec::runAt(76, 8)});
    return layout;
}
FitFrameRecord::FitFrameRecord() : rec::RecordImage(recordLayout()) {}
void FitFrameRecord::Clear()
{
    clear();
    Refs = {};
}

const RecordLayout& FitHeibanRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitHeibanRecord"), 80,
                                     {rec::runAt(0, 40), rec::textAt(40), rec::runAt(44, 2), rec::textAt(48),
                                      rec::runAt(52, 2), rec::runAt(68, 2), rec::runAt(72, 8)});
    return layout;
}
FitHeibanRecord::FitHeibanRecord() : rec::RecordImage(recordLayout()) {}
void FitHeibanRecord::Clear()
{
    clear();
    Refs = {};
}

const RecordLayout& FitJyujiRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitJyujiRecord"), 72,
                                     {rec::runAt(0, 32), rec::textAt(32), rec::runAt(36, 2), rec::textAt(40),
                                      rec::runAt(44, 2), rec::runAt(60, 2), rec::runAt(64, 8)});
    return layout;
}
FitJyujiRecord::FitJyujiRecord() : rec::RecordImage(recordLayout()) {}
void FitJyujiRecord::Clear()
{
    clear();
    Refs = {};
}

const RecordLayout& FitRenzokuRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitRenzokuRecord"), 92,
                                     {rec::runAt(0, 52), rec::textAt(52), rec::runAt(56, 2), rec::textAt(60),
                                      rec::runAt(64, 2), rec::runAt(80, 2), rec::runAt(84, 8)});
    return layout;
}
FitRenzokuRecord::FitRenzokuRecord() : rec::RecordImage(recordLayout()) {}
void FitRenzokuRecord::Clear()
{
    clear();
    Refs = {};
}

const RecordLayout& FitRcPlateRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitRcPlateRecord"), 76,
                                     {rec::runAt(0, 18), rec::runAt(20, 16), rec::textAt(36), rec::runAt(40, 8),
                                      rec::textAt(48), rec::runAt(52, 2), rec::textAt(56), rec::runAt(60, 2),
                                      rec::runAt(64, 12)});
    return layout;
}
FitRcPlateRecord::FitRcPlateRecord() : rec::RecordImage(recordLayout()) {}

const RecordLayout& FitNijiRecord::recordLayout()
{
    static const RecordLayout layout(QStringLiteral("FitNijiRecord"), 108,
                                     {rec::runAt(0, 26), rec::runAt(28, 16), rec::textAt(44), rec::runAt(48, 34),
                                      rec::runAt(84, 6), rec::runAt(92, 16)});
    return layout;
}
FitNijiRecord::FitNijiRecord() : rec::RecordImage(recordLayout()) {}

} // namespace Pavek16
