// The anchor design settings screen on a design record: what a changed control does to the
// record on "OK" and "キャンセル", the next-step codes, the checks, the list of registered
// tendon specifications and the earth-retaining calculation started from the screen.
#include "engines/anchor/ui/ancsettingsdialog.h"

#include "screens_support.h"

#include "engines/anchor/allowablesources.h"
#include "engines/anchor/ancallowable.h"
#include "engines/anchor/anccalc.h"
#include "records/checkset.h"
#include "platform/inifile.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenfit.h"
#include "boxtyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

using namespace Ostrel16;
using namespace Ostrel16::screens;

namespace {

class SettingsScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.ok);
        AncCalc().ResetRecord(record);
        record.setSkinFriction(1, 0.6f);
        record.setSafetyFactor(2.5f);
        record.setTendonCount(2);
        record.setTendonGroup(0, 1);
        record.setTendonMethod(0, 10);
        record.setTendonType(0, 0);
        record.setTendonGroup(1, 1);
        record.setTendonMethod(1, 10);
        record.setTendonType(1, 1);
        record.setFrictionIncreaseRate(1, 2.5f); // engine data of the second entry
        record.setTendonMaintenance(1, 0, 7);
    }

    // Opens the screen, lets `act` work on it, and returns the screen's answer.
    int open(const std::function<void(AncSettingsDialog*)>& act, AncDesignRecord& input)
    {
        whenShown<AncSettingsDialog>(act);
        return SettingsDialog(input, checkArg2, checkArg1, checks, work, 0, 0, 9000, 12000, anchorage, value48,
                              value50, modified, out, nextStep, 1, &run, &catalog);
    }

    ProgramFolder folder;
    msg::ScriptedMessages messages;
    MasterTendonCatalog catalog;
    AncDesignRecord record;
    AncDesignRecord out;
    AncTendonResult work;
    CheckSet checks;
    SingleRun run;
    int16_t checkArg2 = 0, checkArg1 = 0, anchorage = 0, value48 = 0, value50 = 0, modified = 0;
    uint8_t nextStep = 0xFF; // the answer of the last screen
};

} // namespace

TEST_F(SettingsScreen, ChangedControlsReachTheRecordOnOk)
{
    const int answer = open(
        [](AncSettingsDialog* d) {
            d->standardBox()->setCurrentIndex(1); // 建築基準: τa is used
            d->tauABox()->setValue(0.24);
            d->rankBox()->setCurrentIndex(2);
            d->formulaBox()->setCurrentIndex(0);
            d->plannedSafetyBox()->setValue(1.2);
            d->tighteningBox()->setChecked(true);
            d->tanPhiBox()->setValue(0.268);
            d->drillFixedButton()->setChecked(true);
            d->drillBox()->setValue(135);
            d->anchorageBox()->setCurrentIndex(1);
            d->button(QStringLiteral("OK"))->click();
        },
        record);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(out.designStandard(), AncDesignRecord::kStandardBuilding);
    EXPECT_EQ(out.frictionKind(), 0); // tan φ given as such
    EXPECT_FLOAT_EQ(out.allowableFriction(1), 0.24f);
    EXPECT_EQ(out.anchorRank(), AncDesignRecord::kRankAEarthquake);
    EXPECT_EQ(out.formulaKind(), 0);
    EXPECT_FLOAT_EQ(out.plannedSafetyFactor(), 1.2f);
    EXPECT_EQ(out.tighteningEffect(), 1);
    EXPECT_FLOAT_EQ(out.tanPhi(), 0.268f);
    EXPECT_EQ(out.drillOption(), 1);
    EXPECT_EQ(out.fixedDrillDiameter(), 135);
    EXPECT_EQ(anchorage, 1);
    EXPECT_EQ(modified, -1);
    EXPECT_EQ(nextStep, 0);
    // What the screen does not edit is kept.
    EXPECT_EQ(out.tendonCount(), 2);
    EXPECT_EQ(out.tendonMaintenance(1, 0), 7);
}

