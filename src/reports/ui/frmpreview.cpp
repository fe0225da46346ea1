/*
 * Shows a built report page by page in a modal dialog, or prints it with or without the print
 * dialog. A report is built either by its type through builders_ or by a closure the caller hands
 * in, and both ways end in takeBuilt, which refuses a failed build with a message or loads the
 * viewer. The page buttons, the label, the zoom and the printing then all work on the viewer's
 * state, so a load must succeed before anything is shown or printed. loading_ is -1 during a load
 * for showing and holds back the zoom handler.
 */
#include "reports/ui/frmpreview.h"

#include "reports/reportrequest.h"

#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/savefolders.h"
#include "platform/widgets/waitwindow.h"
#include "platform/windowrect.h"
#include "reports/ui/reportrender.h"
#include "reports/ui/vireoviewer.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <initializer_list>

namespace reports {

namespace {

// Takes twips, as the design gives them, and converts each number to pixels by itself.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// Changes the caller's printer in place. A PDF's folder is remembered only after the dialog was
// accepted, so a cancel leaves the save folders as they were.
bool choosePrinterByDialog(QPrinter& printer, QWidget* parent, savefolders::SaveFolders& folders)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    ProposePdfFile(dialog, printer, folders);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        folders.Remember(savefolders::Kind::Pdf, printer.outputFileName());
    return true;
}

// Leaves the printer as it is, because a newly made QPrinter already stands for the system's
// default printer.
bool takeDefaultPrinter(QPrinter&, QWidget*)
{
    return true;
}

} // namespace

// Keeps a file name the printer already has. Otherwise the document name is used, with "/"
// replaced so that it is not read as a folder: "A/B" gives "A_B.pdf". The field is found by its
// object name inside Qt's own dialog; where the dialog has no such child, nothing is proposed.
void ProposePdfFile(QPrintDialog& dialog, const QPrinter& printer, const savefolders::SaveFolders& folders)
{
    if (!printer.outputFileName().isEmpty())
        return;
    QString name = printer.docName().trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty())
        name = QStringLiteral("印刷");
    // The dialog's own proposal is the working folder or the home folder.
    if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(folders.StartPath(savefolders::Kind::Pdf, name + QStringLiteral(".pdf")));
}

