// The DDE server's requests and window logic on the scripted engines: the cost request's
// fields, its refusals, the PRICE_RESULT and GAISAN_KOHI replies, the tendon labels, the menus
// and the endings.
#include "shell/ddecost.h"
#include "shell/ddeform.h"

#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "platform/ddeprotocol.h"
#include "model/design.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/screenhost.h"
#include "screenstandins.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

QString jp(const char* s) { return QString::fromUtf8(s); }

// The fields 1 to 57 of a request the engines accept.
std::vector<QString> goodFields()
{
    std::vector<QString> f(58);
    f[1] = QStringLiteral("DataVersion 1.00");
    f[2] = QStringLiteral("4S15.2");
    f[3] = jp("PC鋼より線");
    f[4] = jp("φ15.2");
    f[5] = QStringLiteral("0");
    f[10] = QStringLiteral("14");
    f[11] = QStringLiteral("7");
    f[12] = QStringLiteral("7");
    f[13] = QStringLiteral("2.5");
    f[14] = QStringLiteral("567.4");
    f[15] = QStringLiteral("1");
    f[16] = QStringLiteral("0");
    f[17] = QStringLiteral("2");
    f[18] = QStringLiteral("1000");
    f[19] = QStringLiteral("1");
    f[20] = QStringLiteral("0");
    f[21] = QStringLiteral("Tanka.t160");
    f[22] = QStringLiteral("Bugakari.b160");
    f[23] = QStringLiteral("0.5");
    f[45] = QStringLiteral("99");
    for (int i = 46; i <= 55; ++i)
        f[static_cast<size_t>(i)] = QString::number(i - 45) + QStringLiteral(".25");
    f[56] = QStringLiteral("98");
    f[57] = QStringLiteral("97");
    return f;
}

// Fields 1 to `last`, each followed by a comma.
QString request(const std::vector<QString>& f, int last = 57)
{
    QString t;
    for (int i = 1; i <= last; ++i)
        t += f[static_cast<size_t>(i)] + QLatin1Char(',');
    return t;
}

struct DdeRig {
    QTemporaryDir dir;
    Design d;
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Ostrel16::FakeGaisanEngine> cost = std::make_shared<Ostrel16::FakeGaisanEngine>();
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    std::shared_ptr<Ostrel16::FakeAncDB> db = std::make_shared<Ostrel16::FakeAncDB>();
    QStringList posted;
    msg::ScriptedMessages messages;

    DdeRig()
    {
        d.AncEngine = anc;
        d.CostEngine = cost;
        d.NewGaisanCalc = [this] { return calc; };
        d.NewAncDB = [this] { return db; };
        QDir(dir.path()).mkpath(QStringLiteral("AncEsty"));
        for (const char* name : {"Tanka.t160", "Bugakari.b160"}) {
            QFile f(costFolder() + QString::fromLatin1(name));
            f.open(QIODevice::WriteOnly);
        }
    }
    QString costFolder() const { return dir.path() + QStringLiteral("/AncEsty/"); }
    QRV3DRead::PostItem post()
    {
        return [this](const QString& item) { posted << item + QLatin1Char('=') + cost->ddeReply; };
    }
    int16_t parse(const QString& text) { return QRV3DRead::ParseCostRequest(d, costFolder(), text, *calc, post()); }
};