TEST_F(SettingsScreen, CancelLeavesRecordAndModifiedFlag)
{
    modified = 0;
    const int answer = open(
        [](AncSettingsDialog* d) {
            d->rankBox()->setCurrentIndex(0);
            d->tauBox()->setValue(1.2);
            d->button(QStringLiteral("キャンセル"))->click();
        },
        record);
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(out == record);
    EXPECT_EQ(modified, 0);
    EXPECT_EQ(anchorage, 0);
}

TEST_F(SettingsScreen, OkWithoutChangeKeepsAnEarlierModifiedFlag)
{
    modified = -1;
    open([](AncSettingsDialog* d) { d->button(QStringLiteral("OK"))->click(); }, record);
    EXPECT_TRUE(out == record);
    EXPECT_EQ(modified, -1);
    modified = 0;
    open([](AncSettingsDialog* d) { d->button(QStringLiteral("OK"))->click(); }, record);
    EXPECT_EQ(modified, 0);
}

TEST_F(SettingsScreen, NextStepButtonsStoreAndAnswerTheirStep)
{
    const struct {
        const char* caption;
        uint8_t state;
    } cases[] = {{"アンカー工計算へ", 2}, {"反力体設定へ", 3}, {"自動計算へ", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const QString caption = QString::fromUtf8(c.caption);
        const int answer = open(
            [caption](AncSettingsDialog* d) {
                d->rankBox()->setCurrentIndex(0);
                d->button(caption)->click();
            },
            record);
        EXPECT_EQ(answer, -1);
        EXPECT_EQ(nextStep, c.state);
        EXPECT_EQ(out.anchorRank(), AncDesignRecord::kRankB);
    }
}

TEST_F(SettingsScreen, AMissingValueKeepsTheScreenOpenWithItsMessage)
{
    bool stillOpen = false;
    const int answer = open(
        [&](AncSettingsDialog* d) {
            d->formulaBox()->setCurrentIndex(0);
            d->plannedSafetyBox()->clear();
            d->button(QStringLiteral("OK"))->click();
            stillOpen = d->isVisible();
            d->button(QStringLiteral("キャンセル"))->click();
        },
        record);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(answer, 0);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("計画安全率が入力されていません。入力して下さい。"));
    EXPECT_EQ(messages.calls()[0].title, QStringLiteral("入力条件エラー"));
}