// The default chooser reads folders_ when it runs, not here, so save folders set after
// construction still count.
frmPreview::frmPreview(const BuilderTable& builders, QWidget* parent)
    : QDialog(parent), builders_(builders), chooser_([this](QPrinter& printer, QWidget* parent) { return choosePrinterByDialog(printer, parent, *folders_); }),
      directChooser_(takeDefaultPrinter)
{
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFont(ReportQFont({QStringLiteral("ＭＳ ゴシック"), 9.0, false, false}));

    lblPage = new QLabel(QStringLiteral("page"), this);
    lblPage->setAlignment(Qt::AlignCenter);
    place(lblPage, 120, 210, 735, 255);
    cmdPrev = new QPushButton(this);
    cmdPrev->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    cmdPrev->setToolTip(QStringLiteral("前のページ"));
    place(cmdPrev, 900, 120, 1215, 375);
    cmdNext = new QPushButton(this);
    cmdNext->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    cmdNext->setToolTip(QStringLiteral("次のページ"));
    place(cmdNext, 2190, 120, 1215, 375);
    cboScale = new QComboBox(this);
    cboScale->setEditable(false);
    cboScale->addItems(ZoomEntries());
    place(cboScale, 3480, 150, 1815, 300);
    cmdPrint = new QPushButton(QStringLiteral("印刷"), this);
    place(cmdPrint, 5400, 120, 975, 375);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    place(cmdClose, 6480, 120, 975, 375);
    cmdWord = new QPushButton(QStringLiteral("Word"), this);
    place(cmdWord, 7560, 120, 975, 375);
    cmdWord->hide();
    // QDialog makes its push buttons auto-default, and Enter would then press one; keyPressEvent
    // stops the key as well.
    for (QPushButton* b : {cmdPrev, cmdNext, cmdPrint, cmdClose, cmdWord})
        b->setAutoDefault(false);
    // The design places the row for the font it was drawn with; a wider font moves the
    // controls right so that no caption is cut ("P.10/12", "ページ全体を表示").
    const QFontMetrics fm(font());
    lblPage->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("P.100/100")) + 4);
    // Goes from left to right; a control keeps its designed place unless the one before it, plus a
    // gap of 45 twips, reaches further. As designed cmdPrev ends at 900 + 1215 = 2115, and 2160 is
    // below 2190, so cmdNext stays; were cmdPrev 100 twips wider, cmdNext would move to 2260. The
    // hidden cmdWord takes part too, so its room is kept for when it appears.
    int right = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{lblPage, cmdPrev, cmdNext, cboScale, cmdPrint, cmdClose, cmdWord}) {
        const int wide = std::max({w->width(), w->sizeHint().width(), w->minimumWidth()});
        const int left = std::max(w->x(), right + (right > 0 ? px(45) : 0));
        w->setGeometry(left, w->y(), wide, w->height());
        right = left + wide;
    }
    VireoViewCtrl1 = new Vireovw80::Viewer(this);
    place(VireoViewCtrl1, 120, 630, 7485, 7365);
    // The viewer's place is carried in twips from one resize to the next, so the pixel rounding of
    // the widget does not add up.
    place_ = {120, 630, 7485, 7365};

    // Connected only after the entries were added and the viewer was made: filling the box changes
    // its index, and the handler needs the viewer.
    connect(cboScale, &QComboBox::currentIndexChanged, this, [this] { cboScale_Click(); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { cmdPrev_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintReport(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(cmdWord, &QPushButton::clicked, this, [this] {
        if (wordOut_)
            wordOut_();
    });
    resize(std::max(px(7845), right + px(240)), px(8500)); // the row whole, as designed
}

frmPreview::~frmPreview() = default;

bool frmPreview::LoadReport(int16_t Tate, int16_t ReportType, int16_t Rept_Num, int16_t HeaderType)
{
    tate_ = Tate;
    reportType_ = ReportType;
    reptNum_ = Rept_Num;
    headerType_ = HeaderType;
    loading_ = -1;
    if (ReportType < 0 || ReportType >= kReportTypeCount)
        return false; // callers pass only the types 0 to 6
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The viewer's zoom before this window sets any: 100.
    reportScale_ = static_cast<int16_t>(VireoViewCtrl1->Zoom());
    BuildArgs args;
    args.ReportScale = reportScale_;
    args.Rept_Num = Rept_Num;
    args.HeaderType = HeaderType;
    args.Request = request_;
    BuiltReport built = BuildReport(builders_, ReportType, args);
    QApplication::restoreOverrideCursor();
    docName_ = ReportTypeName(ReportType);
    // A Word action left by an earlier LoadBuilt belongs to another sheet, so it goes together
    // with its button.
    wordOut_ = nullptr;
    cmdWord->hide();
    return takeBuilt(built, true);
}

// Does the work of LoadReport for a sheet without a report type: the closure takes the place of
// the builder table, and the title becomes the print job's name. The button "Word" appears only
// when wordOut can be called.
bool frmPreview::LoadBuilt(int16_t Tate, const QString& title, const std::function<BuiltReport()>& build,
                           std::function<void()> wordOut)
{
    tate_ = Tate;
    loading_ = -1;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    reportScale_ = static_cast<int16_t>(VireoViewCtrl1->Zoom());
    BuiltReport built = build();
    QApplication::restoreOverrideCursor();
    docName_ = title;
    wordOut_ = std::move(wordOut);
    cmdWord->setVisible(static_cast<bool>(wordOut_));
    return takeBuilt(built, true);
}

// Shown maximized and modal in one step: a window already shown stays as modal as it was when
// exec() shows it, so a preview shown first and then run would not be modal, and while a modal
// window of the program is open its buttons would not react. The zoom fits at the first resize.
void frmPreview::showModalMaximized()
{
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) | Qt::WindowMaximized);
    cboScale_Click();
    exec();
}

bool frmPreview::ShowBuilt(int16_t Tate, const QString& title, const std::function<BuiltReport()>& build,
                           std::function<void()> wordOut)
{
    if (!LoadBuilt(Tate, title, build, std::move(wordOut)))
        return false;
    // Comes back when the window is closed, so true means the sheet was shown and says nothing
    // about printing.
    showModalMaximized();
    return true;
}

// Takes no Tate, since that serves only the fitting zooms and nothing is shown here; the scale is
// fixed at 100.
bool frmPreview::PrintBuiltDirect(const QString& title, const std::function<BuiltReport()>& build)
{
    reportScale_ = 100;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuiltReport built = build();
    QApplication::restoreOverrideCursor();
    docName_ = title;
    if (!takeBuilt(built, false))
        return false;
    return printDirect();
}

// The common end of every load. Both ways out set loading_ to 0, so the zoom handler works again
// after a failed build too. With `showing` false the combo box, label and buttons are left alone
// and the zoom is 100.
bool frmPreview::takeBuilt(BuiltReport& built, bool showing)
{
    if (!built.ok()) {
        loading_ = 0;
        msg::MsgBox(built.error, msg::vbExclamation);
        return false;
    }
    VireoViewCtrl1->setDocument(built.document);
    VireoViewCtrl1->setCurrentPage(1);
    VireoViewCtrl1->setOptionA(1);
    VireoViewCtrl1->setOptionB(1);
    // The pages that were built, which is what the builder counted when it is right.
    VireoViewCtrl1->setPageCount(built.document.pageCount());
    if (showing) {
        // The index change calls cboScale_Click, which returns at once because loading_ is still
        // -1.
        cboScale->setCurrentIndex(kZoomWholePage); // applied at the first resize
        UpdatePageLabel();
        UpdatePageButtons();
    } else {
        VireoViewCtrl1->setZoom(100);
    }
    loading_ = 0;
    return true;
}

// Expects a loaded viewer. The parent widget is handed to the chooser because this dialog itself
// is not on screen.
bool frmPreview::printDirect()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName_);
    if (!directChooser_(printer, parentWidget()))
        return false;
    return printOn(printer);
}

