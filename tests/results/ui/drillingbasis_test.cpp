// One pattern of the realistic section, whose rows drill soft rock, handed to the quantity
// conditions by both roads: from the result list ("数量計算（アンカー工）") and as the pattern's
// detailed design hands its anchors over. Both give one drilling method, the settings' one raised
// to the double tube for rock, and say where it came from, in "数量計算の条件" beside 削孔方式 and
// in the remarks of the drilling rows of the quantity sheets (each anchor type's 計算書 and the
// 集計表); a method the engineer chooses by hand carries no note. (Earlier versions gave the list's
// road the settings' method whatever the rows drilled.)
#include "../../layout/layout_support.h"
#include "../../quantity/quantitymaster_support.h"
#include "resultlist_support.h"
#include "screens_support.h"
#include "scriptedkekkahost.h"

#include "data/suuryoujyouken.h"
#include "design/bas_gaisan.h"
#include "design/msubanchor.h"
#include "engines/cost/gaisancalc.h"
#include "fakes/fakecost.h"
#include "layout/search.h"
#include "model/design.h"
#include "platform/messages.h"
#include "quantity/suuryoubuilder.h"
#include "quantity/suuryouform.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "results/resultgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace {

// What "数量計算の条件" and the quantity sheets say of the drilling method.
struct DrillingShown {
    QString method; // the chosen 削孔方式
    QString note;   // the note beside it ("" when hidden)
    QString sheet;  // the remark of the second drilling row of the first 計算書
    QString aggregate; // the same of the 集計表
};

struct DrillingBasisRig {
    quantitytest::MasterFolder master{quantitytest::MasterFolder::Shipped};
    QTemporaryDir slotFolder;
    Design d;
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    results::KekkaForm form;
    testsupport::ScriptedKekkaHost host;
    msg::ScriptedMessages messages;
    int16_t rows = 0;

    // The realistic section searched over the one case a = 2.5 m, m = 4, α = 25° with the cost
    // settings' method `drilling`; the soil classes as the dialog proposes them.
    explicit DrillingBasisRig(uint8_t drilling)
    {
        layouttest::buildRealistic(d);
        int16_t option = 0;
        d.CostEngine->Reset(d.CostSettings, option);
        d.CostSettings.setDrillingKind(drilling);
        resultlisttest::searchOneCase(d);
        d.NewGaisanCalc = [c = calc] { return c; };
        form.Load(d, true);
        host.soilDialog = [this](int16_t& count) {
            rows = count;
            return static_cast<int16_t>(commands::SoilDialogAnswer::ToQuantity);
        };
    }