// A number typed out of range in any box of the screen is told with the box's name and its
// range, never as a value that is missing, with the focus still in the box (OK by a key) or gone
// (OK by the mouse); the box keeps the value it had and the screen stays open.
TEST_F(SettingsScreen, ANumberTypedOutOfRangeIsToldWithItsRangeAndTheOldValueStays)
{
    struct Case {
        const char* box;
        std::function<NumberBox*(AncSettingsDialog*)> of;
        std::function<void(AncSettingsDialog*)> prepare;
        const char* typed;
        bool leave;
        const char* message;
    };
    const auto none = [](AncSettingsDialog*) {};
    const std::vector<Case> cases = {
        {"τ", [](auto* d) { return d->tauBox(); }, none, "99999", true,
         "アンカー体の周面摩擦抵抗は0.01～99.99の範囲で入力して下さい。"},
        {"τ, OK by a key", [](auto* d) { return d->tauBox(); }, none, "99999", false,
         "アンカー体の周面摩擦抵抗は0.01～99.99の範囲で入力して下さい。"},
        {"τ 0", [](auto* d) { return d->tauBox(); }, none, "0", true,
         "アンカー体の周面摩擦抵抗は0.01～99.99の範囲で入力して下さい。"},
        {"Fs", [](auto* d) { return d->safetyFactorBox(); }, none, "10", true, "設計安全率は1.0～9.9の範囲で入力して下さい。"},
        {"τa", [](auto* d) { return d->tauABox(); }, [](auto* d) { d->standardBox()->setCurrentIndex(1); }, "100", true,
         "定着地盤の許容摩擦応力度は0.01～99.99の範囲で入力して下さい。"},
        {"PFs", [](auto* d) { return d->plannedSafetyBox(); }, [](auto* d) { d->formulaBox()->setCurrentIndex(0); },
         "10", true, "計画安全率は0.01～9.99の範囲で入力して下さい。"},
        {"tanφ", [](auto* d) { return d->tanPhiBox(); }, [](auto* d) { d->tighteningBox()->setChecked(true); }, "10",
         true, "tanφは0.000～9.999の範囲で入力して下さい。"},
        {"削孔径", [](auto* d) { return d->drillBox(); }, [](auto* d) { d->drillFixedButton()->setChecked(true); },
         "1000", true, "削孔径は1～999の範囲で入力して下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        messages.clear();
        double before = -2, after = -3;
        bool stillOpen = false;
        const int answer = open(
            [&](AncSettingsDialog* d) {
                c.prepare(d);
                NumberBox* box = c.of(d);
                if (box->isEmpty())
                    box->setValue(box == d->drillBox() ? 120 : 1.5);
                before = box->value();
                boxtyping::TypeInto(box, QString::fromUtf8(c.typed)); // as typed
                if (c.leave) {
                    boxtyping::Leave(box);
                    // Told as the box was left, and nothing of it stays to hold up OK.
                    EXPECT_EQ(messages.calls().size(), 1u);
                }
                after = box->isEmpty() ? -1 : box->value();
                d->button(QStringLiteral("OK"))->click();
                stillOpen = d->isVisible();
                if (stillOpen)
                    d->button(QStringLiteral("キャンセル"))->click();
            },
            record);
        // Without leaving the box (OK by a key) the screen's check tells it and stays open.
        EXPECT_EQ(stillOpen, !c.leave);
        EXPECT_EQ(answer != 0, c.leave);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.calls()[0].title, QStringLiteral("入力条件エラー"));
        EXPECT_EQ(after, before);
    }
}

TEST_F(SettingsScreen, TendonSpecificationsAreChosenThroughTheMaster)
{
    open(
        [](AncSettingsDialog* d) {
            // PC strands, the method "永久アンカー（引張型）" (2), standard φ15.2.
            d->kindBox()->setCurrentIndex(d->kindBox()->findData(1));
            d->methodBox()->setCurrentIndex(d->methodBox()->findData(2));
            d->standardOfMethodBox()->setCurrentIndex(d->standardOfMethodBox()->findData(1));
            d->button(QStringLiteral("追加"))->click();
            EXPECT_EQ(d->tendonList()->rowCount(), 3);
            EXPECT_TRUE(d->tendonList()->item(2, 0)->text().contains(QStringLiteral("φ15.2")));
            // The second entry moves to the front; the first is removed.
            d->tendonList()->setCurrentCell(1, 0);
            d->button(QStringLiteral("上へ"))->click();
            d->tendonList()->setCurrentCell(1, 0);
            d->button(QStringLiteral("削除"))->click();
            d->button(QStringLiteral("OK"))->click();
        },
        record);
    ASSERT_EQ(out.tendonCount(), 2);
    EXPECT_EQ(out.tendonType(0), 1);
    EXPECT_EQ(out.tendonMethod(0), 10);
    EXPECT_FLOAT_EQ(out.frictionIncreaseRate(0), 2.5f); // its engine data moved with it
    EXPECT_EQ(out.tendonMaintenance(0, 0), 7);
    EXPECT_EQ(out.tendonMethod(1), 2);
    EXPECT_EQ(out.tendonType(1), 1);
    EXPECT_EQ(out.tendonMaintenance(1, 0), -1);
    // The entry left behind is cleared.
    EXPECT_EQ(out.tendonMethod(2), 0);
}

