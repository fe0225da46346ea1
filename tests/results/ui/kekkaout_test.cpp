// The explanations of the result statuses: every case shows the status text of its code in
// brackets (dark red, bold), the texts of its explanation and its picture; the reaction-body
// dialog holds the table of check items; nothing is cut; both open centred on their owner,
// once at a time, as often as asked.
#include "results/ui/frmkekkaout.h"

#include "platform/widgets/spreadgrid.h"
#include "records/kekkarecord.h"

#include "screens_support.h"
#include "windowtidy.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

using namespace resultsui;

namespace {

// Strips ASCII spaces at the end only, so inner spaces still count in the comparison. A string of
// nothing but spaces becomes empty, and the loop then ends because an empty string ends with no
// character.
QString rightTrimmed(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// The case of the search's own "計算不能", which shows a text of its own.
constexpr int16_t kUnseenGround = -1;

// One numbered explanation as a dialog must show it. The number ties the parts together: case 2 is
// looked up through the object names "Status2", "Number2" and "Picture2", so the numbers run from
// 1 within each dialog.
struct Case {
    int number;
    // Passed to KekkaStatus::text for the expected status, except kUnseenGround, which stands for
    // no such code and is compared with UnseenGroundText() instead.
    int16_t code;
    // Checked both ways: false demands that the case has no picture label.
    bool picture;
    // Each entry must lie whole within one label, because allTexts puts a line break between
    // labels; an explanation spread over several labels needs an entry for each piece.
    QStringList texts;
};

// The length of this list is also the expected number of status labels in the dialog, so a case
// added to the dialog needs its entry here. The list is built on the first call and lives on,
// which keeps the returned reference valid.
const std::vector<Case>& anchorCases()
{
    static const std::vector<Case> cases = {
        {1, KekkaStatus::NotPlaceable1, true, {QStringLiteral("すべり面または定着地盤にアンカー材が交差しない場合。")}},
        {2, KekkaStatus::NotPlaceable2, true, {QStringLiteral("指定したのり面範囲内にアンカーを設置できない場合。")}},
        {3, KekkaStatus::NotComputable, false,
         {QStringLiteral("の分母が極小となり、設計アンカー力が、9999.9(kN)を超える場合。"), QStringLiteral("または、"),
          QStringLiteral("分母が0未満となり、設計アンカー力がマイナスになる場合。")}},
        {4, KekkaStatus::NoTendon, true, {QStringLiteral("設計アンカー力を満足するテンドン規格が存在しない場合。")}},
        {5, KekkaStatus::LaOutOfRange, true, {QStringLiteral("アンカー体長(La)が上限値を超えた場合。")}},
        {6, KekkaStatus::TdOutOfRange, false, {QStringLiteral("指定した設計アンカー力の制限値を超えた場合。")}},
        // The search's own "計算不能" (kept as status 2), shown by its reason where the price would be.
        {7, kUnseenGround, false,
         {QStringLiteral("アンカーが地層認識の下端より下の、認識された地層に属さない地盤を削孔する場合。"),
          QStringLiteral("テンドン規格欄は設計したテンドン規格を赤で示し、この表示はアンカーの金額欄に出します。")}},
    };
    return cases;
}

// Numbers start at 1 again here, so the object names built from them are unique within one dialog
// only.
const std::vector<Case>& bodyCases()
{
    static const std::vector<Case> cases = {
        {1, KekkaStatus::NoAllowableSpec, false,
         {QStringLiteral("許容アンカー力（※1）または地盤支持力の照査で、許容値を満足する規格が存在しない場合。"),
          QStringLiteral("（※1）現場打ち製品の許容アンカー力は、下表の照査項目に分類されます。"),
          QStringLiteral("詳細については、［反力体範囲別計算］→［反力体報告書出力］で確認することができます。")}},
        {2, KekkaStatus::NoOverhang, true,
         {QStringLiteral("各配置のり面の中で、張出し長（上または下）がのり面範囲から、はみ出る場合。")}},
        {3, KekkaStatus::NoPlaceableSpec, true,
         {QStringLiteral("二次製品で、配置可能な規格（アンカー間隔以下の反力体サイズ）が存在しない場合。または、十字・平板"
                         "ブロックの長さ指定で、アンカー間隔を上回る固定値を入力した場合。")}},
        {4, KekkaStatus::AngleOut, true,
         {QStringLiteral("アンカー取付角の制限値を超えた場合。"),
          QStringLiteral("詳細については、［反力体範囲別計算］で確認することができます。")}},
    };
    return cases;
}

// What the shared tests need to run both dialogs through the same checks: make gives an unshown
// dialog owned by the caller, while show opens one over an owner window.
struct DialogKind {
    const char* name;
    std::unique_ptr<QDialog> (*make)(QWidget*);
    void (*show)(QWidget*);
    QString caption;
    QString heading;
    const std::vector<Case>& (*cases)();
};

// The name serves both as the trace label of a failure and as the object name by which openDialogs
// finds the dialog.
const DialogKind kKinds[] = {
    {"frmKekkaOUT", &MakeKekkaOUT, &ShowKekkaOUT, QStringLiteral("アンカーのエラーメッセージについて"),
     QStringLiteral("アンカーの計算結果がでない場合は、テンドン規格欄にエラーメッセージを表示します。その内容は以下のとおりです。"),
     &anchorCases},
    {"frmKekkaOUT2", &MakeKekkaOUT2, &ShowKekkaOUT2, QStringLiteral("反力体のエラーメッセージについて"),
     QStringLiteral("反力体の計算結果がでない場合は、反力体規格欄および数量欄にエラーメッセージを表示します。その内容は以下の"
                    "とおりです。"),
     &bodyCases},
};

// Every text of the dialog's labels, joined.
QString allTexts(const QDialog& d)
{
    // The search for labels goes down through nested widgets and takes hidden ones too, so the
    // dialog need not be shown first.
    QStringList out;
    for (const QLabel* l : d.findChildren<QLabel*>())
        out << l->text();
    return out.join(QLatin1Char('\n'));
}

// Counts only visible windows, so a dialog that is closed but not yet deleted is not taken for an
// open one.
int openDialogs(const char* name)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            ++n;
    return n;
}

} // namespace