void frmPreview::ShowForm(int16_t Tate, int16_t ReportType, int16_t Rept_Num, int16_t HeaderType)
{
    if (!LoadReport(Tate, ReportType, Rept_Num, HeaderType))
        return;
    showModalMaximized();
}

// Builds and prints by report type without showing the window. A type outside the range returns
// false before anything is built and without a message.
bool frmPreview::NotShowForm(int16_t ReportType, int16_t Rept_Num, int16_t HeaderType)
{
    reportType_ = ReportType;
    reptNum_ = Rept_Num;
    headerType_ = HeaderType;
    if (ReportType < 0 || ReportType >= kReportTypeCount)
        return false;
    BuildArgs args;
    args.ReportScale = 100;
    args.Rept_Num = Rept_Num;
    args.HeaderType = HeaderType;
    args.Request = request_;
    reportScale_ = 100;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuiltReport built = BuildReport(builders_, ReportType, args);
    QApplication::restoreOverrideCursor();
    docName_ = ReportTypeName(ReportType);
    if (!takeBuilt(built, false))
        return false;
    return printDirect();
}

// request_ borrows the caller's object for this call only. ShowForm returns after the modal window
// has closed, so the pointer holds throughout; it is cleared so that a later load by plain numbers
// does not build from it.
void frmPreview::ShowRequest(int16_t Tate, const ReportRequest& request)
{
    request_ = &request;
    ShowForm(Tate, commands::Number(request.ReportType), request.Variant, request.HeaderType);
    request_ = nullptr;
}

bool frmPreview::LoadRequest(int16_t Tate, const ReportRequest& request)
{
    request_ = &request;
    const bool loaded = LoadReport(Tate, commands::Number(request.ReportType), request.Variant, request.HeaderType);
    request_ = nullptr;
    return loaded;
}

bool frmPreview::PrintRequest(const ReportRequest& request)
{
    request_ = &request;
    const bool printed = NotShowForm(commands::Number(request.ReportType), request.Variant, request.HeaderType);
    request_ = nullptr;
    return printed;
}

