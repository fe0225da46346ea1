// The input check of the quantity conditions: each check alone, in its order, with its message.
#include "data/suuryoujyouken.h"
#include "model/design.h"
#include "platform/messages.h"
#include "quantity/suuryouform.h"
#include "fakes/fakecost.h"
#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "platform/appfolder.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace quantity;

namespace {

// The messages break their lines with a single carriage return, without a line feed.
const QChar kCR(13);

// Builds the expected text with the program's own message function, so the cases fix which item is
// named and not the wording around it.
QString missing(const char* item) { return msg::NotEntered(QString::fromUtf8(item)); }

// A form that passes every check: a material chosen, every box and list filled, one row.
void complete(SuuryouForm& f)
{
    // The fixed lists must be filled first: further down their first entries are selected. The
    // material lists are then replaced by one entry each, which frees the cases from the real
    // material tables.
    InitFixedLists(f);
    for (ListBox* l : {&f.CmbKouzai, &f.CmbKouhouName, &f.CmbKikaku}) {
        l->clear();
        l->addItem(QStringLiteral("材料"), 1);
        l->listIndex = 0;
    }
    f.CmbYobina.clear();
    f.CmbYobina.addItem(QStringLiteral("F100TA"), 7);
    f.CmbYobina.listIndex = 0;
    // The texts stand in the order of the Box values. A box added without a text here would get a
    // null pointer, which fromUtf8 turns into an empty string, so the form would no longer count
    // as complete.
    const char* texts[kBoxCount] = {"300.0", "1.500", "4.5", "135", "200", "20", "2", "1.5", "0.5", "0.2", "2.0", "50.0"};
    for (int i = 0; i < kBoxCount; ++i)
        f.boxText[static_cast<size_t>(i)] = QString::fromUtf8(texts[i]);
    for (ListBox* l : {&f.CmbSakukouType, &f.CmbKumitate, &f.CmbTeityaku, &f.CmbKakudoDaiza, &f.CmbHanryokuType})
        l->listIndex = 0;
    // Both options are on so that their boxes are checked; the "off" cases switch them off to show
    // that an empty box is then accepted.
    f.ChkIsetu = true;
    f.ChkAshiba = true;
    f.grid.setText(ColName, 1, QStringLiteral("A"));
    f.grid.setText(ColHonsuu, 1, QStringLiteral("4"));
    f.grid.setText(ColPlate, 1, QStringLiteral("0.3"));
    f.grid.setText(ColSoil1, 1, QStringLiteral("10"));
    // Must be set before the rows are recalculated, because the free length depends on it: 10 +
    // 0.3 - 4.5 = 5.8 m, which is positive and passes.
    f.box(Box::La) = QStringLiteral("4.5");
    RecalcAnchorRows(f);
}

// One departure from the complete form and the message it must cause. As everything else is valid,
// a message can come only from that change.
struct Case {
    const char* name;
    std::function<void(SuuryouForm&)> change;
    QString message; // empty: passes
};

// Applies the change to a fresh complete form and runs the check once. Exactly one message is
// expected on failure and none on success, with -1 for passed and 0 for refused.
void run(const Case& c)
{
    SCOPED_TRACE(c.name);
    msg::ScriptedMessages messages;
    SuuryouForm f;
    complete(f);
    c.change(f);
    // Taken after the change and before the check, so the comparison at the end sees only what
    // CheckInput itself does to the boxes.
    const QStringList boxesBefore(f.boxText.begin(), f.boxText.end());
    const int16_t result = CheckInput(f);
    if (c.message.isEmpty()) {
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(messages.calls().empty());
    } else {
        EXPECT_EQ(result, 0);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, c.message);
        // The mask 0x70 picks the icon out of the style, so the buttons have no influence on the
        // comparison.
        EXPECT_EQ(messages.calls()[0].style & 0x70, msg::vbInformation);
    }
    EXPECT_EQ(QStringList(f.boxText.begin(), f.boxText.end()), boxesBefore); // nothing changed
}