TEST(KekkaOut, EachCaseShowsTheStatusTextOfItsCodeAndItsExplanation)
{
    for (const DialogKind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<QDialog> d = k.make(nullptr);
        EXPECT_EQ(d->objectName(), QLatin1String(k.name));
        EXPECT_EQ(d->windowTitle(), k.caption);
        const QString texts = allTexts(*d);
        EXPECT_TRUE(texts.contains(k.heading));
        // Catches a surplus case, which the loop below would not see as it only looks up the
        // numbers it expects.
        EXPECT_EQ(d->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Status\\d+$"))).size(),
                  static_cast<qsizetype>(k.cases().size()));
        for (const Case& c : k.cases()) {
            SCOPED_TRACE(c.number);
            auto* status = d->findChild<QLabel*>(QStringLiteral("Status%1").arg(c.number));
            ASSERT_NE(status, nullptr);
            const QString text = status->text();
            // The brackets are asserted before they are cut off: "[計算不能]" has 6 characters, and
            // mid(1, 4) leaves "計算不能".
            ASSERT_TRUE(text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) << text.toStdString();
            EXPECT_EQ(text.mid(1, text.size() - 2), c.code == kUnseenGround ? KekkaStatus::UnseenGroundText()
                                                                            : rightTrimmed(KekkaStatus::text(c.code)));
            EXPECT_TRUE(status->font().bold());
            EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(192, 0, 0));
            auto* number = d->findChild<QLabel*>(QStringLiteral("Number%1").arg(c.number));
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->text(), QStringLiteral("%1.").arg(c.number));
            for (const QString& t : c.texts)
                EXPECT_TRUE(texts.contains(t)) << t.toStdString();
            auto* picture = d->findChild<QLabel*>(QStringLiteral("Picture%1").arg(c.number));
            EXPECT_EQ(picture != nullptr, c.picture);
            // A label can exist while its image failed to load, hence the check of the pixmap
            // itself.
            if (picture) {
                EXPECT_FALSE(picture->pixmap().isNull());
            }
        }
        auto* close = d->findChild<QPushButton*>(QStringLiteral("OKButton"));
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->text(), QStringLiteral("閉じる"));
    }
}

TEST(KekkaOut, TheAnchorDialogDrawsTheFormulaAsAFraction)
{
    std::unique_ptr<QDialog> d = MakeKekkaOUT(nullptr);
    QWidget* formula = d->findChild<QWidget*>(QStringLiteral("Formula"));
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->accessibleName(), QStringLiteral("Po = Pr / (cosβ+sinβ・tanφ)"));
    // Numerator over denominator: two lines of text high.
    EXPECT_GE(formula->sizeHint().height(), 2 * QFontMetrics(formula->font()).height());
}

