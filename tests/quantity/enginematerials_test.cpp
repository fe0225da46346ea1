// The quantity report built through the cost engine itself with the shipped cost files: the
// tendon named as the tendon master names its steel kind, the cement of the drilled hole, a
// cement that cannot be computed said on its line, and one grout volume for the quantity
// sheet and the cost of the same anchor.
#include "buildrig.h"

#include "engines/cost/costdata.h"
#include "engines/cost/gaisancalc.h"
#include "engines/cost/gaisanengine.h"
#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <numbers>

using namespace buildrig;

namespace {

// A program folder with the shipped cost files, the real cost engine and its default
// settings.
struct EngineRig : Rig {
    QTemporaryDir dir;

    EngineRig()
    {
        appfolder::setAppPath(dir.path() + QStringLiteral("/"));
        QDir().mkpath(dir.path() + QStringLiteral("/AncEsty"));
        for (const char* name : {"Tanka.t160", "Bugakari.b160"})
            QFile::copy(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + QString::fromLatin1(name),
                        dir.path() + QStringLiteral("/AncEsty/") + QString::fromLatin1(name));
        Ostrel16::CostDataCache::instance().clear();
        int16_t option = 0;
        Ostrel16::GaisanEngine().Reset(d.CostSettings, option);
        d.NewGaisanCalc = [] { return std::make_shared<Ostrel16::GaisanCalc>(); };
    }
    ~EngineRig()
    {
        Ostrel16::CostDataCache::instance().clear();
        appfolder::setAppPath({});
    }

    // The productivity file without the line of `code`.
    void dropOutput(const QString& code)
    {
        const QString path = dir.path() + QStringLiteral("/AncEsty/Bugakari.b160");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        f.close();
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&code](const QString& l) { return l.startsWith(code + QLatin1Char(',')); }),
                    lines.end());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join(QLatin1Char('\n')).toUtf8());
        f.close();
        Ostrel16::CostDataCache::instance().clear();
    }
};

// The row of a table whose kind is `kind`; null when there is none.
QtyTables::RowPtr rowOf(const QtyTables::Table& t, const QString& kind)
{
    for (int r = 1; r <= t.Count(); ++r)
        if (t.Item(r)->Syubetu == kind)
            return t.Item(r);
    return nullptr;
}

// The steel kinds of the shipped tendon master (TMST rows with MT_MECODE 0) with their name
// and their first method, read from the master's SQL source.
struct SteelKind {
    int16_t code;
    int16_t method;
    QString name;
};

std::vector<SteelKind> shippedSteelKinds()
{
    QFile f(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorData/Default/dbTMST.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString sql = QString::fromUtf8(f.readAll());
    const QRegularExpression row(QStringLiteral(R"(INSERT INTO TMST \([^)]*\) VALUES \((\d+), (\d+), '([^']*)')"));
    std::vector<SteelKind> kinds;
    for (auto it = row.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const auto code = static_cast<int16_t>(m.captured(1).toInt());
        const auto method = static_cast<int16_t>(m.captured(2).toInt());
        if (method == 0) {
            kinds.push_back({code, 0, m.captured(3)});
            continue;
        }
        for (SteelKind& k : kinds)
            if (k.code == code && (k.method == 0 || method < k.method))
                k.method = method;
    }
    return kinds;
}

} // namespace

// Every steel kind of the shipped master: the quantity list's material block names the tendon
// as the master names its kind (the list once called a PC bar "複合PC鋼より線束").
TEST(QuantityThroughTheCostEngine, TheListNamesEverySteelKindAsTheMasterDoes)
{
    const std::vector<SteelKind> kinds = shippedSteelKinds();
    ASSERT_EQ(kinds.size(), 5u);
    for (const SteelKind& k : kinds) {
        SCOPED_TRACE(k.name.toStdString());
        ASSERT_GT(k.method, 0);
        EngineRig rig;
        rig.f.KouzaiCode = k.code;
        rig.f.KouhouCode = k.method;
        rig.f.KikakuCode = 0;
        rig.addType(QStringLiteral("A-1"), 4, 0.5, {10.0, U, U, U, U});
        ASSERT_TRUE(rig.build()) << (rig.messages.calls().empty() ? std::string()
                                                                   : rig.messages.calls().front().text.toStdString());
        const auto& list = *rig.d.SuuryouReport.IchiranHyouList->Item(1);
        const auto kind = rowOf(list, QStringLiteral("鋼材種別"));
        const auto steel = rowOf(list, QStringLiteral("アンカー鋼材"));
        ASSERT_TRUE(kind && steel);
        EXPECT_EQ(kind->Saibetu, k.name);
        EXPECT_EQ(steel->Saibetu, k.name);
    }
}

