// The reference-value buttons and their three dialogs without windows, on the small master
// written by Python: the grids as text tables, the preselected row, "代入", the drilling
// type column, the plate kinds by their number, and the values taken into the boxes.
#include "quantitymaster_support.h"

#include "quantity/tendonmaster.h"

#include "platform/messages.h"

#include <gtest/gtest.h>

using namespace quantity;
using quantitytest::choose;
using quantitytest::MasterFolder;

namespace {

// Shared by the tests of all three dialogs: each Dainyuu raises this text and returns false when
// there is no value or row to take.
const QString kChooseRow = QStringLiteral("代入する規格を選択して下さい。");

// Members are destroyed in reverse order, so the form and its connections go before the folder
// deletes the working files and resets the application paths. The folder must likewise stand first
// so that the paths are set before a test opens a database.
struct Lookup : ::testing::Test {
    // A fatal failure here makes the test body be skipped, so no lookup runs on a half-copied
    // master.
    void SetUp() override { ASSERT_TRUE(folder.ok); }

    // Walks the cascade in the order a user would: steel, method, then standard, running each
    // list's click after selecting by code. A standard of -1 skips that step and leaves the
    // standard unchosen. The nominal entry is a zero-based index rather than a code.
    void material(int16_t steel, int16_t method, int16_t standard = -1, int nominalIndex = -1)
    {
        SetKouzaiList(*f);
        choose(f->CmbKouzai, steel, CmbKouzaiClick, *f);
        choose(f->CmbKouhouName, method, CmbKouhouNameClick, *f);
        if (standard != -1)
            choose(f->CmbKikaku, standard, CmbKikakuClick, *f);
        // Set directly, with no click handler run. The dialogs receive this index plus one as
        // their row, so index 1 becomes row 2 and -1 stands for nothing chosen.
        f->CmbYobina.listIndex = nominalIndex;
    }

    // The arguments a button hands its dialog, on the window's open TENDON connection.
    ReferenceArgs args(int16_t steel, int16_t method, int16_t standard, int16_t row)
    {
        // OpenTendonDB returns -1 on success. The connection stays on the form, so tests can build
        // several dialogs from the same form one after another.
        EXPECT_EQ(OpenTendonDB(*f), -1);
        ReferenceArgs a;
        a.tendon = f->ConnTendon;
        a.steel = steel;
        a.method = method;
        a.standard = standard;
        a.row = row;
        a.methodName = QStringLiteral("工法A");
        return a;
    }

    MasterFolder folder;
    msg::ScriptedMessages messages;
    // Held by pointer so that a test can swap in a fresh form between cases.
    std::unique_ptr<SuuryouForm> f = quantitytest::newForm();
};

} // namespace

// ---- the buttons ----

TEST_F(Lookup, NoDialogOpensBeforeTheMaterialIsChosen)
{
    struct Case {
        int16_t steel, method, standard;
    };
    // no steel; no method; a method whose standards are offered but none chosen
    const Case cases[] = {{-1, -1, -1}, {1, -1, -1}, {1, 7, -1}};
    int opened = 0;
    for (const Case& c : cases) {
        // A new form per case keeps the previous case's selections out. The hooks belong to the
        // form, so they have to be installed again as well.
        f = quantitytest::newForm();
        // The comma expression counts the call and then returns -1, the answer for a taken value.
        // A dialog opened by mistake would therefore show up in the count checked after the loops.
        f->hooks.showSakukoukeiList = [&](auto...) { return ++opened, int16_t(-1); };
        f->hooks.showYotyouList = [&](auto...) { return ++opened, int16_t(-1); };
        f->hooks.showPlateList = [&](auto...) { return ++opened, int16_t(-1); };
        SetKouzaiList(*f);
        if (c.steel != -1)
            choose(f->CmbKouzai, c.steel, CmbKouzaiClick, *f);
        if (c.method != -1)
            choose(f->CmbKouhouName, c.method, CmbKouhouNameClick, *f);
        for (auto* button : {&CmdFai, &CmdYotyou, &CmdSankou}) {
            // Cleared before each press, so the size of 1 below means one message per button and
            // not a running total.
            messages.clear();
            button(*f);
            ASSERT_EQ(messages.calls().size(), 1u);
            EXPECT_EQ(messages.calls()[0].text, QStringLiteral("アンカー材料を選択してから、参照して下さい。"));
            EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
        }
    }
    EXPECT_EQ(opened, 0);
}

