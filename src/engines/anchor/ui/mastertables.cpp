/*
 * Opens the tendon master tables in the shared table screen. Each function builds a source for its
 * table, shows it and returns the saved answer; the source lives only as long as the call. The
 * tendon screen can also report a chosen row as text to a caller that passes a reply string.
 */
#include "engines/anchor/ui/mastertables.h"

#include "platform/widgets/screenkit.h"

namespace Ostrel16::screens {

namespace {

// Offers the choice of a row beside "OK": the screen is confirmed either way.
class ChoosingSource : public tablekit::Source {
public:
    // Holds only a reference, so the wrapped source must outlive this object.
    explicit ChoosingSource(tablekit::Source& inner) : inner_(inner) {}
    bool load(tablekit::Screen& screen, QString& error) override
    {
        if (!inner_.load(screen, error))
            return false;
        // Set after the inner load, so that nothing it writes to the screen overrides the pick
        // mode.
        screen.mode = tablekit::Mode::EditPick;
        screen.pickCaption = QStringLiteral("選択");
        return true;
    }
    bool save(const tablekit::Screen& screen, QString& error) override { return inner_.save(screen, error); }

private:
    tablekit::Source& inner_;
};

} // namespace

int TendonStandardDialog(int16_t material, const WindowRect& rect, QString* ddeReply, QWidget* parent)
{
    TendonStandardSource source(material);
    if (!ddeReply)
        return tablekit::show(source, rect, parent).savedAnswer();
    // Cleared first: a cancel, no pick or a failed reload leaves an empty reply.
    ddeReply->clear();
    ChoosingSource choosing(source);
    const tablekit::Outcome outcome = tablekit::show(choosing, rect, parent);
    // The chosen tendon is described from the saved master: read it again after the screen.
    if (outcome.saved && outcome.picked && outcome.row >= 0) {
        tablekit::Screen saved;
        QString error;
        if (source.load(saved, error))
            *ddeReply = source.replyOf(saved.sheet(), outcome.row);
    }
    return outcome.savedAnswer();
}

int DrillDiameterDialog(int16_t material, const WindowRect& rect, QWidget* parent)
{
    DrillDiameterSource source(material);
    return tablekit::show(source, rect, parent).savedAnswer();
}

int SearchTableDialog(const WindowRect& rect, QWidget* parent)
{
    SearchTableSource source;
    return tablekit::show(source, rect, parent).savedAnswer();
}

} // namespace Ostrel16::screens
