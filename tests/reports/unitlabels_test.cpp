// Every unit that a report form or a Word template prints is the unit of the value written
// under or beside it. The table below names, for every label with a unit that any shipped form
// (assets/**/*.vfm) or Word template (src/reports/wordtemplates/**/document.xml) holds, the
// fields it heads and the unit in which the program writes them (from the writer that fills
// them). A label found in a form that the table does not know fails, so a new heading is
// checked when it is added; a label whose printed unit is not its field's unit fails.
// The engines' own sheets write a unit beside each value from code; they are built from a small
// design and each unit they write is checked against its value the same way.
#include "enginesheets_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// Units as a label may print them, written one way (m2 → m², N/mm2 → N/mm², （） → ()).
QString normalUnit(QString u)
{
    u = u.trimmed();
    u.replace(QStringLiteral("m2"), QStringLiteral("m²"));
    u.replace(QStringLiteral("m3"), QStringLiteral("m³"));
    return u;
}

const std::set<QString>& knownUnits()
{
    static const std::set<QString> units = {
        QStringLiteral("m"),    QStringLiteral("mm"),    QStringLiteral("°"),     QStringLiteral("段"),
        QStringLiteral("日"),   QStringLiteral("千円"),  QStringLiteral("円"),    QStringLiteral("kN/本"),
        QStringLiteral("kN/m"), QStringLiteral("kN/m²"), QStringLiteral("N/mm²"), QStringLiteral("基"),
        QStringLiteral("本"),   QStringLiteral("kN"),    QStringLiteral("m²"),    QStringLiteral("㎡"),
        QStringLiteral("m³"),   QStringLiteral("kN·m"),
    };
    return units;
}

// The units a label prints: the label itself when it is a bare unit ("千円"), a unit in
// parentheses ("La(m)", "τb（N/mm2）", "（円／延長10m当り）") and a unit right after a
// placeholder ("#τ_SI# N/mm²", "#α#°"). Empty for a text without a unit.
std::vector<QString> labelUnits(const QString& text)
{
    const QString t = text.trimmed();
    const std::set<QString> bare = {QStringLiteral("m"),     QStringLiteral("mm"),   QStringLiteral("°"),
                                    QStringLiteral("段"),    QStringLiteral("日"),   QStringLiteral("千円"),
                                    QStringLiteral("円"),    QStringLiteral("kN/本"), QStringLiteral("kN/m"),
                                    QStringLiteral("N/mm²"), QStringLiteral("基"),   QStringLiteral("本")};
    if (bare.count(t))
        return {t};
    std::vector<QString> out;
    static const QRegularExpression paren(QStringLiteral("[（(]([^()（）]*)[）)]"));
    for (auto it = paren.globalMatch(t); it.hasNext();) {
        QString c = normalUnit(it.next().captured(1));
        c = c.section(QStringLiteral("／"), 0, 0);
        if (knownUnits().count(c))
            out.push_back(c);
    }
    static const QRegularExpression after(
        QStringLiteral("#[^#]+#\\s*(N/mm²|N/mm2|°|mm|kN·m|kN/m²|kN|円|日|段|m)(?![A-Za-z²/])"));
    for (auto it = after.globalMatch(t); it.hasNext();)
        out.push_back(normalUnit(it.next().captured(1)));
    return out;
}

struct Label {
    QString text;
    QString form; // file name below assets/ or the template folder below the templates
};

// The texts of a report form: its <text> elements.
void formLabels(const QString& path, const QString& name, std::vector<Label>& out)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader x(&f);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("text"))
            out.push_back({x.readElementText(), name});
    }
    ASSERT_FALSE(x.hasError()) << path.toStdString();
}

