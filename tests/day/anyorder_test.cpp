// The engineer's roads in any order, within one run of the program: a seeded walk through the
// program's own windows takes every road once in an order drawn from the seed (the search, each
// hand-over of the result list, the single design, the reaction body, the earth-retaining anchors,
// the quantity sheets, the list's outputs, save, the project opened again by a fresh program, the
// terrain saved and read, the outputs and workbooks under a file-size limit) and then further roads
// drawn from it, and after every step checks what must hold whatever ran before:
//  - a pattern's figures are those of a fresh program: what each hand-over of results 1 and k
//    hands on, the list's row of the pattern and the search's records of it equal what a fresh
//    program made of a fresh copy of the project (computed once at the start);
//  - the user's other files in the project's folder and in the program folder (look-alikes of the
//    program's own names among them) are byte-equal;
//  - a project saved and opened again by a fresh program gives the same reports, also after every
//    road that records a reaction body;
//  - the single design of a third result leaves the search's records of every result;
//  - every file an output wrote reads back with another program's reader;
//  - every point of the ground keeps the soil the engineer gave it, as the layers are recognised
//    now and as the search measures them. The walk's section is the sample with a lens of its own
//    soil in the rock mass: closed deeper, the lens comes before the rock it lies in, so that a
//    numbering of the measuring polygons by their order rather than by the layers' own ground
//    exchanges their soils. One road types soils itself: a valley typed into 地層線② parts the
//    rock into pieces with the same lines, the engineer gives one piece another soil, and every
//    point of the ground must keep it through views that part the pieces again or cut the rock
//    off, a save and an open; after those views and the open, 計算開始, and every metre every
//    anchor of every result drills is recorded by the search in the soil the engineer gave the
//    ground it passes through (known by that ground as it was when the soils were given).
//
// The seed and the length come from TELVOR_WALK_SEED and TELVOR_WALK_STEPS (else a fixed seed and
// 30 steps); TELVOR_WALK_WITHOUT leaves roads out by their names as the steps print them, and
// TELVOR_WALK_ROADS walks the roads it names instead; TELVOR_WALK_FAIL_AT makes it fail at a step
// (to try what a failed walk leaves). A failure names the seed and the steps so far, which replay
// it.
// The fresh program that opens the saved project is this test program started again, as the
// program's next start on the same folders.
#include "dayroads.h"
#include "../results/ui/resultlist_support.h"
#include "sectionlines.h"
#include "singledesignwalk.h"
#include "../platform/filesizelimit.h"

#include "autodesign/ui/autodesignparts.h"
#include "autodesign/ui/resultpane.h"
#include "bridge/trelin.h"
#include "conditions/patterncount.h"
#include "design/anchorcalc.h"
#include "design/bas_gaisan.h"
#include "design/msubanchor.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmhanrept.h"
#include "drawing/ui/dlgexportcad.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "layout/storedcase.h"
#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "model/commands.h"
#include "model/layernames.h"
#include "platform/savefile.h"
#include "platform/vbnum.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/zippackage.h"
#include "projectfile/projectfile.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "reports/enginereports.h"
#include "results/handover.h"
#include "results/ui/frmhikakureport.h"
#include "section/sectionview.h"
#include "section/ui/displayrangedialog.h"
#include "strata/layercarry.h"
#include "strata/layerpolygons.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QXmlStreamReader>

#include <gtest/gtest-spi.h>

#include <array>
#include <cmath>
#include <iostream>
#include <map>
#include <random>
#include <unistd.h>
#include <sstream>

namespace anyorder {

const bool kWalkFolders = (day::Folders::instance(), true);

// The walks of the test suite: three seeds of 30 steps each, every road once and then 14 drawn.
// TELVOR_WALK_SEED walks its seed instead, once.
constexpr std::array<uint32_t, 4> kSuiteSeeds = {3, 14, 27, 21};
constexpr uint32_t kDefaultSeed = kSuiteSeeds[0];
constexpr int kDefaultSteps = 30;

// The child run opens this project as the program's next start and writes its reports there.
constexpr const char* kReopenProject = "TELVOR_WALK_REOPEN";
constexpr const char* kReopenReports = "TELVOR_WALK_REOPEN_REPORTS";
constexpr const char* kReopenPattern = "TELVOR_WALK_REOPEN_K";
// Set: the child makes the reaction body's result and report only.
constexpr const char* kReopenBodyOnly = "TELVOR_WALK_REOPEN_BODY";

// The reports a reopened project is compared by: the reaction body's only, or every report.
enum class Reopened { Body, Whole };

enum class Road {
    Search,          // 計算開始
    Quantity,        // 数量計算（アンカー工）
    CostDetail,      // 概算工事費 (アンカー工)
    AnchorSettings,  // アンカー設定へ（詳細計算）
    RangeDetail,     // 反力体範囲別計算
    BodyHandOver,    // 反力体範囲別計算 → 反力体設定へ（詳細計算）
    SingleDesign,    // アンカー工計算 → 計算
    ReactionBody,    // 反力体計算
    Retaining,       // 土留めアンカー工
    QuantityReports, // 数量計算 → 計算書作成
    ListOutputs,     // the result list's workbook, PDF and Word
    Save,            // 上書き保存
    Reopen,          // saved, opened by a fresh program
    Terrain,         // データ互換: the terrain file saved and read
    CadExport,       // データ互換 → CADへ書出し: the section as a drawing
    LimitedOutput,   // the drawing, the terrain file and the workbooks written under a file-size limit
    OkThenHandOver,  // アンカー工計算 → 計算 → another tendon → OK, then 数量計算 of the list confirmed
    SingleQuantities, // アンカー工計算 → 計算 → another tendon → 数量計算 → 数量計算へ → OK
    SearchAfterAdoption, // 数量計算 of the list confirmed (adopted), then 計算開始 again
    OpenAgain,       // saved, opened again in this program (開く): 終了 then asks nothing
    Recognise,       // 地層認識 on the section screen
    ViewChange,      // 表示範囲: the lower edge moved (or back), saved, then 地層認識
    LineEdit,        // a ground point typed 0.5 m higher, then typed back
    EveryConfirmation, // on one pattern: 数量計算 of the list with the site typed, アンカー設定へ, OK, 数量計算へ, 数量計算 again
    BoundaryEdit,    // 地層線②'s first point typed down by twice the layer above it, then typed back
    SoilPieces,      // a valley typed into 地層線②, its rock pieces given soils, views high and low, 開く, typed back
};
constexpr std::array kRoads = {Road::Search,       Road::Quantity,     Road::CostDetail,      Road::AnchorSettings,
                               Road::RangeDetail,  Road::BodyHandOver, Road::SingleDesign,    Road::ReactionBody,
                               Road::Retaining,    Road::QuantityReports, Road::ListOutputs,  Road::Save,
                               Road::Reopen,       Road::Terrain,      Road::CadExport,       Road::LimitedOutput,
                               Road::OkThenHandOver, Road::SingleQuantities, Road::SearchAfterAdoption, Road::OpenAgain,
                               Road::Recognise,    Road::ViewChange,   Road::LineEdit,        Road::EveryConfirmation,
                               Road::BoundaryEdit, Road::SoilPieces};
// The hand-overs whose figures a fresh program gives for comparison.
constexpr std::array kHandOvers = {Road::Quantity, Road::CostDetail, Road::AnchorSettings, Road::RangeDetail,
                                   Road::BodyHandOver};

const char* roadName(Road r)
{
    switch (r) {
    case Road::Search: return "計算開始";
    case Road::Quantity: return "数量計算";
    case Road::CostDetail: return "概算工事費";
    case Road::AnchorSettings: return "アンカー設定へ";
    case Road::RangeDetail: return "反力体範囲別計算";
    case Road::BodyHandOver: return "反力体設定へ";
    case Road::SingleDesign: return "アンカー工計算";
    case Road::ReactionBody: return "反力体計算";
    case Road::Retaining: return "土留めアンカー工";
    case Road::QuantityReports: return "計算書作成";
    case Road::ListOutputs: return "結果一覧の出力";
    case Road::Save: return "上書き保存";
    case Road::Reopen: return "開き直し";
    case Road::Terrain: return "地形の保存と読み込み";
    case Road::CadExport: return "CADへ書出し";
    case Road::LimitedOutput: return "容量制限の出力";
    case Road::OkThenHandOver: return "OKで選び直してから引き渡し";
    case Road::SingleQuantities: return "数量計算へ";
    case Road::SearchAfterAdoption: return "採用後の計算開始";
    case Road::OpenAgain: return "開き直しと終了の問い";
    case Road::Recognise: return "地層認識";
    case Road::ViewChange: return "表示範囲";
    case Road::LineEdit: return "地表面の修正と戻し";
    case Road::EveryConfirmation: return "一つのパターンを確定する道すべて";
    case Road::BoundaryEdit: return "地層線の修正と戻し";
    case Road::SoilPieces: return "地層の分かれと地質";
    }
    return "?";
}

bool takesAPattern(Road r)
{
    return r == Road::Quantity || r == Road::CostDetail || r == Road::AnchorSettings || r == Road::RangeDetail
           || r == Road::BodyHandOver || r == Road::QuantityReports || r == Road::ListOutputs
           || r == Road::OkThenHandOver || r == Road::SearchAfterAdoption || r == Road::EveryConfirmation;
}

struct Step {
    Road road = Road::Search;
    int pattern = 0;          // result index handed over (0 or k)
    bool storedList = false;  // the list of the stored results (概算工事費結果一覧), not a new search
};

std::string describe(const Step& s)
{
    std::string out = roadName(s.road);
    if (takesAPattern(s.road))
        out += " 結果" + std::to_string(s.pattern + 1) + (s.storedList ? "（保存された一覧から）" : "（計算開始から）");
    return out;
}

// ---- what windows show ---------------------------------------------------------------------

// What the engineer typed in a window, which windowTexts leaves out: its boxes and ticks, and
// columns of one sheet.
struct TypedInWindow {
    std::vector<const QWidget*> widgets;
    const SpreadGrid* grid = nullptr;
    std::vector<int> columns;
};

// Every figure a window shows, in the order its widgets were made: its title, labels, boxes,
// choices, ticks and every cell of its tables; what `typed` names is shown as 「（入力）」.
QStringList windowTexts(QWidget* w, const TypedInWindow& typed = {})
{
    QStringList out{QStringLiteral("title:") + w->windowTitle()};
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(w))
            continue;
        const QString name = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
        if (std::find(typed.widgets.begin(), typed.widgets.end(), c) != typed.widgets.end()) {
            out << name + QStringLiteral(":（入力）");
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(c)) {
            if (!l->text().isEmpty())
                out << name + QLatin1Char(':') + l->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
            if (!qobject_cast<QComboBox*>(c->parentWidget()))
                out << name + QLatin1Char(':') + e->text();
        } else if (auto* b = qobject_cast<QComboBox*>(c)) {
            out << name + QLatin1Char(':') + b->currentText();
        } else if (auto* a = qobject_cast<QAbstractButton*>(c)) {
            if (a->isCheckable())
                out << name + QLatin1Char(':') + a->text() + (a->isChecked() ? QStringLiteral("=on") : QStringLiteral("=off"));
        } else if (auto* t = qobject_cast<QTableWidget*>(c)) {
            for (int r = 0; r < t->rowCount(); ++r) {
                QStringList cells;
                for (int col = 0; col < t->columnCount(); ++col)
                    cells << (t->item(r, col) ? t->item(r, col)->text() : QString());
                out << name + QLatin1Char('[') + QString::number(r) + QStringLiteral("]:") + cells.join(QLatin1Char('|'));
            }
        } else if (auto* g = qobject_cast<SpreadGrid*>(c)) {
            for (int r = 1; r <= g->maxRows(); ++r) {
                QStringList cells;
                for (int col = 1; col <= g->maxCols(); ++col)
                    cells << (g == typed.grid && std::find(typed.columns.begin(), typed.columns.end(), col) != typed.columns.end()
                                  ? QStringLiteral("（入力）")
                                  : g->text(col, r));
                out << name + QLatin1Char('[') + QString::number(r) + QStringLiteral("]:") + cells.join(QLatin1Char('|'));
            }
        }
    }
    return out;
}

// The displayed row of the result list that shows result `index`; 0 when none does.
int rowOfResult(resultsui::frmKekka* list, int index)
{
    for (int row = 1; row <= list->SpreadBaseList->maxRows(); ++row)
        if (list->SpreadBaseList->text(results::col::ResultIndex, row).toInt() == index
            && !list->SpreadBaseList->text(results::col::ResultIndex, row).isEmpty())
            return row;
    return 0;
}

// What the list shows of result `index`: its row's cells but the tick.
QString listRowOf(resultsui::frmKekka* list, int index)
{
    const int row = rowOfResult(list, index);
    if (row == 0)
        return QStringLiteral("<no row of result %1>").arg(index + 1);
    QStringList cells;
    for (int col = 1; col <= list->SpreadBaseList->maxCols(); ++col)
        if (col != results::col::Check)
            cells << list->SpreadBaseList->text(col, row);
    return cells.join(QLatin1Char('|'));
}

// The search's records of result `index`: its result, its costs and its per-tendon record, each
// by its digest.
QString recordsOf(const Design& d, int index)
{
    const auto i = static_cast<size_t>(index);
    if (i >= d.Results.KekkaMasterList.size() || i >= d.Results.KekkaMasterCostList.size() || i + 1 >= d.AncRecords.size())
        return QStringLiteral("<no records of result %1>").arg(index + 1);
    const auto digest = [](const QByteArray& b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha1).toHex().left(12));
    };
    return QStringLiteral("result %1, costs %2, tendon record %3")
        .arg(digest(d.Results.KekkaMasterList[i].fileImage()), digest(d.Results.KekkaMasterCostList[i].fileImage()),
             digest(d.AncRecords[i + 1].fileImage()));
}

// The search's records of every result, as recordsOf gives them.
QStringList searchRecords(const Design& d)
{
    QStringList out;
    for (int index = 0; index < d.Results.KekkaMasterCount; ++index)
        out << QStringLiteral("result %1: ").arg(index + 1) + recordsOf(d, index);
    return out;
}

// The pattern of a search's result typed into アンカー工計算 over what it shows: the spacing,
// rows, the one inclination and the slip surface's gradient.
void typePattern(designui::frmAnchorCalc& a, const KekkaRecord& k)
{
    const std::pair<anchorcalc::Box, double> values[] = {
        {anchorcalc::Box::SuiheiKankaku, k.horizontalSpacing()}, {anchorcalc::Box::Dan, k.rows()},
        {anchorcalc::Box::AncKeikaku0, k.inclination()},         {anchorcalc::Box::AncKeikaku1, k.inclination()},
        {anchorcalc::Box::AncKeikaku2, 5},                       {anchorcalc::Box::Koubai, k.slipAngle()}};
    for (const auto& [box, v] : values)
        if (NumberBox* b = a.box(box); b && b->isEnabled()) {
            b->setValue(v);
            emit b->leave();
        }
}

// The text of a PDF as pdftotext reads it.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed on %1>").arg(pdf);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first line where two lists of texts differ, for the failure message.
std::string firstDifferentLine(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("<none>");
        const QString y = i < b.size() ? b[i] : QStringLiteral("<none>");
        if (x != y)
            return "line " + std::to_string(i + 1) + ":\n      expected: " + x.toStdString() + "\n      got:      " + y.toStdString();
    }
    return "equal";
}

