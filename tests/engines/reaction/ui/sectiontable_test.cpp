// The section table of a site frame: the frame to rows and back, its checks, the widget and
// the copies of the section objects; and the safety-factor screen.
#include "engines/reaction/sectiontablemodel.h"
#include "engines/reaction/ui/gammagrid.h"
#include "engines/reaction/ui/safetyfactordialog.h"
#include "engines/reaction/ui/sectiontablewidget.h"
#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"

#include "hanscreens_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Pavek16;

namespace {

DanmenPtr section(int32_t width, int32_t height, bool examined, bool stirrups)
{
    auto d = std::make_shared<Danmen>();
    d->setExamined(examined ? -1 : 0);
    d->setSectionValue1(width);
    d->setSectionValue2(height);
    d->setSectionValue3(3);
    d->setSectionReal1(60.0f);
    d->setSectionReal2(height - 60.0f);
    d->TekkinRange()->setRebarValue1(2);
    d->TekkinRange()->setRebarValue2(5);
    d->TekkinRange()->setRebarValue3(4);
    d->StirrupRange()->setStirrupValue1(stirrups ? -1 : 0);
    d->StirrupRange()->setStirrupValue2(stirrups ? 1 : 0);
    d->StirrupRange()->setStirrupValue3(stirrups ? 2 : 0);
    d->StirrupRange()->setStirrupValue4(stirrups ? 100 : 0);
    d->StirrupRange()->setStirrupValue5(stirrups ? 300 : 0);
    return d;
}

GenbaFrame frame()
{
    GenbaFrame f;
    f.DanmenList()->setSectionListSetting(3);
    f.DanmenList()->Add(section(300, 300, true, true));
    f.DanmenList()->Add(section(400, 450, false, false));
    f.DanmenCommon()->setCommonValue1(60.0f);
    f.DanmenCommon()->setCommonValue2(40.0f);
    f.DanmenCommon()->setCommonValue3(35.0f);
    return f;
}

TEST(SectionTable, AFrameGoesToRowsAndBack)
{
    GenbaFrame f = frame();
    const DanmenPtr first = f.DanmenList()->Item(1);
    SectionTable t = loadSectionTable(f);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_TRUE(t.rows[0].examined);
    EXPECT_TRUE(t.rows[0].stirrups);
    EXPECT_EQ(*t.rows[1].value[ColHeight], 450.0);
    EXPECT_EQ(*t.common[2], 35.0);

    t.rows[0].value[ColHeight] = 350;
    t.rows[1].value[ColCover].reset();
    t.rows.push_back(newSectionRow());
    storeSectionTable(t, f);
    ASSERT_EQ(f.DanmenList()->Count(), 3);
    EXPECT_EQ(f.DanmenList()->Item(1), first); // the section that was there is kept
    EXPECT_EQ(first->SectionValue2(), 350);
    EXPECT_EQ(f.DanmenList()->Item(2)->SectionReal1(), kUnsetSingle);
    EXPECT_EQ(f.DanmenList()->Item(3)->Examined(), 0);
    EXPECT_EQ(f.DanmenList()->Item(3)->SectionValue1(), kUnsetLong);
    EXPECT_EQ(f.DanmenList()->SectionListSetting(), 3); // not the table's

    t.rows.erase(t.rows.begin());
    storeSectionTable(t, f);
    EXPECT_EQ(f.DanmenList()->Count(), 2);
}

// The conversion the conditions window calls: every value of a frame survives the way to the
// table and back unchanged (distinct values in every field, so an exchanged pair shows), and a
// frame without sections gives a table without rows but with its common values.
TEST(SectionTable, ConversionKeepsEveryValueOfTheFrame)
{
    GenbaFrame f;
    for (int k = 0; k < 2; ++k) {
        auto d = std::make_shared<Danmen>();
        d->setExamined(k == 0 ? -1 : 0);
        d->setSectionValue1(301 + k);
        d->setSectionValue2(452 + k);
        d->setSectionValue3(7 + k);
        d->setSectionReal1(61.5f + k);
        d->setSectionReal2(388.25f + k);
        d->TekkinRange()->setRebarValue1(static_cast<int16_t>(2 + k));
        d->TekkinRange()->setRebarValue2(static_cast<int16_t>(5 + k));
        d->TekkinRange()->setRebarValue3(static_cast<int16_t>(9 + k));
        d->StirrupRange()->setStirrupValue1(k == 0 ? -1 : 0);
        d->StirrupRange()->setStirrupValue2(static_cast<int16_t>(1 + k));
        d->StirrupRange()->setStirrupValue3(static_cast<int16_t>(4 + k));
        d->StirrupRange()->setStirrupValue4(static_cast<int16_t>(125 + k));
        d->StirrupRange()->setStirrupValue5(k == 0 ? kUnsetInt : static_cast<int16_t>(32767));
        f.DanmenList()->Add(d);
    }
    f.DanmenCommon()->setCommonValue1(60.5f);
    f.DanmenCommon()->setCommonValue2(41.0f);
    f.DanmenCommon()->setCommonValue3(35.25f);
    GenbaFrame before;
    before.CopyFrom(f);

    DataConverter::TableDataToGenbaFrame(DataConverter::GenbaFrameToTableData(f), f);
    ASSERT_EQ(f.DanmenList()->Count(), 2);
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        const Danmen& a = *before.DanmenList()->Item(i);
        const Danmen& b = *f.DanmenList()->Item(i);
        EXPECT_EQ(b.Examined(), a.Examined());
        EXPECT_EQ(b.SectionValue1(), a.SectionValue1());
        EXPECT_EQ(b.SectionValue2(), a.SectionValue2());
        EXPECT_EQ(b.SectionValue3(), a.SectionValue3());
        EXPECT_EQ(b.SectionReal1(), a.SectionReal1());
        EXPECT_EQ(b.SectionReal2(), a.SectionReal2());
        for (auto get : {&TekkinRange::RebarValue1, &TekkinRange::RebarValue2, &TekkinRange::RebarValue3})
            EXPECT_EQ(((*b.TekkinRange()).*get)(), ((*a.TekkinRange()).*get)());
        for (auto get : {&StirrupRange::StirrupValue1, &StirrupRange::StirrupValue2, &StirrupRange::StirrupValue3,
                         &StirrupRange::StirrupValue4, &StirrupRange::StirrupValue5})
            EXPECT_EQ(((*b.StirrupRange()).*get)(), ((*a.StirrupRange()).*get)());
    }
    EXPECT_EQ(f.DanmenCommon()->CommonValue1(), 60.5f);
    EXPECT_EQ(f.DanmenCommon()->CommonValue2(), 41.0f);
    EXPECT_EQ(f.DanmenCommon()->CommonValue3(), 35.25f);

