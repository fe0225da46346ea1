#include "engines/reaction/screenhooks.h"

#include "engines/reaction/settingsmodel.h"
#include "platform/appfolder.h"
#include "platform/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace Pavek16 {

namespace {

HanScreens* g_screens = nullptr;

QString withSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

DataFileReader readerOf(const QString& folder)
{
    return [folder](const QString& file) { return screens::readDataFile(folder, file); };
}

// The rows of the safety-factor table: (name, row of GammaForm).
struct GammaRow {
    const char* name;
    int row;
};
const GammaRow kGammaRows[] = {
    {"Gamma1", 0},    {"Gamma2", 1},    {"Gamma3", 2},    {"Gamma4", 3},    {"Gamma5", 4},
    {"Gamma6(1)", 5}, {"Gamma6(2)", 6}, {"Gamma6(3)", 7}, {"Gamma6(4)", 8}, {"Gamma6(5)", 9},
};

QString numberText(const std::optional<double>& v)
{
    if (!v)
        return {};
    return QString::number(std::round(*v * 1000.0) / 1000.0, 'g', 10);
}

} // namespace

HanScreens* hanScreens()
{
    return g_screens;
}

HanScreens* setHanScreens(HanScreens* screens)
{
    HanScreens* old = g_screens;
    g_screens = screens;
    return old;
}

namespace screens {

QString readDataFile(const QString& folder, const QString& file)
{
    QStringList candidates;
    if (!folder.isEmpty())
        candidates << withSlash(folder) + file << withSlash(folder) + QStringLiteral("Default/") + file;
    const QString assets = appfolder::assetsPath();
    if (!assets.isEmpty())
        candidates << withSlash(assets) + QStringLiteral("HanData/Default/") + file;
    for (const QString& path : candidates) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
    }
    return {};
}

bool writeDataFile(const QString& folder, const QString& file, const QString& text)
{
    const QString path = withSlash(folder) + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    bool ok = f.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray bytes = text.toUtf8();
        ok = f.write(bytes) == bytes.size();
        ok = ok && f.commit();
        if (!ok)
            f.cancelWriting();
    }
    if (!ok)
        msg::MsgBox(QDir::toNativeSeparators(path) + QStringLiteral("に書き込めませんでした。") + QLatin1Char('\r') +
                        QStringLiteral("変更は保存されていません。"),
                    msg::vbOKOnly + msg::vbExclamation);
    return ok;
}

Outcome runTableScreen(TableScreen& screen, const QString& folder, const WindowPlace& place)
{
    Outcome out;
    HanScreens* s = hanScreens();
    if (!s)
        return out;
    out.answer = s->tableDialog(screen, place);
    out.picked = screen.pickedValue;
    if (screen.saved) {
        bool all = true;
        for (int i = 0; i < static_cast<int>(screen.sources.size()); ++i)
            all = writeDataFile(folder, screen.sources[static_cast<size_t>(i)].file, sourceText(screen, i)) && all;
        out.saved = true; // some files may have been written; the engine reloads in any case
        if (!all && out.answer == -1 && screen.mode == TableMode::Edit)
            out.answer = 0;
    }
    return out;
}

Outcome allowableStressDialog(const QString& folder, int16_t index)
{
    TableScreen s = allowableStressScreen(index, readerOf(folder));
    return runTableScreen(s, folder);
}

Outcome rebarDialog(const QString& folder)
{
    TableScreen s = rebarScreen(readerOf(folder));
    return runTableScreen(s, folder);
}

Outcome steelDialog(const QString& folder, int16_t index)
{
    TableScreen s = steelScreen(index, readerOf(folder));
    return runTableScreen(s, folder);
}

Outcome productList(const QString& folder, int16_t type, int16_t flag)
{
    const bool fromMenu = flag != 0;
    const int16_t typeCode = fromMenu ? static_cast<int16_t>(type - 1) : type;
    TableScreen s = productScreen(typeCode, fromMenu, readerOf(folder));
    return runTableScreen(s, folder);
}

Outcome graspDialog(const QString& folder)
{
    TableScreen s = graspScreen(readerOf(folder));
    return runTableScreen(s, folder);
}

Outcome boxOutDialog(const QString& folder, float& d1, int16_t flag)
{
    TableScreen s = boxOutScreen(flag != 0, readerOf(folder));
    Outcome out = runTableScreen(s, folder);
    if (out.answer == -1 && !out.picked.isEmpty())
        d1 = out.picked.toFloat();
    return out;
}

Outcome standardSectionDialog(const QString& folder, int16_t typeIndex, int16_t allTypes, int16_t editable,
                              const WindowPlace& place)
{
    TableScreen s = standardSectionScreen(typeIndex, allTypes != 0, editable != 0, readerOf(folder));
    return runTableScreen(s, folder, place);
}

Outcome safetyFactorDialog(const QString& folder)
{
    Outcome out;
    HanScreens* s = hanScreens();
    if (!s)
        return out;
    const QString original = readDataFile(folder, QStringLiteral("Safety.dat"));
    GammaKeisuu g;
    loadSafetyFactors([&original](const QString&) { return original; }, g);
    out.answer = s->safetyFactorDialog(g);
    if (out.answer == -1) {
        out.saved = true;
        if (!writeDataFile(folder, QStringLiteral("Safety.dat"), safetyFactorText(g, original)))
            out.answer = 0;
    }
    return out;
}

int16_t settingsDialog(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                       GenbaFrameListPtr frames, const WindowPlace& place, int16_t& nextStep)
{
    nextStep = NextStep::None;
    HanScreens* s = hanScreens();
    if (!s)
        return 0;
    return s->settingsDialog(han, aux, seinou, uragome, std::move(frames), place, nextStep);
}

