// One pattern, one set of lengths, by both quantity roads: every result of the sample project's
// search handed to "数量計算の条件" by the result list's "数量計算（アンカー工）" and by its detailed
// design ("アンカー設定へ（詳細計算）", then アンカー工計算 → 計算 → 数量計算 of the same tendon),
// opened in the real window and built with "計算書作成": the anchor types, every cell of every
// type row and every line of the sheets are the same on both roads; in each window the class
// cells add up to the shown 削孔長 and, with the thickness, to the shown アンカー長, and the
// sheets' ΣL is that 削孔長. A type that drills three classes is checked against figures worked
// by hand. A pattern the list shows without a design is handed on by neither road.
#include "../../layout/layout_support.h"
#include "../../quantity/quantitymaster_support.h"
#include "resultlist_support.h"
#include "scriptedkekkahost.h"
#include "shippedsample.h"

#include "data/suuryoujyouken.h"
#include "design/anchorcalc.h"
#include "design/singlerun.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costdata.h"
#include "engines/cost/qtytables.h"
#include "layout/search.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "projectfile/projectfile.h"
#include "quantity/suuryouform.h"
#include "quantity/suuryououtput.h"
#include "quantitysheetlines.h"
#include "quantitywindowboxes.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "results/resultgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// The sample project as it opens, its anchor engine on the shipped master, the shipped cost
// files in the program folder, searched over its own ranges; the result list loaded.
struct SampleRoads {
    resultlisttest::ShippedSample sample;
    Design& d = sample.d;
    results::KekkaForm form;
    testsupport::ScriptedKekkaHost host;
    std::shared_ptr<resultlisttest::QuantityHandOverPresenter> presenter =
        std::make_shared<resultlisttest::QuantityHandOverPresenter>();
    AncDesignRecord ancBefore;
    HanDesignRecord hanBefore;
    bool ok = false;

    SampleRoads()
    {
        if (!sample.ok)
            return;
        const layout::SearchOutcome out = layout::Calc_AllCases(d);
        if (!out.Error.isEmpty() || d.Results.KekkaCount <= 0)
            return;
        form.Load(d, true);
        host.soilDialog = [](int16_t&) { return static_cast<int16_t>(commands::SoilDialogAnswer::ToQuantity); };
        ancBefore = d.AncInput;
        hanBefore = d.HanInput;
        ok = true;
    }

    // Each road starts from the project as it was searched.
    void restore()
    {
        d.AncInput = ancBefore;
        d.HanInput = hanBefore;
        d.SuuryouJyouken.reset();
    }

    // "数量計算（アンカー工）" of result `idx`: the conditions it hands over, none when refused.
    std::shared_ptr<CDataSuuryouJyouken> fromTheList(int idx, QStringList& said)
    {
        restore();
        msg::ScriptedMessages messages;
        bool handed = false;
        host.toQuantityWindow = [&handed] { handed = true; };
        if (!resultlisttest::tickResult(form, idx))
            return nullptr;
        results::AncSuuryouList(form, d, host);
        said = quantitylines::MessageTexts(messages);
        if (!handed || !d.SuuryouJyouken)
            return nullptr;
        auto q = std::make_shared<CDataSuuryouJyouken>();
        q->Copy(*d.SuuryouJyouken);
        return q;
    }

    // "アンカー設定へ（詳細計算）" of result `idx`, answered Yes, then the single design of the
    // adopted record handing the result's tendon to the quantities.
    std::shared_ptr<CDataSuuryouJyouken> fromTheDesign(int idx, QStringList& said)
    {
        restore();
        msg::ScriptedMessages messages;
        messages.queue(msg::vbYes);
        bool toSettings = false;
        host.toAnchorSettings = [&toSettings] { toSettings = true; };
        if (!resultlisttest::tickResult(form, idx))
            return nullptr;
        results::SettingAnchor(form, d, host);
        if (!toSettings) {
            said = quantitylines::MessageTexts(messages);
            return nullptr;
        }
        const uint8_t result = resultlisttest::designToQuantities(d, presenter, idx);
        said = quantitylines::MessageTexts(messages);
        if (result != singlerun::Result::QuantityMade || !d.SuuryouJyouken)
            return nullptr;
        auto q = std::make_shared<CDataSuuryouJyouken>();
        q->Copy(*d.SuuryouJyouken);
        return q;
    }
};

