// The engines' screen operations open the real screens once the window layer installed them:
// a value saved on a screen reaches the engine's design, the settings screen answers the next
// step, the cost settings screen confirms, and the tendon screen's reply of a driving program
// names a tendon that a cost request finds.
#include "engines/anchor/ui/installscreens.h"
#include "engines/cost/ui/installcostscreens.h"

#include "screens_support.h"

#include "../anchor_support.h"

#include "engines/anchor/anccalc.h"
#include "records/checkset.h"
#include "engines/anchor/ui/allowabletables.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/anchor/ui/limitdialog.h"
#include "platform/widgets/screenkit.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costscreenhost.h"
#include "engines/cost/gaisanengine.h"
#include "engines/cost/ui/costsettingsdialog.h"
#include "engines/cost/costdata.h"
#include "engines/cost/ui/costscreens.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <functional>

using namespace Ostrel16;
using namespace Ostrel16::screens;
using namespace anchortest;

namespace {

struct InstalledScreens : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok);
        ui::InstallScreens();
        costui::InstallCostScreens();
        engine = makeEngine();
        engine->SetAppPath(folder.path());
    }
    void TearDown() override
    {
        ui::SetScreenOwner({});
        costui::SetScreenOwner({});
        ui::RemoveScreens();
        costui::RemoveCostScreens();
    }

    ProgramFolder folder;
    msg::ScriptedMessages messages;
    std::unique_ptr<AncCalc> engine;
};

} // namespace

TEST_F(InstalledScreens, AllowableValueSavedOnTheScreenChangesTheDesign)
{
    AncDesignRecord r = exampleRecord();
    runCase(*engine, r);
    EXPECT_EQ(results(*engine)[0].tendonName(), QStringLiteral("4S15.2"));

    whenShown<tablekit::ScreenDialog>([](tablekit::ScreenDialog* d) {
        d->grid()->setText(2, 2, QStringLiteral("0.50")); // coefficient of Tus, rank A (normal)
        d->okButton()->click();
    });
    EXPECT_EQ(engine->AllowableDialog(3), -1);
    runCase(*engine, r);
    const KekkaRecord k = results(*engine)[0];
    EXPECT_EQ(k.tendonName(), QStringLiteral("5S15.2"));
    EXPECT_NEAR(k.allowableForce(), 652.5, 0.01);

    whenShown<tablekit::ScreenDialog>([](tablekit::ScreenDialog* d) {
        d->grid()->setText(2, 2, QStringLiteral("0.40")); // τba of strands, rank A (normal)
        d->okButton()->click();
    });
    EXPECT_EQ(engine->AllowableDialog(0), -1);
    runCase(*engine, r);
    EXPECT_NEAR(results(*engine)[0].lsa(), 5.942, 0.005); // 2.971 × 0.8 / 0.4
}

TEST_F(InstalledScreens, LimitScreenChangesTheEnginesLimits)
{
    whenShown<LimitDialogWindow>([](LimitDialogWindow* d) {
        d->box(0)->setValue(12.0); // upper limit of La
        d->okButton()->click();
    });
    EXPECT_EQ(engine->LimitDialog(2), -1);
    AncLimits limits;
    engine->GetLimits(limits);
    EXPECT_FLOAT_EQ(limits.bondLengthMax(), 12.0f);
    int16_t changed = 0;
    engine->GetAutoChanged(changed);
    EXPECT_EQ(changed, -1);
}

TEST_F(InstalledScreens, SettingsScreenAnswersTheNextStep)
{
    AncDesignRecord in = exampleRecord(), out;
    int16_t a2 = 1, a1 = 0, anchorage = 0, v48 = 0, v50 = 0, modified = 0;
    CheckSet checks;
    AncTendonResult work;
    whenShown<AncSettingsDialog>([](AncSettingsDialog* d) {
        d->rankBox()->setCurrentIndex(0);
        d->button(QStringLiteral("アンカー工計算へ"))->click();
    });
    EXPECT_EQ(engine->SettingsDialog(in, a2, a1, checks, work, 0, 0, 9000, 12000, anchorage, v48, v50, modified, out),
              -1);
    EXPECT_EQ(out.anchorRank(), AncDesignRecord::kRankB);
    EXPECT_EQ(modified, -1);
    uint8_t state = 0;
    engine->SettingsState(state);
    EXPECT_EQ(state, 2);
}

