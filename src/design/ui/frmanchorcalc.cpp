/*
 * Builds the anchor calculation window and keeps its controls in step with inputs_, which holds
 * the values and the enabled states. Each user action goes to inputs_ or, for the four buttons, to
 * commands_. The actions on inputs_ are followed by pull(), which copies the whole state back to
 * the controls, since one change may affect others. The flag syncing_ is set during that copy so
 * that boxes changed by the program are not taken for user input. ShowForm has to load the state
 * and pull it before the window is shown.
 */
#include "design/ui/frmanchorcalc.h"

#include "conditions/ui/pickers.h"
#include "platform/angles.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/vbkeys.h"
#include "platform/windowrect.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace designui {

using anchorcalc::Box;

namespace {

// Qt tries the families in order, so the list goes from the Japanese and English names of the same
// Windows font to substitutes found on other systems.
QFont gothic9()
{
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"), QStringLiteral("IPAexGothic"),
                   QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                   QStringLiteral("Noto Sans Mono CJK JP")});
    f.setPointSizeF(9.0);
    return f;
}

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// The font is set before the size is asked for, because sizeHint depends on it.
QLabel* label(QWidget* parent, const QString& text, int left, int top)
{
    auto* l = new QLabel(text, parent);
    l->setFont(gothic9());
    l->move(px(left), px(top));
    l->resize(l->sizeHint());
    return l;
}

// The explanatory figure of the design conditions: the slope in section with the slip
// surface at θ and anchors at α spaced b apart down the face, and below it the face seen from
// the front with the anchors spaced a apart.
class AnchorFigure : public QWidget {
public:
    explicit AnchorFigure(QWidget* parent) : QWidget(parent) { setFont(gothic9()); }

protected:
    // The figure is a fixed illustration that reads none of the entered values. Positions are
    // mostly fractions of the widget's size, so it follows the size given to it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width();
        const double h = height();
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        auto at = [w, h](double x, double y) { return QPointF(x * w, y * h); };

        // Ground with the slope face.
        const QPointF toe = at(0.22, 0.68), crest = at(0.62, 0.14);
        QPainterPath ground;
        ground.moveTo(at(0.03, 0.68));
        ground.lineTo(toe);
        ground.lineTo(crest);
        ground.lineTo(at(0.97, 0.14));
        // The filled area is closed on a copy of the ground line, so the pen later draws only the
        // surface and not the sides and bottom of the ground.
        QPainterPath mass = ground;
        mass.lineTo(at(0.97, 0.74));
        mass.lineTo(at(0.03, 0.74));
        mass.closeSubpath();
        p.fillPath(mass, QColor(236, 226, 204));
        p.setPen(QPen(QColor(90, 70, 40), 2));
        p.drawPath(ground);

        // The slip surface from the toe, rising at θ.
        const QPointF slipEnd = at(0.93, 0.14);
        p.setPen(QPen(QColor(200, 40, 40), 1.5, Qt::DashLine));
        p.drawLine(toe, slipEnd);
        // The angle is taken from the drawn points because width and height scale separately. In a
        // square widget it is atan2(0.54, 0.71), about 37°. Screen y grows downwards, hence toe
        // minus end for the height.
        const double theta = std::atan2(toe.y() - slipEnd.y(), slipEnd.x() - toe.x());
        p.setPen(QPen(QColor(200, 40, 40), 1));
        p.drawLine(toe, toe + QPointF(0.22 * w, 0));
        const double r = 0.16 * w;
        // drawArc counts in sixteenths of a degree, anticlockwise from the right-hand horizontal,
        // so 37° becomes a span of 592.
        p.drawArc(QRectF(toe.x() - r, toe.y() - r, 2 * r, 2 * r), 0, static_cast<int>(theta * 180 / angles::kPi * 16));
        p.drawText(toe + QPointF(r + 4, -4), QStringLiteral("θ"));
        p.drawText(at(0.70, 0.36), QStringLiteral("すべり面"));

