/*
 * Runs the cost settings screen and carries its values from the engine and back. SettingsDialog
 * loads the engine's settings and both row lists into a form, and the window fills its controls
 * from that form. On confirmation the controls are read into a copy, which replaces the form only
 * when it passes the checks; SettingsDialog then stores the form in the engine. Cancelling
 * therefore leaves the engine as it was.
 */
#include "engines/cost/ui/costsettingsdialog.h"

#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/spreadgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace Ostrel16::costui {

namespace {

// False for NaN, infinity, the unset marker, zero and negative numbers, so one test covers both a
// missing and an unusable value.
bool positive(double v) { return std::isfinite(v) && !vb::isUnset(v) && v > 0.0; }

// A value that is not positive leaves the box empty, and doubleOf reads an empty box as the unset
// marker. A stored 0 thus comes back as unset. The scaffold height may be zero or negative and
// must not be shown through this function.
void showDouble(NumberBox* box, double v)
{
    if (positive(v))
        box->setValue(v);
    else
        box->clear();
}

double doubleOf(const NumberBox* box) { return box->isEmpty() ? vb::kUnsetDouble : box->value(); }

void fillFiles(QComboBox* box, const QStringList& files, const QString& current)
{
    box->addItems(files);
    // A file named by the settings but absent from the folder is still listed, so that confirming
    // the screen does not switch to another file unnoticed. For an empty name findText gives -1,
    // nothing is selected, and validate() later asks for the file.
    if (!current.isEmpty() && box->findText(current) < 0)
        box->addItem(current);
    box->setCurrentIndex(box->findText(current));
}

// Grid columns of the rows.
enum RowColumn { ColGroup = 1, ColText1, ColText2, ColText3, ColInterval, ColShare, ColCount = ColShare };

} // namespace

// The counterpart of store(): a setting added to the form must be added to both, otherwise the
// screen shows a wrong value or loses the edit.
void CostSettingsForm::load(const GaisanSettings& s, const std::vector<GaisanCostRow>& slopeRows,
                            const std::vector<GaisanCostRow>& retainingRows)
{
    productivityFile = s.productivityFile();
    unitPriceFile = s.unitPriceFile();
    oldAssociation = s.oldAssociationMethod();
    drillingKind = s.drillingKind();
    assemblyKind = s.assemblyKind();
    anchorageMethod = s.anchorageMethod();
    maintenanceOn = s.maintenanceOn();
    servicePeriod = s.maintenanceSetting();
    constructionDaysOn = s.constructionDaysOn();
    relocationOn = s.relocationOn();
    relocationLength = s.relocationLength();
    scaffoldOn = s.scaffoldOn();
    scaffoldWidth = s.scaffoldWidth();
    scaffoldHeight = s.scaffoldHeight();
    pedestalOn = s.pedestalOn();
    rows[0] = slopeRows;
    rows[1] = retainingRows;
}

// Overwrites only the settings the form holds. The caller passes a record that already has the
// engine's values, so the others keep theirs.
void CostSettingsForm::store(GaisanSettings& s, std::vector<GaisanCostRow>& slopeRows,
                             std::vector<GaisanCostRow>& retainingRows) const
{
    s.setProductivityFile(productivityFile);
    s.setUnitPriceFile(unitPriceFile);
    s.setOldAssociationMethod(oldAssociation);
    s.setDrillingKind(drillingKind);
    s.setAssemblyKind(assemblyKind);
    s.setAnchorageMethod(anchorageMethod);
    s.setMaintenanceOn(maintenanceOn);
    s.setMaintenanceSetting(servicePeriod);
    s.setConstructionDaysOn(constructionDaysOn);
    s.setRelocationOn(relocationOn);
    s.setRelocationLength(relocationLength);
    s.setScaffoldOn(scaffoldOn);
    s.setScaffoldWidth(scaffoldWidth);
    s.setScaffoldHeight(scaffoldHeight);
    s.setPedestalOn(pedestalOn);
    slopeRows = rows[0];
    retainingRows = rows[1];
}