TEST_F(Lookup, ButtonsHandTheChosenMaterialAndRowAndCloseTheConnectionsAfterwards)
{
    // Index 1 in the nominal list is the second tendon, which is why the hook is expected to see
    // row 2.
    material(1, 7, 1, 1);
    struct Seen {
        int16_t steel = 0, method = 0, standard = 0, row = 0;
        QString a, b;
        bool open = false;
    } seen;
    // The hook records the connection state while the dialog would be showing. That has to be
    // sampled here, because both connections are already null once the button returns. Returning 0
    // means nothing was taken.
    f->hooks.showSakukoukeiList = [&](int16_t s, int16_t m, int16_t k, int16_t row, const QString& mn,
                                      const QString& kn, int32_t&) {
        seen = {s, m, k, row, mn, kn, f->ConnTendon && f->ConnTendon->isOpen()};
        return int16_t(0);
    };
    CmdFai(*f);
    EXPECT_EQ(seen.steel, 1);
    EXPECT_EQ(seen.method, 7);
    EXPECT_EQ(seen.standard, 1);
    EXPECT_EQ(seen.row, 2);
    EXPECT_EQ(seen.a, QStringLiteral("工法SSL"));
    EXPECT_EQ(seen.b, QStringLiteral("規格S2"));
    EXPECT_TRUE(seen.open);
    EXPECT_EQ(f->ConnTendon, nullptr);
    EXPECT_EQ(f->ConnTmst, nullptr);

    QString label;
    f->hooks.showPlateList = [&](int16_t, int16_t, int16_t, int16_t, const QString& l, int32_t&, int32_t&) {
        label = l;
        return int16_t(0);
    };
    CmdSankou(*f);
    EXPECT_EQ(label, QStringLiteral("工法名　　　　 ：　工法SSL  [規格S2]"));
    // Without a standard the label drops its bracketed part. The nominal index is -1 as well, so
    // this also shows that the plate button opens its dialog with a method alone and needs no
    // tendon chosen.
    material(1, 1, -1, -1);
    CmdSankou(*f);
    EXPECT_EQ(label, QStringLiteral("工法名　　　　 ：　工法A"));
}

TEST_F(Lookup, AFailedOpenStopsTheLookup)
{
    // The material is chosen while the tendon file still exists; only the button's own attempt to
    // open it is meant to fail.
    material(1, 1, -1, 0);
    folder.remove(basDB::kTendonFile);
    messages.clear();
    int opened = 0;
    f->hooks.showYotyouList = [&](auto...) { return ++opened, int16_t(-1); };
    CmdYotyou(*f);
    EXPECT_EQ(opened, 0);
    // One message for the failed open, and none added by the button on top of it. The other
    // connection must not be left open either.
    EXPECT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(f->ConnTmst, nullptr);
}

TEST_F(Lookup, TakenValuesFillTheBoxesAndZeroEmptiesThem)
{
    // A result of -1 is a taken value and 0 a cancelled dialog. The surplus arrives in millimetres
    // and is shown in metres, so 1500 becomes "1.500". box2 is compared only for the plate, the
    // one lookup that fills two boxes.
    struct Case {
        int which; // 0 diameter, 1 surplus, 2 plate
        int16_t result;
        int32_t a, b;
        const char *box1, *box2;
    };
    const Case cases[] = {
        {0, -1, 115, 0, "115", ""},   {0, -1, 0, 0, "", ""},     {0, 0, 115, 0, "old", ""},
        {1, -1, 1500, 0, "1.500", ""}, {1, -1, 0, 0, "", ""},     {1, 0, 1500, 0, "old", ""},
        {2, -1, 320, 0, "320", ""},   {2, -1, 0, 19, "", "19"},  {2, 0, 320, 19, "old", "old"},
    };
    material(1, 1, -1, 0);
    for (const Case& c : cases) {
        // A known old text in every box tells a cancelled dialog, which leaves it alone, from a
        // taken zero, which empties the box.
        for (Box b : {Box::Sakukoukei, Box::Yotyou, Box::PlateH, Box::PlateThick})
            f->box(b) = QStringLiteral("old");
        // The value is written before the result is returned, even when the result is 0. The
        // cancelled cases thus check that the button goes by the result and ignores a filled
        // output value.
        f->hooks.showSakukoukeiList = [&](int16_t, int16_t, int16_t, int16_t, const QString&, const QString&,
                                          int32_t& d) { return d = c.a, c.result; };
        f->hooks.showYotyouList = [&](int16_t, int16_t, int16_t, int16_t, const QString&, const QString&,
                                      int32_t& mm) { return mm = c.a, c.result; };
        f->hooks.showPlateList = [&](int16_t, int16_t, int16_t, int16_t, const QString&, int32_t& side,
                                     int32_t& thick) { return side = c.a, thick = c.b, c.result; };
        const Box first = c.which == 0 ? Box::Sakukoukei : c.which == 1 ? Box::Yotyou : Box::PlateH;
        if (c.which == 0)
            CmdFai(*f);
        else if (c.which == 1)
            CmdYotyou(*f);
        else
            CmdSankou(*f);
        // Identifies the failing case by one number: surplus 1500 gives 11500, plate side 320
        // gives 20320.
        SCOPED_TRACE(c.which * 10000 + c.a);
        EXPECT_EQ(f->box(first), QString::fromUtf8(c.box1));
        if (c.which == 2) {
            EXPECT_EQ(f->box(Box::PlateThick), QString::fromUtf8(c.box2));
        }
    }
}

