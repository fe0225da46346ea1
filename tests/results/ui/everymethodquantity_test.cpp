// Every tendon specification of the shipped master (every method with each of its standards, as
// the anchor engine reads the master databases) designed on the realistic section, handed to
// "数量計算の条件" by both quantity roads (the result list's "数量計算（アンカー工）" and the
// pattern's detailed design) and built with "計算書作成" in the window, the engineer entering only
// what the hand-over leaves empty: the input check passes every material the window shows (a
// method with one standard greys its empty standard list), and the sheets are those the build
// makes of the same stored conditions with no check before it. In the window, each method chosen
// anew is refused only for a list that offers a choice and holds none: the standard of a method
// with several, the nominal name of any.
#include "../../layout/layout_support.h"
#include "../../quantity/quantitymaster_support.h"
#include "resultlist_support.h"
#include "scriptedkekkahost.h"
#include "shippedsample.h"

#include "data/suuryoujyouken.h"
#include "design/bas_gaisan.h"
#include "design/msubanchor.h"
#include "engines/anchor/tendonmaster.h"
#include "engines/cost/costdata.h"
#include "layout/search.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "quantity/suuryoubuilder.h"
#include "quantity/suuryouform.h"
#include "quantitysheetlines.h"
#include "quantitywindowboxes.h"
#include "quantity/tendonmaster.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "results/resultgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// A registered tendon specification: steel kind, method and standard codes.
struct Spec {
    int16_t group = 0, method = 0, type = 0;
    QString name; // method and standard, for the messages
};

// The shipped program folder, with every specification its master can design.
struct ShippedFolder : resultlisttest::ShippedFolder {
    // Every specification the engine can design, in the order of their codes.
    std::vector<Spec> specs() const
    {
        Ostrel16::AncCalc engine;
        loadInto(engine);
        std::vector<Spec> out;
        if (engine.Master())
            engine.Master()->visit([&out](const Ostrel16::TendonSeries& s) {
                out.push_back({s.group, s.method, s.type, s.methodName + QStringLiteral(" / ") + s.standardName});
            });
        return out;
    }
};

// The realistic section searched over one case (a = 2.5 m, m = 4, α = 25°) with the given
// specifications registered, the soil classes as the dialog proposes them, the list loaded.
struct SearchedSpecs {
    Design d;
    results::KekkaForm form;
    testsupport::ScriptedKekkaHost host;
    int16_t rows = 0;

    SearchedSpecs(const ShippedFolder& folder, const std::vector<Spec>& specs)
    {
        layouttest::buildRealistic(d);
        folder.loadInto(*d.AncEngine);
        int16_t option = 0;
        d.CostEngine->Reset(d.CostSettings, option);
        AncDesignRecord& a = d.AncInput;
        for (size_t i = 0; i < specs.size(); ++i) {
            a.setTendonGroup(static_cast<int32_t>(i), specs[i].group);
            a.setTendonMethod(static_cast<int32_t>(i), specs[i].method);
            a.setTendonType(static_cast<int32_t>(i), specs[i].type);
        }
        a.setTendonCount(static_cast<int16_t>(specs.size()));
        resultlisttest::searchOneCase(d);
        form.Load(d, true);
        host.soilDialog = [this](int16_t& count) {
            rows = count;
            return static_cast<int16_t>(commands::SoilDialogAnswer::ToQuantity);
        };
    }

    // "数量計算（アンカー工）" of result `idx` from the result list.
    bool fromTheList(int idx)
    {
        d.SuuryouJyouken.reset();
        rows = 0;
        if (!resultlisttest::tickResult(form, idx))
            return false;
        results::AncSuuryouList(form, d, host);
        return d.SuuryouJyouken && rows > 0;
    }

    // The anchors of result `idx` as its detailed design hands them over: its per-tendon record
    // and its cost rows.
    bool fromTheDesign(int idx)
    {
        d.SuuryouJyouken.reset();
        bas_Gaisan::CreateGaisanCalc(d);
        if (!bas_Gaisan::SetSakukouType(d, idx + 1))
            return false;
        const AncTendonResult& r = d.AncRecords[static_cast<size_t>(idx) + 1];
        rows = r.rows();
        msubAnchor::SetSuuryouJyouken(d, r, rows);
        return d.SuuryouJyouken && rows > 0;
    }
};

// What "計算書作成" did in the window.
struct Made {
    bool shown = false;   // the results window was asked for
    QStringList sheets;   // the tables it was asked to show
    QStringList messages; // every message of the click
};

// The engineer fills what the hand-over leaves empty (the plate, the loss rate, the machine
// moves and the scaffolding when ticked, the box of a material's own frame, the kind of the
// reaction body, an anchor count), as typed into the window.
void completeByHand(quantityui::frmSuuryouJyouken& w)
{
    quantitylines::TypeLeftBoxes(w);
    for (int row = 1; row <= w.SprdAnchorInf->maxRows(); ++row)
        if (w.SprdAnchorInf->text(quantity::ColHonsuu, row).isEmpty()) {
            w.SprdAnchorInf->setText(quantity::ColHonsuu, row, QStringLiteral("10"));
            emit w.SprdAnchorInf->changed(quantity::ColHonsuu, row);
        }
}