TEST(SettingsForm, TheListRefusesDuplicatesAndMoreThan33)
{
    struct Catalog : ITendonCatalog {
        std::vector<Item> kinds() override { return {}; }
        std::vector<Item> methods(int16_t) override { return {}; }
        std::vector<Item> standards(int16_t, int16_t) override { return {}; }
        QString describe(int16_t k, int16_t m, int16_t s) override
        {
            return m > 0 ? QStringLiteral("工法%1-%2　規格%3").arg(k).arg(m).arg(s) : QString();
        }
    } catalog;
    AncSettingsForm form(&catalog);
    QString why;
    for (int16_t m = 1; m <= 33; ++m)
        ASSERT_TRUE(form.addTendon(1, m, 0, why));
    EXPECT_FALSE(form.addTendon(1, 40, 0, why));
    EXPECT_EQ(why, QStringLiteral("テンドン規格は33件まで登録できます。"));
    form.removeTendon(0);
    EXPECT_FALSE(form.addTendon(1, 2, 0, why));
    EXPECT_EQ(why, QStringLiteral("このテンドン規格は登録済みです。"));
    EXPECT_FALSE(form.addTendon(1, 0, 0, why));
    EXPECT_TRUE(form.addTendon(1, 1, 0, why));
    EXPECT_FALSE(form.moveTendon(32, 1));
    EXPECT_TRUE(form.moveTendon(32, -32));
    EXPECT_EQ(form.tendons[0].method, 1);
}

TEST(SettingsForm, ChecksFollowTheChosenDesign)
{
    AncDesignRecord r;
    AncCalc().ResetRecord(r);
    AncSettingsForm form;
    form.load(r, 1, 0);
    struct Case {
        const char* name;
        std::function<void(AncSettingsForm&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"no effect", [](AncSettingsForm& f) { f.pullEffect = 0; }, "引き止め効果または締め付け効果を選択して下さい。"},
        {"tan φ", [](AncSettingsForm& f) { f.tighteningEffect = 1; }, "tanφが入力されていません。入力して下さい。"},
        {"τ", [](AncSettingsForm&) {}, "アンカー体の周面摩擦抵抗が入力されていません。入力して下さい。"},
        {"τa", [](AncSettingsForm& f) { f.designStandard = 1; },
         "定着地盤の許容摩擦応力度が入力されていません。入力して下さい。"},
        {"the friction kind does not ask for τa", [](AncSettingsForm& f) { f.tau = 0.5f; f.frictionKind = 1; }, ""},
        {"drilling", [](AncSettingsForm& f) { f.tau = 0.5f; f.drillOption = 1; f.fixedDrill = 0; },
         "削孔径が入力されていません。入力して下さい。"},
        {"complete", [](AncSettingsForm& f) { f.tau = 0.5f; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AncSettingsForm f = form;
        c.change(f);
        EXPECT_EQ(f.validate(), QString::fromUtf8(c.message));
    }
}

// The friction value of the tightening effect may be given as the angle φ: the record keeps
// tan φ and the kind; switching the kind shows the same value in the other form.
TEST_F(SettingsScreen, AReferenceFrictionIsTakenByTheProgramsRounding)
{
    // The lower friction value of hard rock as the user's table may hold it.
    ini::IniFile file(allowableFilePath());
    file.setValue(QStringLiteral("SkinFriction"), AllowableValues::cellKey(0, 2), QStringLiteral("1.005"));
    ASSERT_TRUE(file.save(allowableFilePath()));
    QString shown;
    const int answer = open(
        [&shown](AncSettingsDialog* d) {
            // The reference list opens as a menu; its first entry is hard rock.
            QTimer::singleShot(0, [] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(menu, nullptr);
                menu->actions().first()->trigger();
                menu->close();
            });
            d->findChild<QPushButton*>(QStringLiteral("参考値τ"))->click();
            shown = d->tauBox()->text();
            d->button(QStringLiteral("OK"))->click();
        },
        record);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(shown, QStringLiteral("1.01")); // not "1.00"
    EXPECT_FLOAT_EQ(out.skinFriction(1), 1.01f);
}

// Enter in any number box of the screen neither opens a reference list nor presses a button:
// the screen names no default button, so τ keeps its value and the screen stays open.
TEST_F(SettingsScreen, EnterInANumberBoxPressesNoButton)
{
    bool popup = false;
    bool stayedOpen = true;
    QString tau;
    const int answer = open(
        [&](AncSettingsDialog* d) {
            for (NumberBox* box : d->findChildren<NumberBox*>()) {
                if (!box->isEnabled() || !box->isVisible())
                    continue;
                QTimer::singleShot(0, [&popup] {
                    if (QWidget* p = QApplication::activePopupWidget()) {
                        popup = true;
                        p->close();
                    }
                });
                box->setFocus();
                for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                    QApplication::sendEvent(box, &press);
                }
                QApplication::processEvents();
                stayedOpen = stayedOpen && d->isVisible();
            }
            tau = d->tauBox()->text();
            for (QPushButton* b : d->findChildren<QPushButton*>())
                EXPECT_FALSE(b->autoDefault() && !b->isDefault()) << b->text().toStdString();
            d->button(QStringLiteral("キャンセル"))->click();
        },
        record);
    EXPECT_FALSE(popup);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(tau, QStringLiteral("0.60"));
    EXPECT_EQ(answer, 0);
}