void clear(SuuryouForm& f, Box b) { f.box(b).clear(); }

} // namespace

TEST(SuuryouCheck, EachCheckAlone)
{
    // The numbers in the names give the order of the checks. Frames that belong to certain
    // materials are switched by their Has... flags: an empty field in a hidden frame passes, the
    // same field in a shown frame is refused.
    const Case cases[] = {
        {"complete", [](SuuryouForm&) {}, {}},
        {"2 material", [](SuuryouForm& f) { f.CmbYobina.listIndex = -1; }, missing("アンカー材料の呼び名")},
        {"2 material, steel", [](SuuryouForm& f) { f.CmbKouzai.listIndex = -1; }, missing("アンカー材料の鋼材種別")},
        {"2 material, method", [](SuuryouForm& f) { f.CmbKouhouName.listIndex = -1; }, missing("アンカー材料の工法名")},
        {"2 material, standard", [](SuuryouForm& f) { f.CmbKikaku.listIndex = -1; }, missing("アンカー材料の規格名")},
        // A method with one standard greys its empty standard list: nothing to choose there.
        {"2 material, one standard",
         [](SuuryouForm& f) {
             f.CmbKikaku.clear();
             f.CmbKikaku.enabled = false;
         },
         {}},
        // A list that offers nothing is passed over, but the nominal name is still needed.
        {"2 material, one standard without a nominal name",
         [](SuuryouForm& f) {
             f.CmbKikaku.clear();
             f.CmbKikaku.enabled = false;
             f.CmbYobina.listIndex = -1;
         },
         missing("アンカー材料の呼び名")},
        {"2 material, empty nominal list",
         [](SuuryouForm& f) {
             // Here the standard list is empty but still enabled, and it is passed over all the
             // same. An empty nominal-name list gets no such exception, because no material can be
             // identified without it.
             f.CmbKikaku.clear();
             f.CmbYobina.clear();
         },
         missing("アンカー材料の呼び名")},
        {"3 load", [](SuuryouForm& f) { clear(f, Box::Td); }, missing("設計荷重")},
        {"4 surplus", [](SuuryouForm& f) { clear(f, Box::Yotyou); }, missing("緊張余長")},
        {"5 bond", [](SuuryouForm& f) { clear(f, Box::La); }, missing("アンカー体長")},
        {"6 diameter", [](SuuryouForm& f) { clear(f, Box::Sakukoukei); }, missing("削孔径")},
        {"7 plate side", [](SuuryouForm& f) { clear(f, Box::PlateH); }, missing("プレート辺長")},
        {"8 plate thickness", [](SuuryouForm& f) { clear(f, Box::PlateThick); }, missing("プレート厚さ")},
        {"9 drilling", [](SuuryouForm& f) { f.CmbSakukouType.listIndex = -1; }, missing("削孔方式")},
        {"10 assembly", [](SuuryouForm& f) { f.CmbKumitate.listIndex = -1; }, missing("組立加工")},
        {"11 anchorage", [](SuuryouForm& f) { f.CmbTeityaku.listIndex = -1; }, missing("定着方式")},
        {"12 base", [](SuuryouForm& f) { f.CmbKakudoDaiza.listIndex = -1; }, missing("角度調整台座")},
        {"13 loss", [](SuuryouForm& f) { clear(f, Box::Loss); }, missing("ロス率")},
        {"14 moves", [](SuuryouForm& f) { clear(f, Box::Isetu); }, missing("ボーリングマシン移設")},
        {"14 moves off",
         [](SuuryouForm& f) {
             clear(f, Box::Isetu);
             f.ChkIsetu = false;
         },
         {}},
        {"15 scaffolding", [](SuuryouForm& f) { clear(f, Box::Ashiba); }, missing("足場工")},
        {"15 scaffolding off",
         [](SuuryouForm& f) {
             clear(f, Box::Ashiba);
             f.ChkAshiba = false;
         },
         {}},
        {"16 extension",
         [](SuuryouForm& f) {
             clear(f, Box::Extenshion);
             f.HasSSLFrame = -1;
         },
         missing("エキステンションキット")},
        {"16 extension hidden", [](SuuryouForm& f) { clear(f, Box::Extenshion); }, {}},
        {"17 closure",
         [](SuuryouForm& f) {
             clear(f, Box::Heisokutyou);
             f.HasSSLMPFrame = -1;
         },
         missing("芯抜き閉塞長")},
        {"19 reaction kind",
         [](SuuryouForm& f) {
             f.HasKTBFrame = -1;
             f.CmbHanryokuType.listIndex = -1;
         },
         missing("反力体種別")},
        {"19 reaction kind hidden", [](SuuryouForm& f) { f.CmbHanryokuType.listIndex = -1; }, {}},
        {"20 restraint",
         [](SuuryouForm& f) {
             clear(f, Box::KusabiKousokugu);
             f.HasKusabiFrame = -1;
         },
         missing("アンカー体拘束具長")},
        {"21 name", [](SuuryouForm& f) { f.grid.setText(ColName, 1, {}); },
         missing("アンカー長情報（アンカータイプ呼び名）の1行目")},
        {"21 count", [](SuuryouForm& f) { f.grid.setText(ColHonsuu, 1, {}); }, missing("アンカー長情報（アンカー本数）の1行目")},
        {"21 thickness", [](SuuryouForm& f) { f.grid.setText(ColPlate, 1, {}); },
         missing("アンカー長情報（反力体等の厚さ）の1行目")},
        {"21 drilling", [](SuuryouForm& f) { f.grid.setText(ColSoil1, 1, {}); }, missing("アンカー長情報（削孔長）の1行目")},
        {"21 free length",
         [](SuuryouForm& f) {
             // With a bond length of 12.0 m the free length becomes 10 + 0.3 - 12.0 = -1.7 m. The
             // rows have to be recalculated, since the check reports the value held in the row.
             f.box(Box::La) = QStringLiteral("12.0");
             RecalcAnchorRows(f);
         },
         QStringLiteral("アンカー長情報の1行目の自由長がマイナスの値になっています。")},
        {"21 free length empty",
         [](SuuryouForm& f) {
             // An unreadable bond length leaves the free length of the row empty. The box is then
             // put back without recalculating, so the bond length check passes and only the empty
             // free length remains, which is not refused.
             f.box(Box::La) = QStringLiteral("abc");
             RecalcAnchorRows(f);
             f.box(Box::La) = QStringLiteral("4.5");
         },
         {}},
        {"21 second row",
         [](SuuryouForm& f) {
             // The first row stays complete, and the second has a name but nothing else. Its count
             // is reported first, which shows the order within a row: name, count, thickness,
             // drilling.
             f.grid.setRowCount(2);
             f.grid.setText(ColName, 2, QStringLiteral("B"));
         },
         missing("アンカー長情報（アンカー本数）の2行目")},
        // Among complete types, the one whose thickness is empty is named by its row.
        {"21 thickness of the third row",
         [](SuuryouForm& f) {
             f.grid.setRowCount(3);
             for (int row = 2; row <= 3; ++row) {
                 f.grid.setText(ColName, row, QStringLiteral("T%1").arg(row));
                 f.grid.setText(ColHonsuu, row, QStringLiteral("2"));
                 // Row 2 is complete and only row 3 lacks its thickness, so the number in the
                 // message must come from the row that failed and not from the first or last one
                 // looked at.
                 f.grid.setText(ColPlate, row, row == 3 ? QString() : QStringLiteral("0.3"));
                 f.grid.setText(ColSoil1, row, QStringLiteral("8"));
             }
             RecalcAnchorRows(f);
         },
         missing("アンカー長情報（反力体等の厚さ）の3行目")},
        {"only one empty row",
         [](SuuryouForm& f) {
             // With nothing entered at all the first row is still checked, and its name is the
             // first thing asked for.
             f.grid.clearAll();
             RecalcAnchorRows(f);
         },
         missing("アンカー長情報（アンカータイプ呼び名）の1行目")},
        {"no anchors with machine moves",
         [](SuuryouForm& f) { f.grid.setText(ColHonsuu, 1, QStringLiteral("0")); },
         QStringLiteral("アンカー総本数が0本のため、ボーリングマシン移設を計上できません。") + kCR
             + QStringLiteral("アンカー本数を入力するか、ボーリングマシン移設のチェックを外して下さい。")},
        {"no anchors without machine moves",
         [](SuuryouForm& f) {
             // A count of 0 is an entry, so the row itself passes. It is refused only together
             // with machine moves, which are shared out over the total number of anchors.
             f.grid.setText(ColHonsuu, 1, QStringLiteral("0"));
             f.ChkIsetu = false;
         },
         {}},
    };
    for (const Case& c : cases)
        run(c);
}

