// Typed values on the program's settings screens, opened as the engineer opens them from the
// main window: every number box of a screen given a number above its range, a negative number
// and a text. Each is told once, when the box is left, by a message that names the box and its
// range; the box keeps its value and the screen's next button is not held up by it. Points typed
// into the section screen's sheets, X Tab Y Enter, are the points the design holds.
#include "dayrig.h"
#include "dayroads.h"
#include "keyboard.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/cost/ui/costsettingsdialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/numbertext.h"
#include "boxtyping.h"

#include <QFocusEvent>
#include <QPushButton>
#include <QStackedWidget>

#include <limits>

namespace {

// A box the engineer can reach: enabled, and shown once its tab is chosen.
bool reachable(const QWidget* box, const QWidget* window)
{
    if (!box->isEnabledTo(const_cast<QWidget*>(window)))
        return false;
    for (const QWidget* w = box; w && w != window; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget*>(w->parentWidget()))
            return false;
    return true;
}

struct Typed {
    QString box;
    QString text;
    QStringList messages; // what was said, in order
    bool kept = false;    // the value before the typing is the value after
};

// Types each text into each reachable box and leaves it, as Tab does.
std::vector<Typed> typeIntoEveryBox(QWidget* window)
{
    std::vector<Typed> seen;
    const QStringList texts = {QStringLiteral("99999"), QStringLiteral("-1"), QStringLiteral("abc")};
    for (NumberBox* box : window->findChildren<NumberBox*>()) {
        if (!reachable(box, window))
            continue;
        for (const QString& text : texts) {
            double typed = 0;
            if (numbertext::parse(text, &typed) && typed >= box->minValue() && typed <= box->maxValue())
                continue; // a value the box takes
            msg::ScriptedMessages messages;
            const std::optional<double> before = box->optionalValue();
            boxtyping::TypeAndLeave(box, text); // as typed or pasted
            Typed t{box->boxName().isEmpty() ? box->objectName() : box->boxName(), text, {}, box->optionalValue() == before};
            for (const msg::Request& r : messages.calls())
                t.messages << r.text + QStringLiteral(" [") + r.title + QLatin1Char(']');
            seen.push_back(t);
        }
    }
    return seen;
}

// Each typing was told by one message naming its box and range, and nothing was taken.
void expectToldAtTheBox(const char* screen, const std::vector<Typed>& seen, const QStringList& names)
{
    EXPECT_GE(seen.size(), 3u) << screen << ": no number box was reached";
    for (const Typed& t : seen) {
        SCOPED_TRACE(std::string(screen) + " / " + t.box.toStdString() + " / " + t.text.toStdString());
        EXPECT_TRUE(t.kept);
        ASSERT_EQ(t.messages.size(), 1) << t.messages.join(QStringLiteral(" | ")).toStdString();
        const QString& m = t.messages[0];
        EXPECT_TRUE(m.endsWith(QStringLiteral("[入力条件エラー]"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("範囲で入力して下さい。")) || m.contains(QStringLiteral("以上の値を入力"))
                    || m.contains(QStringLiteral("以下の値を入力")))
            << m.toStdString();
        // The name comes first: a caption of the screen, not a number of the range.
        const QString name = m.left(m.indexOf(QStringLiteral("は")));
        EXPECT_FALSE(name.isEmpty() || name.front().isDigit() || name.startsWith(QLatin1Char('-'))) << m.toStdString();
    }
    for (const QString& name : names) {
        bool found = false;
        for (const Typed& t : seen)
            found = found || (!t.messages.isEmpty() && t.messages[0].startsWith(name + QStringLiteral("は")));
        EXPECT_TRUE(found) << screen << ": no message names " << name.toStdString();
    }
}

} // namespace

TEST(TypedValues, EveryBoxOfTheSettingsScreensTellsItsRangeOnceAndTheNextButtonWorks)
{
    msg::ScriptedMessages outer;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(day::copySample(QStringLiteral("脇道"), QStringLiteral("入力範囲"))));

