#include "engines/reaction/hanstartup.h"

namespace Pavek16 {

std::shared_ptr<HanCalc> startHanEngine(const QString& appFolder, std::shared_ptr<Ostrel16::IAncDB> database,
                                        int16_t* ready)
{
    auto calc = std::make_shared<HanCalc>();
    calc->SetAncDB(std::move(database));
    QString folder = appFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    calc->SetAppPath(folder);
    calc->SetDataFolder(folder + QStringLiteral("HanData/"));
    int16_t result = 0;
    calc->Init(result);
    if (ready)
        *ready = result;
    return calc;
}

} // namespace Pavek16