// Acts on the first modal window that is not `notThis` once it is on top.
void onNextModal(QWidget* notThis, std::function<void(QWidget*)> act, int seconds = 30)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    QPointer<QWidget> below(notThis);
    const int round = day::waitRound();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [=] {
        if (round != day::waitRound())
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (w && w != below.data() && w->isVisible()) {
            act(w);
            return;
        }
        if (timer->elapsed() > seconds * 1000) {
            ADD_FAILURE() << "no window came up over \"" << (below ? below->windowTitle().toStdString() : std::string("?"))
                          << "\"";
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    QTimer::singleShot(0, *poll);
}

using day::settle;

// ---- the figures a fresh program gives --------------------------------------------------------

struct Reference {
    int k = -1;     // the second pattern compared (a result index other than 0)
    int third = -1; // the pattern of the single design once the search's results are there (neither 0 nor k)
    int count = 0;  // results of the search
    std::array<QString, 2> listRows;
    std::array<QString, 2> records;
    std::map<std::pair<Road, int>, QStringList> handedOver; // (road, 0 or 1 for results 1, k)
    QStringList retaining;
};

// ---- the walk ----------------------------------------------------------------------------------

// A user's file beside the program's own: its path and the bytes it must keep.
struct UserFile {
    QString path;
    QByteArray bytes;
    bool told = false;
};

struct Walk {
    uint32_t seed = kDefaultSeed;
    // The step at which the walk fails (a test of the walk itself, TELVOR_WALK_FAIL_AT): a
    // hand-over's list is closed instead of its button pressed, and the walk ends there with a
    // fatal failure; 0: none.
    int failAt = 0;
    std::mt19937 rng;
    std::vector<Step> steps;
    std::vector<std::string> done;
    QString folder;   // the project's folder
    QString section;  // the project as the walk's first start found it, which the fresh programs copy
    QString project;  // the project
    QString outputs;  // where the outputs go
    std::vector<UserFile> userFiles;
    Reference ref;
    msg::ScriptedMessages* messages = nullptr;
    day::DesktopCatcher* desktop = nullptr;
    int outputCount = 0;
    // Whether the search's results must be in memory: a search made them, and only a search, a
    // read of the terrain or 全削除 (no road of the walk) may change them.
    bool resultsHeld = false;
    // The design as the walk last saw it saved or opened: what a save writes (the file's heading
    // aside) then; 終了 asks exactly when a save would write other bytes.
    QByteArray storedDesign;
    // The result of the search's list the walk last adopted through a hand-over (its index), -1
    // when no result of the list is known to be the adopted pattern (none adopted, or a tendon
    // picked in the single design that the list does not hold).
    int adoptedIndex = -1;
    // The result whose quantity conditions were last confirmed through a window, -1 none.
    int quantitiesIndex = -1;
    // Whether the quantity conditions were ever confirmed: they then hold the adopted tendon.
    bool quantitiesConfirmed = false;
    // Whether the reaction body was last designed by the single design on the adopted case.
    bool bodyOfAdoption = false;
    // The soil of the ground at points of the section, as the walk's first start found them: a
    // soil stays with its ground whatever recognises the layers again.
    std::vector<ZahyouPoint> soilPoints;
    std::vector<int> soils;
    // The lower edge of the view as the project was opened, to which 表示範囲 moves it back.
    double viewBottom = 0;

    int slotOf(int pattern) const { return pattern == 0 ? 0 : 1; }
    std::string trace() const
    {
        std::ostringstream o;
        o << "walk of seed " << seed << " (replay: TELVOR_WALK_SEED=" << seed << " TELVOR_WALK_STEPS=" << steps.size();
        for (const char* more : {"TELVOR_WALK_WITHOUT", "TELVOR_WALK_ROADS"})
            if (!qEnvironmentVariableIsEmpty(more))
                o << " " << more << "=\"" << qEnvironmentVariable(more).toStdString() << "\"";
        o << "), steps so far:";
        for (size_t i = 0; i < done.size(); ++i)
            o << (i == 0 ? " " : " → ") << i + 1 << ". " << done[i];
        return o.str();
    }
    QString nextOutput(const QString& name) { return outputs + QStringLiteral("/%1-%2").arg(++outputCount).arg(name); }
};

uint32_t envNumber(const char* name, uint32_t fallback)
{
    bool ok = false;
    const uint32_t v = qEnvironmentVariable(name).toUInt(&ok);
    return ok ? v : fallback;
}

// The user's files of the folder: copies and notes beside the project whose names look like the
// program's own leftovers, and copies of the unit prices in the program folder.
void seedUserFiles(Walk& w, const QString& programFolder)
{
    const QString projectName = QFileInfo(w.project).fileName();
    const QStringList beside = {projectName + QStringLiteral(".backup"), projectName + QStringLiteral(".before"),
                                projectName + QStringLiteral(".copy01"), projectName + QStringLiteral(".AbC123"),
                                QStringLiteral("x.tw16.backup"),       QStringLiteral("x.tw16.AbC123"),
                                QStringLiteral("Tanka.t160.orig02"),   QStringLiteral("打合せメモ.txt")};
    QStringList paths;
    for (const QString& name : beside)
        paths << w.folder + QLatin1Char('/') + name;
    QDir().mkpath(programFolder + QStringLiteral("AncEsty"));
    for (const QString& name : {QStringLiteral("Tanka.t160.backup"), QStringLiteral("Tanka.t160.orig02")})
        paths << programFolder + QStringLiteral("AncEsty/") + name;
    // Beside the outputs, in the folder the save dialogs remember, and in the documents folder
    // where the Word documents go: copies named as the program's outputs with more behind, and a
    // name with the program's mark of a save whose process still runs (this one).
    const QString running = QStringLiteral(".telvor-save-%1-AbC123").arg(::getpid());
    for (const QString& name : {QStringLiteral("1-断面.dxf.backup"), QStringLiteral("2-地形.xml.AbC123"),
                                QStringLiteral("工事費一覧.pdf.orig02"), QStringLiteral("地形.xml") + running})
        paths << w.outputs + QLatin1Char('/') + name;
    const QString documents = day::Folders::instance().home() + QStringLiteral("/Documents/");
    for (const QString& name : {QStringLiteral("報告書.docx.Qw3rty"), QStringLiteral("アンカー一覧表.docx.backup"),
                                QStringLiteral("報告書.docx") + running})
        paths << documents + name;
    for (const QString& path : paths) {
        QByteArray bytes;
        const int size = 64 + static_cast<int>(w.rng() % 512);
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>(w.rng() & 0xFF));
        testsupport::writeFile(path, bytes);
        w.userFiles.push_back({path, bytes});
    }
}

// Each user's file byte-equal; a file found gone or changed is told once.
void expectUserFilesKept(Walk& w)
{
    for (UserFile& f : w.userFiles) {
        if (f.told)
            continue;
        if (!QFile::exists(f.path)) {
            ADD_FAILURE() << "the user's file " << f.path.toStdString() << " is gone";
            f.told = true;
        } else if (testsupport::readFile(f.path) != f.bytes) {
            ADD_FAILURE() << "the user's file " << f.path.toStdString() << " changed";
            f.told = true;
        }
    }
}

// The search's layout conditions, as the conditions window holds them.
QString conditionsOf(const Design& d)
{
    QStringList v;
    for (const AutoRange* r : {&d.AutoRangeA, &d.AutoRangeRows, &d.AutoRangeAlpha})
        for (int i = 0; i <= 2; ++i)
            v << QString::number(r->value(i), 'g', 17);
    v << QString::number(d.VPitchMode) << QString::number(d.VPitchFactor, 'g', 17) << QString::number(d.VPitchFixed, 'g', 17)
      << QString::number(d.ThetaMode) << QString::number(d.ThetaValue, 'g', 17)
      << QString::number(d.FrameConditions.BoxOutD1) << QString::number(d.PlateConditions.BoxOutD1)
      << QString::number(d.CrossConditions.BoxOutD1) << QString::number(d.ContinuousConditions.BoxOutD1);
    return v.join(QLatin1Char(' '));
}

// The list of results on the section screen: a new search (計算開始), or the stored results
// (概算工事費結果一覧); `inList` works in it. A project just opened holds no results (the search's
// results are not kept in the file): the road then begins with a search instead (`stored` tells
// which it took). False when no list came up. With `resultsHeld` (a search made results and no
// road since may change them), the screen must open on them.
bool withList(day::Program& p, bool& stored, const std::function<void(resultsui::frmKekka*)>& inList,
              bool resultsHeld = false)
{
    day::Screen s = day::openSectionScreen(p);
    if (!s.window) {
        ADD_FAILURE() << "自動計算 opened no section screen";
        return false;
    }
    EXPECT_TRUE(!resultsHeld || p.d.Results.KekkaMasterCount > 0) << "自動計算 opened without the search's results";
    if (p.d.Results.KekkaMasterCount == 0)
        stored = false;
    std::shared_ptr<day::Seen> list;
    if (stored) {
        list = day::onTop<resultsui::frmKekka>(s.window, inList, 60);
        s.window->DkFBFlow[3]->click();
    } else {
        list = day::searchThenList(s, {}, inList).list;
    }
    day::waitFor([&] { return !list->shown || list->closed(); }, 10);
    // A hand-over closes the screen; the other roads leave it, and it is closed here.
    if (s.window && s.window->isVisible())
        s.window->CmdClose->click();
    QApplication::processEvents();
    EXPECT_TRUE(list->shown) << (stored ? "概算工事費結果一覧" : "計算開始") << " showed no result list";
    return list->shown;
}
bool withSearch(day::Program& p, const std::function<void(resultsui::frmKekka*)>& inList, bool resultsHeld = false)
{
    bool stored = false;
    return withList(p, stored, inList, resultsHeld);
}

// Ticks result `index` in the list; false when the list shows no row of it.
bool tick(resultsui::frmKekka* list, int index)
{
    const int row = rowOfResult(list, index);
    if (row == 0) {
        ADD_FAILURE() << "the list shows no row of result " << index + 1;
        return false;
    }
    day::tickRow(list, row);
    return true;
}

// The hand-over `road` of result `index` from the list; gives back what the window handed over
// to shows, and the rows of results 1 and k as the list showed them. With `outputs`, the
// quantity sheets are made and written there and their files added.
QStringList handOver(day::Program& p, Walk& w, Road road, int index, bool& stored, std::array<QString, 2>* rows,
                     QStringList* written)
{
    QStringList figures;
    msg::ScriptedMessages& messages = *w.messages;
    const size_t before = messages.calls().size();
    size_t until = SIZE_MAX; // the messages of the hand-over, before those of the outputs made after it
    const bool listed = withList(p, stored, [&](resultsui::frmKekka* list) {
        if (rows && w.ref.k >= 0)
            *rows = {listRowOf(list, 0), listRowOf(list, w.ref.k)};
        if (!tick(list, index)) {
            list->CmdClose->click();
            return;
        }
        // The hand-over's button; in the step the walk is asked to fail at, the list is closed
        // instead, as a hand-over refused would leave it: what the road waits for never comes.
        const auto press = [&](QAbstractButton* handOverButton) {
            if (w.failAt > 0 && static_cast<int>(w.done.size()) == w.failAt)
                list->CmdClose->click();
            else
                handOverButton->click();
        };
        switch (road) {
        case Road::Quantity:
        case Road::QuantityReports: {
            auto soil = day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
            day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [&](quantityui::frmSuuryouJyouken* q) {
                const CDataSuuryouJyouken& handed = *q->form().WorkJyouken;
                figures << QStringLiteral("Td %1 La %2").arg(handed.Td(), 0, 'g', 9).arg(handed.La(), 0, 'g', 17);
                // What the engineer typed in the conditions before (the site's values, the types'
                // counts and remarks) is kept by the hand-over, and depends on the walk so far; so
                // do the total of the counts and the grout, which takes the loss ratio.
                TypedInWindow typed;
                for (const quantity::Box b : {quantity::Box::PlateH, quantity::Box::PlateThick, quantity::Box::Loss,
                                              quantity::Box::Isetu, quantity::Box::Ashiba})
                    typed.widgets.push_back(q->boxes[static_cast<size_t>(b)]);
                typed.widgets.push_back(q->ChkIsetu);
                typed.widgets.push_back(q->ChkAshiba);
                typed.widgets.push_back(q->LblSouHonsuu);
                typed.grid = q->SprdAnchorInf;
                typed.columns = {quantity::ColHonsuu, quantity::ColGrout, quantity::ColBikou};
                figures << windowTexts(q, typed);
                if (written) {
                    until = messages.calls().size();
                    day::giveQuantityPlateAndCounts(q);
                    const QString folder = w.outputs + QStringLiteral("/数量%1").arg(++w.outputCount);
                    QDir().mkpath(folder);
                    auto sheets = day::writeQuantityReports(q, folder, *written);
                    EXPECT_TRUE(sheets->shown && sheets->closed()) << "計算書作成 showed no quantity sheets";
                }
                q->CmdCancel->click();
            }, 60);
            press(list->CmdAncSuuryouList);
            EXPECT_TRUE(soil->shown) << "数量計算 showed no soil classes";
            break;
        }
        case Road::CostDetail:
            onNextModal(list, [&](QWidget* shown) {
                if (auto* preview = qobject_cast<reports::frmPreview*>(shown)) {
                    const QString pdf = w.outputs + QStringLiteral("/概算工事費.pdf");
                    preview->setPrinterChooser([pdf](QPrinter& printer, QWidget*) {
                        printer.setOutputFormat(QPrinter::PdfFormat);
                        printer.setOutputFileName(pdf);
                        return true;
                    });
                    preview->cmdPrint->click();
                    figures << pdfText(pdf).split(QLatin1Char('\n'));
                    if (preview->isVisible())
                        preview->cmdClose->click();
                } else {
                    figures << windowTexts(shown);
                    if (auto* d = qobject_cast<QDialog*>(shown))
                        d->done(QDialog::Rejected);
                    else
                        shown->close();
                }
            });
            press(list->CmdGaisan[0]);
            if (list->isVisible())
                list->CmdClose->click();
            break;
        case Road::AnchorSettings:
            day::onTop<Ostrel16::screens::AncSettingsDialog>(p.main(), [&](Ostrel16::screens::AncSettingsDialog* d) {
                figures << windowTexts(d);
                d->reject();
            });
            messages.queue(msg::vbYes);
            press(list->CmdSettingAnchor);
            break;
        case Road::RangeDetail:
            day::onTop<designui::frmHanRept>(list, [&](designui::frmHanRept* h) {
                figures << windowTexts(h);
                h->CmdClose->click();
            });
            press(list->CmdHanryokutai);
            if (list->isVisible())
                list->CmdClose->click();
            break;
        case Road::BodyHandOver:
            // The range window's first range handed over (はい), and the reaction-body settings it
            // opens on the body, looked at and left.
            day::onTop<Pavek16::ui::SettingsDialog>(p.main(), [&](Pavek16::ui::SettingsDialog* d) {
                figures << windowTexts(d);
                d->reject();
            }, 60);
            day::onTop<designui::frmHanRept>(list, [&](designui::frmHanRept* h) {
                messages.queue(msg::vbYes);
                const QPointer<designui::frmHanRept> range(h);
                h->Command4->click();
                // A hand-over refused leaves the range window to its 閉じる.
                if (range && range->isVisible())
                    range->CmdClose->click();
            });
            {
                const QPointer<resultsui::frmKekka> shown(list);
                press(list->CmdHanryokutai);
                if (shown && shown->isVisible())
                    shown->CmdClose->click();
            }
            break;
        case Road::ListOutputs: {
            // The list workbook (opened on the desktop), the cost list as a PDF and in Word.
            const qsizetype asked = w.desktop->opened.size();
            list->CmdExcelSelf->click();
            EXPECT_EQ(w.desktop->opened.size(), asked + 1) << "the list workbook was not opened";
            if (w.desktop->opened.size() > asked && written)
                *written << w.desktop->opened.back();
            const QString pdf = w.nextOutput(QStringLiteral("工事費一覧.pdf"));
            day::preview(list, pdf, [list] { list->CmdIchiranPreview->click(); });
            if (written)
                *written << pdf << day::wordOf(*w.desktop, [list] { list->CmdIchiranWord->click(); });
            list->CmdClose->click();
            break;
        }
        default:
            list->CmdClose->click();
            break;
        }
    }, w.resultsHeld);
    // What was said, the output folder of the walk named as such (it is the same in both); what
    // became of the anchor types the engineer typed before depends on the walk so far.
    for (size_t i = before; i < std::min(until, messages.calls().size()); ++i) {
        const QString& said = messages.calls()[i].text;
        if (said.startsWith(QStringLiteral("数量計算の条件を、選んだテンドン")))
            continue;
        figures << QStringLiteral("message:") + QString(said).replace(w.outputs, QStringLiteral("<出力>"));
    }
    if (!listed)
        figures << QStringLiteral("<no list>");
    const QStringList left = settle(p);
    EXPECT_TRUE(left.isEmpty()) << roadName(road) << " left windows open: " << left.join(QStringLiteral(", ")).toStdString();
    return figures;
}

// 土留めアンカー工 → 計算: the designs of the earth-retaining anchors as the result screen shows
// them (the conditions given and a tendon registered when the record has none), then OK and the
// wale's result.
QStringList retaining(day::Program& p)
{
    QStringList designs;
    day::designRetaining(
        p,
        [&designs](Ostrel16::screens::AncSettingsDialog* r) {
            QTableWidget* list = r->resultList();
            for (int row = 0; row < list->rowCount(); ++row) {
                QStringList cells;
                for (int col = 0; col < list->columnCount(); ++col)
                    cells << (list->item(row, col) ? list->item(row, col)->text() : QString());
                designs << cells.join(QLatin1Char('|'));
            }
            if (r->priceBasisLabel())
                designs << r->priceBasisLabel()->text();
        },
        // OK goes on to the wale designed under the anchors.
        [&designs](Pavek16::ui::ResultDialog* wale) { designs << windowTexts(wale); });
    settle(p);
    if (designs.isEmpty())
        ADD_FAILURE() << "土留めアンカー工 → 計算 showed no designs";
    return designs;
}

// 反力体計算 from the main window: the result window's figures and the report made of the
// design; a report of a designed body names the method, tendon and slope gradient of its anchor.
QStringList reactionBody(day::Program& p)
{
    QStringList out;
    auto seen = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* r) {
        out << windowTexts(r);
        const Pavek16::HanReportInfo& report = *p.d.HanReportData;
        const reports::EngineSheet sheet = reports::ReactionBodySheet(p.d.HanInput, QString(), report);
        out << (sheet.ok() ? sheet.texts() : QStringList{sheet.error});
        // The inclination and drilling diameter stay blank where the project's records cannot
        // tell them (a case of the search laid out over the single design's values since).
        if (report.Calculated) {
            std::map<QString, QString> heading(sheet.heading.begin(), sheet.heading.end());
            for (const char* field : {"アンカー工法", "テンドン", "法勾配"})
                EXPECT_FALSE(heading[QString::fromUtf8(field)].isEmpty())
                    << "the reaction-body report's heading leaves " << field << " blank";
        }
        r->cmdClose->click();
    });
    p.main()->cmdAnchor[3]->click();
    EXPECT_TRUE(seen->shown) << "反力体計算 showed no result window";
    settle(p);
    return out;
}

// The reports of the project as it stands, in the order a fresh program makes them after its
// start: the reaction body's result and report, and with Reopened::Whole the earth-retaining
// designs and (`search`) the list's rows of results 1 and k after a search (the results
// themselves are not kept in the file).
// The result the list ticks (0-based), -1 none.
int tickedResult(resultsui::frmKekka* list)
{
    int ticked = -1;
    for (int row = 1; row <= list->SpreadBaseList->maxRows(); ++row)
        if (list->SpreadBaseList->text(results::col::Check, row) == QStringLiteral("1"))
            ticked = list->SpreadBaseList->text(results::col::ResultIndex, row).toInt();
    return ticked;
}

// The adopted pattern as the project holds it: its case and tendon, and the tendon the single
// design offers first on its record.
QString adoptionOf(const Design& d)
{
    const AdoptedPattern& a = d.Adopted;
    if (!a.recorded())
        return QStringLiteral("採用: なし");
    const auto name = [&d](const std::array<int16_t, 4>& t) {
        return d.AncEngine ? d.AncEngine->GetTendonName(t[0], t[1], t[2], t[3]) : QStringLiteral("?");
    };
    const std::optional<std::array<int16_t, 4>> offered = AdoptedTendonOf(d);
    return QStringLiteral("採用: a %1 m %2 α %3 %4、アンカー工計算の提示 %5")
        .arg(a.Spacing, 0, 'f', 2).arg(a.Rows).arg(a.Inclination, 0, 'f', 1).arg(name(a.Tendon))
        .arg(offered ? name(*offered) : QStringLiteral("なし"));
}