quantity::MailslotOptions roadsQuietSlot(const QTemporaryDir& folder)
{
    quantity::MailslotOptions options;
    options.Folder = folder.path();
    options.LocalAddress = [] { return QString(); };
    return options;
}

// What one road shows and makes in the window: every cell of the type rows, the sheets.
struct RoadWindow {
    std::vector<QStringList> rows; // the 14 cells of each type row, as shown
    QStringList sheets;
    std::vector<QStringList> typeSheets; // the calculation sheet of each type, in type order
    Design::SuuryouReportTables report;  // the tables as the results window got them
    QStringList messages;
    bool shown = false;
};

RoadWindow openAndBuild(Design& d, const CDataSuuryouJyouken& conditions, const QTemporaryDir& slot)
{
    RoadWindow out;
    quantityui::frmSuuryouJyouken w(d, nullptr, roadsQuietSlot(slot));
    w.Form_Load(conditions);
    w.show();
    QApplication::processEvents();
    // What the hand-over leaves to the engineer: the plate, the loss rate, the boxes of the
    // material's frame, the counts.
    quantitylines::TypeLeftBoxes(w);
    SpreadGrid& g = *w.SprdAnchorInf;
    for (int row = 1; row <= g.maxRows(); ++row)
        if (g.text(quantity::ColHonsuu, row).isEmpty()) {
            g.setText(quantity::ColHonsuu, row, QStringLiteral("10"));
            emit g.changed(quantity::ColHonsuu, row);
        }
    for (int row = 1; row <= g.maxRows(); ++row) {
        QStringList cells;
        for (int c = 1; c <= quantity::kAncColumns; ++c)
            cells << g.text(c, row);
        out.rows.push_back(cells);
    }
    msg::ScriptedMessages messages;
    w.form().hooks.showList = [&out, &d](int16_t&, int16_t&) {
        out.shown = true;
        out.report = d.SuuryouReport;
        out.sheets = quantitylines::SheetLines(d.SuuryouReport);
        if (const auto& sheets = d.SuuryouReport.KeisanHyouList)
            for (int j = 1; j <= sheets->Count(); ++j)
                out.typeSheets.push_back(quantitylines::TableLines(*sheets->Item(j)));
    };
    w.CmdMakeSuuryouList->click();
    out.messages = quantitylines::MessageTexts(messages);
    w.close();
    return out;
}

double shownNumber(const QString& cell) { return cell.isEmpty() ? 0.0 : vb::Val(cell); }

// The quantity text of the first line of `lines` of the kind `what`.
QString quantityOf(const QStringList& lines, const QString& what)
{
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() >= 4 && f[0] == what)
            return f[3];
    }
    return QStringLiteral("(no line ") + what + QLatin1Char(')');
}

} // namespace

