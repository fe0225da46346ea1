// The section screen: its controls, load, caption, close and data save.
#include "section/ui/coordinate_input.h"

#include "data/ui/dkcolordialog.h"
#include "model/design.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/vbcolor.h"
#include "platform/windowrect.h"
#include "section/ui/sectiondialogs.h"
#include "section/viewsetup.h"
#include "section/zahyoucodes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstddef>
#include <iterator>

namespace sectionui {

namespace {

QPushButton* button(QWidget* parent, const QString& text, const QString& tip = {})
{
    auto* b = new QPushButton(text, parent);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QToolButton* pictureButton(QWidget* parent, QStyle::StandardPixmap picture, const QString& tip, const QString& name)
{
    auto* b = new QToolButton(parent);
    b->setIcon(CommonControl::StandardIcon(*parent, picture));
    b->setToolTip(tip);
    b->setObjectName(name);
    b->setAutoRaise(true);
    return b;
}

// A coordinate sheet: X and Y (and the shape of a slip surface or anchorage ground point).
void setUpCoordinateSheet(SpreadGrid* g, bool shapes)
{
    CommonControl::SetSpreadStyle(*g);
    g->setMaxCols(shapes ? 3 : 2);
    g->setMaxRows(section::kMaxLinePoints);
    g->setHeaderText(1, 1, QStringLiteral("距離 X(m)"));
    g->setHeaderText(2, 1, QStringLiteral("標高 Y(m)"));
    // One format for both coordinate columns (row -1 addresses the whole column): three decimals,
    // from -999.999 to 9999.999.
    spread::NumberFormat f;
    f.decimals = 3;
    f.minValue = -999.999;
    f.maxValue = 9999.999;
    for (int c = 1; c <= 2; ++c) {
        g->setCellType(c, -1, spread::TypeFloat);
        g->setNumberFormat(c, -1, f);
        g->setColWidth(c, 10);
    }
    if (shapes) {
        g->setHeaderText(3, 1, QStringLiteral("形状"));
        g->setCellType(3, -1, spread::TypeStaticText);
        g->setHAlign(3, -1, spread::HAlignCenter);
        g->setColWidth(3, 5);
    }
    // The grid's own Delete key and clipboard keys are switched off; deleting and pasting go
    // through the screen's handlers (deleteClicked, pasteIntoSheet) instead.
    g->setDeleteKeyClears(false);
    g->setClipboardKeys(false);
}

// The pictures of the screen's buttons.
constexpr QStyle::StandardPixmap kScreenPictures[] = {
    QStyle::SP_DialogSaveButton, QStyle::SP_ArrowBack, QStyle::SP_FileDialogDetailedView, QStyle::SP_FileIcon,
    QStyle::SP_ArrowUp, QStyle::SP_BrowserReload, QStyle::SP_FileDialogContentsView, QStyle::SP_FileDialogListView};

} // namespace

// Asks for each listed picture once and drops the result. A new button picture has to be added to
// kScreenPictures as well, or this pass leaves it out.
void LoadScreenPictures(const QWidget& like)
{
    for (const QStyle::StandardPixmap picture : kScreenPictures)
        (void)CommonControl::StandardIcon(like, picture);
}

// The texts the opening shows (flow, tab titles, buttons, check boxes, sheet headers), a line of
// them a part.
constexpr const char16_t* kScreenTexts[] = {
    u"距離 X(m) 標高 Y(m) 形状 0123456789.-+ ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    u"座標入力 のり面指定 <<自動計算開始>> 結果表示 概算工事費結果一覧 中断 閉じる",
    u"地表面 地層線 すべり面 定着地盤 地質 地層名 地層認識 色 配色設定 表示範囲",
    u"挿入 削除 全削除 最後尾削除 コピー 貼り付け 各線のデータをコピー すべり面座標を代入",
    u"データの保存 データ互換 画面印刷 画面切り替え 図形の拡大 元のサイズに戻す マウス入力",
    u"地形図コピー 地形図ファイル出力 単円弧の設定 フローチャート 自動計算 (配置条件)",
};

// LoadScreenTexts checks `part` against kScreenTextParts before it indexes the table, so the two
// counts must agree: a text added to the table needs the constant raised too.
static_assert(std::size(kScreenTexts) == kScreenTextParts);

// Handles one text per call, so that the work can be spread out. Parts count from 0; the first
// number past the table, or a negative one, returns false, which can end a caller's loop.
bool LoadScreenTexts(int part)
{
    if (part < 0 || part >= kScreenTextParts)
        return false;
    // Laid out and painted once off the screen in the screen's font: its font engines, Latin
    // and Japanese, and the pictures of the glyphs.
    QLabel label(QString::fromUtf16(kScreenTexts[part]));
    // No layout sizes this label, so it is fitted to its text first; the picture below takes its
    // size from the label.
    label.resize(label.sizeHint());
    QImage picture(label.size(), QImage::Format_RGB32);
    label.render(&picture);
    return true;
}

void LoadScreenSheet()
{
    // A coordinate sheet as the opening shows it, painted once off the screen: the sheets' font
    // engine, the measures of their headers and the pictures of their digits.
    SpreadGrid sheet;
    setUpCoordinateSheet(&sheet, false);
    // The width is the least width the constructor gives the left column, so the sheet is painted
    // at about the size it has on the screen.
    sheet.resize(px(4365), px(6000));
    QImage picture(sheet.size(), QImage::Format_RGB32);
    sheet.render(&picture);
}

// The two callbacks given to strata_ read SSTab1 and Check2 when they are called, not here, where
// neither control exists yet. They must not run before buildSheetPane has made both.
coordinate_INPUT::coordinate_INPUT(Design& d, section::SectionShell shell, section::StrataPolygons* strataBridge,
                                   QWidget* owner)
    : QWidget(owner, Qt::Window), d_(d), shell_(std::move(shell)),
      strata_(d, strataBridge,
              {[this](int16_t tab) { SSTab1->setCurrentIndex(tab); }, [this] { Check2->setChecked(false); }})
{
    setObjectName(QStringLiteral("coordinate_INPUT"));
    setWindowTitle(section::SectionCaption(QString()));
    setMinimumSize(px(section::kMinWidthTwips), px(section::kMinHeightTwips));
    resize(px(12510), px(8490));

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);
    auto* left = new QWidget(this);
    left->setMinimumWidth(px(4365));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* flow = new QWidget(left);
    flow->setObjectName(QStringLiteral("FlowPane"));
    buildFlowPane(flow);
    leftLayout->addWidget(flow);
    // The sheet pane is built without a parent and adopted here. It and the result pane have the
    // same stretch in the layout, so whichever is visible fills the space under the flow pane.
    sheetPane_ = buildSheetPane();
    sheetPane_->setParent(left);
    leftLayout->addWidget(sheetPane_, 1);
    // The result pane of the automatic design comes with its own part; it takes the sheet
    // pane's place when shown.
    resultPane_ = new QWidget(left);
    resultPane_->setObjectName(QStringLiteral("ResultPane"));
    resultPane_->setLayout(new QVBoxLayout);
    resultPane_->hide();
    leftLayout->addWidget(resultPane_, 1);
    root->addWidget(left);
    root->addWidget(buildDrawColumn(), 1);
}

coordinate_INPUT::~coordinate_INPUT() = default;

// Builds the dark title band with the save and return buttons, the four flow buttons and the two
// tool buttons. The click handlers look up `hooks` at the time of the click, so the hooks can be
// filled after the screen is built; an empty one makes the click do nothing.
void coordinate_INPUT::buildFlowPane(QWidget* flow)
{
    auto* layout = new QVBoxLayout(flow);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* band = new QWidget(flow);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // band would stay in its parent's colour and the white title would be hard to read.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    band->setPalette(pal);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(6, 2, 2, 2);
    auto* title = new QLabel(QStringLiteral("フローチャート"), band);
    title->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    bandLayout->addWidget(title);
    bandLayout->addStretch(1);
    CmdDataSave = pictureButton(band, QStyle::SP_DialogSaveButton, QStringLiteral("データの保存"), QStringLiteral("CmdDataSave"));
    bandLayout->addWidget(CmdDataSave);
    const QString tips[3] = {QStringLiteral("アンカー設定に戻ります"), QStringLiteral("反力体設定に戻ります"),
                             QStringLiteral("概算工事費設定に戻ります")};
    const commands::SettingsScreen screens[3] = {commands::SettingsScreen::Anchor, commands::SettingsScreen::ReactionBody,
                                                 commands::SettingsScreen::Cost};
    for (int i = 0; i < 3; ++i) {
        // The object names run on from 23: the anchor button is Command23, the reaction body
        // Command24 and the cost button Command25.
        ReturnButtons[static_cast<size_t>(i)] =
            pictureButton(band, QStyle::SP_ArrowBack, tips[i], QStringLiteral("Command%1").arg(23 + i));
        bandLayout->addWidget(ReturnButtons[static_cast<size_t>(i)]);
        const commands::SettingsScreen screen = screens[i];
        connect(ReturnButtons[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, screen] {
            // The target is set before closing because closeSequence reads it at its end, after
            // the data and the window's placement have been dealt with.
            ReturnTo = screen;
            CloseScreen();
        });
    }
    layout->addWidget(band);

    const QString captions[4] = {QStringLiteral("座標入力"), QStringLiteral("のり面指定"),
                                 QStringLiteral("自動計算 (配置条件)"), QStringLiteral("概算工事費結果一覧")};
    for (int i = 0; i < 4; ++i) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(12, 0, 12, 0);
        DkFBFlow[static_cast<size_t>(i)] = button(flow, captions[i]);
        DkFBFlow[static_cast<size_t>(i)]->setMinimumHeight(px(480));
        row->addWidget(DkFBFlow[static_cast<size_t>(i)], 1);
        if (i == 2)
            row->addWidget(new QLabel(QStringLiteral("<<自動計算開始>>"), flow));
        layout->addLayout(row);
        connect(DkFBFlow[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
            // The FlowButton hook takes over all four buttons by index. Without it, button 1 still
            // opens the range dialog through its own hook, and the other three do nothing.
            if (hooks.FlowButton)
                hooks.FlowButton(i);
            else if (i == 1 && hooks.OpenRangeDialog)
                hooks.OpenRangeDialog();
        });
    }
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(12, 0, 12, 4);
    DkFBTisouNinshiki = button(flow, QStringLiteral("地層認識"));
    DkFBZuvenFile = button(flow, QStringLiteral("データ互換"));
    tools->addWidget(DkFBTisouNinshiki);
    tools->addWidget(DkFBZuvenFile);
    layout->addLayout(tools);
    layout->addStretch(1);
    // The height is fixed so that the sheet pane below gets the rest, but never less than the
    // contents ask for: with a large font the size hint wins over the 3735 twips.
    flow->setFixedHeight(std::max(px(3735), flow->sizeHint().height()));