// Returns the message for the first problem found, or an empty text when the form can be accepted.
// The values of work that is switched off are not looked at, so their disabled boxes may be empty.
QString CostSettingsForm::validate() const
{
    if (productivityFile.trimmed().isEmpty())
        return msg::NotEntered(QStringLiteral("歩掛ファイル"));
    if (unitPriceFile.trimmed().isEmpty())
        return msg::NotEntered(QStringLiteral("単価ファイル"));
    // The switches use -1 for on. With maintenance on, every row of both lists needs its two
    // values: an empty cell, held as -1, is refused, while 0 is accepted.
    if (maintenanceOn == -1) {
        if (servicePeriod <= 0)
            return msg::NotEntered(QStringLiteral("維持管理の供用期間"));
        for (const auto& list : rows)
            for (const GaisanCostRow& r : list)
                if (r.Value3 < 0 || r.Value4 < 0)
                    return r.Text1 + msg::NotEntered(QStringLiteral("の維持管理工の値"));
    }
    if (relocationOn == -1 && !positive(relocationLength))
        return msg::NotEntered(QStringLiteral("ボーリングマシン移設の施工延長"));
    if (scaffoldOn == -1) {
        if (!positive(scaffoldWidth))
            return msg::NotEntered(QStringLiteral("足場の幅"));
        // The height is a difference in level and may be zero or negative, so positive() would
        // refuse valid entries; only an unset or non-finite value counts as missing.
        if (!std::isfinite(scaffoldHeight) || vb::isUnset(scaffoldHeight))
            return msg::NotEntered(QStringLiteral("足場工のアンカーとの比高"));
    }
    return {};
}

QStringList costFiles(const QString& extension)
{
    // Gives plain file names without the folder, sorted by name, the form in which the settings
    // hold them. Subfolders are not searched, and a missing folder gives an empty list.
    const QDir dir(costFolder());
    return dir.entryList({QStringLiteral("*") + extension}, QDir::Files, QDir::Name);
}