TEST_F(SettingsScreen, FrictionValueAsAnAngle)
{
    record.setTighteningEffect(1);
    record.setTanPhi(0.5f);
    const int answer = open(
        [](AncSettingsDialog* d) {
            EXPECT_DOUBLE_EQ(d->tanPhiBox()->value(), 0.5);
            d->frictionKindBox()->setCurrentIndex(1);
            EXPECT_DOUBLE_EQ(d->tanPhiBox()->value(), 26.57); // atan 0.5 in degrees
            d->tanPhiBox()->setValue(15.0);
            d->button(QStringLiteral("OK"))->click();
        },
        record);
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(out.frictionKind(), 1);
    EXPECT_NEAR(out.tanPhi(), 0.267949, 1e-6);
    // Opened again, the angle is shown; under either kind τ and Fs stay the design values of
    // the Geotechnical Society's standard.
    AncDesignRecord again = out;
    open(
        [](AncSettingsDialog* d) {
            EXPECT_DOUBLE_EQ(d->tanPhiBox()->value(), 15.0);
            EXPECT_TRUE(d->tauBox()->isEnabled());
            EXPECT_FALSE(d->tauABox()->isEnabled());
            d->button(QStringLiteral("キャンセル"))->click();
        },
        again);
}

// ---- earth-retaining anchors ----

namespace {

class OneDesign : public IRunDesigner {
public:
    int16_t design(AncDesignRecord& input, int16_t&, int16_t&, CheckSet*, QString&) override
    {
        seen = input;
        return 1;
    }
    RunDesignRow row(int16_t) const override
    {
        RunDesignRow r;
        r.specName = QStringLiteral("永久アンカー（標準型）　φ15.2");
        r.tendonName = QStringLiteral("3S15.2");
        r.td = 350.0f;
        r.la = 4.5f;
        r.drillDiameter = 115;
        r.plateSide = 230;
        r.steelCode = 1;
        r.methodCode = 10;
        r.standardCode = 1;
        r.tendonNumber = 2;
        return r;
    }
    void copyRecord(int16_t, rec::RecordImage& work) const override
    {
        AncTendonResult r;
        r.setSteelCode(1);
        work = r;
    }
    AncDesignRecord seen;
};

// The screen with its frame fits 1366 × 768 less the desktop's panel, and every button lies
// inside it, in sight (1366 × 728 less a frame of 16 × 39: 1350 × 689 inside). Every condition
// is shown without scrolling, the results of a run below them too (before, the earth-retaining
// conditions took the whole room and scrolled 施工段数, α and lf out of sight).
void expectFitsTheScreen(AncSettingsDialog* d)
{
    const QSize room = screenfit::maxClientSize();
    EXPECT_EQ(room, QSize(1350, 689));
    EXPECT_LE(d->width(), room.width());
    EXPECT_LE(d->height(), room.height());
    auto* area = d->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    ASSERT_TRUE(area && area->widget());
    EXPECT_GE(area->viewport()->height(), area->widget()->sizeHint().height())
        << "the conditions scroll: " << area->viewport()->height() << " of " << area->widget()->sizeHint().height()
        << " in sight, the window " << d->width() << " × " << d->height();
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    for (QPushButton* b : d->findChildren<QPushButton*>()) {
        if (!b->isVisibleTo(d))
            continue;
        const QRect at(b->mapTo(d, QPoint(0, 0)), b->size());
        EXPECT_TRUE(d->rect().contains(at)) << b->text().toStdString();
    }
}

} // namespace

