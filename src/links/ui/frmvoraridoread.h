#pragma once
// The strata settings dialog "地質設定" (frmVorarIDORead), opened after a stability-document
// import: it lists the imported stratum polygons with their names, soil names and colours and
// lets the user choose, for each, the soil type this program uses.
#include "links/sectionimport.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QPushButton;
class SpreadGrid;
class Design;

namespace linksui {

class frmVorarIDORead : public QDialog {
    Q_OBJECT
public:
    explicit frmVorarIDORead(QWidget* parent = nullptr);

    // Fills the grid with rows 1 to rows.count (names, soil names, colour r from colors[r - 1],
    // "未設定") and sets the soil code of strata layers 0 to rows.count - 1 of the design to 0.
    void load(Design& d, const links::GeologyRows& rows);
    // OK: the choice of column 5 of rows 1 to 20 becomes the kept soil code of each row.
    void okClicked();
    int16_t result() const { return result_; }

    // Shows the dialog modally. rows.selected(r) for r = 1 to rows.count receives the kept soil
    // code of the row (the codes of the last OK after a cancel). Returns -1 after OK, 0 after
    // "キャンセル" or the close box.
    static int16_t ShowForm(Design& d, links::GeologyRows& rows, QWidget* parent = nullptr);

    // The soil codes kept by the last OK (rows 1 to 20; 0 before the first OK).
    static std::array<int16_t, links::kImportMaxLayers + 1>& keptCodes();
    // The choice list of column 5, in soil-code order.
    static QStringList soilChoices();

    SpreadGrid* vaSpread1;
    QPushButton* CmdOK;
    QPushButton* CmdCancel;

private:
    int16_t result_ = 0;
    int rowCount_ = 0;
};

} // namespace linksui