// Clicks "計算書作成" and keeps what the results window would have shown.
Made makeSheets(quantityui::frmSuuryouJyouken& w, Design& d)
{
    Made m;
    msg::ScriptedMessages messages;
    w.form().hooks.showList = [&m, &d](int16_t&, int16_t&) {
        m.shown = true;
        m.sheets = quantitylines::SheetLines(d.SuuryouReport);
    };
    w.CmdMakeSuuryouList->click();
    m.messages = quantitylines::MessageTexts(messages);
    return m;
}

// The sheets of the conditions the click stored, built as "計算書作成" built them before it
// checked the material lists: the stored conditions, the tendon values, the build.
QStringList sheetsWithoutTheCheck(quantityui::frmSuuryouJyouken& w, Design& d)
{
    msg::ScriptedMessages messages;
    quantity::SuuryouForm& f = w.form();
    quantity::TendonValues tv;
    const quantity::SuuryouBuildSteps steps = quantity::WindowBuildSteps();
    steps.formToData(f);
    EXPECT_EQ(steps.tendonValues(f, tv), -1);
    EXPECT_TRUE(quantity::BuildSuuryouReport(f, d, tv));
    EXPECT_TRUE(messages.calls().empty()) << quantitylines::MessageTexts(messages).join(QLatin1Char('\n')).toStdString();
    return quantitylines::SheetLines(d.SuuryouReport);
}

quantity::MailslotOptions quietSlot(const QTemporaryDir& folder)
{
    quantity::MailslotOptions options;
    options.Folder = folder.path();
    options.LocalAddress = [] { return QString(); };
    return options;
}

} // namespace