    // アンカー設定: the boxes of every choice of the screen, then アンカー工計算へ is not held up.
    {
        std::vector<Typed> seen;
        QStringList afterward;
        bool closed = false;
        auto s = day::onTop<Ostrel16::screens::AncSettingsDialog>(p.main(), [&](Ostrel16::screens::AncSettingsDialog* d) {
            d->drillFixedButton()->setChecked(true);
            if (d->drillBox()->isEmpty())
                d->drillBox()->setValue(135);
            d->tighteningBox()->setChecked(true);
            seen = typeIntoEveryBox(d);
            msg::ScriptedMessages after;
            d->button(QStringLiteral("OK"))->click();
            QApplication::processEvents();
            closed = !d->isVisible();
            for (const msg::Request& r : after.calls())
                afterward << r.text;
            if (!closed)
                d->button(QStringLiteral("キャンセル"))->click();
        });
        p.main()->cmdCommon[0]->click();
        ASSERT_TRUE(day::waitFor([&] { return s->closed(); }, 30));
        expectToldAtTheBox("アンカー設定", seen,
                           {QStringLiteral("アンカー体の周面摩擦抵抗"), QStringLiteral("設計安全率"), QStringLiteral("削孔径")});
        EXPECT_TRUE(closed) << afterward.join(QStringLiteral(" | ")).toStdString();
    }
    // 反力体設定: every tab's boxes, then OK.
    {
        std::vector<Typed> seen;
        QStringList afterward;
        bool closed = false;
        auto s = day::onTop<Pavek16::ui::SettingsDialog>(p.main(), [&](Pavek16::ui::SettingsDialog* d) {
            seen = typeIntoEveryBox(d);
            msg::ScriptedMessages after;
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            QApplication::processEvents();
            closed = !d->isVisible();
            for (const msg::Request& r : after.calls())
                afterward << r.text;
            if (!closed)
                d->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        p.main()->cmdCommon[1]->click();
        ASSERT_TRUE(day::waitFor([&] { return s->closed(); }, 30));
        expectToldAtTheBox("反力体設定", seen, {QStringLiteral("地盤反力係数"), QStringLiteral("新しい断面の芯かぶり")});
        for (const QString& m : afterward)
            EXPECT_FALSE(m.contains(QStringLiteral("範囲で入力"))) << m.toStdString();
    }
    // 概算工事費の設定.
    {
        std::vector<Typed> seen;
        auto s = day::onTop<Ostrel16::costui::CostSettingsWindow>(p.main(), [&](Ostrel16::costui::CostSettingsWindow* w) {
            w->scaffoldBox()->setChecked(true);
            seen = typeIntoEveryBox(w);
            w->button(QStringLiteral("キャンセル"))->click();
        });
        p.main()->cmdCommon[2]->click();
        ASSERT_TRUE(day::waitFor([&] { return s->closed(); }, 30));
        expectToldAtTheBox("概算工事費の設定", seen, {QStringLiteral("足場の幅")});
    }
    // 土留めアンカー工 設計条件: the free length is named as the others.
    {
        std::vector<Typed> seen;
        auto s = day::onTop<Ostrel16::screens::AncSettingsDialog>(p.main(), [&](Ostrel16::screens::AncSettingsDialog* d) {
            seen = typeIntoEveryBox(d);
            d->button(QStringLiteral("キャンセル"))->click();
        });
        p.main()->cmdDodome[0]->click();
        ASSERT_TRUE(day::waitFor([&] { return s->closed(); }, 30));
        expectToldAtTheBox("土留めアンカー工 設計条件", seen,
                           {QStringLiteral("自由長"), QStringLiteral("支点反力"), QStringLiteral("水平間隔")});
    }
}

// Points typed into the section screen's sheets as the engineer types them, X Tab Y Enter, on the
// screen the main window's "自動計算" opens: every point lands in its row. A new stratum line
// of five points, then two more points at the end of the ground line.
TEST(TypedValues, PointsTypedXTabYEnterIntoTheSectionSheetsAreThePointsTyped)
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(day::copySample(QStringLiteral("脇道"), QStringLiteral("座標入力"))));
    day::Screen s = day::openSectionScreen(p);
    ASSERT_NE(s.window, nullptr);
    sectionui::coordinate_INPUT* w = s.window;
    ASSERT_TRUE(day::activate(w));

    // 地層線 ⑳, empty in the sample.
    const int16_t stratum = 22;
    ASSERT_EQ(p.d.ZahyouCount[stratum], 0);
    w->SSTab1->setCurrentIndex(1);
    w->CmbTisouNo->setCurrentIndex(19);
    SpreadGrid* sheet = w->vaSpread3[3];
    sheet->setFocus(Qt::MouseFocusReason);
    sheet->setActiveCell(1, 1);
    QApplication::processEvents();
    ASSERT_TRUE(keyboard::type(QStringLiteral("-5\t40\n10\t38.5\n25\t36\n40.25\t35\n60\t33\n")));
    const std::vector<ZahyouPoint> typed{{-5, 40}, {10, 38.5}, {25, 36}, {40.25, 35}, {60, 33}};
    ASSERT_EQ(p.d.ZahyouCount[stratum], 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.d.ZahyouXY.at(stratum, i), typed[static_cast<size_t>(i)]) << "stratum point " << i + 1;

    // The ground line, continued after its last point.
    w->SSTab1->setCurrentIndex(0);
    sheet = w->vaSpread3[0];
    const int n = p.d.ZahyouCount[0];
    const ZahyouPoint last = p.d.ZahyouXY.at(0, n - 1);
    sheet->setFocus(Qt::MouseFocusReason);
    sheet->setActiveCell(1, n + 1);
    QApplication::processEvents();
    const QString x1 = QString::number(last.X + 5), x2 = QString::number(last.X + 12.5);
    ASSERT_TRUE(keyboard::type(x1 + QStringLiteral("\t") + QString::number(last.Y) + QStringLiteral("\n") + x2
                               + QStringLiteral("\t") + QString::number(last.Y + 1) + QStringLiteral("\n")));
    ASSERT_EQ(p.d.ZahyouCount[0], n + 2);
    EXPECT_EQ(p.d.ZahyouXY.at(0, n - 1), last);
    EXPECT_EQ(p.d.ZahyouXY.at(0, n), (ZahyouPoint{last.X + 5, last.Y}));
    EXPECT_EQ(p.d.ZahyouXY.at(0, n + 1), (ZahyouPoint{last.X + 12.5, last.Y + 1}));
    EXPECT_EQ(sheet->activeRow(), n + 3);
    EXPECT_EQ(sheet->activeCol(), 1);
    for (const msg::Request& r : messages.calls())
        ADD_FAILURE() << "message: " << r.text.toStdString();
}