// A form with several errors yields one message, for the check that comes first in the order; the
// user works through them one at a time.
TEST(SuuryouCheck, OnlyTheFirstFailureIsReported)
{
    run({"material before all",
         [](SuuryouForm& f) {
             f.CmbYobina.listIndex = -1;
             for (QString& t : f.boxText)
                 t.clear();
             f.grid.clearAll();
         },
         missing("アンカー材料の呼び名")});
    run({"plate side before reaction kind",
         [](SuuryouForm& f) {
             // Two errors at once, from check 7 and check 19. The frame has to be shown, otherwise
             // the reaction kind would not be checked and the case would prove nothing about the
             // order.
             f.HasKTBFrame = -1;
             f.CmbHanryokuType.listIndex = -1;
             clear(f, Box::PlateH);
         },
         missing("プレート辺長")});
}

// Which closure lengths are accepted depends on the steel, method and standard codes together, and
// each combination has its own message.
TEST(SuuryouCheck, CoreClosureLengthByMaterial)
{
    const QString first = QStringLiteral("芯抜き閉塞長の入力範囲は 1.0 、1.5 (m) のいずれかを入力して下さい。");
    const QString second = QStringLiteral("芯抜き閉塞長の入力範囲は 1.0 、1.5 、2.0 (m) のいずれかを入力して下さい。");
    const QString third = QStringLiteral("芯抜き閉塞長は 1.5 、2.0 (m) のいずれかを入力して下さい。");
    struct Row {
        int16_t steel, method, standard;
        const char* value;
        QString message;
    };
    // For steel 1 and method 15, standard 0 accepts 1.0 and 1.5, and standard 1 also 2.0. Method
    // 16 accepts 1.5 and 2.0, whether the standard is 3 or -1. With steel 2 the box is shown but
    // its value is not restricted, so 0.5 passes; with method 7 the frame is hidden.
    const Row rows[] = {
        {1, 15, 0, "2.0", first}, {1, 15, 0, "1.0", {}},    {1, 15, 0, "1.5", {}}, {1, 15, 1, "2.0", {}},
        {1, 15, 1, "0.5", second}, {1, 16, 3, "1.0", third}, {1, 16, -1, "2.0", {}}, {2, 15, 0, "0.5", {}},
        {1, 7, 0, "0.5", {}},
    };
    for (const Row& r : rows)
        run({r.value,
             [r](SuuryouForm& f) {
                 // The codes are set directly, without choosing entries in the lists, so the rule
                 // is tested apart from the way the form derives them.
                 f.KouzaiCode = r.steel;
                 f.KouhouCode = r.method;
                 f.KikakuCode = r.standard;
                 f.HasSSLMPFrame = r.method == 15 || r.method == 16 ? -1 : 0;
                 f.box(Box::Heisokutyou) = QString::fromUtf8(r.value);
             },
             r.message});
}