// Opened while `owner` is the program's window on top, each screen belongs to it (and so stands
// in front of it and is usable while it is modal); without an owner a screen is a window of its
// own.
TEST_F(InstalledScreens, EveryScreenBelongsToTheWindowOnTop)
{
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    QWidget notShown; // what `parent` holds until a screen came up
    QWidget* parent = &notShown;
    auto note = [&parent](QDialog* d) {
        parent = d->parentWidget();
        d->reject();
    };
    AncDesignRecord in = exampleRecord(), out;
    int16_t a2 = 1, a1 = 0, anchorage = 0, v48 = 0, v50 = 0, modified = 0;
    CheckSet checks;
    AncTendonResult work;
    const struct {
        const char* screen;
        std::function<void()> open;
    } screens[] = {
        {"settings",
         [&] {
             whenShown<AncSettingsDialog>(note);
             engine->SettingsDialog(in, a2, a1, checks, work, 0, 0, 9000, 12000, anchorage, v48, v50, modified, out);
         }},
        {"limits",
         [&] {
             whenShown<LimitDialogWindow>(note);
             engine->LimitDialog(2);
         }},
        {"allowable values",
         [&] {
             whenShown<tablekit::ScreenDialog>(note);
             engine->AllowableDialog(3);
         }},
    };
    for (bool owned : {true, false}) {
        ui::SetScreenOwner(owned ? std::function<QWidget*()>([&owner] { return &owner; }) : nullptr);
        for (const auto& s : screens) {
            parent = &notShown;
            s.open();
            EXPECT_EQ(parent, owned ? &owner : nullptr) << s.screen << (owned ? " with" : " without") << " an owner";
        }
    }
}

// The cost engine's screens belong to the window on top too, and open centred over it whatever
// rectangle the caller hands; without an owner a screen is a window of its own.
TEST_F(InstalledScreens, TheCostScreensBelongToTheWindowOnTopAndOpenCentredOverIt)
{
    for (const QString& name : {QStringLiteral("Tanka.t160"), QStringLiteral("Bugakari.b160")}) {
        QDir().mkpath(costFolder() + QStringLiteral("Default"));
        QFile::copy(QStringLiteral(TELVOR_ASSETS_DIR "/AncEsty/") + name, costFolder() + name);
    }
    GaisanEngine cost;
    GaisanSettings settings;
    int16_t option = 0;
    cost.Reset(settings, option);
    cost.SetSettings(settings);
    QWidget owner;
    owner.setGeometry(40, 30, 720, 520);
    owner.show();
    QWidget notShown;
    QWidget* parent = &notShown;
    QPoint centre;
    QSize size;
    auto note = [&parent, &centre, &size](QDialog* d) {
        parent = d->parentWidget();
        centre = d->geometry().center();
        size = d->size();
        d->reject();
    };
    const struct {
        const char* screen;
        std::function<void()> open;
    } screens[] = {
        {"settings",
         [&] {
             whenShown<costui::CostSettingsWindow>(note);
             int16_t result = 0;
             cost.SettingsDialog(0, 0, 9000, 12000, result);
         }},
        {"unit prices",
         [&] {
             whenShown<tablekit::ScreenDialog>(note);
             cost.TankaDialog(1);
         }},
        {"productivity",
         [&] {
             whenShown<tablekit::ScreenDialog>(note);
             cost.BugakariMlitDialog();
         }},
        {"RSI options",
         [&] {
             whenShown<costui::RsiOptionWindow>(note);
             cost.RsiOptionDialog();
         }},
        {"file conversion",
         [&] {
             whenShown<costui::ConvertFileWindow>(note);
             cost.ConvertFileDialog();
         }},
    };
    for (bool owned : {true, false}) {
        costui::SetScreenOwner(owned ? std::function<QWidget*()>([&owner] { return &owner; }) : nullptr);
        for (const auto& s : screens) {
            parent = &notShown;
            s.open();
            EXPECT_EQ(parent, owned ? &owner : nullptr) << s.screen << (owned ? " with" : " without") << " an owner";
            // A screen larger than its owner may have been kept inside the (small) test screen.
            if (owned && size.width() <= owner.width() && size.height() <= owner.height()) {
                EXPECT_LE((centre - owner.geometry().center()).manhattanLength(), 4)
                    << s.screen << " at " << centre.x() << "," << centre.y();
            }
        }
    }
    EXPECT_TRUE(messages.calls().empty()) << messages.calls()[0].text.toStdString();
}

