/*
 * Runs three small modal dialogs that share one pattern. Each ShowForm clears result_, waits in
 * exec and then returns result_; the confirming handler sets it to -1, so cancelling or closing
 * the window leaves 0. The first two write the caller's variables after exec, while the colour
 * dialog edits its own swatches_ and copies them to the caller's table in its OK handler.
 * Positions and sizes are mostly given in layout units that px turns into pixels.
 */
#include "section/ui/sectiondialogs.h"
#include "platform/widgets/screenkit.h"

#include "data/ui/dkcolordialog.h"
#include "platform/messages.h"
#include "platform/widgets/vbcolor.h"
#include "section/linecopy.h"
#include "section/zahyoucodes.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace sectionui {

namespace {

constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                         | Qt::MSWindowsFixedSizeDialogHint;

// Sizes the label to its text at once, because the colour dialog reads the hint's width while it
// is still being built.
QLabel* label(QWidget* parent, const QString& text, int left, int top)
{
    auto* l = new QLabel(text, parent);
    l->move(px(left), px(top));
    l->adjustSize();
    return l;
}

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// The picture of a shape button: a straight line or the arc of its kind.
QPixmap shapePicture(int code)
{
    QPixmap pm(64, 44);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    QPainterPath path;
    // Codes 0 to 4 have their own case and 5 falls to default. The curves are quadratic, so a
    // control point may lie outside the picture: in case 1 it is at y 60 in a height of 44, yet
    // the curve goes no lower than (10 + 2 * 60 + 10) / 4 = 35.
    switch (code) {
    case 0: path.moveTo(6, 36); path.lineTo(58, 8); break;              // 直線
    case 1: path.moveTo(6, 10); path.quadTo(32, 60, 58, 10); break;     // 円E: through three points
    case 2: path.moveTo(6, 8); path.quadTo(10, 38, 58, 38); break;      // 円A
    case 3: path.moveTo(6, 38); path.quadTo(54, 38, 58, 8); break;      // 円B
    case 4: path.moveTo(6, 38); path.quadTo(10, 8, 58, 8); break;       // 円C
    default: path.moveTo(6, 8); path.quadTo(54, 8, 58, 38); break;      // 円D
    }
    p.drawPath(path);
    return pm;
}

} // namespace

// ---- frmZahyouCopy ---------------------------------------------------------------------------

frmZahyouCopy::frmZahyouCopy(QWidget* owner) : QDialog(owner, kDialogFlags)
{
    setWindowTitle(QStringLiteral("座標データコピー"));
    setFixedSize(px(5400), px(4500));
    label(this, QStringLiteral("コピー元"), 240, 240);
    Combo1 = new QComboBox(this);
    place(Combo1, 1320, 180, 2400, 360);
    // The items are added in line order from 0, so an item's index is its line number. ShowForm
    // relies on this when it selects a line and when it reads one back.
    for (int16_t line = 0; line <= section::SectionLine::LastStratum; ++line)
        Combo1->addItem(section::LineLabel(line));
    Combo1->setMaxVisibleItems(23);
    label(this, QStringLiteral("↓"), 2400, 660);
    label(this, QStringLiteral("コピー先"), 240, 1080);
    Label8 = new QLabel(this);
    place(Label8, 1320, 1020, 2400, 360);
    Label8->setAutoFillBackground(true);
    Label8->setStyleSheet(QStringLiteral("background-color: #FFFFC0; border: 1px solid gray; padding-left: 3px;"));
    auto* frame = new QGroupBox(QStringLiteral("説明"), this);
    place(frame, 120, 1560, 5160, 2100);
    auto* text = new QLabel(QStringLiteral("地層線やすべり面の座標をアンカーの定着地盤線の座標にコピーする場合に用いることができます。\n"
                                           "・すべり面の円弧形状はコピーされません。\n"
                                           "・コピー先に入力済みのデータがあっても上書きされます。"),
                            frame);
    text->setWordWrap(true);
    place(text, 120, 300, 4920, 1700);
    auto* copy = new QPushButton(QStringLiteral("コピー"), this);
    copy->setObjectName(QStringLiteral("Command1_0"));
    place(copy, 2280, 3840, 1400, 420);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("Command1_1"));
    place(cancel, 3840, 3840, 1400, 420);
    connect(copy, &QPushButton::clicked, this, &frmZahyouCopy::copyClicked);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void frmZahyouCopy::copyClicked()
{
    // With nothing selected the text is empty and currentIndex is -1; refusing here keeps -1 from
    // being returned as a line number.
    if (Combo1->currentText().isEmpty()) {
        msg::MsgBox(QStringLiteral("データが入ってないので指定を変更してください。"), msg::vbExclamation);
        return;
    }
    result_ = -1;
    accept();
}

int16_t frmZahyouCopy::ShowForm(int16_t& Moto, int16_t& Saki, int16_t TabType, int16_t TisouType)
{
    // A dialog object can be shown again, so the -1 of an earlier copy must be cleared or a cancel
    // would return it.
    result_ = 0;
    saki_ = section::CopyDestinationLine(TabType, TisouType);
    Combo1->setCurrentIndex(saki_);
    Label8->setText(section::LineLabel(saki_));
    // Enter in the list presses no button: only a click copies.
    tablekit::keepEnterForDefault(this);
    exec();
    if (result_ == -1) {
        Moto = static_cast<int16_t>(Combo1->currentIndex());
        Saki = saki_;
    }
    return result_;
}

// ---- Enko_type -------------------------------------------------------------------------------

