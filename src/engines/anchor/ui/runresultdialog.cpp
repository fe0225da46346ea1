#include "engines/anchor/ui/runresultdialog.h"

#include "engines/anchor/ui/installscreens.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/screenkit.h"

#include "platform/vbnum.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace Ostrel16::screens {

namespace {

QString amount(int32_t yen)
{
    return yen < 0 ? QStringLiteral("-") : vb::Format(static_cast<double>(yen), QStringLiteral("#,##0"));
}

QString statusText(const RunDesignRow& r)
{
    switch (r.status) {
    case 0: return r.la > 0 ? QString() : QStringLiteral("ﾃﾝﾄﾞﾝなし");
    case 1: return QStringLiteral("Td範囲外");
    case 2: return QStringLiteral("計算不能");
    case 5: return QStringLiteral("ﾃﾝﾄﾞﾝなし");
    case 6: return QStringLiteral("La範囲外");
    default: return vb::CStr(r.status);
    }
}

// The window that started the run; a run that names none (the earth-retaining run of the main
// window) belongs to the window the engine's screens stand over.
QWidget* ownerOf(const SingleRun& run)
{
    if (QWidget* w = run.owner() ? QWidget::find(static_cast<WId>(run.owner())) : nullptr)
        return w;
    return ui::ScreenOwner();
}

} // namespace

void setRunRow(QTableWidget* table, int row, const QStringList& cells, int firstNumber)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        if (c >= firstNumber)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        else
            item->setToolTip(cells[c]);
        table->setItem(row, c, item);
    }
}

int fitRunColumns(QTableWidget* table)
{
    table->resizeColumnsToContents();
    int width = table->verticalHeader()->sizeHint().width() + 2 * table->frameWidth() +
                table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < table->columnCount(); ++c)
        width += table->columnWidth(c);
    return width;
}

RunResultDialog::RunResultDialog(const SingleRun& run, QWidget* parent) : QDialog(parent), run_(run)
{
    setWindowTitle(QStringLiteral("アンカー工計算結果"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(run.count(), 7, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("テンドン規格"), QStringLiteral("呼び名"), QStringLiteral("Td(kN/本)"),
                                       QStringLiteral("Ta(kN/本)"), QStringLiteral("La(m)"), QStringLiteral("概算工事費(円)"),
                                       QStringLiteral("施工日数(日)")});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int16_t i = 1; i <= run.count(); ++i) {
        const RunDesignRow& r = run.row(i);
        const float days = run.days(i);
        const QStringList cells{
            r.specName,
            r.usable() ? r.tendonName : statusText(r),
            vb::Format(static_cast<double>(r.td), QStringLiteral("0.0")),
            r.usable() ? vb::Format(static_cast<double>(r.tdAllowable), QStringLiteral("0.0")) : QString(),
            r.usable() ? vb::Format(static_cast<double>(r.la), QStringLiteral("0.0")) : QString(),
            amount(run.cost(i)),
            days < 0 ? QStringLiteral("-") : vb::Format(static_cast<double>(days), QStringLiteral("0.0")),
        };
        setRunRow(table_, i - 1, cells, 2);
        if (run.cost(i) < 0 && !run.costReason(i).isEmpty())
            table_->item(i - 1, 5)->setToolTip(run.costReason(i));
    }
    const int tableWidth = fitRunColumns(table_);
    layout->addWidget(table_, 1);
    basis_ = new QLabel(run.priceBasis(), this);
    basis_->setObjectName(QStringLiteral("LblPriceBasis"));
    basis_->setWordWrap(true);
    basis_->setVisible(!run.priceBasis().isEmpty());
    layout->addWidget(basis_);
    // The reason a cost is missing is a sentence: it gets the dialog's width and wraps.
    reason_ = new QLabel(this);
    reason_->setObjectName(QStringLiteral("LblCostReason"));
    reason_->setWordWrap(true);
    reason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(reason_);
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int row) { showReason(row); });
    if (run.chosen() > 0)
        table_->setCurrentCell(run.chosen() - 1, 0);
    showReason(table_->currentRow());

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const bool any = run.chosen() > 0;
    const std::pair<const char*, RunChoice::Kind> buttons[] = {{"数量計算", RunChoice::QuantityHandOver},
                                                               {"内訳", RunChoice::CostList},
                                                               {"OK", RunChoice::Accept},
                                                               {"キャンセル", RunChoice::Cancel}};
    for (const auto& [caption, kind] : buttons) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(caption));
        b->setEnabled(any || kind == RunChoice::Cancel);
        const RunChoice::Kind k = kind;
        connect(b, &QPushButton::clicked, this, [this, k] { choose(k); });
        row->addWidget(b);
    }
    layout->addLayout(row);
    const QMargins m = layout->contentsMargins();
    resize(std::max(760, tableWidth + m.left() + m.right()), 320);
    // Enter in the table opens no other window: only a click chooses.
    tablekit::keepEnterForDefault(this);
}

void RunResultDialog::showReason(int row)
{
    const auto index = static_cast<int16_t>(row + 1);
    const RunDesignRow& r = run_.row(index);
    QString text;
    if (row >= 0 && r.usable() && run_.cost(index) < 0) {
        const QString why = run_.costReason(index);
        text = QStringLiteral("概算工事費を計算できません。")
            + (why.isEmpty() ? QString() : QStringLiteral("理由: ") + why);
    }
    reason_->setText(text);
}

QPushButton* RunResultDialog::button(const QString& caption) const { return findChild<QPushButton*>(caption); }