// The texts of a Word template: each paragraph's runs joined (a superscript "2" joins its unit).
void templateLabels(const QString& path, const QString& name, std::vector<Label>& out)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader x(&f);
    QString paragraph;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.qualifiedName() == QLatin1String("w:p"))
            paragraph.clear();
        else if (x.isStartElement() && x.qualifiedName() == QLatin1String("w:t"))
            paragraph += x.readElementText();
        else if (x.isEndElement() && x.qualifiedName() == QLatin1String("w:p"))
            out.push_back({paragraph, name});
    }
    ASSERT_FALSE(x.hasError()) << path.toStdString();
}

std::vector<Label> allLabels()
{
    std::vector<Label> out;
    const QString assets = QStringLiteral(TELVOR_ASSETS_DIR);
    for (QDirIterator it(assets, {QStringLiteral("*.vfm")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        formLabels(path, path.mid(assets.size() + 1), out);
    }
    const QString templates = QStringLiteral(TELVOR_SOURCE_DIR "/src/reports/wordtemplates");
    for (QDirIterator it(templates, {QStringLiteral("document.xml")}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        templateLabels(path, path.mid(templates.size() + 1).section(QStringLiteral("/word/"), 0, 0), out);
    }
    return out;
}

// A label, the fields it heads and the unit in which the program writes them. Where one text
// heads columns of several reports (a bare "(m)"), the fields are those of every such column.
struct UnitRow {
    const char* label;
    const char* fieldUnit; // units of the fields, in the label's order
    const char* fields;    // what is written under it (writer: placeholder or field)
};

const UnitRow kUnitRows[] = {
    // The cost list's header (costlist.cpp PrintCostListHeader, wordlist.cpp WriteListHeader):
    // the values of the SI entries of the design record.
    {"kN/m", "kN/m", "抑止SI: required restraining force Pr"},
    {"必要抑止力 Pr（kN/m）", "kN/m", "#抑止SI#: Pr"},
    {"N/mm²", "N/mm²", "摩擦抵抗ＳＩ (τ or τa), 許容付着ＳＩ (τb), skin friction 0.456 → 0.46"},
    {"#τTitle# τ#τa#（N/mm2）", "N/mm²", "#摩擦抵抗SI#: τ of the SI entry (0.60 for 0.6 N/mm²), or τa"},
    {"許容付着応力度 τb（N/mm2）", "N/mm²", "#許容付着SI#: τb of the first tendon"},
    {"すべり面の平均角度 θ（°）", "°", "#平均角度#: the averaged slip angle"},
    {"°", "°", "平均角度; list column α; 設置範囲 #アンカー傾角#"},
    // The list's columns (KekkaGridText: 2 rows, 3 a, 4 α, 5 Td, 10 to 14 lengths, 15 to 18 and 26
    // amounts in thousands of yen, 28 to 30 days; the forms' rows and the Word row objects).
    {"m(段)", "段", "DAN: rows"},
    {"段", "段", "#DAN#: rows"},
    {"a(m)", "m", "SUI: horizontal spacing a"},
    {"α(°)", "°", "kaku: inclination"},
    {"Td(kN/本)", "kN/本", "Td_SI: design anchor force per anchor"},
    {"kN/本", "kN/本", "#Td_SI#; 設置範囲 #設計アンカー力#"},
    {"La(m)", "m", "kettei, danmen_teityaku: bond lengths"},
    {"lf(m)", "m", "danmen_jiyuu: free length per section"},
    {"L(m)", "m", "danmen_anchor: anchor length per section"},
    {"m", "m", "list lengths, #han_Tate#/#han_Yoko#; 設置範囲 #アンカー水平間隔#, #縦間隔#"},
    {"(m)", "m",
     "an_anchor (anchor length per 10 m), han_Tate/han_Yoko, frame quantity (m of beam); engine "
     "sheets ℓa, ℓsa, La, hr, 支圧体長"},
    {"(千円)", "千円", "an_kingaku, han_kingaku, Iji_kingaku, goukei: Int(yen / 1000)"},
    {"千円", "千円", "#an_kingaku#, #han_kingaku#, #Iji_kingaku#, #goukei#"},
    {"(日)", "日", "AncDay, HanDay, TotalDay"},
    {"日", "日", "#AncDay#, #HanDay#, #TotalDay#"},
    {"(㎡)", "㎡", "han_suu of the continuous plate: 10·m·w m² per 10 m"},
    {"(mm)", "mm", "han_Atusa (section thickness × width); engine sheets ds, dA"},
    {"mm", "mm", "#han_Atusa#: section thickness × width"},
    // The point list (zahyou.cpp): coordinates of the section in metres.
    {"X (m)", "m", "X coordinates"},
    {"Y (m)", "m", "Y coordinates"},
    // The brief report's stage table (briefreport.cpp, wordkani.cpp).
    {"自由長(m)", "m", "jiyuutyou"},
    {"アンカー体長(m)", "m", "teityakutyou"},
    {"アンカー長(m)", "m", "Anc_tyou"},
    {"すべり面勾配(°)", "°", "suberi_koubai"},
    {"#θ#°", "°", "#θ#: slip angle"},
    {"#a# m", "m", "#a#: horizontal spacing"},
    {"#tate# m", "m", "#tate#: vertical spacing"},
    {"#m# 段", "段", "#m#: rows"},
    {"#α#°", "°", "#α#: inclination"},
    {"#τ_SI# N/mm²", "N/mm²", "#τ_SI#: skin friction, SI entry"},
    {"#τa_SI# N/mm²", "N/mm²", "#τa_SI#: allowable friction, SI entry"},
    {"#τb_SI##τb_なし# N/mm²", "N/mm²", "#τb_SI#: bond stress"},
    {"#τ# N/mm²", "N/mm²", "#τ#"},
    {"#τa# N/mm²", "N/mm²", "#τa#"},
    {"#τb# N/mm²", "N/mm²", "#τb#"},
    {"#τta# N/mm²", "N/mm²", "#τta#"},
    // The engine sheets (enginereports.cpp, wordkani.cpp).
    {"(°)", "°", "#傾角#: inclination"},
    {"(kN/本)", "kN/本", "#Td#"},
    {"(本)", "本", "#n#: strands"},
    {"#周長# (m)", "m", "#lsa#: the column headed by the perimeter's name"},
    {"アンカー傾角(°)", "°", "アンカー傾角"},
    {"削孔径(mm)", "mm", "削孔径"},
    {"設計アンカー力(kN)", "kN", "設計アンカー力"},
    {"アンカー傾角：#アンカー傾角#°\u3000削孔径：#削孔径#mm\u3000設計アンカー力：#設計アンカー力#kN", "° mm kN",
     "#アンカー傾角#, #削孔径#, #設計アンカー力#"},
    // The reaction-body report's figures as its result window shows them (HanCalc::SetReportFigures).
    {"曲げモーメント M(kN·m)", "kN·m", "曲げモーメント: M of the designed body"},
    {"せん断力 S(kN)", "kN", "せん断力: S of the designed body"},
    {"地盤反力度(kN/m²)", "kN/m²", "地盤反力度: the ground pressure under the body"},
    {"曲げモーメント M：#曲げモーメント#kN·m\u3000せん断力 S：#せん断力#kN\u3000地盤反力度：#地盤反力度#kN/m²",
     "kN·m kN kN/m²", "#曲げモーメント#, #せん断力#, #地盤反力度#"},
    {"曲げモーメント M：#曲げモーメント#kN·m\u3000せん断力 S：#せん断力#kN", "kN·m kN",
     "#曲げモーメント#, #せん断力# of the wale's sheet"},
    {"円", "円", "合計金額: yen"},
    {"単価(円)", "円", "unit prices in yen"},
    {"金額(円)", "円", "amounts in yen"},
    {"合計金額：#合計金額#円\u3000施工日数：#施工日数#日", "円 日", "#合計金額#, #施工日数#"},
    // The range report (settihani.cpp, wordwriters.cpp): frames in mm, RC plates in m, base
    // plates in mm, amounts in yen per 10 m.
    {"間隔(mm)", "mm", "#間隔n#: stirrup spacing"},
    {"勾配(°)", "°", "#のり面勾配n#, #取付角n#"},
    {"概算工事費（円／延長10m当り）", "円", "#アンカー概算工費n#, #反力体概算工費n#, #維持概算工費n#, #概算工費合計n#"},
    {"辺長(m)", "m", "RC plate side length, \"#0.000\""},
    {"厚さ(m)", "m", "RC plate thickness, \"#0.000\""},
    {"辺長(mm)", "mm", "base plate side length, \"0\""},
    {"厚さ(mm)", "mm", "base plate thickness, \"0\""},
};

std::map<QString, const UnitRow*> rowsByLabel()
{
    std::map<QString, const UnitRow*> m;
    for (const UnitRow& r : kUnitRows)
        m[QString::fromUtf8(r.label)] = &r;
    return m;
}

TEST(UnitLabels, EveryPrintedUnitIsTheUnitOfItsField)
{
    const std::vector<Label> labels = allLabels();
    ASSERT_FALSE(labels.empty());
    const auto rows = rowsByLabel();
    std::set<QString> used;
    int withUnits = 0;
    for (const Label& l : labels) {
        const std::vector<QString> units = labelUnits(l.text);
        if (units.empty())
            continue;
        ++withUnits;
        SCOPED_TRACE(l.form.toStdString() + ": " + l.text.toStdString());
        const auto row = rows.find(l.text.trimmed());
        if (row == rows.end()) {
            ADD_FAILURE() << "a label with a unit that the table does not know";
            continue;
        }
        used.insert(row->first);
        QStringList printed;
        for (const QString& u : units)
            printed << u;
        EXPECT_EQ(printed.join(QLatin1Char(' ')), QString::fromUtf8(row->second->fieldUnit))
            << "printed unit against the unit of " << row->second->fields;
    }
    EXPECT_GT(withUnits, 0);
    // Every row of the table stands in some form (a row left over names a heading that is gone).
    for (const auto& [label, row] : rows)
        EXPECT_TRUE(used.count(label)) << label.toStdString();
}

// The label reader itself: the forms it has to read, and texts without a unit.
TEST(UnitLabels, ReadsTheUnitOfEveryFormOfLabel)
{
    const struct {
        const char* text;
        const char* units;
    } cases[] = {
        {"千円", "千円"},
        {"La(m)", "m"},
        {"許容付着応力度 τb（N/mm2）", "N/mm²"},
        {"#τTitle# τ#τa#（kN/m2）", "kN/m²"},
        {"概算工事費（円／延長10m当り）", "円"},
        {"#τ_SI# N/mm²", "N/mm²"},
        {"#α#°", "°"},
        {"#m# 段", "段"},
        {"合計金額：#合計金額#円\u3000施工日数：#施工日数#日", "円 日"},
        {"段数", ""},
        {"本数", ""},
        {"アンカー長", ""},
        {"#suuryou_tani##uetuki#", ""},
        {"10m当り", ""},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const QString& u : labelUnits(QString::fromUtf8(c.text)))
            got << u;
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromUtf8(c.units)) << c.text;
    }
}

// ---- the units the engine sheets write beside their values ----

// A value line of an engine sheet, the unit written beside it and the unit of the value (the
// record field or the quantity it shows).
struct SheetUnitRow {
    const char* sheet; // the sheet's title up to its work kind
    const char* name;  // 名称 of the line ("第n段" for the anchor lengths)
    const char* unit;  // unit of the value, as the table above writes units
    const char* value; // what the value is
};

const SheetUnitRow kSheetUnitRows[] = {
    // The anchor design sheet (KekkaRecord fields, SI design).
    {"アンカー設計計算書", "必要抑止力", "kN/m", "AncDesignRecord::pr in SI"},
    {"アンカー設計計算書", "水平間隔", "m", "horizontalSpacing a, m"},
    {"アンカー設計計算書", "段数", "段", "rows m"},
    {"アンカー設計計算書", "アンカー傾角", "°", "inclination α, degrees"},
    {"アンカー設計計算書", "すべり面勾配", "°", "slipAngle θ, degrees"},
    {"アンカー設計計算書", "周面摩擦抵抗", "N/mm²", "frictionUsed τ, N/mm²"},
    {"アンカー設計計算書", "設計アンカー力", "kN/本", "td, kN per anchor"},
    {"アンカー設計計算書", "引張荷重", "kN", "tus, kN"},
    {"アンカー設計計算書", "降伏荷重", "kN", "tys, kN"},
    {"アンカー設計計算書", "許容引張力", "kN", "allowableForce Ta, kN"},
    {"アンカー設計計算書", "削孔径", "mm", "drillDiameter dA, mm"},
    {"アンカー設計計算書", "テンドンの見掛けの周長", "mm", "perimeter U, mm"},
    {"アンカー設計計算書", "許容付着応力度", "N/mm²", "bondStress τba, N/mm²"},
    {"アンカー設計計算書", "地盤とグラウトの定着長", "m", "la, m"},
    {"アンカー設計計算書", "テンドンとグラウトの定着長", "m", "lsa, m"},
    {"アンカー設計計算書", "アンカー定着長", "m", "bondLength La, m"},
    {"アンカー設計計算書", "第n段", "m", "anchor length of the row, m"},
    // The approximate cost sheets (estimator.cpp: each line's quantity per 10 m of slope).
    {"概算工事費内訳書", "削孔", "m", "drilled length of the rows"},
    {"概算工事費内訳書", "アンカー鋼材", "m", "tendon length of the rows"},
    {"概算工事費内訳書", "鋼材加工・組立・挿入", "本", "anchors"},
    {"概算工事費内訳書", "グラウト注入", "m³", "grout volume"},
    {"概算工事費内訳書", "アンカー頭部材", "組", "anchor heads"},
    {"概算工事費内訳書", "緊張・定着", "本", "anchors"},
    {"概算工事費内訳書", "頭部処理", "本", "anchors"},
    {"概算工事費内訳書", "現場打コンクリートのり枠", "m³", "concrete of the beams (10.8 for a = b = 3.0, 0.3 × 0.3)"},
    {"概算工事費内訳書", "定期点検", "本・回", "anchors × inspections"},
    {"概算工事費内訳書", "リフトオフ試験", "本・回", "anchors × tests"},
    {"概算工事費内訳書", "頭部キャップ交換", "個・回", "caps × exchanges"},
};

// Units as the sheets write them, in the table's spelling: the cost sheet's volumes and areas
// ("m3", "m2") whole. A stress is compared as written: the sheets print N/mm² as every other
// report does, never "N/mm2".
QString sheetUnit(const QString& u)
{
    const QString n = u.trimmed();
    if (n == QStringLiteral("m3"))
        return QStringLiteral("m³");
    if (n == QStringLiteral("m2"))
        return QStringLiteral("m²");
    return n;
}

struct SeenUnit {
    QString sheet, name, unit;
};

void collectSheetUnits(const reports::EngineSheet& s, std::vector<SeenUnit>& out)
{
    static const QRegularExpression row(QStringLiteral("^第\\d+段$"));
    const QString sheet = s.title.section(QStringLiteral("（"), 0, 0);
    for (const reports::SheetLine& l : s.lines) {
        const QString unit = l.field(QStringLiteral("単位"));
        if (unit.isEmpty())
            continue;
        QString name = l.field(QStringLiteral("名称"));
        if (row.match(name).hasMatch())
            name = QStringLiteral("第n段");
        out.push_back({sheet, name, sheetUnit(unit)});
    }
}

// Each unit seen is a unit the tables know and the unit of its line's value; each row of the
// sheet's table is seen (a row left over names a line the sheet no longer writes).
void expectSheetUnits(const std::vector<SeenUnit>& seen, const QString& sheet)
{
    static const std::set<QString> counted = {QStringLiteral("組"), QStringLiteral("本・回"), QStringLiteral("個・回")};
    std::set<QString> used;
    for (const SeenUnit& u : seen) {
        SCOPED_TRACE(u.sheet.toStdString() + ": " + u.name.toStdString() + " " + u.unit.toStdString());
        EXPECT_TRUE(knownUnits().count(u.unit) || counted.count(u.unit)) << "a unit the tables do not know";
        const SheetUnitRow* row = nullptr;
        for (const SheetUnitRow& r : kSheetUnitRows)
            if (u.sheet == QString::fromUtf8(r.sheet) && u.name == QString::fromUtf8(r.name))
                row = &r;
        if (!row) {
            ADD_FAILURE() << "a line with a unit that the table does not know";
            continue;
        }
        used.insert(u.name);
        EXPECT_EQ(u.unit.toStdString(), std::string(row->unit)) << "written unit against the unit of " << row->value;
    }
    for (const SheetUnitRow& r : kSheetUnitRows)
        if (QString::fromUtf8(r.sheet) == sheet) {
            EXPECT_TRUE(used.count(QString::fromUtf8(r.name))) << r.sheet << ": " << r.name;
        }
}

} // namespace

