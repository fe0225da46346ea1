/*
 * Runs the window in which the material, the working conditions and the anchor rows of the
 * quantity calculation are entered. The rules work on form_, a model without widgets: a handler
 * stores the input there, calls a function of namespace quantity, and the refresh functions copy
 * the model back into the widgets. refreshing_ is set during that copying so that signals raised
 * by it are not taken for input. ShowForm brackets the modal loop with Form_Load and Form_Unload,
 * and between them a timer polls a mailslot for files to import.
 */
#include "quantity/ui/frmsuuryoujyouken.h"

#include "data/suuryoujyouken.h"
#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/vbcolor.h"
#include "platform/windowrect.h"
#include "quantity/ui/dialoghooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

namespace quantityui {

using quantity::Box;

QString frmSuuryouJyouken::NoManualPageMessage()
{
    return QStringLiteral("数量計算についてのページは、このプログラムに含まれていません。");
}

namespace {

// Blue "解説" buttons, the dark red web button (colours as the window's other flat buttons).
const char* const kExplainStyle =
    "QPushButton{color:#0000C0;background:#E0F0FF;border:2px solid #000080;}"
    "QPushButton:hover{background:#C8E4FF;}";
const char* const kWebStyle =
    "QPushButton{color:#800000;background:#FFE4E8;border:1px solid #FF8000;}"
    "QPushButton:hover{color:#FF0000;background:#FFFFE0;}";

// The grid's designed sizes scaled to this grid's font (see setupGrid).
constexpr double kHeaderScale = 1.4;
constexpr double kWidthScale = 1.14;
// Used for columns whose specification gives no width; scaled, it becomes 8.0 * 1.14 = 9.12.
constexpr double kDefaultColWidth = 8.0;

QRect tw(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

QLabel* jyoukenLabel(const QString& text, QWidget* parent, int left, int top, int width, int height = 255)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(tw(left, top, width, height));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QPushButton* jyoukenButton(const QString& text, QWidget* parent, int left, int top, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    // The buttons keep their designed widths: no style minimum beyond the caption.
    b->setStyleSheet(QStringLiteral("QPushButton{padding:1px 4px;}"));
    // Enter in the window presses nothing.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setGeometry(tw(left, top, width, height));
    return b;
}

QPushButton* explainButton(QWidget* parent, int left, int top)
{
    QPushButton* b = jyoukenButton(QStringLiteral("解説"), parent, left, top, 660, 285);
    b->setFlat(true);
    // A widget holds one style sheet, so this replaces the padding rule set by jyoukenButton.
    b->setStyleSheet(QString::fromLatin1(kExplainStyle));
    return b;
}

QComboBox* combo(QWidget* parent, int left, int top, int width)
{
    auto* c = new QComboBox(parent);
    c->setEditable(false);
    c->setGeometry(tw(left, top, width, 300));
    return c;
}

QFrame* slotFrame(QWidget* parent, const char* name, int width, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    // All slot frames share one position and cover each other, so refreshLists must make at most
    // one of them visible.
    f->setGeometry(tw(300, 2970, width, height));
    return f;
}

QGroupBox* group(const QString& title, QWidget* parent, int left, int top, int width, int height)
{
    auto* g = new QGroupBox(title, parent);
    g->setGeometry(tw(left, top, width, height));
    return g;
}

void setBlue(QLabel* l)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(p);
}

} // namespace

frmSuuryouJyouken::frmSuuryouJyouken(Design& d, QWidget* owner, quantity::MailslotOptions slotOptions)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      slotOptions_(std::move(slotOptions))
{
    setObjectName(QStringLiteral("frmSuuryouJyouken"));
    setWindowTitle(QStringLiteral("数量計算の条件"));
    setModal(true);
    // Only the address is kept, so the design must outlive this window.
    form_.design = &d;
    // The widgets must exist before setupGrid and connectControls use their pointers. buildFrame2
    // has to follow buildFrame1 because its last loop sets up the number boxes of both frames.
    buildFrame1();
    buildFrame2();
    buildFrame3();
    buildButtons();
    setupGrid();
    connectControls();
    setFixedSize(px(14070), px(9810));

    // The timer is only prepared here. Form_Load starts it once the form holds data, and
    // Form_Unload stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { timerTick(); });

    // Qt keeps override cursors on a stack, so each call with true needs its matching call with
    // false, or the wait cursor stays.
    form_.hooks.setBusy = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    InstallQuantityDialogs(form_, this);
}

// This body runs while form_ and the child widgets are both alive. Afterwards the members are
// destroyed first and the base class deletes the children last, so a handler still connected at
// that point would work on a destroyed form_.
frmSuuryouJyouken::~frmSuuryouJyouken()
{
    // The controls' last signals (the focus leaving a box as the window goes) find no form.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
    Timer1->stop();
}

void frmSuuryouJyouken::buildFrame1()
{
    Frame1 = group(QStringLiteral("アンカー材料"), this, 180, 210, 7725, 3435);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    jyoukenLabel(QStringLiteral("鋼材種別"), Frame1, 180, 352, 1200);
    CmbKouzai = combo(Frame1, 1470, 330, 2625);
    jyoukenLabel(QStringLiteral("工法名"), Frame1, 180, 772, 1200);
    CmbKouhouName = combo(Frame1, 1470, 750, 3975);
    jyoukenLabel(QStringLiteral("規格名"), Frame1, 180, 1192, 1200);
    // The standard's box takes the longest name of the master ("簡易防食（カプラー継手）")
    // whole; the nominal name follows it on the row.
    CmbKikaku = combo(Frame1, 1470, 1170, 2700);
    jyoukenLabel(QStringLiteral("呼び名"), Frame1, 4290, 1192, 660);
    CmbYobina = combo(Frame1, 4980, 1170, 1575);
    const QFont gothic(QStringLiteral("ＭＳ ゴシック"), 9);
    CmbKikaku->setFont(gothic);
    CmbYobina->setFont(gothic);
    ChkBousyoku = new QCheckBox(QStringLiteral("防食"), Frame1);
    ChkBousyoku->setGeometry(tw(5550, 420, 735, 255));
    LblBousyoku = new QLabel(Frame1);
    LblBousyoku->setObjectName(QStringLiteral("ShapeBousyoku"));
    LblBousyoku->setGeometry(tw(5550, 750, 975, 300));
    LblBousyoku->setAlignment(Qt::AlignCenter);
    LblBousyoku->setAutoFillBackground(true);

    struct BoxPlace {
        Box box;
        const char* caption;
        const char* unit;
        int left, top;
    };
    const BoxPlace places[] = {
        {Box::Td, "設計荷重", "(kN)", 1470, 1770},
        {Box::Yotyou, "緊張余長", "(m)", 1470, 2160},
        {Box::La, "アンカー体長", "(m)", 1470, 2550},
        {Box::Sakukoukei, "削孔径", "(mm)", 5100, 1770},
        {Box::PlateH, "プレート辺長", "(mm)", 5100, 2160},
        {Box::PlateThick, "プレート厚さ", "(mm)", 5100, 2550},
    };
    for (const BoxPlace& p : places) {
        // The left edge of the box tells the column: boxes at 1470 have their captions at 180,
        // those at 5100 have them at 3870. The unit stands 1005 to the right of the box's left
        // edge, which is the box width of 945 and a gap of 60.
        QLabel* caption = jyoukenLabel(QString::fromUtf8(p.caption), Frame1, p.left == 1470 ? 180 : 3870, p.top + 15, 1200);
        auto* b = new NumberBox(Frame1);
        b->setAccessibleName(QString::fromUtf8(p.caption));
        b->setGeometry(tw(p.left, p.top, 945, 285));
        // box() gives a reference into the array boxes, so the assignment files the widget under
        // its Box value. The later loops find it there by index.
        box(p.box) = b;
        QLabel* unit = jyoukenLabel(QString::fromUtf8(p.unit), Frame1, p.left + 1005, p.top + 15, 540);
        // The captions and units of the two plate boxes are kept because refreshLists greys them
        // together with the boxes. Those of the other boxes in this table are never changed again.
        if (p.box == Box::PlateH) {
            LblPlateH = {caption, unit};
        } else if (p.box == Box::PlateThick) {
            LblPlateThick = {caption, unit};
        }
    }
    CmdYotyou = jyoukenButton(QStringLiteral("参考値"), Frame1, 3045, 2160, 780, 285);
    CmdFai = jyoukenButton(QStringLiteral("参考値"), Frame1, 6675, 1770, 810, 285);
    CmdSankou = jyoukenButton(QStringLiteral("参考値"), Frame1, 6675, 2160, 810, 285);

    // The option slot: six frames in one place, at most one shown.
    FrameSEEE = slotFrame(Frame1, "FrameSEEE", 6315, 375);
    jyoukenLabel(QStringLiteral("定着体の設定( F-TA型、F-UA型 )"), FrameSEEE, 0, 60, 2880);
    // The two buttons exclude each other because they share the parent FrameSEEE; no button group
    // is needed.
    OptSEEE[0] = new QRadioButton(QStringLiteral("標準タイプ"), FrameSEEE);
    OptSEEE[0]->setGeometry(tw(3000, 45, 1500, 285));
    OptSEEE[1] = new QRadioButton(QStringLiteral("長尺タイプ"), FrameSEEE);
    OptSEEE[1]->setGeometry(tw(4620, 45, 1500, 285));

    FrameSSL = slotFrame(Frame1, "FrameSSL", 3675, 345);
    jyoukenLabel(QStringLiteral("エキステンションキット"), FrameSSL, 0, 45, 2040);
    box(Box::Extenshion) = new NumberBox(FrameSSL);
    box(Box::Extenshion)->setGeometry(tw(2100, 30, 945, 285));
    box(Box::Extenshion)->setAccessibleName(QStringLiteral("エキステンションキット"));
    jyoukenLabel(QStringLiteral("(本)"), FrameSSL, 3105, 45, 540);

    FrameKTB = slotFrame(Frame1, "FrameKTB", 4035, 405);
    jyoukenLabel(QStringLiteral("反力体種別"), FrameKTB, 0, 75, 1110);
    CmbHanryokuType = combo(FrameKTB, 1170, 45, 2775);

    FrameRSI = slotFrame(Frame1, "FrameRSI", 3645, 435);
    jyoukenLabel(QStringLiteral("注入孔タイプ"), FrameRSI, 0, 90, 1110);
    CmbInjectionPipe = combo(FrameRSI, 1170, 60, 2385);

    FrameSSLMP = slotFrame(Frame1, "FrameSSLMP", 2925, 375);
    jyoukenLabel(QStringLiteral("芯抜き閉塞長"), FrameSSLMP, 0, 60, 1290);
    box(Box::Heisokutyou) = new NumberBox(FrameSSLMP);
    box(Box::Heisokutyou)->setGeometry(tw(1350, 45, 945, 285));
    box(Box::Heisokutyou)->setAccessibleName(QStringLiteral("芯抜き閉塞長"));
    jyoukenLabel(QStringLiteral("(m)"), FrameSSLMP, 2355, 60, 540);

    FrameKusabi = slotFrame(Frame1, "FrameKusabi", 3615, 375);
    jyoukenLabel(QStringLiteral("アンカー体拘束具長"), FrameKusabi, 0, 60, 1830);
    box(Box::KusabiKousokugu) = new NumberBox(FrameKusabi);
    box(Box::KusabiKousokugu)->setGeometry(tw(1890, 45, 945, 285));
    box(Box::KusabiKousokugu)->setAccessibleName(QStringLiteral("アンカー体拘束具長"));
    jyoukenLabel(QStringLiteral("(m)"), FrameKusabi, 2895, 60, 540);
}

void frmSuuryouJyouken::buildFrame2()
{
    Frame2 = group(QStringLiteral("施工条件"), this, 8070, 210, 3675, 3435);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    // The table holds the addresses of the member pointers, so the loop can store each new combo
    // box in its member.
    const struct {
        const char* caption;
        QComboBox** target;
        int top;
    } combos[] = {
        {"削孔方式", &CmbSakukouType, 330},
        {"組立加工", &CmbKumitate, 720},
        {"定着方式", &CmbTeityaku, 1110},
        {"角度調整台座", &CmbKakudoDaiza, 1470},
    };
    for (const auto& c : combos) {
        jyoukenLabel(QString::fromUtf8(c.caption), Frame2, 180, c.top + 22, 1350);
        *c.target = combo(Frame2, 1590, c.top, 1815);
    }
    LblSakukouMark = jyoukenLabel(QStringLiteral("※"), Frame2, 3420, 352, 240);
    LblSakukouMark->setObjectName(QStringLiteral("LblSakukouMark"));
    LblSakukouMark->setStyleSheet(QStringLiteral("color:#C00000;"));
    // The mark stays hidden until refreshLists finds a note for the chosen drilling type.
    LblSakukouMark->hide();
    jyoukenLabel(QStringLiteral("ロス率"), Frame2, 180, 1905, 1350);
    box(Box::Loss) = new NumberBox(Frame2);
    box(Box::Loss)->setGeometry(tw(1590, 1890, 945, 285));
    box(Box::Loss)->setAccessibleName(QStringLiteral("ロス率"));
    DkFBtnLoss = explainButton(Frame2, 2640, 1890);

    ChkIsetu = new QCheckBox(QStringLiteral("ボーリングマシン移設"), Frame2);
    ChkIsetu->setGeometry(tw(360, 2310, 2220, 255));
    DkFBtnIsetu = explainButton(Frame2, 2640, 2295);
    box(Box::Isetu) = new NumberBox(Frame2);
    box(Box::Isetu)->setGeometry(tw(1590, 2640, 945, 285));
    box(Box::Isetu)->setAccessibleName(QStringLiteral("ボーリングマシン移設"));
    LblIsetu = jyoukenLabel(QStringLiteral("(回/式)"), Frame2, 2595, 2655, 900);

    ChkAshiba = new QCheckBox(QStringLiteral("足場工"), Frame2);
    ChkAshiba->setGeometry(tw(360, 3000, 1170, 255));
    box(Box::Ashiba) = new NumberBox(Frame2);
    box(Box::Ashiba)->setGeometry(tw(1590, 2970, 945, 285));
    box(Box::Ashiba)->setAccessibleName(QStringLiteral("足場工"));
    LblAshiba = jyoukenLabel(QStringLiteral("(空m3/式)"), Frame2, 2595, 2985, 1020);

    // This covers every box, including those made in buildFrame1. A Box value without a widget
    // would be a null pointer here, so a new value needs its NumberBox created before this loop.
    for (int i = 0; i < quantity::kBoxCount; ++i) {
        const quantity::BoxSpec& spec = quantity::boxSpec(static_cast<Box>(i));
        boxes[static_cast<size_t>(i)]->setDisplayFormat(spec.pattern);
        boxes[static_cast<size_t>(i)]->setRange(spec.min, spec.max);
        boxes[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The box does not clear itself on Delete; its key presses are handed to BoxKeyDown in
        // connectControls.
        boxes[static_cast<size_t>(i)]->setDeleteClears(false);
    }
}

void frmSuuryouJyouken::buildFrame3()
{
    // The blanks lengthen the title and so leave a gap in the frame's upper line, where the "解説"
    // button is placed.
    const QString spaces = QString(3, QChar(0x3000)) + QString(9, QLatin1Char(' '));
    Frame3 = group(QStringLiteral("アンカー数量") + spaces, this, 180, 3870, 13695, 5355);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    // The button is a child of the window and not of Frame3, and it is created after the frame. It
    // therefore lies above the frame and can overlap its upper edge.
    DkFBtnSuuryou = explainButton(this, 1470, 3810);

    // The boxed total line.
    auto* total = new QFrame(Frame3);
    total->setObjectName(QStringLiteral("ShapeSouHonsuu"));
    total->setGeometry(tw(300, 360, 2715, 300));
    // The selector names this one frame. QLabel is derived from QFrame, so a rule for QFrame alone
    // would also draw the border around the labels inside.
    total->setStyleSheet(QStringLiteral("QFrame#ShapeSouHonsuu{background:#E0FEF7;border:1px solid #404040;}"));
    QLabel* l1 = jyoukenLabel(QStringLiteral("アンカー総本数 ："), total, 60, 22, 1500);
    LblSouHonsuu = jyoukenLabel(QString(), total, 1560, 22, 540);
    LblSouHonsuu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel* l2 = jyoukenLabel(QStringLiteral("(本/式)"), total, 2130, 22, 570);
    for (QLabel* l : {l1, LblSouHonsuu, l2}) {
        l->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
        setBlue(l);
    }

    SprdAnchorInf = new SpreadGrid(Frame3);
    SprdAnchorInf->setObjectName(QStringLiteral("SprdAnchorInf"));
    SprdAnchorInf->setGeometry(tw(300, 750, 13140, 4035));

    const int top = 4830;
    const int h = 375;
    CmbSetAncName = jyoukenButton(QStringLiteral("呼び名一括入力"), Frame3, 300, top, 1575, h);
    jyoukenLabel(QStringLiteral("アンカー長"), Frame3, 2100, top + 60, 1000);
    CmdSort[0] = jyoukenButton(QStringLiteral("昇順"), Frame3, 3120, top, 780, h);
    CmdSort[1] = jyoukenButton(QStringLiteral("降順"), Frame3, 3960, top, 780, h);
    Command6 = jyoukenButton(QStringLiteral("統合"), Frame3, 5040, top, 900, h);
    CmdUpDown[0] = jyoukenButton(QStringLiteral("↑"), Frame3, 6240, top, 540, h);
    CmdUpDown[1] = jyoukenButton(QStringLiteral("↓"), Frame3, 6840, top, 540, h);
    CmdNew = jyoukenButton(QStringLiteral("追加"), Frame3, 10560, top, 900, h);
    CmdAdd = jyoukenButton(QStringLiteral("挿入"), Frame3, 11520, top, 900, h);
    CmdDelete = jyoukenButton(QStringLiteral("削除"), Frame3, 12480, top, 900, h);

    // The menu is still empty here; connectControls adds its entries.
    PopupSousa = new QMenu(QStringLiteral("ポップアップ"), this);
}

void frmSuuryouJyouken::buildButtons()
{
    DkFlatBtnSuuryouWeb = jyoukenButton(QStringLiteral("数量計算について"), this, 12150, 240, 1650, 345);
    DkFlatBtnSuuryouWeb->setFlat(true);
    DkFlatBtnSuuryouWeb->setStyleSheet(QString::fromLatin1(kWebStyle));
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(tw(11820, 255, 300, 300));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(px(300), px(300)));

    CmdMakeSuuryouList = jyoukenButton(QStringLiteral("計算書作成"), this, 11910, 1200, 1905, 1275);
    CmdMakeSuuryouList->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    CmdMakeSuuryouList->setIconSize(QSize(px(480), px(480)));

    LblSakukouNote = jyoukenLabel(QString(), this, 11850, 2580, 2100, 1200);
    LblSakukouNote->setObjectName(QStringLiteral("LblSakukouNote"));
    LblSakukouNote->setWordWrap(true);
    LblSakukouNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LblSakukouNote->setStyleSheet(QStringLiteral("color:#C00000;"));
    LblSakukouNote->hide();

    CmdAllClear = jyoukenButton(QStringLiteral("全削除"), this, 210, 9360, 1275, 375);
    // A read-only text box without frame, scroll bars or focus serves as the message line, and
    // NoFocus also keeps it out of the tab order.
    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setGeometry(tw(1770, 9360, 3240, 315));
    txtMessage->setReadOnly(true);
    txtMessage->setFrameShape(QFrame::NoFrame);
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessage->setFocusPolicy(Qt::NoFocus);
    txtMessage->setStyleSheet(QStringLiteral("QPlainTextEdit{color:#C00000;background:transparent;}"));
    txtMessage->hide();
    CmdOK = jyoukenButton(QStringLiteral("OK"), this, 11130, 9360, 1215, 375);
    CmdCancel = jyoukenButton(QStringLiteral("キャンセル"), this, 12480, 9360, 1215, 375);
}

// Gives the grid its headings, widths and cell types. The settings are made for whole columns with
// row -1, because refreshGrid later changes only the number of rows and the texts and sets no type
// for a row it adds.
void frmSuuryouJyouken::setupGrid()
{
    SpreadGrid& g = *SprdAnchorInf;
    CommonControl::SetSpreadStyle(g);
    g.setMaxCols(quantity::kAncColumns);
    g.setMaxRows(1);
    g.setColHeaderRows(3);
    const std::array<double, 3>& heights = quantity::ancHeaderRowHeights();
    // The designed sizes were measured in the bought control's units, whose font ran smaller:
    // the headings here get the room their three lines need, and the columns share out the
    // grid's width in their designed proportions.
    for (int r = 0; r < 3; ++r)
        g.setHeaderRowHeight(r + 1, heights[static_cast<size_t>(r)] * kHeaderScale);
    g.setCornerText(QStringLiteral("No"));
    for (const quantity::AncHeaderCell& h : quantity::ancHeaderCells()) {
        // Column 0 is left out because the corner text already labels it.
        if (h.col == 0)
            continue;
        g.setHeaderText(h.col, h.row, h.text);
        if (h.colSpan > 1 || h.rowSpan > 1)
            g.setHeaderSpan(h.col, h.row, h.colSpan, h.rowSpan);
    }
    for (int c = 1; c <= quantity::kAncColumns; ++c) {
        const quantity::AncColumnSpec& s = quantity::ancColumn(c);
        // The width is picked in unscaled units, with the columns named below overriding their
        // specification, and is multiplied afterwards: the type name gets 12.5 * 1.14 = 14.25.
        double width = s.width > 0 ? s.width : kDefaultColWidth;
        if (c == quantity::ColName)
            width = 12.5; // "アンカータイプ" on one line
        else if (c >= quantity::ColSoil1 && c <= quantity::ColSoil5)
            width = 7.2; // "粘性土・" and "レキ質土" on one line
        else if (c == quantity::ColGrout)
            width = 7.6; // "グラウト" on one line
        else if (c == quantity::ColBikou)
            width = 9.0;
        g.setColWidth(c, width * kWidthScale);
        if (s.kind == quantity::AncCellKind::Text) {
            g.setCellType(c, -1, spread::TypeEdit);
            if (s.maxLength > 0)
                g.setTypeMaxEditLen(c, -1, s.maxLength);
        } else {
            g.setCellType(c, -1, spread::TypeFloat);
            g.setDecimals(c, -1, s.decimals);
            // The free length shows a negative value although nothing below 0 is typed.
            g.setNumberRange(c, -1, c == quantity::ColFreeLength ? -99999.9 : s.minValue, s.maxValue);
        }
        g.setHAlign(c, -1, s.rightAligned ? spread::HAlignRight : spread::HAlignLeft);
        g.setVAlign(c, -1, spread::VAlignCenter);
        // A column with a formula is locked even if its specification does not ask for it, so a
        // calculated value cannot be typed over.
        g.setLock(c, -1, s.locked || !s.formula.isEmpty());
    }
    g.setRowHeight(-1, quantity::kAncRowHeight);
    // The Delete key is the form's: the grid leaves it to keyDown.
    g.setDeleteKeyClears(false);
}

void frmSuuryouJyouken::connectControls()
{
    using namespace quantity;
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        // The qualifier is needed because the plain name means the button inside this class. The
        // call does not go through act(), as the window closes right after it and nothing has to
        // be shown again.
        quantity::CmdOK(form_);
        accept();
    });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(CmdAllClear, &QPushButton::clicked, this, [this] { act([](SuuryouForm& f) { quantity::CmdAllClear(f); }); });
    connect(CmdMakeSuuryouList, &QPushButton::clicked, this,
            [this] { act([](SuuryouForm& f) { quantity::CmdMakeSuuryouList(f); }); });
    connect(DkFlatBtnSuuryouWeb, &QPushButton::clicked, this,
            [] { msg::MsgBox(NoManualPageMessage(), msg::vbOKOnly + msg::vbInformation); });
    // The position in this array is the number passed to showExplanation: 0 for the anchor
    // quantities, 1 for the loss ratio, 2 for the machine moves and the scaffolding. Changing the
    // order would open the wrong text.
    const std::array<QPushButton*, 3> explain{DkFBtnSuuryou, DkFBtnLoss, DkFBtnIsetu};
    for (int i = 0; i < 3; ++i)
        connect(explain[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
            if (form_.hooks.showExplanation)
                form_.hooks.showExplanation(i);
        });
    connect(CmdYotyou, &QPushButton::clicked, this, [this] { act([](SuuryouForm& f) { quantity::CmdYotyou(f); }); });
    connect(CmdFai, &QPushButton::clicked, this, [this] { act([](SuuryouForm& f) { quantity::CmdFai(f); }); });
    connect(CmdSankou, &QPushButton::clicked, this, [this] { act([](SuuryouForm& f) { quantity::CmdSankou(f); }); });
    connect(CmbSetAncName, &QPushButton::clicked, this,
            [this] { act([](SuuryouForm& f) { quantity::CmbSetAncName(f); }); });
    // Index 0 stands for ascending and for up, index 1 for descending and for down. The context
    // menu passes the same 0 and 1 to MoveAnchorRow.
    for (int16_t i = 0; i < 2; ++i) {
        connect(CmdSort[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { act([i](SuuryouForm& f) { quantity::CmdSort(f, i); }); });
        connect(CmdUpDown[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { act([i](SuuryouForm& f) { quantity::MoveAnchorRow(f, i); }); });
    }
    connect(Command6, &QPushButton::clicked, this, [this] { act([](SuuryouForm& f) { quantity::MergeAncTyou(f); }); });
    connect(CmdNew, &QPushButton::clicked, this, [this] { act([](SuuryouForm& f) { AddAnchorRow(f); }); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { act([](SuuryouForm& f) { InsertAnchorRow(f); }); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { act([](SuuryouForm& f) { DeleteAnchorRow(f); }); });

    // The context menu.
    QAction* popupKetugou = PopupSousa->addAction(QStringLiteral("アンカー長を統合"));
    // gridRightClicked recognises the merge entry by this object name, so the two strings must
    // stay the same.
    popupKetugou->setObjectName(QStringLiteral("PopupKetugou"));
    QAction* popupUp = PopupSousa->addAction(QStringLiteral("↑  上へ"));
    popupUp->setObjectName(QStringLiteral("PopupUP"));
    QAction* popupDown = PopupSousa->addAction(QStringLiteral("↓  下へ"));
    popupDown->setObjectName(QStringLiteral("PopupDOWN"));
    QAction* bar = PopupSousa->addSeparator();
    bar->setObjectName(QStringLiteral("Popupbar"));
    QAction* popupAdd = PopupSousa->addAction(QStringLiteral("追加"));
    popupAdd->setObjectName(QStringLiteral("PopupAdd"));
    QAction* popupInsert = PopupSousa->addAction(QStringLiteral("挿入"));
    popupInsert->setObjectName(QStringLiteral("PopupInsert"));
    QAction* popupDelete = PopupSousa->addAction(QStringLiteral("削除"));
    popupDelete->setObjectName(QStringLiteral("PopupDelete"));
    connect(popupKetugou, &QAction::triggered, this, [this] { act([](SuuryouForm& f) { MergeAncTyou(f); }); });
    connect(popupUp, &QAction::triggered, this, [this] { act([](SuuryouForm& f) { MoveAnchorRow(f, 0); }); });
    connect(popupDown, &QAction::triggered, this, [this] { act([](SuuryouForm& f) { MoveAnchorRow(f, 1); }); });
    connect(popupAdd, &QAction::triggered, this, [this] { act([](SuuryouForm& f) { AddAnchorRow(f); }); });
    connect(popupInsert, &QAction::triggered, this, [this] { act([](SuuryouForm& f) { InsertAnchorRow(f); }); });
    connect(popupDelete, &QAction::triggered, this, [this] { act([](SuuryouForm& f) { DeleteAnchorRow(f); }); });

    // The check boxes and the option buttons.
    connect(ChkAshiba, &QCheckBox::clicked, this, [this](bool on) {
        // clicked is not raised by setChecked, so when refreshLists sets the box this handler does
        // not run and needs no check of refreshing_.
        form_.ChkAshiba = on;
        SetAshibaEnabled(form_, on ? -1 : 0);
        refresh();
    });
    connect(ChkIsetu, &QCheckBox::clicked, this, [this](bool on) {
        form_.ChkIsetu = on;
        SetIsetuEnabled(form_, on ? -1 : 0);
        refresh();
    });
    connect(ChkBousyoku, &QCheckBox::clicked, this, [this](bool on) {
        form_.ChkBousyoku = on;
        SetBousyokuEnabled(form_, on ? -1 : 0);
        refresh();
    });
    // The choice is only stored; no other control depends on it here, so there is no refresh.
    for (int i = 0; i < 2; ++i)
        connect(OptSEEE[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { form_.OptSEEE = i; });

    // The lists: the material lists run their reactions, the others only keep the choice.
    const struct {
        QComboBox* widget;
        // A pointer to member lets one handler serve all the lists; it is applied to form_ each
        // time the handler runs.
        ListBox SuuryouForm::*list;
        void (*reaction)(SuuryouForm&);
    } lists[] = {
        {CmbKouzai, &SuuryouForm::CmbKouzai, &quantity::CmbKouzaiClick},
        {CmbKouhouName, &SuuryouForm::CmbKouhouName, &quantity::CmbKouhouNameClick},
        {CmbKikaku, &SuuryouForm::CmbKikaku, &quantity::CmbKikakuClick},
        {CmbYobina, &SuuryouForm::CmbYobina, &quantity::CmbYobinaClick},
        {CmbHanryokuType, &SuuryouForm::CmbHanryokuType, &quantity::SetPlateInputEnabled},
        {CmbSakukouType, &SuuryouForm::CmbSakukouType, nullptr},
        {CmbKumitate, &SuuryouForm::CmbKumitate, nullptr},
        {CmbTeityaku, &SuuryouForm::CmbTeityaku, nullptr},
        {CmbKakudoDaiza, &SuuryouForm::CmbKakudoDaiza, nullptr},
        {CmbInjectionPipe, &SuuryouForm::CmbInjectionPipe, nullptr},
    };
    for (const auto& l : lists) {
        // The table is gone when connectControls returns, so the handler must capture copies of
        // its entries and not a reference to l.
        auto list = l.list;
        auto reaction = l.reaction;
        connect(l.widget, qOverload<int>(&QComboBox::activated), this, [this, list, reaction](int index) {
            if (refreshing_)
                return;
            (form_.*list).listIndex = index;
            // The index is stored first, so the reaction already sees the new choice. Five of the
            // lists have no reaction and are only stored.
            if (reaction)
                reaction(form_);
            refresh();
        });
    }

    // The number boxes.
    for (int i = 0; i < kBoxCount; ++i) {
        const Box b = static_cast<Box>(i);
        NumberBox* w = boxes[static_cast<size_t>(i)];
        connect(w, &NumberBox::changed, this, [this, b, w] {
            // Text written by refresh() or by the key handler below is not copied back into the
            // form, where it came from.
            if (!refreshing_)
                form_.box(b) = w->text();
        });
        connect(w, &NumberBox::keyDown, this, [this, b, w](int keyCode, int) {
            // A true result means that the form has set a new text for this box, which is then
            // shown. The old flag is put back instead of false, so an enclosing refresh stays
            // guarded.
            if (BoxKeyDown(form_, b, keyCode)) {
                const bool was = refreshing_;
                refreshing_ = true;
                w->setText(form_.box(b));
                refreshing_ = was;
            }
        });
        connect(w, &NumberBox::leave, this, [this, b, w] {
            // The final text is stored before BoxLostFocus works with it. Afterwards only the grid
            // and the total are shown again; the boxes are not rewritten.
            form_.box(b) = w->text();
            BoxLostFocus(form_, b);
            refreshGrid();
        });
    }

    // The grid.
    connect(SprdAnchorInf, &SpreadGrid::changed, this, [this](int col, int row) { gridChanged(col, row); });
    connect(SprdAnchorInf, &SpreadGrid::keyDown, this, [this](int keyCode, int) { gridKeyDown(keyCode); });
    connect(SprdAnchorInf, &SpreadGrid::leaveCell, this, [this](int, int, int newCol, int newRow) {
        if (refreshing_)
            return;
        // A target below 1 means that no cell is being entered, and the model then keeps its
        // active cell.
        if (newCol >= 1 && newRow >= 1)
            form_.grid.setActiveCell(newCol, newRow);
        // The model is recalculated at once, but the grid is redrawn from the event loop, after it
        // has finished its own move. By then its active cell agrees with the model's and is not
        // set again. A pending call is dropped if the window is destroyed first.
        RecalcAnchorRows(form_);
        // The derived cells only: a full refresh here would move the active cell back.
        QTimer::singleShot(0, this, [this] { refreshGrid(); });
    });
    connect(SprdAnchorInf, &SpreadGrid::rightClicked, this, [this](int, int row) {
        // Clicks on the headings have a row below 1 and open no menu.
        if (row >= 1)
            gridRightClicked();
    });
}

// The common path of the commands. The selection is copied first because the operation reads the
// rows to work on from form_.grid and not from the widget. The full refresh follows because an
// operation may change lists and boxes as well as rows.
template <class Op>
void frmSuuryouJyouken::act(Op op)
{
    takeSelection();
    op(form_);
    refresh();
}

// Copies the active cell and the marked block from the widget to the model. The model's idea of
// the selection is out of date until this has run, so it must come before any operation on rows.
void frmSuuryouJyouken::takeSelection()
{
    const SpreadGrid& g = *SprdAnchorInf;
    form_.grid.setActiveCell(g.activeCol(), g.activeRow());
    const spread::Block b = g.selection();
    // A single cell counts as no selection, and so does a block whose row numbers are 0 or less. A
    // block over rows 2 to 4 is passed on with its columns as it is.
    if (b.isSingle() || b.row <= 0 || b.row2 <= 0)
        form_.grid.clearSelection();
    else
        form_.grid.setSelection({b.col, b.row, b.col2, b.row2});
}

void frmSuuryouJyouken::gridChanged(int col, int row)
{
    // Texts written by refreshGrid come from the model and must not be sent to it as typing.
    if (refreshing_)
        return;
    // What the engineer typed goes to the grid's model, which may refuse it.
    form_.grid.typeText(col, row, SprdAnchorInf->value(col, row));
    // refreshGrid compares every cell with the model afterwards, so a refused entry is replaced by
    // the model's text, and the calculated cells show their new values.
    RecalcAnchorRows(form_);
    refreshGrid();
}

void frmSuuryouJyouken::gridKeyDown(int keyCode)
{
    // 46 is the key code of Delete; the grid deals with all other keys itself.
    if (keyCode != 46)
        return;
    takeSelection();
    form_.grid.deleteKey();
    RecalcAnchorRows(form_);
    refreshGrid();
}

void frmSuuryouJyouken::gridRightClicked()
{
    takeSelection();
    const bool mergeOnly = quantity::PopupOffersMergeOnly(form_);
    // The menu offers either the merge entry alone or everything except it, the separator
    // included.
    for (QAction* a : PopupSousa->actions())
        a->setVisible(a->objectName() == QLatin1String("PopupKetugou") ? mergeOnly : !mergeOnly);
    // popup() returns at once. The chosen entry runs later through act(), which takes the
    // selection again.
    PopupSousa->popup(QCursor::pos());
}

// Copies the whole model into the widgets. The flag is restored to its former value and not simply
// cleared, since refreshGrid sets it too and a nested call must not end the guard of the outer
// one.
void frmSuuryouJyouken::refresh()
{
    const bool was = refreshing_;
    refreshing_ = true;
    refreshLists();
    refreshBoxes();
    refreshGrid();
    refreshing_ = was;
}

// Brings the lists, check boxes, option frames, notes and messages in line with form_. It is
// called from refresh() only, and so under refreshing_.
void frmSuuryouJyouken::refreshLists()
{
    const struct {
        QComboBox* widget;
        const quantity::ListBox& list;
    } lists[] = {
        {CmbKouzai, form_.CmbKouzai},           {CmbKouhouName, form_.CmbKouhouName},
        {CmbKikaku, form_.CmbKikaku},           {CmbYobina, form_.CmbYobina},
        {CmbHanryokuType, form_.CmbHanryokuType}, {CmbSakukouType, form_.CmbSakukouType},
        {CmbKumitate, form_.CmbKumitate},       {CmbTeityaku, form_.CmbTeityaku},
        {CmbKakudoDaiza, form_.CmbKakudoDaiza}, {CmbInjectionPipe, form_.CmbInjectionPipe},
    };
    for (const auto& l : lists) {
        // Blocking the combo box's signals keeps the clearing and refilling below from looking
        // like a choice.
        QSignalBlocker block(l.widget);
        QStringList now;
        for (int i = 0; i < l.widget->count(); ++i)
            now.push_back(l.widget->itemText(i));
        // The entries are rebuilt only if they differ, so an unchanged list is left alone on each
        // refresh.
        if (now != l.list.items) {
            l.widget->clear();
            l.widget->addItems(l.list.items);
        }
        // An index outside the list shows an empty box: index 3 in a list of 3 entries becomes -1.
        l.widget->setCurrentIndex(l.list.listIndex >= 0 && l.list.listIndex < l.list.count() ? l.list.listIndex : -1);
        l.widget->setEnabled(l.list.enabled);
    }
    ChkBousyoku->setChecked(form_.ChkBousyoku);
    ChkIsetu->setChecked(form_.ChkIsetu);
    ChkAshiba->setChecked(form_.ChkAshiba);
    // Any value other than 1 selects the first button. Checking one button unchecks the other, so
    // a single call is enough.
    OptSEEE[form_.OptSEEE == 1 ? 1 : 0]->setChecked(true);

    LblBousyoku->setText(form_.LblBousyoku);
    LblBousyoku->setEnabled(form_.bousyokuEnabled);
    // kBousyokuFillOff is a marker and not a colour to draw, so the window's own button colour
    // takes its place.
    const QColor fill = form_.shapeBousyokuFill == quantity::kBousyokuFillOff
                            ? palette().color(QPalette::Button)
                            : vbcolor::toQColor(form_.shapeBousyokuFill);
    const QColor border = vbcolor::toQColor(form_.shapeBousyokuBorder);
    LblBousyoku->setStyleSheet(QStringLiteral("QLabel{background:%1;border:1px solid %2;}")
                                   .arg(fill.name(), border.name()));
    LblIsetu->setEnabled(form_.isetuEnabled);
    LblAshiba->setEnabled(form_.ashibaEnabled);
    for (QWidget* w : {static_cast<QWidget*>(LblPlateH[0]), static_cast<QWidget*>(LblPlateH[1]),
                       static_cast<QWidget*>(LblPlateThick[0]), static_cast<QWidget*>(LblPlateThick[1]),
                       static_cast<QWidget*>(CmdSankou)})
        w->setEnabled(form_.plateEnabled);

    using quantity::OptionFrame;
    const std::pair<QFrame*, OptionFrame> frames[] = {
        {FrameSEEE, OptionFrame::SEEE}, {FrameSSL, OptionFrame::SSL},     {FrameKTB, OptionFrame::KTB},
        {FrameRSI, OptionFrame::RSI},   {FrameSSLMP, OptionFrame::SSLMP}, {FrameKusabi, OptionFrame::Kusabi},
    };
    // shownFrame holds one value, so at most one of the overlapping frames is visible; a value
    // that matches none hides them all.
    for (const auto& [frame, kind] : frames)
        frame->setVisible(form_.shownFrame == kind);

    // The mark, the text under the button and the tooltip all follow this one string, and an empty
    // string hides the first two.
    const QString note = quantity::SakukouTypeNote(form_);
    LblSakukouMark->setVisible(!note.isEmpty());
    LblSakukouNote->setText(quantity::SakukouNoteText(note));
    LblSakukouNote->setVisible(!note.isEmpty());
    CmbSakukouType->setToolTip(note);

    LblSouHonsuu->setText(form_.LblSouHonsuu);
    txtMessage->setPlainText(form_.txtMessage);
    txtMessage->setVisible(form_.txtMessageVisible);
}

// Copies texts and enabled states into the number boxes. A box with the focus is skipped only
// while its text equals the form's; if they differ, the form's text replaces it there too.
void frmSuuryouJyouken::refreshBoxes()
{
    for (int i = 0; i < quantity::kBoxCount; ++i) {
        NumberBox* w = boxes[static_cast<size_t>(i)];
        const Box b = static_cast<Box>(i);
        // The general flag does not apply to four boxes: the two plate boxes follow plateEnabled,
        // and the boxes for machine moves and scaffolding follow isetuEnabled and ashibaEnabled.
        bool enabled = form_.boxEnabled[static_cast<size_t>(i)];
        if (b == Box::PlateH || b == Box::PlateThick)
            enabled = form_.plateEnabled;
        // A box with focus keeps the text being typed.
        if (!w->hasFocus() || w->text() != form_.box(b))
            w->setText(form_.box(b));
        int16_t flag = enabled ? -1 : 0;
        if (b == Box::Isetu)
            flag = form_.isetuEnabled ? -1 : 0;
        else if (b == Box::Ashiba)
            flag = form_.ashibaEnabled ? -1 : 0;
        CommonControl::SetEnabledColor(flag, *w);
    }
}

// Copies rows, active cell and total from the model into the grid. It also runs without refresh(),
// after typing or a move, and therefore sets the guard itself and updates the total.
void frmSuuryouJyouken::refreshGrid()
{
    const bool was = refreshing_;
    refreshing_ = true;
    SpreadGrid& g = *SprdAnchorInf;
    const quantity::AncGrid& m = form_.grid;
    g.setRedraw(false);
    // The number of rows must fit before the texts are compared, since the loop goes through the
    // rows of the model.
    if (g.maxRows() != m.rowCount())
        g.setMaxRows(m.rowCount());
    for (int r = 1; r <= m.rowCount(); ++r)
        for (int c = 1; c <= quantity::kAncColumns; ++c)
            if (g.text(c, r) != m.text(c, r))
                g.setText(c, r, m.text(c, r));
    g.setRedraw(true);
    // The active cell is set only if it differs, and after the rows exist. The move may raise
    // leaveCell, whose handler returns at once while refreshing_ is set.
    if (g.activeRow() != m.activeRow() || g.activeCol() != m.activeCol())
        g.setActiveCell(m.activeCol(), m.activeRow());
    LblSouHonsuu->setText(form_.LblSouHonsuu);
    refreshing_ = was;
}

// Fills the form from data and starts the polling. BeginShowForm hands the data over before
// FormLoad works on the form. The timer starts last, because a tick may import a file, and that
// needs a loaded form.
void frmSuuryouJyouken::Form_Load(const CDataSuuryouJyouken& data)
{
    quantity::BeginShowForm(form_, data);
    quantity::FormLoad(form_);
    SprdAnchorInf->setActiveCell(1, 1);
    form_.txtMessage.clear();
    form_.txtMessageVisible = false;
    // Dropping the receiver and the message makes each showing of the window start fresh; the
    // first tick creates a new receiver.
    mailslot_.reset();
    refresh();
    Timer1->start();
}

// Undoes Form_Load. The timer and the receiver go first, so that no file is imported while the
// database is being closed and the form is finished.
void frmSuuryouJyouken::Form_Unload(std::shared_ptr<CDataSuuryouJyouken>& data)
{
    Timer1->stop();
    mailslot_.reset();
    // The flag is cleared together with the receiver, because timerTick creates a new one only
    // while the flag is 0.
    form_.MailslotOpen = 0;
    quantity::CloseTendonDB(form_);
    quantity::EndShowForm(form_, data);
}

void frmSuuryouJyouken::ShowForm(std::shared_ptr<CDataSuuryouJyouken>& data)
{
    // Without data there is nothing to edit, and the window does not open.
    if (!data)
        return;
    Form_Load(*data);
    // The result of exec() is not passed on. Form_Unload runs after OK and after cancelling alike,
    // so the form itself has to carry which of the two happened.
    exec();
    Form_Unload(data);
}

void frmSuuryouJyouken::timerTick()
{
    // No tick starts while one is handled (a message box of the receipt runs its own loop).
    const bool running = Timer1->isActive();
    Timer1->stop();
    // The receiver is created on the first tick and then kept. MailslotOpen must be 0 whenever
    // mailslot_ is empty, since Tick() below is called without a further test.
    if (form_.MailslotOpen == 0 && !mailslot_) {
        mailslot_ = std::make_unique<quantity::MailslotReceiver>(
            [this](const QString& path) { cadFileReceived(path); }, slotOptions_);
    }
    mailslot_->Tick();
    form_.MailslotOpen = mailslot_->IsOpen() ? int16_t(-1) : int16_t(0);
    const QString text = mailslot_->MessageText();
    // The message box is touched only when the text or its visibility has changed, as this code
    // runs about ten times a second.
    if (text != form_.txtMessage || form_.txtMessageVisible != !text.isEmpty()) {
        form_.txtMessage = text;
        form_.txtMessageVisible = !text.isEmpty();
        txtMessage->setPlainText(text);
        txtMessage->setVisible(form_.txtMessageVisible);
    }
    // The timer is started again only if it was running on entry, so a call made while it is
    // stopped does not start the polling.
    if (running)
        Timer1->start();
}

// Called by the receiver from within a tick, while the timer is stopped. If the import returns
// false, the window is neither refreshed nor brought forward.
void frmSuuryouJyouken::cadFileReceived(const QString& path)
{
    if (!quantity::ImportCadQuantityFile(form_, path))
        return;
    refresh();
    // The user may be working in another program when the file arrives, so the window comes to the
    // front after it shows the new rows.
    basWindow::ForceForegroundWindow(this);
}

} // namespace quantityui