TEST(KekkaOut, TheCheckItemTableIsReadOnlyWithTheProductCellOverTwoRows)
{
    std::unique_ptr<QDialog> d = MakeKekkaOUT2(nullptr);
    auto* grid = d->findChild<SpreadGrid*>(QStringLiteral("Sprd"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->maxCols(), 8);
    EXPECT_EQ(grid->maxRows(), 4);
    // Cells are compared character by character, and the table mixes this break with the plain
    // "\n" of its first column, so the two must not be unified here.
    const QString br = QStringLiteral("\r\n");
    // The four stress cells shared by rows 2 to 4; with two cells before and two empty ones after,
    // each of these rows reaches the eight columns.
    const QStringList stress = {QStringLiteral("圧縮応力"), QStringLiteral("せん断") + br + QStringLiteral("応力"),
                                QStringLiteral("付着応力"), QStringLiteral("引張応力") + br + QStringLiteral("（鉄筋）")};
    const std::vector<QStringList> rows = {
        QStringList{QStringLiteral("現場打ちコンクリート枠\n吹付枠"), QStringLiteral("限界状態設計法"),
                    QStringLiteral("釣合い") + br + QStringLiteral("鉄筋比"), QStringLiteral("曲げの") + br + QStringLiteral("安全性"),
                    QStringLiteral("斜め") + br + QStringLiteral("圧縮破壊"), QStringLiteral("せん断の") + br + QStringLiteral("安全性"),
                    QStringLiteral("曲げ") + br + QStringLiteral("ひび割れ"), QStringLiteral("せん断") + br + QStringLiteral("ひび割れ")},
        QStringList{QString(), QStringLiteral("許容応力度法")} + stress + QStringList{QString(), QString()},
        QStringList{QStringLiteral("十字ブロック"), QStringLiteral("許容応力度法")} + stress + QStringList{QString(), QString()},
        QStringList{QStringLiteral("平板ブロック\n連続板"), QStringLiteral("許容応力度法")} + stress + QStringList{QString(), QString()},
    };
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 8; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " col " << c);
            // The grid takes the column first and counts from 1, the expected lists count from 0:
            // text(2, 1) is compared with rows[0][1].
            EXPECT_EQ(grid->text(c, r), rows[static_cast<size_t>(r - 1)][c - 1]);
            EXPECT_TRUE(grid->isLocked(c, r));
        }
    // Spans count from 0, so (0, 0) is the cell read above as text(1, 1). It covers the first cell
    // of row 2, which is why that one is expected empty.
    EXPECT_EQ(grid->rowSpan(0, 0), 2);
    EXPECT_EQ(grid->columnSpan(0, 0), 1);
    EXPECT_EQ(grid->rowSpan(2, 0), 1);
}

TEST(KekkaOut, NothingIsCutAndTheDialogFitsTheScreen)
{
    for (const DialogKind& k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<QDialog> d = k.make(nullptr);
        d->show();
        d->adjustSize();
        QApplication::processEvents();
        testsupport::expectTidyWindow(d.get());
        // Texts broken into lines have the height of all their lines.
        for (const QLabel* l : d->findChildren<QLabel*>())
            if (l->wordWrap()) {
                // heightForWidth gives the height the wrapped text needs at the width the label
                // really got; a lower label would lose its last line.
                EXPECT_GE(l->height(), l->heightForWidth(l->width())) << l->text().toStdString();
            }
        EXPECT_LE(d->frameGeometry().width(), 1366);
        EXPECT_LE(d->frameGeometry().height(), 740);
        d->close();
    }
}

TEST(KekkaOut, OpensCentredOnItsOwnerOnceAtATimeAndClosesAsOftenAsAsked)
{
    QWidget owner;
    owner.setGeometry(0, 0, 800, 600); // the whole offscreen screen: the dialog need not be moved onto it
    owner.show();
    QApplication::processEvents();
    for (const DialogKind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Repeated so that anything left over from a closed dialog that blocks the next opening
        // shows up.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            QString seenTexts;
            QPoint centre;
            QSize size;
            int instances = 0;
            // Registered before the dialog is opened, because the checks after show() rely on this
            // having run and closed the dialog. The values are copied out, so nothing touches the
            // dialog afterwards.
            whenShown<QDialog>([&](QDialog* d) {
                centre = d->frameGeometry().center();
                size = d->frameGeometry().size();
                seenTexts = allTexts(*d);
                k.show(&owner); // already open: no second one
                instances = openDialogs(k.name);
                // Comes last, since it closes the dialog being measured.
                d->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
            });
            k.show(&owner);
            EXPECT_EQ(instances, 1);
            EXPECT_EQ(openDialogs(k.name), 0);
            // Centred on the owner, as far as the screen lets it (a dialog taller than the
            // offscreen screen starts at its top).
            QRect want(QPoint(0, 0), size);
            // For an owner centred at y 299 and a dialog 900 high, this puts the top at -150; the
            // correction below moves it to 0 on a screen starting there, and the expected centre
            // becomes 449.
            want.moveCenter(owner.frameGeometry().center());
            const QRect screen = owner.screen()->availableGeometry();
            // Only the top and left edges are pulled in, so an oversized dialog may run past the
            // bottom or right.
            if (want.top() < screen.top())
                want.moveTop(screen.top());
            if (want.left() < screen.left())
                want.moveLeft(screen.left());
            // The horizontal and vertical offsets are added: 2 and 2 pixels pass, 3 and 2 do not.
            EXPECT_LE((centre - want.center()).manhattanLength(), 4) << centre.x() << "," << centre.y();
            // Compared with a freshly made dialog, so a text lost or changed by reopening is
            // noticed in the round it happens.
            EXPECT_EQ(seenTexts, allTexts(*k.make(nullptr)));
        }
    }
}