TEST_F(Lookup, SurplusAndDiameterRecalculateTheAnchorRows)
{
    material(1, 1, -1, 0);
    f->grid.setRowCount(2);
    ASSERT_TRUE(f->grid.typeText(ColPlate, 1, QStringLiteral("1.0")));
    ASSERT_TRUE(f->grid.typeText(ColDrillLength + 1, 2, QStringLiteral("10.0")));
    f->box(Box::Loss) = QStringLiteral("2.2");
    f->hooks.showYotyouList = [](int16_t, int16_t, int16_t, int16_t, const QString&, const QString&, int32_t& mm) {
        return mm = 1500, int16_t(-1);
    };
    f->hooks.showSakukoukeiList = [](int16_t, int16_t, int16_t, int16_t, const QString&, const QString&,
                                     int32_t& d) { return d = 100, int16_t(-1); };
    CmdYotyou(*f);
    // 1.0 typed as the plate length plus the surplus of 1500 mm, that is 1.5 m, gives 2.5. No cell
    // is edited after the button, so the button itself must start the recalculation.
    EXPECT_EQ(f->grid.text(ColTotalLength, 1), QStringLiteral("2.5"));
    CmdFai(*f);
    // A 100 mm hole 10.0 m long holds about 0.0785 m³; with a loss of 2.2 added to the hole's own
    // volume, 0.0785 × 3.2 is about 0.251, shown as 0.25.
    EXPECT_EQ(f->grid.text(ColGrout, 2), QStringLiteral("0.25"));
}

// ---- "削孔径の参照" ----

TEST_F(Lookup, DrillingDialogShowsTypesMarkerAndTendonsWithTheChosenRow)
{
    SakukoukeiList d(args(1, 1, -1, 2));
    d.args.standardName = QString();
    ASSERT_TRUE(d.Load());
    const QString expected = QStringLiteral("\t呼び名\t単管\rφ90\t二重管\rφ115\t \t \t \n"
                                            "\t\t\t1\t\t\t\n"
                                            "1\tA-1\t\t115\t\t\t\n"
                                            "2\tA-2\t\t90\t\t\t\n"
                                            "3\tA-3\t\t135\t\t\t");
    // Grid row 1 carries the marker under the method's drilling type, so tendon n stands in grid
    // row n + 1.
    EXPECT_EQ(d.SprdKikaku.table(), expected);
    EXPECT_EQ(d.SprdFai.table(), QStringLiteral("\t\t\t\t\t\n削孔径 (mm)\t90\t115\t135\t146\t165"));
    EXPECT_EQ(d.TypeColumn, 3);
    EXPECT_EQ(d.activeCol, 3);
    // Row 2 was handed over, so A-2 is active in grid row 3, and its 90 in the marked column
    // becomes the preset diameter.
    EXPECT_EQ(d.activeRow, 3);
    EXPECT_EQ(d.imNFai, QStringLiteral("90"));
    EXPECT_EQ(d.LblKouhou, QStringLiteral("工法名　：　工法A"));
    EXPECT_EQ(d.LblKikaku, QStringLiteral("規格名　：　"));
}