    connect(DkFBTisouNinshiki, &QPushButton::clicked, this, [this] {
        // The engineer's own recognition: the layers are recognised anew at the view's lower
        // edge, each taking the soil of the ground it holds.
        RecogniseStrataAnew(-1);
        // The result of the recognition is not looked at, so the table is brought up to date after
        // a refusal too. The row count is set first, as the filling needs the rows to be there.
        SetTisouRows(TisouRowCount);
        FillTisouRows();
    });
    connect(DkFBZuvenFile, &QPushButton::clicked, this, [this] {
        if (hooks.DataExchange)
            hooks.DataExchange();
    });
    connect(CmdDataSave, &QToolButton::clicked, this, [this] {
        section::SaveSectionData(d_, shell_);
        setCaption();
    });
}

// Returns the pane without a parent; the constructor puts it into the left column. The coordinate
// sheets are numbered differently from the tabs: tab 1 holds sheet 3, tab 2 sheet 1 and tab 3
// sheet 2.
QWidget* coordinate_INPUT::buildSheetPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("SheetPane"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    SSTab1 = new QTabWidget(pane);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Tab → sheet: 地表面 0, 地層線 3, すべり面 1, 定着地盤 2. The ground's page, shown at the
    // opening, is made now; the others when first needed (MakePage).
    const QString titles[5] = {QStringLiteral("地表面"), QStringLiteral("地層線"), QStringLiteral("すべり面"),
                               QStringLiteral("定着地盤"), QStringLiteral("地質")};
    for (std::size_t tab = 0; tab < pages_.size(); ++tab) {
        pages_[tab] = new QWidget;
        // Page 0 gets its layout straight from buildCoordinateTab, and a widget can have just one.
        // The other pages get an empty holder layout that MakePage fills later, and the event
        // filter that notices when they are first shown.
        if (tab != 0) {
            auto* holder = new QVBoxLayout(pages_[tab]);
            holder->setContentsMargins(0, 0, 0, 0);
            pages_[tab]->installEventFilter(this);
        }
        SSTab1->addTab(pages_[tab], titles[tab]);
    }
    // The strata line's choice lives on its page's head, but the screen reads it from the start.
    CmbTisouNo = new QComboBox(pages_[static_cast<std::size_t>(SheetPage::StrataLine)]);
    CmbTisouNo->setObjectName(QStringLiteral("CmbTisouNo"));
    // The items are in line order, so item i is line FirstStratum + i.
    for (int16_t line = section::SectionLine::FirstStratum; line <= section::SectionLine::LastStratum; ++line)
        CmbTisouNo->addItem(section::LineLabel(line));
    int32_t rows = 10;
    CommonControl::SetComboDropRows(*CmbTisouNo, rows);
    // Connected after the items are in: the first item added moves the index from -1 to 0, which
    // would otherwise call strataComboChanged while the screen is half built. SSTab1 is connected
    // after its tabs for the same reason.
    connect(CmbTisouNo, &QComboBox::currentIndexChanged, this, &coordinate_INPUT::strataComboChanged);
    buildCoordinateTab(pages_[0], 0, false);
    // Marked by hand because this page does not come from MakePage, which would otherwise take it
    // for one still to be made.
    pageMade_[0] = true;
    layout->addWidget(SSTab1, 1);
    auto* strip = new QHBoxLayout;
    Check2 = new QCheckBox(QStringLiteral("マウス入力"), pane);
    CmdAllDelete = button(pane, QStringLiteral("全削除"), QStringLiteral("座標データをすべて削除"));
    CmdReplace[0] = button(pane, QStringLiteral("結果表示"), QStringLiteral("画面切り替え"));
    strip->addWidget(Check2);
    strip->addStretch(1);
    strip->addWidget(CmdAllDelete);
    strip->addWidget(CmdReplace[0]);
    layout->addLayout(strip);
    connect(SSTab1, &QTabWidget::currentChanged, this, &coordinate_INPUT::tabChanged);
    connect(CmdAllDelete, &QPushButton::clicked, this, &coordinate_INPUT::allDeleteClicked);
    // The hint label is made later, by buildDrawColumn, hence the test for null.
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) {
        if (LblShiftZahyou1)
            LblShiftZahyou1->setVisible(on);
        if (hooks.MouseInputChanged)
            hooks.MouseInputChanged(on);
    });
    connect(CmdReplace[0], &QPushButton::clicked, this, [this] {
        if (hooks.ReplacePane)
            hooks.ReplacePane(0);
    });

    // One menu serves the four coordinate sheets: its actions work on currentSheet() at the time
    // of the click. Insert and delete pass true from here and false from the buttons under a
    // sheet, so the handlers can tell the two apart.
    CoordSpreadPopup = new QMenu(this);
    CoordSpreadPopup->addAction(QStringLiteral("コピー"), this, [this] { currentSheet()->copySelection(); });
    CoordSpreadPopup->addAction(QStringLiteral("貼り付け"), this, &coordinate_INPUT::pasteIntoSheet);
    CoordSpreadPopup->addSeparator();
    CoordSpreadPopup->addAction(QStringLiteral("挿入"), this, [this] { insertClicked(true); });
    CoordSpreadPopup->addAction(QStringLiteral("削除"), this, [this] { deleteClicked(true); });
    return pane;
}

