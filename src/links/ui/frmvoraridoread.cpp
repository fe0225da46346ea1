// The strata settings dialog after a stability-document import.
#include "links/ui/frmvoraridoread.h"

#include "model/design.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace linksui {

namespace {

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(px(left), px(top), px(width), px(height));
    l->setWordWrap(true);
    return l;
}

} // namespace

// One array for the whole program run, shared by all instances of the dialog, so the codes outlive
// the dialog that set them. Index 0 is unused; row r has its code at index r.
std::array<int16_t, links::kImportMaxLayers + 1>& frmVorarIDORead::keptCodes()
{
    static std::array<int16_t, links::kImportMaxLayers + 1> codes{};
    return codes;
}

// The position in this list is the soil code: "未設定" is 0, "粘性土" is 2, "硬 岩" is 10. Moving or
// inserting an entry changes the codes that okClicked() derives, and the spaces inside the names
// belong to the text it compares.
QStringList frmVorarIDORead::soilChoices()
{
    return {QStringLiteral("未設定"), QStringLiteral("削孔なし"), QStringLiteral("粘性土"), QStringLiteral("砂質土"),
            QStringLiteral("崩積土"), QStringLiteral("礫質土"),   QStringLiteral("砂 礫"),   QStringLiteral("玉 石"),
            QStringLiteral("軟岩"),   QStringLiteral("中硬岩"),   QStringLiteral("硬 岩")};
}

