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

// Without a Word frame set, one of its own on a builder of its own.
word::WordOut& ownWordOut()
{
    static word::WordBuilder builder;
    static word::WordOut out(builder, {});
    return out;
}

} // namespace

EngineReportOutput::EngineReportOutput() = default;

QString EngineReportOutput::formFolder() const { return formFolder_.isEmpty() ? EngineFormFolder() : formFolder_; }

std::function<BuiltReport()> EngineReportOutput::builder(const EngineSheet& sheet) const
{
    const QString folder = formFolder();
    return [sheet, folder] { return BuildEngineSheet(sheet, folder); };
}

QWidget* EngineReportOutput::owner() const
{
    if (parent_)
        return parent_;
    if (top_)
        return top_();
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void EngineReportOutput::setUp(frmPreview& f) const
{
    if (chooser_)
        f.setPrinterChooser(chooser_);
    if (directChooser_)
        f.setDirectPrinterChooser(directChooser_);
}

void EngineReportOutput::Output(const EngineSheet& sheet, int16_t output)
{
    switch (output) {
    case kEngineOutputPrint: Print(sheet); break;
    case kEngineOutputPreview: Preview(sheet); break;
    case kEngineOutputWord: Word(sheet); break;
    default: break;
    }
}

bool EngineReportOutput::Print(const EngineSheet& sheet)
{
    frmPreview f(noReportTypes(), owner());
    setUp(f);
    if (!f.LoadBuilt(sheet.tate, sheet.title, builder(sheet)))
        return false;
    return f.PrintReport();
}

void EngineReportOutput::Preview(const EngineSheet& sheet)
{
    frmPreview f(noReportTypes(), owner());
    setUp(f);
    std::function<void()> word;
    if (!sheet.wordTemplate.isEmpty())
        word = [this, sheet] { Word(sheet); };
    if (!shown_) {
        f.ShowBuilt(sheet.tate, sheet.title, builder(sheet), std::move(word));
        return;
    }
    if (f.LoadBuilt(sheet.tate, sheet.title, builder(sheet), std::move(word)))
        shown_(f);
}

bool EngineReportOutput::PrintDirect(const EngineSheet& sheet)
{
    frmPreview f(noReportTypes(), owner());
    setUp(f);
    return f.PrintBuiltDirect(sheet.title, builder(sheet));
}

word::WordOutResult EngineReportOutput::Word(const EngineSheet& sheet)
{
    word::WordOut& out = wordOut_ ? *wordOut_ : ownWordOut();
    const QString folder = formFolder();
    QWidget* top = owner();
    std::unique_ptr<Hourglass2::WaitWindow> wait;
    if (waitWindow_) {
        wait = std::make_unique<Hourglass2::WaitWindow>(top);
        QObject::connect(wait.get(), &Hourglass2::WaitWindow::OnCancelButtonClicked, wait.get(), [&out] {
            QApplication::processEvents();
            out.builder().SetStatus(word::kStatusCancelled);
        });
        wait->Show(top);
    }
    // The wait window goes before the notice of the saved document appears.
    auto* builder = dynamic_cast<word::WordBuilder*>(&out.builder());
    std::function<void()> earlier;
    if (builder && wait) {
        earlier = builder->beforeNotice();
        builder->setBeforeNotice([&wait, &earlier] {
            wait->Close();
            QApplication::restoreOverrideCursor();
            QApplication::setOverrideCursor(Qt::ArrowCursor);
            if (earlier)
                earlier();
        });
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const word::WordOutResult result = out.WordWriterOut(
        sheet.title, [&sheet, &folder](word::Builder& b) { WriteEngineSheet(b, sheet, folder); });
    QApplication::restoreOverrideCursor();
    if (builder && wait)
        builder->setBeforeNotice(earlier);
    if (wait)
        wait->Close();
    return result;
}

EngineReportOutput& EngineReports()
{
    static EngineReportOutput out;
    return out;
}

bool PrintEngineReportDirect(const EngineSheet& sheet) { return EngineReports().PrintDirect(sheet); }

} // namespace reports