QStringList projectReports(day::Program& p, int k, bool search, Reopened which)
{
    QStringList out{adoptionOf(p.d), QStringLiteral("反力体計算:")};
    out << reactionBody(p);
    if (which == Reopened::Body)
        return out;
    out << QStringLiteral("土留めアンカー工:") << retaining(p);
    if (search) {
        std::array<QString, 2> rows;
        int ticked = -1;
        withSearch(p, [&](resultsui::frmKekka* list) {
            rows = {listRowOf(list, 0), listRowOf(list, k)};
            ticked = tickedResult(list);
            list->CmdClose->click();
        });
        settle(p);
        out << QStringLiteral("list row of result 1: ") + rows[0] << QStringLiteral("list row of result k: ") + rows[1];
        // Last: the result the list ticks, compared only where the walk knows the search's results.
        out << QStringLiteral("ticked: %1").arg(ticked + 1);
    }
    return out;
}

// The child run: the program's next start on the saved project, its reports into a file.
void reopenedChild()
{
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    day::Program p;
    ASSERT_TRUE(p.start(QStringLiteral("\"%1\"").arg(qEnvironmentVariable(kReopenProject))));
    const Reopened which = qEnvironmentVariableIsEmpty(kReopenBodyOnly) ? Reopened::Whole : Reopened::Body;
    const QStringList reports = projectReports(p, qEnvironmentVariable(kReopenPattern).toInt(), true, which);
    for (const msg::Request& m : messages.calls())
        std::cout << "  message: " << m.text.toStdString() << "\n";
    testsupport::writeFile(qEnvironmentVariable(kReopenReports), reports.join(QLatin1Char('\n')).toUtf8());
}

// The same reports from this test program started again as the program's next start.
QStringList reportsOfAFreshProgram(const Walk& w, Reopened which)
{
    const QString file = day::Folders::instance().root() + QStringLiteral("/reopened-reports.txt");
    QFile::remove(file);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(day::Folders::kInheritedRoot), day::Folders::instance().root());
    env.insert(QString::fromLatin1(kReopenProject), w.project);
    env.insert(QString::fromLatin1(kReopenReports), file);
    env.insert(QString::fromLatin1(kReopenPattern), QString::number(w.ref.k));
    if (which == Reopened::Body)
        env.insert(QString::fromLatin1(kReopenBodyOnly), QStringLiteral("1"));
    else
        env.remove(QString::fromLatin1(kReopenBodyOnly));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The seeded walk's test turns into the child when it finds the project to open, whichever
    // test walked here.
    const QString test = QStringLiteral("RoadsInAnyOrder/SeededWalk.KeepsOneTruth/Seed%1").arg(kSuiteSeeds[0]);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    const bool ended = child.waitForFinished(-1);
    const QString said = QString::fromUtf8(child.readAll());
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "the fresh program failed:\n" << said.toStdString();
    return QString::fromUtf8(testsupport::readFile(file)).split(QLatin1Char('\n'));
}

// A terrain file written by データ互換 is a well-formed XML document.
bool wellFormedXml(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
        return false;
    QXmlStreamReader r(&f);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

QString copyProject(const QString& from, const QString& place, const QString& walk);

// The figures a fresh program gives on a fresh copy of the project: the search's results 1 and
// k (k drawn from the patterns designed without a status text), each hand-over of both, and the
// earth-retaining designs.
Reference freshFigures(Walk& w)
{
    Reference ref;
    int copies = 0;
    const auto freshCopy = [&copies, &w] {
        return copyProject(w.section, QStringLiteral("新しいプログラム"), QString::number(++copies));
    };
    {
        day::Program p;
        EXPECT_TRUE(p.start(QStringLiteral("\"%1\"").arg(freshCopy())));
        withSearch(p, [&](resultsui::frmKekka* list) {
            std::vector<int> good;
            for (int index = 1; index < p.d.Results.KekkaMasterCount; ++index)
                if (p.d.Results.KekkaMasterList[static_cast<size_t>(index)].status() == 0)
                    good.push_back(index);
            ref.k = good.empty() ? -1 : good[w.rng() % good.size()];
            std::erase(good, ref.k);
            ref.third = good.empty() ? -1 : good[w.rng() % good.size()];
            ref.listRows = {listRowOf(list, 0), listRowOf(list, ref.k)};
            list->CmdClose->click();
        });
        settle(p);
        ref.count = p.d.Results.KekkaMasterCount;
        ref.records = {recordsOf(p.d, 0), recordsOf(p.d, ref.k)};
    }
    if (ref.k < 0)
        return ref;
    w.ref.k = ref.k;
    w.ref.third = ref.third;
    for (Road road : kHandOvers)
        for (int index : {0, ref.k}) {
            std::cout << "  fresh program: " << roadName(road) << " of result " << index + 1 << std::endl;
            day::Program p;
            EXPECT_TRUE(p.start(QStringLiteral("\"%1\"").arg(freshCopy())));
            bool stored = false;
            ref.handedOver[{road, index == 0 ? 0 : 1}] = handOver(p, w, road, index, stored, nullptr, nullptr);
        }
    {
        day::Program p;
        EXPECT_TRUE(p.start(QStringLiteral("\"%1\"").arg(freshCopy())));
        ref.retaining = retaining(p);
    }
    return ref;
}

// The pattern a design record holds, as アンカー工計算 opens on it: spacing, rows, inclination and
// the slip surface's gradient.
QString patternOfRecord(const AncDesignRecord& r)
{
    anchorcalc::AnchorCalcInputs inputs;
    inputs.Load(r);
    const anchorcalc::WorkingValues& v = inputs.values();
    return QStringLiteral("a %1 m %2 α %3–%4 θ %5")
        .arg(v.a, 0, 'f', 2).arg(v.m).arg(v.start, 0, 'f', 1).arg(v.end, 0, 'f', 1).arg(v.theta, 0, 'f', 2);
}

// The same of the search's result `index`, as a hand-over that adopts it puts it in the record.
QString patternOfResult(const Design& d, int index)
{
    const KekkaRecord& k = d.Results.KekkaMasterList.at(static_cast<size_t>(index));
    return QStringLiteral("a %1 m %2 α %3–%4 θ %5")
        .arg(k.horizontalSpacing(), 0, 'f', 2).arg(k.rows()).arg(k.inclination(), 0, 'f', 1)
        .arg(k.inclination(), 0, 'f', 1).arg(k.slipAngle(), 0, 'f', 2);
}

// Whether the road adopts its pattern as the project's design (数量計算 confirmed by 計算書作成,
// and アンカー設定へ), or leaves the design record as it was (the other roads of the list, and
// 数量計算 cancelled in its conditions).
bool adoptsThePattern(Road r) { return r == Road::QuantityReports || r == Road::AnchorSettings; }

// ---- the layers and their soils ------------------------------------------------------------

// The distance from (x, y) to the nearest edge of the outline.
double distanceToOutline(const std::vector<ZahyouPoint>& poly, double x, double y)
{
    double nearest = 1e300;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const double ax = poly[j].X, ay = poly[j].Y, bx = poly[i].X, by = poly[i].Y;
        const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        const double t = len2 > 0 ? std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / len2, 0.0, 1.0) : 0.0;
        nearest = std::min(nearest, std::hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))));
    }
    return nearest;
}

// The layers of the section, outline by outline in metres, row i layer i + 1: as the search and
// the quantities measure them (closed at the measuring bottom) and as the screen draws them
// (closed at the view's lower edge).
struct LayerOutlines {
    std::vector<std::vector<ZahyouPoint>> measured, drawn;
};
LayerOutlines layerOutlines(const Design& d)
{
    LayerOutlines out;
    auto buf = std::make_unique<links::TrelBuffers>();
    ViewSettingsRecord range = d.DrawRange;
    const DrawViewRecord view = sectionview::FitTransform(range);
    const int16_t count = strata::MakeTisouPolygon(d, view, *buf);
    for (int i = 0; i < std::min<int>(count, links::kTrelPolygons); ++i) {
        std::vector<ZahyouPoint> measured;
        for (int j = 0; j < buf->TrelPolyPointCount[static_cast<size_t>(i)]; ++j)
            measured.push_back({buf->polyX(i, j), buf->polyY(i, j)});
        out.measured.push_back(measured);
        // The picture's outline in the view's logical units (Y upwards from the lower edge).
        std::vector<ZahyouPoint> drawn;
        const QStringList numbers = buf->TrelPolyDrawPoints[static_cast<size_t>(i)].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype k = 0; k + 1 < numbers.size(); k += 2)
            drawn.push_back({numbers[k].toDouble() / view.Scale + view.Xmin, numbers[k + 1].toDouble() / view.Scale + view.Ymin});
        out.drawn.push_back(drawn);
    }
    return out;
}

// The first layer whose outline holds (x, y); -1 none.
int layerAt(const std::vector<std::vector<ZahyouPoint>>& outlines, double x, double y)
{
    for (size_t i = 0; i < outlines.size(); ++i)
        if (outlines[i].size() >= 3 && sectionlines::insideRing(outlines[i], x, y))
            return static_cast<int>(i);
    return -1;
}

// The soil the search measures at (x, y): the soil of the measured layer that holds it, -1 none.
int soilAt(const Design& d, const LayerOutlines& layers, const ZahyouPoint& at)
{
    const int layer = layerAt(layers.measured, at.X, at.Y);
    return layer < 0 || layer >= static_cast<int>(d.TisouTishitu.size()) ? -1 : d.TisouTishitu[static_cast<size_t>(layer)];
}

// Points of the ground under the section's ground line, down to `bottom`: 23 columns across the
// line, 8 points each, placed off the round figures the lines are typed at.
std::vector<ZahyouPoint> groundPoints(const Design& d, double bottom)
{
    std::vector<ZahyouPoint> out;
    const int n = std::min<int>(d.ZahyouCount[0], ZahyouTable::kPoints);
    if (n < 2)
        return out;
    const double left = d.ZahyouXY.at(0, 0).X;
    const double right = d.ZahyouXY.at(0, n - 1).X;
    for (int column = 1; column <= 23; ++column) {
        const double x = left + (right - left) * (column - 0.37) / 23;
        double top = d.ZahyouXY.at(0, 0).Y;
        for (int i = 1; i < n; ++i) {
            const ZahyouPoint& a = d.ZahyouXY.at(0, i - 1);
            const ZahyouPoint& b = d.ZahyouXY.at(0, i);
            if (x >= a.X && x <= b.X && b.X > a.X)
                top = a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X);
        }
        for (int row = 1; row <= 8 && top > bottom; ++row)
            out.push_back({x, top - (top - bottom) * (row - 0.41) / 8});
    }
    return out;
}

// The soils of the ground at the walk's points as the engineer sees them: the lines closed at
// the edge of the layers' recognition, polygon i layer i (as the recognition numbers them), in a
// bracket of its own; -1 outside every layer.
std::vector<int> recognisedSoilsOf(const Design& d, const std::vector<ZahyouPoint>& points)
{
    std::vector<int> out(points.size(), -1);
    const auto lib = links::TrelInLibrary::sharedQuietly();
    EXPECT_TRUE(lib) << "the strata library is missing";
    if (!lib || !d.Recognised.Recorded)
        return out;
    links::TrelInSession session(*lib);
    const auto add = [&](int kind, int line) {
        const int n = d.ZahyouCount[static_cast<size_t>(line)];
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).X;
            y[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).Y;
        }
        lib->AddShape(kind, n, x.data(), y.data());
    };
    add(TrelShapeTerrain, 0);
    for (int line = 3; line <= 22; ++line)
        if (d.ZahyouCount[static_cast<size_t>(line)] >= 2)
            add(TrelShapeStratumLine, line);
    const int count = lib->CreatePolygon(d.Recognised.Bottom, 0);
    for (size_t k = 0; k < points.size(); ++k) {
        const int j = lib->FindPolygon(points[k].X, points[k].Y);
        if (j >= 0 && j < count && j < kStratumEntries)
            out[k] = d.TisouTishitu[static_cast<size_t>(j)];
    }
    return out;
}

// The soil the engineer gave the ground stays on it whatever recognised the layers since (a
// recognition, a view, a line edited and typed back, a read, a save and an open), and the ground
// is measured in the layer the screen draws there.
void expectLayersKeepTheirSoils(day::Program& p, const Walk& w)
{
    const LayerOutlines layers = layerOutlines(p.d);
    const std::vector<int> seen = recognisedSoilsOf(p.d, w.soilPoints);
    int moved = 0, shown = 0;
    std::string first, firstShown;
    for (size_t i = 0; i < w.soilPoints.size() && i < w.soils.size(); ++i) {
        const std::string at = "(" + std::to_string(w.soilPoints[i].X) + ", " + std::to_string(w.soilPoints[i].Y) + ") soil "
                               + std::to_string(w.soils[i]) + ", now ";
        const int now = soilAt(p.d, layers, w.soilPoints[i]);
        if (now != w.soils[i] && moved++ == 0)
            first = at + std::to_string(now);
        if (seen[i] != w.soils[i] && shown++ == 0)
            firstShown = at + std::to_string(seen[i]);
    }
    EXPECT_EQ(moved, 0) << moved << " of " << w.soilPoints.size()
                        << " points of the ground are measured in another soil than the engineer gave them; the first: " << first;
    EXPECT_EQ(shown, 0) << shown << " of " << w.soilPoints.size()
                        << " points of the ground lie in a layer of another soil than the engineer gave them, as the layers are "
                           "recognised now; the first: "
                        << firstShown;
    const double edge = std::min(p.d.DrawRange.Ystart, p.d.DrawRange.Yend);
    int elsewhere = 0;
    std::string where;
    for (const ZahyouPoint& at : w.soilPoints) {
        const int drawn = at.Y > edge + 0.05 ? layerAt(layers.drawn, at.X, at.Y) : -1;
        if (drawn < 0 || distanceToOutline(layers.drawn[static_cast<size_t>(drawn)], at.X, at.Y) < 0.05)
            continue;
        const int measured = layerAt(layers.measured, at.X, at.Y);
        if (measured != drawn && elsewhere++ == 0)
            where = "(" + std::to_string(at.X) + ", " + std::to_string(at.Y) + ") drawn in layer " + std::to_string(drawn + 1)
                    + ", measured in layer " + std::to_string(measured + 1);
    }
    EXPECT_EQ(elsewhere, 0) << elsewhere << " points of the ground are measured in another layer than the screen draws them; the first: "
                            << where;
}

// ---- one pattern, one tendon, one design force ----------------------------------------------

// The result of the list that is the adopted pattern, read off the list as the engineer reads it:
// its case (spacing, rows, inclination) and its tendon; -1 when the list holds none.
int adoptedInList(const Design& d)
{
    const AdoptedPattern& a = d.Adopted;
    if (!a.recorded())
        return -1;
    for (int k = 0; k < d.Results.KekkaMasterCount; ++k) {
        const auto i = static_cast<size_t>(k);
        if (i >= d.Results.KekkaMasterList.size() || i + 1 >= d.AncRecords.size())
            break;
        const KekkaRecord& r = d.Results.KekkaMasterList[i];
        const AncTendonResult& t = d.AncRecords[i + 1];
        if (r.status() == 0 && r.rows() == a.Rows && std::abs(r.horizontalSpacing() - a.Spacing) < 0.005f
            && std::abs(r.inclination() - a.Inclination) < 0.05f
            && std::array<int16_t, 4>{t.steelCode(), t.methodCode(), t.standardCode(), t.tendonNumber()} == a.Tendon)
            return k;
    }
    return -1;
}

// 自動計算 opens on the adopted pattern, result `index`: the screen's result pane, its CAD export's
// anchor note and its brief report give the pattern's design force and tendon.
void expectTheScreenShowsTheAdoptedPattern(day::Program& p, Walk& w, int index)
{
    const KekkaRecord k = p.d.Results.KekkaMasterList.at(static_cast<size_t>(index));
    const QString td = vb::Format(k.td(), QStringLiteral("0.0"));
    day::Screen s = day::openSectionScreen(p);
    if (!s.window || !s.flow) {
        ADD_FAILURE() << "自動計算 opened no section screen";
        return;
    }
    EXPECT_EQ(s.flow->SelectedKekka, index) << "自動計算 opened on result " << s.flow->SelectedKekka + 1
                                            << ", not on the adopted pattern, result " << index + 1;
    EXPECT_EQ(s.flow->pane.TendonText, k.tendonName()) << "the screen shows another tendon than the adopted pattern's";
    EXPECT_EQ(vb::Format(s.flow->pane.Td, QStringLiteral("0.0")), td) << "the screen shows another design force";
    const QString dxf = w.nextOutput(QStringLiteral("採用パターン.dxf"));
    day::exportDrawing(s, dxf);
    const QString note = QStringLiteral("Td = ") + td + QStringLiteral(" kN/本、ctc = ")
                         + vb::Format(k.horizontalSpacing(), QStringLiteral("0.00")) + QStringLiteral(" m");
    const day::Readers drawing = day::readFiles({dxf + QStringLiteral("::") + note});
    EXPECT_EQ(drawing.exitCode, 0) << "the CAD export does not hold the adopted pattern's 「" << note.toStdString()
                                   << "」: " << drawing.lines.toStdString();
    if (auto* parts = autodesignui::FindAutoDesign(*s.window)) {
        const QString pdf = w.nextOutput(QStringLiteral("簡易報告書.pdf"));
        day::preview(s.window, pdf, [parts] { parts->pane().CmdPrint[0]->click(); });
        const day::Readers brief = day::readFiles({pdf + QStringLiteral("::") + td, pdf + QStringLiteral("::") + k.tendonName()});
        EXPECT_EQ(brief.exitCode, 0) << "the brief report does not give the adopted pattern's " << td.toStdString() << " kN and "
                                     << k.tendonName().toStdString() << ": " << brief.lines.toStdString();
    }
    if (s.window && s.window->isVisible())
        s.window->CmdClose->click();
    settle(p);
}