TEST(QuantityRoads, EveryResultOfTheSampleGivesTheSameTypesCellsAndSheetsOnBothRoads)
{
    SampleRoads s;
    ASSERT_TRUE(s.ok);
    ASSERT_EQ(s.d.Results.KekkaCount, 48);
    QTemporaryDir slot;
    int compared = 0, refused = 0, threeClasses = 0;
    std::vector<int> handFigures;
    for (int idx = 0; idx < s.d.Results.KekkaCount; ++idx) {
        const KekkaRecord& k = s.d.Results.KekkaList[static_cast<size_t>(idx)];
        SCOPED_TRACE("result " + std::to_string(idx) + " " + k.tendonName().toStdString());
        QStringList saidList, saidDesign;
        const std::shared_ptr<CDataSuuryouJyouken> list = s.fromTheList(idx, saidList);
        const std::shared_ptr<CDataSuuryouJyouken> design = s.fromTheDesign(idx, saidDesign);
        // Both roads hand a pattern on, or neither does.
        ASSERT_EQ(list != nullptr, design != nullptr)
            << "list: " << saidList.join(QLatin1Char('/')).toStdString()
            << " design: " << saidDesign.join(QLatin1Char('/')).toStdString();
        ASSERT_EQ(list != nullptr, results::IsDesigned(k));
        if (!list) {
            ++refused;
            continue;
        }
        EXPECT_TRUE(saidList.isEmpty()) << saidList.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(saidDesign, QStringList{results::SettingAnchorQuestion()})
            << saidDesign.join(QLatin1Char('\n')).toStdString();

        // The same tendon and the same anchor types, length for length.
        EXPECT_EQ(design->KouzaiIndex(), list->KouzaiIndex());
        EXPECT_EQ(design->KouhouIndex(), list->KouhouIndex());
        EXPECT_EQ(design->KikakuIndex(), list->KikakuIndex());
        EXPECT_EQ(design->YobinaIndex(), list->YobinaIndex());
        EXPECT_EQ(design->La(), list->La());
        EXPECT_EQ(design->fai(), list->fai());
        EXPECT_EQ(design->yotyou(), list->yotyou());
        const CDataAncTyouList& lt = *list->AnctyouList();
        const CDataAncTyouList& dt = *design->AnctyouList();
        ASSERT_EQ(dt.count(), lt.count());
        for (int16_t t = 1; t <= lt.count(); ++t) {
            SCOPED_TRACE("type " + std::to_string(t));
            EXPECT_EQ(dt.item(t)->AncName(), lt.item(t)->AncName());
            EXPECT_EQ(dt.item(t)->HanPlateAtusa(), lt.item(t)->HanPlateAtusa());
            for (int c = 1; c <= SakukouLengths::kCount; ++c)
                EXPECT_EQ(dt.item(t)->SakukouList()->item(c), lt.item(t)->SakukouList()->item(c)) << "class " << c;
        }

        // The site conditions each road takes by its own rule (the drilling method and where it
        // came from, the scaffolding and the machine moves of the cost settings) set alike, the
        // window of each road: the same cells and the same sheets.
        design->setSakukoutype(list->Sakukoutype());
        design->setSakukoutypeNote(list->SakukoutypeNote());
        design->setIsAshiba(list->IsAshiba());
        design->setAshiba(list->Ashiba());
        design->setIsIsetu(list->IsIsetu());
        design->setIsetu(list->Isetu());
        const RoadWindow lw = openAndBuild(s.d, *list, slot);
        const RoadWindow dw = openAndBuild(s.d, *design, slot);
        EXPECT_TRUE(lw.messages.isEmpty()) << lw.messages.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(lw.shown);
        ASSERT_TRUE(dw.shown);
        ASSERT_EQ(dw.rows.size(), lw.rows.size());
        ASSERT_EQ(lw.typeSheets.size(), lw.rows.size());
        for (size_t r = 0; r < lw.rows.size(); ++r)
            EXPECT_EQ(dw.rows[r], lw.rows[r]) << "row " << r + 1;
        EXPECT_EQ(dw.sheets, lw.sheets);

        // In the window the shown class cells add up to the shown 削孔長, with the thickness to
        // the shown アンカー長, and each type's sheet sums the same ΣL.
        for (size_t r = 0; r < lw.rows.size(); ++r) {
            const QStringList& cells = lw.rows[r];
            double classes = 0;
            for (int c = quantity::ColSoil1; c <= quantity::ColSoil5; ++c)
                classes += shownNumber(cells[c - 1]);
            const QString drill = cells[quantity::ColDrillLength - 1];
            EXPECT_EQ(vb::Format(classes, QStringLiteral("0.0")), drill) << "row " << r + 1;
            EXPECT_EQ(vb::Format(classes + shownNumber(cells[quantity::ColPlate - 1]), QStringLiteral("0.0")),
                      cells[quantity::ColAncLength - 1])
                << "row " << r + 1;
            ASSERT_LT(r, lw.typeSheets.size());
            const QStringList& sheet = lw.typeSheets[r];
            EXPECT_TRUE(sheet.join(QLatin1Char('\n')).contains(QStringLiteral("ΣL=") + drill + QStringLiteral("m")))
                << sheet.join(QLatin1Char('\n')).toStdString();
        }

        // Against the hand: every type that drills three classes or more, its sheet's tendon
        // length (アンカー長 + 緊張余長) and cement (π/4 · φ² · ΣL · 1,220 kg/m³, the shipped
        // productivity file's A.CEMENT, without loss).
        for (int16_t t = 1; t <= lt.count(); ++t) {
            const CDataAncTyouItem& type = *lt.item(t);
            std::array<double, 5> c{};
            int set = 0;
            for (int k = 1; k <= 5; ++k) {
                c[static_cast<size_t>(k - 1)] = type.SakukouList()->item(k);
                set += vb::isUnset(c[static_cast<size_t>(k - 1)]) ? 0 : 1;
            }
            if (set < 3)
                continue;
            ASSERT_LE(t, static_cast<int16_t>(lw.typeSheets.size()));
            const QStringList& sheet = lw.typeSheets[static_cast<size_t>(t) - 1];
            // ΣL as the sheet shows it.
            const double sumL = vb::Val(vb::Format(type.SakukouTyou(), QStringLiteral("0.0")));
            const double cement = std::numbers::pi / 4.0 * (list->fai() / 1000.0) * (list->fai() / 1000.0) * sumL * 1220.0;
            EXPECT_EQ(quantityOf(sheet, QStringLiteral("アンカー鋼材")),
                      vb::Format(type.AnchorTyou() + list->yotyou(), QStringLiteral("0.000")));
            EXPECT_EQ(quantityOf(sheet, QStringLiteral("グラウト材(セメント)")), vb::Format(cement, QStringLiteral("0.000")));
            // The sample's 「13.5m タイプ」 of a 2.00 m, m 3, α 25°, 1S15.2: レキ質土 4.939, 軟岩
            // 7.643, 硬岩 0.618 m under 0.3 m → 4.9 / 7.7 / 0.6, ΣL 13.2 m, テンドン長 14.500 m,
            // cement 0.0103869 m² × 13.2 m × 1,220 kg/m³ = 167.270 kg (worked in docs/engineering.md).
            if (type.AncName() == QStringLiteral("13.5m タイプ") && std::abs(type.HanPlateAtusa() - 0.3) < 1e-9
                && std::abs(c[1] - 4.9) < 1e-9 && std::abs(c[3] - 7.7) < 1e-9 && std::abs(c[4] - 0.6) < 1e-9) {
                EXPECT_TRUE(sheet.join(QLatin1Char('\n')).contains(QStringLiteral("ΣL=13.2m")));
                EXPECT_EQ(quantityOf(sheet, QStringLiteral("アンカー鋼材")), QStringLiteral("14.500"));
                EXPECT_EQ(quantityOf(sheet, QStringLiteral("グラウト材(セメント)")), QStringLiteral("167.270"));
                EXPECT_EQ(vb::Format(list->fai(), QStringLiteral("0")), QStringLiteral("115"));
                handFigures.push_back(idx);
            }
            ++threeClasses;
        }
        ++compared;
    }
    std::cout << "  " << compared << " results on both roads, " << refused << " refused by both, " << threeClasses
              << " types drilling three classes; the hand figures at results";
    for (int idx : handFigures)
        std::cout << " " << idx;
    std::cout << "\n";
    EXPECT_GT(compared, 0);
    EXPECT_GT(threeClasses, 0);
    EXPECT_FALSE(handFigures.empty());
}

