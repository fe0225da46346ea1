#pragma once
// The master-data dialogs: DlgAncDataRefer "テンドン規格・削孔径の取り込み" (take-over of the
// tendon standards and drilling diameters of an older program folder, or the defaults put
// back) and frmDDETendonSelect "テンドン選択" (one tendon chosen for a driving program).
#include "shell/tendonselect.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TextBox;

namespace Ostrel16 {
class IAncCalc;
}

namespace shellui {

class DlgAncDataRefer : public QDialog {
    Q_OBJECT
public:
    explicit DlgAncDataRefer(Ostrel16::IAncCalc& engine, QWidget* parent = nullptr);

    QLabel* LblComment;
    QLabel* Label1;
    QLabel* LblAccess;
    QPushButton* CmdDefault;
    QPushButton* OKButton;
    QPushButton* CancelButton;

private:
    Ostrel16::IAncCalc& engine_;
};

class frmDDETendonSelect : public QDialog {
    Q_OBJECT
public:
    explicit frmDDETendonSelect(QWidget* parent = nullptr);
    ~frmDDETendonSelect() override;

    // The caller's choice in, the reply out ("" without OK); true after OK.
    static bool ShowForm(QString& text, QWidget* parent = nullptr);
    // Fills the lists with the caller's choice pre-selected (the window's load).
    void load(const QString& text);

    QComboBox* CmbKouzai;
    QComboBox* CmbKouhouName;
    QComboBox* CmbKikaku;
    QComboBox* CmbYobina;
    TextBox* LblYotyou;
    TextBox* LblSakukoukei;
    QPushButton* OKButton;
    QPushButton* CancelButton;

    const QString& resultText() const { return result_; }

private:
    // The logic's lists and selections into the boxes (their own events held back).
    void refresh();
    void confirm();

    basDB::TendonDB db_;
    shell::TendonSelection selection_{db_};
    QString result_;
};

} // namespace shellui
