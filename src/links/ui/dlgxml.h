#pragma once
// The data-exchange chooser "データ互換" (DlgXML): five choices, read or save the common
// terrain file, import from the stability program, export to CAD, import from CAD.
#include <QDialog>

#include <cstdint>

class QPushButton;
class QGroupBox;

namespace linksui {

class DlgXML : public QDialog {
    Q_OBJECT
public:
    explicit DlgXML(QWidget* parent = nullptr);

    // Shows the chooser modally with its top-left corner at (posLeft, posTop) twips and returns
    // the code of the pressed button (links::DataExchangeChoice), -1 when closed.
    static int16_t ShowForm(int32_t posLeft, int32_t posTop, QWidget* parent = nullptr);

    int16_t code() const { return code_; }

    QGroupBox* Frame1_0;
    QGroupBox* Frame1_1;
    QGroupBox* Frame2;
    QPushButton* CmdVorarIDO;
    QPushButton* FileMenuCADImport;
    QPushButton* CmdVELDT5;
    QPushButton* CmdXML_0;
    QPushButton* CmdXML_1;
    QPushButton* cmdClose;

private:
    void choose(int16_t code);
    int16_t code_ = -1;
};

} // namespace linksui
