#include "engines/reaction/ui/tabledialog.h"

#include "engines/reaction/ui/screenplace.h"
#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Pavek16::ui {

namespace {

const QString kErrorTitle = QStringLiteral("入力条件エラー");

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TableDialog::TableDialog(TableScreen& screen, QWidget* parent)
    : QDialog(parent), screen_(screen), tabs_(new QTabWidget(this))
{
    setWindowTitle(screen_.title);
    setObjectName(QStringLiteral("frmHanTable"));
    tabs_->setObjectName(QStringLiteral("tabTables"));
    for (size_t t = 0; t < screen_.tabs.size(); ++t) {
        auto* grid = new SpreadGrid(tabs_);
        grid->setObjectName(QStringLiteral("sprdTable%1").arg(t));
        grids_.push_back(grid);
        tabs_->addTab(grid, screen_.tabs[t].caption);
        setupGrid(static_cast<int>(t));
        const std::vector<QStringList> rows = tabCells(screen_, static_cast<int>(t));
        std::vector<int> origins(rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            origins[i] = static_cast<int>(i);
        origins_.push_back(origins);
        originals_.push_back(rows);
        showCells(static_cast<int>(t), rows);
    }
    if (screen_.startTab >= 0 && screen_.startTab < tabs_->count())
        tabs_->setCurrentIndex(screen_.startTab);

    auto* buttons = new QHBoxLayout;
    if (screen_.editable()) {
        QPushButton* add = button(this, QStringLiteral("行追加"), "cmdAddRow");
        QPushButton* del = button(this, QStringLiteral("行削除"), "cmdDeleteRow");
        connect(add, &QPushButton::clicked, this, &TableDialog::addRow);
        connect(del, &QPushButton::clicked, this, &TableDialog::deleteRow);
        buttons->addWidget(add);
        buttons->addWidget(del);
    }
    buttons->addStretch();
    if (screen_.picks()) {
        QPushButton* p = button(this, screen_.pickCaption, "cmdPick");
        connect(p, &QPushButton::clicked, this, &TableDialog::pick);
        buttons->addWidget(p);
        p->setDefault(true);
    }
    if (screen_.editable()) {
        QPushButton* ok = button(this, QStringLiteral("OK"), "cmdOK");
        connect(ok, &QPushButton::clicked, this, &TableDialog::confirm);
        buttons->addWidget(ok);
        if (!screen_.picks())
            ok->setDefault(true);
    }
    if (screen_.mode == TableMode::View) {
        QPushButton* close = button(this, QStringLiteral("閉じる"), "cmdClose");
        connect(close, &QPushButton::clicked, this, &TableDialog::cancel);
        buttons->addWidget(close);
    } else {
        QPushButton* c = button(this, QStringLiteral("キャンセル"), "cmdCancel");
        connect(c, &QPushButton::clicked, this, &TableDialog::cancel);
        buttons->addWidget(c);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    if (!screen_.note.isEmpty()) {
        auto* note = new QLabel(screen_.note, this);
        note->setObjectName(QStringLiteral("lblNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    layout->addLayout(buttons);
    resize(860, 460);
}

int16_t TableDialog::run(TableScreen& screen, int32_t left, int32_t top, int32_t height, int32_t width,
                         QWidget* parent)
{
    TableDialog dlg(screen, parent);
    placeOnOwner(dlg, left, top, height, width);
    dlg.exec();
    return dlg.answer();
}

void TableDialog::setupGrid(int tab)
{
    SpreadGrid& g = *grids_[static_cast<size_t>(tab)];
    const TableTab& t = screen_.tabs[static_cast<size_t>(tab)];
    CommonControl::SetSpreadStyle(g);
    g.setColHeaderRows(2);
    g.setMaxCols(static_cast<int>(t.columns.size()));
    g.setColWidth(0, 4);
    for (size_t c = 0; c < t.columns.size(); ++c) {
        const TableColumn& column = t.columns[c];
        const int col = static_cast<int>(c) + 1;
        const QStringList caption = column.caption.split(QLatin1Char('\n'));
        g.setHeaderText(col, 1, caption.value(0));
        g.setHeaderText(col, 2, caption.value(1));
        g.setColWidth(col, column.width);
        switch (column.kind) {
        case ColumnKind::Integer:
        case ColumnKind::Real: {
            spread::NumberFormat fmt;
            fmt.decimals = column.kind == ColumnKind::Integer ? 0 : column.decimals;
            fmt.minValue = column.minValue;
            fmt.maxValue = column.maxValue;
            g.setCellType(col, -1, column.kind == ColumnKind::Integer ? spread::TypeInteger : spread::TypeFloat);
            g.setNumberFormat(col, -1, fmt);
            break;
        }
        case ColumnKind::Flag:
            g.setCellType(col, -1, spread::TypeCheckBox);
            break;
        case ColumnKind::Choice:
            g.setCellType(col, -1, spread::TypeComboBox);
            g.setComboItems(col, -1, column.texts);
            break;
        case ColumnKind::Text:
            g.setCellType(col, -1, spread::TypeEdit);
            break;
        }
        g.setLock(col, -1, !screen_.editable());
    }
}

QString TableDialog::shown(const TableColumn& c, const QString& stored) const
{
    if (c.kind == ColumnKind::Flag)
        return stored.trimmed() == c.values.value(0) ? QStringLiteral("1") : QStringLiteral("0");
    if (c.kind == ColumnKind::Choice) {
        if (!c.noneValue.isNull() && stored.trimmed() == c.noneValue)
            return {};
        const int i = static_cast<int>(c.values.indexOf(stored.trimmed()));
        return i >= 0 ? c.texts.value(i) : stored;
    }
    return stored;
}

QString TableDialog::stored(const TableColumn& c, const QString& shownText) const
{
    if (c.kind == ColumnKind::Flag)
        return shownText == QLatin1String("1") ? c.values.value(0) : c.values.value(1);
    if (c.kind == ColumnKind::Choice) {
        if (!c.noneValue.isNull() && shownText.isEmpty())
            return c.noneValue;
        const int i = static_cast<int>(c.texts.indexOf(shownText));
        return i >= 0 ? c.values.value(i) : shownText;
    }
    return normaliseCell(c, shownText);
}

void TableDialog::showCells(int tab, const std::vector<QStringList>& rows)
{
    SpreadGrid& g = *grids_[static_cast<size_t>(tab)];
    const TableTab& t = screen_.tabs[static_cast<size_t>(tab)];
    g.setRedraw(false);
    g.setMaxRows(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            g.setText(static_cast<int>(c) + 1, static_cast<int>(r) + 1,
                      shown(t.columns[c], rows[r].value(static_cast<int>(c))));
    }
    g.setRedraw(true);
}

std::vector<QStringList> TableDialog::cells(int tab) const
{
    const SpreadGrid& g = *grids_[static_cast<size_t>(tab)];
    const TableTab& t = screen_.tabs[static_cast<size_t>(tab)];
    const std::vector<int>& origins = origins_[static_cast<size_t>(tab)];
    const std::vector<QStringList>& originals = originals_[static_cast<size_t>(tab)];
    std::vector<QStringList> rows;
    for (int r = 1; r <= g.maxRows(); ++r) {
        const int origin = r - 1 < static_cast<int>(origins.size()) ? origins[static_cast<size_t>(r - 1)] : -1;
        QStringList row;
        for (size_t c = 0; c < t.columns.size(); ++c) {
            QString v = stored(t.columns[c], g.value(static_cast<int>(c) + 1, r));
            // A number the user left as it was keeps the way the file writes it ("0.80").
            if (origin >= 0 && (t.columns[c].kind == ColumnKind::Integer || t.columns[c].kind == ColumnKind::Real)) {
                const QString was = originals[static_cast<size_t>(origin)].value(static_cast<int>(c));
                bool ok1 = false;
                bool ok2 = false;
                const double a = v.toDouble(&ok1);
                const double b = was.trimmed().toDouble(&ok2);
                if (ok1 && ok2 && std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)))
                    v = was;
            }
            row << v;
        }
        rows.push_back(row);
    }
    return rows;
}

bool TableDialog::store()
{
    if (!screen_.editable())
        return true;
    for (int tab = 0; tab < static_cast<int>(grids_.size()); ++tab) {
        if (auto issue = validateTabCells(screen_, tab, cells(tab))) {
            msg::MsgBox(issue->message, msg::vbOKOnly + msg::vbInformation, kErrorTitle);
            tabs_->setCurrentIndex(tab);
            if (issue->row >= 0)
                grids_[static_cast<size_t>(tab)]->setActiveCell(issue->column + 1, issue->row + 1);
            grids_[static_cast<size_t>(tab)]->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    for (int tab = 0; tab < static_cast<int>(grids_.size()); ++tab)
        setTabCells(screen_, tab, cells(tab), origins_[static_cast<size_t>(tab)]);
    screen_.saved = true;
    return true;
}

bool TableDialog::confirm()
{
    if (!store())
        return false;
    answer_ = screen_.mode == TableMode::EditPick ? 0 : -1;
    accept();
    return true;
}

bool TableDialog::pick()
{
    const int tab = tabs_->currentIndex();
    SpreadGrid& g = *grids_[static_cast<size_t>(tab)];
    const int row = g.activeRow();
    const bool needsRow = !screen_.pickColumn.isEmpty();
    if (tab < 0 || (needsRow && (row < 1 || row > g.maxRows()))) {
        msg::MsgBox(QStringLiteral("選択する行がありません。"), msg::vbOKOnly + msg::vbExclamation,
                    QStringLiteral("選択エラー"));
        return false;
    }
    // The picked value as the grid shows it, before the rows are stored.
    QString value;
    if (needsRow) {
        const TableTab& t = screen_.tabs[static_cast<size_t>(tab)];
        for (size_t c = 0; c < t.columns.size(); ++c) {
            if (t.columns[c].name == screen_.pickColumn)
                value = stored(t.columns[c], g.value(static_cast<int>(c) + 1, row));
        }
        if (value.isEmpty()) {
            msg::MsgBox(QStringLiteral("選択した行には値が入力されていません。"), msg::vbOKOnly + msg::vbExclamation,
                        QStringLiteral("選択エラー"));
            return false;
        }
    }
    if (!store())
        return false;
    screen_.pickedTab = tab;
    screen_.pickedValue = value;
    screen_.pickedRow = -1;
    if (needsRow) {
        const std::vector<int> rows = tabRowIndexes(screen_, tab);
        if (row - 1 < static_cast<int>(rows.size()))
            screen_.pickedRow = rows[static_cast<size_t>(row - 1)];
    }
    answer_ = -1;
    accept();
    return true;
}

void TableDialog::addRow()
{
    const int tab = tabs_->currentIndex();
    if (tab < 0 || !screen_.editable())
        return;
    const TableTab& t = screen_.tabs[static_cast<size_t>(tab)];
    if (t.rowsFixed)
        return;
    std::vector<QStringList> rows = cells(tab);
    QStringList fresh;
    for (const TableColumn& c : t.columns) {
        QString v;
        if (c.kind == ColumnKind::Flag) {
            v = c.values.value(1);
        } else if (c.kind == ColumnKind::Integer && c.unique) {
            // The next number above those of the whole table and of the grid.
            double top = 0;
            for (const QStringList& r : rows)
                top = std::max(top, r.value(static_cast<int>(fresh.size())).toDouble());
            const TextTable& table = screen_.tables[static_cast<size_t>(t.table)];
            const int ci = static_cast<int>(table.columns.indexOf(c.name));
            for (const QStringList& r : table.rows)
                top = std::max(top, r.value(ci).toDouble());
            v = QString::number(static_cast<long long>(top) + 1);
        } else if (c.name == QLatin1String("source")) {
            v = QStringLiteral("ユーザー登録");
        }
        fresh << v;
    }
    rows.push_back(fresh);
    origins_[static_cast<size_t>(tab)].push_back(-1);
    showCells(tab, rows);
    grids_[static_cast<size_t>(tab)]->setActiveCell(1, static_cast<int>(rows.size()));
}

void TableDialog::deleteRow()
{
    const int tab = tabs_->currentIndex();
    if (tab < 0 || !screen_.editable())
        return;
    const TableTab& t = screen_.tabs[static_cast<size_t>(tab)];
    SpreadGrid& g = *grids_[static_cast<size_t>(tab)];
    const int row = g.activeRow();
    if (t.rowsFixed || row < 1 || row > g.maxRows())
        return;
    const int answer = msg::MsgBox(QString::number(row) + QStringLiteral("行目を削除します。よろしいですか？"),
                                   msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2);
    if (answer != msg::vbYes)
        return;
    std::vector<QStringList> rows = cells(tab);
    rows.erase(rows.begin() + (row - 1));
    auto& origins = origins_[static_cast<size_t>(tab)];
    origins.erase(origins.begin() + (row - 1));
    showCells(tab, rows);
    if (!rows.empty())
        g.setActiveCell(1, std::min(row, static_cast<int>(rows.size())));
}

void TableDialog::cancel()
{
    answer_ = 0;
    reject();
}

} // namespace Pavek16::ui