CostSettingsWindow::CostSettingsWindow(CostSettingsForm& form, QWidget* parent) : QDialog(parent), form_(form)
{
    setWindowTitle(QStringLiteral("概算工事費設定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    // The settings scroll where the screen is too low for them; the buttons stay below.
    auto* body = new QWidget(this);
    // The files and the anchor work on the left, the other work on the right, the maintenance
    // rows below across the window: all of it in sight on the smallest screen.
    auto* bodyLayout = new QGridLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    // The build functions create the controls that showForm() and enableControls() use, so they
    // must all have run before those two are called.
    bodyLayout->addWidget(buildFiles(), 0, 0);
    bodyLayout->addWidget(buildWork(), 1, 0);
    bodyLayout->addWidget(buildExtra(), 0, 1, 2, 1);
    bodyLayout->addWidget(buildMaintenance(), 2, 0, 1, 2);
    bodyLayout->setRowStretch(2, 1);
    layout->addWidget(screenfit::scrollArea(body, this), 1);
    layout->addLayout(buildButtons());
    showForm();
    // Connected after showForm(), so filling the check boxes does not call enableControls(); the
    // call below sets the first state once, also when no box was changed.
    for (QCheckBox* c : {relocation_, scaffold_, maintenance_})
        connect(c, &QCheckBox::toggled, this, &CostSettingsWindow::enableControls);
    enableControls();
    screenfit::fitWindow(this);
}

QWidget* CostSettingsWindow::buildFiles()
{
    auto* files = new QGroupBox(QStringLiteral("データファイル"), this);
    auto* f = new QGridLayout(files);
    productivity_ = new QComboBox(files);
    unitPrice_ = new QComboBox(files);
    // The extension tells the two kinds of file apart. The current file is selected here, so
    // showForm() does not touch these two boxes.
    fillFiles(productivity_, costFiles(QStringLiteral(".b160")), form_.productivityFile);
    fillFiles(unitPrice_, costFiles(QStringLiteral(".t160")), form_.unitPriceFile);
    f->addWidget(new QLabel(QStringLiteral("歩掛ファイル"), files), 0, 0);
    f->addWidget(productivity_, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("単価ファイル"), files), 1, 0);
    f->addWidget(unitPrice_, 1, 1);
    oldAssociation_ = new QCheckBox(QStringLiteral("旧方式の対応表を用いる"), files);
    f->addWidget(oldAssociation_, 2, 0, 1, 2);
    return files;
}

QWidget* CostSettingsWindow::buildWork()
{
    auto* work = new QGroupBox(QStringLiteral("アンカー工"), this);
    auto* w = new QGridLayout(work);
    drilling_ = new QComboBox(work);
    // The position in the list is the stored code: takeValues() writes index 0 or 1 to the form.
    // The entries of this box and the next two must therefore keep their order.
    drilling_->addItems({QStringLiteral("単管"), QStringLiteral("二重管")});
    assembly_ = new QComboBox(work);
    assembly_->addItems({QStringLiteral("現場組立加工"), QStringLiteral("工場組立加工")});
    anchorage_ = new QComboBox(work);
    anchorage_->addItems({QStringLiteral("くさび定着"), QStringLiteral("くさびナット定着")});
    pedestal_ = new QCheckBox(QStringLiteral("角度調整台座を計上する"), work);
    days_ = new QCheckBox(QStringLiteral("施工日数を算出する"), work);
    w->addWidget(new QLabel(QStringLiteral("削孔方式"), work), 0, 0);
    w->addWidget(drilling_, 0, 1);
    w->addWidget(new QLabel(QStringLiteral("鋼材の組立"), work), 1, 0);
    w->addWidget(assembly_, 1, 1);
    w->addWidget(new QLabel(QStringLiteral("定着方式"), work), 2, 0);
    w->addWidget(anchorage_, 2, 1);
    w->addWidget(pedestal_, 3, 0, 1, 2);
    w->addWidget(days_, 4, 0, 1, 2);
    return work;
}

QWidget* CostSettingsWindow::buildExtra()
{
    auto* extra = new QGroupBox(QStringLiteral("その他の工種"), this);
    auto* e = new QGridLayout(extra);
    relocation_ = new QCheckBox(QStringLiteral("ボーリングマシン移設工を計上する"), extra);
    // The lower limits of 0.1 here and 0.01 for the width exclude zero, in line with validate(),
    // which asks for positive values. The height box goes down to -99.99 because an entry below
    // zero is valid there.
    relocationLength_ = tablekit::makeNumberBox(extra, QStringLiteral("ボーリングマシン移設の施工延長"), QStringLiteral("###0.0"), 0.1, 9999.9);
    scaffold_ = new QCheckBox(QStringLiteral("足場工を計上する"), extra);
    scaffoldWidth_ = tablekit::makeNumberBox(extra, QStringLiteral("足場の幅"), QStringLiteral("#0.00"), 0.01, 99.99);
    scaffoldHeight_ = tablekit::makeNumberBox(extra, QStringLiteral("足場工のアンカーとの比高"), QStringLiteral("#0.00"), -99.99, 99.99);
    e->addWidget(relocation_, 0, 0, 1, 3);
    e->addWidget(new QLabel(QStringLiteral("施工延長"), extra), 1, 0);
    e->addWidget(relocationLength_, 1, 1);
    e->addWidget(new QLabel(QStringLiteral("(m)"), extra), 1, 2);
    e->addWidget(scaffold_, 2, 0, 1, 3);
    e->addWidget(new QLabel(QStringLiteral("足場の幅"), extra), 3, 0);
    e->addWidget(scaffoldWidth_, 3, 1);
    e->addWidget(new QLabel(QStringLiteral("(m)"), extra), 3, 2);
    e->addWidget(new QLabel(QStringLiteral("足場工のアンカーとの比高"), extra), 4, 0);
    e->addWidget(scaffoldHeight_, 4, 1);
    e->addWidget(new QLabel(QStringLiteral("(m)"), extra), 4, 2);
    return extra;
}

// The maintenance cost with the inspection values of each registered tendon specification.
QWidget* CostSettingsWindow::buildMaintenance()
{
    auto* maint = new QGroupBox(QStringLiteral("維持管理工"), this);
    auto* m = new QGridLayout(maint);
    maintenance_ = new QCheckBox(QStringLiteral("維持管理費を算出する"), maint);
    period_ = tablekit::makeNumberBox(maint, QStringLiteral("維持管理の供用期間"), QStringLiteral("##0"), 1, 999);
    m->addWidget(maintenance_, 0, 0, 1, 3);
    m->addWidget(new QLabel(QStringLiteral("供用期間"), maint), 1, 0);
    m->addWidget(period_, 1, 1);
    m->addWidget(new QLabel(QStringLiteral("(年)"), maint), 1, 2);
    grid_ = new SpreadGrid(maint);
    // The grid has to be filled before it is measured below, as its rows and column widths are set
    // in this call.
    fillRowGrid();
    // Every column in sight, and the first rows.
    QSize want = grid_->contentSize(std::min(grid_->maxRows(), 6));
    // The scroll bar's width is added because it takes room from the columns as soon as there are
    // more rows than the view shows.
    want.rwidth() += grid_->verticalScrollBar()->sizeHint().width();
    grid_->setMinimumSize(want.expandedTo(QSize(120, 60)));
    // The window asks for those rows, not for the view's default height: it then opens
    // without scrolling on the smallest screen, and the grid takes whatever room is left.
    grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    m->addWidget(grid_, 2, 0, 1, 3);
    return maint;
}

// Puts both lists into one grid, slope anchors first and earth-retaining anchors after them. The
// grid keeps no link to the records: takeValues() finds each record again by walking the lists in
// the same order, so the two loops must agree and the rows must not be sorted.
void CostSettingsWindow::fillRowGrid()
{
    const int rowCount = static_cast<int>(form_.rows[0].size() + form_.rows[1].size());
    grid_->setMaxCols(ColCount);
    grid_->setMaxRows(rowCount);
    const QStringList headers{QStringLiteral("区分"), QStringLiteral("テンドン規格"), QStringLiteral("規格"),
                              QStringLiteral("定着具"), QStringLiteral("点検間隔\n(年)"), QStringLiteral("リフトオフ\n試験(%)")};
    // The header row holds two lines, and every column is as wide as its longest line.
    const QFontMetrics fm(grid_->font());
    // Turns pixels into points: with a font height of 16 and 96 dpi, (2 * 16 + 6) * 72 / 96 =
    // 28.5. The lower bound of 1 prevents a division by zero.
    grid_->setHeaderRowHeight(1, (2 * fm.height() + 6) * 72.0 / std::max(1, grid_->logicalDpiY()));
    const double digit = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    // Columns count from 1, so the array has one element more and element 0 stays unused.
    std::array<int, ColCount + 1> widest{};
    for (int c = 1; c <= ColCount; ++c)
        for (const QString& line : headers[c - 1].split(QLatin1Char('\n')))
            widest[static_cast<size_t>(c)] = std::max(widest[static_cast<size_t>(c)], fm.horizontalAdvance(line));
    for (int list = 0; list < 2; ++list)
        for (const GaisanCostRow& r : form_.rows[list]) {
            const QString texts[] = {list == 0 ? QStringLiteral("グラウンドアンカー") : QStringLiteral("土留めアンカー"), r.Text1,
                                     r.Text2, r.Text3};
            for (int c = ColGroup; c < ColInterval; ++c)
                widest[static_cast<size_t>(c)] = std::max(widest[static_cast<size_t>(c)], fm.horizontalAdvance(texts[c - 1]));
        }
    // The width is counted in digits with two to spare: a longest text of 70 pixels and a digit of
    // 7 give 70 / 7 + 2 = 12. A column that is already wider keeps its width.
    for (int c = 1; c <= ColCount; ++c)
        grid_->setColWidth(c, std::max(grid_->colWidth(c), widest[static_cast<size_t>(c)] / digit + 2.0));
    for (int c = 1; c <= ColCount; ++c) {
        grid_->setText(c, 0, headers[c - 1]);
        // Without rows there are no cells to format and only the headers are written.
        if (rowCount == 0)
            continue;
        // Row -1 addresses the whole column. The descriptive columns are locked, so only the
        // interval, 0 to 99, and the share, 0 to 100, can be edited.
        if (c < ColInterval) {
            grid_->setCellType(c, -1, spread::TypeStaticText);
            grid_->setLock(c, -1, true);
        } else {
            grid_->setCellType(c, -1, spread::TypeInteger);
            grid_->setNumberRange(c, -1, 0, c == ColShare ? 100 : 99);
        }
    }
    // Row 0 is the header, so the records start at 1. The number runs on across both lists and
    // does not restart for the second.
    int line = 1;
    for (int list = 0; list < 2; ++list)
        for (const GaisanCostRow& r : form_.rows[list]) {
            grid_->setText(ColGroup, line, list == 0 ? QStringLiteral("グラウンドアンカー") : QStringLiteral("土留めアンカー"));
            grid_->setText(ColText1, line, r.Text1);
            grid_->setText(ColText2, line, r.Text2);
            grid_->setText(ColText3, line, r.Text3);
            // A negative value means not entered and shows as an empty cell, which takeValues()
            // turns back into -1; a 0 is a real value and is shown.
            grid_->setText(ColInterval, line, r.Value3 >= 0 ? vb::CStr(r.Value3) : QString());
            grid_->setText(ColShare, line, r.Value4 >= 0 ? vb::CStr(r.Value4) : QString());
            ++line;
        }
}

QBoxLayout* CostSettingsWindow::buildButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The number beside each caption is the answer that finish() receives, and 0 is the one it
    // treats as cancelling.
    const std::pair<const char*, int> captions[] = {{"自動計算へ", 2}, {"OK", 1}, {"キャンセル", 0}};
    for (const auto& [caption, answer] : captions) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        // button() finds the button by this object name, so a changed caption changes the key for
        // its callers too.
        b->setObjectName(QString::fromUtf8(caption));
        // A plain copy for the lambda, since a structured binding cannot be captured before C++20.
        const int a = answer;
        connect(b, &QPushButton::clicked, this, [this, a] { finish(a); });
        buttons->addWidget(b);
    }
    return buttons;
}