    // "数量計算（アンカー工）" of result 0 from the result list.
    bool fromTheList()
    {
        for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row)
            if (form.SpreadBaseList.text(results::col::ResultIndex, row) == QStringLiteral("0")) {
                if (!form.SpreadBaseList.checked(row))
                    form.ClickCheckBox(row);
                results::AncSuuryouList(form, d, host);
                return d.SuuryouJyouken && rows > 0;
            }
        return false;
    }

    // The same anchors as the pattern's detailed design hands them over: its per-tendon record
    // and the pattern's cost rows.
    bool fromTheDesign()
    {
        bas_Gaisan::CreateGaisanCalc(d);
        if (!bas_Gaisan::SetSakukouType(d, 1))
            return false;
        rows = d.AncRecords[1].rows();
        msubAnchor::SetSuuryouJyouken(d, d.AncRecords[1], rows);
        return d.SuuryouJyouken && rows > 0;
    }

    // Whether a row of the pattern drills soft rock (soil code 8) or harder.
    bool drillsRock() const
    {
        for (int i = 1; i <= rows; ++i)
            for (int s = 8; s <= 10; ++s)
                if (d.GaisanInput.anc(i).DrillLengths[s] > 0.0f)
                    return true;
        return false;
    }

    // The conditions opened in their window (the method chosen by hand first when `byHand` is
    // 0 or 1), what it shows (a picture as `snapshot` with TELVOR_SNAPSHOT_DIR set), then the
    // sheets built from what it stores.
    DrillingShown shown(int byHand = -1, const QString& snapshot = {})
    {
        DrillingShown s;
        quantity::MailslotOptions options;
        options.Folder = slotFolder.path();
        options.LocalAddress = [] { return QString(); };
        quantityui::frmSuuryouJyouken w(d, nullptr, options);
        w.Form_Load(*d.SuuryouJyouken);
        w.show();
        QApplication::processEvents();
        if (byHand >= 0) {
            w.CmbSakukouType->setCurrentIndex(byHand);
            emit w.CmbSakukouType->activated(byHand);
        }
        if (!snapshot.isEmpty())
            saveSnapshot(&w, QStringLiteral("frmSuuryouJyouken-") + snapshot);
        s.method = w.CmbSakukouType->currentText();
        s.note = w.LblSakukouNote->isVisible() ? w.LblSakukouNote->text() : QString();

        quantity::SuuryouForm& f = w.form();
        quantity::FormToData(f);
        const int types = f.WorkJyouken->AnctyouList()->count();
        calc->drillInfo = std::make_shared<QtyTables::TableList>();
        for (int j = 1; j <= types; ++j) {
            auto row = calc->drillInfo->Add()->AddRow();
            row->Syubetu = QStringLiteral("材料");
            row->Tani = QStringLiteral("個");
            row->Suuryou = 1.0f;
        }
        if (!quantity::BuildSuuryouReport(f, d, quantity::TendonValues{})) {
            ADD_FAILURE() << "the sheets were not built";
            return s;
        }
        s.sheet = d.SuuryouReport.KeisanHyouList->Item(1)->Item(2)->Bikou;
        s.aggregate = d.SuuryouReport.SyuukeiHyou->Item(2)->Bikou;
        w.close();
        return s;
    }
};

} // namespace