TEST_F(InstalledScreens, CostSettingsScreenConfirms)
{
    GaisanEngine cost;
    GaisanSettings s;
    int16_t option = 0;
    cost.Reset(s, option);
    cost.SetSettings(s);
    whenShown<costui::CostSettingsWindow>([](costui::CostSettingsWindow* w) {
        w->drillingBox()->setCurrentIndex(1);
        w->button(QStringLiteral("OK"))->click();
    });
    int16_t result = 0;
    EXPECT_EQ(cost.SettingsDialog(0, 0, 9000, 12000, result), 1);
    EXPECT_EQ(cost.Settings().drillingKind(), 1);
    EXPECT_EQ(cost.GetDdeReply(), QStringLiteral("DIALOGOK"));
}

TEST_F(InstalledScreens, TheTendonReplyNamesATendonThatACostRequestFinds)
{
    AncCalc shipped;
    shipped.SetAppPath(folder.path());
    shipped.SetDataFolder(folder.path() + QStringLiteral("TelvorData/"));
    shipped.SetDBFolder(QStringLiteral("AncDB00/"));
    int16_t ok = 0;
    shipped.LoadMasterDB(ok);
    ASSERT_EQ(ok, -1);
    shipped.SetDdeServerFlag(-1);
    whenShown<tablekit::ScreenDialog>([](tablekit::ScreenDialog* d) {
        ASSERT_NE(d->pickButton(), nullptr);
        d->grid()->setActiveCell(1, 4);
        d->pickButton()->click();
    });
    EXPECT_EQ(shipped.TendonStandardDialog(0), -1);
    const QStringList fields = shipped.GetDdeReply().split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 7);

    CostRequestRecord q;
    q.Text1 = fields[0];
    q.Text2 = fields[1];
    q.Text3 = fields[2];
    q.Double1 = 12.0;
    q.Double2 = 6.0;
    q.Double3 = 6.0;
    q.Double4 = 2.5;
    q.Double5 = 300.0;
    int16_t a = 9, value = 9, b = 9;
    shipped.CheckCostRequest(q, a, value, b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_GE(value, 0);
    EXPECT_EQ(q.Int1, fields[4].toInt()); // the registered drilling diameter of the reply
}

// The anchor design report and the cost sheet go up through the window screens to the output
// they were installed with (the session's in the program); installed without one, the screens
// answer that they have none and the engine refuses the report in a message.
TEST_F(InstalledScreens, EachEnginesReportGoesToTheOutputTheScreensWereInstalledWith)
{
    AncDesignRecord record = exampleRecord();
    runCase(*engine, record);
    AncDB db;
    db.SetAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>*)> install; // null: no output
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"anchor",
         [](std::vector<std::string>* seen) {
             ui::InstallScreens(!seen ? AnchorReportHandler{}
                                      : [seen](const AncCalc&, const AncDesignRecord&, int16_t spec,
                                               const std::vector<double>& lengths, int16_t output) {
                                            seen->push_back("anchor " + std::to_string(spec) + " " +
                                                            std::to_string(lengths.size()) + " " +
                                                            std::to_string(output));
                                        });
         },
         [&] { engine->PrintAnchorReport(record, 1, {12.5, 13.0}, 2); }},
        {"cost",
         [](std::vector<std::string>* seen) {
             costui::InstallCostScreens(!seen ? CostReportHandler{}
                                              : [seen](const GaisanTable&, const GaisanResult& result, int kind) {
                                                    seen->push_back("cost " + std::to_string(kind) + " " +
                                                                    std::to_string(result.WorkKind));
                                                });
         },
         [&] {
             GaisanSettings settings;
             GaisanMode mode;
             mode.setWorkKind(0);
             GaisanInput input;
             GaisanResult result;
             db.Calc(settings, mode, input, result);
         }},
    };
    const std::vector<std::string> expected[] = {{"anchor 1 2 2"}, {"cost 0 0"}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::vector<std::string> seen;
        c.install(&seen);
        messages.clear();
        c.ask();
        EXPECT_EQ(seen, expected[i]) << c.what;
        EXPECT_TRUE(messages.calls().empty()) << c.what;
        c.install(nullptr);
        c.ask();
        EXPECT_EQ(seen, expected[i]) << c.what;
        ASSERT_EQ(messages.calls().size(), 1u) << c.what;
        EXPECT_EQ(messages.calls()[0].text,
                  QStringLiteral("計算書を出力する処理が組み込まれていないため、表示できません。"))
            << c.what;
    }
}