TEST(SuuryouCheck, CostFilesComeFirst)
{
    const QString text = QStringLiteral("TELVORでは単価ファイルの情報をもとに、数量計算書を作成しています。") + kCR
                         + QStringLiteral("現在、単価ファイル、歩掛ファイルが設定されていません。") + kCR
                         + QStringLiteral("TOP画面に戻り、[概算工事費設定]で設定して下さい。");
    struct Files {
        uint8_t tanka, bugakari;
        bool pass;
    };
    // Both files must be valid: either one alone is refused, with the same text. Only this test
    // and the next give the form a design; complete() sets none, and such a form passes without
    // cost files.
    for (const Files& files : {Files{1, 1, true}, Files{0, 1, false}, Files{1, 0, false}}) {
        Design d;
        auto engine = std::make_shared<Ostrel16::FakeGaisanEngine>();
        engine->tankaValid = files.tanka;
        engine->bugakariValid = files.bugakari;
        d.CostEngine = engine;
        run({"files",
             [&d, &files](SuuryouForm& f) {
                 f.design = &d;
                 // Adds an error that the first input check would report. As run() accepts exactly
                 // one message, the text about the files proves that they are looked at earlier.
                 if (!files.pass)
                     f.CmbYobina.listIndex = -1; // the files are reported before any input
             },
             files.pass ? QString() : text});
        EXPECT_EQ(engine->count("SetSettings"), 1);
    }
}

