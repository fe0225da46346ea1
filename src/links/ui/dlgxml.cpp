// The data-exchange chooser.
#include "links/ui/dlgxml.h"

#include "links/sectionimport.h"
#include "platform/windowrect.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace linksui {

namespace {

// Positions and sizes are twips counted from the corner of w's parent, so a button in a frame
// counts from that frame: CmdXML_1 at left 2250 inside Frame2 at 150 stands 2400 from the dialog's
// left edge.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QGroupBox* frame(QWidget* parent, const QString& title, int left, int top, int width, int height)
{
    auto* f = new QGroupBox(title, parent);
    place(f, left, top, width, height);
    return f;
}

QPushButton* button(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    place(b, left, top, width, height);
    return b;
}

} // namespace

DlgXML::DlgXML(QWidget* parent) : QDialog(parent)
{
    using namespace links::DataExchangeChoice;
    setWindowTitle(QStringLiteral("データ互換"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // setFixedSize() takes the area without the title bar, so 30 pixels come off the layout's
    // height. The size is provisional; it is set again below once the note has been measured.
    setFixedSize(px(4620), px(5430) - 30);

    Frame1_0 = frame(this, QStringLiteral("VorarIDO形式"), 150, 180, 2325, 1305);
    // The two picture buttons show a short caption in place of their pictures.
    CmdVorarIDO = button(Frame1_0, QStringLiteral("VorarIDO"), 330, 360, 1665, 705);
    CmdVorarIDO->setToolTip(QStringLiteral("琉鷺開発の安定計算ソフトVorarIDOからのデータ読み込みができます"));

    Frame1_1 = frame(this, QStringLiteral("CADデータ形式"), 150, 1680, 4275, 1305);
    FileMenuCADImport = button(Frame1_1, QStringLiteral("CAD読み込み"), 330, 360, 1665, 705);
    CmdVELDT5 = button(Frame1_1, QStringLiteral("CAD書き出し"), 2250, 360, 1665, 705);
    CmdVELDT5->setToolTip(
        QStringLiteral("DXF形式で断面図データの書き出しができます"));

    Frame2 = frame(this, QStringLiteral("琉鷺共通地形データ（XML形式）"), 150, 3240, 4275, 1545);
    CmdXML_0 = button(Frame2, QStringLiteral("読み込み"), 330, 360, 1665, 705);
    CmdXML_1 = button(Frame2, QStringLiteral("保存"), 2250, 360, 1665, 705);
    auto* note = new QLabel(QStringLiteral("※琉鷺開発（株）の共通地形データを操作します。"), Frame2);
    place(note, 210, 1230, 3855, 255);

    cmdClose = button(this, QStringLiteral("閉じる"), 3180, 4920, 1215, 375);
    // Push buttons in a QDialog are auto-default unless told otherwise; with this off, the Enter
    // key does not pick "閉じる" as the dialog's default button.
    cmdClose->setAutoDefault(false);

    // The layout's sizes include the title bar, and the note may need more room in the
    // screen's font: the window grows until the note and "閉じる" are whole.
    const int wider = std::max(0, note->sizeHint().width() - note->width());
    // With 257 pixels for the note and 280 needed, wider is 23: the note, the two wide frames and
    // the window grow by 23 and "閉じる" moves right by 23, which keeps the margins. Frame1_0 keeps
    // its width.
    if (wider > 0) {
        note->resize(note->width() + wider, note->height());
        for (QWidget* w : {static_cast<QWidget*>(Frame1_1), static_cast<QWidget*>(Frame2)})
            w->resize(w->width() + wider, w->height());
        cmdClose->move(cmdClose->x() + wider, cmdClose->y());
    }
    setFixedSize(width() + wider, std::max(height(), cmdClose->geometry().bottom() + px(150)));

    connect(CmdXML_0, &QPushButton::clicked, this, [this] { choose(ReadTikei); });
    connect(CmdXML_1, &QPushButton::clicked, this, [this] { choose(SaveTikei); });
    connect(CmdVorarIDO, &QPushButton::clicked, this, [this] { choose(ImportStability); });
    connect(CmdVELDT5, &QPushButton::clicked, this, [this] { choose(ExportCad); });
    connect(FileMenuCADImport, &QPushButton::clicked, this, [this] { choose(ImportCad); });
    // reject() leaves code_ at its initial -1, which ShowForm() hands on as "closed without a
    // choice".
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// The code must be stored before the dialog ends, because ShowForm() reads it as soon as exec()
// returns and ignores the result of exec() itself.
void DlgXML::choose(int16_t code)
{
    code_ = code;
    accept();
}

int16_t DlgXML::ShowForm(int32_t posLeft, int32_t posTop, QWidget* parent)
{
    DlgXML dlg(parent);
    dlg.move(px(posLeft), px(posTop));
    dlg.exec();
    return dlg.code();
}

} // namespace linksui
