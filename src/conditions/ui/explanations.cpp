/*
 * Builds and shows the explanation windows opened from the input forms, one for each Explanation
 * value. MakeExplanation gives the dialog its name and title and fills it in one of three ways: a
 * help page from disk, a tree with notes, or a column of text and figure labels taken from
 * blocksOf. A close button always comes last. ShowExplanation then sizes the dialog, centres it on
 * its owner and blocks until it is closed. The functions named after single windows mostly forward
 * to it, except one that places its dialog at a given position.
 */
#include "conditions/ui/explanations.h"

#include "conditions/ui/illustrations.h"
#include "platform/appfolder.h"
#include "platform/windowrect.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

namespace condui {

namespace {

// Filled by position in blocksOf, so the order of the members matters. A block shows either its
// figure or its text: with a figure set, the text is ignored.
struct Block {
    QString text;          // a paragraph (may be empty)
    int figure = -1;       // a Figure, or -1
    bool red = false;      // in red and underlined
};

QString titleOf(Explanation kind)
{
    switch (kind) {
    case Explanation::HosokuKakudo: return QStringLiteral("すべり面勾配について");
    case Explanation::PriorityTa: return QStringLiteral("配置方法について");
    case Explanation::NoneHaichi: return QStringLiteral("反力体の配置判定を無視する場合について");
    case Explanation::AncToritukekaku: return QStringLiteral("反力体とアンカー取付角(δ)について");
    case Explanation::TdLimit: return QStringLiteral("設計アンカー力の制限について");
    case Explanation::HosokuDlg: return QStringLiteral("必要抑止力について");
    case Explanation::HosokuJyogaikukan: return QStringLiteral("除外区間と制限区間の違いについて");
    case Explanation::HaitiLen: return QStringLiteral("鉄筋の配置長");
    case Explanation::SounyuYotyou: return QStringLiteral("定着地盤の挿入余裕長について");
    case Explanation::Gaiyou: return QStringLiteral("プログラム概要");
    }
    return {};
}

// The enumerator's value is the index, without a range check. A new Explanation needs its name at
// the matching place here, as well as a title and contents in the other functions.
QString objectNameOf(Explanation kind)
{
    static const char* const kNames[] = {"frmHosokuKakudo", "DlgPriorityTa", "DlgNoneHaichi", "DlgAncToritukekaku",
                                         "DlgTdLimit", "frmHosokuDlg", "frmHosokuJyogaikukan", "DlgHaitiLen",
                                         "DlgSounyuYotyou", "DlgGaiyou"};
    return QString::fromLatin1(kNames[static_cast<int>(kind)]);
}

// PriorityTa and Gaiyou end in the default branch with an empty list, because MakeExplanation
// fills those two before it would ask for blocks.
std::vector<Block> blocksOf(Explanation kind)
{
    using F = Figure;
    switch (kind) {
    case Explanation::HosokuKakudo:
        return {{QStringLiteral("【単純平均】\n各アンカーのすべり面交点におけるすべり面の角度θを合計し、アンカー本数で割った値です。")},
                {QStringLiteral("【作図平均】\n最下段と最上段のアンカーのすべり面交点を結んだ直線の角度です。")},
                {{}, static_cast<int>(F::SlipAngleAverage)},
                {QStringLiteral("通常は作図平均を用います。")}};
    case Explanation::NoneHaichi:
        return {{QStringLiteral("反力体の寸法がアンカーの間隔（縦間隔または水平間隔）を超える場合でも、反力体を配置します。\n"
                                "隣り合う反力体は重なって配置されます。")},
                {{}, static_cast<int>(F::OverlappingBodies)}};
    case Explanation::AncToritukekaku:
        return {{QStringLiteral("アンカーと反力体の取付角δは、反力体の法線方向とアンカー打設方向のなす角です。")},
                {{}, static_cast<int>(F::AttachAngle)},
                {QStringLiteral("制限する場合、取付角が ±δ を超えるのり面範囲の配置は「角度OUT」となります。")}};
    case Explanation::TdLimit:
        return {{QStringLiteral("アンカー1本あたりの設計アンカー力について、各種の指針では次のように述べられています。")},
                {QStringLiteral("・通常用いられる設計アンカー力は 1本あたり 150～800kN 程度である。")},
                {QStringLiteral("・設計アンカー力は 1本あたり 300～1,000kN 程度の範囲で用いられることが多い。")},
                {QStringLiteral("・アンカーは維持管理や再緊張が必要となるため、設計アンカー力は 800kN 以下とすることが望ましい。")}};
    case Explanation::HosokuDlg:
        // The two formulas give different forces: with PFs = 1.2 and ΣT = ΣS = 1000, the first
        // yields 200 and the second about 167. The last block spells out figure -1 only to reach
        // the red flag behind it.
        return {{QStringLiteral("PFs : 計画安全率　ΣT : 滑動力の総和　ΣS : 抵抗力の総和　Pr : 必要抑止力")},
                {{}, static_cast<int>(F::RequiredForce)},
                {QStringLiteral("① PFs = (ΣS + Pr) / ΣT　より　Pr = PFs・ΣT − ΣS")},
                {QStringLiteral("② PFs = ΣS / (ΣT − Pr)　より　Pr = ΣT − ΣS / PFs")},
                {QStringLiteral("①式による値を入力してください。")},
                {QStringLiteral("②式には対応していません。"), -1, true}};
    case Explanation::HosokuJyogaikukan:
        return {{QStringLiteral("除外区間は、のり長そのものを短くします。除外区間（有効のり長の外）に反力体が配置されると配置不可となります。")},
                {QStringLiteral("制限区間は、アンカーを打設する位置だけを制限します。反力体の配置には影響しません。")},
                {{}, static_cast<int>(F::ExclusionRestriction)}};
    case Explanation::HaitiLen:
        return {{{}, static_cast<int>(F::RebarLength)},
                {QStringLiteral("鉄筋の配置長 ＝ 梁幅 － 芯かぶり × 2 ＋ 鉄筋径")}};
    case Explanation::SounyuYotyou:
        return {{QStringLiteral("定着地盤線に直行方向")},
                {{}, static_cast<int>(F::AllowancePerpendicular)},
                {QStringLiteral("アンカー打設方向")},
                {{}, static_cast<int>(F::AllowanceAlongAnchor)},
                {QStringLiteral("・アンカー体は、すべり面から離して設けるのが一般的で、その距離は通常 1～3m 程度とされる。")},
                {QStringLiteral("・アンカー体はすべり面から 1.0～1.5m 以上離れた位置に設けることが望ましい。")}};
    default:
        return {};
    }
}

// Being the default button, it lets Enter close the dialog. It has to be added after the contents
// to stand at the bottom.
void addCloseButton(QDialog* dialog, QVBoxLayout* layout)
{
    auto* close = new QPushButton(QStringLiteral("閉じる"), dialog);
    close->setObjectName(QStringLiteral("CmdClose"));
    close->setDefault(true);
    close->setAutoDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
}

void fillOverview(QDialog* dialog, QVBoxLayout* layout)
{
    auto* tree = new QTreeWidget(dialog);
    tree->setObjectName(QStringLiteral("TreeGaiyou"));
    tree->setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("TELVOR")});
    auto add = [](QTreeWidgetItem* parent, const QString& text) { return new QTreeWidgetItem(parent, {text}); };
    auto* slope = add(root, QStringLiteral("のり面アンカー計算"));
    add(slope, QStringLiteral("アンカー計算 … アンカー1本の設計を行います。"));
    add(slope, QStringLiteral("反力体計算 … 反力体の設計を行います。"));
    add(slope, QStringLiteral("自動計算 … 水平間隔・段数・傾角・規格の組合せを計算し比較します。"));
    auto* retaining = add(root, QStringLiteral("土留めアンカー計算"));
    add(retaining, QStringLiteral("土留めアンカー計算 … 土留めアンカーの設計を行います。"));
    add(retaining, QStringLiteral("腹起し計算 … 鋼製腹起しの設計を行います。"));
    add(root, QStringLiteral("数量計算 … アンカー工の数量を算出します。"));
    // Expanding comes before measuring, since the row count below includes children of closed
    // items too. The tree has 9 rows, so a row height of 20 and a frame of 1 give 9 * 20 + 2 + 4 =
    // 186 pixels.
    tree->expandAll();
    // Every row in view: the window has a fixed border and the tree does not scroll.
    int rows = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++rows;
    tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tree->setMinimumHeight(rows * tree->sizeHintForRow(0) + 2 * tree->frameWidth() + 4);
    // QTreeView makes sizeHintForColumn protected, while the base class has it public. The call is
    // virtual, so the tree's own version still runs.
    tree->setMinimumWidth(static_cast<QAbstractItemView*>(tree)->sizeHintForColumn(0) + 2 * tree->frameWidth() + 8);
    layout->addWidget(tree);
    auto* notes = new QLabel(QStringLiteral(
        "使用前の準備\n"
        "・メニューバーのアンカー情報と反力体情報を確認し、必要な項目を入力してください。\n"
        "・必要抑止力を入力した後、基本条件を設定してください。\n"
        "・概算工費の歩掛り選択を忘れずに行ってください。"), dialog);
    notes->setWordWrap(true);
    layout->addWidget(notes);
}

} // namespace

