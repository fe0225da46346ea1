/*
 * Builds the editable tables of allowable values for anchors and keeps the user's changes to them
 * in a settings file. `defaults` lays out a table with its built-in values, `load` puts the values
 * found in the file over them, and `save` writes back the number cells that differ from what was
 * last loaded or saved. A table's index selects its caption, its layout and its section in the
 * file, so these have to stay in the same order. The two functions at the end go through `load` as
 * well, so design code gets the same mix of defaults and stored values that the table shows.
 */
#include "engines/anchor/allowablesources.h"

#include "engines/anchor/ancallowable.h"
#include "engines/anchor/anchorstandard.h"
#include "platform/appfolder.h"
#include "platform/inifile.h"
#include "platform/vbnum.h"

namespace Ostrel16::screens {

namespace {

// Sections of the tables in the file; those of tables 0 and 3 are the ones the engine reads
// (ancallowable.h).
const QString kSections[] = {AllowableValues::kBondStressSection, QStringLiteral("SkinFriction"),
                             QStringLiteral("SafetyFactor"), AllowableValues::kTendonForceSection,
                             QStringLiteral("GroutCompression")};
// Has to equal the number of entries in `kSections`, because `save` relies on it to keep the index
// inside that array.
constexpr int16_t kTableCount = 5;

// The position is the rank number used throughout: 0 is rank B, 1 is rank A in normal conditions,
// 2 is rank A in an earthquake. The rows of the rank tables follow this order.
const QString kRanks[] = {QStringLiteral("ランクB"), QStringLiteral("ランクA（常時）"), QStringLiteral("ランクA（地震時）")};

using tablekit::Column;
using tablekit::ColumnKind;
using tablekit::Row;
using tablekit::Sheet;

// A default value as the table shows it.
QString num(double v, int decimals) { return tablekit::numberText(v, decimals); }

Column fixedColumn(const QString& header, double width) { return Column::fixed(header, width); }
// The friction limits pass false for `required`, because their table has a row without numbers;
// the value columns of the other tables pass true.
Column valueColumn(const QString& header, int decimals, double minValue, double maxValue, bool required,
                   double width = 12)
{
    Column c = Column::real(header, decimals, minValue, maxValue, width);
    c.required = required;
    return c;
}

// A stored value is tied to its position alone, counted from 0 and with the fixed text columns
// included. Inserting or reordering rows or columns would therefore attach values already in a
// user's file to other cells.
QString key(int row, int column) { return AllowableValues::cellKey(row, column); }

// Ground, class and the lower and upper ultimate skin friction (N/mm²), with its note.
struct FrictionRow {
    const char* ground;
    const char* cls;
    // A value of zero or less means no number, and the cell is left blank.
    double lower, upper;
    const char* note;
};
const FrictionRow kFriction[] = {
    {"岩盤", "硬岩", 1.5, 2.5, ""},
    {"岩盤", "軟岩", 1.0, 1.5, ""},
    {"岩盤", "風化岩", 0.6, 1.0, ""},
    {"岩盤", "土丹", 0.6, 1.2, ""},
    {"砂礫", "N値 10", 0.10, 0.20, ""},
    {"砂礫", "N値 20", 0.17, 0.25, ""},
    {"砂礫", "N値 30", 0.25, 0.35, ""},
    {"砂礫", "N値 40", 0.35, 0.45, ""},
    {"砂礫", "N値 50", 0.45, 0.70, ""},
    {"砂", "N値 10", 0.10, 0.14, ""},
    {"砂", "N値 20", 0.18, 0.22, ""},
    {"砂", "N値 30", 0.23, 0.27, ""},
    {"砂", "N値 40", 0.29, 0.35, ""},
    {"砂", "N値 50", 0.30, 0.40, ""},
    {"粘性土", "", -1, -1, "1.0c（c：粘着力）"},
};

} // namespace

QString allowableFilePath() { return appfolder::appPath() + AllowableValues::kFileName; }

QString allowableCaption(int16_t index)
{
    switch (index) {
    case 0: return QStringLiteral("許容付着応力度");
    case 1: return QStringLiteral("アンカー体の周面摩擦抵抗");
    case 2: return QStringLiteral("安全率(設計安全率)");
    case 3: return QStringLiteral("許容引張り力");
    case 4: return QStringLiteral("グラウトの許容圧縮応力度（SSL、QSAアンカー）");
    default: return QString();
    }
}

// The screen is reset before the index is looked at, so an unknown index returns false but still
// leaves an empty, untitled sheet behind.
bool AllowableSource::defaults(int16_t index, tablekit::Screen& screen)
{
    screen = tablekit::Screen{};
    screen.title = allowableCaption(index);
    screen.sheets.emplace_back();
    Sheet& sheet = screen.sheet();
    switch (index) {
    case 0:
        screen.note = QStringLiteral("テンドンとグラウトの許容付着応力度 τba (N/mm²)。グラウトの設計基準強度 24N/mm² の値です。");
        sheet.columns = {fixedColumn(QStringLiteral("アンカーランク"), 16),
                         valueColumn(QStringLiteral("PC鋼より線・PC鋼線"), 2, 0.01, 9.99, true, 16),
                         valueColumn(QStringLiteral("異形PC鋼棒・異形棒鋼"), 2, 0.01, 9.99, true, 16),
                         valueColumn(QStringLiteral("PC鋼棒（丸鋼）"), 2, 0.01, 9.99, true, 14)};
        for (uint8_t rank = 0; rank < 3; ++rank) {
            Row row;
            row.cells << kRanks[rank];
            // The order of the classes has to match the three value columns above.
            for (auto c : {standard::BondClass::Strand, standard::BondClass::DeformedBar, standard::BondClass::PlainBar})
                row.cells << num(standard::allowableBondStress(c, rank), 2);
            sheet.rows.push_back(row);
        }
        return true;
    case 1:
        screen.note = QStringLiteral("アンカー体の極限周面摩擦抵抗 τ の目安 (N/mm²)。設計条件の参考値に使われます。");
        sheet.columns = {fixedColumn(QStringLiteral("地盤の種類"), 10), fixedColumn(QStringLiteral("区分"), 8),
                         valueColumn(QStringLiteral("下限値"), 2, 0.01, 9.99, false, 8),
                         valueColumn(QStringLiteral("上限値"), 2, 0.01, 9.99, false, 8),
                         fixedColumn(QStringLiteral("備考"), 18)};
        for (const FrictionRow& f : kFriction) {
            Row row;
            row.cells << QString::fromUtf8(f.ground) << QString::fromUtf8(f.cls)
                      << (f.lower > 0 ? num(f.lower, 2) : QString()) << (f.upper > 0 ? num(f.upper, 2) : QString())
                      << QString::fromUtf8(f.note);
            sheet.rows.push_back(row);
        }
        // Runs over the sheet it is given and reports the first row whose lower limit exceeds its
        // upper one. Rows with either limit blank are skipped and equal limits pass. With 0.30 and
        // 0.20 in the third row, r is 2 and the message names row 3.
        sheet.extraCheck = [](const Sheet& s) {
            for (int r = 0; r < static_cast<int>(s.rows.size()); ++r)
                if (!s.isEmpty(r, 2) && !s.isEmpty(r, 3) && s.number(r, 2) > s.number(r, 3))
                    return QStringLiteral("%1行目の下限値が上限値を超えています。").arg(r + 1);
            return QString();
        };
        return true;
    case 2: {
        screen.note = QStringLiteral("アンカー体の引抜きに対する設計安全率 Fs。");
        sheet.columns = {fixedColumn(QStringLiteral("アンカーランク"), 16),
                         valueColumn(QStringLiteral("設計安全率 Fs"), 1, 1.0, 9.9, true)};
        // Indexed by rank like `kRanks`: rank A in normal conditions gets 2.5, the other two 1.5.
        const double fs[] = {1.5, 2.5, 1.5};
        for (int rank = 0; rank < 3; ++rank)
            sheet.rows.push_back({{kRanks[rank], num(fs[rank], 1)}, {}});
        return true;
    }
    case 3:
        screen.note = QStringLiteral("テンドンの許容引張り力 Ta = min(係数1 × Tus, 係数2 × Tys)。");
        sheet.columns = {fixedColumn(QStringLiteral("アンカーランク"), 16),
                         valueColumn(QStringLiteral("係数1（×Tus）"), 2, 0.01, 1.0, true),
                         valueColumn(QStringLiteral("係数2（×Tys）"), 2, 0.01, 1.0, true)};
        for (uint8_t rank = 0; rank < 3; ++rank) {
            const standard::TendonCoefficients* k = standard::tendonCoefficients(rank);
            sheet.rows.push_back({{kRanks[rank], num(k->cu, 2), num(k->cy, 2)}, {}});
        }
        return true;
    case 4: {
        screen.note = QStringLiteral("圧縮型アンカーのグラウトの許容圧縮応力度 σca (N/mm²)。既定値は設計基準強度の1/3です。");
        sheet.columns = {fixedColumn(QStringLiteral("設計基準強度 σck"), 14),
                         valueColumn(QStringLiteral("許容圧縮応力度 σca"), 1, 0.1, 99.9, true, 16)};
        // One third of the strength to one decimal: 24 gives 8.0 and 40 gives 13.3.
        for (int sck : {24, 30, 36, 40})
            sheet.rows.push_back({{QStringLiteral("%1 N/mm²").arg(sck), num(sck / 3.0, 1)}, {}});
        return true;
    }
    default:
        return false;
    }
}

// Calling `defaults` first also checks the index: a bad one returns here, before `kSections` is
// read with it.
bool AllowableSource::load(tablekit::Screen& screen, QString& error)
{
    if (!defaults(index_, screen)) {
        error = QStringLiteral("許容値の表がありません。");
        return false;
    }
    Sheet& sheet = screen.sheet();
    ini::IniFile file(allowableFilePath());
    const QString section = kSections[index_];
    loaded_.clear();
    for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(sheet.columns.size()); ++c)
            if (sheet.columns[static_cast<size_t>(c)].isNumber()) {
                // A key missing from the file keeps the default. A key that is present replaces it
                // even when its text is empty, so a cell the user cleared stays blank.
                if (file.contains(section, key(r, c)))
                    sheet.setCell(r, c, file.value(section, key(r, c)).trimmed());
                // Taken from the sheet, not the file, so defaults are part of the baseline too.
                // `save` compares with it and so leaves untouched defaults out of the file.
                loaded_[key(r, c)] = sheet.cell(r, c).trimmed();
            }
    hasLoaded_ = true;
    return true;
}

