#pragma once
// frmPreview, the print preview: builds the report of a report type through its builder,
// shows it page by page with the page label, the page buttons and the zoom list, and prints it
// (the print dialog's printers, its PDF file printer among them) under the wait window. The
// second entry point builds and prints on the default printer without showing the window.
#include "platform/savefolders.h"
#include "reports/previewlogic.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPrintDialog;
class QPrinter;
class QPushButton;

namespace Vireovw80 {
class Viewer;
}

namespace reports {

// The print dialog's PDF file, unless the printer names one already: the report's name in the
// folder of the last PDF of the run's `folders`, else the project's folder (as every output's
// save dialog opens), instead of the dialog's own choice of the working or home folder.
void ProposePdfFile(QPrintDialog& dialog, const QPrinter& printer, const savefolders::SaveFolders& folders);

class frmPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmPreview(const BuilderTable& builders, QWidget* parent = nullptr);
    ~frmPreview() override;

    // Builds the report and shows the window modally, maximised; returns when it is closed.
    // A report that cannot be built is not shown: its message names what failed.
    void ShowForm(int16_t Tate, int16_t ReportType, int16_t Rept_Num, int16_t HeaderType);
    // Builds the report with ReportScale 100 and prints it on the default printer without
    // showing the window. False when it was not printed (a message said why, or it was
    // cancelled).
    bool NotShowForm(int16_t ReportType, int16_t Rept_Num, int16_t HeaderType);
    // The same for a report asked for with its context: the builder reads `request`.
    void ShowRequest(int16_t Tate, const ReportRequest& request);
    bool PrintRequest(const ReportRequest& request);

    // The load sequence of ShowForm without showing the window: false (after the message)
    // when the report could not be built.
    bool LoadReport(int16_t Tate, int16_t ReportType, int16_t Rept_Num, int16_t HeaderType);
    // The same for a report asked for with its context: the builder reads `request`.
    bool LoadRequest(int16_t Tate, const ReportRequest& request);
    // A report made by a builder of its own (the engines' reports), previewed and printed like
    // the report types: `build` makes it (or the message naming what failed), `title` names
    // the print job. With `wordOut` the window also shows the button "Word", which runs it.
    // False when the report could not be built (the message said why) and nothing was shown.
    bool ShowBuilt(int16_t Tate, const QString& title, const std::function<BuiltReport()>& build,
                   std::function<void()> wordOut = {});
    // The load sequence of ShowBuilt without showing the window.
    bool LoadBuilt(int16_t Tate, const QString& title, const std::function<BuiltReport()>& build,
                   std::function<void()> wordOut = {});
    // Builds such a report and prints it on the default printer without showing the window.
    bool PrintBuiltDirect(const QString& title, const std::function<BuiltReport()>& build);

    // The print sequence: zoom 100, page 1, the printer chosen, the report printed. False
    // when nothing was printed.
    bool PrintReport();
    // The zoom computation of the fitting entries on the viewer as it is now.
    std::optional<int> CalcFitZoom(int mode) const;

    // How the printer is chosen (by default the print dialog; the direct print takes the
    // default printer as it is). False: not printed.
    using PrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
    void setPrinterChooser(PrinterChooser chooser) { chooser_ = std::move(chooser); }
    void setDirectPrinterChooser(PrinterChooser chooser) { directChooser_ = std::move(chooser); }
    // The save folders of the run, in which the print dialog proposes the PDF file and which
    // remember the PDF chosen (by default a set of the window's own).
    void setSaveFolders(savefolders::SaveFolders& folders) { folders_ = &folders; }

    int16_t ReportScale() const { return reportScale_; }
    int16_t Tate() const { return tate_; }
    int16_t ReportType() const { return reportType_; }

    // The controls, by their names.
    QLabel* lblPage = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QComboBox* cboScale = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdWord = nullptr; // shown for a report with a Word output (ShowBuilt)
    Vireovw80::Viewer* VireoViewCtrl1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showModalMaximized();
    void cboScale_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void UpdatePageLabel();
    void UpdatePageButtons();
    bool printOn(QPrinter& printer);
    // The viewer takes a built report (true), or its failure is told (false).
    bool takeBuilt(BuiltReport& built, bool showing);
    bool printDirect();

    const BuilderTable& builders_;
    // The request being built (null: the report type's builder has none and gathers nothing).
    const ReportRequest* request_ = nullptr;
    PrinterChooser chooser_;
    PrinterChooser directChooser_;
    savefolders::SaveFolders ownFolders_;
    savefolders::SaveFolders* folders_ = &ownFolders_;
    int16_t tate_ = -1, reportType_ = 0, reptNum_ = 0, headerType_ = 0;
    int16_t reportScale_ = 100;
    QString docName_;
    std::function<void()> wordOut_;
    int16_t loading_ = 0;
    ViewerPlace place_;
};

} // namespace reports