// The cement fills the drilled hole: 10.0 m drilled at φ90 under a 0.5 m reaction body gives
// π/4 · 0.09² · 10.0 · 1220 kg = 77.613 kg per anchor (not the 81.494 kg of 10.5 m), four
// anchors 310.452 kg in the list.
TEST(QuantityThroughTheCostEngine, CementOfTheDrilledLengthOnly)
{
    EngineRig rig;
    rig.addType(QStringLiteral("A-1"), 4, 0.5, {10.0, U, U, U, U});
    ASSERT_TRUE(rig.build());
    const auto sheet = rowOf(*rig.d.SuuryouReport.KeisanHyouList->Item(1), QStringLiteral("グラウト材(セメント)"));
    const auto listed = rowOf(*rig.d.SuuryouReport.IchiranHyouList->Item(1), QStringLiteral("グラウト材(セメント)"));
    ASSERT_TRUE(sheet && listed);
    EXPECT_EQ(sheet->SuuryouText, QStringLiteral("77.613"));
    EXPECT_EQ(listed->SuuryouText, QStringLiteral("310.452"));
}

// A productivity file without the cement per m³ keeps the cement line on every table, "－"
// with the reason, instead of dropping it.
TEST(QuantityThroughTheCostEngine, MissingCementIsSaidOnItsLine)
{
    EngineRig rig;
    rig.dropOutput(QStringLiteral("A.CEMENT"));
    rig.addType(QStringLiteral("A-1"), 4, 0.5, {10.0, U, U, U, U});
    rig.addType(QStringLiteral("A-2"), 2, 0.5, {8.0, U, U, U, U});
    ASSERT_TRUE(rig.build());
    const auto& report = rig.d.SuuryouReport;
    const std::vector<const QtyTables::Table*> tables = {report.KeisanHyouList->Item(1).get(),
                                                         report.SyuukeiHyou.get(),
                                                         report.IchiranHyouList->Item(2).get()};
    for (const QtyTables::Table* t : tables) {
        const auto cement = rowOf(*t, QStringLiteral("グラウト材(セメント)"));
        ASSERT_TRUE(cement) << t->Title.toStdString();
        EXPECT_EQ(cement->SuuryouText, QStringLiteral("－"));
        EXPECT_TRUE(cement->Bikou.contains(QStringLiteral("A.CEMENT"))) << cement->Bikou.toStdString();
    }
}

// One anchor of 10.0 m drilled at φ90: the quantity sheet's grout π/4 · 0.09² · 10.0 · (1 + 2.2)
// = 0.2036 m³ (shown 0.20) and the cost engine's grout of the same anchor, priced from the
// row the build handed it, are one volume.
TEST(QuantityThroughTheCostEngine, CostAndQuantityGiveOneGroutVolume)
{
    EngineRig rig;
    rig.addType(QStringLiteral("A-1"), 1, 0.5, {6.0, 4.0, U, U, U});
    ASSERT_TRUE(rig.build());
    const double v = std::numbers::pi / 4.0 * 0.09 * 0.09 * 10.0 * 3.2;
    EXPECT_NEAR(rig.f.WorkJyouken->AnctyouList()->item(1)->Grout(), 0.20, 1e-9);

    Ostrel16::GaisanInput& in = rig.d.GaisanInput;
    in.anc(1).AnchorsPer10m = 1.0f;
    Ostrel16::GaisanMode mode = rig.d.GaisanMode;
    mode.setWorkKind(0);
    Ostrel16::GaisanCalc calc;
    Ostrel16::GaisanResult r;
    calc.Calc(rig.d.CostSettings, mode, in, 0, r);
    EXPECT_NEAR(r.GroutVolume, v, 1e-5);
    EXPECT_NEAR(r.GroutVolume, rig.f.WorkJyouken->AnctyouList()->item(1)->Grout(), 0.005);
}
