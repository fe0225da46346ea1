/*
 * Shows the drilling classes in one grid and the anchor rows' drilling lengths in another, and
 * writes the user's choice back on confirmation. The constructor makes a SoilClassForm from the
 * caller's table and rows, builds the controls, fits them to the font and fills both grids from
 * that form. Edits stay in the grids until "数量計算へ", when okClicked reads them into the form, asks
 * it for a reason to refuse, and only then lets it write to the table and rows. Both are held by
 * reference, so they must outlive the dialog.
 */
#include "design/ui/dlgsuuryoudoshitsu.h"

#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/windowrect.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace designui {

namespace {

using soilclass::kSoilRows;

// Word wrap and top alignment let fitToFont ask for the height at a given width and let the text
// grow downwards from its place.
QLabel* doshitsuLabel(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(px(left), px(top), px(width), px(height));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Inside a QDialog a push button is auto-default unless told otherwise, so Enter could press it
// while a grid is being edited.
QPushButton* doshitsuButton(QWidget* parent, const QString& text, const char* name, int left, int top, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(px(left), px(top), px(width), px(height));
    b->setAutoDefault(false);
    return b;
}

} // namespace

DlgSuuryouDoshitsu::DlgSuuryouDoshitsu(SoilClassTable& table, Ostrel16::GaisanInput& rows, int16_t count,
                                       QWidget* parent, const soilclass::LengthEntry& entry)
    : QDialog(parent), table_(table), rows_(rows),
      form_(std::make_unique<soilclass::SoilClassForm>(table, rows, count, entry))
{
    setWindowTitle(QStringLiteral("土質の設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(8520), px(7350));

    // The class of each soil type.
    SprdDoshitsu = new SpreadGrid(this);
    SprdDoshitsu->setObjectName(QStringLiteral("SprdDoshitsu"));
    SprdDoshitsu->setGeometry(px(180), px(240), px(3345), px(2700));
    CommonControl::SetSpreadStyle(*SprdDoshitsu);
    SprdDoshitsu->setMaxCols(2);
    SprdDoshitsu->setMaxRows(kSoilRows);
    SprdDoshitsu->setHeaderText(1, 1, QStringLiteral("TELVORの土質"));
    SprdDoshitsu->setHeaderText(2, 1, QStringLiteral("数量計算での土質"));
    SprdDoshitsu->setColWidth(0, 4.37);
    SprdDoshitsu->setColWidth(1, 13.87);
    SprdDoshitsu->setColWidth(2, 13.62);
    SprdDoshitsu->setHeaderRowHeight(1, 17.05);
    SprdDoshitsu->setRowHeight(-1, 10.91);
    SprdDoshitsu->setCellType(1, -1, spread::TypeStaticText);
    SprdDoshitsu->setLock(1, -1, true);
    SprdDoshitsu->setBackColor(1, -1, SprdDoshitsu->headerBackColor());
    SprdDoshitsu->setCellType(2, -1, spread::TypeComboBox);
    SprdDoshitsu->setComboItems(2, -1, soilclass::ClassNames());
    // Grid rows count from 1 and the name list from 0, so row 1 takes SoilNames()[0], which is
    // soil code 2.
    for (int r = 1; r <= kSoilRows; ++r)
        SprdDoshitsu->setText(1, r, soilclass::SoilNames()[r - 1]);
    SprdDoshitsu->setActiveCell(2, 1);

    Label1[0] = doshitsuLabel(this, QStringLiteral("数量計算は国土交通省の『数量集計表様式（案）』の形式で作成します。"), 3810, 270,
                      4365, 405);
    Label1[1] = doshitsuLabel(this,
                      QStringLiteral("本様式の削孔土質は、粘性土・砂質土、レキ質土、玉石混り土、軟岩、硬岩の5種類で定義さ"
                                     "れていますので、積算対象土質を割り当ててください。"),
                      3810, 840, 4395, 615);
    Label1[2] = doshitsuLabel(this, QStringLiteral("なお、削孔長は小数1桁に丸めて代入します。"), 3810, 1620, 4395, 285);
    for (int i = 0; i < 3; ++i)
        Label1[i]->setObjectName(QStringLiteral("Label1(%1)").arg(i));

    CmbDefault = doshitsuButton(this, QStringLiteral("初期値に戻す"), "CmbDefault", 3630, 2610, 1245, 345);

    // The lengths each anchor row drills in each soil (display only).
    Frame1 = new QGroupBox(QStringLiteral("削孔土質情報"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(px(210), px(3120), px(8085), px(3585));
    Label3 = doshitsuLabel(Frame1, QStringLiteral("(m)"), 7560, 240, 315, 210);
    Label3->setObjectName(QStringLiteral("Label3"));
    sprDigDepth = new SpreadGrid(Frame1);
    sprDigDepth->setObjectName(QStringLiteral("sprDigDepth"));
    sprDigDepth->setGeometry(px(240), px(450), px(7635), px(2880));
    CommonControl::SetSpreadStyle(*sprDigDepth);
    sprDigDepth->setMaxCols(kSoilRows);
    sprDigDepth->setMaxRows(100);
    for (int c = 1; c <= kSoilRows; ++c) {
        sprDigDepth->setHeaderText(c, 1, soilclass::SoilNames()[c - 1]);
        sprDigDepth->setColWidth(c, 6.25);
    }
    sprDigDepth->setHeaderRowHeight(1, 13.64);
    sprDigDepth->setRowHeight(-1, 11.0);
    spread::NumberFormat depthFormat;
    depthFormat.decimals = 3;
    // Entered lengths get the range that SoilClassForm::setDepth accepts, 0 to 999.9. Lengths that
    // are only displayed get a range wide enough not to limit them.
    depthFormat.minValue = form_->lengthsEntered() ? 0.0 : -9999999.99;
    depthFormat.maxValue = form_->lengthsEntered() ? 999.9 : 9999999.99;
    sprDigDepth->setCellType(-1, -1, spread::TypeFloat);
    sprDigDepth->setNumberFormat(-1, -1, depthFormat);
    // Rows that drill nothing (earth-retaining anchors) take the lengths the engineer enters.
    sprDigDepth->setLock(-1, -1, !form_->lengthsEntered());
    if (form_->lengthsEntered())
        Frame1->setTitle(QStringLiteral("削孔土質情報（土質ごとの削孔長を入力）"));

    OKButton = doshitsuButton(this, QStringLiteral("数量計算へ"), "OKButton", 5430, 6840, 1455, 375);
    CancelButton = doshitsuButton(this, QStringLiteral("キャンセル"), "CancelButton", 7080, 6840, 1215, 375);
    // This measures the grids, labels and button made above, so it has to run after they have
    // their texts and first geometry.
    fitToFont();

    // The stored classes and the drilling lengths.
    showChoices();
    const int n = form_->rowCount();
    // The real row count replaces the 100 rows set above. With no anchor rows the fill loop below
    // does nothing.
    sprDigDepth->setMaxRows(n);
    for (int a = 1; a <= n; ++a) {
        for (int c = 1; c <= kSoilRows; ++c) {
            // The form takes row before column and the grid column before row. A zero length comes
            // back as no value and leaves its cell blank.
            if (const auto v = form_->depth(a, c))
                sprDigDepth->setFloat(c, a, *v);
        }
    }

    // The grid must be refilled after the reset, because okClicked reads the classes from the grid
    // and would otherwise put the old ones back into the form.
    connect(CmbDefault, &QPushButton::clicked, this, [this] {
        form_->ResetDefaults();
        showChoices();
    });
    // A refusal leaves the dialog open with the entries still in the grids, so they can be
    // corrected.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        if (okClicked())
            accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

DlgSuuryouDoshitsu::~DlgSuuryouDoshitsu() = default;

// The places above are those of a 9-point bitmap font. A font that needs more room gets it, the
// window keeping its size: the class grid shows all nine soils and the longest class name
// without scrolling, the texts beside it move right of it and grow downwards, the frame below
// starts under the grid, and the unit label stays above the depth grid.
void DlgSuuryouDoshitsu::fitToFont()
{
    SpreadGrid& g = *SprdDoshitsu;
    const QFontMetrics fm = g.fontMetrics();
    const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g);
    // The column must hold its header and the longest class name. The names also need room for the
    // combo arrow, taken as the scroll bar's width.
    int classWidth = fm.horizontalAdvance(g.headerText(2, 1)) + 8;
    for (const QString& item : soilclass::ClassNames())
        classWidth = std::max(classWidth, fm.horizontalAdvance(item) + arrow + 8);
    if (classWidth > g.columnWidth(1)) {
        // Converts pixels to a column width counted in "0" characters. With classWidth 126 and a
        // 6-pixel zero the result is (126 - 6) / 6 + 0.5 = 20.5. The lower bound of 1 prevents a
        // division by zero.
        const int zero = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
        g.setColWidth(2, static_cast<double>(classWidth - 6) / zero + 0.5);
    }
    const QSize need = g.contentSize(kSoilRows);
    g.resize(std::max(g.width(), need.width()), std::max(g.height(), need.height()));
    const int gridRight = g.x() + g.width();
    const int gridBottom = g.y() + g.height();

    // The right edge at which the wider labels were placed: 8520 - 315 = 3810 + 4395 = 8205. A
    // label pushed right by the grid becomes narrower instead of crossing it.
    const int right = width() - px(315);
    int below = 0;
    for (QLabel* l : Label1) {
        const int left = std::max(l->x(), gridRight + px(285));
        const int w = std::min(l->width(), right - left);
        const int top = std::max(l->y(), below);
        // A narrower label wraps into more lines, so the height is asked for at the new width. The
        // next label then starts at least 60 units below this one.
        const int h = std::max(l->height(), l->heightForWidth(w));
        l->setGeometry(left, top, w, h);
        below = top + h + px(60);
    }
    CmbDefault->move(std::max(CmbDefault->x(), gridRight + px(105)), std::max(CmbDefault->y(), below));

    // The bottom edge is taken before the top moves, so the frame gives up height and does not
    // slide down over the buttons under it.
    const int frameBottom = Frame1->y() + Frame1->height();
    const int frameTop = std::max(Frame1->y(), std::max(gridBottom, CmbDefault->y() + CmbDefault->height()) + px(180));
    Frame1->setGeometry(Frame1->x(), frameTop, Frame1->width(), frameBottom - frameTop);
    sprDigDepth->resize(sprDigDepth->width(), Frame1->height() - sprDigDepth->y() - px(255));
    const int unitHeight = std::max(Label3->height(), Label3->heightForWidth(Label3->width()));
    // The label first ends where the grid begins, 240 + 210 = 450. If it needs a height of 270,
    // its top moves up to 180.
    Label3->setGeometry(Label3->x(), std::min(Label3->y(), sprDigDepth->y() - unitHeight), Label3->width(), unitHeight);
}

void DlgSuuryouDoshitsu::showChoices()
{
    const QStringList& items = soilclass::ClassNames();
    for (int r = 1; r <= kSoilRows; ++r) {
        const int i = form_->choice(r);
        SprdDoshitsu->setText(2, r, i >= 0 ? items[i] : QString());
    }
}

bool DlgSuuryouDoshitsu::okClicked()
{
    const QStringList& items = soilclass::ClassNames();
    // A blank or unknown text gives -1, which setChoice ignores, so that row keeps the choice the
    // form already held.
    for (int r = 1; r <= kSoilRows; ++r)
        form_->setChoice(r, static_cast<int>(items.indexOf(SprdDoshitsu->text(2, r))));
    if (form_->lengthsEntered()) {
        for (int a = 1; a <= form_->rowCount(); ++a)
            for (int c = 1; c <= kSoilRows; ++c) {
                const QString text = sprDigDepth->text(c, a).trimmed();
                // An emptied cell counts as 0, which clears the length. A value setDepth does not
                // accept leaves the earlier length in the form.
                form_->setDepth(a, c, text.isEmpty() ? 0.0 : vb::Val(text));
            }
    }
    // This check comes before both confirmations, so a refusal leaves the caller's table and rows
    // as they were.
    if (const QString why = form_->RefusedLengths(); !why.isEmpty()) {
        msg::MsgBox(why, msg::vbOKOnly + msg::vbExclamation);
        return false;
    }
    form_->Confirm(table_);
    form_->ConfirmLengths(rows_);
    return true;
}

int16_t DlgSuuryouDoshitsu::ShowForm(SoilClassTable& table, Ostrel16::GaisanInput& rows, int16_t count,
                                     QWidget* parent, const soilclass::LengthEntry& entry)
{
    DlgSuuryouDoshitsu dlg(table, rows, count, parent, entry);
    tablekit::placeOver(&dlg, {});
    dlg.exec();
    // This is the form's result, -1 or 0, and not the code of exec(). The class hides
    // QDialog::result(), which is not virtual, so a call through a QDialog pointer would return
    // Qt's own code instead.
    return dlg.result();
}

} // namespace designui
