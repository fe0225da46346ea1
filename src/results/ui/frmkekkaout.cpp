#include "results/ui/frmkekkaout.h"

#include "platform/angles.h"
#include "platform/widgets/japaneseui.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"
#include "records/kekkarecord.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace resultsui {

namespace {

// The status texts: dark red, bold.
const QColor kStatusColor(192, 0, 0);
constexpr double kStatusPoints = 9.75;
// The width of one case column of the anchor dialog and of the reaction-body dialog's lower
// cases, in pixels.
constexpr int kCaseWidth = 230;
constexpr int kCaseGap = 16;
// The width of the texts across a whole dialog.
constexpr int kFullWidth = 3 * kCaseWidth + 2 * kCaseGap;

// ---- drawings ---------------------------------------------------------------------------------

const QColor kGround(222, 206, 170);
const QColor kSlip(0, 90, 200);
const QColor kAnchor(60, 60, 60);
const QColor kBody(150, 150, 150);
const QColor kFault(220, 0, 0);

QFont smallFont()
{
    QFont f;
    f.setPointSizeF(8);
    return f;
}

// A cross marking what fails.
void cross(QPainter& g, QPointF c, double r = 7)
{
    g.save();
    g.setPen(QPen(kFault, 2.5));
    g.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    g.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    g.restore();
}

// A dimension line with arrows at both ends and a label beside its middle.
void dimension(QPainter& g, QPointF a, QPointF b, const QString& label, QPointF labelOffset, const QColor& color)
{
    g.save();
    g.setPen(QPen(color, 1));
    g.drawLine(a, b);
    const double dir = std::atan2(b.y() - a.y(), b.x() - a.x());
    for (const auto& [end, d] : {std::pair{a, dir}, std::pair{b, dir + angles::kPi}}) {
        g.drawLine(end, end + QPointF(6 * std::cos(d + 0.45), 6 * std::sin(d + 0.45)));
        g.drawLine(end, end + QPointF(6 * std::cos(d - 0.45), 6 * std::sin(d - 0.45)));
    }
    g.setFont(smallFont());
    g.drawText((a + b) / 2 + labelOffset, label);
    g.restore();
}

// The ground of a slope: level ground at the foot (left), the slope face rising to the crest,
// level ground behind it. Returns the foot and the crest.
std::pair<QPointF, QPointF> slopeGround(QPainter& g, QSizeF s)
{
    const QPointF foot(s.width() * 0.18, s.height() * 0.88);
    const QPointF crest(s.width() * 0.62, s.height() * 0.18);
    QPainterPath ground;
    ground.moveTo(0, foot.y());
    ground.lineTo(foot);
    ground.lineTo(crest);
    ground.lineTo(s.width(), crest.y());
    ground.lineTo(s.width(), s.height());
    ground.lineTo(0, s.height());
    ground.closeSubpath();
    g.fillPath(ground, kGround);
    g.setPen(QPen(Qt::black, 1.5));
    g.drawLine(QPointF(0, foot.y()), foot);
    g.drawLine(foot, crest);
    g.drawLine(crest, QPointF(s.width(), crest.y()));
    return {foot, crest};
}

// The slip surface: an arc from below the foot to behind the crest.
QPainterPath slipSurface(QSizeF s, QPointF foot, QPointF crest)
{
    QPainterPath p(QPointF(foot.x() - s.width() * 0.04, foot.y()));
    p.cubicTo(QPointF(foot.x() + s.width() * 0.25, s.height() * 1.02), QPointF(crest.x() + s.width() * 0.2, s.height() * 0.7),
              QPointF(crest.x() + s.width() * 0.22, crest.y()));
    return p;
}

QPointF along(QPointF a, QPointF b, double t) { return a + (b - a) * t; }

// An anchor from its head into the hill, at 30 degrees below the horizontal, of the given
// length.
QLineF anchorLine(QPointF head, double length)
{
    const double a = 30.0 * angles::kPi / 180.0;
    return QLineF(head, head + QPointF(length * std::cos(a), length * std::sin(a)));
}

// The anchor with its head plate; the last `bond` part of it drawn thick (the anchor body).
void drawAnchor(QPainter& g, const QLineF& l, double bond)
{
    g.save();
    g.setPen(QPen(kAnchor, 1.5));
    g.drawLine(l);
    if (bond > 0) {
        g.setPen(QPen(kAnchor, 5, Qt::SolidLine, Qt::FlatCap));
        g.drawLine(QLineF(l.pointAt(1 - bond), l.p2()));
    }
    // The head plate on the slope face.
    g.setPen(QPen(kBody, 4, Qt::SolidLine, Qt::FlatCap));
    const QLineF face(l.p1() + QPointF(-4, 5), l.p1() + QPointF(4, -5));
    g.drawLine(face);
    g.restore();
}

void pictureNotPlaceable1(QPainter& g, QSizeF s)
{
    const auto [foot, crest] = slopeGround(g, s);
    g.setPen(QPen(kSlip, 1.5, Qt::DashLine));
    g.drawPath(slipSurface(s, foot, crest));
    // The anchor stops short of the slip surface.
    const QLineF a = anchorLine(along(foot, crest, 0.55), s.width() * 0.16);
    drawAnchor(g, a, 0.4);
    cross(g, a.p2() + QPointF(10, 2));
    g.setFont(smallFont());
    g.setPen(kSlip);
    g.drawText(QPointF(s.width() * 0.66, s.height() * 0.92), QStringLiteral("すべり面"));
}

void pictureNotPlaceable2(QPainter& g, QSizeF s)
{
    const auto [foot, crest] = slopeGround(g, s);
    g.setPen(QPen(kSlip, 1.5, Qt::DashLine));
    g.drawPath(slipSurface(s, foot, crest));
    // A short slope range on the face, too short for its rows.
    const QPointF r0 = along(foot, crest, 0.42);
    const QPointF r1 = along(foot, crest, 0.58);
    g.setPen(QPen(QColor(0, 140, 0), 4, Qt::SolidLine, Qt::FlatCap));
    g.drawLine(r0, r1);
    dimension(g, r0 + QPointF(-14, -10), r1 + QPointF(-14, -10), QStringLiteral("範囲"), QPointF(-34, -4), QColor(0, 120, 0));
    cross(g, along(r0, r1, 0.5) + QPointF(24, 10));
}

void pictureNoTendon(QPainter& g, QSizeF s)
{
    // A tendon in section: strands in a circle, and the design force larger than any tendon
    // takes.
    const QPointF c(s.width() * 0.3, s.height() * 0.5);
    const double r = s.height() * 0.3;
    g.setPen(QPen(Qt::black, 1.2));
    g.setBrush(QColor(240, 240, 240));
    g.drawEllipse(c, r, r);
    g.setBrush(QColor(120, 120, 120));
    for (int k = 0; k < 7; ++k) {
        const QPointF p = k == 0 ? c : c + QPointF(r * 0.55 * std::cos(k * angles::kPi / 3), r * 0.55 * std::sin(k * angles::kPi / 3));
        g.drawEllipse(p, r * 0.2, r * 0.2);
    }
    g.setBrush(Qt::NoBrush);
    // The force arrow.
    const QPointF a(c.x() + r + 10, c.y());
    const QPointF b(s.width() * 0.92, c.y());
    g.setPen(QPen(kFault, 3));
    g.drawLine(a, b);
    g.drawLine(b, b + QPointF(-9, -6));
    g.drawLine(b, b + QPointF(-9, 6));
    g.setFont(smallFont());
    g.setPen(Qt::black);
    g.drawText(QPointF((a.x() + b.x()) / 2 - 8, c.y() - 10), QStringLiteral("Td"));
    cross(g, QPointF(c.x(), c.y() + r + 12), 6);
}

void pictureLaOutOfRange(QPainter& g, QSizeF s)
{
    const auto [foot, crest] = slopeGround(g, s);
    g.setPen(QPen(kSlip, 1.5, Qt::DashLine));
    g.drawPath(slipSurface(s, foot, crest));
    const QLineF a = anchorLine(along(foot, crest, 0.6), s.width() * 0.45);
    drawAnchor(g, a, 0.55);
    // The bond length against its limit.
    const QPointF off(std::sin(30.0 * angles::kPi / 180.0) * 12, -std::cos(30.0 * angles::kPi / 180.0) * 12);
    dimension(g, a.pointAt(0.45) + off, a.p2() + off, QStringLiteral("La"), QPointF(-6, -6), Qt::black);
    cross(g, a.p2() + QPointF(6, -12), 6);
}

// A slope face drawn straight along the picture with a slope range on it, for the reaction
// bodies.
std::pair<QPointF, QPointF> faceWithRange(QPainter& g, QSizeF s, double from, double to)
{
    const auto [foot, crest] = slopeGround(g, s);
    const QPointF r0 = along(foot, crest, from);
    const QPointF r1 = along(foot, crest, to);
    g.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::FlatCap));
    g.drawLine(r0, r1);
    return {r0, r1};
}

