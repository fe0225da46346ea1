/*
 * Builds the section window's caption and settles the anchor and slope body records when the
 * window closes or saves. Closing keeps an adopted record or restores its snapshot, then takes the
 * snapshots anew. Saving first restores all the snapshots, so the file receives those and not the
 * working records.
 */
#include "section/sectionshell.h"

#include "model/design.h"
#include "platform/vbnum.h"

namespace section {

QString SectionCaption(const QString& currentFilePath)
{
    QString caption = QStringLiteral("自動計算の地形条件");
    // lastIndexOf gives -1 when nothing is found, so a path without separators is taken whole from
    // index 0.
    const qsizetype cut = std::max(currentFilePath.lastIndexOf(QLatin1Char('\\')),
                                   currentFilePath.lastIndexOf(QLatin1Char('/')));
    const QString name = currentFilePath.mid(cut + 1);
    if (!name.isEmpty())
        caption += QStringLiteral(" - [") + name + QLatin1Char(']');
    return caption;
}

void CloseSectionData(Design& d, SectionShell& shell)
{
    if (shell.ShowTaskbar)
        shell.ShowTaskbar();
    d.AutoCalcModified = vb::True;
    d.DesignModified = vb::False;
    std::array<int16_t, 2> none{};
    std::array<int16_t, 2>& flags = shell.SaiyouFlag ? *shell.SaiyouFlag : none;
    // Must run before the flag it reads is cleared below.
    d.AncInput = AncInputAtClose(d, flags[0]);
    if (flags[0] == vb::True)
        flags[0] = vb::False;
    // The body in HanInput goes back with the anchor it was designed under.
    if (flags[1] == vb::True) {
        flags[1] = vb::False;
    } else {
        d.HanInput = d.HanDataBackup;
        d.SlopeBodyAnchor = d.SlopeBodyAnchorBackup;
    }
    // Taken last, so the snapshots equal the records just settled.
    d.AncDataBackup = d.AncInput;
    d.HanDataBackup = d.HanInput;
    d.SlopeBodyAnchorBackup = d.SlopeBodyAnchor;
}

AncDesignRecord AncInputAtClose(const Design& d, int16_t adopted)
{
    if (adopted != vb::True)
        return d.AncDataBackup;
    AncDesignRecord kept = d.AncInput;
    kept.setDrillOption(d.SakukoukeiType);
    kept.setFixedDrillDiameter(d.SakukoukeiValue);
    return kept;
}

void SaveSectionData(Design& d, SectionShell& shell)
{
    d.HanInput = d.HanDataBackup;
    d.SlopeBodyAnchor = d.SlopeBodyAnchorBackup;
    d.AncInput = d.AncDataBackup;
    if (shell.Save)
        shell.Save();
    d.AncDataBackup = d.AncInput;
    d.HanDataBackup = d.HanInput;
    d.SlopeBodyAnchorBackup = d.SlopeBodyAnchor;
}

} // namespace section