namespace {

// The realistic section searched over a wider range (a 2.5 to 4.0 m, 4 and 5 rows, α 10° to
// 25°), the shipped cost files in the program folder, the list loaded.
struct WideSearch {
    resultlisttest::ShippedFolder folder;
    Design d;
    results::KekkaForm form;
    testsupport::ScriptedKekkaHost host;
    bool ok = false;

    WideSearch()
    {
        if (!layouttest::bridge())
            return;
        layouttest::buildRealistic(d);
        int16_t option = 0;
        d.CostEngine->Reset(d.CostSettings, option);
        d.AutoRangeA = {2.5, 4.0, 0.5};
        d.AutoRangeRows = {4, 5, 1};
        d.AutoRangeAlpha = {10, 25, 5};
        const layout::SearchOutcome out = layout::Calc_AllCases(d);
        const int16_t classes[11] = {0, 0, 1, 1, 2, 2, 2, 3, 4, 5, 5};
        for (int code = 1; code <= 10; ++code)
            d.SuuryouDoshitsu[static_cast<size_t>(code)] = classes[code];
        form.Load(d, true);
        host.soilDialog = [](int16_t&) { return static_cast<int16_t>(commands::SoilDialogAnswer::ToQuantity); };
        ok = out.Error.isEmpty() && d.Results.KekkaCount > 0;
    }
};

// The tendon column of the list row of result `idx`, as the list shows it.
QString tendonShown(const results::KekkaForm& form, int idx)
{
    for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row)
        if (form.SpreadBaseList.text(results::col::ResultIndex, row) == QString::number(idx))
            return form.SpreadBaseList.text(results::col::Tendon, row);
    return {};
}