// A reaction body on the face: a plate of the given length along the face centred on `c`.
void bodyOnFace(QPainter& g, QPointF c, QPointF dir, double length, const QColor& color)
{
    const QPointF half = dir * (length / 2);
    const QPointF up(dir.y(), -dir.x());
    QPolygonF plate({c - half, c + half, c + half + up * 6, c - half + up * 6});
    g.save();
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(color);
    g.drawPolygon(plate);
    g.restore();
}

QPointF unit(QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double l = std::hypot(d.x(), d.y());
    return l > 0 ? d / l : QPointF(1, 0);
}

void pictureNoOverhang(QPainter& g, QSizeF s)
{
    const auto [r0, r1] = faceWithRange(g, s, 0.2, 0.8);
    const QPointF dir = unit(r0, r1);
    // The upper body reaches beyond the upper end of the range.
    bodyOnFace(g, along(r0, r1, 0.3), dir, 34, kBody);
    bodyOnFace(g, along(r0, r1, 0.95), dir, 34, QColor(235, 150, 150));
    drawAnchor(g, anchorLine(along(r0, r1, 0.3), s.width() * 0.3), 0.4);
    drawAnchor(g, anchorLine(along(r0, r1, 0.95), s.width() * 0.3), 0.4);
    cross(g, r1 + QPointF(-4, -16), 6);
}