        // Anchors at α below the horizontal, from heads spaced b down the face.
        const double alpha = 30.0 * angles::kPi / 180.0;
        // Both components are later multiplied by the width alone, which keeps the drawn angle at
        // 30° for any widget shape. A positive y points down, into the ground.
        const QPointF dir(std::cos(alpha), std::sin(alpha));
        QPointF heads[3];
        for (int i = 0; i < 3; ++i) {
            // The heads lie at 0.28, 0.52 and 0.76 of the way from crest to toe.
            const double t = 0.28 + 0.24 * i;
            heads[i] = crest + (toe - crest) * t;
            const QPointF end = heads[i] + dir * (0.42 * w);
            // The thin line runs over the first 0.26 of the width, the thick one over the
            // remaining 0.16, up to 0.42.
            const QPointF bondStart = heads[i] + dir * (0.26 * w);
            p.setPen(QPen(QColor(30, 60, 150), 1.5));
            p.drawLine(heads[i], bondStart);
            p.setPen(QPen(QColor(30, 60, 150), 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(bondStart, end);
            p.fillRect(QRectF(heads[i] - QPointF(4, 4), QSizeF(8, 8)), QColor(60, 60, 60));
        }
        // α at the lowest head.
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(heads[2], heads[2] + QPointF(0.24 * w, 0));
        p.setPen(QPen(Qt::black, 1));
        const double ra = 0.18 * w;
        // A negative span runs clockwise, below the horizontal. The 30 repeats the angle in alpha,
        // so both must be changed together.
        p.drawArc(QRectF(heads[2].x() - ra, heads[2].y() - ra, 2 * ra, 2 * ra), 0, -30 * 16);
        p.drawText(heads[2] + QPointF(ra + 4, 0.10 * ra + 10), QStringLiteral("α"));
        // b between two heads, beside the face.
        const QPointF off(-0.06 * w, -0.03 * h);
        // Both ends are shifted by the same offset, so the dimension line stays parallel to the
        // face and as long as the distance between the two heads.
        p.drawLine(heads[0] + off, heads[1] + off);
        p.drawText((heads[0] + heads[1]) / 2 + off + QPointF(-16, 4), QStringLiteral("b"));
        p.drawText(at(0.12, 0.30), QStringLiteral("のり面"));

        // The face from the front: anchor heads spaced a apart.
        const double y = 0.88 * h;
        p.setPen(QPen(QColor(90, 70, 40), 1));
        p.drawLine(at(0.05, 0.80), at(0.95, 0.80));
        p.drawLine(at(0.05, 0.96), at(0.95, 0.96));
        for (int i = 0; i < 4; ++i) {
            const double x = (0.16 + 0.22 * i) * w;
            p.fillRect(QRectF(x - 4, y - 4, 8, 8), QColor(60, 60, 60));
        }
        p.setPen(QPen(Qt::black, 1));
        // 0.38 and 0.60 are the centres of the second and third heads, 0.16 + 0.22 and 0.16 +
        // 0.44. They must follow any change to the spacing in the loop above.
        const double x0 = 0.38 * w, x1 = 0.60 * w, yd = y - 0.05 * h;
        p.drawLine(QPointF(x0, yd), QPointF(x1, yd));
        p.drawLine(QPointF(x0, yd - 4), QPointF(x0, yd + 4));
        p.drawLine(QPointF(x1, yd - 4), QPointF(x1, yd + 4));
        p.drawText(QPointF((x0 + x1) / 2 - 3, yd - 4), QStringLiteral("a"));
    }
};

} // namespace

// commands_ works on inputs_, which is declared before it in the class and so is constructed
// first. The controls must exist before they are connected, and they get their values only in
// ShowForm.
frmAnchorCalc::frmAnchorCalc(Design& d, singlerun::SoilClassDialog soilDialog, QWidget* owner, bool ddeServer)
    : QDialog(owner), commands_(d, inputs_, singlerun::RunContext{0, std::move(soilDialog), ddeServer})
{
    build();
    connectControls();
}