TEST(DrillingBasis, BothRoadsOfOnePatternSayWhereTheirMethodCameFrom)
{
    ASSERT_TRUE(layouttest::bridge());
    const struct {
        const char* name;
        const char* snapshot;
        uint8_t settings;
        bool list;
        QString method;
        QString note;
    } cases[] = {
        {"list, settings 単管", "list", 0, true, QStringLiteral("二重管"),
         QStringLiteral("※削孔方式：軟岩以上を削孔するため二重管（概算工事費の設定は単管）")},
        {"design, settings 単管", "design", 0, false, QStringLiteral("二重管"),
         QStringLiteral("※削孔方式：軟岩以上を削孔するため二重管（概算工事費の設定は単管）")},
        {"list, settings 二重管", "list-double", 1, true, QStringLiteral("二重管"), QStringLiteral("※削孔方式：二重管（概算工事費の設定）")},
        {"design, settings 二重管", "design-double", 1, false, QStringLiteral("二重管"),
         QStringLiteral("※削孔方式：二重管（概算工事費の設定）")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrillingBasisRig rig(c.settings);
        ASSERT_GE(rig.d.Results.KekkaCount, 1);
        ASSERT_TRUE(c.list ? rig.fromTheList() : rig.fromTheDesign());
        ASSERT_TRUE(rig.drillsRock()) << "no row of the pattern drills rock";
        const DrillingShown s = rig.shown(-1, QString::fromLatin1(c.snapshot));
        EXPECT_EQ(s.method, c.method);
        EXPECT_EQ(s.note, c.note);
        EXPECT_EQ(s.sheet, c.note);
        EXPECT_EQ(s.aggregate, c.note);
    }
    // A method chosen by hand in the window is the engineer's: neither the window nor the sheets
    // say it came from the settings or the design.
    DrillingBasisRig rig(0);
    ASSERT_TRUE(rig.fromTheDesign());
    const DrillingShown s = rig.shown(0);
    EXPECT_EQ(s.method, QStringLiteral("単管"));
    EXPECT_TRUE(s.note.isEmpty()) << s.note.toStdString();
    EXPECT_TRUE(s.sheet.isEmpty()) << s.sheet.toStdString();
    EXPECT_TRUE(s.aggregate.isEmpty()) << s.aggregate.toStdString();
}

// The list's conditions after the detailed design's and the other way round: whichever road made
// them last, the pattern's conditions drill with one method for one reason, and the cost engine's
// drilling information of the pattern gives the same method.
TEST(DrillingBasis, WhicheverRoadCameLastThePatternDrillsOneWay)
{
    ASSERT_TRUE(layouttest::bridge());
    for (const bool listLast : {true, false}) {
        SCOPED_TRACE(listLast ? "the list last" : "the design last");
        DrillingBasisRig rig(0);
        ASSERT_TRUE(listLast ? rig.fromTheDesign() : rig.fromTheList());
        ASSERT_TRUE(listLast ? rig.fromTheList() : rig.fromTheDesign());
        ASSERT_TRUE(rig.drillsRock());
        EXPECT_EQ(rig.d.SuuryouJyouken->Sakukoutype(), 1);
        EXPECT_EQ(rig.d.SuuryouJyouken->SakukoutypeNote(),
                  QStringLiteral("軟岩以上を削孔するため二重管（概算工事費の設定は単管）"));
        EXPECT_EQ(Ostrel16::DrillingMethodOfRows(rig.d.CostSettings, rig.rows, rig.d.GaisanInput), 1);
        const DrillingShown s = rig.shown();
        EXPECT_EQ(s.method, QStringLiteral("二重管"));
        EXPECT_EQ(s.note, QStringLiteral("※削孔方式：軟岩以上を削孔するため二重管（概算工事費の設定は単管）"));
    }
}

// Every designed result of a search of the realistic section over 18 cases, handed over by the
// list's "数量計算（アンカー工）" with each drilling method of the cost settings: the conditions drill
// with the method the cost engine's drilling information gives the same rows, which is the rule
// for the rows as the search measured them (double tube where a row drills soft rock or harder),
// with its reason.
TEST(DrillingBasis, EveryResultOfASearchDrillsAsItsRowsDo)
{
    ASSERT_TRUE(layouttest::bridge());
    for (const uint8_t settings : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(settings == 0 ? "settings 単管" : "settings 二重管");
        DrillingBasisRig rig(settings);
        Design& d = rig.d;
        d.AutoRangeA = {2.0, 3.0, 0.5};
        d.AutoRangeRows = {3, 4, 1};
        d.AutoRangeAlpha = {20, 30, 5};
        {
            msg::ScriptedMessages quiet;
            const layout::SearchOutcome out = layout::Calc_AllCases(d);
            ASSERT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
        }
        rig.form.Load(d, true);
        int rock = 0, other = 0;
        for (int idx = 0; idx < d.Results.KekkaCount; ++idx) {
            if (!results::IsDesigned(d.Results.KekkaList[static_cast<size_t>(idx)]))
                continue;
            SCOPED_TRACE(idx);
            if (!resultlisttest::tickResult(rig.form, idx))
                continue;
            d.SuuryouJyouken = nullptr;
            rig.rows = 0;
            results::AncSuuryouList(rig.form, d, rig.host);
            ASSERT_TRUE(d.SuuryouJyouken);
            ASSERT_GT(rig.rows, 0);
            const CDataSuuryouJyouken& q = *d.SuuryouJyouken;
            const int hard = q.KouzaiIndex() == 4 ? 7 : 8;
            // The rule for the rows as the search measured them.
            const StrataLengthTable::View lengths = d.Results.CaseStrataLengths[static_cast<size_t>(idx)];
            bool drillsRock = false;
            for (int row = 0; row < rig.rows; ++row)
                for (int soil = hard; soil < caseslots::kSoilCodes; ++soil)
                    drillsRock = drillsRock || lengths[static_cast<size_t>(soil * caseslots::kRowSlots + row)] > 0;
            (drillsRock ? rock : other) += 1;
            const int16_t expected = drillsRock || settings == 1 ? 1 : 0;
            EXPECT_EQ(q.Sakukoutype(), expected);
            EXPECT_EQ(Ostrel16::DrillingMethodOfRows(d.CostSettings, rig.rows, d.GaisanInput), expected)
                << "the cost engine's drilling information gives another method";
            EXPECT_EQ(q.SakukoutypeNote(), drillsRock && settings == 0 ? msubAnchor::RaisedDrillingNote(hard)
                                                                        : bas_Gaisan::SettingsDrillingBasis(d));
        }
        std::cout << "  " << rock << " results drill rock, " << other << " do not\n";
        EXPECT_GT(rock, 0) << "no result drills rock: the test proves less";
    }
}
