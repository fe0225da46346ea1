/*
 * Puts an engine sheet out on a printer, in the preview dialog or through the Word frame. Each
 * paper output makes a local frmPreview, passes it the stored seams with setUp and hands it a
 * builder closure, so the sheet is built while the dialog loads it. Word writes to the shared
 * frame wordOut_, lends it a feedback and a wait window where it has none, and takes them back
 * before it ends. The seams are read at each output, so they must be set before it.
 */
#include "reports/ui/enginereportsui.h"

#include "platform/widgets/waitwindow.h"

#include <QApplication>

namespace reports {

namespace {

// The engines' reports are no report type of the preview.
const BuilderTable& noReportTypes()
{
    static const BuilderTable table;
    return table;
}

} // namespace

EngineReportOutput::EngineReportOutput(word::WordOut& wordOut) : wordOut_(wordOut) {}

QString EngineReportOutput::formFolder() const { return formFolder_.isEmpty() ? EngineFormFolder() : formFolder_; }

std::function<BuiltReport()> EngineReportOutput::builder(const EngineSheet& sheet) const
{
    const QString folder = formFolder();
    // Sheet and folder are captured by value, so the closure depends neither on the caller's sheet
    // nor on a later setFormFolder.
    return [sheet, folder] { return BuildEngineSheet(sheet, folder); };
}

QWidget* EngineReportOutput::owner() const
{
    if (parent_)
        return parent_;
    // The answer of top_ is final, even a null one: the Qt lookups below serve only when no
    // function was set.
    if (top_)
        return top_();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// Passes on only the seams that were set; an empty chooser would otherwise replace the default
// that the preview's constructor installed.
void EngineReportOutput::setUp(frmPreview& f) const
{
    if (chooser_)
        f.setPrinterChooser(chooser_);
    if (directChooser_)
        f.setDirectPrinterChooser(directChooser_);
    if (folders_)
        f.setSaveFolders(*folders_);
}

outputs::Outcome EngineReportOutput::Output(const EngineSheet& sheet, commands::EngineReportOutput output)
{
    switch (output) {
    case commands::EngineReportOutput::Print: return Print(sheet) ? outputs::Outcome::Done : outputs::Outcome::Failed;
    case commands::EngineReportOutput::Preview: return Preview(sheet) ? outputs::Outcome::Done : outputs::Outcome::Failed;
    case commands::EngineReportOutput::Word: return Word(sheet);
    }
    return outputs::Outcome::Cancelled;
}

bool EngineReportOutput::Print(const EngineSheet& sheet)
{
    frmPreview f(noReportTypes(), owner());
    setUp(f);
    if (!f.LoadBuilt(sheet.tate, sheet.title, builder(sheet)))
        return false;
    return f.PrintReport();
}

bool EngineReportOutput::Preview(const EngineSheet& sheet)
{
    frmPreview f(noReportTypes(), owner());
    setUp(f);
    std::function<void()> word;
    // The sheet is copied but this object is not, which holds because the preview ends within this
    // call.
    if (!sheet.wordTemplate.isEmpty())
        word = [this, sheet] { static_cast<void>(Word(sheet)); }; // the document tells its outcome
    if (!shown_)
        return f.ShowBuilt(sheet.tate, sheet.title, builder(sheet), std::move(word));
    if (!f.LoadBuilt(sheet.tate, sheet.title, builder(sheet), std::move(word)))
        return false;
    // The preview is destroyed when this method returns, so the callback must not keep the
    // reference.
    shown_(f);
    return true;
}

bool EngineReportOutput::PrintDirect(const EngineSheet& sheet)
{
    frmPreview f(noReportTypes(), owner());
    setUp(f);
    return f.PrintBuiltDirect(sheet.title, builder(sheet));
}

word::WordOutResult EngineReportOutput::Word(const EngineSheet& sheet)
{
    word::WordOut& out = wordOut_;
    const QString folder = formFolder();
    QWidget* top = owner();
    auto* builder = dynamic_cast<word::WordBuilder*>(&out.builder());
    // The output runs the frame's feedback; a frame without one runs one of its own here, on
    // whose cancel its builder stops.
    outputs::Feedback own;
    outputs::Feedback* const framed = out.feedback();
    outputs::Feedback& feedback = framed ? *framed : own;
    if (!framed) {
        out.setFeedback(&own);
        if (builder)
            builder->setFeedback(&own);
    }
    // The feedback's wait window: the frame's own view (the program's windows), else one here.
    std::unique_ptr<Hourglass2::WaitWindow> wait;
    if (waitWindow_ && !feedback.view()) {
        wait = std::make_unique<Hourglass2::WaitWindow>(top);
        feedback.setView(wait.get());
    }
    // The wait window goes before the notice of the saved document appears.
    std::function<void()> earlier;
    if (builder) {
        earlier = builder->beforeNotice();
        // The hook refers to locals of this call, so restore() has to replace it on every way out.
        // Swapping the wait cursor for an arrow keeps one override on the stack, which the single
        // restoreOverrideCursor after the writing removes.
        builder->setBeforeNotice([&feedback, &earlier] {
            feedback.closeWindow();
            QApplication::restoreOverrideCursor();
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            if (earlier)
                earlier();
        });
    }
    // Undoes only what was set here; the view is detached while the wait window still exists.
    auto restore = [&] {
        if (builder)
            builder->setBeforeNotice(earlier);
        if (wait)
            feedback.setView(nullptr);
        if (!framed) {
            out.setFeedback(nullptr);
            if (builder)
                builder->setFeedback(nullptr);
        }
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    word::WordOutResult result = word::WordOutResult::Failed;
    try {
        result = out.WordWriterOut(sheet.title,
                                   [&sheet, &folder](word::Builder& b) { WriteEngineSheet(b, sheet, folder); });
    } catch (...) {
        // Without this the frame would keep pointers to the dead feedback and window after an
        // exception.
        QApplication::restoreOverrideCursor();
        restore();
        throw;
    }
    QApplication::restoreOverrideCursor();
    restore();
    return result;
}

} // namespace reports