void RunResultDialog::choose(RunChoice::Kind kind)
{
    choice_.kind = kind;
    const int row = table_->currentRow();
    choice_.index = row >= 0 ? static_cast<int16_t>(row + 1) : run_.chosen();
    if (kind != RunChoice::Cancel && !run_.row(choice_.index).usable())
        return; // a design without a tendon cannot be taken
    if (kind == RunChoice::Cancel)
        reject();
    else
        accept();
}

CostListDialog::CostListDialog(const SingleRun& run, int16_t index, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("概算工事費内訳 - ") + run.row(index).specName);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    const auto& rows = run.costList(index);
    int columns = 0;
    for (const QStringList& r : rows)
        columns = std::max(columns, static_cast<int>(r.size()));
    table_ = new QTableWidget(static_cast<int>(rows.size()), columns, this);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The cost engine's lines (costListRows): item, specification, unit, quantity, unit
    // price, amount and remarks.
    if (columns == 7)
        table_->setHorizontalHeaderLabels({QStringLiteral("名称"), QStringLiteral("規格"), QStringLiteral("単位"),
                                           QStringLiteral("数量"), QStringLiteral("単価(円)"),
                                           QStringLiteral("金額(円)"), QStringLiteral("摘要")});
    // Every column keeps the width it is given below (a stretched last column would keep a
    // width of its own beyond the window's edge where the others leave it less).
    table_->horizontalHeader()->setStretchLastSection(false);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < rows[static_cast<size_t>(r)].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[static_cast<size_t>(r)][c]);
            // Quantity, unit price and amount stand right-aligned, as figures are read.
            if (columns == 7 && c >= 3 && c <= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    // Every column as wide as its longest text: no specification is cut.
    table_->resizeColumnsToContents();
    basis_ = new QLabel(run.priceBasis(), this);
    basis_->setObjectName(QStringLiteral("LblPriceBasis"));
    basis_->setWordWrap(true);
    basis_->setVisible(!run.priceBasis().isEmpty());
    layout->addWidget(basis_);
    if (rows.empty())
        layout->addWidget(new QLabel(QStringLiteral("内訳がありません。"), this));
    layout->addWidget(table_, 1);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Every line and column in view at once on the smallest screen, without a scroll bar: the
    // rows as low as their text allows, the table as wide as its columns and as high as its
    // lines with the total, the window around it. Only a list larger than the screen's room
    // scrolls, in the direction it does not fit.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
    table_->ensurePolished();
    const QSize room = screenfit::maxClientSize();
    const QMargins m = layout->contentsMargins();
    const int spacing = layout->spacing() >= 0 ? layout->spacing() : 6;
    int tableWidth = table_->verticalHeader()->sizeHint().width() + 2 * table_->frameWidth();
    for (int c = 0; c < columns; ++c)
        tableWidth += table_->columnWidth(c);
    // Two pixels of air below the last line, so that the total is never cut by a rounding.
    int tableHeight = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth() + 2;
    for (int r = 0; r < table_->rowCount(); ++r)
        tableHeight += table_->rowHeight(r);
    const auto aroundTable = [&](int inner) {
        int around = m.top() + m.bottom() + close->sizeHint().height() + spacing;
        if (basis_->isVisibleTo(this))
            around += basis_->heightForWidth(inner) + spacing;
        if (rows.empty())
            around += fontMetrics().height() + spacing;
        return around;
    };
    // A list too long for the room scrolls down: its scroll bar stands beside the columns.
    if (tableHeight + aroundTable(room.width() - m.left() - m.right()) > room.height())
        tableWidth += table_->verticalScrollBar()->sizeHint().width();
    const int width = std::clamp(tableWidth + m.left() + m.right(), 720, room.width());
    const int inner = width - m.left() - m.right();
    const int around = aroundTable(inner);
    const bool fitsAcross = tableWidth <= inner;
    // A window wider than its columns (its least width) gives the room left to the remarks.
    if (fitsAcross && columns > 0)
        table_->setColumnWidth(columns - 1, table_->columnWidth(columns - 1) + (inner - tableWidth));
    const bool fitsDown = tableHeight + around <= room.height();
    int height = std::min(tableHeight + around, room.height());
    if (!fitsAcross) {
        // Wider than the screen allows: the remarks column takes what is left, and the rows
        // scroll sideways only if that is still not enough.
        if (columns == 7)
            table_->setColumnWidth(6, std::max(80, table_->columnWidth(6) - (tableWidth - inner)));
        height = std::min(height + table_->horizontalScrollBar()->sizeHint().height(), room.height());
    }
    table_->setHorizontalScrollBarPolicy(fitsAcross ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    table_->setVerticalScrollBarPolicy(fitsDown ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    resize(width, std::max(height, 200));
}

RunChoice DialogRunPresenter::choose(const SingleRun& run)
{
    RunResultDialog dialog(run, ownerOf(run));
    if (dialog.exec() != QDialog::Accepted)
        return {RunChoice::Cancel, 0};
    return dialog.choice();
}

void DialogRunPresenter::showCostList(const SingleRun& run, int16_t index)
{
    CostListDialog dialog(run, index, ownerOf(run));
    dialog.exec();
}

void installRunPresenter(SingleRun& run) { run.setPresenter(std::make_shared<DialogRunPresenter>()); }

void installDefaultRunPresenter() { setDefaultRunPresenter(std::make_shared<DialogRunPresenter>()); }

} // namespace Ostrel16::screens
