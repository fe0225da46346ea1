// The tendon material of the quantity conditions on a small master written by Python: the
// cascade of the four lists with their item data, the option frames, the plate rule, the
// corrosion label, the tendon values, the match of the CAD program's names and a database
// that does not open. One test runs on the shipped master data.
#include "quantitymaster_support.h"

#include "quantity/tendonmaster.h"

#include "platform/messages.h"

#include <gtest/gtest.h>

using namespace quantity;
using quantitytest::choose;
using quantitytest::MasterFolder;

namespace {

// The fixture gives a test a fresh master folder, a message recorder and a form, and the tests
// drive the form through its click handlers. Steel, method, standard and nominal name form a
// chain: a choice stores its code and refills the list below it, so the handlers have to run in
// that order. The tests then read the lists, the codes, the frame and the labels left on the form.
// Rules that depend on codes alone run on a bare form, with the codes set directly. The tests on
// the shipped data walk every list and compare the queries with a second reader of the same
// master.
struct TendonSelect : ::testing::Test {
    // A fatal failure here keeps the test body from running, so no test works on a half-built
    // folder.
    void SetUp() override { ASSERT_TRUE(folder.ok); }

    // Steel, method and (when not -1) standard chosen as the engineer would.
    void material(int16_t steel, int16_t method, int16_t standard = -1)
    {
        // The steel list has to be loaded before a steel code can be chosen from it. The method
        // list is filled by the steel click and the standard list by the method click.
        SetKouzaiList(*f);
        choose(f->CmbKouzai, steel, CmbKouzaiClick, *f);
        choose(f->CmbKouhouName, method, CmbKouhouNameClick, *f);
        // Standard codes start at 0, so 0 is a real choice and only -1 leaves the standard open.
        if (standard != -1)
            choose(f->CmbKikaku, standard, CmbKikakuClick, *f);
    }

    // Members are built in this order and destroyed in reverse, so the folder and the recorder
    // exist before the form and outlive it.
    MasterFolder folder;
    msg::ScriptedMessages messages;
    std::unique_ptr<SuuryouForm> f = quantitytest::newForm();
};

std::vector<int32_t> codes(const ListBox& l) { return l.itemData; }

} // namespace