void pictureNoPlaceableSpec(QPainter& g, QSizeF s)
{
    // Seen on the slope face: anchors at their horizontal spacing, bodies wider than it.
    g.fillRect(QRectF(QPointF(0, 0), s), kGround);
    const double y = s.height() * 0.48;
    const double x0 = s.width() * 0.3;
    const double x1 = s.width() * 0.7;
    const double half = (x1 - x0) * 0.65;
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(190, 190, 190, 200));
    for (double x : {x0, x1})
        g.drawRect(QRectF(x - half, y - half * 0.7, 2 * half, 1.4 * half));
    g.setBrush(kAnchor);
    for (double x : {x0, x1})
        g.drawEllipse(QPointF(x, y), 4, 4);
    g.setBrush(Qt::NoBrush);
    dimension(g, QPointF(x0, s.height() * 0.9), QPointF(x1, s.height() * 0.9), QStringLiteral("間隔"), QPointF(-12, -4),
              Qt::black);
    cross(g, QPointF((x0 + x1) / 2, y), 7);
}

void pictureAngleOut(QPainter& g, QSizeF s)
{
    const auto [r0, r1] = faceWithRange(g, s, 0.25, 0.75);
    const QPointF dir = unit(r0, r1);
    const QPointF c = along(r0, r1, 0.5);
    bodyOnFace(g, c, dir, 40, kBody);
    // The normal of the face and the anchor, with the angle between them.
    const QPointF normal(-dir.y(), dir.x());
    g.setPen(QPen(Qt::black, 1, Qt::DashLine));
    g.drawLine(c, c + normal * (s.width() * 0.35));
    const double a = 5.0 * angles::kPi / 180.0;
    const QLineF anchor(c, c + QPointF(std::cos(a), std::sin(a)) * (s.width() * 0.35));
    drawAnchor(g, anchor, 0.35);
    g.setPen(QPen(kFault, 1.2));
    const double n = std::atan2(normal.y(), normal.x()) * 180 / angles::kPi;
    const double r = 26;
    g.drawArc(QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)), static_cast<int>(-n * 16),
              static_cast<int>((n - a * 180 / angles::kPi) * 16));
    g.setFont(smallFont());
    g.setPen(Qt::black);
    g.drawText(c + QPointF(r + 2, r * 0.55), QStringLiteral("δ"));
    cross(g, anchor.p2() + QPointF(-8, 14), 6);
}