// The roads after which the screen, its drawing and its brief report are looked at again: those
// that adopt a pattern or make the results.
bool showsThePatternAgain(Road r)
{
    return r == Road::Search || r == Road::QuantityReports || r == Road::AnchorSettings || r == Road::OkThenHandOver
           || r == Road::SingleQuantities || r == Road::SearchAfterAdoption || r == Road::Terrain || r == Road::ViewChange;
}

// One pattern has one tendon and one design force wherever it is shown: the adopted tendon is the
// quantities' (once they were confirmed) and the reaction body's (when the single design designed
// it on the adopted case); the quantities confirmed on a result give its design force; after the
// roads that adopt or search, the screen, its drawing and its brief report show the adopted
// result of the list.
void expectOnePattern(day::Program& p, Walk& w, const Step& step)
{
    const Design& d = p.d;
    if (!d.Adopted.recorded()) {
        w.bodyOfAdoption = false;
        return;
    }
    const std::array<int16_t, 4>& t = d.Adopted.Tendon;
    if (w.quantitiesConfirmed && d.SuuryouJyouken) {
        const CDataSuuryouJyouken& q = *d.SuuryouJyouken;
        EXPECT_EQ((std::array<int16_t, 3>{q.KouzaiIndex(), q.KouhouIndex(), q.KikakuIndex()}),
                  (std::array<int16_t, 3>{t[0], t[1], t[2]}))
            << "the quantity conditions hold another tendon than the adopted pattern";
    }
    if (w.bodyOfAdoption && d.SlopeBodyAnchor.recorded()) {
        EXPECT_EQ(d.SlopeBodyAnchor.Tendon, t) << "the reaction body stands under another tendon than the adopted pattern";
    }
    const int index = adoptedInList(d);
    if (index < 0)
        return;
    if (w.quantitiesConfirmed && w.quantitiesIndex == index && d.SuuryouJyouken) {
        EXPECT_EQ(vb::Format(d.SuuryouJyouken->Td(), QStringLiteral("0.0")),
                  vb::Format(d.Results.KekkaMasterList[static_cast<size_t>(index)].td(), QStringLiteral("0.0")))
            << "the quantities hold another design force than the adopted pattern";
    }
    if (showsThePatternAgain(step.road))
        expectTheScreenShowsTheAdoptedPattern(p, w, index);
}

// ---- the roads of a tendon confirmed, a search after an adoption, an open, the layers --------

// The quantity conditions on top: `look` sees (and may type into) them, then they are confirmed
// (OK). A window that refuses OK is a failure and is cancelled.
std::shared_ptr<day::Seen> confirmAsShown(const std::function<void(quantityui::frmSuuryouJyouken*)>& look)
{
    return day::onTop<quantityui::frmSuuryouJyouken>(nullptr, [look](quantityui::frmSuuryouJyouken* q) {
        look(q);
        q->CmdOK->click();
        if (q->isVisible()) {
            ADD_FAILURE() << "数量計算の条件 refused OK";
            q->CmdCancel->click();
        }
    }, 60);
}

// How the single design's results are answered.
enum class SingleAnswer { OK, Quantities };

// アンカー工計算 → 計算 (the values the sample leaves empty given) → in the results the first
// usable tendon other than the one offered chosen (when there is one), and OK (the reaction body's
// result closed) or 数量計算 → "数量計算へ" → the quantity conditions confirmed with the plate and
// counts typed. Gives back the tendon chosen.
QString pickedSingleDesign(day::Program& p, SingleAnswer answer, bool keepOffered = false,
                           const std::function<void(quantityui::frmSuuryouJyouken*)>& inWindow = {})
{
    QString picked;
    bool computed = false;
    std::shared_ptr<day::Seen> body;
    std::shared_ptr<day::Seen> quantity;
    auto window = day::onTop<designui::frmAnchorCalc>(p.main(), [&](designui::frmAnchorCalc* a) {
        singledesign::GiveValues(*a);
        auto results = day::onTop<Ostrel16::screens::RunResultDialog>(nullptr, [&](Ostrel16::screens::RunResultDialog* r) {
            QTableWidget* t = r->table();
            const int offered = t->currentRow();
            for (int row = 0; row < t->rowCount() && !keepOffered; ++row)
                if (row != offered && t->item(row, 1) && t->item(row, 3) && !t->item(row, 3)->text().isEmpty()) {
                    t->setCurrentCell(row, 1);
                    break;
                }
            if (t->currentRow() >= 0 && t->item(t->currentRow(), 1))
                picked = t->item(t->currentRow(), 1)->text();
            if (answer == SingleAnswer::OK) {
                r->button(QStringLiteral("OK"))->click();
                return;
            }
            day::onTop<designui::DlgSuuryouDoshitsu>(nullptr, [&](designui::DlgSuuryouDoshitsu* s) {
                quantity = inWindow ? confirmAsShown(inWindow) : day::confirmQuantities(nullptr);
                s->OKButton->click();
            });
            r->button(QStringLiteral("数量計算"))->click();
        }, 60);
        if (answer == SingleAnswer::OK)
            body = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [](Pavek16::ui::ResultDialog* b) { b->cmdClose->click(); }, 60);
        a->cmdButton(2)->click();
        computed = results->shown;
        if (a->isVisible())
            a->cmdButton(0)->click();
    });
    // After 数量計算へ a reaction body designed again shows its result (not otherwise): closed
    // whenever it comes up while the road runs.
    QTimer bodyCloser;
    if (answer == SingleAnswer::Quantities) {
        QObject::connect(&bodyCloser, &QTimer::timeout, [] {
            if (auto* r = qobject_cast<Pavek16::ui::ResultDialog*>(QApplication::activeModalWidget()))
                r->cmdClose->click();
        });
        bodyCloser.start(20);
    }
    p.main()->cmdAnchor[2]->click();
    day::waitFor([&] { return answer == SingleAnswer::OK ? body && body->closed() : quantity && quantity->closed(); }, 60);
    bodyCloser.stop();
    EXPECT_TRUE(window->shown) << "アンカー工計算 did not open";
    EXPECT_TRUE(computed) << "計算 showed no results";
    // A reaction body designed again after 数量計算へ shows its result: closed here.
    settle(p, 30);
    return picked;
}

// 数量計算 of result `index` in the list, the soil classes' "数量計算へ" and the quantity conditions
// confirmed with the plate and counts typed: the pattern adopted.
void quantitiesOfTheList(day::Program& p, Walk& w, int index, bool storedList,
                         const std::function<void(quantityui::frmSuuryouJyouken*)>& inWindow = {})
{
    bool stored = storedList;
    std::shared_ptr<day::Seen> quantity;
    withList(p, stored, [&](resultsui::frmKekka* list) {
        if (!tick(list, index)) {
            list->CmdClose->click();
            return;
        }
        day::onTop<designui::DlgSuuryouDoshitsu>(list, [](designui::DlgSuuryouDoshitsu* d) { d->OKButton->click(); });
        quantity = inWindow ? confirmAsShown(inWindow) : day::confirmQuantities(nullptr);
        list->CmdAncSuuryouList->click();
    }, w.resultsHeld);
    EXPECT_TRUE(day::waitFor([&] { return quantity && quantity->closed(); }, 60)) << "数量計算 of the list did not end";
    settle(p);
    w.quantitiesConfirmed = true;
    w.quantitiesIndex = index;
    w.bodyOfAdoption = false;
    EXPECT_EQ(adoptedInList(p.d), index) << "数量計算 of result " << index + 1 << " did not adopt its pattern";
}

// What the engineer types for the site on the road of every confirmation: the plate 230 × 32,
// ロス率 6.5, ボーリングマシン移設 ticked with 3.5 moves, the counts 7, 8, 9 … of the anchor types
// and the remark 「壁際」 of the first; and what the window shows of them.
struct SiteValues {
    double plate = 0, thickness = 0, loss = 0, moves = 0;
    bool movesTicked = false;
    QString remark;
    bool countsTyped = false; // every anchor type's count as typed
    bool operator==(const SiteValues&) const = default;
};
const SiteValues& siteTyped()
{
    static const SiteValues typed{230.0, 32.0, 6.5, 3.5, true, QStringLiteral("壁際"), true};
    return typed;
}
QString countTyped(int row) { return QString::number(6 + row); }

void typeSite(quantityui::frmSuuryouJyouken* q)
{
    const SiteValues& t = siteTyped();
    for (auto [box, value] : {std::pair{quantity::Box::PlateH, t.plate}, std::pair{quantity::Box::PlateThick, t.thickness},
                              std::pair{quantity::Box::Loss, t.loss}}) {
        NumberBox* b = q->boxes[static_cast<size_t>(box)];
        b->setValue(value);
        emit b->leave();
    }
    if (!q->ChkIsetu->isChecked())
        q->ChkIsetu->click();
    NumberBox* moves = q->boxes[static_cast<size_t>(quantity::Box::Isetu)];
    moves->setValue(t.moves);
    emit moves->leave();
    for (int row = 1; row <= q->SprdAnchorInf->maxRows(); ++row) {
        q->SprdAnchorInf->setText(quantity::ColHonsuu, row, countTyped(row));
        emit q->SprdAnchorInf->changed(quantity::ColHonsuu, row);
    }
    q->SprdAnchorInf->setText(quantity::ColBikou, 1, t.remark);
    emit q->SprdAnchorInf->changed(quantity::ColBikou, 1);
}

SiteValues siteShown(quantityui::frmSuuryouJyouken* q)
{
    SiteValues s;
    s.plate = q->boxes[static_cast<size_t>(quantity::Box::PlateH)]->value();
    s.thickness = q->boxes[static_cast<size_t>(quantity::Box::PlateThick)]->value();
    s.loss = q->boxes[static_cast<size_t>(quantity::Box::Loss)]->value();
    s.moves = q->boxes[static_cast<size_t>(quantity::Box::Isetu)]->value();
    s.movesTicked = q->ChkIsetu->isChecked();
    s.remark = q->SprdAnchorInf->text(quantity::ColBikou, 1);
    s.countsTyped = q->SprdAnchorInf->maxRows() > 0;
    for (int row = 1; row <= q->SprdAnchorInf->maxRows(); ++row)
        s.countsTyped = s.countsTyped && q->SprdAnchorInf->text(quantity::ColHonsuu, row).trimmed() == countTyped(row);
    return s;
}

// The site's values of the conditions as they hold them.
SiteValues siteHeld(const CDataSuuryouJyouken& q)
{
    SiteValues s;
    s.plate = q.PlateHaba();
    s.thickness = q.PlateAtusa();
    s.loss = q.LossRitu();
    s.moves = q.Isetu();
    s.movesTicked = q.IsIsetu() == -1;
    s.remark = q.AnctyouList()->count() > 0 ? q.AnctyouList()->item(1)->Bikou() : QString();
    s.countsTyped = q.AnctyouList()->count() > 0;
    for (int i = 1; i <= q.AnctyouList()->count(); ++i)
        s.countsTyped = s.countsTyped && QString::number(q.AnctyouList()->item(i)->AncHonsuu()) == countTyped(i);
    return s;
}

std::string describeSite(const SiteValues& s)
{
    std::ostringstream o;
    o << "plate " << s.plate << " × " << s.thickness << ", ロス率 " << s.loss << ", 移設 " << (s.movesTicked ? "ticked " : "not ticked ")
      << s.moves << ", 備考 「" << s.remark.toStdString() << "」, " << (s.countsTyped ? "the counts typed" : "other counts");
    return o.str();
}

// After a road that confirms the adopted pattern's tendon: the quantity conditions hold its tendon,
// drill by the rule for its rows (the search's lengths of result `index`: double tube where a row
// drills soft rock or harder, else the cost settings' method) with their reason, keep the site's
// values and counts typed, and the section screen, its drawing and its brief report show the
// adopted pattern.
void expectConditionsOfTheAdoption(day::Program& p, Walk& w, int index, const char* road)
{
    SCOPED_TRACE(road);
    const Design& d = p.d;
    ASSERT_TRUE(d.SuuryouJyouken) << "no quantity conditions";
    ASSERT_EQ(adoptedInList(d), index) << road << " left another adoption than result " << index + 1;
    const CDataSuuryouJyouken& q = *d.SuuryouJyouken;
    const std::array<int16_t, 4>& t = d.Adopted.Tendon;
    EXPECT_EQ((std::array<int16_t, 3>{q.KouzaiIndex(), q.KouhouIndex(), q.KikakuIndex()}),
              (std::array<int16_t, 3>{t[0], t[1], t[2]}))
        << "the quantity conditions hold another tendon than the adopted pattern";
    EXPECT_EQ(vb::Format(q.Td(), QStringLiteral("0.0")),
              vb::Format(d.Results.KekkaMasterList.at(static_cast<size_t>(index)).td(), QStringLiteral("0.0")))
        << "the quantities hold another design force than the adopted pattern";
    // The rule for the pattern's rows, as the search measured them.
    const int hard = q.KouzaiIndex() == 4 ? 7 : 8;
    const StrataLengthTable::View lengths = d.Results.CaseStrataLengths[static_cast<size_t>(index)];
    const int rows = d.AncRecords.at(static_cast<size_t>(index) + 1).rows();
    bool rock = false;
    for (int row = 0; row < rows && row < caseslots::kRowSlots; ++row)
        for (int soil = hard; soil < caseslots::kSoilCodes; ++soil)
            rock = rock || lengths[static_cast<size_t>(soil * caseslots::kRowSlots + row)] > 0;
    const bool settingsDouble = d.CostSettings.drillingKind() == 1;
    EXPECT_EQ(q.Sakukoutype(), rock || settingsDouble ? 1 : 0) << "the drilling method is not the rule's for the pattern's rows";
    EXPECT_EQ(q.SakukoutypeNote(), rock && !settingsDouble ? msubAnchor::RaisedDrillingNote(hard)
                                                           : bas_Gaisan::SettingsDrillingBasis(d))
        << "the conditions give another reason for their drilling method";
    SiteValues held = siteHeld(q);
    SiteValues typed = siteTyped();
    EXPECT_TRUE(held == typed) << "the conditions hold " << describeSite(held) << " where the engineer typed "
                               << describeSite(typed);
    expectTheScreenShowsTheAdoptedPattern(p, w, index);
}

// Every road that confirms a tendon for one pattern, result `index`: 数量計算 of the list with the
// site's values and counts typed (the pattern adopted), アンカー設定へ of the same result, the single
// design's OK and its 数量計算へ on the tendon it offers (the adopted one), each window confirmed as
// it shows the conditions, and 数量計算 of the list again; after each, the conditions and the screen
// agree with the adoption, and a window that opens on the conditions shows what was typed.
void everyConfirmation(day::Program& p, Walk& w, const Step& step)
{
    const int index = step.pattern;
    quantitiesOfTheList(p, w, index, step.storedList, typeSite);
    expectConditionsOfTheAdoption(p, w, index, "数量計算（アンカー工）、入力して");

    // アンカー設定へ of the same result, its anchor settings confirmed.
    bool stored = true;
    std::shared_ptr<day::Seen> settings;
    withList(p, stored, [&](resultsui::frmKekka* list) {
        if (!tick(list, index)) {
            list->CmdClose->click();
            return;
        }
        settings = day::onTop<Ostrel16::screens::AncSettingsDialog>(p.main(), [](Ostrel16::screens::AncSettingsDialog* a) {
            a->button(QStringLiteral("OK"))->click();
        });
        w.messages->queue(msg::vbYes); // 今すぐ計算結果を閉じ、…詳細計算を行いますか？
        list->CmdSettingAnchor->click();
    }, w.resultsHeld);
    EXPECT_TRUE(settings && day::waitFor([&] { return settings->closed(); }, 60)) << "アンカー設定 did not open and close";
    settle(p);
    expectConditionsOfTheAdoption(p, w, index, "アンカー設定へ");

    // The single design on the adopted case: OK on the tendon it offers, then 数量計算へ.
    pickedSingleDesign(p, SingleAnswer::OK, true);
    w.bodyOfAdoption = true;
    expectConditionsOfTheAdoption(p, w, index, "アンカー工計算 → OK");
    SiteValues shown;
    pickedSingleDesign(p, SingleAnswer::Quantities, true, [&shown](quantityui::frmSuuryouJyouken* q) { shown = siteShown(q); });
    EXPECT_TRUE(shown == siteTyped()) << "数量計算へ opened on " << describeSite(shown);
    expectConditionsOfTheAdoption(p, w, index, "アンカー工計算 → 数量計算へ");

    // 数量計算 of the list again, the conditions confirmed as shown.
    shown = {};
    quantitiesOfTheList(p, w, index, true, [&shown](quantityui::frmSuuryouJyouken* q) { shown = siteShown(q); });
    EXPECT_TRUE(shown == siteTyped()) << "数量計算 of the list opened on " << describeSite(shown);
    expectConditionsOfTheAdoption(p, w, index, "数量計算（アンカー工）、もう一度");
}

// Types a text into a cell of a sheet as the keyboard does, finished with Enter.
void typeSheetCell(SpreadGrid* g, int col, int row, const QString& text)
{
    const auto key = [](QWidget* to, Qt::Key k, const QString& t) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, t);
        QApplication::sendEvent(to, &release);
    };
    g->setFocus();
    g->setActiveCell(col, row);
    key(g, Qt::Key_unknown, text.left(1));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    if (!editor) {
        ADD_FAILURE() << "no editor opened in the sheet";
        return;
    }
    for (const QChar ch : text.mid(1))
        key(editor, Qt::Key_unknown, QString(ch));
    key(editor, Qt::Key_Return, QString());
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// 終了 (and New, Open) would ask exactly when a save would write other design data.
void expectAsksExactlyWhenASaveWrites(day::Program& p, const Walk& w)
{
    const bool differs = day::designBytes(p, QStringLiteral("walk-now.tw16")) != w.storedDesign;
    EXPECT_EQ(p.main()->logic().UnsavedChanges(), differs)
        << "終了 would " << (differs ? "not ask" : "ask") << " though a save would write "
        << (differs ? "other" : "the same") << " design data";
}