// Builds one coordinate sheet with its note and buttons on `page`. `sheet` is the sheet number (0
// ground, 1 slip surface, 2 anchorage ground, 3 strata line), not the tab number. It indexes
// vaSpread3 and lineNotes_ and decides the extra controls: the line choice above sheet 3, and one
// or two buttons below sheets 0, 1 and 2.
void coordinate_INPUT::buildCoordinateTab(QWidget* page, int sheet, bool shapes)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    if (sheet == 3) {
        auto* head = new QHBoxLayout;
        // The combo box was made as a child of the bare tab page. Adding this row to the page's
        // layout below moves it onto the new content widget, where it keeps its items and its
        // chosen line.
        head->addWidget(CmbTisouNo);
        auto* notes = new QVBoxLayout;
        for (const QString& t : {QStringLiteral("地層の境界線を入力します。"), QStringLiteral("地層を囲んではいけません。")}) {
            auto* l = new QLabel(t, page);
            l->setStyleSheet(QStringLiteral("color: red;"));
            notes->addWidget(l);
        }
        head->addLayout(notes, 1);
        layout->addLayout(head);
    }
    auto* grid = new SpreadGrid(page);
    grid->setObjectName(QStringLiteral("vaSpread3_%1").arg(sheet));
    // The sheet's name in the messages of its cells: its line (the strata sheet's follows the
    // line chosen, SetZahyouSheet).
    grid->setAccessibleName(section::LineLabel(lineOfSheet(sheet)));
    // Filling this slot is what ends the making on demand: CoordinateSheets::operator[] calls
    // MakePage just while the slot is null.
    vaSpread3.grids_[static_cast<size_t>(sheet)] = grid;
    setUpCoordinateSheet(grid, shapes);
    layout->addWidget(grid, 1);
    {
        auto* note = new QLabel(page);
        note->setObjectName(QStringLiteral("LblLineNote_%1").arg(sheet));
        note->setStyleSheet(QStringLiteral("color: red;"));
        note->setWordWrap(true);
        // It wraps within the pane's width and never widens the pane: the sheet's buttons stay
        // where they are whatever it says.
        note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        note->setFocusPolicy(Qt::NoFocus);
        note->hide();
        lineNotes_[static_cast<size_t>(sheet)] = note;
        layout->addWidget(note);
    }
    connectSheet(sheet);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    auto* ins = button(page, QStringLiteral("挿入"), QStringLiteral("座標データを挿入"));
    auto* del = button(page, QStringLiteral("削除"), QStringLiteral("座標データを削除"));
    auto* last = button(page, QStringLiteral("最後尾削除"), QStringLiteral("最後の座標データを削除"));
    auto* copy = button(page, QStringLiteral("コピー"), QStringLiteral("各線のデータをコピー"));
    for (QPushButton* b : {ins, del, last, copy})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(ins, &QPushButton::clicked, this, [this] { insertClicked(false); });
    connect(del, &QPushButton::clicked, this, [this] { deleteClicked(false); });
    connect(last, &QPushButton::clicked, this, &coordinate_INPUT::deleteLastClicked);
    connect(copy, &QPushButton::clicked, this, &coordinate_INPUT::copyLineClicked);

    auto* extra = new QHBoxLayout;
    if (sheet == 0) {
        auto* table = pictureButton(page, QStyle::SP_FileDialogDetailedView, QString(), QStringLiteral("CmdZahyou"));
        auto* word = pictureButton(page, QStyle::SP_FileIcon, QString(), QStringLiteral("CmdZahyouWord"));
        extra->addWidget(table);
        extra->addWidget(word);
        // The hook's argument tells the two buttons apart: 0 for the first, 1 for the second.
        connect(table, &QToolButton::clicked, this, [this] { if (hooks.CoordinateTables) hooks.CoordinateTables(0); });
        connect(word, &QToolButton::clicked, this, [this] { if (hooks.CoordinateTables) hooks.CoordinateTables(1); });
    } else if (sheet == 1) {
        CmdTanenko.control_ = button(page, QStringLiteral("単円弧の設定"));
        extra->addWidget(CmdTanenko.control_);
        connect(CmdTanenko.control_, &QPushButton::clicked, this, [this] {
            if (hooks.OpenCircleSlip)
                hooks.OpenCircleSlip();
        });
    } else if (sheet == 2) {
        CmbSuberiToTeityaku.control_ = button(page, QStringLiteral("すべり面座標を代入"));
        extra->addWidget(CmbSuberiToTeityaku.control_);
        connect(CmbSuberiToTeityaku.control_, &QPushButton::clicked, this, &coordinate_INPUT::suberiToTeityakuClicked);
    }
    extra->addStretch(1);
    layout->addLayout(extra);
}

