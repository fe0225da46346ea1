#pragma once
// The comparison window "比較表作成" (frmHikakuReport): the patterns of the result list with
// their tick boxes (at most twelve), the title of the table, the explanation page and the
// button "Excel出力" that writes the comparison workbook (results/hikakusheet) through the
// program (the session asks for the path, shows the wait window and names the file written).
// The logic lives in results::HikakuForm; the window shows it and forwards the user's actions.
#include "results/hikakusheet.h"
#include "results/proposals.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class Design;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class SpreadGrid;

namespace results {
class KekkaForm;
}

namespace resultsui {

class frmHikakuReport : public QDialog {
    Q_OBJECT
public:
    // What "Excel出力" hands its form with the ticked proposals to: the program's output of the
    // comparison workbook.
    using WorkbookOutput = std::function<void(results::HikakuForm&)>;

    // `webPageValue`: the state of the box "Webページへの参照を有効にする" (1 ticked, 0 not),
    // written at load and at each change (the box is never left ticked); null keeps a value of
    // the window's own.
    frmHikakuReport(Design& d, WorkbookOutput workbook, int16_t* webPageValue, QWidget* owner = nullptr);

    results::HikakuForm& form() { return form_; }
    SpreadGrid* grid() const { return spread_; }
    QLineEdit* titleBox() const { return title_; }
    QLabel* hanLabel() const { return han_; }
    QCheckBox* internetBox() const { return internet_; }
    QTextBrowser* browser() const { return browser_; }
    QPushButton* excelButton() const { return excel_; }
    QPushButton* closeButton() const { return close_; }

    // "Excel出力".
    void CmdExcel_Click();
    // Loads the program's own explanation page and stores the box's state. The maker's page
    // is not part of this program: ticking the box says so and leaves the box unticked.
    void ShowHelpPage();

private:
    void fillGrid();
    void paintRow(int row);
    void onTick(int col, int row, int buttonDown);

    Design& d_;
    WorkbookOutput workbook_;
    int16_t* webPageValue_;
    int16_t ownWebPageValue_ = 0;
    results::HikakuForm form_;
    QLineEdit* title_ = nullptr;
    QLabel* han_ = nullptr;
    SpreadGrid* spread_ = nullptr;
    QTextBrowser* browser_ = nullptr;
    QCheckBox* internet_ = nullptr;
    QPushButton* excel_ = nullptr;
    QPushButton* close_ = nullptr;
};

// The result list's button "比較表": the grid text refreshed, the proposals rebuilt and the
// comparison window shown modally; its "Excel出力" goes to `workbook`.
void ShowHikakuReport(Design& d, results::KekkaForm& form, frmHikakuReport::WorkbookOutput workbook, QWidget* owner,
                      int16_t* webPageValue = nullptr);

} // namespace resultsui