TEST(DdeCostRequest, FieldsGoIntoTheRecordTheSettingsAndCostRowOne)
{
    DdeRig rig;
    QString text = request(goodFields());
    QRV3DRead::CostRequest r;
    ASSERT_EQ(QRV3DRead::ReadCostRequest(text, rig.costFolder(), r), QRV3DRead::ReadOutcome::Ok);
    EXPECT_EQ(r.Record.Text2, jp("PC鋼より線"));
    EXPECT_DOUBLE_EQ(r.Record.Double6, 1000.0); // field 18 before field 17
    EXPECT_EQ(r.Record.Int4, 2);
    EXPECT_DOUBLE_EQ(r.Layers[0], 99.0);

    bool priced = false;
    rig.calc->onCalc = [&](const Ostrel16::GaisanMode& m, const Ostrel16::GaisanInput& in) {
        priced = true;
        const Ostrel16::GaisanAncRow& row = in.anc(1);
        for (int layer = 1; layer <= 10; ++layer)
            EXPECT_FLOAT_EQ(row.DrillLengths[layer], float(layer) + 0.25f) << layer;
        EXPECT_FLOAT_EQ(row.HeadLength, 0.5f);
        EXPECT_FLOAT_EQ(row.FreeLength, 7.5f); // field 11 + field 23
        EXPECT_EQ(row.PitchFilled, 1);
        EXPECT_FLOAT_EQ(row.AnchorsPer10m, 1.0f);
        EXPECT_FLOAT_EQ(row.Spacing, 2.5f);
        EXPECT_FLOAT_EQ(row.Td[1], 567.4f);
        EXPECT_EQ(row.OptionCode, 2);
        EXPECT_EQ(m.workKind(), 0);
        EXPECT_EQ(m.tdChoice(), 1);
        EXPECT_EQ(m.patternRun(), 0);
        EXPECT_EQ(m.anchorRowCount(), 1);
        EXPECT_EQ(m.hanRowCount(), 0);
        EXPECT_EQ(m.version(), 1);
    };
    EXPECT_EQ(rig.parse(request(goodFields())), -1);
    EXPECT_TRUE(priced);
    EXPECT_TRUE(rig.posted.isEmpty());
    EXPECT_EQ(rig.d.CostSettings.drillingKind(), 1);
    EXPECT_EQ(rig.d.CostSettings.assemblyKind(), 0);
    EXPECT_EQ(rig.d.CostSettings.unitPriceFile(), QStringLiteral("Tanka.t160"));
    EXPECT_EQ(rig.d.CostSettings.productivityFile(), QStringLiteral("Bugakari.b160"));
    EXPECT_EQ(rig.d.CostSettings.anchorageMethod(), 1);
    EXPECT_EQ(rig.d.CostSettings.pedestalOn(), 0);
}

TEST(DdeCostRequest, FieldFiftyFiveWithoutItsCommaIsZero)
{
    DdeRig rig;
    float layer9 = -1, layer10 = -1;
    rig.calc->onCalc = [&](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput& in) {
        layer9 = in.anc(1).DrillLengths[9];
        layer10 = in.anc(1).DrillLengths[10];
    };
    const auto f = goodFields();
    EXPECT_EQ(rig.parse(request(f, 54) + f[55]), -1);
    EXPECT_FLOAT_EQ(layer9, 9.25f);
    EXPECT_FLOAT_EQ(layer10, 0.0f);
}

TEST(DdeCostRequest, AWrongVersionGetsNoReplyAtAll)
{
    for (const char* version : {"DataVersion 1.0", "dataversion 1.00", "DataVersion 1.01", ""}) {
        DdeRig rig;
        auto f = goodFields();
        f[1] = QString::fromLatin1(version);
        EXPECT_EQ(rig.parse(request(f)), 0) << version;
        EXPECT_TRUE(rig.posted.isEmpty()) << version;
        EXPECT_EQ(rig.anc->count("CheckCostRequest"), 0) << version;
        EXPECT_EQ(rig.calc->count("Calc"), 0) << version;
    }
}

TEST(DdeCostRequest, BadFieldsAreRefusedBeforeAnythingChanges)
{
    struct Case {
        int field;
        const char* text;
    } cases[] = {
        {5, ""},      {5, "abc"},           {5, "40000"},          {10, ""},
        {10, "x"},    {10, "1e999"},        {12, "1,5"},           {15, "32768"},
        {16, "-32769"}, {17, "1.5.3"},      {18, ""},              {19, "256"},
        {19, "-1"},   {20, "a"},            {21, "../Tanka.t160"}, {21, "AncEsty/Tanka.t160"},
        {21, "None.t160"}, {21, ""},        {22, "..\\Bugakari.b160"}, {22, "Bugakari.b160/"},
        {23, "z"},    {23, "1e300"},        {47, "1e40"},
    };
    for (const Case& c : cases) {
        DdeRig rig;
        auto f = goodFields();
        f[static_cast<size_t>(c.field)] = QString::fromUtf8(c.text);
        const GaisanSettings before = rig.d.CostSettings;
        const QString text = request(f);
        EXPECT_EQ(rig.parse(text), 0) << c.field << " " << c.text;
        EXPECT_EQ(rig.posted, QStringList{QStringLiteral("PRICE_RESULT=-1")}) << c.field << " " << c.text;
        EXPECT_EQ(rig.anc->count("CheckCostRequest"), 0) << c.field;
        EXPECT_EQ(rig.calc->count("Calc"), 0) << c.field;
        EXPECT_TRUE(rig.d.CostSettings == before) << c.field;
    }
}