bool AllowableSource::save(const tablekit::Screen& screen, QString& error)
{
    // `save` doesn't go through `defaults`, so it has to check the index itself before using
    // `kSections`.
    if (index_ < 0 || index_ >= kTableCount || screen.sheets.empty()) {
        error = QStringLiteral("許容値の表がありません。");
        return false;
    }
    const Sheet& sheet = screen.sheet();
    // One program at a time writes a settings file of the folder, from its read to its save.
    const appfolder::FolderLock hold(appfolder::kSettingsLockName);
    // Read afresh under the lock, so values another program stored since `load` are kept unless
    // the user edited the same cell here.
    ini::IniFile file(allowableFilePath());
    const QString section = kSections[index_];
    std::map<QString, QString> written;
    for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(sheet.columns.size()); ++c)
            if (sheet.columns[static_cast<size_t>(c)].isNumber()) {
                const QString text = sheet.cell(r, c).trimmed();
                written[key(r, c)] = text;
                const auto was = loaded_.find(key(r, c));
                // Without a baseline each number cell is written. Otherwise only a changed text
                // is: a default of 1.5 left alone is not stored, a change to 2.0 is, and a later
                // return to 1.5 is stored as well because the baseline is by then 2.0.
                if (!hasLoaded_ || was == loaded_.end() || was->second != text)
                    file.setValue(section, key(r, c), text);
            }
    if (!file.save(allowableFilePath())) {
        error = allowableCaption(index_) + QStringLiteral("を保存できませんでした。") + QLatin1Char('\r') + allowableFilePath();
        return false;
    }
    // The baseline moves on only after the file was written. After a failed save the edits still
    // count as changed, and the next attempt writes them again.
    loaded_ = std::move(written);
    hasLoaded_ = true;
    return true;
}

