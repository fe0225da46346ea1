#include "engines/cost/estimator.h"

#include "platform/angles.h"
#include "platform/decimalround.h"
#include "platform/vbnum.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Ostrel16 {

// The number of the quantity's text, found without the text: a text that reads as no number
// ("1.#INF") is 0, and a negative quantity that rounds to zero keeps its sign ("-0.00").
double RoundQuantity(double q, int decimals)
{
    if (!std::isfinite(q))
        return 0;
    double v = 0;
    if (!decimalround::RoundDecimals(q, std::clamp(decimals, 0, 3), v))
        return std::copysign(std::numeric_limits<double>::infinity(), q);
    if (v == 0 && q < 0)
        return -0.0;
    return v;
}

namespace {

constexpr double kLengthTolerance = 1e-6;
// Standard bit diameters (mm) of the drilling prices; a diameter between two is priced at the
// next larger one.
constexpr int kDrillDiameters[] = {90, 115, 135, 146, 165};

const QString kSoilClassNames[] = {
    QStringLiteral("粘性土・砂質土"), QStringLiteral("レキ質土"), QStringLiteral("玉石混り土"),
    QStringLiteral("軟岩"), QStringLiteral("硬岩"),
};
const QString kLoadClassTexts[] = {
    QStringLiteral("400kN未満"),
    QStringLiteral("400kN以上、1300kN未満"),
    QStringLiteral("1300kN以上、2000kN未満"),
    QStringLiteral("2000kN以上"),
};
const QString kLengthClassTexts[] = {
    QStringLiteral("10m以下"),
    QStringLiteral("10m超過、20m以下"),
    QStringLiteral("20m超過"),
};
// The tendon kinds are the steel kinds 1 to 5 of the tendon master (TMST, MT_MECODE 0), named
// as the master names them.
const QString kTendonKindNames[] = {
    QStringLiteral("PC鋼より線"), QStringLiteral("PC鋼棒"), QStringLiteral("異形棒鋼"),
    QStringLiteral("PC鋼より線（19本より）"), QStringLiteral("PC鋼棒（C種1号）"),
};

QString code(const char* prefix, int a) { return QString::fromLatin1(prefix) + QString::number(a); }
QString code(const char* prefix, int a, int b)
{
    return QString::fromLatin1(prefix) + QString::number(a) + QLatin1Char('.') + QString::number(b);
}

// A quantity as shown: rounded half away from zero to the decimals of its unit.
int decimalsOf(const QString& unit) { return unit == QLatin1String("m3") ? 3 : 2; }
// Yen, rounded half to even; empty beyond the 32-bit amount range.
std::optional<int32_t> toYen(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > kMaxAmount)
        return std::nullopt;
    return static_cast<int32_t>(std::nearbyint(v));
}

bool isSet(double v) { return std::isfinite(v) && v > -1e300; }

QString loadText(int lc) { return QStringLiteral("設計荷重(") + (lc >= 1 && lc <= 4 ? kLoadClassTexts[lc - 1] : QString()) + QLatin1Char(')'); }
QString lengthText(int c) { return QStringLiteral("削孔長(") + (c >= 1 && c <= 3 ? kLengthClassTexts[c - 1] : QString()) + QLatin1Char(')'); }
QString mm(double metres) { return vb::Format(metres * 1000.0, QStringLiteral("0")); }

// What one line item prices: its texts, its price (a code of the unit-price file times a
// factor, or a price given directly) and its daily output (a code of the productivity file,
// an output given directly, or none for materials). An item that cannot be priced carries
// the reason in `missing`.
struct Item {
    QString name;
    QString spec;
    QString unit;
    QString priceCode;
    double priceFactor = 1.0;
    std::optional<double> directPrice;
    QString outputCode;
    std::optional<double> directOutput;
    bool hasOutput = false;
    bool product = false; // priced from the product rows (base, class step, number step)
    QString missing;

    // The same line of the table: the same texts, price code, factor and price given. Numbers
    // are the same when they are equal with the same sign, and NaN is the same as NaN.
    bool sameLine(const Item& o) const
    {
        return name == o.name && spec == o.spec && unit == o.unit && priceCode == o.priceCode
            && sameNumber(priceFactor, o.priceFactor) && directPrice.has_value() == o.directPrice.has_value()
            && (!directPrice || sameNumber(*directPrice, *o.directPrice));
    }

    static bool sameNumber(double a, double b)
    {
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) && std::isnan(b);
        return a == b && std::signbit(a) == std::signbit(b);
    }
};

Item material(QString name, QString spec, QString unit, QString priceCode, double factor = 1.0)
{
    Item i;
    i.name = std::move(name);
    i.spec = std::move(spec);
    i.unit = std::move(unit);
    i.priceCode = std::move(priceCode);
    i.priceFactor = factor;
    return i;
}

Item work(QString name, QString spec, QString unit, QString priceCode, QString outputCode)
{
    Item i = material(std::move(name), std::move(spec), std::move(unit), std::move(priceCode));
    i.outputCode = std::move(outputCode);
    i.hasOutput = true;
    return i;
}

Item cannotPrice(Item i, QString reason)
{
    i.missing = std::move(reason);
    return i;
}

// The priced form of an item.
struct Priced {
    std::optional<int32_t> price;  // unit price, yen
    std::optional<double> output;  // daily output
    QString remark;                // why a value is missing
};

// The remark of a unit price that the file holds but an amount cannot carry (above
// 999,999,999 yen, or no finite number).
QString outOfRange(const QString& code, double value)
{
    const QString shown = std::isfinite(value) ? QString::number(value, 'g', 15) : QStringLiteral("?");
    return code.isEmpty() ? QStringLiteral("単価が範囲外です(%1円)").arg(shown)
                          : QStringLiteral("単価が範囲外です(%1: %2円)").arg(code, shown);
}