TEST(DdeCostRequest, RefusalsOfTheEngineAndAZeroAnchorLength)
{
    struct Case {
        int16_t flagA, flagB;
        const char* field10;
    } cases[] = {{-1, 0, "14"}, {0, -1, "14"}, {0, 0, "0"}, {0, 0, " 0.0 "}};
    for (const Case& c : cases) {
        DdeRig rig;
        rig.anc->flagA = c.flagA;
        rig.anc->flagB = c.flagB;
        auto f = goodFields();
        f[10] = QString::fromLatin1(c.field10);
        EXPECT_EQ(rig.parse(request(f)), 0);
        EXPECT_EQ(rig.posted, QStringList{QStringLiteral("PRICE_RESULT=-1")});
        EXPECT_EQ(rig.calc->count("Calc"), 0);
        // The settings have taken the request's values.
        EXPECT_EQ(rig.d.CostSettings.drillingKind(), 1);
        EXPECT_EQ(rig.d.CostSettings.anchorageMethod(), 1);
    }
}

TEST(DdeCostRequest, PriceResultText)
{
    Ostrel16::GaisanTable table;
    Ostrel16::GaisanRow a;
    a.Field1 = jp("削孔工,ロータリー");
    a.Field2 = jp("φ115");
    a.Field3 = QStringLiteral("m");
    a.Field4 = 12.5f;
    a.Field5 = 4200;
    a.Field6 = 52500;
    a.Field7 = QStringLiteral("a") + QChar(0) + QStringLiteral("b,c");
    table.AddItem(1, a);
    Ostrel16::GaisanRow b;
    b.Field1 = jp("材料");
    b.Field4 = 1.0f / 3.0f;
    b.Field5 = 0;
    b.Field6 = -9999999;
    table.AddItem(1, b);
    Ostrel16::GaisanRow other; // another group is not sent
    other.Field1 = QStringLiteral("X");
    table.AddItem(2, other);
    EXPECT_EQ(QRV3DRead::PriceResultText(123456, table),
              jp("123456,削孔工ロータリー,φ115,m,12.5,4200,52500,abc,材料,,,0.3333333,0,-9999999,,[EOF],") + QChar(0));
    EXPECT_EQ(QRV3DRead::PriceResultText(0, Ostrel16::GaisanTable()),
              QStringLiteral("0,(No Information)[EOF],") + QChar(0));
}

TEST(DdeCostRequest, ExecutePostsThePricedLineItems)
{
    DdeRig rig;
    rig.calc->results[0].AnchorCost = 98765;
    Ostrel16::GaisanRow row;
    row.Field1 = QStringLiteral("A");
    row.Field4 = 2.0f;
    row.Field5 = 10;
    row.Field6 = 20;
    rig.calc->list->AddItem(1, row);
    QRV3DRead::ExecuteCostRequest(rig.d, rig.costFolder(), request(goodFields()), rig.post());
    EXPECT_EQ(rig.posted, QStringList{QStringLiteral("PRICE_RESULT=98765,A,,,2,10,20,,[EOF],") + QChar(0)});
    EXPECT_EQ(rig.d.GaisanCalcObject, nullptr); // released
}

TEST(DdeCostRequest, GaisanKohiReplies)
{
    GaisanSettings s;
    s.setDrillingKind(1);
    s.setAssemblyKind(0);
    s.setUnitPriceFile(QStringLiteral("Tanka.t160"));
    s.setProductivityFile(QStringLiteral("Bugakari.b160"));
    EXPECT_EQ(QRV3DRead::GaisanKohiReply(true, s), QStringLiteral("DIALOGRETURN,1,0,Tanka.t160,Bugakari.b160"));
    EXPECT_EQ(QRV3DRead::GaisanKohiReply(false, s), QStringLiteral("SERVERCANCEL,-,-,-,-"));
}

// ---- the window's logic ---------------------------------------------------------------------

