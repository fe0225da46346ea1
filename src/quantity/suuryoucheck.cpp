// The input check of the quantity conditions: the cost engine's data files first, then the
// window's inputs in one fixed order; only the first failure is reported.
#include "quantity/suuryouform.h"

#include "data/checkcontrol.h"
#include "engines/cost/gaisanengine.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <initializer_list>
#include <utility>

namespace quantity {

namespace {

const QChar kCR(13);

// The message of unusable cost files: what is wrong with each (file, line and value), or,
// when the engine cannot say, that they are not set.
QString filesMissingText(const QStringList& problems)
{
    QString why = QStringLiteral("現在、単価ファイル、歩掛ファイルが設定されていません。");
    if (!problems.isEmpty()) {
        why = QStringLiteral("単価ファイル、歩掛ファイルに次の誤りがあります。");
        // Long lists show their first lines; the rest are counted.
        constexpr int kShown = 8;
        for (int i = 0; i < problems.size() && i < kShown; ++i)
            why += kCR + problems[i];
        if (problems.size() > kShown)
            why += kCR + QStringLiteral("ほか %1 件").arg(problems.size() - kShown);
    }
    return QStringLiteral("TELVORでは単価ファイルの情報をもとに、数量計算書を作成しています。") + kCR + why + kCR
           + QStringLiteral("TOP画面に戻り、[概算工事費設定]で設定して下さい。");
}

QStringList costFileProblems(const SuuryouForm& f)
{
    if (!f.design || !f.design->CostEngine)
        return {};
    QStringList out;
    uint8_t valid = 0;
    f.design->CostEngine->IsTankaFileValid(valid);
    if (valid == 0)
        out << f.design->CostEngine->TankaFileProblems();
    f.design->CostEngine->IsBugakariFileValid(valid);
    if (valid == 0)
        out << f.design->CostEngine->BugakariFileProblems();
    return out;
}

bool missing(const QString& item)
{
    CheckControl::ShowInputErrMsg(0, item);
    return false;
}

bool refuseInput(const QString& text)
{
    msg::MsgBox(text, msg::vbInformation, msg::appTitle());
    return false;
}

bool empty(const SuuryouForm& f, Box b) { return f.box(b).isEmpty(); }
bool none(const ListBox& combo) { return combo.listIndex < 0 || combo.listIndex >= combo.count(); }

// The unit-price and productivity files of the cost engine. Without a design (the input
// alone) there is nothing to ask; a design without its engine has no usable files.
bool costFilesValid(SuuryouForm& f)
{
    if (!f.design)
        return true;
    if (!f.design->CostEngine)
        return false;
    f.design->CostEngine->SetSettings(f.design->CostSettings);
    uint8_t tanka = 0;
    uint8_t bugakari = 0;
    f.design->CostEngine->IsTankaFileValid(tanka);
    f.design->CostEngine->IsBugakariFileValid(bugakari);
    return tanka != 0 && bugakari != 0;
}

// The core closure length against the values the material allows.
bool heisokutyouAllowed(const SuuryouForm& f)
{
    struct Rule {
        int16_t method;
        int16_t standard; // -2: any
        std::initializer_list<double> allowed;
        const char* text;
    };
    static const Rule rules[] = {
        {15, 0, {1.0, 1.5}, "芯抜き閉塞長の入力範囲は 1.0 、1.5 (m) のいずれかを入力して下さい。"},
        {15, 1, {1.0, 1.5, 2.0}, "芯抜き閉塞長の入力範囲は 1.0 、1.5 、2.0 (m) のいずれかを入力して下さい。"},
        {16, -2, {1.5, 2.0}, "芯抜き閉塞長は 1.5 、2.0 (m) のいずれかを入力して下さい。"},
    };
    if (f.KouzaiCode != 1)
        return true;
    const double value = CheckControl::StrToDbl(f.box(Box::Heisokutyou));
    for (const Rule& r : rules) {
        if (r.method != f.KouhouCode || (r.standard != -2 && r.standard != f.KikakuCode))
            continue;
        for (double a : r.allowed)
            if (value == a)
                return true;
        return refuseInput(QString::fromUtf8(r.text));
    }
    return true;
}

// The drilling length of a row counts as missing when none of its five soil classes has one
// (its sum would show 0 for an empty row).
bool drillingEmpty(const AncGrid& g, int row)
{
    for (int c = ColSoil1; c <= ColSoil5; ++c)
        if (!g.text(c, row).isEmpty())
            return false;
    return true;
}

// A cell of the anchor-type grid that is missing, named with its row as the grid's own
// messages name a cell ("…の3行目"), so that the engineer finds it among many types.
bool missingInRow(const char* cell, int row)
{
    return missing(QStringLiteral("アンカー長情報（%1）の%2行目").arg(QString::fromUtf8(cell)).arg(row));
}

bool rowsComplete(const SuuryouForm& f)
{
    const AncGrid& g = f.grid;
    for (int i = 1; i <= g.rowCount(); ++i) {
        if (g.text(ColName, i).isEmpty())
            return missingInRow("アンカータイプ呼び名", i);
        if (g.text(ColHonsuu, i).isEmpty())
            return missingInRow("アンカー本数", i);
        if (g.text(ColPlate, i).isEmpty())
            return missingInRow("反力体等の厚さ", i);
        if (drillingEmpty(g, i))
            return missingInRow("削孔長", i);
        const QString free = g.value(ColFreeLength, i);
        if (!free.isEmpty() && vb::IsNumeric(free) && vb::CDbl(free) < 0)
            return refuseInput(QStringLiteral("アンカー長情報の%1行目の自由長がマイナスの値になっています。").arg(i));
    }
    return true;
}

// The boring-machine moves are shared out over the anchors: a job without anchors cannot
// carry them.
bool isetuHasAnchors(const SuuryouForm& f)
{
    if (!f.ChkIsetu)
        return true;
    const AncGrid& g = f.grid;
    int64_t total = 0;
    for (int i = 1; i <= g.rowCount(); ++i) {
        const QString t = g.text(ColHonsuu, i);
        if (vb::IsNumeric(t))
            total += static_cast<int64_t>(vb::CDbl(t));
    }
    if (total > 0)
        return true;
    return refuseInput(QStringLiteral("アンカー総本数が0本のため、ボーリングマシン移設を計上できません。") + kCR
                  + QStringLiteral("アンカー本数を入力するか、ボーリングマシン移設のチェックを外して下さい。"));
}

bool check(SuuryouForm& f)
{
    if (!costFilesValid(f))
        return refuseInput(filesMissingText(costFileProblems(f)));
    // The anchor material names the first of its lists that offers a choice and holds none, as
    // the window labels it. A list that offers nothing asks for nothing: a method with one
    // standard greys its empty standard list, and its nominal names are the whole choice. The
    // nominal name is always needed.
    const std::pair<const ListBox*, const char*> material[] = {
        {&f.CmbKouzai, "鋼材種別"}, {&f.CmbKouhouName, "工法名"}, {&f.CmbKikaku, "規格名"}};
    for (const auto& [combo, name] : material)
        if (combo->count() > 0 && none(*combo))
            return missing(QStringLiteral("アンカー材料の") + QString::fromUtf8(name));
    if (none(f.CmbYobina))
        return missing(QStringLiteral("アンカー材料の呼び名"));
    const struct {
        Box box;
        const char* name;
    } boxes[] = {
        {Box::Td, "設計荷重"},
        {Box::Yotyou, "緊張余長"},
        {Box::La, "アンカー体長"},
        {Box::Sakukoukei, "削孔径"},
    };
    for (const auto& b : boxes)
        if (empty(f, b.box))
            return missing(QString::fromUtf8(b.name));
    const bool plate = IsPlateInputEnabled(f) == -1;
    if (plate && empty(f, Box::PlateH))
        return missing(QStringLiteral("プレート辺長"));
    if (plate && empty(f, Box::PlateThick))
        return missing(QStringLiteral("プレート厚さ"));
    if (none(f.CmbSakukouType))
        return missing(QStringLiteral("削孔方式"));
    if (none(f.CmbKumitate))
        return missing(QStringLiteral("組立加工"));
    if (none(f.CmbTeityaku))
        return missing(QStringLiteral("定着方式"));
    if (none(f.CmbKakudoDaiza))
        return missing(QStringLiteral("角度調整台座"));
    if (empty(f, Box::Loss))
        return missing(QStringLiteral("ロス率"));
    if (f.ChkIsetu && empty(f, Box::Isetu))
        return missing(QStringLiteral("ボーリングマシン移設"));
    if (f.ChkAshiba && empty(f, Box::Ashiba))
        return missing(QStringLiteral("足場工"));
    if (f.HasSSLFrame == -1 && empty(f, Box::Extenshion))
        return missing(QStringLiteral("エキステンションキット"));
    if (f.HasSSLMPFrame == -1 && empty(f, Box::Heisokutyou))
        return missing(QStringLiteral("芯抜き閉塞長"));
    if (!heisokutyouAllowed(f))
        return false;
    if (f.HasKTBFrame == -1 && none(f.CmbHanryokuType))
        return missing(QStringLiteral("反力体種別"));
    if (f.HasKusabiFrame == -1 && empty(f, Box::KusabiKousokugu))
        return missing(QStringLiteral("アンカー体拘束具長"));
    if (!rowsComplete(f))
        return false;
    return isetuHasAnchors(f);
}

} // namespace

int16_t CheckInput(SuuryouForm& f) { return check(f) ? int16_t(-1) : int16_t(0); }

} // namespace quantity