QString defaultSafetyFactorText()
{
    return QStringLiteral(
        "# TELVOR reaction-body data. UTF-8 text; '|' separates fields; the last column names the source.\n"
        "# Safety factors of the limit-state design of the frames, for the ultimate and the serviceability limit\n"
        "# state: Gamma1 material factor of the steel, Gamma2 material factor of the concrete, Gamma3 structural\n"
        "# analysis factor, Gamma4 load factor, Gamma5 structure factor; Gamma6(1) to Gamma6(5) member factors of\n"
        "# bending, shear carried by the concrete, shear carried by the shear reinforcement, diagonal\n"
        "# compression and punching shear (ultimate limit state only).\n"
        "@table gamma\n"
        "@columns factor|ultimate|service|source\n"
        "Gamma1|1.0|1.0|コンクリート標準示方書 設計編 (材料係数 γs)\n"
        "Gamma2|1.3|1.0|コンクリート標準示方書 設計編 (材料係数 γc)\n"
        "Gamma3|1.0|1.0|コンクリート標準示方書 設計編 (構造解析係数 γa)\n"
        "Gamma4|1.1|1.0|コンクリート標準示方書 設計編 (作用係数 γf, 永続作用)\n"
        "Gamma5|1.0|1.0|コンクリート標準示方書 設計編 (構造物係数 γi)\n"
        "Gamma6(1)|1.1||コンクリート標準示方書 設計編 (部材係数 γb, 曲げ耐力)\n"
        "Gamma6(2)|1.3||コンクリート標準示方書 設計編 (部材係数 γb, せん断耐力 コンクリート分担)\n"
        "Gamma6(3)|1.1||コンクリート標準示方書 設計編 (部材係数 γb, せん断耐力 せん断補強鋼材分担)\n"
        "Gamma6(4)|1.3||コンクリート標準示方書 設計編 (部材係数 γb, 腹部コンクリートの斜め圧縮破壊耐力)\n"
        "Gamma6(5)|1.3||コンクリート標準示方書 設計編 (部材係数 γb, 押抜きせん断耐力)\n");
}

void loadSafetyFactors(const DataFileReader& read, GammaKeisuu& g)
{
    QString text = read ? read(QStringLiteral("Safety.dat")) : QString();
    const TextTable* table = nullptr;
    std::vector<TextTable> tables = parseTables(text);
    for (const TextTable& t : tables) {
        if (t.name == QLatin1String("gamma"))
            table = &t;
    }
    std::vector<TextTable> defaults;
    if (!table) {
        defaults = parseTables(defaultSafetyFactorText());
        table = &defaults.front();
    }
    const int cf = static_cast<int>(table->columns.indexOf(QStringLiteral("factor")));
    const int cu = static_cast<int>(table->columns.indexOf(QStringLiteral("ultimate")));
    const int cs = static_cast<int>(table->columns.indexOf(QStringLiteral("service")));
    GammaForm form = loadGamma(g);
    for (const QStringList& r : table->rows) {
        for (const GammaRow& gr : kGammaRows) {
            if (r.value(cf) != QLatin1String(gr.name))
                continue;
            bool ok = false;
            const double u = r.value(cu).toDouble(&ok);
            if (ok)
                form.value[static_cast<size_t>(gr.row)][0] = u;
            const double sv = r.value(cs).toDouble(&ok);
            if (ok && GammaForm::cellUsed(gr.row, 1))
                form.value[static_cast<size_t>(gr.row)][1] = sv;
        }
    }
    storeGamma(form, g);
}

QString safetyFactorText(const GammaKeisuu& g, const QString& original)
{
    TableScreen s;
    TableSource src;
    src.file = QStringLiteral("Safety.dat");
    src.text = parseTables(original).empty() ? defaultSafetyFactorText() : original;
    s.tables = parseTables(src.text);
    src.tableCount = static_cast<int>(s.tables.size());
    s.sources.push_back(src);
    TextTable* table = nullptr;
    for (TextTable& t : s.tables) {
        if (t.name == QLatin1String("gamma"))
            table = &t;
    }
    if (!table) {
        s.tables.push_back(parseTables(defaultSafetyFactorText()).front());
        ++s.sources.front().tableCount;
        table = &s.tables.back();
    }
    const GammaForm form = loadGamma(g);
    int cf = static_cast<int>(table->columns.indexOf(QStringLiteral("factor")));
    int cu = static_cast<int>(table->columns.indexOf(QStringLiteral("ultimate")));
    int cs = static_cast<int>(table->columns.indexOf(QStringLiteral("service")));
    const int csrc = static_cast<int>(table->columns.indexOf(QStringLiteral("source")));
    if (cf < 0 || cu < 0 || cs < 0) {
        *table = parseTables(defaultSafetyFactorText()).front();
        cf = 0;
        cu = 1;
        cs = 2;
    }
    for (const GammaRow& gr : kGammaRows) {
        QStringList* row = nullptr;
        for (QStringList& r : table->rows) {
            if (r.value(cf) == QLatin1String(gr.name))
                row = &r;
        }
        if (!row) {
            QStringList fresh;
            for (int i = 0; i < table->columns.size(); ++i)
                fresh << (i == csrc ? QStringLiteral("ユーザー登録") : QString());
            fresh[cf] = QString::fromLatin1(gr.name);
            table->rows.push_back(fresh);
            row = &table->rows.back();
        }
        (*row)[cu] = numberText(form.value[static_cast<size_t>(gr.row)][0]);
        (*row)[cs] = GammaForm::cellUsed(gr.row, 1) ? numberText(form.value[static_cast<size_t>(gr.row)][1]) : QString();
    }
    return sourceText(s, 0);
}

} // namespace screens

} // namespace Pavek16