TEST_F(TendonSelect, SteelListHoldsOnlyKindsInUseWithTheirCodes)
{
    // A stale code is planted so that the reset to -1 further down proves that refilling the list
    // drops the old choice.
    f->KouzaiCode = 2;
    // The list functions answer -1 for success and 0 for failure.
    EXPECT_EQ(SetKouzaiList(*f), -1);
    EXPECT_EQ(f->CmbKouzai.items, QStringList({"PC鋼より線", "PC鋼棒", "異形棒鋼"}));
    EXPECT_EQ(codes(f->CmbKouzai), std::vector<int32_t>({1, 2, 3}));
    EXPECT_EQ(f->KouzaiCode, -1);
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(TendonSelect, SteelChoiceListsMethodsByDisplayOrderAndEmptiesTheLowerLists)
{
    // All four levels are filled first. Without the check that nominal names are present, the
    // later test for empty lists could pass without anything having been cleared.
    material(2, 1, 2);
    ASSERT_GT(f->CmbYobina.count(), 0);
    choose(f->CmbKouzai, 1, CmbKouzaiClick, *f);
    EXPECT_EQ(f->KouzaiCode, 1);
    EXPECT_EQ(f->CmbKouhouName.items, QStringList({"工法SSL", "工法A", "工法KTB", "工法くさび"}));
    // The codes are not in ascending order, so a row's position says nothing about its code. Row 0
    // stands for method 7, and the item data is the only link between them.
    EXPECT_EQ(codes(f->CmbKouhouName), std::vector<int32_t>({7, 1, 6, 19}));
    EXPECT_EQ(f->KouhouCode, -1);
    EXPECT_EQ(f->CmbKikaku.count(), 0);
    EXPECT_EQ(f->CmbYobina.count(), 0);
    EXPECT_EQ(f->shownFrame, OptionFrame::None);
    EXPECT_EQ(f->LblBousyoku, QString());
    // The loading flag has to be back at 0 after the refill, because the handlers ignore clicks
    // while it is set.
    EXPECT_EQ(f->IsLoading, 0);
}

TEST_F(TendonSelect, MethodWithOneStandardListsItsTendonsByNumber)
{
    material(1, 1);
    EXPECT_FALSE(f->CmbKikaku.enabled);
    EXPECT_EQ(f->CmbKikaku.count(), 0);
    // With no standard offered the code stays at -1, and the nominal names are listed without
    // waiting for a standard.
    EXPECT_EQ(f->KikakuCode, -1);
    EXPECT_EQ(f->CmbYobina.items, QStringList({"A-1", "A-2", "A-3"}));
    EXPECT_EQ(codes(f->CmbYobina), std::vector<int32_t>({1, 2, 3}));
    EXPECT_EQ(f->LblBousyoku, QStringLiteral("簡易防食"));
    // The index counts from 0, so 2 is the third row, "A-3", whose item data is 3. Setting the
    // index is followed by an explicit handler call, which stores the code.
    f->CmbYobina.listIndex = 2;
    CmbYobinaClick(*f);
    EXPECT_EQ(f->YobinaCode, 3);
}

TEST_F(TendonSelect, MethodWithStandardsShowsNominalNamesOnlyForTheChosenStandard)
{
    material(1, 7);
    EXPECT_TRUE(f->CmbKikaku.enabled);
    EXPECT_EQ(f->CmbKikaku.items, QStringList({"規格S1", "規格S2", "規格S3"}));
    // These codes start at 0, unlike the steel codes, which start at 1.
    EXPECT_EQ(codes(f->CmbKikaku), std::vector<int32_t>({0, 1, 2}));
    EXPECT_EQ(f->CmbYobina.count(), 0);
    // A nominal name cannot be taken while the standard is open.
    f->CmbYobina.addItem(QStringLiteral("x"), 9);
    // The list is empty at this point, so an item with code 9 is put in and selected by hand. If
    // the handler accepted it, the code would become 9 instead of staying at -1.
    f->CmbYobina.listIndex = 0;
    f->YobinaCode = -1;
    CmbYobinaClick(*f);
    EXPECT_EQ(f->YobinaCode, -1);

    choose(f->CmbKikaku, 1, CmbKikakuClick, *f);
    EXPECT_EQ(f->KikakuCode, 1);
    EXPECT_EQ(f->CmbYobina.items, QStringList({"S2-a", "S2-b"}));
    // The tendon numbers do not restart at 1 for a standard: the first row listed here carries 2.
    EXPECT_EQ(codes(f->CmbYobina), std::vector<int32_t>({2, 3}));
    EXPECT_EQ(f->shownFrame, OptionFrame::SSL);
    // The form's flags use -1 for true and 0 for false.
    EXPECT_EQ(f->HasSSLFrame, -1);
}

TEST_F(TendonSelect, HandlersDoNothingWhileLoading)
{
    SetKouzaiList(*f);
    // The flag is raised only after the steel list is loaded, so the click below has a valid item
    // to select and is stopped by the flag alone.
    f->IsLoading = -1;
    choose(f->CmbKouzai, 1, CmbKouzaiClick, *f);
    EXPECT_EQ(f->KouzaiCode, -1);
    EXPECT_EQ(f->CmbKouhouName.count(), 0);
    // A blocked handler must leave the flag as it found it. Clearing it would end the loading
    // state of whoever set it.
    EXPECT_EQ(f->IsLoading, -1);
}

TEST(TendonOptionFrames, FirstMatchingCaseShowsItsFrameAndFlag)
{
    // The three codes are the input; the frame and the four flags are the expected output. RSI and
    // SEEE have no flag of their own here, so their rows expect four zeros.
    struct Case {
        int16_t steel, method, standard;
        OptionFrame frame;
        int16_t ssl, sslmp, ktb, kusabi;
    };
    // The same method number means different things under different steels: method 7 gives the SSL
    // frame with steel 1 and none with steel 3. Steel 2 with method 1 also depends on the
    // standard, where 2 and 3 give SEEE while 1 and -1 give nothing.
    const Case cases[] = {
        {1, 7, -1, OptionFrame::SSL, -1, 0, 0, 0},   {1, 15, 0, OptionFrame::SSLMP, 0, -1, 0, 0},
        {1, 16, -1, OptionFrame::SSLMP, 0, -1, 0, 0}, {1, 17, -1, OptionFrame::RSI, 0, 0, 0, 0},
        {1, 6, -1, OptionFrame::KTB, 0, 0, -1, 0},   {1, 8, 2, OptionFrame::KTB, 0, 0, -1, 0},
        {2, 1, 2, OptionFrame::SEEE, 0, 0, 0, 0},    {2, 1, 3, OptionFrame::SEEE, 0, 0, 0, 0},
        {2, 1, 1, OptionFrame::None, 0, 0, 0, 0},    {2, 1, -1, OptionFrame::None, 0, 0, 0, 0},
        {1, 19, -1, OptionFrame::Kusabi, 0, 0, 0, -1}, {3, 7, -1, OptionFrame::None, 0, 0, 0, 0},
        {1, -1, -1, OptionFrame::None, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SuuryouForm f;
        // Every flag starts raised, so a case that expects 0 passes only if the call really clears
        // it.
        f.HasSSLFrame = f.HasSSLMPFrame = f.HasKTBFrame = f.HasKusabiFrame = -1;
        f.KouzaiCode = c.steel;
        f.KouhouCode = c.method;
        f.KikakuCode = c.standard;
        SetOptionFrames(f);
        SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(c.steel).arg(c.method).arg(c.standard).toStdString());
        EXPECT_EQ(f.shownFrame, c.frame);
        EXPECT_EQ(f.HasSSLFrame, c.ssl);
        EXPECT_EQ(f.HasSSLMPFrame, c.sslmp);
        EXPECT_EQ(f.HasKTBFrame, c.ktb);
        EXPECT_EQ(f.HasKusabiFrame, c.kusabi);
    }
}

TEST(TendonPlateInputs, ClosedOnlyForTheFrameKindsOfTheReactionBodyFrame)
{
    // The kind is an index into the reaction body list filled below, and -1 means that nothing is
    // selected there.
    struct Case {
        int16_t method;
        int kind;
        bool open;
    };
    // Methods 6 and 8 belong to the KTB frame, and with them the first two list entries close the
    // plate boxes. The third entry or no selection leaves them open. Method 1 stays open even with
    // entry 0, so the list counts only together with such a method.
    const Case cases[] = {{6, 0, false}, {8, 1, false}, {6, 2, true}, {6, -1, true}, {1, 0, true}};
    for (const Case& c : cases) {
        SuuryouForm f;
        f.CmbHanryokuType.addItem(QStringLiteral("PCフレーム"));
        f.CmbHanryokuType.addItem(QStringLiteral("スーパーメタルフレーム"));
        f.CmbHanryokuType.addItem(QStringLiteral("その他の反力体"));
        f.CmbHanryokuType.listIndex = c.kind;
        f.KouzaiCode = 1;
        f.KouhouCode = c.method;
        SetOptionFrames(f);
        // The trace number joins both inputs: method 8 with kind 1 reads 81, and method 6 with
        // kind -1 reads 59.
        SCOPED_TRACE(c.method * 10 + c.kind);
        // The function's answer, the form's plate flag and the two box states are checked
        // together, because they have to agree.
        EXPECT_EQ(IsPlateInputEnabled(f), c.open ? -1 : 0);
        EXPECT_EQ(f.plateEnabled, c.open);
        EXPECT_EQ(f.boxEnabled[static_cast<int>(Box::PlateH)], c.open);
        EXPECT_EQ(f.boxEnabled[static_cast<int>(Box::PlateThick)], c.open);
    }
}

TEST(TendonCorrosionLabel, FollowsTheMaterialCodes)
{
    struct Case {
        int16_t steel, method, standard;
        const char* label;
    };
    // For steel 2 the standard decides: 0 and 1 give the simple label, 2 and 3 the double one, and
    // -1 none yet. Steels 1 and 3 with method 1 need no standard. A missing steel or method gives
    // an empty label.
    const Case cases[] = {
        {1, 1, -1, "簡易防食"}, {3, 1, -1, "簡易防食"}, {2, 1, 0, "簡易防食"}, {2, 1, 1, "簡易防食"},
        {2, 1, 2, "二重防食"}, {2, 1, 3, "二重防食"}, {2, 1, -1, ""},        {1, 7, 0, "二重防食"},
        {-1, 1, 0, ""},        {1, -1, 0, ""},
    };
    for (const Case& c : cases) {
        SuuryouForm f;
        // A leftover text is planted so that the cases with an empty label prove that the old one
        // is erased.
        f.LblBousyoku = QStringLiteral("x");
        f.KouzaiCode = c.steel;
        f.KouhouCode = c.method;
        f.KikakuCode = c.standard;
        ShowBousyokuType(f);
        EXPECT_EQ(f.LblBousyoku, QString::fromUtf8(c.label)) << c.steel << "/" << c.method << "/" << c.standard;
    }
}

TEST_F(TendonSelect, TendonValuesFollowTheNominalListAndTheAnchorageSetting)
{
    // The last six fields are the expected outputs. The long type affects only the first three:
    // steel 2 with standard 2 gives 10, 20, 30 for type 0 and 40, 50, 60 for type 1, while the
    // other three stay at 70, 80, 90.
    struct Case {
        int16_t steel, method, standard, nominal, longType;
        int16_t result;
        float man, fix, rng, rsi, ssl, kusabi;
    };
    // No expected master value is negative, so an output that still holds -5 was not written. A
    // found tendon may also leave the first three alone, as standard 4 does.
    const float keep = -5;
    const Case cases[] = {
        // a method without offered standards: its tendon is found (stored as standard 0)
        {1, 1, -1, 1, 0, -1, keep, keep, keep, 1.25f, 2.5f, 0.75f},
        {2, 1, 0, 1, 1, -1, 1, 2, 3, 7, 8, 9},
        {2, 1, 2, 1, 0, -1, 10, 20, 30, 70, 80, 90},
        {2, 1, 2, 1, 1, -1, 40, 50, 60, 70, 80, 90},
        {2, 1, 4, 1, 1, -1, keep, keep, keep, 700, 800, 900},
        // no row: 0 and every output as the caller left it
        {1, 1, -1, 99, 0, 0, keep, keep, keep, keep, keep, keep},
        {2, 1, 1, 1, 0, 0, keep, keep, keep, keep, keep, keep},
    };
    for (const Case& c : cases) {
        // The outputs are reset for each case; otherwise values from the case before could pass
        // for untouched ones.
        float man = keep, fix = keep, rng = keep, rsi = keep, ssl = keep, kusabi = keep;
        const int16_t r =
            GetTendonValues(*f, c.steel, c.method, c.standard, c.nominal, c.longType, man, fix, rng, rsi, ssl, kusabi);
        SCOPED_TRACE(QStringLiteral("%1/%2/%3/%4").arg(c.steel).arg(c.method).arg(c.standard).arg(c.nominal).toStdString());
        EXPECT_EQ(r, c.result);
        EXPECT_FLOAT_EQ(man, c.man);
        EXPECT_FLOAT_EQ(fix, c.fix);
        EXPECT_FLOAT_EQ(rng, c.rng);
        EXPECT_FLOAT_EQ(rsi, c.rsi);
        EXPECT_FLOAT_EQ(ssl, c.ssl);
        EXPECT_FLOAT_EQ(kusabi, c.kusabi);
        // Both connections have to be released after every call, whether or not a row was found.
        EXPECT_EQ(f->ConnTendon, nullptr);
        EXPECT_EQ(f->ConnTmst, nullptr);
    }
}

TEST_F(TendonSelect, ADatabaseThatDoesNotOpenStopsWithItsMessage)
{
    // Only the tendon file is removed, yet loading the steel list already fails, so that step
    // depends on this file too.
    folder.remove(basDB::kTendonFile);
    // The old entry shows that the list is emptied even when the load fails, so no outdated choice
    // remains on offer.
    f->CmbKouzai.addItem(QStringLiteral("old"), 1);
    EXPECT_EQ(SetKouzaiList(*f), 0);
    EXPECT_EQ(f->CmbKouzai.count(), 0);
    // The count is a fatal check because the next line reads the first message, which must exist.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls().front().text.endsWith(QStringLiteral("『データベースに接続できませんでした。』")));
    EXPECT_EQ(SetYobinaList(*f, 1, 1, -1), 0);
    EXPECT_EQ(f->CmbYobina.count(), 0);
    // The value 3 marks the outputs: a failed call answers 0 and leaves them as they were passed
    // in.
    float man = 3, fix = 3, rng = 3, rsi = 3, ssl = 3, kusabi = 3;
    EXPECT_EQ(GetTendonValues(*f, 1, 1, -1, 1, 0, man, fix, rng, rsi, ssl, kusabi), 0);
    EXPECT_FLOAT_EQ(rsi, 3);
    EXPECT_EQ(f->ConnTmst, nullptr);
}

// ---- the CAD program's names ----

TEST_F(TendonSelect, CadNamesSelectTheMaterialOnceAndAreEmptiedAfterwards)
{
    // This is a reference to the conditions held by the form, so what the match writes back can be
    // read here directly.
    CDataSuuryouJyouken& w = *f->WorkJyouken;
    w.setKouzai(QStringLiteral("PC鋼より線"));
    w.setKouhou(QStringLiteral("工法SSL"));
    w.setKikaku(QStringLiteral("規格S2"));
    w.setYobina(QStringLiteral("S2-b"));
    MatchMaterialLists(*f);
    // The stored indexes are item data, not row positions. "S2-b" is the second row of its list
    // but has number 3, and so 3 is stored.
    EXPECT_EQ(w.KouzaiIndex(), 1);
    EXPECT_EQ(w.KouhouIndex(), 7);
    EXPECT_EQ(w.KikakuIndex(), 1);
    EXPECT_EQ(w.YobinaIndex(), 3);
    EXPECT_EQ(f->CmbYobina.text(), QStringLiteral("S2-b"));
    EXPECT_EQ(f->CmbKikaku.text(), QStringLiteral("規格S2"));
    EXPECT_EQ(f->KouhouCode, 7);
    // The names have to be emptied after use. If they stayed, the second call below would select
    // the CAD program's tendon again and overwrite the engineer's choice.
    EXPECT_TRUE(w.kouzai().isEmpty() && w.kouhou().isEmpty() && w.kikaku().isEmpty() && w.Yobina().isEmpty());

    // The engineer chooses another tendon; a later refresh keeps it.
    w.setKouhouIndex(1);
    // Method 1 offers no standards, so its stored standard has to be -1. The steel stays at 1 from
    // the first match.
    w.setKikakuIndex(-1);
    w.setYobinaIndex(2);
    MatchMaterialLists(*f);
    EXPECT_EQ(w.KouhouIndex(), 1);
    EXPECT_EQ(f->CmbYobina.text(), QStringLiteral("A-2"));
    EXPECT_EQ(f->YobinaCode, 2);
}

TEST_F(TendonSelect, CadNamesThatTheListsDoNotHoldClearTheirCodes)
{
    // The four names go in as the CAD program would give them, and the four numbers are the codes
    // expected in the conditions afterwards.
    struct Case {
        const char *steel, *method, *standard, *nominal;
        int16_t kouzai, kouhou, kikaku, yobina;
    };
    const Case cases[] = {
        {"鋼材X", "", "", "", -1, 1, -1, 2},                   // unknown steel; stored method and nominal stay
        {"PC鋼より線", "工法A", "", "A-3", 1, 1, -1, 3},        // no standard offered: the empty name is no item
        {"PC鋼より線", "工法SSL", "", "S1-a", 1, 7, -1, -1},    // standard list with items, none chosen
        {"PC鋼より線", "工法SSL", "規格S3", "A-1", 1, 7, 2, -1}, // nominal of another method
    };
    for (const Case& c : cases) {
        // Every case gets its own form, because the match changes both the conditions and the
        // lists.
        auto g = quantitytest::newForm();
        CDataSuuryouJyouken& w = *g->WorkJyouken;
        // The starting codes 1, 1, -1 and 2 are a complete valid choice, "A-2". An expected -1 for
        // the steel or the nominal name therefore means that a stored code was cleared, not that
        // it was never set.
        w.setKouzaiIndex(1);
        w.setKouhouIndex(1);
        w.setKikakuIndex(-1);
        w.setYobinaIndex(2);
        w.setKouzai(QString::fromUtf8(c.steel));
        w.setKouhou(QString::fromUtf8(c.method));
        w.setKikaku(QString::fromUtf8(c.standard));
        w.setYobina(QString::fromUtf8(c.nominal));
        MatchMaterialLists(*g);
        SCOPED_TRACE(c.steel + std::string("/") + c.method + "/" + c.standard + "/" + c.nominal);
        EXPECT_EQ(w.KouzaiIndex(), c.kouzai);
        EXPECT_EQ(w.KouhouIndex(), c.kouhou);
        EXPECT_EQ(w.KikakuIndex(), c.kikaku);
        EXPECT_EQ(w.YobinaIndex(), c.yobina);
        // The form's own codes have to match the stored ones, even in the first case, where the
        // steel is -1 and the nominal name keeps 2.
        EXPECT_EQ(g->KouzaiCode, c.kouzai);
        EXPECT_EQ(g->YobinaCode, c.yobina);
    }
}

// ---- the shipped master data ----

TEST(TendonSelectShipped, EveryMethodWithoutStandardsGivesItsTendonValues)
{
    // This folder holds the shipped master instead of the small one, so the checks below use only
    // lower bounds and no exact names.
    MasterFolder folder(MasterFolder::Shipped);
    ASSERT_TRUE(folder.ok);
    msg::ScriptedMessages messages;
    auto f = quantitytest::newForm();
    SetKouzaiList(*f);
    ASSERT_GE(f->CmbKouzai.count(), 3);
    int checked = 0;
    for (int s = 0; s < f->CmbKouzai.count(); ++s) {
        f->CmbKouzai.listIndex = s;
        CmbKouzaiClick(*f);
        // The count is read again for each steel, because the steel click has just refilled the
        // method list.
        for (int m = 0; m < f->CmbKouhouName.count(); ++m) {
            f->CmbKouhouName.listIndex = m;
            CmbKouhouNameClick(*f);
            // Where standards are offered, the nominal list stays empty until one is chosen, so
            // there is no tendon to look up yet.
            if (f->CmbKikaku.enabled)
                continue;
            // This has to be fatal, because the first item's data is read below.
            ASSERT_GT(f->CmbYobina.count(), 0) << f->CmbKouhouName.text().toStdString();
            // The last three start at -1, so the check that the first of them is not negative
            // shows that it was really written.
            float man = 0, fix = 0, rng = 0, rsi = -1, ssl = -1, kusabi = -1;
            EXPECT_EQ(GetTendonValues(*f, f->KouzaiCode, f->KouhouCode, f->KikakuCode,
                                      static_cast<int16_t>(f->CmbYobina.itemData[0]), 0, man, fix, rng, rsi, ssl,
                                      kusabi),
                      -1)
                << f->CmbKouhouName.text().toStdString();
            EXPECT_GE(rsi, 0);
            ++checked;
        }
    }
    // If every method were skipped, the loops would pass without testing anything.
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(messages.calls().empty());
}

// The quantity conditions and the tendon selection read the same master through the same
// statements: every list of the shipped data comes out with the same rows in the same order,
// and a tendon's cost values agree wherever a standard is chosen.
TEST(TendonSelectShipped, ListsAgreeRowForRowWithTheTendonSelection)
{
    MasterFolder folder(MasterFolder::Shipped);
    ASSERT_TRUE(folder.ok);
    msg::ScriptedMessages messages;
    // Kinds, methods and standards are read through the first connection and the tendon rows and
    // values through the second, so both have to open.
    basDB::ConnectionPtr tmst, tendon;
    ASSERT_TRUE(basDB::ConnectDB(tmst, basDB::MasterDBPath(basDB::kTmstFile)));
    ASSERT_TRUE(basDB::ConnectDB(tendon, basDB::MasterDBPath(basDB::kTendonFile)));
    basDB::TendonDB selection;

    const std::vector<MasterItem> kinds = QueryKouzai(tmst);
    const auto selKinds = selection.Kinds();
    ASSERT_TRUE(selKinds);
    // Equal sizes are a fatal condition, because the loop uses one index for both lists.
    ASSERT_EQ(kinds.size(), selKinds->size());
    int tendonsCompared = 0, valuesCompared = 0;
    for (size_t k = 0; k < kinds.size(); ++k) {
        EXPECT_EQ(kinds[k].code, (*selKinds)[k].code);
        EXPECT_EQ(kinds[k].name, (*selKinds)[k].name);
        const int16_t kind = kinds[k].code;
        const std::vector<MasterItem> methods = QueryKouhou(tmst, kind);
        const auto selMethods = selection.Methods(kind);
        ASSERT_TRUE(selMethods);
        ASSERT_EQ(methods.size(), selMethods->size()) << kind;
        for (size_t m = 0; m < methods.size(); ++m) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " method " << methods[m].code);
            EXPECT_EQ(methods[m].code, (*selMethods)[m].code);
            EXPECT_EQ(methods[m].name, (*selMethods)[m].name);
            const int16_t method = methods[m].code;
            const KikakuRow standards = QueryKikaku(tmst, kind, method);
            const auto selStandards = selection.Standards(kind, method);
            ASSERT_TRUE(selStandards);
            EXPECT_EQ(standards.found, selStandards->found);
            EXPECT_EQ(standards.count, selStandards->count);
            EXPECT_EQ(standards.names, selStandards->names);

            // The list is asked for without a standard as well as with each one. A method with 3
            // standards gives the choices -1, 0, 1 and 2; a method with none gives only -1.
            std::vector<int16_t> choices{-1};
            for (int16_t s = 0; s < standards.count; ++s)
                choices.push_back(s);
            for (const int16_t standard : choices) {
                const std::vector<TendonListRow> rows = QueryTendons(tendon, kind, method, standard);
                const auto selRows = selection.Tendons(kind, method, standard);
                ASSERT_TRUE(selRows);
                ASSERT_EQ(rows.size(), selRows->size()) << "standard " << standard;
                for (size_t r = 0; r < rows.size(); ++r) {
                    const basDB::TendonRow& s = (*selRows)[r];
                    EXPECT_EQ(rows[r].num, s.num);
                    EXPECT_EQ(rows[r].standard, s.standard);
                    EXPECT_EQ(rows[r].name, s.name);
                    EXPECT_EQ(rows[r].plateSide, s.plateSide);
                    EXPECT_EQ(rows[r].plateThick, s.plateThickness);
                    ++tendonsCompared;
                    // Rows listed without a standard count as compared tendons, but their values
                    // are not looked up.
                    if (standard == -1)
                        continue;
                    TendonValueRow v;
                    ASSERT_TRUE(QueryTendonValues(tendon, kind, method, standard, s.num, v));
                    const auto selValues = selection.Values(kind, method, standard, s.num);
                    ASSERT_TRUE(selValues && selValues->found);
                    // The values are compared exactly, without a tolerance, since both sides read
                    // the same stored numbers.
                    EXPECT_EQ(v.man1, selValues->man1);
                    EXPECT_EQ(v.fix2, selValues->fix2);
                    EXPECT_EQ(v.rsiMansyon, selValues->rsiMansyon);
                    EXPECT_EQ(v.kusabiSentanLen, selValues->kusabiSentanLen);
                    ++valuesCompared;
                }
            }
        }
    }
    // These lower bounds stop the test from passing on a master that is empty or nearly so.
    EXPECT_GT(tendonsCompared, 100);
    EXPECT_GT(valuesCompared, 100);
    basDB::CloseConnection(tmst);
    basDB::CloseConnection(tendon);
    EXPECT_TRUE(messages.calls().empty());
}
