#include "platform/widgets/screenkit.h"

#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace Ostrel16::screens {

namespace {
constexpr int kTwipsPerPixel = 15;
}

void placeOver(QWidget* window, const WindowRect& rect)
{
    if (!window || rect.isEmpty())
        return;
    window->adjustSize();
    const int cx = (rect.left + rect.width / 2) / kTwipsPerPixel;
    const int cy = (rect.top + rect.height / 2) / kTwipsPerPixel;
    window->move(std::max(0, cx - window->width() / 2), std::max(0, cy - window->height() / 2));
}

void showInputError(const QString& text)
{
    msg::MsgBox(text, msg::vbOKOnly + msg::vbExclamation, kInputErrorTitle);
}

NumberBox* makeNumberBox(QWidget* parent, const QString& format, double minValue, double maxValue)
{
    auto* box = new NumberBox(parent);
    box->setDisplayFormat(format);
    box->setRange(minValue, maxValue);
    return box;
}

void showSingle(NumberBox* box, float value)
{
    if (!std::isfinite(value) || vb::isUnset(value))
        box->clear();
    else
        box->setValue(value);
}

float singleOf(const NumberBox* box)
{
    return box->isEmpty() ? vb::kUnsetSingle : static_cast<float>(box->value());
}

// ---------------------------------------------------------------------------------------------
// TableSheet

const QString& TableSheet::cell(int row, int column) const
{
    static const QString none;
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return none;
    const QStringList& cells = rows[static_cast<size_t>(row)].cells;
    return column >= 0 && column < cells.size() ? cells[column] : none;
}

void TableSheet::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= static_cast<int>(rows.size()) || column < 0)
        return;
    QStringList& cells = rows[static_cast<size_t>(row)].cells;
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
}

double TableSheet::number(int row, int column) const
{
    bool ok = false;
    const double v = cell(row, column).trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

QString TableSheet::validate() const
{
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const SheetColumn& col = columns[static_cast<size_t>(c)];
            if (col.kind == SheetColumn::Static || col.kind == SheetColumn::Check)
                continue;
            const QString where = QStringLiteral("%1行目の%2").arg(r + 1).arg(col.header);
            const QString text = cell(r, c).trimmed();
            if (text.isEmpty()) {
                if (col.required)
                    return where + QStringLiteral("が入力されていません。入力して下さい。");
                continue;
            }
            if (col.kind == SheetColumn::Text) {
                if (col.maxBytes > 0 && cp932::byteLength(text) > col.maxBytes)
                    return where + QStringLiteral("が長すぎます。全角%1文字以内で入力して下さい。").arg(col.maxBytes / 2);
                continue;
            }
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (!ok || !std::isfinite(v))
                return where + QStringLiteral("に数値を入力して下さい。");
            if (v < col.minValue || v > col.maxValue)
                return where + QStringLiteral("に範囲外の数値が入力されました。") + QLatin1Char('\r')
                    + QStringLiteral("入力範囲：  %1 ～ %2").arg(vb::CStr(col.minValue), vb::CStr(col.maxValue));
        }
    }
    return extraCheck ? extraCheck(*this) : QString();
}

// ---------------------------------------------------------------------------------------------
// TableSheetDialog

TableSheetDialog::TableSheetDialog(TableSheet& sheet, QWidget* parent) : QDialog(parent), sheet_(sheet)
{
    setWindowTitle(sheet.title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    if (!sheet.note.isEmpty()) {
        auto* note = new QLabel(sheet.note, this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    grid_ = new SpreadGrid(this);
    const int cols = static_cast<int>(sheet.columns.size());
    const int rows = static_cast<int>(sheet.rows.size());
    grid_->setMaxCols(cols);
    grid_->setMaxRows(rows);
    for (int c = 1; c <= cols; ++c) {
        const SheetColumn& col = sheet.columns[static_cast<size_t>(c - 1)];
        grid_->setText(c, 0, col.header);
        grid_->setColWidth(c, col.width);
        if (rows == 0)
            continue;
        switch (col.kind) {
        case SheetColumn::Static:
            grid_->setCellType(c, -1, spread::TypeStaticText);
            grid_->setLock(c, -1, true);
            break;
        case SheetColumn::Text:
            grid_->setCellType(c, -1, spread::TypeEdit);
            if (col.maxBytes > 0)
                grid_->setTypeMaxEditLen(c, -1, col.maxBytes);
            break;
        case SheetColumn::Check:
            grid_->setCellType(c, -1, spread::TypeCheckBox);
            break;
        case SheetColumn::Number: {
            grid_->setCellType(c, -1, spread::TypeFloat);
            spread::NumberFormat f;
            f.decimals = col.decimals;
            f.minValue = col.minValue;
            f.maxValue = col.maxValue;
            grid_->setNumberFormat(c, -1, f);
            break;
        }
        }
    }
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            grid_->setText(c, r, sheet.cell(r - 1, c - 1));
    layout->addWidget(grid_, 1);

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TableSheetDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TableSheetDialog::reject);
    layout->addWidget(buttons);
    resize(std::min(1000, 120 + 9 * cols * 10), std::min(700, 160 + 24 * rows));
}

bool TableSheetDialog::takeGrid()
{
    TableSheet copy = sheet_;
    for (int r = 0; r < static_cast<int>(copy.rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(copy.columns.size()); ++c)
            if (copy.columns[static_cast<size_t>(c)].kind != SheetColumn::Static)
                copy.setCell(r, c, grid_->value(c + 1, r + 1));
    const QString problem = copy.validate();
    if (!problem.isEmpty()) {
        showInputError(problem);
        return false;
    }
    sheet_ = std::move(copy);
    return true;
}

void TableSheetDialog::accept()
{
    if (takeGrid())
        QDialog::accept();
}

QPushButton* TableSheetDialog::addChoiceButton(const QString& caption)
{
    auto* box = findChild<QDialogButtonBox*>();
    choice_ = box->addButton(caption, QDialogButtonBox::ActionRole);
    connect(choice_, &QPushButton::clicked, this, [this] {
        const int row = grid_->activeRow();
        if (row < 1 || row > static_cast<int>(sheet_.rows.size()))
            return;
        if (!takeGrid())
            return;
        chosenRow_ = row - 1;
        QDialog::accept();
    });
    return choice_;
}

int showSheet(SheetSource& source, const WindowRect& rect, QWidget* parent)
{
    int chosen = -1;
    return showSheet(source, QString(), chosen, rect, parent);
}

int showSheet(SheetSource& source, const QString& choiceCaption, int& chosen, const WindowRect& rect,
              QWidget* parent)
{
    chosen = -1;
    TableSheet sheet;
    QString error;
    if (!source.load(sheet, error)) {
        msg::MsgBox(error, msg::vbOKOnly + msg::vbExclamation);
        return 0;
    }
    TableSheetDialog dialog(sheet, parent);
    if (!choiceCaption.isEmpty())
        dialog.addChoiceButton(choiceCaption);
    placeOver(&dialog, rect);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    chosen = dialog.chosenRow();
    if (!source.save(sheet, error)) {
        msg::MsgBox(error, msg::vbOKOnly + msg::vbExclamation);
        return 0;
    }
    return -1;
}

} // namespace Ostrel16::screens