// A unit-price file that is set but holds a bad value: the message names the file, the line
// and the value instead of saying that no file is set. The file is written here by hand.
TEST(SuuryouCheck, ABadPriceFileIsShownWithItsLineAndValue)
{
    QTemporaryDir dir;
    appfolder::setAppPath(dir.path() + QStringLiteral("/"));
    QDir().mkpath(dir.path() + QStringLiteral("/AncEsty"));
    // The assertion inside leaves only this lambda, so after a failed open the test continues and
    // fails again at the comparison of the message.
    auto write = [&dir](const char* name, const char* text) {
        QFile f(dir.path() + QStringLiteral("/AncEsty/") + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("Tanka.t160", "TELVOR-ANCESTY,TANKA,1\n"
                        "EDITION,H30\n"
                        "CODE,NAME,SPEC,UNIT,VALUE,SOURCE\n"
                        "A.GROUT,グラウト注入,,m3,50600,手書き\n"
                        "A.TENDON.1,アンカー鋼材,,m,1,350,手書き\n"
                        "A.TENDON.2,アンカー鋼材,,m,-3600,手書き\n");
    write("Bugakari.b160", "TELVOR-ANCESTY,BUGAKARI,1\nEDITION,H30\nCODE,NAME,SPEC,UNIT,VALUE,SOURCE\n"
                           "A.CEMENT,セメント量,,kg/m3,1220,手書き\n");
    // Cost data are cached for the whole program, so the cache has to be emptied before the engine
    // can see the files just written.
    Ostrel16::CostDataCache::instance().clear();

    Design d;
    auto engine = std::make_shared<Ostrel16::GaisanEngine>();
    int16_t option = 0;
    engine->Reset(d.CostSettings, option);
    d.CostEngine = engine;
    const QString path = dir.path() + QStringLiteral("/AncEsty/Tanka.t160");
    // Both errors appear in one message, in file order and each with the full path and line
    // number, so reading goes on after the first bad line.
    const QString text = QStringLiteral("TELVORでは単価ファイルの情報をもとに、数量計算書を作成しています。") + kCR
                         + QStringLiteral("単価ファイル、歩掛ファイルに次の誤りがあります。") + kCR + path
                         + QStringLiteral(" 5行目: 項目は6列(コード,名称,規格,単位,値,出典)で記述してください。") + kCR
                         + path + QStringLiteral(" 6行目: 値 \"-3600\" は0以上の数値ではありません。") + kCR
                         + QStringLiteral("TOP画面に戻り、[概算工事費設定]で設定して下さい。");
    run({"bad value", [&d](SuuryouForm& f) { f.design = &d; }, text});
    // Keeps the bad prices and the temporary folder, which is deleted at the end, away from later
    // tests. This is reached even when the case fails, because an assertion in run() leaves only
    // run().
    Ostrel16::CostDataCache::instance().clear();
    appfolder::setAppPath({});
}