// What must hold after every step.
void expectOneTruth(day::Program& p, Walk& w, const Step& step)
{
    expectUserFilesKept(w);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window was left open";
    EXPECT_TRUE(p.main()->isVisible() && p.main()->isEnabled()) << "the main window is not back";
    expectAsksExactlyWhenASaveWrites(p, w);
    expectLayersKeepTheirSoils(p, w);
    if (p.d.Results.KekkaMasterCount == 0 && w.resultsHeld) {
        // Only a search, a read and 全削除 change the search's results.
        EXPECT_EQ(step.road, Road::Terrain) << roadName(step.road) << " dropped the search's results";
        // The records are compared all the same: the walk searches again.
        std::cout << "     the results are gone: 計算開始 again to compare them\n";
        withSearch(p, [](resultsui::frmKekka* list) { list->CmdClose->click(); });
        settle(p);
    }
    const int count = p.d.Results.KekkaMasterCount;
    if (count == 0) {
        EXPECT_FALSE(w.resultsHeld) << "計算開始 made no results";
        expectOnePattern(p, w, step);
        return; // no search yet: nothing to compare
    }
    w.resultsHeld = true;
    EXPECT_EQ(count, w.ref.count) << "the search's results are not those of a fresh program";
    for (int slot : {0, 1}) {
        const int index = slot == 0 ? 0 : w.ref.k;
        EXPECT_EQ(recordsOf(p.d, index), w.ref.records[static_cast<size_t>(slot)])
            << "the search's records of result " << index + 1 << " are not those of a fresh program";
    }
    expectOnePattern(p, w, step);
}


// Every file below `folder`, hidden ones among them, by its path there.
QStringList filesBelow(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(folder.size());
    out.sort();
    return out;
}

// The size of a workbook's package and of its largest part as it reads out of the package (0,
// 0 when the file is no package).
struct PackageSizes {
    qint64 package = 0;
    qint64 largestPart = 0;
};
PackageSizes packageSizes(const QString& path)
{
    PackageSizes s;
    const QByteArray bytes = testsupport::readFile(path);
    zippackage::Reader package;
    if (!package.open(bytes))
        return s;
    s.package = bytes.size();
    for (const zippackage::Reader::Entry& e : package.entries()) {
        QByteArray part;
        if (package.partAt(e.index, qint64(1) << 30, &part) == zippackage::Reader::Read::Ok)
            s.largestPart = std::max(s.largestPart, static_cast<qint64>(part.size()));
    }
    return s;
}

// The workbooks of the result list under a file-size limit of a kilobyte (each is larger): the
// list's own (Excelに出力, made in the temporary folder and opened on the desktop) and the
// comparison of results 1 and k (Excel出力, saved where the engineer chose). Each says it
// failed, naming its file and the full disk; none is opened or left, in the outputs' folder or
// in the temporary folder where the workbooks are made.
// Before them, the list's workbook under a limit that its package fits in and its largest part
// does not (half way between the two sizes, as the workbook written without a limit and read by
// the outputs' reader measures them): the library's own temporary file of that part is cut
// there, which the library does not tell, and the package made of the cut part fits; only the
// writer's check of the package read back whole finds it, and the workbook fails as above.
void limitedWorkbooks(day::Program& p, Walk& w, const Step& step)
{
    msg::ScriptedMessages& messages = *w.messages;
    const QString temp = day::Folders::instance().temp();
    const QString comparison = w.nextOutput(QStringLiteral("比較表.xlsx"));
    bool stored = step.storedList;
    size_t said = 0;
    size_t end = 0;
    QStringList outputsBefore;
    QStringList tempBefore;
    qsizetype opened = 0;
    withList(p, stored, [&](resultsui::frmKekka* list) {
        // The list's workbook written whole, read by the outputs' reader and measured.
        const qsizetype asked = w.desktop->opened.size();
        list->CmdExcelSelf->click();
        EXPECT_EQ(w.desktop->opened.size(), asked + 1) << "the list workbook was not written";
        PackageSizes sizes;
        if (w.desktop->opened.size() > asked) {
            const QString whole = w.desktop->opened.back();
            const day::Readers read = day::readFiles({whole});
            EXPECT_EQ(read.exitCode, 0) << "the list workbook does not read back: " << read.lines.toStdString();
            sizes = packageSizes(whole);
        }
        EXPECT_GT(sizes.largestPart, sizes.package)
            << "no part of the list workbook is larger than its package: a limit cannot cut a part alone";

        said = messages.calls().size();
        outputsBefore = filesBelow(w.outputs);
        tempBefore = filesBelow(temp);
        opened = w.desktop->opened.size();
        if (sizes.largestPart > sizes.package) {
            const platformtest::FileSizeLimit limit(
                static_cast<rlim_t>(sizes.package + (sizes.largestPart - sizes.package) / 2));
            list->CmdExcelSelf->click();
        }
        const size_t cutSaid = messages.calls().size();
        EXPECT_EQ(cutSaid, said + 1) << "the list workbook with a part cut short was not refused in one message";
        for (size_t i = said; i < cutSaid; ++i)
            EXPECT_TRUE(messages.calls()[i].text.contains(savefile::diskFullText()))
                << "the list workbook with a part cut short failed without its reason: "
                << messages.calls()[i].text.toStdString();
        EXPECT_EQ(w.desktop->opened.size(), opened)
            << "the list workbook with a part cut short was written and opened: "
            << w.desktop->opened.mid(opened).join(QStringLiteral(", ")).toStdString() << "; its reader says "
            << day::readFiles(w.desktop->opened.mid(opened)).lines.toStdString();
        EXPECT_EQ(filesBelow(temp), tempBefore) << "the list workbook with a part cut short left a file";

        said = messages.calls().size();
        outputsBefore = filesBelow(w.outputs);
        tempBefore = filesBelow(temp);
        opened = w.desktop->opened.size();
        {
            const platformtest::FileSizeLimit limit(1024);
            list->CmdExcelSelf->click();
        }
        auto table = day::onTop<resultsui::frmHikakuReport>(list, [&](resultsui::frmHikakuReport* t) {
            for (int row : {1, 2}) {
                t->grid()->setText(2, row, QStringLiteral("1"));
                emit t->grid()->buttonClicked(2, row, 1);
            }
            auto saveAs = day::answerFileDialog(t, comparison);
            {
                const platformtest::FileSizeLimit limit(1024);
                t->excelButton()->click();
            }
            EXPECT_TRUE(saveAs->shown && saveAs->closed()) << "Excel出力 of the comparison asked for no file";
            t->closeButton()->click();
        });
        list->CmdHikakuTable->click();
        EXPECT_TRUE(table->shown && table->closed()) << "比較表 showed no comparison";
        end = messages.calls().size();
        list->CmdClose->click();
    }, w.resultsHeld);
    settle(p);
    bool listBook = false;
    bool comparisonBook = false;
    for (size_t i = said; i < end; ++i) {
        const QString& text = messages.calls()[i].text;
        EXPECT_TRUE(text.contains(savefile::diskFullText())) << "a workbook under a file-size limit failed without its reason: "
                                                             << text.toStdString();
        listBook = listBook || (text.contains(QStringLiteral("Excel")) && text.contains(QDir::toNativeSeparators(temp)));
        comparisonBook = comparisonBook || text.contains(QDir::toNativeSeparators(comparison));
    }
    EXPECT_TRUE(listBook) << "the list's workbook under a file-size limit did not say it failed";
    EXPECT_TRUE(comparisonBook) << "the comparison workbook under a file-size limit did not say it failed";
    EXPECT_EQ(w.desktop->opened.size(), opened) << "a workbook that failed under a file-size limit was opened: "
                                                << w.desktop->opened.mid(opened).join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(filesBelow(w.outputs), outputsBefore) << "a workbook that failed under a file-size limit left a file behind";
    EXPECT_EQ(filesBelow(temp), tempBefore) << "a workbook that failed under a file-size limit left a file in the temporary folder";
}

// 上書き保存 from the main window: the file then holds the design as it stands (the file's
// heading aside), which the walk takes as what was last saved.
void saveProject(day::Program& p, Walk& w)
{
    p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
    settle(p);
    const QByteArray saved = testsupport::readFile(w.project);
    const qsizetype heading = saved.left(1024).lastIndexOf("MB) ");
    const QByteArray design = day::designBytes(p, QStringLiteral("walk-design.tw16"));
    EXPECT_TRUE((heading < 0 ? saved : saved.mid(heading + 4)) == design)
        << "上書き保存 reported nothing but the file does not hold the design";
    w.storedDesign = design;
}

// The reports of the project as saved, made here and by a fresh program that opens it: equal.
void expectTheSameReportsReopened(day::Program& p, Walk& w, Reopened which)
{
    QStringList here = projectReports(p, w.ref.k, false, which);
    if (which == Reopened::Whole)
        here << QStringLiteral("list row of result 1: ") + w.ref.listRows[0]
             << QStringLiteral("list row of result k: ") + w.ref.listRows[1];
    QStringList there = reportsOfAFreshProgram(w, which);
    // The result the fresh program's list ticks after its search: the adopted pattern, as this
    // program's list finds it when it holds the same search's results.
    if (which == Reopened::Whole && !there.isEmpty() && there.back().startsWith(QStringLiteral("ticked: "))) {
        const QString ticked = there.takeLast();
        if (w.resultsHeld && adoptedInList(p.d) >= 0) {
            EXPECT_EQ(ticked.toStdString(), QStringLiteral("ticked: %1").arg(adoptedInList(p.d) + 1).toStdString())
                << "the project opened by a fresh program ticks another result than the adopted pattern after a search";
        }
    }
    // The child's file holds the texts line by line, as they are compared here.
    here = here.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    EXPECT_TRUE(here == there) << "the project opened by a fresh program gives other reports: "
                               << firstDifferentLine(here, there);
}

// After a road that records a reaction body with the anchor it stands under (the single design,
// 反力体設定へ): 終了's question as the road left it, then the project saved and opened by a fresh
// program, whose reaction-body result and report (the heading naming that anchor) are this
// program's. Whatever came before, the heading is read from the saved records, not from memory.
void expectTheBodyReopened(day::Program& p, Walk& w)
{
    expectAsksExactlyWhenASaveWrites(p, w);
    saveProject(p, w);
    expectTheSameReportsReopened(p, w, Reopened::Body);
}


// One step of the walk and the checks of its own.
// The valley of 地層線② the pieces' road types: a shallow dip at x 10 (to 93), a valley at x 38
// (to 85), and ② under the walk's lens (at 91, the lens at 92 to 94 above it), so that the rock's
// pieces either side of the valley have the same lines and sides.
const std::vector<ZahyouPoint> kWalkValley = {{0, 95},  {5, 95.3}, {10, 93}, {15, 96},  {30, 97}, {38, 85},
                                              {44, 97}, {48, 91},   {56, 91}, {60, 104}, {75, 108}};

// The soil of the layer of the design's recognition whose ground holds `at`; -1 none.
int recognisedSoilAt(const Design& d, const ZahyouPoint& at)
{
    const std::vector<strata::GroundShape> ground = strata::LayerGroundsOf(d, d.Recognised);
    for (size_t i = 0; i < ground.size() && i < static_cast<size_t>(kStratumEntries); ++i)
        if (ground[i].Holds(at))
            return d.TisouTishitu[i];
    return -1;
}

// The soil of each point as the recognition's layers hold it and as the search measures it: each
// equal to `given` where the point lies above the recognition's edge.
void expectGivenSoils(day::Program& p, const std::vector<ZahyouPoint>& points, const std::vector<int>& given,
                      const std::string& after)
{
    const LayerOutlines layers = layerOutlines(p.d);
    int wrong = 0;
    std::string first;
    for (size_t i = 0; i < points.size() && i < given.size(); ++i) {
        if (points[i].Y <= p.d.Recognised.Bottom + 0.05)
            continue; // below the layers seen
        const int held = recognisedSoilAt(p.d, points[i]);
        const int measured = soilAt(p.d, layers, points[i]);
        if ((held != given[i] || measured != given[i]) && wrong++ == 0)
            first = "(" + std::to_string(points[i].X) + ", " + std::to_string(points[i].Y) + ") given "
                    + std::to_string(given[i]) + ", held " + std::to_string(held) + ", measured " + std::to_string(measured);
    }
    EXPECT_EQ(wrong, 0) << after << ": " << wrong << " of " << points.size()
                        << " points of the ground are in another soil than the engineer gave them; the first: " << first;
}

// ---- each drilled metre in the soil the engineer gave ----------------------------------------

// The ground as the engineer gave it soils: each layer's ground as recognised when the soils were
// given, with that soil, known by the ground alone (no layer's number is read again), and the
// edge the layers were recognised at then.
struct GivenGround {
    std::vector<strata::GroundShape> ground;
    std::vector<int16_t> soil;
    double bottom = 0;
};

GivenGround givenGroundOf(const Design& d)
{
    GivenGround g;
    g.ground = strata::LayerGroundsOf(d, d.Recognised);
    if (g.ground.size() > static_cast<size_t>(kStratumEntries))
        g.ground.resize(static_cast<size_t>(kStratumEntries));
    for (size_t i = 0; i < g.ground.size(); ++i) {
        EXPECT_FALSE(g.ground[i].Failed()) << "the ground of layer " << i + 1 << " could not be made";
        g.soil.push_back(d.TisouTishitu[i]);
    }
    g.bottom = d.Recognised.Bottom;
    return g;
}

// The soil given to the ground at `at`; -1 where no layer's ground given a soil holds it, or
// where the layers now seen end higher than then (ground measured by its continuation below
// another edge: `seenFrom`).
int givenSoilAt(const GivenGround& g, const PointXY& at, double seenFrom)
{
    if (at.Y < seenFrom)
        return -1;
    for (size_t i = 0; i < g.ground.size(); ++i)
        if (g.ground[i].Holds({at.X, at.Y}))
            return g.soil[i];
    return -1;
}

// The metres of the line h–t in each soil given, and those no given ground decides. The line is
// looked at every 0.1 m; where the soil changes between two looks, the change is found to a tenth
// of a millimetre.
struct GivenDrilled {
    std::array<double, caseslots::kSoilCodes> soil{};
    double unknown = 0;
};
GivenDrilled drilledInGiven(const GivenGround& g, const PointXY& h, const PointXY& t, double seenFrom)
{
    GivenDrilled out;
    const double length = std::hypot(t.X - h.X, t.Y - h.Y);
    if (!(length > 0))
        return out;
    const int n = std::max(1, static_cast<int>(std::ceil(length / 0.1)));
    const auto at = [&](double u) { return givenSoilAt(g, {h.X + u * (t.X - h.X), h.Y + u * (t.Y - h.Y)}, seenFrom); };
    const auto add = [&](int soil, double from, double to) {
        const double metres = (to - from) * length;
        if (soil >= 0 && soil < caseslots::kSoilCodes)
            out.soil[static_cast<size_t>(soil)] += metres;
        else
            out.unknown += metres;
    };
    double from = 0, u = 0.5 / n;
    int soil = at(u);
    for (int i = 1; i < n; ++i) {
        const double next = (i + 0.5) / n;
        const int there = at(next);
        if (there != soil) {
            double lo = u, hi = next;
            while ((hi - lo) * length > 1e-4) {
                const double mid = (lo + hi) / 2;
                (at(mid) == soil ? lo : hi) = mid;
            }
            add(soil, from, (lo + hi) / 2);
            from = (lo + hi) / 2;
            soil = there;
        }
        u = next;
    }
    add(soil, from, 1);
    return out;
}

// 計算開始 through the section screen (its conditions as they stand, the list closed), then every
// anchor of every result the search recorded: the lengths it records by soil are the metres of
// the anchor's line, from its head to its tip, in the soils the engineer gave the ground they pass
// through, within a centimetre (the metres of ground no given soil decides may be in any). The
// line of each row is the stored case's, whose lengths by soil are the search's record. The
// screen is closed before and left closed.
void expectDrilledInGivenSoils(day::Program& p, const GivenGround& given, const std::string& after)
{
    withSearch(p, [](resultsui::frmKekka* list) { list->CmdClose->click(); });
    settle(p);
    const double seenFrom = p.d.Recognised.Bottom == given.bottom ? -1e300 : std::max(given.bottom, p.d.Recognised.Bottom);
    const int count = p.d.Results.KekkaMasterCount;
    EXPECT_GT(count, 0) << after << ": 計算開始 made no results";
    const auto metres = [](double v) { return QString::number(v, 'f', 3).toStdString() + " m"; };
    int rows = 0, wrong = 0, unlike = 0;
    double checked = 0, undecided = 0, astray = 0;
    std::string first;
    for (int k = 0; k < count && static_cast<size_t>(k) < p.d.Results.CaseStrataLengths.size(); ++k) {
        layout::StoredCase c;
        if (!layout::ComputeStoredCase(p.d, k, c)) {
            ADD_FAILURE() << after << ": result " << k + 1 << " could not be computed again";
            continue;
        }
        const StrataLengthTable::View recorded = p.d.Results.CaseStrataLengths[static_cast<size_t>(k)];
        for (size_t i = 0; i < static_cast<size_t>(caseslots::kHeadExtraBase); ++i)
            if (std::fabs(c.Result.StrataLengths[i] - recorded[i]) > 1e-9) {
                ++unlike;
                break;
            }
        for (int s = 0; s < c.Rows.RowCount && s < caseslots::kRowSlots; ++s) {
            const layout::AnchorRowLine& line = c.Rows.Rows[static_cast<size_t>(c.Rows.SortedOrder[static_cast<size_t>(s)])];
            const GivenDrilled want = drilledInGiven(given, line.Head, line.Tip, seenFrom);
            double off = 0; // metres recorded in another soil than given
            std::ostringstream soils;
            for (int soil = 0; soil < caseslots::kSoilCodes; ++soil) {
                const double got = recorded[static_cast<size_t>(soil * caseslots::kRowSlots + s)];
                const double w = want.soil[static_cast<size_t>(soil)];
                off += std::max(0.0, w - got);
                checked += w;
                if (got > 0.0005 || w > 0.0005)
                    soils << " soil " << soil << " recorded " << metres(got) << ", given " << metres(w) << ";";
            }
            undecided += want.unknown;
            ++rows;
            if (off > 0.01) {
                astray += off;
                if (wrong++ == 0)
                    first = "result " + std::to_string(k + 1) + " row " + std::to_string(s + 1) + ":" + soils.str()
                            + " of no given soil " + metres(want.unknown);
            }
        }
    }
    EXPECT_GT(rows, 0) << after << ": the search recorded no anchor";
    EXPECT_GT(checked, 0) << after << ": no drilled metre lies in ground given a soil";
    EXPECT_EQ(unlike, 0) << after << ": " << unlike << " results computed again record other lengths by soil than the search";
    EXPECT_EQ(wrong, 0) << after << ": " << wrong << " of " << rows << " anchors the search recorded drill " << metres(astray)
                        << " in another soil than the engineer gave the ground (" << metres(checked)
                        << " checked); the first: " << first;
    std::cout << "     " << after << ": " << rows << " anchors of " << count << " results, " << metres(checked)
              << " drilled in soils given, " << metres(undecided) << " in ground no given soil decides\n";
}