void CostSettingsWindow::showForm()
{
    const CostSettingsForm& form = form_;
    // A code other than 1 selects the first entry. Such a value is shown as 0 and also becomes 0
    // in the form once the screen is confirmed.
    drilling_->setCurrentIndex(form.drillingKind == 1 ? 1 : 0);
    assembly_->setCurrentIndex(form.assemblyKind == 1 ? 1 : 0);
    anchorage_->setCurrentIndex(form.anchorageMethod == 1 ? 1 : 0);
    pedestal_->setChecked(form.pedestalOn == -1);
    days_->setChecked(form.constructionDaysOn == -1);
    // This setting uses 1 for on, unlike the other check boxes, which use -1; takeValues() keeps
    // the same difference.
    oldAssociation_->setChecked(form.oldAssociation == 1);
    relocation_->setChecked(form.relocationOn == -1);
    showDouble(relocationLength_, form.relocationLength);
    scaffold_->setChecked(form.scaffoldOn == -1);
    showDouble(scaffoldWidth_, form.scaffoldWidth);
    // showDouble() would clear a height of 0 or -1.5, both of which are valid, so only an unset or
    // non-finite value is skipped here.
    if (std::isfinite(form.scaffoldHeight) && !vb::isUnset(form.scaffoldHeight))
        scaffoldHeight_->setValue(form.scaffoldHeight);
    maintenance_->setChecked(form.maintenanceOn == -1);
    if (form.servicePeriod > 0)
        period_->setValue(form.servicePeriod);
}