// The view goes back to page 1 at zoom 100 before the dialog opens, so it stays there even when
// the dialog is cancelled.
bool frmPreview::PrintReport()
{
    VireoViewCtrl1->setZoom(100);
    VireoViewCtrl1->setCurrentPage(1);
    VireoViewCtrl1->setOptionA(1);
    VireoViewCtrl1->setOptionB(1);
    UpdatePageLabel();
    UpdatePageButtons();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName_);
    if (!chooser_(printer, this))
        return false;
    return printOn(printer);
}

bool frmPreview::printOn(QPrinter& printer)
{
    const ReportDocument& doc = VireoViewCtrl1->document();
    // Belongs to this window when it is visible, else to its parent, as in a direct print. It is
    // declared before the feedback that points to it, so it is destroyed after it.
    Hourglass2::WaitWindow wait(isVisible() ? this : parentWidget());
    outputs::Feedback feedback(&wait);
    feedback.begin(QStringLiteral("印刷中です。しばらくお待ち下さい。"));
    feedback.setProgress(0, doc.pageCount());
    const OutputResult r = PrintDocument(doc, printer, feedback);
    // A failure is told here with the feedback's own text. An outcome neither failed nor done
    // returns false without a message, and a finished PDF is announced by its file name.
    if (feedback.outcome() == outputs::Outcome::Failed)
        msg::MsgBox(feedback.failure(), msg::vbExclamation);
    if (feedback.done() && !r.pdfFile.isEmpty())
        outputs::AnnounceWritten(outputs::PdfFile(), r.pdfFile);
    return feedback.done();
}

std::optional<int> frmPreview::CalcFitZoom(int mode) const
{
    // The qualifier is needed: inside the class the plain name would find this member and not the
    // free function.
    return reports::CalcFitZoom(toTwips(VireoViewCtrl1->width()), toTwips(VireoViewCtrl1->height()), tate_, mode);
}

void frmPreview::cboScale_Click()
{
    if (loading_ == -1)
        return;
    const int index = cboScale->currentIndex();
    // The two fitting entries replace this value with one worked out from the viewer's present
    // size, mode 0 for the page width and 1 for the whole page.
    std::optional<int> zoom = FixedZoom(index);
    if (index == kZoomPageWidth)
        zoom = CalcFitZoom(0);
    else if (index == kZoomWholePage)
        zoom = CalcFitZoom(1);
    if (zoom) // a fitting zoom without a value keeps the zoom shown
        VireoViewCtrl1->setZoom(*zoom);
    VireoViewCtrl1->Refresh();
}

void frmPreview::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // A resize that comes before the constructor has made the viewer has nothing to place.
    if (!VireoViewCtrl1)
        return;
    place_ = ResizeViewer(toTwips(width()), toTwips(height()), place_);
    place(VireoViewCtrl1, place_.left, place_.top, place_.width, place_.height);
    // The viewer's new size changes what fits, so the chosen entry is applied again; a fixed zoom
    // just gets the same value.
    cboScale_Click();
}

void frmPreview::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // Enter presses no button
    QDialog::keyPressEvent(e);
}

// Label and buttons are read back from the viewer after the step, so they follow the page it
// really stands on.
void frmPreview::cmdPrev_Click()
{
    VireoViewCtrl1->PrevPage();
    UpdatePageLabel();
    UpdatePageButtons();
}

void frmPreview::cmdNext_Click()
{
    VireoViewCtrl1->NextPage();
    UpdatePageLabel();
    UpdatePageButtons();
}

void frmPreview::UpdatePageLabel()
{
    lblPage->setText(PageLabel(VireoViewCtrl1->CurrentPage(), VireoViewCtrl1->PageCount()));
}

// Next depends on the page count as well as the page, so takeBuilt sets the count before it calls
// this.
void frmPreview::UpdatePageButtons()
{
    cmdNext->setEnabled(NextEnabled(VireoViewCtrl1->CurrentPage(), VireoViewCtrl1->PageCount()));
    cmdPrev->setEnabled(PrevEnabled(VireoViewCtrl1->CurrentPage()));
}

} // namespace reports