// ---- the parts of the dialogs ------------------------------------------------------------------

// The fraction Po = Pr / (cosβ+sinβ・tanφ), drawn with the numerator over the denominator.
class FormulaWidget : public QWidget {
public:
    explicit FormulaWidget(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Formula"));
        setAccessibleName(QStringLiteral("Po = Pr / (cosβ+sinβ・tanφ)"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    static QString left() { return QStringLiteral("Po = "); }
    static QString numerator() { return QStringLiteral("Pr"); }
    static QString denominator() { return QStringLiteral("cosβ+sinβ・tanφ"); }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        const int w = fm.horizontalAdvance(left()) + std::max(fm.horizontalAdvance(numerator()),
                                                              fm.horizontalAdvance(denominator())) + 8;
        return {w, 2 * fm.height() + 6};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        g.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics fm(font());
        const int lineY = fm.height() + 3;
        const int x0 = fm.horizontalAdvance(left());
        const int fracW = std::max(fm.horizontalAdvance(numerator()), fm.horizontalAdvance(denominator())) + 4;
        g.drawText(QPointF(0, lineY + fm.ascent() / 2 - 1), left());
        g.drawText(QPointF(x0 + (fracW - fm.horizontalAdvance(numerator())) / 2.0, lineY - 3 - fm.descent()), numerator());
        g.drawLine(QPointF(x0, lineY), QPointF(x0 + fracW, lineY));
        g.drawText(QPointF(x0 + (fracW - fm.horizontalAdvance(denominator())) / 2.0, lineY + 3 + fm.ascent()),
                   denominator());
    }
};

// A text broken into lines at a width of its own: it asks for that width and for the height
// its lines take there.
class WrappedLabel : public QLabel {
public:
    WrappedLabel(const QString& text, int width, QWidget* parent) : QLabel(text, parent), width_(width)
    {
        setWordWrap(true);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    }
    QSize sizeHint() const override { return {width_, heightForWidth(width_)}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int width_;
};

QLabel* textLabel(QWidget* parent, const QString& name, const QString& text, int width = kCaseWidth)
{
    auto* l = new WrappedLabel(text, width, parent);
    l->setObjectName(name);
    return l;
}

// The line of a case: its number and its status text in brackets.
QHBoxLayout* caseHeading(QWidget* parent, int number, const QString& status)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    auto* n = new QLabel(QStringLiteral("%1.").arg(number), parent);
    n->setObjectName(QStringLiteral("Number%1").arg(number));
    auto* s = new QLabel(QLatin1Char('[') + status + QLatin1Char(']'), parent);
    s->setObjectName(QStringLiteral("Status%1").arg(number));
    QFont f = s->font();
    f.setFamilies(QStringList{QStringLiteral("ＭＳ Ｐゴシック")} + jpui::fontFamilies());
    f.setPointSizeF(kStatusPoints);
    f.setBold(true);
    s->setFont(f);
    QPalette p = s->palette();
    p.setColor(QPalette::WindowText, kStatusColor);
    s->setPalette(p);
    row->addWidget(n);
    row->addWidget(s);
    row->addStretch();
    return row;
}

QLabel* pictureLabel(QWidget* parent, int number, StatusPicture picture)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("Picture%1").arg(number));
    l->setPixmap(StatusPicturePixmap(picture));
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    return l;
}