TEST_F(Lookup, DrillingDialogWithoutRowOrTypeStartsEmpty)
{
    {
        // Row 0 means no tendon chosen: the type column is still active, but the cursor rests on
        // the marker row and no diameter is preset.
        SakukoukeiList d(args(1, 1, -1, 0));
        ASSERT_TRUE(d.Load());
        EXPECT_EQ(d.activeCol, 3);
        EXPECT_EQ(d.activeRow, 1);
        EXPECT_EQ(d.imNFai, QString());
    }
    // No numeric drilling type: no column marked, nothing preset even with a row.
    SakukoukeiList d(args(1, 7, -1, 1));
    ASSERT_TRUE(d.Load());
    EXPECT_EQ(d.TypeColumn, 0);
    EXPECT_EQ(d.imNFai, QString());
    for (int c = 2; c <= 6; ++c)
        EXPECT_EQ(d.SprdKikaku.text(c, 1), QString());
    // Standard -1 lists the tendons of every standard.
    EXPECT_EQ(d.SprdKikaku.maxRows(), 5);
}

TEST_F(Lookup, OnlyDiameterCellsFillTheDiameterBox)
{
    SakukoukeiList d(args(1, 1, -1, 1));
    ASSERT_TRUE(d.Load());
    using G = SakukoukeiList::Grid;
    struct Case {
        G grid;
        int col, row;
        const char* box;
    };
    const Case cases[] = {
        {G::Fai, 2, 1, "115"},   {G::Fai, 5, 1, "165"},  {G::Kikaku, 3, 4, "135"},
        {G::Kikaku, 1, 2, ""},   // a name
        {G::Kikaku, 3, 1, ""},   // the ticked marker cell
        {G::Kikaku, 2, 2, ""},   // no diameter
        {G::Fai, 0, 1, ""},      // the row heading
    };
    for (const Case& c : cases) {
        // Starting from a value that no cell holds shows whether leaving the cell really wrote to
        // the box; an unsuitable target cell must clear it, not keep the 7.
        d.imNFai = QStringLiteral("7");
        // The last two arguments are the cell being entered. For Kikaku 3, 4 that is A-3, one row
        // lower than its number because of the marker row, hence 135.
        d.LeaveCell(c.grid, 0, 0, c.col, c.row);
        EXPECT_EQ(d.imNFai, QString::fromUtf8(c.box)) << c.col << "," << c.row;
    }
    // Staying in the same cell, or a heading (-1), changes nothing.
    d.imNFai = QStringLiteral("7");
    // This cell holds 135, so the box would change if the unmoved cursor were treated as an entry.
    d.LeaveCell(G::Kikaku, 3, 4, 3, 4);
    d.LeaveCell(G::Kikaku, 3, 4, -1, 4);
    EXPECT_EQ(d.imNFai, QStringLiteral("7"));
}

TEST_F(Lookup, DrillingDialogTakesOnlyANumber)
{
    SakukoukeiList d(args(1, 1, -1, 0));
    ASSERT_TRUE(d.Load());
    EXPECT_FALSE(d.Dainyuu());
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, kChooseRow);
    // A refused take leaves the result at 0, which the caller reads as cancelled.
    EXPECT_EQ(d.result, 0);
    d.imNFai = QStringLiteral("146");
    EXPECT_TRUE(d.Dainyuu());
    EXPECT_EQ(d.result, -1);
    EXPECT_EQ(d.diameter, 146);
}

// ---- "緊張余長の参照" ----

TEST_F(Lookup, SurplusDialogListsTheStandardsTendonsAndTakesTheActiveRow)
{
    // This grid has no marker row, so the handed row is the active row unchanged: row 2 is S2-b.
    YotyouList d(args(1, 7, 1, 2));
    d.Load();
    EXPECT_EQ(d.SprdKikaku.table(), QStringLiteral("\t呼び名\t余長\n(mm)\n1\tS2-a\t1100\n2\tS2-b\t1100"));
    EXPECT_EQ(d.activeRow, 2);

    // Row 0 leaves no active row, so the first take is refused until a cell is activated.
    YotyouList a(args(1, 1, -1, 0));
    a.Load();
    EXPECT_FALSE(a.Dainyuu());
    EXPECT_EQ(messages.calls().back().text, kChooseRow);
    a.SetActiveCell(1, 3); // A-3 has no surplus: taken, as 0
    EXPECT_TRUE(a.Dainyuu());
    EXPECT_EQ(a.result, -1);
    EXPECT_EQ(a.surplusMm, 0);
    YotyouList b(args(1, 1, -1, 1));
    b.Load();
    EXPECT_TRUE(b.Dainyuu());
    EXPECT_EQ(b.surplusMm, 1500);
}

