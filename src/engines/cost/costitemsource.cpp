#include "engines/cost/costitemsource.h"

namespace Ostrel16 {

using tablekit::Column;
using tablekit::Sheet;

CostItemsSource::CostItemsSource(QString path, QString title, ItemGroup group, int decimals, QString valueHeader)
    : path_(std::move(path)), title_(std::move(title)), group_(std::move(group)), decimals_(decimals),
      valueHeader_(std::move(valueHeader))
{
}

bool CostItemsSource::load(tablekit::Screen& screen, QString& error)
{
    CostFileText file;
    if (!file.load(path_, error))
        return false;
    screen = tablekit::Screen{};
    screen.title = title_;
    screen.note = QStringLiteral("値が空欄の項目は概算工事費が算出されません。出典には値の根拠を記入して下さい。");
    Sheet sheet;
    tablekit::Column source = tablekit::Column::text(QStringLiteral("出典"), 30, 200).optional();
    source.forbidden = QStringLiteral(","); // the file separates its fields by commas
    sheet.columns = {
        tablekit::Column::fixed(QStringLiteral("名称"), 18),
        tablekit::Column::fixed(QStringLiteral("規格"), 24),
        tablekit::Column::fixed(QStringLiteral("単位"), 6),
        tablekit::Column::real(valueHeader_, decimals_, 0, 999999999, 10).optional(),
        source,
        tablekit::Column::fixed(QStringLiteral("コード"), 12),
    };
    for (const CostFileText::Item& it : file.items())
        if (group_.contains(it.code))
            sheet.rows.push_back({{it.name, it.spec, it.unit, it.value, it.source, it.code}, it.code});
    if (sheet.rows.empty()) {
        // The shipped files hold no items of some groups (RSI, SSL/QSA, NM): say so plainly.
        error = QStringLiteral("該当する項目がありません。") + QLatin1Char('\r') + QStringLiteral("「") + title_ +
                QStringLiteral("」の項目はこのファイルに含まれていません（同梱のデータには収録されていません）。") +
                QLatin1Char('\r') + path_;
        return false;
    }
    screen.sheets.push_back(std::move(sheet));
    return true;
}

bool CostItemsSource::save(const tablekit::Screen& screen, QString& error)
{
    CostFileText file;
    if (!file.load(path_, error))
        return false;
    const Sheet& sheet = screen.sheet();
    for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r) {
        if (!file.set(sheet.rows[static_cast<size_t>(r)].key.toString(), sheet.cell(r, Value), sheet.cell(r, Source))) {
            error = QStringLiteral("「%1」の%2行目を保存できませんでした。").arg(title_).arg(r + 1);
            return false;
        }
    }
    return file.save(path_, error);
}

} // namespace Ostrel16