// Null when no button has this caption as its object name.
QPushButton* CostSettingsWindow::button(const QString& caption) const { return findChild<QPushButton*>(caption); }

// Only the enabled state changes. A disabled box keeps its number, which reappears when the work
// is switched on again and which takeValues() reads in either case.
void CostSettingsWindow::enableControls()
{
    relocationLength_->setEnabled(relocation_->isChecked());
    scaffoldWidth_->setEnabled(scaffold_->isChecked());
    scaffoldHeight_->setEnabled(scaffold_->isChecked());
    period_->setEnabled(maintenance_->isChecked());
    grid_->setEnabled(maintenance_->isChecked());
}

// Collects the controls in a copy of the form, so a refused entry leaves form_ as it was. False
// means that a message was shown and the window should stay open.
bool CostSettingsWindow::takeValues()
{
    CostSettingsForm v = form_;
    v.productivityFile = productivity_->currentText().trimmed();
    v.unitPriceFile = unitPrice_->currentText().trimmed();
    v.oldAssociation = oldAssociation_->isChecked() ? 1 : 0;
    v.drillingKind = static_cast<uint8_t>(drilling_->currentIndex() == 1 ? 1 : 0);
    v.assemblyKind = static_cast<uint8_t>(assembly_->currentIndex() == 1 ? 1 : 0);
    v.anchorageMethod = static_cast<int16_t>(anchorage_->currentIndex() == 1 ? 1 : 0);
    v.pedestalOn = pedestal_->isChecked() ? -1 : 0;
    v.constructionDaysOn = days_->isChecked() ? -1 : 0;
    v.relocationOn = relocation_->isChecked() ? -1 : 0;
    v.relocationLength = doubleOf(relocationLength_);
    v.scaffoldOn = scaffold_->isChecked() ? -1 : 0;
    v.scaffoldWidth = doubleOf(scaffoldWidth_);
    v.scaffoldHeight = doubleOf(scaffoldHeight_);
    v.maintenanceOn = maintenance_->isChecked() ? -1 : 0;
    // An empty box gives 0, which validate() refuses only while maintenance is on. The box's upper
    // limit of 999 fits into int16_t.
    v.servicePeriod = period_->isEmpty() ? 0 : static_cast<int16_t>(std::lround(period_->value()));
    // Must follow the same order as fillRowGrid(): with 3 slope rows, the first earth-retaining
    // row is read from grid row 4.
    int line = 1;
    for (auto& list : v.rows)
        for (GaisanCostRow& r : list) {
            const QString interval = grid_->value(ColInterval, line);
            const QString share = grid_->value(ColShare, line);
            // An empty cell is stored as -1 and not as 0, so that validate() can tell a missing
            // value from an entered zero.
            r.Value3 = interval.isEmpty() ? int16_t(-1) : vb::CInt(vb::Val(interval));
            r.Value4 = share.isEmpty() ? int16_t(-1) : vb::CInt(vb::Val(share));
            ++line;
        }
    // A number typed out of range is told with its range before any value is looked at.
    const QString refused = tablekit::refusedBoxMessage(this);
    const QString problem = refused.isEmpty() ? v.validate() : refused;
    if (!problem.isEmpty()) {
        tablekit::showInputError(problem);
        return false;
    }
    form_ = std::move(v);
    return true;
}