// Every result of a search: the two hand-overs that need a design refuse the patterns the list
// shows without one, each with its message and the list's reason, changing nothing; every other
// pattern is handed on, its types complete (a name and a thickness each).
void checkEveryResult(Design& d, results::KekkaForm& form, testsupport::ScriptedKekkaHost& host, int& designed,
                      int& notDesigned)
{
    const AncDesignRecord before = d.AncInput;
    for (int idx = 0; idx < d.Results.KekkaCount; ++idx) {
        const KekkaRecord k = d.Results.KekkaList[static_cast<size_t>(idx)];
        const QString shown = tendonShown(form, idx);
        SCOPED_TRACE("result " + std::to_string(idx) + " " + shown.toStdString());
        const bool listsADesign = k.td() != 0 && k.bondLength() != 0 && !KekkaStatus::replacesTendonName(k.status());
        EXPECT_EQ(results::IsDesigned(k), listsADesign);

        // 数量計算（アンカー工）.
        d.AncInput = before;
        d.SuuryouJyouken = std::make_shared<CDataSuuryouJyouken>();
        d.SuuryouJyouken->setKouzaiIndex(77);
        bool toQuantity = false;
        host.toQuantityWindow = [&toQuantity] { toQuantity = true; };
        ASSERT_TRUE(resultlisttest::tickResult(form, idx));
        {
            msg::ScriptedMessages messages;
            results::AncSuuryouList(form, d, host);
            if (listsADesign) {
                EXPECT_TRUE(toQuantity);
                EXPECT_TRUE(messages.calls().empty()) << quantitylines::MessageTexts(messages).join(QLatin1Char('\n')).toStdString();
                const CDataAncTyouList& types = *d.SuuryouJyouken->AnctyouList();
                EXPECT_EQ(types.count(), k.rows());
                for (int16_t t = 1; t <= types.count(); ++t) {
                    EXPECT_FALSE(types.item(t)->AncName().isEmpty()) << "type " << t;
                    EXPECT_GT(types.item(t)->HanPlateAtusa(), 0.0) << "type " << t;
                }
            } else {
                EXPECT_FALSE(toQuantity);
                ASSERT_EQ(messages.calls().size(), 1u);
                const QString said = messages.calls().front().text;
                EXPECT_EQ(said, results::NotDesignedMessage(results::NoQuantityMessage(), k));
                EXPECT_TRUE(said.startsWith(results::NoQuantityMessage()));
                if (KekkaStatus::replacesTendonName(k.status())) {
                    EXPECT_TRUE(said.contains(QStringLiteral("「") + shown.trimmed() + QStringLiteral("」")))
                        << said.toStdString();
                }
                EXPECT_EQ(d.SuuryouJyouken->KouzaiIndex(), 77) << "the conditions changed";
                EXPECT_EQ(d.AncInput.fileImage(), before.fileImage()) << "the design record changed";
            }
        }

        // アンカー設定へ（詳細計算）: refused before its question.
        d.AncInput = before;
        bool toSettings = false;
        host.toAnchorSettings = [&toSettings] { toSettings = true; };
        {
            msg::ScriptedMessages messages;
            messages.queue(msg::vbNo);
            results::SettingAnchor(form, d, host);
            ASSERT_EQ(messages.calls().size(), 1u);
            const QString said = messages.calls().front().text;
            if (listsADesign) {
                EXPECT_EQ(said, results::SettingAnchorQuestion());
            } else {
                EXPECT_EQ(said, results::NotDesignedMessage(results::NoSettingAnchorMessage(), k));
                if (KekkaStatus::replacesTendonName(k.status())) {
                    EXPECT_TRUE(said.contains(QStringLiteral("「") + shown.trimmed() + QStringLiteral("」")))
                        << said.toStdString();
                }
            }
            EXPECT_FALSE(toSettings);
            EXPECT_EQ(d.AncInput.fileImage(), before.fileImage());
        }
        (listsADesign ? designed : notDesigned) += 1;
    }
    d.AncInput = before;
}

} // namespace