TEST(UnitLabels, EveryUnitAnEngineSheetWritesIsTheUnitOfItsValue)
{
    std::vector<SeenUnit> seen;
    enginesheets::AnchorCase anchor;
    for (int16_t spec = 1; spec <= 2; ++spec) {
        const reports::EngineSheet s = reports::AnchorDesignSheet(*anchor.engine, anchor.record, spec, anchor.lengths);
        ASSERT_TRUE(s.ok()) << s.error.toStdString();
        collectSheetUnits(s, seen);
    }
    ASSERT_FALSE(seen.empty());
    expectSheetUnits(seen, QStringLiteral("アンカー設計計算書"));

    // The reaction-body sheet (the frames' and the wale's checks) writes bare figures with the
    // unit of each check item in a column of its own; the heading's units are the form's and
    // template's own texts, which the table of labels checks.
    enginesheets::ReactionCase reaction;
    reaction.print();
    const reports::EngineSheet body =
        reports::ReactionBodySheet(reaction.printed, reaction.printedName, reaction.report);
    ASSERT_TRUE(body.ok()) << body.error.toStdString();
    ASSERT_FALSE(body.lines.empty());
    static const QRegularExpression bare(QStringLiteral("^(-?[0-9][0-9,]*(\\.[0-9]+)?|－)$"));
    // The unit of each check item: stresses N/mm², the ground kN/m², forces kN, moments kN·m,
    // crack widths mm, the reinforcement ratio none.
    const std::map<QString, std::set<QString>> itemUnits = {
        {QStringLiteral("地盤支持力"), {QStringLiteral("kN/m²")}},
        {QStringLiteral("圧縮応力"), {QStringLiteral("N/mm²")}},
        {QStringLiteral("引張応力（鉄筋）"), {QStringLiteral("N/mm²")}},
        {QStringLiteral("せん断応力"), {QStringLiteral("N/mm²")}},
        {QStringLiteral("引張応力（せん断補強鉄筋）"), {QStringLiteral("N/mm²")}},
        {QStringLiteral("付着応力"), {QStringLiteral("N/mm²")}},
        {QStringLiteral("押抜きせん断応力"), {QStringLiteral("N/mm²")}},
        {QStringLiteral("曲げ応力（鋼材）"), {QStringLiteral("N/mm²")}},
        {QStringLiteral("せん断応力（鋼材）"), {QStringLiteral("N/mm²")}},
        {QStringLiteral("ベースプレート"), {QStringLiteral("kN")}},
        {QStringLiteral("曲げの安全性"), {QStringLiteral("kN·m")}},
        {QStringLiteral("斜め圧縮破壊"), {QStringLiteral("kN")}},
        {QStringLiteral("せん断の安全性"), {QStringLiteral("kN")}},
        {QStringLiteral("曲げひび割れ"), {QStringLiteral("mm")}},
        {QStringLiteral("釣合い鉄筋比"), {QString()}},
        {QStringLiteral("せん断ひび割れ"), {QStringLiteral("kN"), QStringLiteral("N/mm²")}},
    };
    for (const reports::SheetLine& l : body.lines) {
        for (const QString& field : {QStringLiteral("作用値"), QStringLiteral("限界値")})
            EXPECT_TRUE(bare.match(l.field(field)).hasMatch()) << l.field(field).toStdString();
        const QString item = l.field(QStringLiteral("項目"));
        const QString unit = l.field(QStringLiteral("単位"));
        ASSERT_TRUE(itemUnits.count(item)) << item.toStdString();
        EXPECT_TRUE(itemUnits.at(item).count(unit)) << item.toStdString() << " " << unit.toStdString();
        EXPECT_TRUE(unit.isEmpty() || knownUnits().count(unit)) << unit.toStdString();
    }
    for (const QString& field : {QStringLiteral("アンカー傾角"), QStringLiteral("削孔径"), QStringLiteral("設計アンカー力")})
        for (const auto& [name, text] : body.heading)
            if (name == field) {
                EXPECT_TRUE(bare.match(text).hasMatch()) << name.toStdString() << " " << text.toStdString();
            }
}