// Builds the strata table and its colour button. The table starts without rows; the format calls
// use row -1, the whole column, so rows added later get the combo box and the static colour cell
// too.
void coordinate_INPUT::buildStrataTab(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* table = new SpreadGrid(page);
    SpdTisou.control_ = table;
    table->setObjectName(QStringLiteral("SpdTisou"));
    CommonControl::SetSpreadStyle(*table);
    table->setMaxCols(4);
    table->setMaxRows(0);
    table->setHeaderText(1, 1, QStringLiteral("No."));
    table->setHeaderText(2, 1, QStringLiteral("地層名"));
    table->setHeaderText(3, 1, QStringLiteral("地質"));
    table->setHeaderText(4, 1, QStringLiteral("色"));
    table->setColWidth(1, 4);
    table->setColWidth(2, 12);
    table->setColWidth(3, 8);
    table->setColWidth(4, 4);
    table->setRowHeadersShown(false);
    QStringList soils;
    // The names are added in code order, so the position in the list is the soil code: entry 0 is
    // code 0 and entry 3 is code 3. Keep this order when the list changes.
    for (int16_t k = 0; k <= 10; ++k)
        soils << basZahyou::GetTisituName(k);
    table->setCellType(3, -1, spread::TypeComboBox);
    table->setComboItems(3, -1, soils);
    table->setCellType(4, -1, spread::TypeStaticText);
    layout->addWidget(table, 1);
    auto* row = new QHBoxLayout;
    CmdChangeColor.control_ = button(page, QStringLiteral("配色設定"));
    row->addStretch(1);
    row->addWidget(CmdChangeColor.control_);
    layout->addLayout(row);
    connect(table, &SpreadGrid::changed, this, &coordinate_INPUT::strataCellChanged);
    connect(table, &SpreadGrid::clicked, this, &coordinate_INPUT::strataCellClicked);
    connect(CmdChangeColor.control_, &QPushButton::clicked, this, &coordinate_INPUT::changeColorClicked);
}