QString PriorityHelpPath() { return appfolder::appPath() + QStringLiteral("/Help/Haichi.mht"); }

// The caller owns the dialog although owner is its Qt parent, so it must be released before owner
// is destroyed, or it would be deleted twice.
std::unique_ptr<QDialog> MakeExplanation(Explanation kind, QWidget* owner)
{
    auto dialog = std::make_unique<QDialog>(owner);
    dialog->setObjectName(objectNameOf(kind));
    dialog->setWindowTitle(titleOf(kind));
    auto* layout = new QVBoxLayout(dialog.get());
    if (kind == Explanation::PriorityTa) {
        auto* browser = new QTextBrowser(dialog.get());
        browser->setObjectName(QStringLiteral("WebBrowser1"));
        browser->setSource(QUrl::fromLocalFile(PriorityHelpPath()));
        // The help page needs room of its own: the dialog is sized to its contents on opening.
        browser->setMinimumSize(600, 420);
        layout->addWidget(browser);
    } else if (kind == Explanation::Gaiyou) {
        fillOverview(dialog.get(), layout);
        // Ties the window to the size its contents ask for, so the minimum sizes set on the tree
        // decide how large it becomes.
        layout->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        // Wide enough that the formulas and the quotations are not broken in the middle.
        dialog->setMinimumWidth(480);
        int k = 0;
        // Figures count in the numbering as well: for HosokuKakudo the labels run from Label0 to
        // Label3, and the figure is Label2.
        for (const Block& b : blocksOf(kind)) {
            auto* label = new QLabel(dialog.get());
            label->setObjectName(QStringLiteral("Label%1").arg(k++));
            // Figure 0 is valid, so the test must include zero.
            if (b.figure >= 0)
                label->setPixmap(FigurePicture(static_cast<Figure>(b.figure)));
            else {
                label->setText(b.text);
                label->setWordWrap(true);
            }
            if (b.red)
                label->setStyleSheet(QStringLiteral("color: red; text-decoration: underline;"));
            layout->addWidget(label);
        }
    }
    addCloseButton(dialog.get(), layout);
    return dialog;
}