// Reads the file again on each call, so a saved change takes effect at once. The order of the
// tests matters: the rank is checked first, and the cell is looked at only once `load` has filled
// the sheet. A rank above 2, a failed load or a blank cell gives the unset value.
float referenceSafetyFactor(uint8_t rank)
{
    tablekit::Screen screen;
    QString error;
    AllowableSource source(2);
    if (rank > 2 || !source.load(screen, error) || screen.sheet().isEmpty(rank, 1))
        return vb::kUnsetSingle;
    return static_cast<float>(screen.sheet().number(rank, 1));
}

std::vector<FrictionReference> frictionReferences()
{
    std::vector<FrictionReference> out;
    tablekit::Screen screen;
    QString error;
    AllowableSource source(1);
    if (!source.load(screen, error))
        return out;
    const Sheet& sheet = screen.sheet();
    for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r) {
        // A row without a lower limit offers no reference; with the defaults this drops the
        // cohesive soil row, which has only a note.
        if (sheet.isEmpty(r, 2))
            continue;
        FrictionReference f;
        f.lower = sheet.number(r, 2);
        // With the upper limit blank the range shrinks to the lower value, so both ends are set in
        // each entry.
        f.upper = sheet.isEmpty(r, 3) ? f.lower : sheet.number(r, 3);
        // The four texts go into one `arg` call, which fills the places in a single pass, so a
        // percent sign inside a cell text isn't taken for a placeholder.
        f.text = QStringLiteral("%1 %2  %3～%4")
                     .arg(sheet.cell(r, 0), sheet.cell(r, 1), tablekit::numberText(f.lower, 2),
                          tablekit::numberText(f.upper, 2));
        out.push_back(f);
    }
    return out;
}

} // namespace Ostrel16::screens