// Makes the contents of a tab page once; later calls return at the test. It is reached from three
// sides: the page being shown, a sheet asked for through vaSpread3, and the timer after the first
// paint.
void coordinate_INPUT::MakePage(SheetPage page)
{
    const auto tab = static_cast<std::size_t>(page);
    if (tab >= pages_.size() || pageMade_[tab])
        return;
    // Set before the building starts, so that a call coming back here while the controls are being
    // made returns at once instead of building the page twice.
    pageMade_[tab] = true;
    // The page's controls on a widget of their own in the page, shown with it.
    QWidget* holder = pages_[tab];
    auto* content = new QWidget(holder);
    switch (page) {
    case SheetPage::StrataLine: buildCoordinateTab(content, 3, false); break;
    case SheetPage::Slip: buildCoordinateTab(content, 1, true); break;
    case SheetPage::Anchorage: buildCoordinateTab(content, 2, true); break;
    case SheetPage::Strata: buildStrataTab(content); break;
    // Not reached in practice, as buildSheetPane marks the ground's page as made.
    case SheetPage::Ground: break;
    }
    holder->layout()->addWidget(content);
    // A child added to a parent that is already visible stays hidden until it is shown itself;
    // this matters when the page is made while its tab is open.
    content->show();
    if (page == SheetPage::Strata && strataLoadPending_) {
        // The state the last load gave the table.
        strataLoadPending_ = false;
        // The same steps in the same order as Form_Load takes when the table exists already: lock
        // column 1, no rows, then fill. A change to one place belongs in the other.
        SpdTisou->setLock(1, -1, true);
        SetTisouRows(0);
        FillTisouRows();
    }
}

// Asks without making anything, unlike access through vaSpread3. Form_Load uses it to leave the
// strata table alone until its page exists.
bool coordinate_INPUT::IsPageMade(SheetPage page) const
{
    const auto tab = static_cast<std::size_t>(page);
    return tab < pageMade_.size() && pageMade_[tab];
}

// The ground's page is left out because it is made with the pane. Pages already made by then
// return at once from MakePage.
void coordinate_INPUT::makeRemainingPages()
{
    for (const SheetPage page : {SheetPage::StrataLine, SheetPage::Slip, SheetPage::Anchorage, SheetPage::Strata})
        MakePage(page);
}

// Watches the tab pages other than the first. The page is filled before it handles its own Show
// event, so it never appears empty; the event itself is passed on.
bool coordinate_INPUT::eventFilter(QObject* watched, QEvent* e)
{
    // A page shown (its tab chosen) is made first.
    if (e->type() == QEvent::Show)
        for (std::size_t tab = 1; tab < pages_.size(); ++tab)
            if (watched == pages_[tab])
                MakePage(static_cast<SheetPage>(tab));
    return QWidget::eventFilter(watched, e);
}

// Reading a sheet can build its page: a null slot calls MakePage, and buildCoordinateTab then
// fills the slot. For example, sheet 3 asks for the strata line page, which is tab 1. A number
// beyond the sheets skips this and makes at() throw.
SpreadGrid* CoordinateSheets::operator[](std::size_t sheet) const
{
    if (sheet < grids_.size() && !grids_[sheet]) {
        // Sheet → page: 0 ground, 1 slip surface, 2 anchorage ground, 3 strata line.
        const SheetPage pages[4] = {SheetPage::Ground, SheetPage::Slip, SheetPage::Anchorage, SheetPage::StrataLine};
        screen_->MakePage(pages[sheet]);
    }
    return grids_.at(sheet);
}

// Loops over the sheets read the array directly and would meet null pointers for pages not made
// yet, so every sheet is fetched through operator[] first. Starting such a loop therefore builds
// all the coordinate pages.
SpreadGrid* const* CoordinateSheets::begin() const
{
    for (std::size_t sheet = 0; sheet < grids_.size(); ++sheet)
        (void)(*this)[sheet];
    return grids_.data();
}