Enko_type::Enko_type(QWidget* owner) : QDialog(owner, kDialogFlags)
{
    setWindowTitle(QStringLiteral("円弧のタイプ"));
    setFixedSize(px(4200), px(4620));
    label(this, QStringLiteral("円弧の形状を選択してください"), 240, 180);
    // Three rows of two: 円A 円B / 円C 円D / 円E 直線.
    static constexpr int kOrder[6] = {2, 3, 4, 5, 1, 0};
    for (int i = 0; i < 6; ++i) {
        // i is the position and code the shape: i = 3 gives code 5 in column 1 of row 1, at left
        // 240 + 1920 = 2160 and top 600 + 1140 = 1740.
        const int code = kOrder[i];
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Command4_%1").arg(code));
        b->setIcon(QIcon(shapePicture(code)));
        b->setIconSize(QSize(64, 44));
        b->setText(basZahyou::GetKeijyouName(static_cast<int16_t>(code)));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        place(b, 240 + (i % 2) * 1920, 600 + (i / 2) * 1140, 1800, 1080);
        // code is captured by value, since the loop's variable is gone when a click arrives.
        connect(b, &QToolButton::clicked, this, [this, code] {
            result_ = -1;
            code_ = static_cast<int16_t>(code);
            accept();
        });
        Command4[static_cast<size_t>(code)] = b;
    }
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    place(cancel, 2520, 4080, 1440, 400);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

int16_t Enko_type::ShowForm(int16_t& intVal)
{
    result_ = 0;
    exec();
    if (result_ == -1)
        intVal = code_;
    return result_;
}

// ---- DlgTisouColor ---------------------------------------------------------------------------

DlgTisouColor::DlgTisouColor(section::LayerColorTable& defaults, const section::LayerColorTable& builtIn,
                             std::function<void()> writeIni, QWidget* owner)
    : QDialog(owner, kDialogFlags), defaults_(defaults), builtIn_(builtIn), writeIni_(std::move(writeIni))
{
    // defaults_ refers to the caller's table, which must outlive the dialog, while builtIn_ is a
    // copy.
    setWindowTitle(QStringLiteral("地層の配色設定"));
    auto* hint = label(this, QStringLiteral("色の部分をダブルクリックすると色の変更ができます。"), 120, 120);
    // Wide enough for the hint in the Japanese font.
    const int width = std::max(px(4530), hint->width() + px(240));
    setFixedSize(width, px(4700));
    auto* frame = new QGroupBox(QStringLiteral("配色"), this);
    frame->setGeometry(px(120), px(420), width - px(240), px(3360));
    // Swatches 0 to 4 fill the left column and 5 to 10 the right: k = 7 gives column 1, row 2, so
    // left 180 + 2160 = 2340 and top 300 + 2 * 480 = 1260.
    for (int k = 0; k <= 10; ++k) {
        const int col = k <= 4 ? 0 : 1;
        const int row = k <= 4 ? k : k - 5;
        auto* swatch = new QLabel(frame);
        swatch->setObjectName(QStringLiteral("Label1_%1").arg(k));
        place(swatch, 180 + col * 2160, 300 + row * 480, 420, 360);
        swatch->setAutoFillBackground(true);
        swatch->setFrameShape(QFrame::Box);
        // A QLabel has no double-click signal, so eventFilter watches for the event.
        swatch->installEventFilter(this);
        Label1[static_cast<size_t>(k)] = swatch;
        label(frame, QStringLiteral("：") + basZahyou::GetTisituName(static_cast<int16_t>(k)), 660 + col * 2160,
              360 + row * 480);
    }
    auto* reset = new QPushButton(QStringLiteral("初期値に戻す"), this);
    place(reset, 120, 4020, 1500, 420);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    place(ok, 1800, 4020, 1200, 420);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    place(cancel, 3120, 4020, 1290, 420);
    connect(reset, &QPushButton::clicked, this, &DlgTisouColor::restoreBuiltIn);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The table is updated before writeIni_ runs, so the new colours are already in it by
        // then. An empty callback is skipped, as calling it would throw.
        defaults_ = swatches_;
        if (writeIni_)
            writeIni_();
        result_ = -1;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Defined here, where DkColorDialog is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete it.
DlgTisouColor::~DlgTisouColor() = default;

// Keeps the stored colour and the painted one together. k must be 0 to 10; it is not checked here.
void DlgTisouColor::setSwatch(int k, int32_t color)
{
    swatches_[static_cast<size_t>(k)] = color;
    QPalette pal = Label1[static_cast<size_t>(k)]->palette();
    pal.setColor(QPalette::Window, vbcolor::toQColor(color));
    Label1[static_cast<size_t>(k)]->setPalette(pal);
}

// Changes the swatches only; the caller's table gets these colours when OK is clicked.
void DlgTisouColor::restoreBuiltIn()
{
    for (int k = 0; k <= 10; ++k)
        setSwatch(k, builtIn_[static_cast<size_t>(k)]);
}

void DlgTisouColor::pickSwatch(int k)
{
    if (!chooser_)
        chooser_ = std::make_unique<DkColorDialog>();
    chooser_->setColor(swatch(k));
    chooser_->setCustomColor(0, swatch(k));
    if (chooser_->Show(this, DkColorDialog::CC_RGBINIT | DkColorDialog::CC_FULLOPEN) == -1)
        setSwatch(k, chooser_->Color());
}

bool DlgTisouColor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int k = 0; k <= 10; ++k)
            if (watched == Label1[static_cast<size_t>(k)]) {
                pickSwatch(k);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

int16_t DlgTisouColor::ShowForm()
{
    result_ = 0;
    // Starts from the caller's current colours each time, dropping edits left by a cancelled
    // showing.
    for (int k = 0; k <= 10; ++k)
        setSwatch(k, defaults_[static_cast<size_t>(k)]);
    exec();
    return result_;
}

} // namespace sectionui