TEST_F(SettingsScreen, RetainingCalculationStartsTheRunAndTheNextScreenTakesTheDesign)
{
    auto designer = std::make_shared<OneDesign>();
    run.setDesigner(designer);
    run.setInterchangePath(folder.path() + QStringLiteral("~AncMRes.tmp"));
    record.setDesignKind(AncDesignRecord::kEarthRetainingAnchors);
    run.setState(2);
    const int answer = open(
        [](AncSettingsDialog* d) {
            expectFitsTheScreen(d);
            d->reactionBox()->setValue(150.0);
            d->spacingBox()->setValue(2.0);
            d->rowsBox()->setValue(1);
            d->alphaBox()->setValue(30.0);
            // What the price of the whole anchor needs, offered as an engineer expects it: the
            // shortest free length of the standard, 4.0 m, in sand; this wall drills 6.0 m of
            // free length in gravel.
            EXPECT_EQ(d->freeLengthBox()->text(), QStringLiteral("4.0"));
            EXPECT_EQ(d->drilledSoilBox()->currentText(), QStringLiteral("砂質土"));
            d->freeLengthBox()->setValue(6.0);
            d->drilledSoilBox()->setCurrentIndex(d->drilledSoilBox()->findText(QStringLiteral("礫質土")));
            d->button(QStringLiteral("計算"))->click();
        },
        record);
    EXPECT_EQ(answer, -1);
    EXPECT_FLOAT_EQ(out.retainingFreeLength(), 6.0f);
    EXPECT_EQ(out.retainingSoil(), 5);
    EXPECT_FLOAT_EQ(designer->seen.retainingFreeLength(), 6.0f);
    EXPECT_EQ(run.State(), 0);
    EXPECT_EQ(run.DodomeResultReady(), 1);
    EXPECT_EQ(work.steelCode(), 1);
    EXPECT_FLOAT_EQ(designer->seen.pr(1), 150.0f);
    EXPECT_FLOAT_EQ(out.pr(1), 150.0f);
    EXPECT_FLOAT_EQ(out.inclination(), 30.0f);
    EXPECT_EQ(modified, -1);

    // The program prices the design; the screen opens again on the result and takes it.
    CalcRunner runner(run);
    run.setState(1);
    runner.Step();
    run.postCost(1, 480000, 2.0f);
    run.setPriceBasis(QStringLiteral("概算工事費は各段のアンカー1本ずつの金額（円）です。"));
    ASSERT_EQ(run.State(), 1);
    AncDesignRecord again = out;
    open(
        [](AncSettingsDialog* d) {
            EXPECT_TRUE(d->resultList()->isVisibleTo(d));
            EXPECT_EQ(d->resultList()->item(0, 4)->text(), QStringLiteral("480,000"));
            // The price says what it is of, and the lengths given stay.
            EXPECT_TRUE(d->priceBasisLabel()->isVisibleTo(d));
            EXPECT_EQ(d->priceBasisLabel()->text(), QStringLiteral("概算工事費は各段のアンカー1本ずつの金額（円）です。"));
            EXPECT_EQ(d->freeLengthBox()->text(), QStringLiteral("6.0"));
            EXPECT_EQ(d->drilledSoilBox()->currentText(), QStringLiteral("礫質土"));
            expectFitsTheScreen(d);
            const QRect list(d->resultList()->mapTo(d, QPoint(0, 0)), d->resultList()->size());
            EXPECT_TRUE(d->rect().contains(list));
            d->button(QStringLiteral("OK"))->click();
        },
        again);
    EXPECT_EQ(run.State(), 2);
    EXPECT_TRUE(QFile::exists(folder.path() + QStringLiteral("~AncMRes.tmp")));
}