Priced priceItem(const Item& item, const CostFiles& files)
{
    Priced p;
    if (!item.missing.isEmpty()) {
        p.remark = item.missing;
    } else if (item.directPrice) {
        p.price = toYen(*item.directPrice);
        if (!p.price) {
            p.remark = outOfRange(item.priceCode, *item.directPrice);
        } else if (*p.price < 0) {
            p.price.reset();
            p.remark = QStringLiteral("単価がありません");
        }
    } else {
        const auto v = files.price(item.priceCode);
        if (v) {
            p.price = toYen(*v * item.priceFactor);
            if (!p.price)
                p.remark = outOfRange(item.priceCode, *v * item.priceFactor);
        } else {
            p.remark = files.pricesValid ? QStringLiteral("単価未登録(%1)").arg(item.priceCode)
                                         : QStringLiteral("単価ファイルが使えません");
        }
    }
    if (item.hasOutput) {
        std::optional<double> o = item.directOutput;
        if (!item.directOutput && !item.outputCode.isEmpty())
            o = files.output(item.outputCode);
        if (o && *o > 0.0 && std::isfinite(*o))
            p.output = *o;
    }
    return p;
}

// Amount of a quantity at a unit price; empty beyond the amount range.
std::optional<int32_t> amountOf(double roundedQty, int32_t price)
{
    return toYen(roundedQty * static_cast<double>(price));
}

// The lines of one group: quantities of equal items add up, in the order of first use; a new
// line of an item already listed under another specification (a drilling class that only a
// later anchor row drills) stands after the last line of that item, so the item's lines stay
// together.
class LineBook {
public:
    // A book holds a few dozen lines at most: the line is looked for in order, without
    // building a text key for every quantity added.
    void add(const Item& item, double qty)
    {
        auto after = lines_.end();
        for (auto l = lines_.begin(); l != lines_.end(); ++l) {
            if (l->item.sameLine(item)) {
                l->qty += qty;
                return;
            }
            if (l->item.name == item.name)
                after = l + 1;
        }
        lines_.insert(after, {item, qty});
    }

    struct Totals {
        int32_t cost = 0;
        float days = 0;
        int missing = 0;
    };

    // Prices every line, writes them into the group of the table and returns the totals.
    Totals finish(const CostFiles& files, bool daysOn, GaisanTable* table, int16_t group) const
    {
        Totals t;
        double sum = 0;
        bool costMissing = false;
        bool daysMissing = false;
        double days = 0;
        for (const Line& l : lines_) {
            const Priced p = priceItem(l.item, files);
            const double q = RoundQuantity(l.qty, decimalsOf(l.item.unit));
            GaisanRow row;
            row.Field1 = l.item.name;
            row.Field2 = l.item.spec;
            row.Field3 = l.item.unit;
            row.Field4 = static_cast<float>(q);
            row.Field7 = p.remark;
            std::optional<int32_t> amount;
            if (p.price) {
                row.Field5 = *p.price;
                amount = amountOf(q, *p.price);
                if (!amount)
                    row.Field7 = QStringLiteral("金額が上限を超えています");
            }
            if (amount) {
                row.Field6 = *amount;
                sum += *amount;
            } else {
                row.Field6 = kNoAmount;
                costMissing = true;
                ++t.missing;
            }
            if (!daysOn) {
                row.Field8 = kNoQuantity;
                row.Field9 = kNoQuantity;
            } else if (!l.item.hasOutput) {
                row.Field8 = kNoDays;
                row.Field9 = kNoDays;
            } else if (p.output) {
                row.Field8 = static_cast<float>(*p.output);
                const double d = q / *p.output;
                row.Field9 = static_cast<float>(d);
                days += d;
            } else {
                row.Field8 = kNoQuantity;
                row.Field9 = kNoQuantity;
                daysMissing = true;
                if (amount) {
                    row.Field7 = QStringLiteral("日当り施工量未登録(%1)").arg(l.item.outputCode);
                    ++t.missing;
                }
            }
            if (table)
                table->AddItem(group, row);
        }
        t.cost = (costMissing || sum > kMaxAmount) ? kNoAmount : static_cast<int32_t>(sum);
        t.days = !daysOn ? kNoQuantity : daysMissing ? kNoDays : static_cast<float>(days);
        return t;
    }

private:
    struct Line {
        Item item;
        double qty;
    };
    std::vector<Line> lines_;
};

// Cost and days of a set of items with their quantities (one anchor of a row, one group).
struct SubTotal {
    int32_t cost = 0;
    float days = 0;
};

SubTotal subTotal(const std::vector<std::pair<Item, double>>& items, double dayFactor, const CostFiles& files,
                  bool daysOn)
{
    double sum = 0;
    double days = 0;
    bool costMissing = false;
    bool daysMissing = false;
    for (const auto& [item, qty] : items) {
        const Priced p = priceItem(item, files);
        const double q = RoundQuantity(qty, decimalsOf(item.unit));
        const auto a = p.price ? amountOf(q, *p.price) : std::nullopt;
        if (a)
            sum += *a;
        else
            costMissing = true;
        if (item.hasOutput) {
            if (p.output)
                days += qty * dayFactor / *p.output;
            else
                daysMissing = true;
        }
    }
    SubTotal s;
    s.cost = (costMissing || sum > kMaxAmount) ? kNoAmount : static_cast<int32_t>(sum);
    s.days = !daysOn ? kNoQuantity : daysMissing ? kNoDays : static_cast<float>(days);
    return s;
}

// The per-anchor items of one anchor row, and its drilled length and grout volume.
struct AnchorItems {
    std::vector<std::pair<Item, double>> items;
    double drilled = 0;
    double grout = 0;
};

