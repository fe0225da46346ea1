/*
 * Shows the comparison list in a dialog and passes what the user does to form_, the HikakuForm
 * behind the grid, the ticks and the title. ShowHikakuReport prepares the data; the constructor
 * then builds the widgets, loads form_, copies its grid into the window with fillGrid and connects
 * the signals last. Afterwards a tick goes through onTick to form_.SetTick, whose answer decides
 * what the box shows, and the Excel button hands form_ to the caller's workbook function.
 */
#include "results/ui/frmhikakureport.h"

#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "results/kekkaform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace resultsui {

namespace {

// The folder is joined on without a separator, so appPath() has to end in one.
QString helpFolder() { return appfolder::appPath() + QStringLiteral("Help/hikaku/"); }

// Column widths of the grid in characters.
constexpr double kWidths[] = {4.5, 4.5, 5.0, 6.0, 6.0, 7.5, 14.0, 12.0, 14.0, 8.0, 8.5, 8.0, 8.5, 8.0, 8.0, 8.5};

} // namespace

// The window keeps a reference to the design and the caller's pointer, so both must outlive it.
// With a null pointer webPageValue_ points at the window's own member, which lets ShowHelpPage
// write through it without a check.
frmHikakuReport::frmHikakuReport(Design& d, WorkbookOutput workbook, int16_t* webPageValue, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      d_(d), workbook_(std::move(workbook)), webPageValue_(webPageValue ? webPageValue : &ownWebPageValue_)
{
    setWindowTitle(QStringLiteral("比較表作成"));
    auto* top = new QVBoxLayout(this);

    auto* titleRow = new QHBoxLayout;
    auto* label4 = new QLabel(QStringLiteral("タイトル"), this);
    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("imTTitle"));
    title_->setMinimumWidth(420);
    han_ = new QLabel(this);
    han_->setObjectName(QStringLiteral("LblHanryokutai"));
    titleRow->addWidget(label4);
    titleRow->addWidget(title_, 1);
    titleRow->addSpacing(24);
    titleRow->addWidget(han_);
    titleRow->addStretch();
    top->addLayout(titleRow);

    spread_ = new SpreadGrid(this);
    spread_->setObjectName(QStringLiteral("SpreadBaseList"));
    top->addWidget(spread_, 1);

    auto* lower = new QHBoxLayout;
    auto* notes = new QVBoxLayout;
    const char* texts[] = {"※ 選択は複数チェックできます。", "※ チェックの上から順に1案、2案　・・・　と出力します。",
                           "※ 選択状態は保存されません。"};
    for (const char* t : texts) {
        auto* l = new QLabel(QString::fromUtf8(t), this);
        l->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0);"));
        notes->addWidget(l);
    }
    excel_ = new QPushButton(QStringLiteral("Excel出力"), this);
    excel_->setObjectName(QStringLiteral("CmdExcel"));
    excel_->setAutoDefault(false);
    notes->addSpacing(8);
    notes->addWidget(excel_, 0, Qt::AlignLeft);
    notes->addStretch();
    lower->addLayout(notes);

    auto* help = new QVBoxLayout;
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("WebBrowser1"));
    browser_->setOpenLinks(false);
    browser_->setMinimumHeight(170);
    internet_ = new QCheckBox(QStringLiteral("Webページへの参照を有効にする"), this);
    internet_->setObjectName(QStringLiteral("ChkInternet"));
    help->addWidget(browser_, 1);
    help->addWidget(internet_);
    lower->addLayout(help, 1);
    top->addLayout(lower);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    close_ = new QPushButton(QStringLiteral("閉じる"), this);
    close_->setObjectName(QStringLiteral("CmdClose"));
    close_->setAutoDefault(false);
    buttons->addWidget(close_);
    top->addLayout(buttons);

    // Form_Load.
    // The box opens unticked whatever was stored: a ticked box would promise a page that is
    // not part of this program.
    internet_->setChecked(false);
    ShowHelpPage();
    CommonControl::SetSpreadStyle(*spread_);
    // Loading comes before the grid, the caption and the title, which are read from what it leaves
    // in form_.
    form_.Load(d_);
    fillGrid();
    han_->setText(form_.HanryokutaiCaption);
    title_->setText(form_.TitleText);

    // Connected after the title was set above, so filling the box at load does not come back as an
    // edit.
    connect(title_, &QLineEdit::textChanged, this, [this](const QString& t) { form_.SetTitle(d_, t); });
    // clicked comes from the user and not from setChecked, so taking the tick back below does not
    // run this handler again.
    connect(internet_, &QCheckBox::clicked, this, [this] {
        if (internet_->isChecked()) {
            // There is no web page to refer to: say so and keep the program's own page.
            msg::MsgBox(results::NoComparisonPageMessage(), msg::vbOKOnly + msg::vbInformation);
            internet_->setChecked(false);
        }
        ShowHelpPage();
    });
    connect(spread_, &SpreadGrid::buttonClicked, this, &frmHikakuReport::onTick);
    connect(excel_, &QPushButton::clicked, this, [this] { CmdExcel_Click(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // As wide as the grid's columns, within the screen.
    int wide = spread_->verticalHeader()->sizeHint().width() + spread_->verticalScrollBar()->sizeHint().width() + 8;
    // The grid's own calls count columns from 1 while Qt's columnWidth counts from 0, hence c - 1.
    for (int c = 1; c <= results::hcol::kColumns; ++c)
        if (!spread_->isColHidden(c))
            wide += spread_->columnWidth(c - 1);
    const QMargins m = top->contentsMargins();
    // The width is held between 1240 and 1350 pixels: a grid needing 1100 opens at 1240, one
    // needing 1500 at 1350.
    resize(std::clamp(wide + m.left() + m.right(), 1240, 1366 - 16), 660);
}

void frmHikakuReport::fillGrid()
{
    using namespace results;
    const ResultGrid& g = form_.SpreadBaseList;
    SpreadGrid& s = *spread_;
    s.setMaxCols(hcol::kColumns);
    s.setColHeaderRows(2);
    s.setRowHeaderDisplay(spread::DisplayNumbers);
    for (int c = 1; c <= hcol::kColumns; ++c) {
        s.setColWidth(c, kWidths[c - 1]);
        s.setColHidden(c, g.columnHidden(c));
        s.setHeaderText(c, 1, g.header(1, c));
        s.setHeaderText(c, 2, g.header(2, c));
        // The last two numbers are columns and rows: 1, 2 joins the two header lines of one
        // column, while 2, 1 further down joins a cost column with the one to its right.
        if (c < hcol::AncMoney && c != hcol::Tick)
            s.setHeaderSpan(c, 1, 1, 2);
    }
    // The cost groups: amount and days under one caption.
    for (int c : {hcol::AncMoney, hcol::HanMoney, hcol::TotalMoney})
        s.setHeaderSpan(c, 1, 2, 1);
    s.setHeaderRowHeight(1, 36);
    s.setHeaderRowHeight(2, 28);
    s.setMaxRows(g.maxRows());
    for (int r = 1; r <= g.maxRows(); ++r) {
        for (int c = 1; c <= hcol::kColumns; ++c) {
            const GridCell& cell = g.cell(c, r);
            // The tick cell leaves the loop before setLock, which would close it to the user.
            if (c == hcol::Tick) {
                s.setCellType(c, r, spread::TypeCheckBox);
                s.setHAlign(c, r, spread::HAlignCenter);
                s.setText(c, r, cell.text);
                continue;
            }
            s.setCellType(c, r, spread::TypeStaticText);
            s.setHAlign(c, r, cell.align == HAlign::Right ? spread::HAlignRight
                                                          : (cell.align == HAlign::Centre ? spread::HAlignCenter : spread::HAlignLeft));
            s.setText(c, r, cell.text);
            s.setForeColor(c, r, static_cast<int32_t>(cell.foreColor));
            s.setLock(c, r, true);
        }
        paintRow(r);
    }
    // No text is cut: a column is as wide as designed, or as its widest text.
    for (int c = 1; c <= hcol::kColumns; ++c)
        s.widenToTexts(c);
}

// Copies the model's back colours after a fill or a tick. The loop starts at Dan, so the tick
// column is not painted.
void frmHikakuReport::paintRow(int row)
{
    const results::ResultGrid& g = form_.SpreadBaseList;
    for (int c = results::hcol::Dan; c <= results::hcol::kColumns; ++c)
        spread_->setBackColor(c, row, static_cast<int32_t>(g.cell(c, row).backColor));
}

// SetTick answers whether the row could take the new state. When it refuses, the box the user has
// just switched is set back to 0, so that the grid and form_ agree. The colours are copied in both
// cases.
void frmHikakuReport::onTick(int col, int row, int buttonDown)
{
    if (col != results::hcol::Tick || row < 1)
        return;
    if (!form_.SetTick(row, buttonDown != 0))
        spread_->setText(col, row, QStringLiteral("0"));
    paintRow(row);
}

// The stored value follows the box, but the page shown is the same file either way. When it does
// not exist, a message with its path takes its place.
void frmHikakuReport::ShowHelpPage()
{
    *webPageValue_ = internet_->isChecked() ? 1 : 0;
    const QString page = helpFolder() + QStringLiteral("indexOff.htm");
    if (!QFileInfo::exists(page)) {
        browser_->setPlainText(QStringLiteral("説明のページが見つかりません。\n") + QDir::toNativeSeparators(page));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(page);
    // Setting the source that is already shown does not read the file again, so the same page is
    // reloaded explicitly.
    if (browser_->source() == url)
        browser_->reload();
    else
        browser_->setSource(url);
}

void frmHikakuReport::CmdExcel_Click()
{
    // An empty std::function throws when called, so without an output the button does nothing.
    if (workbook_)
        workbook_(form_);
}

void ShowHikakuReport(Design& d, results::KekkaForm& form, frmHikakuReport::WorkbookOutput workbook, QWidget* owner,
                      int16_t* webPageValue)
{
    // The order matters: the grid's text is refreshed before the proposals are built from the
    // form, and both are done before the window's constructor loads them. exec() returns when the
    // window closes, so the window can live on the stack.
    form.FillGridText();
    results::BuildProposalList(d, form);
    frmHikakuReport window(d, std::move(workbook), webPageValue, owner);
    window.exec();
}

} // namespace resultsui