// 地層線② typed as `pts` in its sheet (the rows past them deleted), then the 地質 tab shown.
void typeSecondLine(sectionui::coordinate_INPUT* w, day::Program& p, Walk& walk, const std::vector<ZahyouPoint>& pts)
{
    w->DkFBFlow[0]->click();
    w->SSTab1->setCurrentIndex(1);
    w->CmbTisouNo->setCurrentIndex(1);
    QApplication::processEvents();
    SpreadGrid* sheet = w->vaSpread3[3];
    for (size_t i = 0; i < pts.size(); ++i) {
        const std::vector<ZahyouPoint> was = sectionlines::line(p.d, 4);
        for (const int col : {1, 2}) {
            const double v = col == 1 ? pts[i].X : pts[i].Y;
            if (i < was.size() && (col == 1 ? was[i].X : was[i].Y) == v)
                continue;
            typeSheetCell(sheet, col, static_cast<int>(i) + 1, QString::number(v));
        }
    }
    const int more = p.d.ZahyouCount[4];
    if (more > static_cast<int>(pts.size())) {
        sheet->setSelection(1, static_cast<int>(pts.size()) + 1, 2, more);
        walk.messages->queue(msg::vbYes);
        w->deleteClicked(false);
        QApplication::processEvents();
    }
    EXPECT_EQ(sectionlines::line(p.d, 4), pts) << "the sheet did not take 地層線②";
    w->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
}

// The view's lower edge moved as 表示範囲 moves it, and 「地層認識」 pressed.
void recogniseAtEdge(sectionui::coordinate_INPUT* w, day::Program& p, double edge)
{
    p.d.DrawRange.Ystart = edge;
    if (w->hooks.FitView)
        w->hooks.FitView();
    QApplication::processEvents();
    w->DkFBTisouNinshiki->click();
    QApplication::processEvents();
}

// The soil chosen in the 地質 sheet for the layer holding `at`.
void chooseSoilAt(sectionui::coordinate_INPUT* w, day::Program& p, const ZahyouPoint& at, int16_t soil)
{
    w->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
    const std::vector<strata::GroundShape> ground = strata::LayerGroundsOf(p.d, p.d.Recognised);
    int layer = -1;
    for (size_t i = 0; i < ground.size() && layer < 0; ++i)
        if (ground[i].Holds(at))
            layer = static_cast<int>(i);
    if (layer < 0) {
        ADD_FAILURE() << "no layer at " << at.X << "," << at.Y;
        return;
    }
    w->SpdTisou->setText(3, layer + 1, basZahyou::GetTisituName(soil));
    w->strataCellChanged(3, layer + 1);
    QApplication::processEvents();
    EXPECT_EQ(p.d.TisouTishitu[static_cast<size_t>(layer)], soil) << "the 地質 sheet did not take the soil";
}

// The pieces of a layer and a layer a view cuts off, on the engineer's soils: a valley typed into
// 地層線② parts the rock at the view's edge; the piece right of it is given 軟岩 (the left keeps
// the rock's soil). Every point of the ground is then checked against those soils after
// 「地層認識」 5 m higher (where the dip parts the left piece again), back at the edge, 20 m higher
// (the rock cut off, promised back), 上書き保存, 開く and back at the edge; after 「地層認識」 5 m
// higher, back at the edge and after the open, 計算開始 and every drilled metre of its records
// against the ground as the soils were given. ② typed back and the rock given its soil back, the
// view and the recognition as they were, saved and opened again: the walk's project as before the
// road, without the results of the searches on the valley.
void soilPieces(day::Program& p, Walk& w)
{
    day::Screen s = day::openSectionScreen(p);
    if (!s.window) {
        ADD_FAILURE() << "自動計算 opened no section screen";
        return;
    }
    const double edgeWas = std::min(p.d.DrawRange.Ystart, p.d.DrawRange.Yend);
    const std::vector<ZahyouPoint> typed = sectionlines::line(p.d, 4);
    const ZahyouPoint leftRock{20, 91}, rightRock{60, 95};
    recogniseAtEdge(s.window, p, w.viewBottom);
    const int16_t rockSoil = static_cast<int16_t>(recognisedSoilAt(p.d, leftRock));
    typeSecondLine(s.window, p, w, kWalkValley);
    recogniseAtEdge(s.window, p, w.viewBottom);
    chooseSoilAt(s.window, p, rightRock, rockSoil == 8 ? 9 : 8);
    const std::vector<ZahyouPoint> points = groundPoints(p.d, w.viewBottom);
    std::vector<int> given;
    for (const ZahyouPoint& at : points)
        given.push_back(recognisedSoilAt(p.d, at));
    const GivenGround givenGround = givenGroundOf(p.d);
    expectGivenSoils(p, points, given, "the right piece given its soil");
    // The screen closed, 計算開始 and its records checked, the screen opened again.
    const auto drilled = [&](day::Screen& screen, const std::string& after) {
        if (screen.window && screen.window->isVisible())
            screen.window->CmdClose->click();
        settle(p);
        expectDrilledInGivenSoils(p, givenGround, after);
        screen = day::openSectionScreen(p);
        if (!screen.window)
            ADD_FAILURE() << "自動計算 opened no section screen";
        return screen.window != nullptr;
    };
    // Saved, and opened again by 開く: the search's results are not kept in the file.
    const auto saveAndOpen = [&](const QString& name) {
        saveProject(p, w);
        auto open = day::answerFileDialog(p.main(), w.project);
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Open)]->trigger();
        settle(p, 30);
        EXPECT_TRUE(open->shown && open->closed()) << "開く showed no file dialog";
        EXPECT_EQ(p.d.Results.KekkaMasterCount, 0) << "the project opened holds the search's results";
        w.resultsHeld = false;
        w.storedDesign = day::designBytes(p, name);
    };
    for (const double up : {5.0, 0.0}) {
        recogniseAtEdge(s.window, p, w.viewBottom + up);
        const std::string after = "地層認識 with the view's edge moved " + QString::number(up).toStdString() + " m";
        expectGivenSoils(p, points, given, after);
        if (!drilled(s, after))
            return;
    }
    recogniseAtEdge(s.window, p, w.viewBottom + 20);
    if (s.window && s.window->isVisible())
        s.window->CmdClose->click();
    settle(p);
    saveAndOpen(QStringLiteral("walk-reopened-pieces.tw16"));
    day::Screen again = day::openSectionScreen(p);
    if (!again.window) {
        ADD_FAILURE() << "自動計算 opened no section screen";
        return;
    }
    recogniseAtEdge(again.window, p, w.viewBottom);
    const std::string seenAgain = "cut off by a high view, saved, opened and seen again";
    expectGivenSoils(p, points, given, seenAgain);
    if (!drilled(again, seenAgain))
        return;
    typeSecondLine(again.window, p, w, typed);
    chooseSoilAt(again.window, p, leftRock, rockSoil);
    recogniseAtEdge(again.window, p, edgeWas);
    if (again.window && again.window->isVisible())
        again.window->CmdClose->click();
    settle(p);
    saveAndOpen(QStringLiteral("walk-reopened-pieces-back.tw16"));
}