AnchorItems anchorItems(const GaisanAncRow& row, double modeTd, int tdChoice, int tube, bool factory, bool pedestal,
                        const CostFiles& files)
{
    AnchorItems out;
    auto put = [&out](Item i, double q) { out.items.emplace_back(std::move(i), q); };

    // Drilled length per drilling soil class (soil codes 2 to 10).
    double perClass[6] = {};
    for (int s = 2; s <= 10; ++s) {
        const double len = row.DrillLengths[s];
        if (len > 0.0)
            perClass[drillSoilClass(s)] += len;
    }
    double drilled = 0;
    for (int k = 1; k <= 5; ++k)
        drilled += perClass[k];
    const double anchorLength = std::max(0.0, double(row.FreeLength)) + std::max(0.0, double(row.BondLength));
    const int d = row.DrillDiameter;
    int bit = 0;
    for (int b : kDrillDiameters) {
        if (d > 0 && b >= d) {
            bit = b;
            break;
        }
    }
    const QString tubeText = tube == 2 ? QStringLiteral("二重管") : QStringLiteral("単管");

    // 1. Drilling by soil class.
    if (drilled > 0.0) {
        for (int k = 1; k <= 5; ++k) {
            if (perClass[k] <= 0.0)
                continue;
            Item i = work(QStringLiteral("削孔"),
                          tubeText + QStringLiteral(" φ") + QString::number(d) + QLatin1Char(' ') + kSoilClassNames[k - 1],
                          QStringLiteral("m"), code("A.DRILL.", tube, k) + QLatin1Char('.') + QString::number(bit),
                          code("A.DRILL.", tube, k));
            if (d <= 0)
                i = cannotPrice(i, QStringLiteral("削孔径がありません"));
            else if (bit == 0)
                i = cannotPrice(i, QStringLiteral("φ%1の削孔単価区分がありません").arg(d));
            put(i, perClass[k]);
        }
    } else if (anchorLength > 0.0) {
        put(cannotPrice(work(QStringLiteral("削孔"), tubeText + QStringLiteral(" φ") + QString::number(d),
                             QStringLiteral("m"), QString(), QString()),
                        QStringLiteral("土質別の削孔長がありません")),
            anchorLength);
    }
    out.drilled = drilled;

    // 2. Tendon supply: tendon length = free length + bond length + extra (tensioning) length.
    const double tendonLength = anchorLength + std::max(0.0, double(row.SurplusLength));
    const int kind = tendonKind(row.SteelCode);
    const int elements = row.SteelCount > 0 ? row.SteelCount : 1;
    {
        QString spec = kind ? kTendonKindNames[kind - 1] : QStringLiteral("鋼材コード%1").arg(row.SteelCode);
        if (row.SteelCount > 0)
            spec += QLatin1Char(' ') + QString::number(elements) + QStringLiteral("本");
        // PC strand by its diameter where the row tells it and the price file has its line
        // ("A.TENDON.1.15.2"); else, as a price file of an earlier version has it, one price
        // per strand and metre whatever the diameter.
        QString priceCode = code("A.TENDON.", kind);
        const QString diameter = kind == 1 ? strandDiameter(row.SteelCode, row.SteelSize1) : QString();
        if (!diameter.isEmpty() && files.price(priceCode + QLatin1Char('.') + diameter)) {
            priceCode += QLatin1Char('.') + diameter;
            spec = kTendonKindNames[0] + QStringLiteral(" φ") + diameter;
            if (row.SteelCount > 0)
                spec += QStringLiteral(" %1本").arg(elements);
        }
        Item i = material(QStringLiteral("アンカー鋼材"), spec, QStringLiteral("m"), priceCode, elements);
        if (!kind)
            i = cannotPrice(i, QStringLiteral("鋼材コード%1の単価区分がありません").arg(row.SteelCode));
        put(i, tendonLength);
    }

    // Design-load class of the row.
    const int choice = (tdChoice == 1) ? 1 : 0;
    const double td = row.Td[choice] > 0.0f ? double(row.Td[choice]) : modeTd;
    const int lc = loadClass(td);
    const QString noTd = QStringLiteral("設計アンカー力がありません");
    auto byLoad = [&](Item i) { return lc ? i : cannotPrice(i, noTd); };

    // 3. Fabrication, assembly and insertion by load class and drilling-length class.
    {
        const double lengthForClass = drilled > 0.0 ? drilled : anchorLength;
        const int c = lengthClass(lengthForClass);
        const QString a = factory ? QStringLiteral("F") : QStringLiteral("S");
        put(byLoad(work(QStringLiteral("鋼材加工・組立・挿入"),
                        (factory ? QStringLiteral("工場組立加工 ") : QStringLiteral("現場組立加工 ")) + loadText(lc)
                            + QLatin1Char(' ') + lengthText(c),
                        QStringLiteral("本"),
                        QStringLiteral("A.ASSY.") + a + QLatin1Char('.') + QString::number(lc) + QLatin1Char('.')
                            + QString::number(c),
                        code("A.ASSY.", lc))),
            1.0);
    }

    // 4. Grouting: V = π/4 · d² · Σ drilled length of class k · (1 + loss ratio of class k).
    if (drilled > 0.0) {
        double v = 0;
        bool lossMissing = false;
        for (int k = 1; k <= 5; ++k) {
            if (perClass[k] <= 0.0)
                continue;
            const auto loss = files.output(code("A.LOSS.", k));
            if (!loss)
                lossMissing = true;
            v += perClass[k] * (1.0 + loss.value_or(0.0));
        }
        const double dm = d / 1000.0;
        v *= angles::kPi / 4.0 * dm * dm;
        Item i = work(QStringLiteral("グラウト注入"), QStringLiteral("セメントミルク"), QStringLiteral("m3"),
                      QStringLiteral("A.GROUT"), QStringLiteral("A.GROUT"));
        if (d <= 0)
            i = cannotPrice(i, QStringLiteral("削孔径がありません"));
        else if (lossMissing)
            i = cannotPrice(i, QStringLiteral("ロス率未登録"));
        put(i, v);
        out.grout = v;
    } else if (anchorLength > 0.0) {
        put(cannotPrice(work(QStringLiteral("グラウト注入"), QStringLiteral("セメントミルク"), QStringLiteral("m3"),
                             QStringLiteral("A.GROUT"), QStringLiteral("A.GROUT")),
                        QStringLiteral("土質別の削孔長がありません")),
            0.0);
    }

    // 5. Anchor head (bearing plate, head, wedges or wedge-nut) by anchorage method.
    {
        const bool nut = row.AnchorageMethod == 1;
        Item i = material(QStringLiteral("アンカー頭部材"),
                          (nut ? QStringLiteral("くさびナット定着 ") : QStringLiteral("くさび定着 ")) + loadText(lc),
                          QStringLiteral("組"),
                          QStringLiteral("A.HEAD.") + (nut ? QLatin1Char('N') : QLatin1Char('W')) + QLatin1Char('.')
                              + QString::number(lc));
        if (row.AnchorageMethod != 0 && row.AnchorageMethod != 1)
            i = cannotPrice(i, QStringLiteral("定着方式%1の単価区分がありません").arg(row.AnchorageMethod));
        put(byLoad(i), 1.0);
    }
    // 6. Tensioning and locking; 7. head treatment (cap and corrosion protection).
    put(byLoad(work(QStringLiteral("緊張・定着"), loadText(lc), QStringLiteral("本"), code("A.TENSION.", lc),
                    code("A.TENSION.", lc))),
        1.0);
    put(byLoad(material(QStringLiteral("頭部処理"), loadText(lc), QStringLiteral("本"), code("A.HEADTREAT.", lc))), 1.0);
    // 8. Angle-adjusting pedestal.
    if (pedestal)
        put(byLoad(material(QStringLiteral("角度調整台座"), loadText(lc), QStringLiteral("基"), code("A.PEDESTAL.", lc))),
            1.0);
    return out;
}

