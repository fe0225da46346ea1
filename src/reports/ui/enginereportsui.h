#pragma once
// The engines' reports on paper, in the preview and in Word: the outputs the engines' report
// handlers call (reports/enginereports.h makes the sheets).
//
// Output 0 prints after the print dialog (its file printer writes a PDF), 1 shows the print
// preview with its print button and, for a sheet with a Word template, the button "Word", 2
// writes the Word document through the program's Word frame under the wait window. A sheet
// the engine could not make, a missing form, part or field, a printer that cannot print and a
// failing Word step each end the output with a message naming it; nothing half made is
// printed, saved or opened.
#include "model/commands.h"
#include "reports/enginereports.h"
#include "reports/ui/frmpreview.h"
#include "reports/wordout.h"

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace reports {

class EngineReportOutput {
public:
    // The outputs on the Word frame `wordOut` (the program's: the session's frame on its
    // builder), which outlives this object.
    explicit EngineReportOutput(word::WordOut& wordOut);

    // The sheet printed, previewed or in Word. Done only when the sheet was printed, shown or
    // written; a print that printed nothing (its dialog cancelled or a failure told) and a Word
    // document not written are not.
    outputs::Outcome Output(const EngineSheet& sheet, commands::EngineReportOutput output);
    // Printed: the print dialog, then the printer chosen. False when nothing was printed.
    bool Print(const EngineSheet& sheet);
    // Previewed: the preview, modal. False when the sheet could not be shown (a message said why).
    bool Preview(const EngineSheet& sheet);
    // In Word: the Word document.
    word::WordOutResult Word(const EngineSheet& sheet);
    // The default printer without a dialog (the print requests of a driving program).
    bool PrintDirect(const EngineSheet& sheet);

    // Seams, set by the program (and by tests): the window the outputs belong to, the folder
    // of the forms and templates
    // (default: EngineFormFolder()), how a printer is chosen after the dialog and for the
    // direct print (default: the print dialog, the default printer), and what happens to the
    // loaded preview (default: shown modally, maximised).
    void setParent(QWidget* parent) { parent_ = parent; }
    // Where the outputs' windows belong when no parent was set: the window on top as the
    // program sees it (default: the innermost modal window, else the active window), so that a
    // preview opened from a modal window is its child, in front and usable.
    void setTopWindow(std::function<QWidget*()> top) { top_ = std::move(top); }
    void setFormFolder(const QString& folder) { formFolder_ = folder; }
    void setPrinterChooser(frmPreview::PrinterChooser chooser) { chooser_ = std::move(chooser); }
    void setDirectPrinterChooser(frmPreview::PrinterChooser chooser) { directChooser_ = std::move(chooser); }
    void setPreviewShown(std::function<void(frmPreview&)> shown) { shown_ = std::move(shown); }
    // The save folders of the run, where the previews' print dialog proposes a PDF (default:
    // each preview's own).
    void setSaveFolders(savefolders::SaveFolders* folders) { folders_ = folders; }
    // Shows the wait window during a Word output (default true).
    void setWaitWindow(bool on) { waitWindow_ = on; }

private:
    QString formFolder() const;
    std::function<BuiltReport()> builder(const EngineSheet& sheet) const;
    void setUp(frmPreview& f) const;
    QWidget* owner() const;

    QWidget* parent_ = nullptr;
    std::function<QWidget*()> top_;
    word::WordOut& wordOut_;
    QString formFolder_;
    frmPreview::PrinterChooser chooser_;
    frmPreview::PrinterChooser directChooser_;
    std::function<void(frmPreview&)> shown_;
    savefolders::SaveFolders* folders_ = nullptr;
    bool waitWindow_ = true;
};

} // namespace reports