void take(day::Program& p, Walk& w, const Step& step)
{
    msg::ScriptedMessages& messages = *w.messages;
    switch (step.road) {
    case Road::Search: {
        std::array<QString, 2> rows;
        withSearch(p, [&](resultsui::frmKekka* list) {
            rows = {listRowOf(list, 0), listRowOf(list, w.ref.k)};
            list->CmdClose->click();
        }, w.resultsHeld);
        settle(p);
        EXPECT_EQ(rows, w.ref.listRows) << "the list's rows of results 1 and k are not those of a fresh program";
        break;
    }
    case Road::Quantity:
    case Road::CostDetail:
    case Road::AnchorSettings:
    case Road::RangeDetail:
    case Road::BodyHandOver:
    case Road::QuantityReports:
    case Road::ListOutputs: {
        std::array<QString, 2> rows;
        QStringList written;
        const bool writes = step.road == Road::QuantityReports || step.road == Road::ListOutputs;
        bool stored = step.storedList;
        const QByteArray recordBefore = p.d.AncInput.fileImage();
        const QStringList figures = handOver(p, w, step.road, step.pattern, stored, &rows, writes ? &written : nullptr);
        // The design record holds the handed-over pattern where the road adopts it, and is as it
        // was where the road does not.
        if (adoptsThePattern(step.road)) {
            if (p.d.Results.KekkaMasterCount > step.pattern) {
                EXPECT_EQ(patternOfRecord(p.d.AncInput), patternOfResult(p.d, step.pattern))
                    << roadName(step.road) << " of result " << step.pattern + 1 << " did not adopt its pattern";
            }
        } else {
            EXPECT_TRUE(p.d.AncInput.fileImage() == recordBefore)
                << roadName(step.road) << " changed the design record without adopting a pattern";
        }
        if (stored != step.storedList)
            w.done.back() += "（保存された結果なし: 計算開始から）";
        EXPECT_EQ(rows, w.ref.listRows) << "the list's rows of results 1 and k are not those of a fresh program";
        const Road compared = step.road == Road::QuantityReports ? Road::Quantity : step.road;
        if (auto it = w.ref.handedOver.find({compared, w.slotOf(step.pattern)}); it != w.ref.handedOver.end()) {
            EXPECT_TRUE(figures == it->second) << roadName(step.road) << " of result " << step.pattern + 1
                                               << " hands over other figures than a fresh program: "
                                               << firstDifferentLine(it->second, figures);
        }
        if (writes) {
            EXPECT_FALSE(written.isEmpty()) << roadName(step.road) << " wrote nothing";
            const day::Readers r = day::readFiles(written);
            EXPECT_EQ(r.exitCode, 0) << "an output that does not read back:\n" << r.lines.toStdString();
        }
        if (step.road == Road::QuantityReports) {
            // 計算書作成 confirmed the quantities of the pattern.
            w.quantitiesConfirmed = true;
            w.quantitiesIndex = step.pattern;
            w.bodyOfAdoption = false;
        }
        // アンカー設定へ adopts the pattern's case: the body stays as it was designed, under the
        // former adoption, until it is designed again.
        if (step.road == Road::AnchorSettings)
            w.bodyOfAdoption = false;
        if (step.road == Road::BodyHandOver)
            expectTheBodyReopened(p, w);
        break;
    }
    case Road::SingleDesign: {
        // With the search's results in memory, the single design is of a third result of the
        // search, neither a pattern the hand-overs adopt nor one compared with a fresh program:
        // the search's records of every result stay as they were.
        const int count = p.d.Results.KekkaMasterCount;
        const bool other = count > w.ref.third && w.ref.third > 0;
        const QStringList before = other ? searchRecords(p.d) : QStringList();
        if (other) {
            const KekkaRecord third = p.d.Results.KekkaMasterList.at(static_cast<size_t>(w.ref.third));
            singledesign::Run(*p.main(), [&third](designui::frmAnchorCalc& a) { typePattern(a, third); });
            w.done.back() += " 結果" + std::to_string(w.ref.third + 1) + "の配置で";
        } else {
            singledesign::Run(*p.main());
        }
        EXPECT_TRUE(settle(p).isEmpty()) << "アンカー工計算 left windows open";
        if (other) {
            EXPECT_EQ(patternOfRecord(p.d.AncInput), patternOfResult(p.d, w.ref.third))
                << "アンカー工計算 did not design the pattern typed";
            const QStringList after = searchRecords(p.d);
            EXPECT_TRUE(after == before) << "アンカー工計算 of result " << w.ref.third + 1
                                         << " changed the search's records: " << firstDifferentLine(before, after);
        }
        expectTheBodyReopened(p, w);
        break;
    }
    case Road::ReactionBody:
        reactionBody(p);
        break;
    case Road::Retaining: {
        const QStringList designs = retaining(p);
        EXPECT_TRUE(designs == w.ref.retaining) << "the earth-retaining designs are not those of a fresh program: "
                                                << firstDifferentLine(w.ref.retaining, designs);
        break;
    }
    case Road::Save:
        saveProject(p, w);
        break;
    case Road::Reopen:
        saveProject(p, w);
        expectTheSameReportsReopened(p, w, Reopened::Whole);
        break;
    case Road::CadExport: {
        day::Screen s = day::openSectionScreen(p);
        if (!s.window) {
            ADD_FAILURE() << "自動計算 opened no section screen";
            break;
        }
        const QString dxf = w.nextOutput(QStringLiteral("断面.dxf"));
        day::exportDrawing(s, dxf);
        if (s.window->isVisible())
            s.window->CmdClose->click();
        settle(p);
        const day::Readers r = day::readFiles({dxf});
        EXPECT_EQ(r.exitCode, 0) << "the drawing written does not read back:\n" << r.lines.toStdString();
        break;
    }
    case Road::Terrain: {
        day::Screen s = day::openSectionScreen(p);
        if (!s.window) {
            ADD_FAILURE() << "自動計算 opened no section screen";
            break;
        }
        const QString terrain = w.nextOutput(QStringLiteral("地形.xml"));
        const QString conditions = conditionsOf(p.d);
        day::exchangeData(s.window, &linksui::DlgXML::CmdXML_1, terrain);
        EXPECT_TRUE(wellFormedXml(terrain)) << "the terrain file written does not read back: " << terrain.toStdString();
        // The file holds the section as it stands: its read replaces what it holds by the same and
        // leaves the rest (the slope ranges on the ground, the conditions, the records) as it was,
        // so that the design a save writes is byte-equal.
        const QByteArray beforeRead = day::designBytes(p, QStringLiteral("walk-before-read.tw16"));
        messages.queue(msg::vbOK);
        day::exchangeData(s.window, &linksui::DlgXML::CmdXML_0, terrain);
        EXPECT_EQ(conditionsOf(p.d), conditions) << "reading the terrain changed the layout conditions";
        const QByteArray afterRead = day::designBytes(p, QStringLiteral("walk-after-read.tw16"));
        EXPECT_TRUE(afterRead == beforeRead) << "reading back the terrain file just written changed the design: "
                                             << day::firstDifference(beforeRead, afterRead);
        if (s.window->isVisible())
            s.window->CmdClose->click();
        settle(p);
        break;
    }
    case Road::LimitedOutput: {
        day::Screen s = day::openSectionScreen(p);
        if (!s.window) {
            ADD_FAILURE() << "自動計算 opened no section screen";
            break;
        }
        const QString dxf = w.nextOutput(QStringLiteral("断面.dxf"));
        const QString terrain = w.nextOutput(QStringLiteral("地形.xml"));
        const QStringList before = QDir(w.outputs).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        const size_t said = messages.calls().size();
        {
            // A disk with a kilobyte left: both outputs are larger.
            const platformtest::FileSizeLimit limit(1024);
            day::exportDrawing(s, dxf);
            day::exchangeData(s.window, &linksui::DlgXML::CmdXML_1, terrain);
        }
        // Each output says it failed and why; the program's own files written meanwhile (the
        // result exchange file) say so too.
        bool drawing = false;
        bool terrainFile = false;
        for (size_t i = said; i < messages.calls().size(); ++i) {
            const QString& text = messages.calls()[i].text;
            EXPECT_TRUE(text.contains(savefile::diskFullText())) << "a failure under a file-size limit without its reason: "
                                                                 << text.toStdString();
            drawing = drawing || text.contains(QStringLiteral("CAD"));
            terrainFile = terrainFile || text.contains(terrain);
        }
        EXPECT_TRUE(drawing && terrainFile) << "an output under a file-size limit did not say it failed";
        EXPECT_EQ(QDir(w.outputs).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), before)
            << "an output that failed under a file-size limit left a file behind";
        if (s.window->isVisible())
            s.window->CmdClose->click();
        settle(p);
        limitedWorkbooks(p, w, step);
        break;
    }
    case Road::OkThenHandOver: {
        // The single design's OK on the tendon it did not offer: with a pattern adopted on the
        // record's case, the adoption, the body and its report take that tendon.
        const QString picked = pickedSingleDesign(p, SingleAnswer::OK);
        if (p.d.Adopted.recorded() && p.d.Adopted.heldBy(p.d.AncInput)) {
            EXPECT_EQ(p.d.SlopeBodyAnchor.Tendon, p.d.Adopted.Tendon) << "OK designed the body under another tendon than it adopted";
            if (p.d.HanReportData) {
                EXPECT_EQ(p.d.HanReportData->TendonSpec, picked) << "the body's report names another tendon than OK chose";
            }
        }
        quantitiesOfTheList(p, w, step.pattern, step.storedList);
        break;
    }
    case Road::SingleQuantities: {
        const QString picked = pickedSingleDesign(p, SingleAnswer::Quantities);
        w.quantitiesConfirmed = true;
        w.quantitiesIndex = -1;
        if (p.d.Adopted.recorded() && p.d.Adopted.heldBy(p.d.AncInput)) {
            // The tendon chosen is the pattern's: its quantities, and the body designed again under it.
            // A project just opened holds no body's report until the body is calculated (a
            // body already under that tendon is not designed again).
            w.bodyOfAdoption = true;
            if (p.d.HanReportData && p.d.HanReportData->Calculated && p.d.SlopeBodyAnchor.recorded()) {
                EXPECT_EQ(p.d.HanReportData->TendonSpec, picked) << "the body's report names another tendon than 数量計算へ chose";
            }
        }
        break;
    }
    case Road::EveryConfirmation:
        everyConfirmation(p, w, step);
        break;
    case Road::SearchAfterAdoption: {
        quantitiesOfTheList(p, w, step.pattern, step.storedList);
        // 計算開始 again with the same conditions: the list ticks the adopted pattern.
        int ticked = -1;
        withSearch(p, [&](resultsui::frmKekka* list) {
            ticked = tickedResult(list);
            list->CmdClose->click();
        }, w.resultsHeld);
        settle(p);
        EXPECT_EQ(ticked, step.pattern) << "計算開始 after the adoption ticks result " << ticked + 1
                                        << ", not the adopted pattern, result " << step.pattern + 1;
        break;
    }
    case Road::OpenAgain: {
        saveProject(p, w);
        const AdoptedPattern adopted = p.d.Adopted;
        const BodyAnchor body = p.d.SlopeBodyAnchor;
        auto open = day::answerFileDialog(p.main(), w.project);
        p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Open)]->trigger();
        settle(p, 30);
        EXPECT_TRUE(open->shown && open->closed()) << "開く showed no file dialog";
        EXPECT_EQ(p.d.Adopted, adopted) << "the project opened again holds another adoption than it was saved with";
        EXPECT_EQ(p.d.SlopeBodyAnchor, body) << "the project opened again holds another body's anchor";
        EXPECT_FALSE(p.main()->logic().UnsavedChanges()) << "終了 would ask about a project just opened";
        // The search's results are not kept in the file.
        w.resultsHeld = false;
        w.storedDesign = day::designBytes(p, QStringLiteral("walk-reopened.tw16"));
        break;
    }
    case Road::SoilPieces:
        soilPieces(p, w);
        break;
    case Road::Recognise: {
        day::Screen s = day::openSectionScreen(p);
        if (!s.window) {
            ADD_FAILURE() << "自動計算 opened no section screen";
            break;
        }
        s.window->DkFBTisouNinshiki->click();
        if (s.window && s.window->isVisible())
            s.window->CmdClose->click();
        settle(p);
        break;
    }
    case Road::ViewChange: {
        // The lower edge 30 m lower than the project's, or back to it: first to an edge 1 m
        // beyond, then to it, each saved and then recognised (地層認識) at the new edge. The
        // first recognition may number the layers anew (a lens closed deeper comes before the
        // rock it lies in); the second finds them in the same order, so that what it changes a
        // save writes after the items only (the layers' edge), and 終了 asks exactly when it does.
        const auto moveAndRecognise = [&](double edge) {
            day::Screen s = day::openSectionScreen(p);
            if (!s.window) {
                ADD_FAILURE() << "自動計算 opened no section screen";
                return false;
            }
            auto* button = s.window->findChild<QToolButton*>(QStringLiteral("CmdScaleRange"));
            if (!button) {
                ADD_FAILURE() << "the section screen has no 表示範囲";
                return false;
            }
            auto range = day::onTop<DisplayRangeDialog>(s.window, [&](DisplayRangeDialog* d) {
                d->yFrom->setValue(edge);
                d->okClicked();
            });
            button->click();
            EXPECT_TRUE(range->shown && range->closed()) << "表示範囲 showed no dialog";
            if (s.window && s.window->isVisible())
                s.window->CmdClose->click();
            settle(p);
            saveProject(p, w);
            day::Screen again = day::openSectionScreen(p);
            if (!again.window) {
                ADD_FAILURE() << "自動計算 opened no section screen";
                return false;
            }
            again.window->DkFBTisouNinshiki->click();
            if (again.window && again.window->isVisible())
                again.window->CmdClose->click();
            settle(p);
            return true;
        };
        const bool lower = std::min(p.d.DrawRange.Ystart, p.d.DrawRange.Yend) == w.viewBottom;
        const double edge = lower ? w.viewBottom - 30 : w.viewBottom;
        w.done.back() += lower ? "（下端を30 m下げる）" : "（下端を戻す）";
        if (moveAndRecognise(edge - 1))
            moveAndRecognise(edge);
        break;
    }
    case Road::BoundaryEdit: {
        // 地層線② (line 4)'s first point typed down by twice the thickness of the layer above it
        // there (at least 2 m: that layer three times as thick), as a boring finds it thicker,
        // then typed back. After each the soils are those of the lines: the layer above keeps its
        // soil, on the ground between the two positions too while the line is lowered, and that
        // ground is the lower layer's again once typed back; nothing a save writes changes.
        if (p.d.ZahyouCount[4] < 2) {
            ADD_FAILURE() << "the section has no 地層線②";
            break;
        }
        const QByteArray before = day::designBytes(p, QStringLiteral("walk-before-boundary.tw16"));
        const ZahyouPoint a = p.d.ZahyouXY.at(4, 0), b = p.d.ZahyouXY.at(4, 1);
        const double x = a.X + 0.25 * (b.X - a.X);
        const double y = a.Y + 0.25 * (b.Y - a.Y); // on the line as it was
        double thickness = 0;
        for (int i = 0; i + 1 < p.d.ZahyouCount[3]; ++i) {
            const ZahyouPoint c = p.d.ZahyouXY.at(3, i), e = p.d.ZahyouXY.at(3, i + 1);
            if (c.X <= a.X && a.X <= e.X && e.X > c.X)
                thickness = c.Y + (a.X - c.X) / (e.X - c.X) * (e.Y - c.Y) - a.Y;
        }
        const double lowered = std::max(a.Y - std::max(2.0, 2 * thickness), p.d.Recognised.Bottom + 1);
        const auto soilAt = [&p](double px, double py) {
            const auto lib = links::TrelInLibrary::sharedQuietly();
            if (!lib)
                return int16_t(-2);
            links::TrelInSession session(*lib);
            resultlisttest::closeSectionLines(*lib, p.d, p.d.Recognised.Bottom);
            const int j = lib->FindPolygon(px, py);
            return j < 0 ? int16_t(-1) : j < kStratumEntries ? p.d.TisouTishitu[static_cast<size_t>(j)] : int16_t(0);
        };
        const int16_t upper = soilAt(x, y + 0.5), between = soilAt(x, y - 0.5);
        day::Screen s = day::openSectionScreen(p);
        if (!s.window) {
            ADD_FAILURE() << "自動計算 opened no section screen";
            break;
        }
        s.window->DkFBFlow[0]->click();
        for (const double typed : {lowered, a.Y}) {
            s.window->SSTab1->setCurrentIndex(1);
            s.window->CmbTisouNo->setCurrentIndex(1);
            QApplication::processEvents();
            SpreadGrid* sheet = s.window->vaSpread3[3];
            if (!sheet || !sheet->isVisible()) {
                ADD_FAILURE() << "座標入力 showed no sheet of the strata lines";
                break;
            }
            typeSheetCell(sheet, 2, 1, QString::number(typed, 'f', 3));
            EXPECT_NEAR(p.d.ZahyouXY.at(4, 0).Y, typed, 1e-9) << "the point typed did not reach the design";
            s.window->SSTab1->setCurrentIndex(4); // 地質: the layers as the lines now are
            QApplication::processEvents();
            EXPECT_EQ(soilAt(x, y + 0.5), upper) << "the layer above left its ground at " << typed;
            EXPECT_EQ(soilAt(x, y - 0.5), typed == a.Y ? between : upper) << "the ground between, at " << typed;
        }
        if (s.window && s.window->isVisible())
            s.window->CmdClose->click();
        settle(p);
        const QByteArray after = day::designBytes(p, QStringLiteral("walk-after-boundary.tw16"));
        EXPECT_TRUE(after == before) << "a stratum point typed and typed back changed the design: "
                                     << day::firstDifference(before, after);
        break;
    }
    case Road::LineEdit: {
        // The ground line's last point, far from the anchors, typed 0.5 m higher and typed back:
        // nothing a save writes changes.
        const QByteArray before = day::designBytes(p, QStringLiteral("walk-before-edit.tw16"));
        day::Screen s = day::openSectionScreen(p);
        if (!s.window) {
            ADD_FAILURE() << "自動計算 opened no section screen";
            break;
        }
        // 座標入力: the coordinate sheets, on the ground line's.
        s.window->DkFBFlow[0]->click();
        s.window->SSTab1->setCurrentIndex(0);
        SpreadGrid* ground = s.window->vaSpread3[0];
        if (!ground || !ground->isVisible()) {
            ADD_FAILURE() << "座標入力 showed no sheet of the ground line";
            break;
        }
        const int row = p.d.ZahyouCount[0];
        const double y = p.d.ZahyouXY.at(0, row - 1).Y;
        for (const double typed : {y + 0.5, y}) {
            typeSheetCell(ground, 2, row, QString::number(typed, 'f', 3));
            EXPECT_NEAR(p.d.ZahyouXY.at(0, row - 1).Y, typed, 1e-9) << "the point typed did not reach the design";
        }
        EXPECT_DOUBLE_EQ(p.d.ZahyouXY.at(0, row - 1).Y, y) << "the point typed back is not the point it was";
        if (s.window && s.window->isVisible())
            s.window->CmdClose->click();
        settle(p);
        const QByteArray after = day::designBytes(p, QStringLiteral("walk-after-edit.tw16"));
        EXPECT_TRUE(after == before) << "a ground point typed and typed back changed the design: "
                                     << day::firstDifference(before, after);
        break;
    }
    }
}

// The walk of the seed: every road of `roads` once in an order drawn from it, then further roads
// drawn from it, up to `length` steps; each pattern road on result 1 or k, from a new search or
// the stored list.
std::vector<Step> drawSteps(std::mt19937& rng, std::vector<Road> roads, int length)
{
    std::vector<Road> order = roads;
    for (size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[rng() % i]);
    while (static_cast<int>(order.size()) < length && !roads.empty())
        order.push_back(roads[rng() % roads.size()]);
    order.resize(static_cast<size_t>(std::clamp(length, 0, static_cast<int>(order.size()))));
    std::vector<Step> steps;
    for (Road r : order) {
        Step s;
        s.road = r;
        s.pattern = static_cast<int>(rng() % 2); // 0: result 1, 1: result k (set once k is known)
        s.storedList = rng() % 2 == 0;
        steps.push_back(s);
    }
    return steps;
}

// The steps named in TELVOR_WALK_ROADS instead of drawn ones, to walk a short road found by a
// seed again: the roads by their printed names, separated by commas, a pattern road on result k
// with "/k" (else on result 1) and on the stored list with "/一覧" (else after a new search), as
// "計算開始,土留めアンカー工,数量計算/一覧". Empty when the variable is not set; a name that is no
// road is a failure.
std::vector<Step> namedSteps()
{
    std::vector<Step> steps;
    for (const QString& token : qEnvironmentVariable("TELVOR_WALK_ROADS").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = token.trimmed().split(QLatin1Char('/'));
        Step s;
        bool known = false;
        for (Road r : kRoads)
            if (parts[0] == QString::fromUtf8(roadName(r))) {
                s.road = r;
                known = true;
            }
        EXPECT_TRUE(known) << "TELVOR_WALK_ROADS names no road " << parts[0].toStdString();
        s.pattern = parts.contains(QStringLiteral("k")) ? 1 : 0;
        s.storedList = parts.contains(QStringLiteral("一覧"));
        if (known)
            steps.push_back(s);
    }
    return steps;
}

// The roads of the walk: all, but those named in TELVOR_WALK_WITHOUT (their names as the steps
// print them, separated by commas), to look past a fault already known.
std::vector<Road> walkRoads()
{
    const QStringList without = qEnvironmentVariable("TELVOR_WALK_WITHOUT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    std::vector<Road> roads;
    for (Road r : kRoads)
        if (!without.contains(QString::fromUtf8(roadName(r))))
            roads.push_back(r);
    return roads;
}

} // namespace anyorder

