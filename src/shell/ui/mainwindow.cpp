/*
 * Builds the main window from fixed twip coordinates and stands between its controls and the
 * command logic. User events run from the widgets through the connections to MainMenuLogic, which
 * holds the decisions; the logic comes back through the MainWindowHost overrides to show texts,
 * run dialogs or switch the timer. The constructor creates the logic, controls, menus and
 * connections in that order, and Form_Load follows later to show the stored values. The design and
 * the program state are held by reference, so both must outlive the window.
 */
#include "shell/ui/mainwindow.h"

#include "engines/anchor/anccalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/textbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/vbcolor.h"
#include "shell/mastertakeover.h"
#include "shell/ui/formkit.h"
#include "shell/ui/shelldialogs.h"
#include "shell/ui/takeoverdialog.h"
#include "shell/versioninfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace shellui {

namespace {

// The layout's client area in twips.
constexpr int kClientWidth = 10380;
// The frames must fit this area. The widest row ends at 240 + 9855 = 10095 of 10380 twips, and the
// anchor frame ends at 2280 + 5445 = 7725 of 7890.
constexpr int kClientHeight = 7890;

// Positions count from the parent's corner, so a nested frame moves with the one around it. The
// parent owns the new box, and the returned pointer is not to be deleted.
QGroupBox* frame(QWidget* parent, const QString& caption, int left, int top, int width, int height)
{
    auto* f = new QGroupBox(caption, parent);
    placeTwips(f, left, top, width, height);
    return f;
}

} // namespace