QString sizeText(double wM, double hM) { return mm(wM) + QStringLiteral("×") + mm(hM); }

// Items of one reaction-body group, quantities per 10 m; `quantity` is the group's
// reaction-body quantity in the unit the result list names for its type, per 10 m: metres of
// frame beam (frames), m2 of plate (continuous plate) or pieces (blocks and products).
std::vector<std::pair<Item, double>> hanItems(const GaisanHanRow& g, double* quantity)
{
    std::vector<std::pair<Item, double>> items;
    auto put = [&items](Item i, double q) { items.emplace_back(std::move(i), q); };
    const int t = g.costType();
    const int cls = g.costClass();
    const int num = g.costNumber();
    const double n = std::max(0.0, double(g.anchorsPer10m()));
    const int rows = g.roundedRows() > 0 ? g.roundedRows() : static_cast<int>(std::nearbyint(g.groupRows()));
    const double b = g.verticalPitch();
    const double a = g.horizontalPitch() > 0.0f ? double(g.horizontalPitch()) : double(g.anchorSpacing());
    const double l1 = std::max(0.0, double(g.length1()));
    const double l2 = std::max(0.0, double(g.length2()));
    const double w = g.sectionWidth();
    const double h = g.sectionHeight();
    *quantity = 0;

    // Frames: covered slope length S = (m - 1)·b + upper + lower overhang; beams per 10 m:
    // m horizontal beams of 10 m and 10/a vertical beams of S.
    const double covered = std::max(0.0, (rows - 1) * std::max(0.0, b) + l1 + l2);
    const double beams = a > 0.0 ? 10.0 * rows + 10.0 * covered / a : 0.0;
    // Small beams: horizontal beams between two anchor rows at the small-beam spacing.
    const double sbSpacing = g.smallBeamSpacing();
    const double sbW = g.smallBeamWidth();
    const double sbH = g.smallBeamHeight();
    double sbLength = 0;
    if (sbSpacing > 0.0 && sbW > 0.0 && sbH > 0.0 && rows > 1 && b > 0.0) {
        const int between = std::max(0, static_cast<int>(std::ceil(b / sbSpacing - kLengthTolerance)) - 1);
        sbLength = 10.0 * (rows - 1) * between;
    }
    const QString noPitch = QStringLiteral("水平間隔がありません");

    switch (t) {
    case 1: {
        Item i = work(QStringLiteral("現場打コンクリートのり枠"), sizeText(w, h), QStringLiteral("m3"),
                      QStringLiteral("H.FRAME1"), QStringLiteral("H.FRAME1"));
        if (a <= 0.0)
            i = cannotPrice(i, noPitch);
        put(i, beams * std::max(0.0, w) * std::max(0.0, h));
        if (sbLength > 0.0)
            put(work(QStringLiteral("小梁(現場打コンクリート)"), sizeText(sbW, sbH), QStringLiteral("m3"),
                     QStringLiteral("H.FRAME1"), QStringLiteral("H.FRAME1")),
                sbLength * sbW * sbH);
        *quantity = beams + sbLength;
        break;
    }
    case 2: {
        const int c = cls >= 1 && cls <= 6 ? cls : 0;
        Item i = work(QStringLiteral("吹付のり枠"), sizeText(w, h), QStringLiteral("m"), code("H.FRAME2.", c),
                      code("H.FRAME2.", c));
        if (a <= 0.0)
            i = cannotPrice(i, noPitch);
        else if (!c)
            i = cannotPrice(i, QStringLiteral("断面の単価区分がありません"));
        put(i, beams);
        if (sbLength > 0.0) {
            const int sc = frameSectionClass(sbW * 1000.0, sbH * 1000.0);
            Item s = work(QStringLiteral("小梁(吹付のり枠)"), sizeText(sbW, sbH), QStringLiteral("m"),
                          code("H.FRAME2.", sc), code("H.FRAME2.", sc));
            if (!sc)
                s = cannotPrice(s, QStringLiteral("断面の単価区分がありません"));
            put(s, sbLength);
        }
        *quantity = beams + sbLength;
        break;
    }
    case 3:
    case 4: {
        // Blocks: one per anchor; the price per piece is the block face (vertical × horizontal
        // length) times the price per m2 of face.
        const QString c = t == 3 ? QStringLiteral("H.BLOCK3") : QStringLiteral("H.BLOCK4");
        Item i = work(t == 3 ? QStringLiteral("十字ブロック") : QStringLiteral("平板ブロック"),
                      vb::Format(l1, QStringLiteral("0.00")) + QStringLiteral("m×") + vb::Format(l2, QStringLiteral("0.00"))
                          + QLatin1Char('m'),
                      QStringLiteral("個"), c, c);
        i.priceFactor = l1 * l2;
        if (l1 <= 0.0 || l2 <= 0.0)
            i = cannotPrice(i, QStringLiteral("ブロックの寸法がありません"));
        put(i, n);
        *quantity = n;
        break;
    }
    case 5: {
        // Continuous plate: a cast-in-place beam along every anchor row.
        const double length = 10.0 * rows;
        put(work(QStringLiteral("連続板(現場打ち)"), sizeText(w, h), QStringLiteral("m3"), QStringLiteral("H.PLATE5"),
                 QStringLiteral("H.PLATE5")),
            length * std::max(0.0, w) * std::max(0.0, h));
        *quantity = length * std::max(0.0, w);
        break;
    }
    default: {
        // Pressure plates and other products: one per anchor.
        Item i = work(QStringLiteral("反力体(二次製品)"),
                      QStringLiteral("種別%1 区分%2 番号%3").arg(t).arg(cls).arg(num), QStringLiteral("基"),
                      QString(), QStringLiteral("H.PROD"));
        if (t < 6 || t > 24)
            i = cannotPrice(i, QStringLiteral("反力体の種別%1の単価区分がありません").arg(t));
        else if (cls < 0)
            i = cannotPrice(i, QStringLiteral("反力体の規格がありません"));
        else
            i.priceCode = QStringLiteral("H.P%1").arg(t);
        i.product = true;
        put(i, n);
        *quantity = n;
        break;
    }
    }

    // Slope protection of the face that the reaction body leaves uncovered, as the program
    // priced it (quantity, unit price and output of the row).
    if (g.protectionQuantity() != kNoQuantity && g.protectionQuantity() > 0.0f) {
        Item i;
        i.name = g.protectionName().isEmpty() ? QStringLiteral("のり面保護工") : g.protectionName();
        i.unit = QStringLiteral("m2");
        i.hasOutput = true;
        if (g.protectionUnitPrice() >= 0 && g.protectionAmount() != kNoAmount)
            i.directPrice = g.protectionUnitPrice();
        else
            i.missing = QStringLiteral("金額が上限を超えています");
        i.directOutput = g.protectionOutput() > 0.0f ? std::optional<double>(g.protectionOutput()) : std::nullopt;
        put(i, g.protectionQuantity());
    }
    return items;
}