TEST(EveryMethodQuantity, EverySpecificationOfTheShippedMasterMakesItsSheetsOnBothRoads)
{
    ASSERT_TRUE(layouttest::bridge());
    ShippedFolder folder;
    ASSERT_TRUE(folder.master.ok);
    const std::vector<Spec> all = folder.specs();
    ASSERT_FALSE(all.empty());

    // The methods the window lists, each with the specifications the engine designs of it.
    std::map<std::pair<int16_t, int16_t>, int> perMethod;
    for (const Spec& s : all)
        ++perMethod[{s.group, s.method}];
    {
        quantity::SuuryouForm f;
        f.WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
        ASSERT_EQ(quantity::OpenTendonDB(f), -1);
        int methods = 0, oneStandard = 0;
        for (const quantity::MasterItem& kind : quantity::QueryKouzai(f.ConnTmst))
            for (const quantity::MasterItem& method : quantity::QueryKouhou(f.ConnTmst, kind.code)) {
                ++methods;
                const quantity::KikakuRow standards = quantity::QueryKikaku(f.ConnTmst, kind.code, method.code);
                const int designed = perMethod[std::make_pair(kind.code, method.code)];
                EXPECT_EQ(designed, standards.count) << method.name.toStdString();
                oneStandard += standards.count == 1 ? 1 : 0;
            }
        quantity::CloseTendonDB(f);
        EXPECT_EQ(methods, static_cast<int>(perMethod.size()));
        EXPECT_EQ(oneStandard, 4); // the small-diameter strands twice, the 19-strand, the high-strength bar
    }

    QTemporaryDir slotFolder;
    int made = 0, oneStandardMade = 0;
    // The record holds at most 33 specifications: the master is searched in parts.
    const size_t part = 28;
    for (size_t first = 0; first < all.size(); first += part) {
        const std::vector<Spec> specs(all.begin() + static_cast<std::ptrdiff_t>(first),
                                      all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + part)));
        SearchedSpecs searched(folder, specs);
        ASSERT_EQ(searched.d.Results.KekkaCount, static_cast<int>(specs.size()));
        for (size_t i = 0; i < specs.size(); ++i) {
            const Spec& spec = specs[i];
            const bool oneStandard = perMethod[{spec.group, spec.method}] == 1;
            for (const bool list : {true, false}) {
                SCOPED_TRACE(spec.name.toStdString() + (list ? " (the list's road)" : " (the design's road)"));
                msg::ScriptedMessages handOver;
                const bool handed = list ? searched.fromTheList(static_cast<int>(i))
                                         : searched.fromTheDesign(static_cast<int>(i));
                ASSERT_TRUE(handed) << quantitylines::MessageTexts(handOver).join(QLatin1Char('\n')).toStdString();

                quantityui::frmSuuryouJyouken w(searched.d, nullptr, quietSlot(slotFolder));
                w.Form_Load(*searched.d.SuuryouJyouken);
                w.show();
                QApplication::processEvents();
                // The material stands chosen as it was designed; a method with one standard
                // offers no standard to choose.
                EXPECT_EQ(w.form().KouzaiCode, spec.group);
                EXPECT_EQ(w.form().KouhouCode, spec.method);
                EXPECT_GE(w.CmbYobina->currentIndex(), 0);
                EXPECT_EQ(w.CmbKikaku->isEnabled(), !oneStandard);
                EXPECT_EQ(w.CmbKikaku->count() == 0, oneStandard);
                completeByHand(w);

                const Made m = makeSheets(w, searched.d);
                EXPECT_TRUE(m.messages.isEmpty()) << m.messages.join(QLatin1Char('\n')).toStdString();
                ASSERT_TRUE(m.shown) << "計算書作成 made no sheets";
                // Every table of the build: the summary, one sheet and one list table per type,
                // the aggregate, each with the material's own lines after its fixed ones.
                EXPECT_GT(m.sheets.size(), 60) << m.sheets.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(m.sheets.contains(QStringLiteral("アンカー材一式|(") + w.CmbYobina->currentText() +
                                              QStringLiteral(")|式|－|")));
                EXPECT_EQ(m.sheets, sheetsWithoutTheCheck(w, searched.d));
                w.close();

                // The conditions as "計算書作成" stored them, opened again (OK, or a saved project
                // read back): the same material, the same sheets.
                CDataSuuryouJyouken stored;
                stored.Copy(*w.form().WorkJyouken);
                quantityui::frmSuuryouJyouken again(searched.d, nullptr, quietSlot(slotFolder));
                again.Form_Load(stored);
                again.show();
                QApplication::processEvents();
                EXPECT_EQ(again.CmbYobina->currentText(), w.CmbYobina->currentText());
                const Made reopened = makeSheets(again, searched.d);
                EXPECT_TRUE(reopened.messages.isEmpty()) << reopened.messages.join(QLatin1Char('\n')).toStdString();
                EXPECT_EQ(reopened.sheets, m.sheets);
                again.close();
                ++made;
                oneStandardMade += oneStandard ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(made, static_cast<int>(2 * all.size()));
    EXPECT_EQ(oneStandardMade, 8);
}

// Each method chosen anew in the window (after a hand-over of the first specification): the
// check refuses the standard only where the method offers standards and none is chosen, the
// nominal name while none is chosen, and passes once the lists that offer a choice hold one.
TEST(EveryMethodQuantity, AChoiceIsAskedForOnlyWhereAListOffersOne)
{
    ASSERT_TRUE(layouttest::bridge());
    ShippedFolder folder;
    ASSERT_TRUE(folder.master.ok);
    const std::vector<Spec> all = folder.specs();
    ASSERT_FALSE(all.empty());
    SearchedSpecs searched(folder, {all.front()});
    ASSERT_TRUE(searched.fromTheList(0));

    QTemporaryDir slotFolder;
    quantityui::frmSuuryouJyouken w(searched.d, nullptr, quietSlot(slotFolder));
    w.Form_Load(*searched.d.SuuryouJyouken);
    w.show();
    QApplication::processEvents();
    completeByHand(w);
    auto activate = [](QComboBox* c, int index) {
        c->setCurrentIndex(index);
        emit c->activated(index); // as the mouse chooses it
        QApplication::processEvents();
    };
    const QString standardMissing = msg::NotEntered(QStringLiteral("アンカー材料の規格名"));
    const QString nominalMissing = msg::NotEntered(QStringLiteral("アンカー材料の呼び名"));
    int methods = 0, several = 0;
    for (int k = 0; k < w.CmbKouzai->count(); ++k) {
        activate(w.CmbKouzai, k);
        for (int m = 0; m < w.CmbKouhouName->count(); ++m) {
            activate(w.CmbKouhouName, m);
            SCOPED_TRACE(w.CmbKouhouName->currentText().toStdString());
            ++methods;
            const bool offersStandards = w.CmbKikaku->count() > 0;
            several += offersStandards ? 1 : 0;
            EXPECT_EQ(w.CmbKikaku->isEnabled(), offersStandards);
            Made made = makeSheets(w, searched.d);
            EXPECT_FALSE(made.shown);
            EXPECT_EQ(made.messages, QStringList{offersStandards ? standardMissing : nominalMissing});
            if (offersStandards) {
                activate(w.CmbKikaku, 0);
                made = makeSheets(w, searched.d);
                EXPECT_EQ(made.messages, QStringList{nominalMissing});
            }
            ASSERT_GT(w.CmbYobina->count(), 0) << "a material without nominal names";
            activate(w.CmbYobina, 0);
            completeByHand(w); // a method with a frame of its own may ask for its box
            // The core closure length kept from the material before is refused by its own range
            // check where it does not fit: the engineer gives one the method allows.
            NumberBox* closure = w.boxes[static_cast<size_t>(quantity::Box::Heisokutyou)];
            if (closure->isVisibleTo(&w)) {
                closure->setValue(1.5);
                emit closure->leave();
            }
            made = makeSheets(w, searched.d);
            EXPECT_TRUE(made.messages.isEmpty()) << made.messages.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(made.shown);
        }
    }
    EXPECT_EQ(methods, static_cast<int>(std::set<std::pair<int16_t, int16_t>>(
                                            [&all] {
                                                std::set<std::pair<int16_t, int16_t>> s;
                                                for (const Spec& spec : all)
                                                    s.insert({spec.group, spec.method});
                                                return s;
                                            }())
                                            .size()));
    EXPECT_EQ(methods - several, 4);
    w.close();
}