// Builds the right side: the white area for the section view and, under it, the strip with the
// position label, the progress bar, the view commands and the close button.
QWidget* coordinate_INPUT::buildDrawColumn()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // The place of the section view: the program puts the view's widget into this container.
    drawArea_ = new QWidget(column);
    drawArea_->setObjectName(QStringLiteral("vsDraw1"));
    drawArea_->setAutoFillBackground(true);
    QPalette pal = drawArea_->palette();
    pal.setColor(QPalette::Window, Qt::white);
    drawArea_->setPalette(pal);
    auto* drawLayout = new QVBoxLayout(drawArea_);
    drawLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(drawArea_, 1);
    // The hint is a child of the drawing area but in no layout, so it floats over the top left
    // corner and takes no room from the view. For that reason it is placed and sized by hand.
    LblShiftZahyou1 = new QLabel(QStringLiteral("Shiftキーを押しながらクリックすると一番近い点を取得します"), drawArea_);
    LblShiftZahyou1->setObjectName(QStringLiteral("LblShiftZahyou1"));
    LblShiftZahyou1->move(4, 4);
    LblShiftZahyou1->adjustSize();
    LblShiftZahyou1->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
    LblShiftZahyou1->hide();

    auto* strip = new QWidget(column);
    // At least 30 pixels, however few pixels 540 twips come to on the display.
    strip->setFixedHeight(std::max(px(540), 30));
    auto* s = new QHBoxLayout(strip);
    s->setContentsMargins(2, 2, 2, 2);
    Label_ShowXY = new QLabel(strip);
    Label_ShowXY->setObjectName(QStringLiteral("Label_ShowXY"));
    Label_ShowXY->setMinimumWidth(px(2400));
    s->addWidget(Label_ShowXY);
    ProgressBar1 = new QProgressBar(strip);
    ProgressBar1->setVisible(false);
    s->addWidget(ProgressBar1, 1);
    // Kept out of viewStrip_ on purpose: the widgets in that list are disabled during a
    // calculation, when this button has to stay usable.
    QuitCalcButton = button(strip, QStringLiteral("中断"));
    QuitCalcButton->setVisible(false);
    s->addWidget(QuitCalcButton);
    s->addStretch(1);
    auto* copy = button(strip, QStringLiteral("コピー"));
    copy->setObjectName(QStringLiteral("CmdTikeiCopy"));
    auto* viewPopup = new QMenu(copy);
    viewPopup->setObjectName(QStringLiteral("ViewPopup"));
    const QString items[3] = {QStringLiteral("地形図コピー"), QStringLiteral("地形図ファイル出力"), QStringLiteral("画面印刷")};
    // The menu sends commands 0 to 2 through ViewCommand and the three picture buttons below send
    // 3 to 5. closeSequence also sends 4, the command of the 「元のサイズに戻す」 button, so the numbers
    // must stay in step.
    for (int i = 0; i < 3; ++i)
        viewPopup->addAction(items[i], this, [this, i] { if (hooks.ViewCommand) hooks.ViewCommand(i); });
    copy->setMenu(viewPopup);
    s->addWidget(copy);
    viewStrip_.push_back(copy);
    const std::pair<QStyle::StandardPixmap, QString> views[3] = {
        {QStyle::SP_ArrowUp, QStringLiteral("図形の拡大")},
        {QStyle::SP_BrowserReload, QStringLiteral("元のサイズに戻す")},
        {QStyle::SP_FileDialogContentsView, QStringLiteral("表示範囲")}};
    const char* names[3] = {"CmdZoom", "Command29", "CmdScaleRange"};
    for (int i = 0; i < 3; ++i) {
        auto* b = pictureButton(strip, views[i].first, views[i].second, QString::fromLatin1(names[i]));
        s->addWidget(b);
        viewStrip_.push_back(b);
        connect(b, &QToolButton::clicked, this, [this, i] { if (hooks.ViewCommand) hooks.ViewCommand(3 + i); });
    }
    ChkDrawAshiba = new QCheckBox(strip);
    ChkDrawAshiba->setObjectName(QStringLiteral("ChkDrawAshiba"));
    ChkDrawAshiba->setToolTip(QStringLiteral("足場の描画を行う"));
    ChkDrawAshiba->setIcon(CommonControl::StandardIcon(*strip, QStyle::SP_FileDialogListView));
    s->addWidget(ChkDrawAshiba);
    viewStrip_.push_back(ChkDrawAshiba);
    CmdClose = button(strip, QStringLiteral("閉じる"));
    s->addWidget(CmdClose);
    layout->addWidget(strip);
    connect(CmdClose, &QPushButton::clicked, this, &coordinate_INPUT::CloseScreen);
    connect(QuitCalcButton, &QPushButton::clicked, this, [this] { if (hooks.QuitCalc) hooks.QuitCalc(); });
    connect(ChkDrawAshiba, &QCheckBox::toggled, this, [this] {
        // Form_Load ticks or unticks this box itself, and FormLoading is -1 while it does; the
        // test keeps the result from being redrawn in the middle of a load.
        if (FormLoading != -1 && hooks.ReDrawKekka)
            hooks.ReDrawKekka();
    });
    return column;
}

// ---- load, caption, close ----------------------------------------------------------------------