// A case of a column: its heading, its explanations and its picture (when it has one).
QWidget* caseColumn(QWidget* parent, int number, const QString& status, const QStringList& texts,
                    std::optional<StatusPicture> picture)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("Case%1").arg(number));
    w->setFixedWidth(kCaseWidth);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(caseHeading(w, number, status));
    int k = 1;
    for (const QString& t : texts)
        v->addWidget(textLabel(w, QStringLiteral("Explain%1_%2").arg(number).arg(k++), t));
    v->addStretch();
    if (picture)
        v->addWidget(pictureLabel(w, number, *picture));
    return w;
}

QFrame* framedBox(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("Frame1"));
    box->setFrameShape(QFrame::Box);
    return box;
}

std::unique_ptr<QDialog> newDialog(QWidget* owner, const char* name, const QString& caption)
{
    auto dialog = std::make_unique<QDialog>(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                                       | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(caption);
    return dialog;
}

void addCloseButton(QDialog* dialog, QVBoxLayout* layout)
{
    auto* close = new QPushButton(QStringLiteral("閉じる"), dialog);
    close->setObjectName(QStringLiteral("OKButton"));
    close->setDefault(true);
    close->setMinimumWidth(90);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
}

// The check items of the cast-in-place products (columns 3 to 8 of the table).
SpreadGrid* checkItemTable(QWidget* parent)
{
    auto* grid = new SpreadGrid(parent);
    grid->setObjectName(QStringLiteral("Sprd"));
    CommonControl::SetSpreadStyle(*grid);
    grid->setMaxCols(8);
    grid->setMaxRows(4);
    grid->setColHeadersShown(false);
    grid->setRowHeadersShown(false);
    grid->setCellType(-1, -1, spread::TypeStaticText);
    grid->setLock(-1, -1, true);
    grid->setHAlign(-1, -1, spread::HAlignCenter);
    grid->setVAlign(-1, -1, spread::VAlignCenter);
    grid->setAllowBlockSelection(false);
    const QString crlf = QStringLiteral("\r\n");
    const QStringList stress = {QStringLiteral("圧縮応力"), QStringLiteral("せん断") + crlf + QStringLiteral("応力"),
                                QStringLiteral("付着応力"), QStringLiteral("引張応力") + crlf + QStringLiteral("（鉄筋）")};
    const QStringList limit = {QStringLiteral("釣合い") + crlf + QStringLiteral("鉄筋比"),
                               QStringLiteral("曲げの") + crlf + QStringLiteral("安全性"),
                               QStringLiteral("斜め") + crlf + QStringLiteral("圧縮破壊"),
                               QStringLiteral("せん断の") + crlf + QStringLiteral("安全性"),
                               QStringLiteral("曲げ") + crlf + QStringLiteral("ひび割れ"),
                               QStringLiteral("せん断") + crlf + QStringLiteral("ひび割れ")};
    grid->setText(2, 1, QStringLiteral("限界状態設計法"));
    for (int c = 0; c < limit.size(); ++c)
        grid->setText(3 + c, 1, limit[c]);
    grid->setText(1, 3, QStringLiteral("十字ブロック"));
    for (int row = 2; row <= 4; ++row) {
        grid->setText(2, row, QStringLiteral("許容応力度法"));
        for (int c = 0; c < stress.size(); ++c)
            grid->setText(3 + c, row, stress[c]);
    }
    // Written at load, with a single line feed.
    grid->setText(1, 1, QStringLiteral("現場打ちコンクリート枠\n吹付枠"));
    grid->setText(1, 4, QStringLiteral("平板ブロック\n連続板"));
    grid->setSpan(0, 0, 2, 1);

    // Texts of two lines are shown as two lines, never cut short.
    grid->setWordWrap(true);
    grid->setTextElideMode(Qt::ElideNone);
    grid->setColWidth(1, 25);
    grid->setColWidth(2, 16.5);
    for (int c = 3; c <= 8; ++c)
        grid->setColWidth(c, 10.5);
    for (int row = 1; row <= 4; ++row)
        grid->setRowHeight(row, 31);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFixedSize(grid->contentSize(4));
    return grid;
}

void showOnce(QPointer<QDialog>& open, std::unique_ptr<QDialog> (*make)(QWidget*), QWidget* owner)
{
    if (open) {
        open->raise();
        open->activateWindow();
        return;
    }
    std::unique_ptr<QDialog> dialog = make(owner);
    dialog->adjustSize();
    dialog->setFixedSize(dialog->sizeHint());
    QWidget* frame = owner ? owner->window() : nullptr;
    tablekit::placeOver(dialog.get(), frame ? toWindowRect(frame->frameGeometry()) : WindowRect{});
    open = dialog.get();
    dialog->exec();
}

} // namespace

