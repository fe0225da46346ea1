#include "engines/reaction/ui/sectiontablewidget.h"

#include "platform/cp932.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Pavek16::ui {

namespace {

constexpr int32_t kUnusedBack = 0xC0C0C0;

int gridCol(int column) { return column + 1; }

} // namespace

SectionTableWidget::SectionTableWidget(QWidget* parent)
    : QWidget(parent), grid_(new SpreadGrid(this)), heading_(new QLabel(this))
{
    grid_->setObjectName(QStringLiteral("sprdSections"));
    heading_->setObjectName(QStringLiteral("lblSectionText"));
    CommonControl::SetSpreadStyle(*grid_);
    grid_->setColHeaderRows(2);

    auto* commons = new QHBoxLayout;
    static const char* const names[3] = {"imnCommon1", "imnCommon2", "imnCommon3"};
    for (int k = 0; k < 3; ++k) {
        common_[k] = new NumberBox(this);
        common_[k]->setObjectName(QString::fromLatin1(names[k]));
        common_[k]->setAccessibleName(sectionCommonCaption(k));
        common_[k]->setDisplayFormat(QStringLiteral("##0"));
        common_[k]->setRange(0, 999);
        common_[k]->setMaximumWidth(80);
        commons->addWidget(new QLabel(sectionCommonCaption(k), this));
        commons->addWidget(common_[k]);
        commons->addWidget(new QLabel(QStringLiteral("(mm)"), this));
        connect(common_[k], &NumberBox::changed, this, &SectionTableWidget::changed);
    }
    commons->addStretch();

    btnAdd_ = new QPushButton(QStringLiteral("行追加"), this);
    btnAdd_->setObjectName(QStringLiteral("cmdAddRow"));
    btnDelete_ = new QPushButton(QStringLiteral("行削除"), this);
    btnDelete_->setObjectName(QStringLiteral("cmdDeleteRow"));
    connect(btnAdd_, &QPushButton::clicked, this, &SectionTableWidget::addRow);
    connect(btnDelete_, &QPushButton::clicked, this, [this] { deleteRow(grid_->activeRow() - 1); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(heading_);
    buttons->addStretch();
    buttons->addWidget(btnAdd_);
    buttons->addWidget(btnDelete_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(grid_, 1);
    layout->addLayout(commons);
    setMinimumSize(760, 300);
    connect(grid_, &SpreadGrid::changed, this, [this](int, int) { emit changed(); });

    setRebarNames({});
}

void SectionTableWidget::setRebarNames(const QStringList& names)
{
    rebarNames_ = names;
    if (rebarNames_.isEmpty()) {
        rebarNames_ = {QStringLiteral("D10"), QStringLiteral("D13"), QStringLiteral("D16"), QStringLiteral("D19"),
                       QStringLiteral("D22"), QStringLiteral("D25"), QStringLiteral("D29"), QStringLiteral("D32"),
                       QStringLiteral("D35"), QStringLiteral("D38"), QStringLiteral("D41"), QStringLiteral("D51")};
    }
}

QString SectionTableWidget::rebarName(int index) const
{
    if (index >= 1 && index <= rebarNames_.size())
        return rebarNames_[index - 1];
    return {};
}

int SectionTableWidget::rebarIndex(const QString& name) const
{
    const int i = static_cast<int>(rebarNames_.indexOf(name));
    return i < 0 ? 0 : i + 1;
}

void SectionTableWidget::setupColumns()
{
    grid_->setMaxCols(SectionColumnCount);
    heading_->setText(sectionTableText(type_));
    for (int col = 0; col < SectionColumnCount; ++col) {
        const int c = gridCol(col);
        const QStringList caption = sectionColumnCaption(col, type_).split(QLatin1Char('\n'));
        grid_->setHeaderText(c, 1, caption.value(0));
        grid_->setHeaderText(c, 2, caption.value(1));
        // Wide enough for the longest heading line (a full-width character counts two).
        double width = col == ColExamined || col == ColStirrup ? 5 : 7;
        for (const QString& line : caption)
            width = std::max<double>(width, static_cast<double>(cp932::byteLength(line)) + 1);
        grid_->setColWidth(c, width);
        if (col == ColExamined || col == ColStirrup) {
            grid_->setCellType(c, -1, spread::TypeCheckBox);
        } else if (isRebarColumn(col)) {
            grid_->setCellType(c, -1, spread::TypeComboBox);
            grid_->setComboItems(c, -1, rebarNames_);
        } else {
            spread::NumberFormat fmt;
            fmt.decimals = (col == ColCover || col == ColDepth) ? 1 : 0;
            fmt.minValue = 0;
            fmt.maxValue = 9999;
            grid_->setCellType(c, -1, col == ColCover || col == ColDepth ? spread::TypeFloat : spread::TypeInteger);
            grid_->setNumberFormat(c, -1, fmt);
        }
        const bool used = sectionColumnUsed(col, type_);
        grid_->setColHidden(c, !used);
        grid_->setLock(c, -1, readOnly_);
    }
    common_[2]->setEnabled(!readOnly_ && sectionColumnUsed(ColStirrup, type_));
}

void SectionTableWidget::setFrame(const GenbaFrame& frame, int16_t typeCode)
{
    setTable(loadSectionTable(frame), typeCode);
}

void SectionTableWidget::setTable(const SectionTable& table, int16_t typeCode)
{
    type_ = typeCode;
    grid_->setRedraw(false);
    grid_->setMaxRows(0);
    setupColumns();
    grid_->setMaxRows(static_cast<int>(table.rows.size()));
    for (size_t i = 0; i < table.rows.size(); ++i)
        showRow(static_cast<int>(i), table.rows[i]);
    grid_->setRedraw(true);
    for (int k = 0; k < 3; ++k) {
        if (table.common[k])
            common_[k]->setValue(*table.common[k]);
        else
            common_[k]->clear();
    }
}

void SectionTableWidget::showRow(int row, const SectionRow& r)
{
    const int gr = row + 1;
    grid_->setText(gridCol(ColExamined), gr, r.examined ? QStringLiteral("1") : QStringLiteral("0"));
    grid_->setText(gridCol(ColStirrup), gr, r.stirrups ? QStringLiteral("1") : QStringLiteral("0"));
    for (int col = ColWidth; col < SectionColumnCount; ++col) {
        if (col == ColStirrup)
            continue;
        const auto& v = r.value[col];
        if (isRebarColumn(col))
            grid_->setText(gridCol(col), gr, v ? rebarName(static_cast<int>(std::lround(*v))) : QString());
        else if (v)
            grid_->setFloat(gridCol(col), gr, *v);
        else
            grid_->clearText(gridCol(col), gr);
    }
}

SectionRow SectionTableWidget::readRow(int row) const
{
    const int gr = row + 1;
    SectionRow r;
    r.examined = grid_->value(gridCol(ColExamined), gr) == QLatin1String("1");
    r.stirrups = grid_->value(gridCol(ColStirrup), gr) == QLatin1String("1");
    for (int col = ColWidth; col < SectionColumnCount; ++col) {
        if (col == ColStirrup)
            continue;
        const QString v = grid_->value(gridCol(col), gr);
        if (v.isEmpty())
            continue;
        if (isRebarColumn(col)) {
            if (const int index = rebarIndex(v); index > 0)
                r.value[col] = index;
        } else {
            r.value[col] = vb::Val(v);
        }
    }
    return r;
}

SectionTable SectionTableWidget::table() const
{
    SectionTable t;
    for (int row = 0; row < grid_->maxRows(); ++row)
        t.rows.push_back(readRow(row));
    for (int k = 0; k < 3; ++k)
        t.common[k] = common_[k]->optionalValue();
    return t;
}

void SectionTableWidget::storeInto(GenbaFrame& frame) const
{
    storeSectionTable(table(), frame);
}

void SectionTableWidget::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    btnAdd_->setVisible(!readOnly);
    btnDelete_->setVisible(!readOnly);
    for (int k = 0; k < 3; ++k)
        common_[k]->setReadOnly(readOnly);
    if (grid_->maxCols() > 0)
        setupColumns();
}

void SectionTableWidget::focusCell(int row, int column)
{
    if (row < 0 && column <= -1 && column >= -3) {
        common_[-1 - column]->setFocus(Qt::OtherFocusReason);
        return;
    }
    grid_->setActiveCell(gridCol(std::max(column, 0)), std::max(row, 0) + 1);
    grid_->setFocus(Qt::OtherFocusReason);
}

void SectionTableWidget::addRow()
{
    if (readOnly_)
        return;
    const int rows = grid_->maxRows();
    grid_->setMaxRows(rows + 1);
    showRow(rows, newSectionRow());
    grid_->setActiveCell(gridCol(ColExamined), rows + 1);
    emit changed();
}

void SectionTableWidget::deleteRow(int row)
{
    if (readOnly_ || row < 0 || row >= grid_->maxRows())
        return;
    SectionTable t = table();
    t.rows.erase(t.rows.begin() + row);
    setTable(t, type_);
    if (!t.rows.empty())
        grid_->setActiveCell(gridCol(ColExamined), std::min(row, static_cast<int>(t.rows.size()) - 1) + 1);
    emit changed();
}

} // namespace Pavek16::ui
