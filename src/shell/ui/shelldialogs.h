#pragma once
// The small dialogs of the main window: the autosave settings "自動保存" (frmSet), the print
// option "印刷設定" (DlgPrintSet), the version window "バージョン情報 " (DlgVersion) and the
// splash window (frmSplash).
//
// Dialogs follow ShowForm: the caller's values are copied in and back only as each one says,
// the result is -1 after OK and 0 after Cancel.
#include <QDialog>

#include <cstdint>

class NumberBox;
class QCheckBox;
class QLabel;
class QPushButton;

class QPlainTextEdit;

namespace shellui {

// Grows every control to the size its text needs and the window to hold every control, so
// that no text is cut whatever the font.
void fitToContents(QWidget* window, int margin = 8);

class frmSet : public QDialog {
    Q_OBJECT
public:
    explicit frmSet(QWidget* parent = nullptr);
    // The interval in minutes and the two check-box values (0 or 1). All three are written back
    // in either case: the flags with the boxes' last states, the interval with the box's value
    // after OK (an empty box keeps the interval given) and with the value given after Cancel.
    static int16_t ShowForm(int16_t& IntSec, int16_t& intSFlag, int16_t& intSShow, QWidget* parent = nullptr);

    QCheckBox* ChkAutoSave;
    NumberBox* imNInterval;
    QCheckBox* ChkMessageBox;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;

private:
    void load(int16_t minutes, int16_t enabled, int16_t confirm);
    int16_t result_ = 0;
    int16_t minutes_ = 0;
};

class DlgPrintSet : public QDialog {
    Q_OBJECT
public:
    explicit DlgPrintSet(QWidget* parent = nullptr);
    // PageNo: -1 print page numbers. Written back only after OK.
    static int16_t ShowForm(int16_t& PageNo, QWidget* parent = nullptr);

    QCheckBox* ChkPageNO;
    QPushButton* OKButton;
    QPushButton* CancelButton;
};

// The message of a Readme button whose program folder holds no Readme.txt.
QString ReadmeMissingText();

class DlgVersion : public QDialog {
    Q_OBJECT
public:
    // `appFolder` holds Readme.txt; major and minor make the version text.
    DlgVersion(const QString& appFolder, int major, int minor, QWidget* parent = nullptr);

    QLabel* lblVersion;
    QLabel* lblDisclaimer;
    QLabel* Label1;
    QPushButton* CmdReadme;
    QPushButton* cmdOK;

    // Enter opens the Readme (the dialog stays), Esc closes the dialog.
    void openReadme();
    // What the last openReadme handed to the desktop (for tests; empty when there was none).
    QString lastOpened;

protected:
    // The title bar's close button closes the window.
    void closeEvent(QCloseEvent* e) override;

private:
    QString appFolder_;
};

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
};

// "旧ファイルを読み込む場合の注意事項": shown modally while a project file of an older version is
// read; the reading goes on when it is closed.
class DlgMsgBoxVer1600 : public QDialog {
    Q_OBJECT
public:
    // `appFolder` holds Readme.txt.
    explicit DlgMsgBoxVer1600(const QString& appFolder, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPlainTextEdit* txtNotes;
    QLabel* lblCheck;
    QPushButton* cmdReadme;
    QPushButton* cmdClose;

    void openReadme();
    // What the last openReadme handed to the desktop (for tests).
    QString lastOpened;

private:
    QString appFolder_;
};

} // namespace shellui