// Products are priced from three values: base + (class - 1) × class step + (number - 1) ×
// number step. Resolved here so that the item carries one price.
void resolveProductPrice(Item& i, const CostFiles& files, int cls, int num)
{
    if (!i.product || !i.missing.isEmpty())
        return;
    const auto base = files.price(i.priceCode + QStringLiteral(".BASE"));
    const auto clsStep = files.price(i.priceCode + QStringLiteral(".CLASS"));
    const auto numStep = files.price(i.priceCode + QStringLiteral(".NUMBER"));
    if (!base || !clsStep || !numStep) {
        i.missing = files.pricesValid ? QStringLiteral("単価未登録(%1)").arg(i.priceCode) : QStringLiteral("単価ファイルが使えません");
        return;
    }
    i.directPrice = *base + std::max(0, cls - 1) * *clsStep + std::max(0, num - 1) * *numStep;
}

} // namespace

// ---------------------------------------------------------------------------------------------

std::optional<double> CostFiles::price(const QString& c) const
{
    return (pricesValid && prices) ? prices->value(c) : std::nullopt;
}

std::optional<double> CostFiles::output(const QString& c) const
{
    return (outputsValid && outputs) ? outputs->value(c) : std::nullopt;
}

namespace {

// The files found while a hold lives, by the names and the folder they were found for.
struct HeldCostFiles {
    int depth = 0;
    QHash<QString, CostFiles> files;
};

HeldCostFiles& heldCostFiles()
{
    static HeldCostFiles held;
    return held;
}

} // namespace

CostFilesHold::CostFilesHold() { ++heldCostFiles().depth; }

CostFilesHold::~CostFilesHold()
{
    HeldCostFiles& held = heldCostFiles();
    if (--held.depth == 0)
        held.files.clear();
}

CostFiles loadCostFiles(const GaisanSettings& settings, const QString& folder)
{
    HeldCostFiles& held = heldCostFiles();
    QString key;
    if (held.depth > 0) {
        key = settings.unitPriceFile() + QLatin1Char('\n') + settings.productivityFile() + QLatin1Char('\n') + folder;
        const auto found = held.files.constFind(key);
        if (found != held.files.constEnd())
            return found.value();
    }
    auto path = [&folder](const QString& name) {
        if (folder.isEmpty())
            return costFilePath(name);
        const QString p = costFilePath(name);
        return p.isEmpty() ? p : folder + name.trimmed();
    };
    CostFiles f;
    auto& cache = CostDataCache::instance();
    f.prices = cache.file(path(settings.unitPriceFile()));
    f.outputs = cache.file(path(settings.productivityFile()));
    f.pricesValid = f.prices->isValid(kKindUnitPrice);
    f.outputsValid = f.outputs->isValid(kKindProductivity);
    if (held.depth > 0)
        held.files.insert(key, f);
    return f;
}

int drillSoilClass(int soilCode)
{
    switch (soilCode) {
    case 2:
    case 3: return 1;
    case 4:
    case 5:
    case 6: return 2;
    case 7: return 3;
    case 8: return 4;
    case 9:
    case 10: return 5;
    default: return 0;
    }
}

int loadClass(double td)
{
    if (!(td > 0.0))
        return 0;
    const float t = static_cast<float>(td);
    if (t < 400.0f)
        return 1;
    if (t < 1300.0f)
        return 2;
    if (t < 2000.0f)
        return 3;
    return 4;
}