// The screen of a priced earth-retaining design closed by Esc or by the window's close box ends
// the run as キャンセル does: the program does not show the screen again, and no design is handed on.
TEST_F(SettingsScreen, ClosingTheRetainingScreenEndsTheRunAsCancelDoes)
{
    const std::pair<const char*, std::function<void(AncSettingsDialog*)>> ways[] = {
        {"Esc",
         [](AncSettingsDialog* d) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(d, &press);
         }},
        {"close box", [](AncSettingsDialog* d) { d->close(); }},
    };
    const QString interchange = folder.path() + QStringLiteral("~AncMRes.tmp");
    for (const auto& way : ways) {
        SCOPED_TRACE(way.first);
        const std::function<void(AncSettingsDialog*)>& closeIt = way.second;
        auto designer = std::make_shared<OneDesign>();
        run.setDesigner(designer);
        run.setInterchangePath(interchange);
        record.setDesignKind(AncDesignRecord::kEarthRetainingAnchors);
        run.setState(2);
        open(
            [](AncSettingsDialog* d) {
                d->reactionBox()->setValue(150.0);
                d->spacingBox()->setValue(2.0);
                d->rowsBox()->setValue(1);
                d->alphaBox()->setValue(30.0);
                d->button(QStringLiteral("計算"))->click();
            },
            record);
        ASSERT_EQ(run.State(), 0);
        CalcRunner runner(run);
        run.setState(1);
        runner.Step();
        run.postCost(1, 480000, 2.0f);
        ASSERT_EQ(run.State(), 1);
        AncDesignRecord again = out;
        bool shown = false;
        const int answer = open(
            [&shown, closeIt](AncSettingsDialog* d) {
                shown = d->resultList()->isVisibleTo(d);
                closeIt(d);
            },
            again);
        EXPECT_TRUE(shown);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(run.State(), 2); // the run is over: the program's round ends
        EXPECT_FALSE(QFile::exists(interchange)) << "a design was handed on";
    }
}

// アンカー設定 and 土留めアンカー工 設計条件 label τ and τa in the unit as the reports and the other
// windows write it, "(N/mm²)" (they wrote "(N/mm2)"); a gravitational design keeps "(kgf/cm2)".
TEST_F(SettingsScreen, TheFrictionValuesAreLabelledInNewtonsPerSquareMillimetre)
{
    struct Case {
        uint8_t kind;
        int16_t unit;
        const char* label;
    };
    const Case cases[] = {{0, 1, "(N/mm²)"}, {AncDesignRecord::kEarthRetainingAnchors, 1, "(N/mm²)"}, {0, 0, "(kgf/cm2)"}};
    for (const Case& c : cases) {
        AncSettingsForm form(&catalog);
        form.load(record, c.unit, 0);
        form.designKind = c.kind;
        AncSettingsDialog d(form, &catalog);
        int units = 0;
        for (const QLabel* l : d.findChildren<QLabel*>()) {
            EXPECT_FALSE(l->text().contains(QStringLiteral("N/mm2"))) << l->text().toStdString();
            units += l->text() == QString::fromUtf8(c.label) ? 1 : 0;
        }
        EXPECT_EQ(units, 2) << d.windowTitle().toStdString() << " " << c.label; // τ and τa
    }
}
