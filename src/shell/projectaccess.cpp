#include "shell/projectaccess.h"

#include "projectfile/projectfile.h"
#include "projectfile/projectitems.h"

#include "platform/messages.h"
#include "platform/vberror.h"
#include "strata/earlierlayers.h"

namespace shell {

filemark::Mark ProjectFileAccess::FileMark(const QString& path)
{
    return filemark::OfFile(path, projectfile::kMaxProjectFileBytes);
}

uint8_t ProjectFiles::SaveDesign(Design& d, const QString& path)
{
    filemark::Mark written;
    const uint8_t result = projectfile::Save_AncFile(d, path, projectfile::SaveEnvironment::current(), &written);
    if (result == projectfile::kSaved)
        last_ = written;
    return result;
}

filemark::Mark ProjectFiles::FileMark(const QString& path)
{
    if (last_.valid() && filemark::SameFile(last_.path, path))
        return last_;
    return ProjectFileAccess::FileMark(path);
}

int16_t ProjectFiles::LoadDesign(Design& d, const QString& path, int16_t& oldVersion)
{
    projectfile::LoadHooks hooks;
    hooks.showOldVersionNotice = oldVersionNotice;
    if (soilColors) {
        const std::array<int32_t, 11>* colors = soilColors;
        hooks.oldFiles.soilColor = [colors](int16_t soil) { return (*colors)[static_cast<size_t>(soil)]; };
    }
    hooks.upgrades.askBearing = askBearing;
    hooks.upgrades.chooseSiFactor = chooseSiFactor;
    const projectfile::LoadResult result = projectfile::Load_AncFile(d, path, hooks);
    if (result.loaded)
        last_ = result.mark;
    // An earlier version's layers, where this version's differ, and the layers it kept by their
    // number among pieces of one layer: each soil on the ground it was given, told before anything
    // is priced.
    if (result.loaded)
        for (const QString& told : {strata::SettleEarlierVersionLayers(d), strata::PlaceEarlierKeptLayers(d)})
            if (!told.isEmpty())
                msg::MsgBox(told, msg::vbOKOnly + msg::vbInformation);
    oldVersion = result.loaded && result.oldVersionLoaded ? int16_t(-1) : int16_t(0);
    return result.loaded ? int16_t(-1) : int16_t(0);
}

std::optional<QByteArray> ProjectFiles::DesignImage(const Design& d)
{
    try {
        return projectfile::DesignImage(d);
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

namespace {

void notWired()
{
    msg::MsgBox(QStringLiteral("プロジェクトファイルの読み書きは、このプログラムにまだ組み込まれていません。"),
                msg::vbOKOnly + msg::vbExclamation);
}

} // namespace

uint8_t UnwiredProjectFiles::SaveDesign(Design&, const QString&)
{
    notWired();
    return 1;
}

int16_t UnwiredProjectFiles::LoadDesign(Design&, const QString&, int16_t&)
{
    notWired();
    return 0;
}

// Without a writer no save can be told from the design: every design counts as unsaved.
std::optional<QByteArray> UnwiredProjectFiles::DesignImage(const Design&) { return std::nullopt; }

} // namespace shell