int lengthClass(double length)
{
    if (length <= 10.0 + kLengthTolerance)
        return 1;
    if (length <= 20.0 + kLengthTolerance)
        return 2;
    return 3;
}

QString strandDiameter(int steelCode, int steelSize1)
{
    switch (steelCode) {
    // Methods 1-3, 6-10, 14, 15, 19, 20 of PC strand: standard 1 φ12.7, standard 2 φ15.2.
    case 1: case 2: case 3: case 4: case 5: case 55: case 56: case 59: case 64: case 70: case 88: case 89:
        return steelSize1 == 1 ? QStringLiteral("12.7") : steelSize1 == 2 ? QStringLiteral("15.2") : QString();
    // Method 16: both standards φ15.2 (with and without restraint).
    case 71:
        return QStringLiteral("15.2");
    // Methods 4 and 5: small strand φ9.5.
    case 6: case 7:
        return QStringLiteral("9.5");
    default:
        return {};
    }
}

int tendonKind(int steelCode)
{
    switch (steelCode) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7:
    case 55: case 56: case 59: case 61: case 62: case 63: case 64:
    case 70: case 71: case 77: case 78: case 84: case 88: case 89:
        return 1;
    case 8: case 9: case 85: case 86:
        return 2;
    case 13: case 14: case 15: case 16:
        return 3;
    case 17:
        return 4;
    case 18:
        return 5;
    default:
        return 0;
    }
}

int frameSectionClass(double aMm, double bMm)
{
    const double a = std::nearbyint(aMm);
    const double b = std::nearbyint(bMm);
    if (!(a > 0.0) || !(b > 0.0))
        return 0;
    const double p = a * b;
    const double limits[] = {150, 200, 300, 400, 500, 600};
    for (int k = 0; k < 6; ++k)
        if (p <= limits[k] * limits[k])
            return k + 1;
    return 0;
}

// ---------------------------------------------------------------------------------------------

CostEstimator::CostEstimator(const GaisanSettings& settings, const GaisanMode& mode, const CostFiles& files)
    : settings_(settings), mode_(mode), files_(files)
{
}

int CostEstimator::anchorRowCount() const { return std::clamp<int>(mode_.anchorRowCount(), 0, kGaisanRowCount); }

int CostEstimator::hanRowCount() const
{
    // Reaction-body rows are filled only for a pattern of the automatic design.
    if (mode_.patternRun() != 1)
        return 0;
    return std::clamp<int>(mode_.hanRowCount(), 0, kGaisanRowCount);
}

bool CostEstimator::daysOn() const { return settings_.constructionDaysOn() == -1; }

void CostEstimator::anchorWork(const GaisanInput& input, GaisanResult& r, GaisanTable* table) const
{
    const int n = anchorRowCount();
    const int tube = settings_.drillingKind() == 1 ? 2 : 1;
    const bool factory = settings_.assemblyKind() == 1;
    const bool pedestal = settings_.pedestalOn() == -1;
    const bool days = daysOn();
    LineBook book;
    r.AnchorRowCosts.assign(static_cast<size_t>(n), 0);
    r.AnchorRowDays.assign(static_cast<size_t>(n), days ? 0.0f : kNoQuantity);
    double drilled = 0;
    double grout = 0;
    for (int i = 1; i <= n; ++i) {
        const GaisanAncRow& row = input.anc(i);
        const AnchorItems ai = anchorItems(row, mode_.td(), mode_.tdChoice(), tube, factory, pedestal, files_);
        const double per10 = std::max(0.0, double(row.AnchorsPer10m));
        const SubTotal s = subTotal(ai.items, per10, files_, days);
        r.AnchorRowCosts[static_cast<size_t>(i - 1)] = s.cost;
        r.AnchorRowDays[static_cast<size_t>(i - 1)] = s.days;
        if (per10 <= 0.0)
            continue;
        for (const auto& [item, q] : ai.items)
            book.add(item, q * per10);
        drilled += ai.drilled * per10;
        grout += ai.grout * per10;
    }

    // Relocation of the boring machine: one move per anchor row over the construction length
    // L, so m · 10 / L moves per 10 m.
    if (settings_.relocationOn() == -1) {
        const double len = settings_.relocationLength();
        Item i = work(QStringLiteral("ボーリングマシン移設"), QString(), QStringLiteral("回"), QStringLiteral("A.MOVE"),
                      QStringLiteral("A.MOVE"));
        if (isSet(len) && len > 0.0)
            book.add(i, n * 10.0 / len);
        else
            book.add(cannotPrice(i, QStringLiteral("移設工の施工延長がありません")), 0.0);
    }
    // Scaffolding: the section area of the scaffold under each row times 10 m (空m3).
    if (settings_.scaffoldOn() == -1) {
        double area = 0;
        bool missing = false;
        const double w = settings_.scaffoldWidth();
        const double h = settings_.scaffoldHeight();
        for (int i = 1; i <= n; ++i) {
            const double a = input.anc(i).ScaffoldArea;
            if (isSet(a) && a >= 0.0)
                area += a;
            else if (isSet(w) && isSet(h) && w > 0.0 && h > 0.0)
                area += w * h;
            else
                missing = true;
        }
        Item i = work(QStringLiteral("足場工"), QStringLiteral("のり面足場"), QStringLiteral("空m3"),
                      QStringLiteral("A.SCAFFOLD"), QStringLiteral("A.SCAFFOLD"));
        if (missing)
            i = cannotPrice(i, QStringLiteral("足場の面積がありません"));
        book.add(i, 10.0 * area);
    }

    const auto t = book.finish(files_, days, table, GaisanTable::kGroupAnchor);
    r.AnchorCost = t.cost;
    r.AnchorDays = t.days;
    r.MissingCount = static_cast<int16_t>(std::min(t.missing, 32767));
    r.DrillLength = static_cast<float>(drilled);
    r.GroutVolume = static_cast<float>(grout);
}

