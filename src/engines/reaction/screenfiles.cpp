#include "engines/reaction/screenfiles.h"

#include "engines/reaction/hancalc.h"
#include "engines/reaction/handata.h"

#include "platform/messages.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Pavek16::screens {

QString readDataFile(const QString& folder, const QString& file)
{
    QString text;
    readDataFileText(folder, file, text);
    return text;
}

DataFileReader dataFolderReader(const QString& folder)
{
    return [folder](const QString& file) { return readDataFile(folder, file); };
}

bool writeDataFile(const QString& folder, const QString& file, const QString& text)
{
    const QString path = dataFilePath(folder, file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool ok = savefile::save(path, text.toUtf8()) == savefile::Failure::None;
    if (!ok)
        msg::MsgBox(QDir::toNativeSeparators(path) + QStringLiteral("に書き込めませんでした。") + QLatin1Char('\r') +
                        QStringLiteral("変更は保存されていません。"),
                    msg::vbOKOnly + msg::vbExclamation);
    return ok;
}

bool saveTableScreen(const TableScreen& screen, const QString& folder)
{
    bool all = true;
    for (int i = 0; i < static_cast<int>(screen.sources.size()); ++i)
        all = writeDataFile(folder, screen.sources[static_cast<size_t>(i)].file, sourceText(screen, i)) && all;
    return all;
}

bool storeTableScreen(HanCalc& calc, const TableScreen& screen, const QString& folder)
{
    const bool written = saveTableScreen(screen, folder);
    calc.SetDataFolder(folder);
    calc.ReloadData();
    return written;
}

TableScreenSource::TableScreenSource(TableScreen& screen, HanCalc& calc, QString folder)
    : screen_(screen), calc_(calc), folder_(std::move(folder))
{
}

bool TableScreenSource::load(tablekit::Screen& screen, QString&)
{
    screen = kitScreen(screen_);
    return true;
}

bool TableScreenSource::save(const tablekit::Screen& screen, QString& error)
{
    takeSheets(screen_, screen);
    error.clear();
    return storeTableScreen(calc_, screen_, folder_);
}

} // namespace Pavek16::screens