frmMainMenu::frmMainMenu(Design& d, shell::ProgramState& s, shell::ProjectFileAccess& files,
                         shell::InstalledWindows later, QWidget* parent)
    : QMainWindow(parent), d_(d), s_(s)
{
    // The logic receives this window as its host while the control pointers are still unset. Host
    // methods that touch a control must not be called until buildControls and buildMenus have run.
    logic_ = std::make_unique<shell::MainMenuLogic>(d, s, *this, files, later);
    setWindowTitle(QStringLiteral("TELVOR"));
    setFont(japaneseFont());
    setWindowIcon(QIcon(stepPicture(StepPicture::AutoDesign, 32)));
    buildControls();
    buildMenus();
    // This needs the controls to exist, since it dereferences their pointers. Connecting last also
    // means that signals raised while ranges and formats are set up do not reach the logic.
    connectControls();
    // Fixed single border without a maximise button; the minimise button stays.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    adjustSize();
    // The size hint rests on the fixed-size central widget plus the menu bar, so the menus must be
    // built before this point.
    setFixedSize(sizeHint());
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmMainMenu::~frmMainMenu() = default;

// The picture number is cast back to StepPicture without a range check, so callers must pass the
// value of an existing enumerator. The parent owns the button.
QToolButton* frmMainMenu::stepButton(QWidget* parent, const QString& caption, int left, int top, int width,
                                     int height, int picture)
{
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setIcon(QIcon(stepPicture(static_cast<StepPicture>(picture))));
    b->setIconSize(QSize(44, 44));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    placeTwips(b, left, top, width, height);
    return b;
}

void frmMainMenu::buildControls()
{
    // The layout's client area; the menu bar stands above it.
    auto* client = new QWidget(this);
    client->setFixedSize(px(kClientWidth), px(kClientHeight));
    setCentralWidget(client);

    fraGenba = frame(client, QStringLiteral("共通情報"), 240, 120, 9855, 1995);
    const QString captions[3] = {QStringLiteral("地区名"), QStringLiteral("測線名"), QStringLiteral("備　考")};
    // The rows lie 480 twips apart: boxes at 420, 900 and 1380, each label 60 lower than its box.
    // The last box ends at 1665, inside the frame's 1995.
    for (int i = 0; i < 3; ++i) {
        lblGenba[i] = makeLabel(fraGenba, captions[i], 330, 480 + 480 * i);
        imTxtGenba[i] = new TextBox(fraGenba);
        placeTwips(imTxtGenba[i], 1170, 420 + 480 * i, 6525, 285);
        imTxtGenba[i]->setMaxLength(70);
    }
    Image1 = new QLabel(fraGenba);
    placeTwips(Image1, 7860, 180, 1845, 1665);
    // The picture stays below the frame's caption and inside its border.
    fraGenba->ensurePolished();
    // The style decides how much room the caption takes, which is why the frame is polished first.
    // For example, with the label at y 12 and a contents area from 20 to 130, the top becomes 22
    // and the height at most 130 - 2 - 22 = 106.
    const int top = std::max(Image1->y(), fraGenba->contentsRect().top() + 2);
    Image1->setGeometry(Image1->x(), top, Image1->width(),
                        std::min(Image1->height(), fraGenba->contentsRect().bottom() - 2 - top));
    // The picture is made for the label's final size, so this must follow the geometry correction
    // above.
    Image1->setPixmap(slopePicture(Image1->size()));

    fraAnchor0 = frame(client, QStringLiteral(" のり面アンカー工"), 240, 2280, 6585, 5445);
    fraCommon = frame(fraAnchor0, QStringLiteral("基本条件の設定"), 300, 360, 6015, 2715);
    lblAnchor0 = makeLabel(fraCommon, QStringLiteral("必要抑止力  Pr ＝"), 300, 480);
    imNumAnchor = new NumberBox(fraCommon);
    placeTwips(imNumAnchor, 1890, 420, 915, 285);
    imNumAnchor->setRange(0, 9999.9);
    imNumAnchor->setDisplayFormat(QStringLiteral("###0.0"));
    imNumAnchor->setAccessibleName(QStringLiteral("必要抑止力  Pr"));
    lblAnchor2 = makeLabel(fraCommon, QStringLiteral("(kN/m)"), 2910, 480);
    DkFlatBtn2 = new QPushButton(QStringLiteral("解説"), fraCommon);
    placeTwips(DkFlatBtn2, 3600, 420, 600, 285);
    DkFlatBtn2->setStyleSheet(CommonControl::ExplainButtonStyle());
    DkFlatBtn2->setFont(japaneseFont());
    DkFlatBtn2->setFocusPolicy(Qt::NoFocus);
    const QString settings[3] = {QStringLiteral("アンカー設定"), QStringLiteral("反力体設定"), QStringLiteral("概算工事費設定")};
    // The buttons start at 240, 2130 and 4020 twips. Adding i to AnchorSettings relies on the
    // three settings pictures being consecutive in StepPicture and in the order of these captions.
    for (int i = 0; i < 3; ++i)
        cmdCommon[i] = stepButton(fraCommon, settings[i], 240 + 1890 * i, 1050, 1725, 1395,
                                  static_cast<int>(StepPicture::AnchorSettings) + i);

    Frame2 = frame(fraAnchor0, QStringLiteral("計算"), 300, 3270, 6015, 1995);
    // The array index is not the position on screen: 2, 3 and 0 stand from left to right. Slot 1
    // stays null, so a loop over the whole array must skip it.
    cmdAnchor[2] = stepButton(Frame2, QStringLiteral("アンカー工計算"), 240, 360, 1725, 1395,
                              static_cast<int>(StepPicture::AnchorCalc));
    cmdAnchor[3] = stepButton(Frame2, QStringLiteral("反力体計算"), 2130, 360, 1725, 1395,
                              static_cast<int>(StepPicture::ReactionCalc));
    cmdAnchor[0] = stepButton(Frame2, QStringLiteral("自動計算"), 4020, 360, 1725, 1395,
                              static_cast<int>(StepPicture::AutoDesign));

    fraDodome = frame(client, QStringLiteral("土留めアンカー工"), 7110, 2280, 2985, 3735);
    cmdDodome[0] = stepButton(fraDodome, QStringLiteral("土留めアンカー工計算"), 360, 420, 2325, 1395,
                              static_cast<int>(StepPicture::RetainingAnchor));
    cmdDodome[1] = stepButton(fraDodome, QStringLiteral("鋼製腹起こし工計算"), 360, 2100, 2325, 1395,
                              static_cast<int>(StepPicture::Wale));
    cmdSuuryouList = stepButton(client, QStringLiteral("数量計算\n(アンカー工)"), 7440, 6240, 2325, 1395,
                                static_cast<int>(StepPicture::Quantities));

    Timer1 = new QTimer(this);
    // One tick a minute, in milliseconds. The timer is only prepared here; setTimerEnabled starts
    // it.
    Timer1->setInterval(60000);
}

void frmMainMenu::connectControls()
{
    // The controls come in indexed arrays; each index is named here, where the click arrives.
    using commands::DesignStep;
    using commands::RetainingWork;
    using commands::SettingsScreen;
    using commands::SiteText;
    const SiteText texts[3] = {SiteText::District, SiteText::SurveyLine, SiteText::Remarks};
    for (int i = 0; i < 3; ++i) {
        // The box and its meaning are copied into locals so that the lambda can capture them by
        // value. A reference to a loop variable would dangle by the time the signal arrives.
        TextBox* box = imTxtGenba[i];
        const SiteText which = texts[i];
        connect(box, &TextBox::changed, this, [this, which, box] { logic_->imTxtGenba_Change(which, box->text()); });
    }
    connect(imNumAnchor, &NumberBox::changed, this, [this] { logic_->imNumAnchor_Change(imNumAnchor->optionalValue()); });
    connect(imNumAnchor, &NumberBox::keyDown, this,
            [this](int key, int) { CommonEvent::imNumberKeyDown(*imNumAnchor, static_cast<int16_t>(key)); });
    // The two numbers are the button's top and left in twips, as buildControls places it inside
    // its frame. Moving the button means changing them here too.
    connect(DkFlatBtn2, &QPushButton::clicked, this, [this] { logic_->DkFlatBtn2_Click(420, 3600); });
    const SettingsScreen screens[3] = {SettingsScreen::Anchor, SettingsScreen::ReactionBody, SettingsScreen::Cost};
    for (int i = 0; i < 3; ++i) {
        const SettingsScreen screen = screens[i];
        connect(cmdCommon[i], &QToolButton::clicked, this, [this, screen] { logic_->cmdCommon_Click(screen); });
    }
    const std::pair<int, DesignStep> steps[3] = {
        {0, DesignStep::AutoDesign}, {2, DesignStep::AnchorCalculation}, {3, DesignStep::ReactionBodyCalculation}};
    // The init-capture copies the step into the lambda, because C++17 does not allow a structured
    // binding to be captured directly.
    for (const auto& [i, step] : steps)
        connect(cmdAnchor[i], &QToolButton::clicked, this, [this, step = step] { logic_->cmdAnchor_Click(step); });
    const RetainingWork works[2] = {RetainingWork::Anchors, RetainingWork::SteelWales};
    for (int i = 0; i < 2; ++i) {
        const RetainingWork work = works[i];
        connect(cmdDodome[i], &QToolButton::clicked, this, [this, work] { logic_->cmdDodome_Click(work); });
    }
    connect(cmdSuuryouList, &QToolButton::clicked, this, [this] { logic_->cmdSuuryouList_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] {
        // The settings decide whether the minute counts (the file may have switched it off).
        if (!s_.Autosave.TimerEnabled) {
            Timer1->stop();
            return;
        }
        logic_->Timer1_Timer();
    });
}

// The timer is set last, so it follows the autosave settings as they stand after the logic's load.
// ProgramWindows::showMainWindow runs this on each call, also for a window that already exists, so
// it must bear repetition.
void frmMainMenu::Form_Load()
{
    logic_->Form_Load();
    mnuFileAutosave->setEnabled(true);
    syncTimer();
}

void frmMainMenu::syncTimer() { setTimerEnabled(s_.Autosave.TimerEnabled); }

void frmMainMenu::closeEvent(QCloseEvent* e)
{
    // Once the end has been agreed, a further close event, such as one raised while the program
    // quits, is accepted without running the logic's unload again.
    if (ending_) {
        e->accept();
        return;
    }
    // A false answer keeps the window open and the program running, with nothing changed here.
    if (!logic_->Form_Unload()) {
        e->ignore();
        return;
    }
    // Set before the other windows are closed, so that a close event coming back during the loop
    // or the quit finds the decision already made.
    ending_ = true;
    e->accept();
    // Every other window of the program goes with the main window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->close();
    QApplication::quit();
}

// ---- MainWindowHost ------------------------------------------------------------------------------

void frmMainMenu::setCaption(const QString& caption) { setWindowTitle(caption); }

void frmMainMenu::RefreshGenbaDisplay()
{
    imTxtGenba[0]->setText(d_.AncInput.siteName());
    imTxtGenba[1]->setText(d_.AncInput.surveyLineName());
    imTxtGenba[2]->setText(d_.AncInput.remarks());
    const float pr = d_.AncInput.pr(d_.UnitSystem);
    // The pending mark works for one refresh only. With a stored force of 0 that refresh shows
    // 0.0, while the next one takes the ordinary path and clears the box.
    if (siPrBoxPending_) {
        siPrBoxPending_ = false;
        // The range is set before the value so that the value meets the new limits. The narrower
        // maximum, 9999 instead of 9999.9, then stays in force for later refreshes.
        imNumAnchor->setRange(0, 9999);
        imNumAnchor->setDisplayFormat(QStringLiteral("###0.0"));
        imNumAnchor->setValue(d_.AncInput.pr(1));
    } else if (pr != 0.0f)
        imNumAnchor->setValue(pr);
    else
        imNumAnchor->clear();
}

QString frmMainMenu::districtText() const { return imTxtGenba[0]->text(); }

WindowRect frmMainMenu::windowRect() const
{
    return toWindowRect(frameGeometry());
}

// The top is given in twips and converted to pixels. move() places the corner of the window frame,
// title bar included, which is the same corner windowRect starts from.
void frmMainMenu::setWindowTop(int32_t top) { move(x(), px(top)); }

void frmMainMenu::setEnabledWithTaskbar(bool on) { setEnabled(on); }

void frmMainMenu::processEvents() { QApplication::processEvents(); }

void frmMainMenu::recentFileMenuChanged()
{
    const shell::RecentFileMenu& menu = s_.RecentFileList.menu();
    mnuRecentFile[0]->setVisible(menu.SeparatorVisible);
    // Entry i belongs to action i + 1, because action 0 is the separator. The eleven actions
    // therefore allow at most ten entries.
    for (size_t i = 0; i < menu.Items.size(); ++i) {
        QString text = menu.Items[i].Caption;
        // A single ampersand in a Qt menu text marks the shortcut letter and disappears. Doubling
        // it makes a file called "A&B" appear under its real name.
        mnuRecentFile[i + 1]->setText(text.replace(QLatin1Char('&'), QStringLiteral("&&")));
        mnuRecentFile[i + 1]->setVisible(menu.Items[i].Visible);
    }
}

// Turns "Data (*.abc)|*.abc;*.xyz" into "Data (*.abc *.xyz)". The parts are read in pairs; a last
// description without a pattern is dropped, and so is a pair whose description is empty.
QStringList frmMainMenu::nameFilters(const QString& filter)
{
    // Matches only a closing group in parentheses, so that the patterns added below do not stand
    // beside a second list. Parentheses earlier in the description are kept.
    static const QRegularExpression trailing(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            continue;
        QString description = parts[i];
        description.remove(trailing);
        out << description + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return out;
}

// No value means the dialog was cancelled, while an empty string means it was accepted without a
// file. Callers have to tell the two apart.
std::optional<QString> frmMainMenu::showOpenDialog(const shell::FileDialogRequest& request)
{
    QFileDialog dialog(this, request.Title);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(nameFilters(request.Filter));
    if (!request.Folder.isEmpty())
        dialog.setDirectory(request.Folder);
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

std::optional<QString> frmMainMenu::showSaveDialog(const shell::FileDialogRequest& request)
{
    // Starts as the requested name and later holds the refused path, so each new round of the
    // dialog opens with the last choice.
    QString name = request.FileName;
    for (;;) {
        QFileDialog dialog(this, request.Title);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
        dialog.setNameFilters(nameFilters(request.Filter));
        // A name typed without a suffix gets the file type's own before the overwrite question.
        if (!request.DefaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.DefaultSuffix);
        if (!request.Folder.isEmpty())
            dialog.setDirectory(request.Folder);
        if (!name.isEmpty())
            dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return QString();
        // Without a default suffix the chosen name is final, and the dialog has already asked
        // about overwriting if the request wanted that.
        if (request.DefaultSuffix.isEmpty())
            return files.first();
        // A name with a dot of its own ("No.3") gets the suffix here, after the dialog: the
        // overwrite question the dialog asked was about another file, so it is asked anew.
        const QString path = shell::WithSuffix(files.first(), request.DefaultSuffix);
        // No further question is needed if the name did not change, if the request wants no
        // prompt, or if the completed name is still free.
        if (path == files.first() || !request.OverwritePrompt || !QFileInfo::exists(path))
            return path;
        const int answer = msg::MsgBox(QFileInfo(path).fileName() + QStringLiteral(" は既に存在します。\n上書きしますか？"),
                                       msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2, request.Title);
        if (answer == msg::vbYes)
            return path;
        // Anything but Yes reopens the dialog with the completed name. Accepting it again leaves
        // the suffix as it is, so the dialog's own question then concerns the right file.
        name = path;
    }
}

int16_t frmMainMenu::showPrintSettings(int16_t& pageNo) { return DlgPrintSet::ShowForm(pageNo, this); }

int16_t frmMainMenu::showAutosaveDialog(shell::AutosaveDialogValues& v)
{
    return frmSet::ShowForm(v.Minutes, v.Enabled, v.Confirm, this);
}

void frmMainMenu::showVersionWindow()
{
    DlgVersion dialog(shell::GetAppFolder(s_), shell::kProgramMajorVersion, shell::kProgramMinorVersion, this);
    dialog.exec();
}

void frmMainMenu::showMasterTakeOver()
{
    // The dialog takes the engine by reference, so without an engine the command does nothing and
    // shows no message.
    if (!d_.AncEngine)
        return;
    DlgAncDataRefer dialog(*d_.AncEngine, this);
    dialog.exec();
}

// Only a result of -1 counts as success; every other number is reported as false.
bool frmMainMenu::shellOpen(const QString& fileOrAddress) { return CommonConst::ShellOpen(this, fileOrAddress) == -1; }

void frmMainMenu::setTimerEnabled(bool on)
{
    // Starting a running QTimer again would restart its interval. With the check, a repeated call
    // 40 seconds into the minute still lets the tick come after the remaining 20.
    if (on && !Timer1->isActive())
        Timer1->start();
    else if (!on)
        Timer1->stop();
}

} // namespace shellui