void CostEstimator::hanWork(const GaisanInput& input, GaisanResult& r, GaisanTable* table) const
{
    const int n = hanRowCount();
    const bool days = daysOn();
    LineBook book;
    r.HanGroupCosts.assign(static_cast<size_t>(n), 0);
    r.HanGroupDays.assign(static_cast<size_t>(n), days ? 0.0f : kNoQuantity);
    double quantity = 0;
    for (int g = 1; g <= n; ++g) {
        const GaisanHanRow& row = input.han(g);
        double q = 0;
        auto items = hanItems(row, &q);
        for (auto& [item, qty] : items)
            resolveProductPrice(item, files_, row.costClass(), row.costNumber());
        const SubTotal s = subTotal(items, 1.0, files_, days);
        r.HanGroupCosts[static_cast<size_t>(g - 1)] = s.cost;
        r.HanGroupDays[static_cast<size_t>(g - 1)] = s.days;
        for (const auto& [item, qty] : items)
            book.add(item, qty);
        quantity += q;
    }
    const auto t = book.finish(files_, days, table, GaisanTable::kGroupHan);
    r.HanCost = t.cost;
    r.HanDays = t.days;
    r.HanQuantity = static_cast<float>(RoundQuantity(quantity, 2));
    r.MissingCount = static_cast<int16_t>(std::min(t.missing, 32767));
}

void CostEstimator::maintenance(const GaisanInput& input, GaisanResult& r, GaisanTable* table) const
{
    const int n = anchorRowCount();
    double anchors = 0;
    for (int i = 1; i <= n; ++i)
        anchors += std::max(0.0, double(input.anc(i).AnchorsPer10m));

    const int period = settings_.maintenanceSetting();
    // The designed specification's own maintenance values when it has them, else those of
    // the productivity file.
    std::optional<double> interval;
    std::optional<double> share;
    if (mode_.inspectionInterval() > 0) {
        interval = double(mode_.inspectionInterval());
        if (mode_.liftOffShare() >= 0)
            share = double(mode_.liftOffShare());
        else
            share = files_.output(QStringLiteral("M.SHARE"));
    } else {
        interval = files_.output(QStringLiteral("M.INTERVAL"));
        share = files_.output(QStringLiteral("M.SHARE"));
    }
    const auto capLife = files_.output(QStringLiteral("M.CAPLIFE"));

    Item inspect = material(QStringLiteral("定期点検"), QString(), QStringLiteral("本・回"), QStringLiteral("M.INSPECT"));
    Item liftOff = material(QStringLiteral("リフトオフ試験"), QString(), QStringLiteral("本・回"), QStringLiteral("M.LIFTOFF"));
    Item cap = material(QStringLiteral("頭部キャップ交換"), QString(), QStringLiteral("個・回"), QStringLiteral("M.CAP"));
    double inspections = 0;
    double caps = 0;
    double shareRatio = 0;
    if (period <= 0) {
        const QString why = QStringLiteral("供用期間がありません");
        inspect = cannotPrice(inspect, why);
        liftOff = cannotPrice(liftOff, why);
        cap = cannotPrice(cap, why);
    } else {
        if (interval && *interval > 0.0) {
            inspections = std::floor(period / *interval + kLengthTolerance);
            inspect.spec = QStringLiteral("供用%1年 %2年毎 %3回")
                               .arg(period)
                               .arg(vb::CStr(*interval))
                               .arg(vb::CStr(inspections));
        } else {
            inspect = cannotPrice(inspect, QStringLiteral("点検間隔未登録"));
            liftOff = cannotPrice(liftOff, QStringLiteral("点検間隔未登録"));
        }
        if (share && *share >= 0.0) {
            shareRatio = *share / 100.0;
            liftOff.spec = QStringLiteral("点検毎 %1%").arg(vb::CStr(*share));
        } else {
            liftOff = cannotPrice(liftOff, QStringLiteral("試験割合未登録"));
        }
        if (capLife && *capLife > 0.0) {
            caps = std::floor(period / *capLife + kLengthTolerance);
            cap.spec = QStringLiteral("%1年毎 %2回").arg(vb::CStr(*capLife)).arg(vb::CStr(caps));
        } else {
            cap = cannotPrice(cap, QStringLiteral("キャップ交換周期未登録"));
        }
    }
    const std::vector<std::pair<Item, double>> perAnchor = {
        {inspect, inspections},
        {liftOff, inspections * shareRatio},
        {cap, caps},
    };
    // One anchor, without rounding its quantities (a share of a test is not a shown quantity).
    double one = 0;
    bool oneMissing = false;
    for (const auto& [item, q] : perAnchor) {
        const Priced p = priceItem(item, files_);
        if (p.price)
            one += q * *p.price;
        else
            oneMissing = true;
    }
    const auto oneYen = oneMissing ? std::nullopt : toYen(one);
    r.MaintGroupValues.assign(static_cast<size_t>(std::clamp<int>(mode_.hanRowCount(), 0, kGaisanRowCount)),
                              oneYen ? *oneYen : kNoAmount);

    LineBook book;
    for (const auto& [item, q] : perAnchor)
        book.add(item, q * anchors);
    const auto t = book.finish(files_, false, table, GaisanTable::kGroupMaintenance);
    r.MaintCost = t.cost;
    r.MissingCount = static_cast<int16_t>(std::min(t.missing, 32767));
}

namespace {

// A material table quantity that cannot be computed (shown "－" with the reason).
constexpr double kCannotCompute = -2.0;

// The cost-table steel codes of the RSI tendons (re-injection anchors), standards 0 and 1.
bool isRsiTendon(int16_t steelCode) { return steelCode == 77 || steelCode == 78; }

// Injection holes of one RSI anchor: one per hole spacing over the bond length La, the last
// part spacing counting as a whole one; -1 without a bond length.
double injectionHoles(const GaisanAncRow& row, int16_t rsiHoleType)
{
    if (!(row.BondLength > 0.0f))
        return -1.0;
    const double spacing = rsiHoleType == 0 ? 1.0 : 0.5;
    return std::ceil(double(row.BondLength) / spacing - 1e-6);
}

} // namespace