void coordinate_INPUT::Form_Load()
{
    // Brings the screen to its opening state for the current design: window placement, first tab,
    // empty strata table, mouse input off, working copies of the slope ranges, then one redraw.
    // FormLoading is -1 from near the start until after that redraw, so handlers can tell these
    // changes from the engineer's.
    TisouRowCount = 0;
    // A first load has no typed rows to report. On a reload the engineer is told before
    // forgetTypedAhead runs and the sheets are set anew.
    if (loaded_)
        TellDroppedUntakenRows(section::RowsDropped::Reloaded);
    forgetTypedAhead();
    AfterCalc = 0;
    FormLoading = -1;
    const section::SectionPlacement place = shell_.placement ? shell_.placement() : section::SectionPlacement{};
    // A maximised window keeps the size it had; its width and height are not applied. The state
    // codes are 2 maximised, 1 minimised and anything else normal, as windowStateCode gives them
    // back.
    if (place.State != 2)
        resize(px(place.Width), px(place.Height));
    setWindowState(place.State == 2 ? Qt::WindowMaximized : (place.State == 1 ? Qt::WindowMinimized : Qt::WindowNoState));
    ClickFlag = -1;
    d_.NoriPickTop = 0;
    d_.NoriPickBottom = 0;
    // The signals are blocked so that tabChanged does not run while the load is half done. The
    // strata line's combo box below is treated the same way.
    SSTab1->blockSignals(true);
    SSTab1->setCurrentIndex(0);
    SSTab1->blockSignals(false);
    // The strata table takes its state when its page is made, if it is not made yet.
    strataLoadPending_ = !IsPageMade(SheetPage::Strata);
    // When the strata page is not made yet, the three steps for its table (lock, rows, fill) are
    // skipped here and MakePage does them, because strataLoadPending_ is set.
    if (!strataLoadPending_)
        SpdTisou->setLock(1, -1, true);
    sheetPane_->show();
    resultPane_->hide();
    if (!strataLoadPending_)
        SetTisouRows(0);
    CmbTisouNo->blockSignals(true);
    CmbTisouNo->setCurrentIndex(0);
    CmbTisouNo->blockSignals(false);
    Check2->setChecked(false);
    // Unticking the box hides the hint through its toggled handler, but an already unticked box
    // sends no signal, so it is hidden here as well.
    LblShiftZahyou1->hide();
    // One switch decides both: the scaffold box is shown and ticked, or hidden and unticked.
    const bool ashiba = sectionview::ScaffoldSwitchOnOpening(d_) == -1;
    ChkDrawAshiba->setVisible(ashiba);
    ChkDrawAshiba->setChecked(ashiba);
    setCaption();
    if (!strataLoadPending_)
        FillTisouRows();
    if (hooks.FitView)
        hooks.FitView();
    SetZahyouSheet();
    // The working ranges start from the committed ones.
    for (size_t s = 0; s < 10; ++s) {
        // The ranges are copied field by field, ten of them, so changes to the working set do not
        // touch the committed one until they are taken over. A field added to NorimenRange that
        // the working set needs must be added here too.
        NorimenRange& w = d_.NorimenRangesWork[s];
        const NorimenRange& c = d_.NorimenRanges[s];
        w.TopIndex = c.TopIndex;
        w.BottomIndex = c.BottomIndex;
        // The indices in use run from 1 to 4; element 0 is not copied.
        for (int k = 1; k <= 4; ++k)
            w.HaitiValue[static_cast<size_t>(k)] = c.HaitiValue[static_cast<size_t>(k)];
        w.HaitiType = c.HaitiType;
        w.JyogaiFlag = c.JyogaiFlag;
        w.JyogaiTop = c.JyogaiTop;
        w.JyogaiBottom = c.JyogaiBottom;
        w.YuukouNorinaga = c.YuukouNorinaga;
        w.LineType = c.LineType;
        w.Memo = c.Memo;
    }
    ALL_Redraw();
    FormLoading = 0;
    // From now on Form_Load counts as a reload; closeEvent clears the flag again.
    loaded_ = true;
}

void coordinate_INPUT::setCaption()
{
    setWindowTitle(section::SectionCaption(shell_.CurrentFilePath ? shell_.CurrentFilePath() : QString()));
}

int16_t coordinate_INPUT::windowStateCode() const
{
    if (isMaximized())
        return 2;
    if (isMinimized())
        return 1;
    return 0;
}

// The common end of CloseScreen and closeEvent, run after the question about typed rows is
// settled. The order is: section data, view back to its original size, window placement, and last
// the settings screen to return to, so that screen opens when this one is finished.
void coordinate_INPUT::closeSequence()
{
    section::CloseSectionData(d_, shell_);
    ZoomCount = 0;
    if (hooks.ViewCommand)
        hooks.ViewCommand(4);
    if (shell_.setPlacement) {
        section::SectionPlacement place;
        place.State = windowStateCode();
        // For a maximised or minimised window the normal geometry is stored, so that the size kept
        // is the one the window goes back to. It is stored in twips, which Form_Load converts back
        // with px.
        const QRect g = isMaximized() || isMinimized() ? normalGeometry() : geometry();
        place.Height = toTwips(g.height());
        place.Width = toTwips(g.width());
        shell_.setPlacement(place);
    }
    // Copied and cleared before the call, so that a target is used once: whatever the call sets
    // off, a later close does not go back to the old screen.
    const std::optional<commands::SettingsScreen> target = ReturnTo;
    ReturnTo.reset();
    if (target && shell_.cmdCommon_Click)
        shell_.cmdCommon_Click(*target);
}

// Closes by hiding, not through close(), so closeEvent does not run and the question about typed
// rows is not asked twice. Does nothing while FormBusy is -1.
void coordinate_INPUT::CloseScreen()
{
    if (FormBusy == -1)
        return;
    if (!GoOnWithoutUntakenRows(commands::TypedRowsRoad::Close)) {
        // The engineer stays on the screen: a return button's target is forgotten.
        ReturnTo.reset();
        return;
    }
    DropUntakenRows();
    hide();
    closeSequence();
    emit closed();
}