    GenbaFrame empty;
    empty.DanmenCommon()->setCommonValue1(50.0f);
    empty.DanmenCommon()->setCommonValue2(30.0f);
    empty.DanmenCommon()->setCommonValue3(40.0f);
    const SectionTable t = DataConverter::GenbaFrameToTableData(empty);
    EXPECT_TRUE(t.rows.empty());
    ASSERT_TRUE(t.common[0] && t.common[1] && t.common[2]);
    EXPECT_EQ(*t.common[0], 50.0);
    EXPECT_EQ(*t.common[1], 30.0);
    EXPECT_EQ(*t.common[2], 40.0);
}

TEST(SectionTable, ChecksOfTheExaminedSections)
{
    struct Case {
        const char* what;
        int16_t type;
        std::function<void(SectionTable&)> change;
        const char* message;
    };
    const Case cases[] = {
        {"complete", HanTypeCode::FrameCastInPlace, [](SectionTable&) {}, nullptr},
        {"a section not examined may be empty", HanTypeCode::FrameCastInPlace,
         [](SectionTable& t) { t.rows[1].value[ColWidth].reset(); }, nullptr},
        {"width of an examined frame section", HanTypeCode::FrameCastInPlace,
         [](SectionTable& t) { t.rows[0].value[ColWidth].reset(); }, "1行目の梁幅(mm)が入力されていません。入力して下さい。"},
        {"plates have no width", HanTypeCode::FlatBlock, [](SectionTable& t) { t.rows[0].value[ColWidth].reset(); },
         nullptr},
        {"plate thickness", HanTypeCode::ContinuousPlate, [](SectionTable& t) { t.rows[0].value[ColHeight] = 0.0; },
         "1行目の版厚(mm)は0より大きい値を入力して下さい。"},
        {"stirrups only when ticked", HanTypeCode::FrameCastInPlace,
         [](SectionTable& t) { t.rows[0].stirrups = false; t.rows[0].value[ColPitchMax].reset(); }, nullptr},
        {"stirrup pitch", HanTypeCode::FrameCastInPlace, [](SectionTable& t) { t.rows[0].value[ColPitchMax].reset(); },
         "1行目の最大間隔(mm)が入力されていません。入力して下さい。"},
        {"depth within the height", HanTypeCode::FrameCastInPlace,
         [](SectionTable& t) { t.rows[0].value[ColDepth] = 300.0; },
         "1行目の有効高と芯かぶりは梁高より小さい値を入力して下さい。"},
        {"rebar range", HanTypeCode::FrameCastInPlace, [](SectionTable& t) { t.rows[0].value[ColRebarMax] = 1.0; },
         "1行目の主鉄筋の最大径は最小径以上を入力して下さい。"},
        {"pitch range", HanTypeCode::FrameCastInPlace, [](SectionTable& t) { t.rows[0].value[ColPitchMin] = 400.0; },
         "1行目のスターラップの最大間隔は最小間隔以上を入力して下さい。"},
        {"none examined", HanTypeCode::FrameCastInPlace, [](SectionTable& t) { t.rows[0].examined = false; },
         "検討する断面が選択されていません。1つ以上選択して下さい。"},
        {"common value", HanTypeCode::CrossBlock, [](SectionTable& t) { t.common[1].reset(); },
         "主鉄筋の最小あきが入力されていません。入力して下さい。"},
        {"stirrup cover of plates not needed", HanTypeCode::FlatBlock, [](SectionTable& t) { t.common[2].reset(); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionTable t = loadSectionTable(frame());
        c.change(t);
        const auto issue = validateSectionTable(t, c.type);
        if (!c.message) {
            EXPECT_FALSE(issue.has_value()) << (issue ? issue->message.toStdString() : std::string());
            continue;
        }
        ASSERT_TRUE(issue.has_value());
        EXPECT_EQ(issue->message, QString::fromUtf8(c.message));
    }
}

TEST(SectionTableWidget, ShowsAndEditsAFrame)
{
    ui::SectionTableWidget w;
    w.setFrame(frame(), HanTypeCode::FrameCastInPlace);
    SpreadGrid* g = w.grid();
    ASSERT_EQ(g->maxRows(), 2);
    EXPECT_EQ(g->text(ColExamined + 1, 1), QStringLiteral("1"));
    EXPECT_EQ(g->text(ColRebarMin + 1, 1), QStringLiteral("D13")); // rebar index 2
    EXPECT_EQ(g->text(ColStirrupBar + 1, 1), QStringLiteral("D10"));
    EXPECT_DOUBLE_EQ(w.commonBox(2)->value(), 35.0);
    EXPECT_FALSE(g->isColHidden(ColWidth + 1));

    g->setText(ColRebarMax + 1, 2, QStringLiteral("D22"));
    g->setText(ColExamined + 1, 2, QStringLiteral("1"));
    w.addRow();
    EXPECT_EQ(g->maxRows(), 3);
    w.deleteRow(0);
    GenbaFrame f = frame();
    w.storeInto(f);
    ASSERT_EQ(f.DanmenList()->Count(), 2);
    const Danmen& d = *f.DanmenList()->Item(1);
    EXPECT_EQ(d.Examined(), -1);
    EXPECT_EQ(d.SectionValue2(), 450);
    EXPECT_EQ(d.TekkinRange()->RebarValue2(), 5); // D22
    EXPECT_EQ(f.DanmenList()->Item(2)->SectionValue1(), kUnsetLong);

    w.setFrame(frame(), HanTypeCode::FlatBlock);
    EXPECT_TRUE(g->isColHidden(ColWidth + 1));
    EXPECT_TRUE(g->isColHidden(ColStirrup + 1));
    EXPECT_EQ(g->headerText(ColHeight + 1, 1), QStringLiteral("版厚"));

    w.setReadOnly(true);
    EXPECT_TRUE(g->isLocked(ColHeight + 1, 1));
    w.addRow();
    EXPECT_EQ(g->maxRows(), 2);
}

TEST(SafetyFactorDialog, EditsTheFactorsOnOkOnly)
{
    GammaKeisuu g;
    g.Reset();
    for (bool ok : {false, true}) {
        GammaKeisuu edited = g;
        ui::SafetyFactorDialog dlg(edited);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("安全係数"));
        EXPECT_EQ(dlg.grid()->grid()->text(0, 1), QStringLiteral("材料係数 γc（コンクリート）終局限界"));
        EXPECT_EQ(dlg.grid()->grid()->text(1, 1), QStringLiteral("1.30"));
        dlg.grid()->grid()->setText(1, 11, QStringLiteral("1.15")); // γf, ultimate
        clickButton(dlg, ok ? "cmdOK" : "cmdCancel");
        EXPECT_EQ(dlg.answer(), ok ? -1 : 0);
        EXPECT_FLOAT_EQ(edited.Gamma6(1), ok ? 1.15f : 1.1f);
    }
}

TEST(SafetyFactorDialog, AMissingFactorIsReported)
{
    GammaKeisuu g;
    g.Reset();
    msg::ScriptedMessages script;
    ui::SafetyFactorDialog dlg(g);
    dlg.grid()->grid()->setText(1, 8, QString()); // γb of the shear reinforcement
    EXPECT_FALSE(dlg.confirm());
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text,
              QStringLiteral("安全係数（部材係数 γb（せん断補強筋））が入力されていません。入力して下さい。"));
    EXPECT_EQ(dlg.answer(), 0);
    EXPECT_FLOAT_EQ(g.Gamma6(4), 1.1f);
    EXPECT_EQ(dlg.grid()->grid()->activeRow(), 8);
}

} // namespace