namespace {

// The number cells of every sheet of a workbook, read back from its package by the independent
// reader (tests/tools/check_quantity_xlsx.py).
std::vector<double> workbookNumbers(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_quantity_xlsx.py"), path});
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject book = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    std::vector<double> out;
    for (const QJsonValue& sheet : book[QStringLiteral("sheets")].toArray()) {
        const QJsonObject cells = sheet.toObject()[QStringLiteral("cells")].toObject();
        for (const QString& ref : cells.keys()) {
            const QJsonObject c = cells[ref].toObject();
            if (c[QStringLiteral("t")].toString() == QStringLiteral("n"))
                out.push_back(c[QStringLiteral("v")].toDouble());
        }
    }
    return out;
}

bool holds(const std::vector<double>& numbers, double v)
{
    return std::find(numbers.begin(), numbers.end(), v) != numbers.end();
}

} // namespace

// The sample's result 1 (the first of the list) through the list's hand-over and the real window, 10 anchors a type:
// the type of 3.6 + 11.1 m (ΣL 14.7 m, φ115) prints the cement π/4 · 0.115² · 14.7 · 1,220 =
// 186.278498 → 186.278 kg on its 計算書 (the Singles' sum of 14.7000003 m printed 186.279), its
// 一覧表 line 1862.780 and the 集計表 6412.040, the sum of the type lines as printed; both
// workbooks hold the same figures. Every printed total of the build is the sum of its lines.
TEST(QuantityRoads, TheSamplesCementFiguresAddUpAsPrinted)
{
    SampleRoads s;
    ASSERT_TRUE(s.ok);
    QTemporaryDir slot;
    QStringList said;
    const std::shared_ptr<CDataSuuryouJyouken> conditions = s.fromTheList(0, said);
    ASSERT_TRUE(conditions) << said.join(QLatin1Char('\n')).toStdString();
    RoadWindow w = openAndBuild(s.d, *conditions, slot);
    ASSERT_TRUE(w.shown);
    const Design::SuuryouReportTables& rep = w.report;
    ASSERT_TRUE(rep.KeisanHyouList && rep.IchiranHyouList && rep.SyuukeiHyou);
    const QString cement = QStringLiteral("グラウト材(セメント)");
    const auto figure = [&cement](const QtyTables::Table& t) {
        for (int r = 1; r <= t.Count(); ++r)
            if (t.Item(r)->Syubetu == cement)
                return t.Item(r)->SuuryouText;
        return QStringLiteral("(no line)");
    };
    int found = 0;
    double listSum = 0;
    for (int j = 1; j <= rep.KeisanHyouList->Count(); ++j) {
        const auto& sheet = *rep.KeisanHyouList->Item(j);
        const auto& list = *rep.IchiranHyouList->Item(j);
        SCOPED_TRACE(sheet.Title.toStdString() + " " + sheet.Item(1)->Bikou.toStdString());
        EXPECT_EQ(list.HonsuuText, QStringLiteral("10本"));
        EXPECT_EQ(figure(list), vb::Format(vb::Val(figure(sheet)) * 10.0, QStringLiteral("0.000")));
        listSum += vb::Val(figure(list));
        if (sheet.Item(1)->Bikou == QStringLiteral("ΣL=14.7m")) {
            EXPECT_EQ(figure(sheet), QStringLiteral("186.278"));
            EXPECT_EQ(figure(list), QStringLiteral("1862.780"));
            ++found;
        }
    }
    EXPECT_GT(found, 0);
    EXPECT_EQ(figure(*rep.SyuukeiHyou), vb::Format(listSum, QStringLiteral("0.000")));
    EXPECT_EQ(figure(*rep.SyuukeiHyou), QStringLiteral("6412.040"));
    // Every figure of the 集計表 is the sum of the list's figures on its line (the machine moves
    // are the job's, shared out by the list).
    const auto& agg = *rep.SyuukeiHyou;
    for (int r = 1; r <= agg.Count(); ++r) {
        const QString total = agg.Item(r)->SuuryouText;
        if (!vb::IsNumeric(total) || agg.Item(r)->Suuryou == QtyTables::kKeepText)
            continue;
        double sum = 0;
        for (int j = 1; j <= rep.IchiranHyouList->Count(); ++j) {
            const QString v = rep.IchiranHyouList->Item(j)->Item(r)->SuuryouText;
            sum += vb::IsNumeric(v) ? vb::Val(v) : 0.0;
        }
        const int dot = static_cast<int>(total.indexOf(QLatin1Char('.')));
        const QString mask = dot < 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(total.size() - dot - 1, QLatin1Char('0'));
        EXPECT_EQ(total, vb::Format(sum, mask)) << "line " << r << " " << agg.Item(r)->Syubetu.toStdString();
    }

    // The workbooks show the figures the tables print.
    QTemporaryDir dir;
    const QString sheets = dir.filePath(QStringLiteral("数量計算書.xlsx"));
    const QString lists = dir.filePath(QStringLiteral("数量計算一覧表.xlsx"));
    Design::SuuryouReportTables all = w.report;
    all.SoukatuHyou->IsPrint = -1;
    all.SyuukeiHyou->IsPrint = -1;
    for (int j = 1; j <= all.KeisanHyouList->Count(); ++j)
        all.KeisanHyouList->Item(j)->IsPrint = -1;
    QString error;
    ASSERT_TRUE(quantity::WriteSuuryouWorkbook(all, sheets, &error)) << error.toStdString();
    ASSERT_TRUE(quantity::WriteIchiranWorkbook(all, 0, lists, &error)) << error.toStdString();
    const std::vector<double> sheetNumbers = workbookNumbers(sheets);
    const std::vector<double> listNumbers = workbookNumbers(lists);
    EXPECT_TRUE(holds(sheetNumbers, 186.278));
    EXPECT_TRUE(holds(sheetNumbers, 6412.04));
    EXPECT_FALSE(holds(sheetNumbers, 186.279));
    EXPECT_FALSE(holds(sheetNumbers, 6412.05));
    EXPECT_TRUE(holds(listNumbers, 1862.78));
    EXPECT_TRUE(holds(listNumbers, 6412.04));
    EXPECT_FALSE(holds(listNumbers, 1862.79));
    EXPECT_FALSE(holds(listNumbers, 6412.05));
}