TEST(DdeFormLogic, TendonLabels)
{
    struct Case {
        const char* reply;
        std::vector<const char*> texts; // item 0, then the values of 1 to 6
    } cases[] = {
        {"A,B,C,12.5,90,-9E+32,300", {"鋼材名：A", "B", "C", "12.5 (mm)", "90 (mm)", "---  (kN)", "300  (kN)"}},
        {"12abc", {"鋼材名： ---", "---", "---", "0 (mm)", "0 (mm)", "0  (kN)", "12  (kN)"}},
        {"abc", {"鋼材名： ---", "---", "---", "0 (mm)", "0 (mm)", "0  (kN)", "0  (kN)"}},
        {"A,B,C,-9E+32,1.5e1,2,-9E+32", {"鋼材名：A", "B", "C", "--- (mm)", "15 (mm)", "2  (kN)", "---  (kN)"}},
    };
    for (const Case& c : cases) {
        const auto labels = shell::TendonInfoLabels(jp(c.reply));
        EXPECT_EQ(labels[0].first, jp(c.texts[0])) << c.reply;
        for (size_t i = 1; i <= 6; ++i)
            EXPECT_EQ(labels[i].second, jp(c.texts[i])) << c.reply << " " << i;
        EXPECT_EQ(labels[3].first, jp("周長 U"));
        EXPECT_EQ(labels[6].first, jp("降伏荷重 Tys"));
        EXPECT_TRUE(labels[7].first.isEmpty() && labels[8].second.isEmpty());
    }
    EXPECT_EQ(shell::DdeApplicationTitle(16, 0), QStringLiteral("TELVOR Version 16"));
    EXPECT_EQ(shell::DdeApplicationTitle(16, 1), QStringLiteral("TELVOR Version 16.01"));
    EXPECT_EQ(shell::DdeApplicationTitle(16, 10), QStringLiteral("TELVOR Version 16.1"));
}

struct ScriptDialogs : shell::DdeDialogs {
    std::vector<int16_t> materials;
    QString tendon;
    bool settingsOk = false;
    QString selection;
    std::function<void()> during;
    void TendonStandard(Design& d, int16_t material) override
    {
        materials.push_back(material);
        d.AncEngine->SetDdeReply(tendon);
    }
    void CostSettings(Design& d, int32_t, int32_t, int32_t, int32_t) override
    {
        if (during)
            during();
        if (settingsOk)
            d.CostEngine->SetDdeReply(QStringLiteral("DIALOGOK"));
    }
    void TendonSelection(QString& text) override
    {
        if (during)
            during();
        text = selection;
    }
};

struct FormRig : DdeRig {
    testsupport::ScopedAppTitle title; // the load names the server in the messages' title
    ScriptDialogs dialogs;
    QStringList events; // posts with the data the client receives, and the ending
    std::vector<std::function<void()>> later;
    std::unique_ptr<shell::DdeForm> form;
    FormRig()
    {
        shell::DdeFormHost host;
        host.FrameHeight = 450;
        host.ScreenWidth = 20000;
        host.ScreenHeight = 15000;
        host.posted = [this](const QString& item) {
            const auto data = form->Callback().AdvReq(item);
            events << item + QLatin1Char('=') + (data ? cp932::toUnicode(data->left(data->size() - 1)) : QStringLiteral("(none)"));
        };
        host.later = [this](std::function<void()> f) { later.push_back(std::move(f)); };
        host.quit = [this](int code) { events << QStringLiteral("quit %1").arg(code); };
        host.printOutput = [this](const QString& item, const Ostrel16::GaisanTable&, const Ostrel16::GaisanResult&,
                                  int kind) {
            events << QStringLiteral("print %1 %2").arg(item).arg(kind);
            return true;
        };
        form = std::make_unique<shell::DdeForm>(d, dialogs, host, dir.path());
        form->Form_Load(false);
    }
    void runLater()
    {
        auto steps = std::move(later);
        later.clear();
        for (auto& s : steps)
            s();
    }
};

TEST(DdeFormLogic, LoadLeavesTheWindowHiddenWithTheEngineDefaults)
{
    FormRig rig;
    EXPECT_FALSE(rig.form->View().Visible);
    EXPECT_EQ(rig.form->CommandMode(), 0);
    EXPECT_EQ(rig.form->View().Caption, jp("テンドン規格の選択"));
    EXPECT_EQ(rig.form->View().Left, 2000);
    EXPECT_EQ(rig.form->View().Top, 1500);
    EXPECT_EQ(msg::appTitle(), QStringLiteral("TELVOR Version 16.01"));
    ASSERT_EQ(rig.cost->count("Reset"), 1);
    for (const auto& call : rig.cost->calls)
        if (call.name == "Reset") {
            EXPECT_EQ(call.value, -1); // the start's reset
        }
}