frmVorarIDORead::frmVorarIDORead(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("地質設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(8205), px(5670));

    label(this, QStringLiteral("概算工事費算出の地質を設定してください。"), 180, 180, 6000, 255);

    vaSpread1 = new SpreadGrid(this);
    vaSpread1->setObjectName(QStringLiteral("vaSpread1"));
    vaSpread1->setGeometry(px(180), px(540), px(7785), px(3150));
    CommonControl::SetSpreadStyle(*vaSpread1);
    vaSpread1->setFontName(QStringLiteral("ＭＳ Ｐゴシック"));
    vaSpread1->setMaxCols(5);
    // The grid starts without rows; load() sets their number.
    vaSpread1->setMaxRows(0);
    vaSpread1->setRowHeadersShown(false);
    vaSpread1->setColHeaderRows(2);
    vaSpread1->setHeaderText(1, 1, QStringLiteral("VorarIDO"));
    vaSpread1->setHeaderSpan(1, 1, 2, 1);
    vaSpread1->setHeaderText(4, 1, QStringLiteral("TELVOR"));
    vaSpread1->setHeaderSpan(4, 1, 2, 1);
    const QStringList lower{QStringLiteral("地層名"), QStringLiteral("土質名"), QStringLiteral("配色"),
                            QStringLiteral("地層名"), QStringLiteral("地質")};
    for (int c = 1; c <= 5; ++c)
        vaSpread1->setHeaderText(c, 2, lower[c - 1]);
    const double widths[] = {16, 14, 6, 16, 12};
    for (int c = 1; c <= 5; ++c)
        vaSpread1->setColWidth(c, widths[c - 1]);
    // load() adds the rows later and gives them no type or lock of its own, so the settings made
    // here for row -1 are the ones they rely on. Only column 5 is left open to the user.
    for (int c = 1; c <= 4; ++c) {
        vaSpread1->setCellType(c, -1, spread::TypeStaticText);
        vaSpread1->setLock(c, -1, true);
    }
    vaSpread1->setCellType(5, -1, spread::TypeComboBox);
    vaSpread1->setComboItems(5, -1, soilChoices());

    label(this, QStringLiteral("※地質は後で設定することもできますが、「未設定」とした場合は、配色が初期値に戻ります。"), 180,
          3750, 7785, 420);

    auto* box = new QFrame(this);
    box->setGeometry(px(180), px(4200), px(5100), px(1200));
    box->setStyleSheet(QStringLiteral("QFrame { border: 1px solid red; background: white; }"
                                      "QLabel { border: none; color: red; font-size: 10px; }"));
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(4, 2, 2, 2);
    for (const QString& text : {QStringLiteral("取り込んだデータは、地形座標や地層等のデータのみです。"),
                                QStringLiteral("必要抑止力 Pr については、自動計算（配置条件）で設定して下さい。")}) {
        auto* note = new QLabel(text, box);
        note->setWordWrap(true); // a wider font than the box was laid out for wraps, never cuts
        lay->addWidget(note);
    }

    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setGeometry(px(5340), px(5160) - 30, px(1215), px(375));
    CmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    CmdCancel->setGeometry(px(6750), px(5160) - 30, px(1215), px(375));
    // okClicked() comes first so that the codes and result_ are in place when accept() lets exec()
    // return in ShowForm().
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        okClicked();
        accept();
    });
    // A cancel bypasses okClicked(): result_ stays 0 and the codes of the last OK stay as they
    // were.
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before exec(), since it sets rowCount_, which okClicked() uses to tell filled rows from
// empty ones. A count outside 0 to kImportMaxLayers is cut to that range.
void frmVorarIDORead::load(Design& d, const links::GeologyRows& rows)
{
    result_ = 0;
    rowCount_ = std::clamp<int>(rows.count, 0, links::kImportMaxLayers);
    vaSpread1->setMaxRows(rowCount_);
    for (int r = 1; r <= rowCount_; ++r) {
        // The design's layers count from 0 and the import's names from 1: row 1 belongs to layer
        // 0, names[1] and colors[0]. The code is cleared at loading time, so a later cancel does
        // not bring the old one back.
        d.TisouTishitu[static_cast<size_t>(r - 1)] = 0;
        const size_t i = static_cast<size_t>(r);
        vaSpread1->setText(1, r, rows.names[i]);
        vaSpread1->setText(2, r, rows.soilNames[i]);
        vaSpread1->setText(3, r, QString());
        // The colour list may be shorter than the rows; a row without an entry gets no colour set.
        if (r - 1 < static_cast<int>(rows.colors.size()))
            vaSpread1->setBackColor(3, r, rows.colors[static_cast<size_t>(r - 1)]);
        vaSpread1->setText(4, r, rows.names[i]);
        // The preset must be an entry of the choice list; as its first one, it yields code 0 when
        // the user leaves the row alone.
        vaSpread1->setText(5, r, soilChoices().front());
        vaSpread1->setRowHeight(r, 10);
    }
}

void frmVorarIDORead::okClicked()
{
    const QStringList choices = soilChoices();
    // The loop covers the rows behind rowCount_ as well, to wipe codes of a longer import before:
    // after 5 rows then and 3 now, rows 4 and 5 go back to 0. A text that is not in the list gives
    // -1 from indexOf() and is kept as 0.
    for (int r = 1; r <= links::kImportMaxLayers; ++r) {
        const int code = r <= rowCount_ ? static_cast<int>(choices.indexOf(vaSpread1->text(5, r))) : 0;
        keptCodes()[static_cast<size_t>(r)] = static_cast<int16_t>(std::max(code, 0));
    }
    result_ = -1;
}

// The choice goes back only through rows.selected; the design's own soil codes stay at the 0 that
// load() gave them, and passing the choice on is left to the caller. The copy is made after a
// cancel too, so the return value is what tells the two cases apart.
int16_t frmVorarIDORead::ShowForm(Design& d, links::GeologyRows& rows, QWidget* parent)
{
    frmVorarIDORead dlg(parent);
    dlg.load(d, rows);
    dlg.exec();
    const int n = std::clamp<int>(rows.count, 0, links::kImportMaxLayers);
    for (int r = 1; r <= n; ++r)
        rows.selected[static_cast<size_t>(r)] = keptCodes()[static_cast<size_t>(r)];
    return dlg.result();
}

} // namespace linksui