QPixmap StatusPicturePixmap(StatusPicture picture, QSize size)
{
    QPixmap p(size);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QSizeF s(size);
    switch (picture) {
    case StatusPicture::NotPlaceable1: pictureNotPlaceable1(g, s); break;
    case StatusPicture::NotPlaceable2: pictureNotPlaceable2(g, s); break;
    case StatusPicture::NoTendon: pictureNoTendon(g, s); break;
    case StatusPicture::LaOutOfRange: pictureLaOutOfRange(g, s); break;
    case StatusPicture::NoOverhang: pictureNoOverhang(g, s); break;
    case StatusPicture::NoPlaceableSpec: pictureNoPlaceableSpec(g, s); break;
    case StatusPicture::AngleOut: pictureAngleOut(g, s); break;
    }
    return p;
}

std::unique_ptr<QDialog> MakeKekkaOUT(QWidget* owner)
{
    auto dialog = newDialog(owner, "frmKekkaOUT", QStringLiteral("アンカーのエラーメッセージについて"));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(textLabel(dialog.get(), QStringLiteral("Heading"),
                                QStringLiteral("アンカーの計算結果がでない場合は、テンドン規格欄にエラーメッセージを表示します。"
                                               "その内容は以下のとおりです。"),
                                kFullWidth));
    QFrame* box = framedBox(dialog.get());
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(kCaseGap);
    grid->setVerticalSpacing(14);
    using P = StatusPicture;
    grid->addWidget(caseColumn(box, 1, QStringLiteral("配置不可1"),
                               {KekkaStatus::explanation(KekkaStatus::NotPlaceable1)}, P::NotPlaceable1),
                    0, 0);
    grid->addWidget(caseColumn(box, 2, QStringLiteral("配置不可2"),
                               {KekkaStatus::explanation(KekkaStatus::NotPlaceable2)}, P::NotPlaceable2),
                    0, 1);

    // Case 3: the formula, then what it means.
    auto* c3 = new QWidget(box);
    c3->setObjectName(QStringLiteral("Case3"));
    c3->setFixedWidth(kCaseWidth);
    auto* v3 = new QVBoxLayout(c3);
    v3->setContentsMargins(0, 0, 0, 0);
    v3->addLayout(caseHeading(c3, 3, QStringLiteral("計算不能")));
    v3->addWidget(new FormulaWidget(c3));
    v3->addWidget(textLabel(c3, QStringLiteral("Explain3_1"),
                            QStringLiteral("の分母が極小となり、設計アンカー力が、9999.9(kN)を超える場合。")));
    v3->addWidget(textLabel(c3, QStringLiteral("Explain3_2"), QStringLiteral("または、")));
    v3->addWidget(textLabel(c3, QStringLiteral("Explain3_3"),
                            QStringLiteral("分母が0未満となり、設計アンカー力がマイナスになる場合。")));
    v3->addStretch();
    grid->addWidget(c3, 0, 2);

    grid->addWidget(caseColumn(box, 4, QStringLiteral("ﾃﾝﾄﾞﾝなし"),
                               {KekkaStatus::explanation(KekkaStatus::NoTendon)}, P::NoTendon),
                    1, 0);
    grid->addWidget(caseColumn(box, 5, QStringLiteral("La範囲外"),
                               {KekkaStatus::explanation(KekkaStatus::LaOutOfRange)}, P::LaOutOfRange),
                    1, 1);
    grid->addWidget(caseColumn(box, 6, QStringLiteral("Td範囲外"),
                               {KekkaStatus::explanation(KekkaStatus::TdOutOfRange)}, std::nullopt),
                    1, 2);
    // The search's own: a pattern whose anchors drill ground of no recognised layer is not priced;
    // the list keeps its tendon and gives the reason where its price would be.
    grid->addWidget(caseColumn(box, 7, KekkaStatus::UnseenGroundText(),
                               {KekkaStatus::UnseenGroundExplanation(),
                                QStringLiteral("テンドン規格欄は設計したテンドン規格を赤で示し、この表示はアンカーの金額欄に出します。")},
                               std::nullopt),
                    2, 0);
    layout->addWidget(box);
    addCloseButton(dialog.get(), layout);
    return dialog;
}