TEST(DdeFormLogic, MenusAndTheirEnable)
{
    FormRig rig;
    shell::DdeForm& f = *rig.form;
    f.SetCommandMenu(1);
    const auto& v = f.View();
    EXPECT_TRUE(v.Visible);
    EXPECT_EQ(v.LabelNowTitle.Caption, jp("テンドン規格 (選択)"));
    EXPECT_EQ(v.CmdSelect[0].Caption, jp("PC鋼線より線"));
    EXPECT_EQ(v.CmdSelect[1].Caption, jp("複合PC鋼より線束"));
    EXPECT_EQ(v.CmdSelect[2].Caption, jp("炭素繊維より線"));
    EXPECT_FALSE(v.CmdSelect[3].Visible);
    EXPECT_EQ(v.Height, 3660 + 375 + 450 + 120);
    f.SetCommandEnable(false); // nothing in the tendon menu
    EXPECT_FALSE(f.ActiveDialog());

    f.SetCommandMenu(3);
    EXPECT_FALSE(v.Visible);
    EXPECT_EQ(v.CmdSelect[0].Caption, jp("概算工事費設定"));
    EXPECT_EQ(v.CmdSelect[1].Caption, jp("閉じる"));
    EXPECT_EQ(v.LabelRemark.Caption, jp("※ 単価の編集は TELVOR 本体で行ってください"));
    EXPECT_EQ(v.LabelRemark.Top, 480 + 480 + 375 + 120);
    EXPECT_EQ(v.Height, v.LabelRemark.Top + 255 + 450 + 120);
    f.SetCommandEnable(false);
    EXPECT_TRUE(f.ActiveDialog());
    EXPECT_FALSE(v.CmdSelect[0].Enabled);
    f.SetCommandEnable(true);
    EXPECT_FALSE(f.ActiveDialog());
    EXPECT_TRUE(v.CmdSelect[0].Enabled);
}

TEST(DdeFormLogic, TendonButtonsPostTheEnginesTextAndCancelEnds)
{
    FormRig rig;
    shell::DdeForm& f = *rig.form;
    f.SetCommandMenu(1);
    rig.dialogs.tendon = QStringLiteral("A,B,C,12.5,90,-9E+32,300");
    f.CmdSelect_Click(2);
    f.CmdSelect_Click(0);
    rig.dialogs.tendon.clear(); // nothing chosen: nothing posted
    f.CmdSelect_Click(1);
    EXPECT_EQ(rig.dialogs.materials, (std::vector<int16_t>{3, 0, 1}));
    EXPECT_EQ(f.View().LabelInfoSub[0].Caption, jp("鋼材名：A"));
    f.CommandCancel_Click();
    EXPECT_EQ(rig.events, (QStringList{QStringLiteral("TENDON_KIKAKU=A,B,C,12.5,90,-9E+32,300"),
                                       QStringLiteral("TENDON_KIKAKU=A,B,C,12.5,90,-9E+32,300"),
                                       QStringLiteral("TENDON_KIKAKU=SERVERCANCEL"), QStringLiteral("quit 0")}));
    EXPECT_EQ(rig.d.AncEngine, nullptr); // the engines are released
    EXPECT_EQ(rig.d.CostEngine, nullptr);
}

TEST(DdeFormLogic, CostMenuEndingsPostNothing)
{
    for (int way = 0; way < 2; ++way) {
        FormRig rig;
        rig.form->SetCommandMenu(3);
        if (way == 0)
            rig.form->CommandClose_Click();
        else
            rig.form->CmdSelect_Click(1); // "閉じる"
        EXPECT_EQ(rig.events, QStringList{QStringLiteral("quit 0")}) << way;
    }
}

TEST(DdeFormLogic, SettingsExchangesStartFromTheDefaults)
{
    FormRig rig;
    rig.cost->defaults.setDrillingKind(1);
    rig.cost->defaults.setAssemblyKind(0);
    rig.cost->defaults.setUnitPriceFile(QStringLiteral("Tanka.t160"));
    rig.cost->defaults.setProductivityFile(QStringLiteral("Bugakari.b160"));
    bool activeInside = false;
    rig.dialogs.during = [&] { activeInside = rig.form->ActiveDialog(); };
    rig.dialogs.settingsOk = true;
    rig.d.CostSettings.setDrillingKind(7); // a previous exchange's value
    rig.form->CmdSelect_Option_Gaisan();
    rig.dialogs.settingsOk = false;
    rig.form->CmdSelect_Option_Gaisan();
    EXPECT_TRUE(activeInside);
    EXPECT_FALSE(rig.form->ActiveDialog());
    EXPECT_EQ(rig.events, (QStringList{QStringLiteral("GAISAN_KOHI=DIALOGRETURN,1,0,Tanka.t160,Bugakari.b160"),
                                       QStringLiteral("GAISAN_KOHI=SERVERCANCEL,-,-,-,-")}));
}