QtyTables::TableListPtr CostEstimator::materialTables(const GaisanInput& input, int16_t rsiHoleType) const
{
    auto list = std::make_shared<QtyTables::TableList>();
    list->SakukouType = settings_.drillingKind() == 1 ? 1 : 0;
    const bool pedestal = settings_.pedestalOn() == -1;
    // Cement per m³ of grout; a file without it (or an unusable file) leaves the cement of
    // every anchor not computed, said on its line.
    const std::optional<double> cement = files_.output(QStringLiteral("A.CEMENT"));
    const QString noCement = !files_.outputsValid ? QStringLiteral("歩掛ファイルが使えないため計算できません")
                             : !cement          ? QStringLiteral("セメント量(A.CEMENT)が未登録のため計算できません")
                                                : QString();
    const int n = anchorRowCount();
    for (int i = 1; i <= n; ++i) {
        const GaisanAncRow& row = input.anc(i);
        auto table = list->Add();
        const int kind = tendonKind(row.SteelCode);
        // The lengths of the row are Singles: each stands for its seven digits (the length the
        // program wrote), and the sums are taken as their texts show them, so that 3.6 + 11.1 m
        // is 14.7 m as on the sheets, not 14.7000003.
        const double anchorLength = decimalround::Round15(std::max(0.0, decimalround::SingleValue(row.FreeLength))
                                                          + std::max(0.0, decimalround::SingleValue(row.BondLength)));
        const double tendonLength =
            decimalround::Round15(anchorLength + std::max(0.0, decimalround::SingleValue(row.SurplusLength)));
        auto add = [&table](const QString& kindText, const QString& detail, const QString& unit, double qty,
                            const QString& remark = {}) {
            auto r = table->AddRow();
            r->Syubetu = kindText;
            r->Saibetu = detail;
            r->Tani = unit;
            r->Bikou = remark;
            if (qty == kCannotCompute) {
                r->Suuryou = QtyTables::kNoQuantity;
                r->SuuryouText = QStringLiteral("－");
            } else if (qty < 0.0) {
                r->Suuryou = QtyTables::kNotUsed;
                r->SuuryouText = QStringLiteral("－");
            } else {
                r->Suuryou = RoundQuantity(qty, 3);
                r->SuuryouText = vb::Format(r->Suuryou, QStringLiteral("0.000"));
            }
        };
        const QString kindName = kind ? kTendonKindNames[kind - 1] : QString();
        add(QStringLiteral("アンカー鋼材"), kindName, QStringLiteral("m"), tendonLength, QStringLiteral("テンドン長"));
        const bool strands = (kind == 1 || kind == 4) && row.SteelCount > 0;
        add(QStringLiteral("より線"), strands ? QString::number(row.SteelCount) + QStringLiteral("本") : QString(),
            QStringLiteral("m"), strands ? tendonLength * row.SteelCount : -1.0);
        add(QStringLiteral("アンカーヘッド"),
            row.AnchorageMethod == 1 ? QStringLiteral("くさびナット定着") : QStringLiteral("くさび定着"),
            QStringLiteral("組"), 1.0);
        add(QStringLiteral("支圧板"),
            row.PlateWidth > 0.0f ? QStringLiteral("□") + mm(row.PlateWidth) + QStringLiteral("×t") + mm(row.PlateThickness)
                                  : QString(),
            QStringLiteral("枚"), row.PlateWidth > 0.0f ? 1.0 : -1.0);
        // The grout fills the drilled hole: its theoretical volume is π/4 · d² · D, D the
        // drilled length of the row (the reaction body and the ground not drilled above the
        // hole hold none).
        double drilled = 0;
        for (int s = 2; s <= 10; ++s)
            drilled += std::max(0.0, decimalround::SingleValue(row.DrillLengths[s]));
        drilled = decimalround::Round15(drilled);
        const double dm = row.DrillDiameter / 1000.0;
        const double theory = angles::kPi / 4.0 * dm * dm * drilled;
        if (!noCement.isEmpty())
            add(QStringLiteral("グラウト材(セメント)"), QString(), QStringLiteral("kg"), kCannotCompute, noCement);
        else if (dm <= 0.0 || drilled <= 0.0)
            add(QStringLiteral("グラウト材(セメント)"), QString(), QStringLiteral("kg"), kCannotCompute,
                dm <= 0.0 ? QStringLiteral("削孔径がないため計算できません")
                          : QStringLiteral("削孔長がないため計算できません"));
        else
            add(QStringLiteral("グラウト材(セメント)"), QString(), QStringLiteral("kg"), theory * *cement,
                QStringLiteral("ロスを含まず"));
        add(QStringLiteral("頭部キャップ"), QString(), QStringLiteral("個"), 1.0);
        add(QStringLiteral("角度調整台座"), QString(), QStringLiteral("基"), pedestal ? 1.0 : -1.0);
        add(QStringLiteral("延長キット"), QString(), QStringLiteral("組"), row.ExtensionKits > 0 ? row.ExtensionKits : -1.0);
        auto r = table->AddRow();
        r->Syubetu = QStringLiteral("鋼材種別");
        r->Saibetu = kindName;
        r->Suuryou = QtyTables::kKeepText;
        r->SuuryouText = QStringLiteral("一式");
        const bool rsi = isRsiTendon(row.SteelCode);
        add(QStringLiteral("注入孔"),
            rsi ? (rsiHoleType == 0 ? QStringLiteral("Aタイプ（100cm)") : QStringLiteral("Bタイプ（50cm)")) : QString(),
            QStringLiteral("箇所"), rsi ? injectionHoles(row, rsiHoleType) : -1.0);
    }
    return list;
}

} // namespace Ostrel16