void coordinate_INPUT::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open, so the close box has no effect while a calculation
    // is running.
    if (FormBusy == -1) {
        e->ignore();
        return;
    }
    // The close box asks about the rows typed and not taken into their lines (the program's own
    // closes have asked or told before).
    if (!GoOnWithoutUntakenRows(commands::TypedRowsRoad::Close)) {
        e->ignore();
        return;
    }
    DropUntakenRows();
    e->accept();
    closeSequence();
    loaded_ = false;
    emit closed();
}

void coordinate_INPUT::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    setCaption();
}

bool coordinate_INPUT::event(QEvent* e)
{
    // The file path may have changed while another window was active, so the caption is read again
    // on activation, as it is on showing.
    if (e->type() == QEvent::WindowActivate)
        setCaption();
    // The flag makes this happen at the first paint alone. The paint itself is done by
    // QWidget::event below, so the opening is on the screen before the remaining pages cost time.
    if (e->type() == QEvent::Paint && !pagesQueued_) {
        // After the first paint: the pages not made yet, between events.
        pagesQueued_ = true;
        // `this` is the timer's context: if the screen is destroyed before the time is up, the
        // call is dropped.
        QTimer::singleShot(kPagesAfterPaintMs, this, [this] { makeRemainingPages(); });
    }
    return QWidget::event(e);
}

// The flag and the busy state run opposite ways: 0 disables the controls and sets FormBusy to -1,
// anything else enables them and sets it to 0. FormBusy at -1 is what CloseScreen and closeEvent
// test.
void coordinate_INPUT::Form_EnabledCtrl(int16_t flag)
{
    FormBusy = flag == 0 ? int16_t(-1) : int16_t(0);
    const bool on = flag != 0;
    // Every control that could start another step; "中断", the progress bar and the drawing
    // stay as they are.
    for (QPushButton* b : DkFBFlow)
        b->setEnabled(on);
    DkFBTisouNinshiki->setEnabled(on);
    DkFBZuvenFile->setEnabled(on);
    CmdDataSave->setEnabled(on);
    for (QToolButton* b : ReturnButtons)
        b->setEnabled(on);
    sheetPane_->setEnabled(on);
    resultPane_->setEnabled(on);
    for (QWidget* w : viewStrip_)
        w->setEnabled(on);
    CmdClose->setEnabled(on);
    if (hooks.BusyChanged)
        hooks.BusyChanged(!on);
}

// As in Form_EnabledCtrl, 0 means busy. This one also shows the wait cursor and disables the
// drawing area, but leaves the flow, tool, save and return buttons as they are.
void coordinate_INPUT::SetBusyMode(int16_t flag)
{
    const bool busy = flag == 0;
    FormBusy = busy ? int16_t(-1) : int16_t(0);
    SetPanesEnabled(busy ? int16_t(0) : int16_t(-1));
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// Does not touch FormBusy; a caller that also wants closing blocked goes through SetBusyMode.
void coordinate_INPUT::SetPanesEnabled(int16_t enabled)
{
    const bool on = enabled != 0;
    resultPane_->setEnabled(on);
    for (QWidget* w : viewStrip_)
        w->setEnabled(on);
    CmdClose->setEnabled(on);
    sheetPane_->setEnabled(on);
    drawArea_->setEnabled(on);
}

void coordinate_INPUT::SetProgressBarVisible(int16_t bVisible)
{
    // The argument doubles as the busy state, and the closing code compares with exactly -1: pass
    // -1 to show the bar, not 1. Hiding it with 0 ends the busy state as well.
    FormBusy = bVisible;
    const bool on = bVisible != 0;
    ProgressBar1->setVisible(on);
    QuitCalcButton->setVisible(on);
    Label_ShowXY->setVisible(!on);
}

// The sheet pane and the result pane are exchanged: one is shown exactly when the other is hidden.
// The Shift hint belongs to mouse input on the sheets, so it needs both the sheet pane and the
// ticked box.
void coordinate_INPUT::SetZahyouPaneVisible(int16_t bVisible)
{
    const bool on = bVisible != 0;
    sheetPane_->setVisible(on);
    resultPane_->setVisible(!on);
    LblShiftZahyou1->setVisible(on && Check2->isChecked());
}

// Asks whether the pane would be visible if the screen were, so the answer is right even while the
// screen itself is hidden.
int16_t coordinate_INPUT::IsZahyouPaneVisible() const { return sheetPane_->isVisibleTo(this) ? int16_t(-1) : int16_t(0); }

void coordinate_INPUT::ALL_Redraw() { redrawIfHooked(); }

// Const, so that const members can ask for a redraw too. With no hook set nothing is drawn, which
// lets the screen run without a view.
void coordinate_INPUT::redrawIfHooked() const
{
    if (hooks.ALL_Redraw)
        hooks.ALL_Redraw();
}

// This and the two methods after it pass the call on to the automatic design's hooks; while a hook
// is empty the call has no effect.
void coordinate_INPUT::ClearKekkaList()
{
    if (hooks.ClearKekkaList)
        hooks.ClearKekkaList();
}

void coordinate_INPUT::ShowKekkaList()
{
    if (hooks.ShowKekkaList)
        hooks.ShowKekkaList();
}

void coordinate_INPUT::ShowAdoptedResult()
{
    if (hooks.ShowAdoptedResult)
        hooks.ShowAdoptedResult();
}

} // namespace sectionui