// ---- "プレート規格の参照" ----

TEST_F(Lookup, PlateKindsCarryTheirNumberAsItemData)
{
    PlateList d(args(1, 1, -1, 3));
    d.args.label = QStringLiteral("工法名　　　　 ：　工法A");
    ASSERT_TRUE(d.Load());
    EXPECT_EQ(d.LblKouhou, QStringLiteral("工法名　　　　 ：　工法A"));
    EXPECT_EQ(d.CmbPlateType.items, QStringList({"角型", "丸型"}));
    // The item data is the kind's own number, not its place in the list: the second entry has
    // index 1 but number 4. Reading the plates by list index would pick the wrong kind.
    EXPECT_EQ(d.CmbPlateType.itemData, std::vector<int32_t>({2, 4}));
    EXPECT_EQ(d.CmbPlateType.listIndex, 0);
    EXPECT_EQ(d.SprdKikaku.table(), QStringLiteral("\t呼び名\tプレート辺長\n(mm)\tプレート厚さ\n(mm)\n"
                                                   "1\tA-1\t150\t19\n2\tA-2\t200\t\n3\tA-3\t250\t28"));
    // Switching the kind refills the grid but keeps the active row, so the take below still
    // concerns A-3, now with the second kind's side of 320.
    d.CmbPlateTypeClick(1);
    EXPECT_EQ(d.SprdKikaku.text(2, 1), QStringLiteral("220"));
    EXPECT_EQ(d.SprdKikaku.text(3, 1), QStringLiteral("22"));
    // A side without a thickness: the thickness stays 0.
    EXPECT_EQ(d.activeRow, 3);
    EXPECT_TRUE(d.Dainyuu());
    EXPECT_EQ(d.plateSide, 320);
    EXPECT_EQ(d.plateThick, 0);
}

// The shipped master names the plate kinds of its methods by the strength of the bearing
// concrete ("18N/mm2"): the list shows the unit as the reports print it, and the kind chosen
// is still its column.
TEST(LookupShipped, PlateKindsShowTheStrengthsUnitAsTheReportsPrintIt)
{
    // A plain TEST with its own folder, because the fixture would set the same application paths
    // for the small master.
    MasterFolder folder(MasterFolder::Shipped);
    ASSERT_TRUE(folder.ok);
    msg::ScriptedMessages messages;
    std::unique_ptr<SuuryouForm> f = quantitytest::newForm();
    ASSERT_EQ(OpenTendonDB(*f), -1);
    ReferenceArgs a;
    a.tendon = f->ConnTendon;
    a.steel = 1;
    a.method = 1;
    a.standard = -1;
    a.row = 1;
    PlateList d(a);
    ASSERT_TRUE(d.Load());
    EXPECT_EQ(d.CmbPlateType.items, QStringList({QStringLiteral("18N/mm²"), QStringLiteral("24N/mm²")}));
    EXPECT_EQ(d.CmbPlateType.itemData, std::vector<int32_t>({1, 2}));
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(Lookup, PlateDialogWithoutKindsOffersNoRow)
{
    // A row is handed over, yet with no plate kinds the grid stays empty, and the take must be
    // refused rather than use that row.
    PlateList d(args(1, 7, -1, 1));
    ASSERT_TRUE(d.Load());
    EXPECT_EQ(d.CmbPlateType.count(), 0);
    EXPECT_EQ(d.SprdKikaku.maxRows(), 0);
    EXPECT_FALSE(d.Dainyuu());
    EXPECT_EQ(messages.calls().back().text, kChooseRow);
}

TEST_F(Lookup, DialogsWhoseOwnDatabaseFailsShowNoData)
{
    // Only the name file is removed, so args can still open the tendon connection and the failure
    // falls in the dialog's Load. The single message counted at the end is the one from that Load.
    folder.remove(basDB::kNameFile);
    PlateList p(args(1, 1, -1, 1));
    EXPECT_FALSE(p.Load());
    EXPECT_EQ(p.CmbPlateType.count(), 0);
    EXPECT_EQ(p.SprdKikaku.maxRows(), 0);
    ASSERT_EQ(messages.calls().size(), 1u);
}