namespace anyorder {

// The lens the walk's section holds in its rock mass, away from every anchor, and points of its
// ground.
constexpr std::array<ZahyouPoint, 5> kWalkLens = {{{48, 92}, {56, 92}, {56, 94}, {48, 94}, {48, 92}}};
constexpr std::array<ZahyouPoint, 3> kWalkLensGround = {{{49.3, 92.6}, {52.1, 93.1}, {55.4, 93.7}}};

// The sample with a lens of 砂質土 typed into its rock mass through the section screen's sheet of
// the third strata line, then 上書き保存: a section whose layers come in another order when
// closed at the bottom the lengths are measured on than at the view's edge they were recognised
// at, so that only layers numbered by their own ground keep each soil on it. Its copies are the
// walk's project and the fresh programs'.
QString lensProject(const Walk& w)
{
    const QString path = day::copySample(QStringLiteral("レンズ入り"), QString::number(w.seed));
    day::Program p;
    EXPECT_TRUE(p.start(QStringLiteral("\"%1\"").arg(path)));
    day::Screen s = day::openSectionScreen(p);
    if (!s.window) {
        ADD_FAILURE() << "自動計算 opened no section screen";
        return path;
    }
    EXPECT_EQ(p.d.ZahyouCount[5], 0) << "the sample's third strata line is not empty";
    s.window->DkFBFlow[0]->click();
    s.window->SSTab1->setCurrentIndex(1);
    s.window->CmbTisouNo->setCurrentIndex(2);
    SpreadGrid* sheet = s.window->vaSpread3[3];
    for (size_t i = 0; i < kWalkLens.size(); ++i) {
        typeSheetCell(sheet, 1, static_cast<int>(i) + 1, QString::number(kWalkLens[i].X));
        typeSheetCell(sheet, 2, static_cast<int>(i) + 1, QString::number(kWalkLens[i].Y));
    }
    EXPECT_EQ(p.d.ZahyouCount[5], static_cast<int16_t>(kWalkLens.size())) << "the lens typed did not reach the design";
    // The 地質 sheet shows the layers as the typing left them.
    s.window->SSTab1->setCurrentIndex(4);
    QApplication::processEvents();
    int lens = -1;
    if (p.d.Recognised.Inner)
        for (size_t i = 0; i < p.d.Recognised.Inner->size(); ++i) {
            const ZahyouPoint& q = (*p.d.Recognised.Inner)[i];
            if (q.X > 48 && q.X < 56 && q.Y > 92 && q.Y < 94)
                lens = static_cast<int>(i);
        }
    EXPECT_GE(lens, 0) << "the lens typed is no layer of its own";
    if (lens >= 0) {
        // Its soil chosen there.
        s.window->SpdTisou->setText(3, lens + 1, QStringLiteral("砂質土"));
        s.window->strataCellChanged(3, lens + 1); // as the sheet's choice tells it
        QApplication::processEvents();
        EXPECT_EQ(p.d.TisouTishitu[static_cast<size_t>(lens)], 3) << "the lens did not take the soil chosen";
    }
    if (s.window && s.window->isVisible())
        s.window->CmdClose->click();
    settle(p);
    p.main()->mnuFileX[static_cast<size_t>(commands::FileCommand::Save)]->trigger();
    settle(p);
    return path;
}

// A copy of the project `from` of its own, in `place` below the day's home.
QString copyProject(const QString& from, const QString& place, const QString& walk)
{
    const QString path = day::copySample(place, walk);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(from, path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// The fresh figures of the seed, then the steps of `w` on a copy of the project of its own in a
// folder with the user's files, each followed by the checks of what must hold.
void walk(Walk& w)
{
    QElapsedTimer clock;
    clock.start();
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    w.messages = &messages;
    w.desktop = &desktop;
    w.outputs = day::emptyOutputFolder(QStringLiteral("歩き出力"));
    shell::RecentFiles().ClearRecentFiles();
    // The user's files lie there before the program's first start of the walk: every start's
    // sweep meets them.
    w.section = lensProject(w);
    w.project = copyProject(w.section, QStringLiteral("歩き"), QString::number(w.seed));
    w.folder = QFileInfo(w.project).absolutePath();
    seedUserFiles(w, day::Folders::instance().programFolder());

    w.ref = freshFigures(w);
    ASSERT_GE(w.ref.k, 1) << "the fresh search has no second pattern designed";
    for (Step& s : w.steps)
        s.pattern = s.pattern == 0 ? 0 : w.ref.k;
    std::cout << "  seed " << w.seed << ", " << w.steps.size() << " steps, results 1 and " << w.ref.k + 1
              << " compared; fresh figures in " << clock.elapsed() / 1000.0 << " s\n";
    expectUserFilesKept(w);

    day::Program p;
    ASSERT_TRUE(p.start(QStringLiteral("\"%1\"").arg(w.project)));
    expectUserFilesKept(w);
    w.storedDesign = day::designBytes(p, QStringLiteral("walk-opened.tw16"));
    w.viewBottom = std::min(p.d.DrawRange.Ystart, p.d.DrawRange.Yend);
    w.soilPoints = groundPoints(p.d, w.viewBottom);
    w.soilPoints.insert(w.soilPoints.end(), kWalkLensGround.begin(), kWalkLensGround.end());
    // Each soil where the engineer sees it, as the section was recognised and soiled.
    w.soils = recognisedSoilsOf(p.d, w.soilPoints);
    EXPECT_EQ(w.soils.back(), 3) << "the lens is not of the soil it was given";
    ASSERT_FALSE(w.soilPoints.empty()) << "the section has no ground to look at";
    for (const Step& step : w.steps) {
        w.done.push_back(describe(step));
        SCOPED_TRACE(w.trace());
        const size_t said = messages.calls().size();
        QElapsedTimer t;
        t.start();
        take(p, w, step);
        // What the step waited for and never came waits no longer: the step's windows are gone.
        day::endWaits();
        if (w.failAt > 0 && static_cast<int>(w.done.size()) == w.failAt)
            FAIL() << "the walk fails at step " << w.failAt << " as asked\n" << w.trace();
        std::cout << "  " << w.done.size() << ". " << w.done.back() << ": " << t.elapsed() / 1000.0 << " s" << std::endl;
        for (size_t i = said; i < messages.calls().size(); ++i)
            std::cout << "     message: " << messages.calls()[i].text.toStdString() << "\n";
        expectOneTruth(p, w, step);
        if (testing::Test::HasFatalFailure())
            break;
    }
    if (testing::Test::HasFailure())
        std::cout << w.trace() << "\n";
    std::cout << "  the walk: " << clock.elapsed() / 1000.0 << " s\n";
}

} // namespace anyorder

class SeededWalk : public ::testing::TestWithParam<uint32_t> {};

TEST_P(SeededWalk, KeepsOneTruth)
{
    using namespace anyorder;
    ASSERT_TRUE(kWalkFolders);
    if (!qEnvironmentVariableIsEmpty(kReopenProject)) {
        reopenedChild();
        return;
    }
    const bool chosen = !qEnvironmentVariableIsEmpty("TELVOR_WALK_SEED");
    if (chosen && GetParam() != kDefaultSeed)
        GTEST_SKIP() << "TELVOR_WALK_SEED walks its seed once";
    Walk w;
    w.seed = chosen ? envNumber("TELVOR_WALK_SEED", kDefaultSeed) : GetParam();
    w.failAt = static_cast<int>(envNumber("TELVOR_WALK_FAIL_AT", 0));
    w.rng.seed(w.seed);
    const int length = static_cast<int>(envNumber("TELVOR_WALK_STEPS", kDefaultSteps));
    w.steps = drawSteps(w.rng, walkRoads(), length);
    if (const std::vector<Step> named = namedSteps(); !named.empty())
        w.steps = named;
    walk(w);
}

INSTANTIATE_TEST_SUITE_P(RoadsInAnyOrder, SeededWalk, ::testing::ValuesIn(anyorder::kSuiteSeeds),
                         [](const ::testing::TestParamInfo<uint32_t>& seed) { return "Seed" + std::to_string(seed.param); });

// A walk that failed leaves nothing that the next walk of the same process meets: a walk whose
// アンカー設定へ is made to fail (the list closed instead, the settings window it waits for never
// coming, the walk ended by a fatal failure there) is followed by a whole walk of another seed,
// every road once, which keeps one truth as it does alone (the fresh program's アンカー設定へ
// among its first windows).
TEST(RoadsInAnyOrder, AWalkAfterAFailedWalkKeepsOneTruth)
{
    using namespace anyorder;
    ASSERT_TRUE(kWalkFolders);
    {
        Walk failed;
        failed.seed = kSuiteSeeds[0];
        failed.rng.seed(failed.seed);
        failed.steps = {{Road::Search, 0, false}, {Road::AnchorSettings, 0, true}, {Road::SingleDesign, 0, false}};
        failed.failAt = 2;
        ::testing::TestPartResultArray failures;
        {
            const ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
            walk(failed);
        }
        bool asked = false;
        for (int i = 0; i < failures.size(); ++i)
            asked = asked
                    || (failures.GetTestPartResult(i).fatally_failed()
                        && std::string(failures.GetTestPartResult(i).message()).find("as asked") != std::string::npos);
        EXPECT_TRUE(asked) << "the walk asked to fail did not fail there";
        EXPECT_EQ(failed.done.size(), 2u) << "the walk asked to fail went on";
        // The settings window its アンカー設定へ waited for is waited for no longer.
        day::waitFor([] { return day::pendingWaits() == 0; }, 2);
        EXPECT_EQ(day::pendingWaits(), 0) << "the failed walk left waits for windows behind";
    }
    Walk next;
    next.seed = kSuiteSeeds[1];
    next.rng.seed(next.seed);
    next.steps = drawSteps(next.rng, walkRoads(), static_cast<int>(kRoads.size()));
    walk(next);
}

// The earth-retaining anchors designed between a search and the stored list's hand-overs of
// result 1: the list hands over the search's pattern (its tendon record, Td, La and price), not
// the earth-retaining design.
TEST(RoadsInAnyOrder, TheEarthRetainingRunLeavesTheSearchsPatternsAsTheyWere)
{
    using namespace anyorder;
    Walk w;
    w.rng.seed(w.seed);
    // The first earth-retaining run registers its tendon; the stored list's hand-overs follow it
    // and a second run.
    w.steps = {{Road::Search, 0, false},    {Road::Retaining, 0, false}, {Road::Quantity, 0, true},
               {Road::Search, 0, false},    {Road::Retaining, 0, false}, {Road::Retaining, 0, false},
               {Road::CostDetail, 0, true}};
    walk(w);
}

namespace anyorder {

// The results the list shows: its rows that name a result.
int listedResults(resultsui::frmKekka* list)
{
    int rows = 0;
    for (int row = 1; row <= list->SpreadBaseList->maxRows(); ++row)
        if (!list->SpreadBaseList->text(results::col::ResultIndex, row).isEmpty())
            ++rows;
    return rows;
}

} // namespace anyorder

// The search's results change only by a search, a read or 全削除: after a search, the first
// 土留めアンカー工 run of the program (its conditions given and a tendon registered, which marks
// the design changed) leaves them; 自動計算 opens on them again, and its 概算工事費結果一覧 shows
// every pattern. So does a second run, and a save, after which the screen is built afresh.
TEST(RoadsInAnyOrder, TheSearchsResultsSurviveTheEarthRetainingRunAndASave)
{
    using namespace anyorder;
    ASSERT_TRUE(kWalkFolders);
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = day::copySample(QStringLiteral("結果の保持"), QStringLiteral("土留め"));
    day::Program p;
    ASSERT_TRUE(p.start(QStringLiteral("\"%1\"").arg(project)));
    int listed = 0;
    ASSERT_TRUE(withSearch(p, [&](resultsui::frmKekka* list) {
        listed = listedResults(list);
        list->CmdClose->click();
    }));
    settle(p);
    const int count = p.d.Results.KekkaMasterCount;
    ASSERT_GT(count, 1);
    EXPECT_EQ(listed, count);

    const auto expectResultsShown = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(p.d.Results.KekkaMasterCount, count) << "the search's results were emptied";
        day::Screen s = day::openSectionScreen(p);
        ASSERT_TRUE(s.window && s.flow) << "自動計算 opened no section screen";
        EXPECT_EQ(s.flow->pane.Counter[0], count) << "自動計算 opened without the search's results";
        EXPECT_EQ(s.window->IsZahyouPaneVisible(), 0) << "自動計算 opened on the coordinates";
        int again = -1;
        auto list = day::onTop<resultsui::frmKekka>(s.window, [&](resultsui::frmKekka* l) {
            again = listedResults(l);
            l->CmdClose->click();
        }, 60);
        s.window->DkFBFlow[3]->click();
        day::waitFor([&] { return !list->shown || list->closed(); }, 10);
        EXPECT_TRUE(list->shown) << "概算工事費結果一覧 showed no list";
        EXPECT_EQ(again, count) << "概算工事費結果一覧 does not show the search's patterns";
        if (s.window->isVisible())
            s.window->CmdClose->click();
        settle(p);
    };
    retaining(p);
    expectResultsShown("the first earth-retaining run");
    retaining(p);
    expectResultsShown("a second earth-retaining run");
    ASSERT_EQ(p.files.SaveDesign(p.d, project), 0);
    expectResultsShown("a save");
}

namespace anyorder {

// The roads that hand a body over (or, the earth-retaining one, design the wale beside it).
enum class BodyRoad { SingleDesign, RangeHandOver, Retaining };

// The anchor of the body a road handed over, as the road itself shows it.
struct HandedAnchor {
    QString angle;
    QString diameter;
};

// 反力体範囲別計算 of the first pattern of a new search → 反力体設定へ（詳細計算） → はい, the
// reaction-body settings it opens closed; the pattern's inclination and drilling diameter as
// the search's result holds them.
HandedAnchor rangeHandOver(day::Program& p, msg::ScriptedMessages& messages)
{
    HandedAnchor anchor;
    bool stored = false;
    withList(p, stored, [&](resultsui::frmKekka* list) {
        if (!tick(list, 0)) {
            list->CmdClose->click();
            return;
        }
        const KekkaRecord& k = p.d.Results.KekkaList.at(0);
        anchor.angle = QString::number(k.inclination());
        anchor.diameter = QString::number(k.drillDiameter());
        auto settings = day::onTop<Pavek16::ui::SettingsDialog>(p.main(), [](Pavek16::ui::SettingsDialog* d) { d->reject(); }, 60);
        day::onTop<designui::frmHanRept>(list, [&](designui::frmHanRept* h) {
            messages.queue(msg::vbYes);
            h->Command4->click();
        });
        list->CmdHanryokutai->click();
    });
    settle(p);
    return anchor;
}

// The heading of the reaction-body report as 反力体計算 prints it, field by field.
std::map<QString, QString> reportHeading(day::Program& p)
{
    std::map<QString, QString> heading;
    auto seen = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* r) {
        const reports::EngineSheet sheet = reports::ReactionBodySheet(p.d.HanInput, QString(), *p.d.HanReportData);
        heading = {sheet.heading.begin(), sheet.heading.end()};
        r->cmdClose->click();
    });
    p.main()->cmdAnchor[3]->click();
    EXPECT_TRUE(seen->shown) << "反力体計算 showed no result window";
    settle(p);
    return heading;
}

} // namespace anyorder

// The reaction-body report names the anchor of the body the last road handed over, and a project
// saved and opened by a fresh program prints the same heading: the single design's anchor, a
// range's pattern (its own inclination among those searched), and the earth-retaining road
// (which designs the wale) changing neither.
TEST(RoadsInAnyOrder, TheReactionBodyReportHeadingIsTheSameAfterAReopening)
{
    using namespace anyorder;
    ASSERT_TRUE(kWalkFolders);
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    struct Order {
        const char* name;
        std::vector<BodyRoad> roads;
    };
    const Order orders[] = {
        {"single-then-range", {BodyRoad::SingleDesign, BodyRoad::RangeHandOver}},
        {"range-then-retaining", {BodyRoad::RangeHandOver, BodyRoad::Retaining}},
        {"single-then-retaining", {BodyRoad::SingleDesign, BodyRoad::Retaining}},
        {"retaining-then-single", {BodyRoad::Retaining, BodyRoad::SingleDesign}},
    };
    // The single design of the sample: 2S15.2 at 15° in a 115 mm hole.
    const HandedAnchor single{QStringLiteral("15"), QStringLiteral("115")};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        const QString project = day::copySample(QStringLiteral("見出し"), QString::fromUtf8(order.name));
        std::map<QString, QString> first;
        HandedAnchor handed;
        {
            day::Program p;
            ASSERT_TRUE(p.start(QStringLiteral("\"%1\"").arg(project)));
            for (BodyRoad road : order.roads) {
                switch (road) {
                case BodyRoad::SingleDesign:
                    singledesign::Run(*p.main());
                    settle(p);
                    handed = single;
                    break;
                case BodyRoad::RangeHandOver: handed = rangeHandOver(p, messages); break;
                case BodyRoad::Retaining: retaining(p); break;
                }
            }
            first = reportHeading(p);
            ASSERT_EQ(projectfile::Save_AncFile(p.d, project), 0);
        }
        EXPECT_EQ(first[QStringLiteral("アンカー傾角")], handed.angle);
        EXPECT_EQ(first[QStringLiteral("削孔径")], handed.diameter);
        day::Program again;
        ASSERT_TRUE(again.start(QStringLiteral("\"%1\"").arg(project)));
        const std::map<QString, QString> reopened = reportHeading(again);
        for (const char* field : {"アンカー工法", "テンドン", "アンカー傾角", "削孔径", "法勾配"}) {
            const QString name = QString::fromUtf8(field);
            EXPECT_FALSE(reopened.at(name).isEmpty()) << field;
            EXPECT_EQ(reopened.at(name), first[name]) << field;
        }
    }
}

namespace anyorder {

// アンカー工計算 with 設計アンカー力を指定 ticked: the values the sample leaves empty (2.5 m, 3 rows,
// 15°, 200 kN an anchor) → 計算 → OK, and the reaction-body result that OK opens closed.
void tickedSingleDesign(day::Program& p)
{
    singledesign::whenModal<designui::frmAnchorCalc>([](designui::frmAnchorCalc& a) {
        if (!a.ChkTd()->isChecked())
            a.ChkTd()->click();
        singledesign::GiveValues(a);
        singledesign::whenModal<Ostrel16::screens::RunResultDialog>(
            [](Ostrel16::screens::RunResultDialog& r) { r.button(QStringLiteral("OK"))->click(); });
        a.cmdButton(2)->click();
    });
    singledesign::whenModal<Pavek16::ui::ResultDialog>([](Pavek16::ui::ResultDialog& r) { r.cmdClose->click(); });
    p.main()->cmdAnchor[2]->click();
    settle(p);
}

// The range road of one body: a new search, 反力体範囲別計算 of a pattern designed without a status
// text, its 反力体報告書出力 (the heading that report prints), then 反力体設定へ（詳細計算） → はい and
// the reaction-body settings it opens closed. `angle` is the pattern's inclination.
struct RangeRoad {
    std::map<QString, QString> reportHeading;
    QString angle;
};
RangeRoad rangeReportThenHandOver(day::Program& p, msg::ScriptedMessages& messages)
{
    RangeRoad road;
    withSearch(p, [&](resultsui::frmKekka* list) {
        const int row = day::goodRow(list, p.d);
        const int index = list->SpreadBaseList->text(results::col::ResultIndex, row).toInt();
        road.angle = vb::CStr(p.d.Results.KekkaMasterList.at(static_cast<size_t>(index)).inclination());
        day::tickRow(list, row);
        day::onTop<Pavek16::ui::SettingsDialog>(p.main(), [](Pavek16::ui::SettingsDialog* d) { d->reject(); }, 60);
        day::onTop<designui::frmHanRept>(list, [&](designui::frmHanRept* h) {
            onNextModal(h, [&](QWidget* shown) {
                if (qobject_cast<reports::frmPreview*>(shown)) {
                    const reports::EngineSheet sheet =
                        reports::ReactionBodySheet(p.d.HanInput, QString(), *p.d.HanReportData);
                    road.reportHeading = {sheet.heading.begin(), sheet.heading.end()};
                } else {
                    ADD_FAILURE() << "反力体報告書出力 showed " << shown->windowTitle().toStdString();
                }
                if (auto* d = qobject_cast<QDialog*>(shown))
                    d->done(QDialog::Rejected);
                else
                    shown->close();
            });
            h->CmdHanReportOut->click();
            messages.queue(msg::vbYes);
            h->Command4->click();
        });
        list->CmdHanryokutai->click();
    });
    settle(p);
    return road;
}

} // namespace anyorder

// The reaction-body report names the anchor of its body, never leaving blank a field the design
// holds: the single design with 設計アンカー力を指定 ticked (one angle at pitch 1, as a search case is
// stored) whether the search ranges hold its a, rows and α or not, and a searched pattern's body
// handed over by range, whose range window's 反力体報告書出力 and the main window's 反力体計算 print one
// heading (the pattern's inclination though several were searched); each in the designing process
// and after the saved project is opened by a fresh program.
TEST(RoadsInAnyOrder, TheReactionBodyHeadingNamesTheTickedSingleDesignAndTheRangesPattern)
{
    using namespace anyorder;
    ASSERT_TRUE(kWalkFolders);
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    enum class Case { TickedInside, TickedOutside, Range };
    const std::pair<Case, const char*> cases[] = {{Case::TickedInside, "ticked-inside"},
                                                  {Case::TickedOutside, "ticked-outside"},
                                                  {Case::Range, "range"}};
    const char* const fields[] = {"アンカー工法", "テンドン", "アンカー傾角", "削孔径", "法勾配"};
    for (const auto& [which, name] : cases) {
        SCOPED_TRACE(name);
        const QString project = day::copySample(QStringLiteral("見出しの傾角"), QString::fromUtf8(name));
        std::map<QString, QString> first;
        QString angle;
        {
            day::Program p;
            ASSERT_TRUE(p.start(QStringLiteral("\"%1\"").arg(project)));
            if (which == Case::Range) {
                ASSERT_GT(cond::PatternSteps(p.d.AutoRangeAlpha).size(), 1u) << "the sample searches one inclination";
                RangeRoad road = rangeReportThenHandOver(p, messages);
                angle = road.angle;
                first = reportHeading(p);
                for (const char* field : fields) {
                    const QString f = QString::fromUtf8(field);
                    EXPECT_EQ(first[f], road.reportHeading[f]) << field << ": the main report and the range's differ";
                }
            } else {
                // The search ranges around the single design's 2.5 m and 3 rows; its 15° inside them
                // or not.
                p.d.AutoRangeA = {2.0, 3.0, 0.5};
                p.d.AutoRangeRows = {2, 4, 1};
                p.d.AutoRangeAlpha = which == Case::TickedInside ? AutoRange{15, 30, 5} : AutoRange{20, 30, 5};
                tickedSingleDesign(p);
                ASSERT_EQ(p.d.AncInput.tdSiteiFlag(), -1);
                ASSERT_EQ(p.d.AncInput.inclinationPitch(), 1.0f);
                angle = QStringLiteral("15");
                first = reportHeading(p);
            }
            ASSERT_EQ(projectfile::Save_AncFile(p.d, project), 0);
        }
        EXPECT_EQ(first[QStringLiteral("アンカー傾角")], angle);
        day::Program again;
        ASSERT_TRUE(again.start(QStringLiteral("\"%1\"").arg(project)));
        const std::map<QString, QString> reopened = reportHeading(again);
        for (const char* field : fields) {
            const QString f = QString::fromUtf8(field);
            EXPECT_FALSE(first[f].isEmpty()) << field;
            EXPECT_EQ(reopened.at(f), first[f]) << field << " after a reopening";
        }
    }
}