// The size has to be settled before the move, which uses half of it. An 800 x 600 owner at (100,
// 50) and a 400 x 300 dialog give (499, 349) - (199, 149) = (300, 200). The owner should be a
// top-level window, as geometry() of a child is relative to its parent.
void ShowExplanation(Explanation kind, QWidget* owner)
{
    auto dialog = MakeExplanation(kind, owner);
    dialog->adjustSize();
    if (owner)
        dialog->move(owner->geometry().center() - dialog->rect().center());
    dialog->exec();
}

// Takes top before left, while move() wants x first, hence the swap. Both are in twips and are
// only read here; the owner does not affect the position.
void frmHosokuDlg_ShowForm(QWidget* owner, float& top, float& left)
{
    auto dialog = MakeExplanation(Explanation::HosokuDlg, owner);
    dialog->adjustSize();
    // The window's own rule: whole pixels cut off, not rounded.
    dialog->move(static_cast<int>(left / kTwipsPerPixel), static_cast<int>(top / kTwipsPerPixel));
    dialog->exec();
}

void DlgSounyuYotyou_ShowForm(QWidget* owner) { ShowExplanation(Explanation::SounyuYotyou, owner); }

void DlgGaiyou_Show(QWidget* owner) { ShowExplanation(Explanation::Gaiyou, owner); }

void frmHosokuJyogaikukan_Show(QWidget* owner) { ShowExplanation(Explanation::HosokuJyogaikukan, owner); }

} // namespace condui