namespace {
// The cost sheets of the three work kinds: the two-row anchor pattern, a cast-in-place frame
// and the maintenance.
class UnitLabelsOfCostSheets : public CostTest {};

} // namespace

TEST_F(UnitLabelsOfCostSheets, EveryUnitACostSheetWritesIsTheUnitOfItsQuantity)
{
    twoRowPattern();
    settings_.setMaintenanceOn(-1);
    Ostrel16::GaisanHanRow& g = input_.han(1);
    g.setCostType(1);
    g.setCostClass(3);
    g.setGroupRows(6);
    g.setRoundedRows(6);
    g.setVerticalPitch(3.0f);
    g.setHorizontalPitch(3.0f);
    g.setLength1(1.5f);
    g.setLength2(1.5f);
    g.setSectionWidth(0.3f);
    g.setSectionHeight(0.3f);
    g.setAnchorsPer10m(20.0f);
    g.setProtectionQuantity(Ostrel16::kNoQuantity);
    mode_.setHanRowCount(1);
    std::vector<reports::EngineSheet> sheets;
    auto costSheets = std::make_unique<enginesheets::CostSheetsTo>(
        [&](const Ostrel16::GaisanTable& t, const Ostrel16::GaisanResult& r, int k) {
            sheets.push_back(reports::CostDetailSheet(t, r, k));
        });
    Ostrel16::AncDB db;
    db.SetAppPath(tmp_.path());
    for (const int kind : {0, 1, 2}) {
        mode_.setWorkKind(static_cast<uint8_t>(kind));
        Ostrel16::GaisanResult r;
        db.Calc(settings_, mode_, input_, r);
    }
    costSheets.reset();
    ASSERT_EQ(sheets.size(), 3u);
    std::vector<SeenUnit> seen;
    for (const reports::EngineSheet& s : sheets) {
        ASSERT_TRUE(s.ok()) << s.error.toStdString();
        collectSheetUnits(s, seen);
    }
    expectSheetUnits(seen, QStringLiteral("概算工事費内訳書"));
}

namespace {
} // namespace