void CostSettingsWindow::finish(int answer)
{
    // Cancelling does not read the controls, so an invalid entry cannot keep the window from
    // closing.
    if (answer == 0) {
        answer_ = 0;
        reject();
        return;
    }
    // After a refused entry the answer stays unchanged and the window open; the answer is recorded
    // only once the form holds the checked values.
    if (!takeValues())
        return;
    answer_ = answer;
    accept();
}

int16_t SettingsDialog(GaisanEngine& engine, int32_t left, int32_t top, int32_t height, int32_t width, int16_t& result,
                       QWidget* parent)
{
    CostSettingsForm form;
    form.load(engine.Settings(), engine.ExchangeRows(0), engine.ExchangeRows(1));
    CostSettingsWindow window(form, parent);
    // WindowRect takes the height before the width, the same order as this function's parameters.
    // With a parent the rectangle is left empty.
    tablekit::placeOver(&window, parent ? WindowRect{} : WindowRect{left, top, height, width});
    window.exec();
    // The answer comes from the window because accept() gives exec() the same result for 1 and 2.
    result = static_cast<int16_t>(window.answer());
    if (result != 0) {
        // Starts from a copy of the engine's settings so that those the form does not hold
        // survive. The rows go straight into the engine's lists through the references from
        // ExchangeRows, while the settings take effect with SetSettings.
        GaisanSettings settings = engine.Settings();
        form.store(settings, engine.ExchangeRows(0), engine.ExchangeRows(1));
        engine.SetSettings(settings);
    }
    return result;
}

} // namespace Ostrel16::costui