std::unique_ptr<QDialog> MakeKekkaOUT2(QWidget* owner)
{
    auto dialog = newDialog(owner, "frmKekkaOUT2", QStringLiteral("反力体のエラーメッセージについて"));
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(textLabel(dialog.get(), QStringLiteral("Heading"),
                                QStringLiteral("反力体の計算結果がでない場合は、反力体規格欄および数量欄にエラーメッセージを表示"
                                               "します。その内容は以下のとおりです。"),
                                kFullWidth));
    QFrame* box = framedBox(dialog.get());
    auto* v = new QVBoxLayout(box);
    v->setSpacing(6);

    // Case 1 across the whole width, with the table of the check items.
    v->addLayout(caseHeading(box, 1, QStringLiteral("許容規格なし")));
    v->addWidget(textLabel(box, QStringLiteral("Explain1_1"),
                           QStringLiteral("許容アンカー力（※1）または地盤支持力の照査で、許容値を満足する規格が存在しない場合。"),
                           kFullWidth));
    v->addWidget(textLabel(box, QStringLiteral("Explain1_2"),
                           QStringLiteral("（※1）現場打ち製品の許容アンカー力は、下表の照査項目に分類されます。"),
                           kFullWidth));
    v->addWidget(textLabel(box, QStringLiteral("Explain1_3"),
                           QStringLiteral("詳細については、［反力体範囲別計算］→［反力体報告書出力］で確認することができます。"),
                           kFullWidth));
    v->addWidget(checkItemTable(box), 0, Qt::AlignHCenter);
    v->addSpacing(10);

    // Cases 2 to 4 side by side, each over its picture.
    auto* row = new QHBoxLayout;
    row->setSpacing(kCaseGap);
    using P = StatusPicture;
    row->addWidget(caseColumn(box, 2, QStringLiteral("張出不可"),
                              {QStringLiteral("各配置のり面の中で、張出し長（上または下）がのり面範囲から、はみ出る場合。")},
                              P::NoOverhang));
    row->addWidget(caseColumn(box, 3, QStringLiteral("配置規格なし"),
                              {QStringLiteral("二次製品で、配置可能な規格（アンカー間隔以下の反力体サイズ）が存在しない場合。"
                                              "または、十字・平板ブロックの長さ指定で、アンカー間隔を上回る固定値を入力した場合。")},
                              P::NoPlaceableSpec));
    row->addWidget(caseColumn(box, 4, QStringLiteral("角度OUT"),
                              {QStringLiteral("アンカー取付角の制限値を超えた場合。"),
                               QStringLiteral("※詳細については、［反力体範囲別計算］で確認することができます。")},
                              P::AngleOut));
    v->addLayout(row);
    layout->addWidget(box);
    addCloseButton(dialog.get(), layout);
    return dialog;
}

void ShowKekkaOUT(QWidget* owner)
{
    static QPointer<QDialog> open;
    showOnce(open, &MakeKekkaOUT, owner);
}

void ShowKekkaOUT2(QWidget* owner)
{
    static QPointer<QDialog> open;
    showOnce(open, &MakeKekkaOUT2, owner);
}

} // namespace resultsui