TEST(DdeFormLogic, SetTendonRepliesThenEndsAlsoWhenAnEndArrivesDuringTheDialog)
{
    struct Case {
        const char* selection;
        bool endDuring;
    } cases[] = {{"", false}, {"PC鋼より線,A,B,C,", false}, {"X,", true}};
    for (const Case& c : cases) {
        FormRig rig;
        rig.dialogs.selection = jp(c.selection);
        if (c.endDuring)
            rig.dialogs.during = [&] {
                rig.form->AppliEnd();
                rig.runLater(); // the end waits for the dialog
                EXPECT_TRUE(rig.events.isEmpty());
            };
        rig.form->SetTendon(QStringLiteral("old"));
        EXPECT_FALSE(rig.form->TimerEnabled());
        EXPECT_EQ(rig.events, QStringList{QStringLiteral("SET_TENDON=") + jp(c.selection)}) << c.selection;
        rig.runLater(); // after the poke's ACK
        rig.form->TimerEndCall_Timer();
        EXPECT_EQ(rig.events.size(), 2) << c.selection;
        EXPECT_EQ(rig.events.back(), QStringLiteral("quit 0")) << c.selection;
    }
}

TEST(DdeFormLogic, PrintRequestsThatOutputNothingSayItAndEnd)
{
    struct Case {
        const char* version;
        int16_t flagA;
        QStringList posts;
    } cases[] = {
        {"DataVersion 1.0", 0, {}},                                    // no reply at all
        {"DataVersion 1.00", -1, {QStringLiteral("PRICE_RESULT=-1")}}, // refused
        {"DataVersion 1.00", 0, {}},                                   // priced, no output made
    };
    for (const Case& c : cases) {
        FormRig rig;
        rig.anc->flagA = c.flagA;
        auto f = goodFields();
        f[1] = QString::fromLatin1(c.version);
        rig.form->RunPrintRequest(dde::kItemGaisanPrint, request(f));
        EXPECT_EQ(rig.events, c.posts) << c.version;
        ASSERT_EQ(rig.messages.calls().size(), 1u) << c.version;
        EXPECT_TRUE(rig.form->EndWorkFlag());
        rig.form->TimerEndCall_Timer();
        EXPECT_EQ(rig.events.back(), QStringLiteral("quit 0"));
    }
}

// A print request's cost sheet goes to the request's output, not to the program's cost screens,
// which are in place again once the request has ended.
TEST(DdeFormLogic, APrintRequestsCostSheetGoesToItsOutputAndTheProgramsScreensComeBack)
{
    standins::CancellingCostScreens program;
    int programSheets = 0;
    program.reports = [&](const Ostrel16::GaisanTable&, const Ostrel16::GaisanResult&, int) { ++programSheets; };
    standins::Installed<Ostrel16::CostScreens> installed(program, Ostrel16::setCostScreens);
    // The cost database object hands its sheet up as the real one does.
    const auto handUp = [] {
        Ostrel16::GaisanTable table;
        Ostrel16::GaisanResult result;
        return ScreenHost<Ostrel16::CostScreens>::report(
            [&](Ostrel16::CostScreens& s) { return s.costReport(table, result, 0); });
    };
    FormRig rig;
    rig.db->onCalc = [&](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput&) { handUp(); };
    auto f = goodFields();
    f[1] = QStringLiteral("DataVersion 1.00");
    rig.form->RunPrintRequest(dde::kItemGaisanPrint, request(f));
    EXPECT_EQ(rig.events, QStringList{QStringLiteral("print %1 0").arg(dde::kItemGaisanPrint)});
    EXPECT_TRUE(rig.messages.calls().empty());
    EXPECT_EQ(programSheets, 0);
    EXPECT_TRUE(program.asked.empty());
    // The program's screens are back: a later sheet goes to the program's output again.
    EXPECT_TRUE(handUp());
    EXPECT_EQ(programSheets, 1);
}

} // namespace