TEST(QuantityRoads, APatternTheListShowsWithoutADesignIsRefusedWithItsReason)
{
    int designed = 0, notDesigned = 0;
    {
        SampleRoads s;
        ASSERT_TRUE(s.ok);
        checkEveryResult(s.d, s.form, s.host, designed, notDesigned);
    }
    {
        WideSearch w;
        ASSERT_TRUE(w.ok);
        checkEveryResult(w.d, w.form, w.host, designed, notDesigned);
    }
    std::cout << "  " << designed << " patterns handed on, " << notDesigned << " refused\n";
    EXPECT_GT(designed, 0);
    EXPECT_GT(notDesigned, 0);
}

// What the refusal says: the list's message, then the status text as the tendon column shows it
// and what it means.
TEST(QuantityRoads, TheRefusalNamesTheListsReason)
{
    KekkaRecord k;
    k.setTd(120.0f);
    k.setBondLength(5.0f);
    k.setStatus(KekkaStatus::LaOutOfRange);
    k.setTendonName(KekkaStatus::text(KekkaStatus::LaOutOfRange));
    EXPECT_FALSE(results::IsDesigned(k));
    EXPECT_EQ(results::NotDesignedMessage(results::NoQuantityMessage(), k),
              QStringLiteral("計算不能なデータのため、[数量計算(アンカー工)]には進めません。\r"
                             "テンドン規格「La範囲外」：アンカー体長(La)が上限値を超えた場合。"));
    k.setStatus(KekkaStatus::NotPlaceable1);
    k.setTendonName(KekkaStatus::text(KekkaStatus::NotPlaceable1));
    EXPECT_EQ(results::NotDesignedMessage(results::NoSettingAnchorMessage(), k),
              QStringLiteral("計算不能なデータのため、[アンカー設定へ(詳細計算)]には進めません。\r"
                             "テンドン規格「配置不可1」：すべり面または定着地盤にアンカー材が交差しない場合。"));
    // A designed pattern whose reaction body has no placement keeps its design.
    k.setStatus(KekkaStatus::NoPlaceableSpec);
    k.setTendonName(QStringLiteral("1S15.2"));
    EXPECT_TRUE(results::IsDesigned(k));
    // Without a bond length the message stands alone.
    k.setBondLength(0.0f);
    EXPECT_FALSE(results::IsDesigned(k));
    EXPECT_EQ(results::NotDesignedMessage(results::NoQuantityMessage(), k), results::NoQuantityMessage());
}