frmAnchorCalc::~frmAnchorCalc() = default;

void frmAnchorCalc::build()
{
    setWindowTitle(QStringLiteral("アンカー工計算"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(gothic9());
    setFixedSize(px(11730), px(5865));

    frame1_ = new QGroupBox(QStringLiteral(" 設計条件"), this);
    frame1_->setFont(gothic9());
    place(frame1_, 180, 270, 11325, 4935);
    QWidget* f1 = frame1_;

    picture1_ = new AnchorFigure(f1);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    place(picture1_, 6270, 330, 4860, 4410);

    // Creates the box for one value with the format, range and name that boxFormat gives, and
    // files it under its Box number. Every Box needs one such call, because connectControls and
    // pull go through all kBoxCount entries without testing for null.
    auto numberBox = [this](QWidget* parent, Box b, const char* name, int left, int top) {
        auto* box = new NumberBox(parent);
        box->setObjectName(QString::fromLatin1(name));
        const anchorcalc::BoxFormat& f = anchorcalc::boxFormat(b);
        box->setDisplayFormat(f.pattern);
        box->setRange(f.min, f.max);
        box->setAccessibleName(f.name);
        place(box, left, top, 855, 285);
        boxes_[static_cast<size_t>(b)] = box;
    };

    lblTd_[0] = label(f1, QStringLiteral("設計アンカー力  Td ＝"), 360, 480);
    numberBox(f1, Box::Td, "imNTd", 2355, 420);
    lblTd_[1] = label(f1, QStringLiteral("(kN/本)"), 3300, 480);
    chkTd_ = new QCheckBox(QStringLiteral("設計アンカー力を指定"), f1);
    place(chkTd_, 4020, 420, 2145, 285);

    label(f1, QStringLiteral("水平間隔"), 360, 918);
    label(f1, QStringLiteral("a ＝"), 1890, 915);
    numberBox(f1, Box::SuiheiKankaku, "imNSuiheiKankaku", 2355, 862);
    label(f1, QStringLiteral("(m)"), 3300, 930);

    lblTate_[0] = label(f1, QStringLiteral("縦間隔"), 360, 1356);
    lblTate_[1] = label(f1, QStringLiteral("b ＝"), 1890, 1350);
    numberBox(f1, Box::Tate, "imNTate", 2355, 1304);
    lblTate_[2] = label(f1, QStringLiteral("(m)"), 3300, 1365);
    chkTate_ = new QCheckBox(QStringLiteral("縦間隔を指定"), f1);
    place(chkTate_, 4020, 1320, 1515, 285);

    label(f1, QStringLiteral("施工段数"), 360, 1794);
    label(f1, QStringLiteral("m ＝"), 1890, 1800);
    numberBox(f1, Box::Dan, "imNDan", 2355, 1746);
    label(f1, QStringLiteral("(段)"), 3300, 1800);

    label(f1, QStringLiteral("アンカー傾角"), 360, 2235);
    label(f1, QStringLiteral("α ＝"), 1800, 2235);
    numberBox(f1, Box::AncKeikaku0, "imNAncKeikaku0", 2355, 2190);
    lblJyouken_[0] = label(f1, QStringLiteral("～"), 3360, 2250);
    numberBox(f1, Box::AncKeikaku1, "imNAncKeikaku1", 3660, 2190);
    lblJyouken_[1] = label(f1, QStringLiteral("(°)"), 4590, 2235);
    lblJyouken_[2] = label(f1, QStringLiteral("ピッチ"), 1800, 2655);
    numberBox(f1, Box::AncKeikaku2, "imNAncKeikaku2", 2370, 2610);
    lblJyouken_[3] = label(f1, QStringLiteral("(°)"), 3300, 2655);
    lblJyouken_[4] = label(f1, QStringLiteral("すべり面勾配"), 360, 3120);
    lblJyouken_[5] = label(f1, QStringLiteral("θ ＝"), 1800, 3120);
    numberBox(f1, Box::Koubai, "imNKoubai", 2355, 3045);
    lblJyouken_[6] = label(f1, QStringLiteral("(°)"), 3300, 3090);

    frame2_ = new QGroupBox(QStringLiteral("削孔径"), f1);
    place(frame2_, 300, 3540, 4695, 1185);
    // The two radio buttons share frame2_ as parent, which makes them exclude each other without a
    // button group.
    opt_[0] = new QRadioButton(QStringLiteral("各アンカー鋼材の登録値"), frame2_);
    opt_[0]->move(px(390), px(300));
    opt_[0]->resize(opt_[0]->sizeHint());
    opt_[1] = new QRadioButton(QStringLiteral("固定値"), frame2_);
    opt_[1]->move(px(390), px(720));
    opt_[1]->resize(opt_[1]->sizeHint());
    numberBox(frame2_, Box::Sakukou, "imNSakukou", 1590, 690);
    lblSakukou_ = label(frame2_, QStringLiteral("(mm)"), 2550, 735);
    cmdFai_ = new QPushButton(QStringLiteral("参考値"), frame2_);
    place(cmdFai_, 3090, 660, 885, 345);
    cmdFai_->setAutoDefault(false);

    // The index is the number passed to cmdButton_Click and the place in buttons_, not the
    // position on screen: "アンカー設定へ" stands leftmost but is number 3.
    const struct {
        int index;
        const char* caption;
        int left;
        int width;
    } buttons[] = {{3, "アンカー設定へ", 180, 1605}, {2, "計算", 6600, 1605}, {1, "OK", 8940, 1215}, {0, "キャンセル", 10290, 1215}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        place(button, b.left, 5340, b.width, 375);
        // Enter in a box never presses a button.
        button->setAutoDefault(false);
        button->setDefault(false);
        buttons_[static_cast<size_t>(b.index)] = button;
    }
}

void frmAnchorCalc::connectControls()
{
    for (int i = 0; i < anchorcalc::kBoxCount; ++i) {
        const Box b = static_cast<Box>(i);
        NumberBox* box = boxes_[static_cast<size_t>(i)];
        connect(box, &NumberBox::changed, this, [this, b] { onBoxChanged(b); });
        // The common key handling sees the box first, then the inputs get the key, and pull shows
        // what they made of it.
        connect(box, &NumberBox::keyDown, this, [this, b, box](int keyCode, int) {
            if (syncing_)
                return;
            CommonEvent::imNumberKeyDown(*box, static_cast<int16_t>(keyCode));
            inputs_.BoxKeyDown(b, static_cast<int16_t>(keyCode));
            pull();
        });
    }
    // The check boxes and radio buttons use clicked, which setChecked does not emit, so pull can
    // set them without calling these handlers again.
    connect(chkTd_, &QCheckBox::clicked, this, [this](bool checked) {
        inputs_.ChkTd_Click(checked);
        pull();
    });
    connect(chkTate_, &QCheckBox::clicked, this, [this](bool checked) {
        inputs_.ChkTate_Click(checked);
        pull();
    });
    for (int i = 0; i < 2; ++i)
        connect(opt_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            inputs_.OptSakukou_Click(static_cast<int16_t>(i));
            pull();
        });
    connect(cmdFai_, &QPushButton::clicked, this, &frmAnchorCalc::onReference);
    for (int i = 0; i < 4; ++i)
        connect(buttons_[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { onButton(i); });
}

void frmAnchorCalc::onBoxChanged(Box b)
{
    if (syncing_)
        return;
    // An empty box is passed on as no value, which keeps it distinct from an entered 0.
    inputs_.BoxChanged(b, box(b)->optionalValue());
    pull();
}

void frmAnchorCalc::pull()
{
    // Has to be set before the first box is written. Otherwise a box's change signal would lead
    // through onBoxChanged back into pull.
    syncing_ = true;
    for (int i = 0; i < anchorcalc::kBoxCount; ++i) {
        NumberBox* box = boxes_[static_cast<size_t>(i)];
        const std::optional<double> shown = inputs_.shown(static_cast<Box>(i));
        // A box that already shows the right value, or is rightly empty, is left alone, so the one
        // being typed in is not rewritten when the inputs kept its value.
        if (box->optionalValue() == shown)
            continue;
        if (shown)
            box->setValue(*shown);
        else
            box->clear();
    }
    chkTd_->setChecked(inputs_.tdChecked());
    chkTate_->setChecked(inputs_.tateChecked());
    const int16_t option = inputs_.values().drillOption;
    // In an exclusive pair Qt ignores unchecking the checked button; it goes off when the other is
    // checked. Of these two calls, the one that passes true makes the switch. An option other than
    // 1 shows as the first button.
    opt_[1]->setChecked(option == 1);
    opt_[0]->setChecked(option != 1);
    applyEnabled();
    syncing_ = false;
}

void frmAnchorCalc::applyEnabled()
{
    const anchorcalc::EnabledStates& e = inputs_.enabled();
    // SetEnabledColor is given -1 for on and 0 for off, the Visual Basic form of a truth value.
    auto flag = [](bool on) { return on ? int16_t(-1) : int16_t(0); };
    CommonControl::SetEnabledColor(flag(e.td), *box(Box::Td));
    for (QLabel* l : lblTd_)
        CommonControl::SetEnabledColor(flag(e.td), *l);
    // The first angle box is not in this list, so the range flag never disables it. The second
    // angle, the pitch and the slip surface slope go on and off together.
    for (Box b : {Box::AncKeikaku1, Box::AncKeikaku2, Box::Koubai})
        CommonControl::SetEnabledColor(flag(e.range), *box(b));
    for (QLabel* l : lblJyouken_)
        CommonControl::SetEnabledColor(flag(e.range), *l);
    CommonControl::SetEnabledColor(flag(e.tate), *box(Box::Tate));
    // The labels of the vertical spacing are enabled directly.
    for (QLabel* l : lblTate_)
        l->setEnabled(e.tate);
    // The fixed diameter and its reference button share one flag, while the unit label has a flag
    // of its own.
    CommonControl::SetEnabledColor(flag(e.sakukou), *box(Box::Sakukou));
    CommonControl::SetEnabledColor(flag(e.sakukou), *cmdFai_);
    CommonControl::SetEnabledColor(flag(e.lblSakukou), *lblSakukou_);
}

void frmAnchorCalc::onReference()
{
    // The reference window works on a local copy, so the inputs keep their diameter unless it
    // returns -1.
    int32_t diameter = inputs_.values().drillDiameter;
    if (condui::frmHosokuSakukou::ShowForm(this, diameter) == -1) {
        inputs_.TakeReferenceDiameter(diameter);
        pull();
    }
}

void frmAnchorCalc::onButton(int index)
{
    // The command decides whether the window closes: true ends exec, false leaves it open for
    // further input. What was done is read later from commands_.result().
    if (commands_.cmdButton_Click(static_cast<int16_t>(index)))
        accept();
}

void frmAnchorCalc::keyPressEvent(QKeyEvent* e)
{
    // Enter never presses a button of this window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The key is marked as handled and kept from QDialog, which would press a default button
        // on Enter. Other keys still reach it, so Esc closes the window.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

uint8_t frmAnchorCalc::ShowForm()
{
    // Begin comes before pull so that the controls show the state of this call and not what an
    // earlier one left behind.
    commands_.Begin();
    pull();
    // The engine's windows of a run belong to this window.
    commands_.setOwner(static_cast<quintptr>(winId()));
    exec();
    // The return value of exec is not used, because it tells only accepted from rejected while the
    // callers need the result number kept by commands_.
    return commands_.result();
}

} // namespace designui
