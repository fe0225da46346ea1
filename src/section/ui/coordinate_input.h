#pragma once
// The section screen `coordinate_INPUT`: the flow-chart pane, the coordinate sheets of the
// ground surface, the strata lines, the slip surface and the anchorage ground, the strata
// table, the drawing area and its strip, and the close, return and data-save buttons.
//
// The screen edits the section point store of the design through the logic of this
// subsystem. What lies in other parts of the program is reached through hooks the program
// connects: the section view (drawArea() is the place for its widget), the slope-range
// dialog, the single circular slip surface, the automatic-design flow, the data exchange,
// the coordinate tables and the view buttons. A hook that is not connected does nothing.
#include "model/displayhook.h"
#include "section/sectionshell.h"
#include "section/pointstore.h"
#include "section/strata.h"

#include <QWidget>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Design;
class DkColorDialog;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class SpreadGrid;

namespace sectionui {

class frmZahyouCopy;
class Enko_type;
class coordinate_INPUT;

// The tab pages of the screen: 地表面 (the ground's sheet, made with the screen), 地層線,
// すべり面, 定着地盤 and 地質, which the screen makes when a page is first needed (shown, or
// one of its controls used) or between events after the screen was first painted.
enum class SheetPage { Ground = 0, StrataLine = 1, Slip = 2, Anchorage = 3, Strata = 4 };

// A control of a tab page: used through it, its page is made first.
template <class T>
class PageControl {
public:
    PageControl(coordinate_INPUT* screen, SheetPage page) : screen_(screen), page_(page) {}
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;
    T* get() const;
    T* operator->() const { return get(); }
    operator T*() const { return get(); }

private:
    friend class coordinate_INPUT;
    coordinate_INPUT* screen_;
    SheetPage page_;
    T* control_ = nullptr;
};

// The four coordinate sheets (0 ground, 1 slip surface, 2 anchorage ground, 3 strata line), each
// on its tab page: a sheet asked for makes its page first.
class CoordinateSheets {
public:
    explicit CoordinateSheets(coordinate_INPUT* screen) : screen_(screen) {}
    CoordinateSheets(const CoordinateSheets&) = delete;
    CoordinateSheets& operator=(const CoordinateSheets&) = delete;
    SpreadGrid* operator[](std::size_t sheet) const;
    // Every sheet, their pages made.
    SpreadGrid* const* begin() const;
    SpreadGrid* const* end() const { return begin() + grids_.size(); }
    std::size_t size() const { return grids_.size(); }

private:
    friend class coordinate_INPUT;
    coordinate_INPUT* screen_;
    std::array<SpreadGrid*, 4> grids_{};
};

// The hooks of the parts that other subsystems build.
struct SectionScreenHooks {
    // ALL_Redraw: clears and redraws the section (the current line in red).
    std::function<void()> ALL_Redraw;
    // Draws one line in red over the current drawing (after a cell entry).
    std::function<void(int16_t line)> DrawLineRed;
    // The red point marker at a world point, metres.
    std::function<void(double x, double y)> DrawPointMarker;
    // Fits the view to the section with the display settings (load).
    std::function<void()> FitView;
    // "のり面指定": the slope-range dialog beside the drawing.
    std::function<void()> OpenRangeDialog;
    // "単円弧の設定": the single circular slip surface.
    std::function<void()> OpenCircleSlip;
    // The flow buttons 0 "座標入力", 1 "のり面指定", 2 "自動計算 (配置条件)", 3 "概算工事費結果一覧"
    // (without it, button 1 opens the slope-range dialog directly).
    std::function<void(int index)> FlowButton;
    // "データ互換".
    std::function<void()> DataExchange;
    // The CAD export dialog on the screen's drawing and hidden CAD control (the data-exchange
    // choice "CAD書き出し").
    std::function<void()> ExportCad;
    // The coordinate-table buttons of the ground tab: 0 report, 1 Word.
    std::function<void(int index)> CoordinateTables;
    // The view strip: 0 "コピー" menu "地形図コピー", 1 "地形図ファイル出力", 2 "画面印刷",
    // 3 zoom, 4 back to the original size, 5 display range.
    std::function<void(int command)> ViewCommand;
    // "マウス入力" ticked or not.
    std::function<void(bool on)> MouseInputChanged;
    // "結果表示" (0) and "座標表示" (1): the pane switch of the automatic design.
    std::function<void(int index)> ReplacePane;
    // ClearKekkaList: empties the result pane and the result records.
    std::function<void()> ClearKekkaList;
    // ShowKekkaList: shows the search's results in the result pane (a screen built afresh).
    std::function<void()> ShowKekkaList;
    // ShowAdoptedResult: the screen shown as it was moves to the pattern adopted since.
    std::function<void()> ShowAdoptedResult;
    // ReDrawKekka: draws the shown result again (the scaffold switch changed).
    std::function<void()> ReDrawKekka;
    // "中断".
    std::function<void()> QuitCalc;
    // The busy state changed (Form_EnabledCtrl): the result pane shows "自動計算中 ..." while
    // busy.
    std::function<void(bool busy)> BusyChanged;
    // The drawing surface strata recognition draws on (null: recognition draws nothing).
    section::StrataCanvas* StrataCanvas = nullptr;
};

// What the screen's opening would otherwise load at the click, in short steps to be run between
// events: the pictures of its buttons (`like`: a window of the same style); the font engines and
// glyphs of the texts it shows, a part of them a step (from 0; false, loading nothing, past the
// last part); and its sheets' font engine, header measures and digits.
void LoadScreenPictures(const QWidget& like);
inline constexpr int kScreenTextParts = 6;
bool LoadScreenTexts(int part);
void LoadScreenSheet();

class coordinate_INPUT : public QWidget {
    Q_OBJECT
public:
    // The main window's side of the screen.
    const section::SectionShell& sectionShell() const { return shell_; }
    coordinate_INPUT(Design& d, section::SectionShell shell, section::StrataPolygons* strataBridge,
                     QWidget* owner = nullptr);
    ~coordinate_INPUT() override;

    SectionScreenHooks hooks;

    // ---- public members as other subsystems call them ----
    // Reloads the whole screen from the design.
    void Form_Load();
    // Hides the screen and runs the close sequence (the buttons "閉じる" and the returns).
    void CloseScreen();
    void ALL_Redraw();
    void ClearKekkaList();
    void ShowKekkaList();
    void ShowAdoptedResult();
    int16_t Tisou_Ninshiki(section::StrataCanvas& canvas, int16_t nonMessage);
    // The bridge to the stratum polygons that recognition builds (null: none).
    section::StrataPolygons* StrataBridge() const { return strata_.bridge(); }
    void Draw_TikeiPolygon(section::StrataCanvas& canvas);
    // -1 enable, 0 disable the screen's controls (around a search).
    void Form_EnabledCtrl(int16_t flag);
    void SetProgressBarVisible(int16_t bVisible);
    // Around a Word output: 0 busy (FormBusy -1, the panes and the drawing disabled, the
    // hourglass), any other value done (all back, the default pointer).
    void SetBusyMode(int16_t flag);
    // The result pane, the bottom strip ("閉じる", the view buttons, the scaffold switch), the
    // coordinate pane and the drawing: enabled (-1) or not (0).
    void SetPanesEnabled(int16_t enabled);
    // -1 shows the coordinate pane and hides the result pane, 0 the reverse.
    void SetZahyouPaneVisible(int16_t bVisible);
    // -1 while the coordinate pane is shown.
    int16_t IsZahyouPaneVisible() const;

    // ---- sheet operations ----
    int16_t GetZahyouLine() const;
    void SetZahyouSheet();
    void MoveZahyouSheetEnd();
    void ShowPointMarker(int sheet, int col, int row);
    // The erase of the store and the sheets, and the clear-all without its question.
    void ClearZahyouData();
    void ClearAllData();
    // The strata recognition with its checks (-1 usable).
    int16_t RecogniseStrata(int16_t checkSoil);
    // 「地層認識」: the layers recognised anew at the view's lower edge.
    int16_t RecogniseStrataAnew(int16_t checkSoil);
    void SetTisouRows(int16_t rows);
    void FillTisouRows();
    void ResetTisouTable();
    // While the 地質 tab is shown: recognises the strata and fills its sheet from the design, as
    // showing the tab does (after a read, whichever tab it found shown).
    void RefreshShownStrata();
    // Writes the cells of a coordinate sheet (0 ground, 1 slip surface, 2 anchorage ground,
    // 3 strata line) without taking them as an entry: the points are already stored.
    void ClearSheetTexts(int sheet);
    void FillSheetRow(int sheet, int row, double X, double Y, const QString& shapeName);
    Design& design() const { return d_; }

    // ---- the rows typed past the lines' points ----
    // The rows typed into the coordinate sheets past their lines' points and not taken into
    // them (a row waiting for the rows before it, a row with one value), by line and row.
    std::vector<section::UntakenRow> UntakenRows();
    // Before a road that would leave them out: asks when there are any. はい goes on (after a
    // save they still wait in the sheet); いいえ shows the first of them and stops the road.
    // True when the road goes on.
    bool GoOnWithoutUntakenRows(commands::TypedRowsRoad road);
    // Those rows left behind (the closing or the end went on without them): forgotten and their
    // cells emptied.
    void DropUntakenRows();
    // Those rows left behind on a road that cannot ask, told.
    void TellDroppedUntakenRows(section::RowsDropped why);

    // ---- state ----
    int16_t FormLoading = 0;
    int16_t FormBusy = 0;
    // The settings screen that a return button of the flow chart goes back to.
    std::optional<commands::SettingsScreen> ReturnTo;
    int16_t AfterCalc = 0;
    int16_t ZoomCount = 0;
    int16_t ClickFlag = -1;
    int16_t TisouRowCount = 0;
    // The direction of the slip surface that the view's redraws measure (the view's hook writes it).
    DisplayValue<int16_t> Slope_flag = 0;
    double vW = 0;
    double vH = 0;
    // False after the window's own close box: the next opening loads it afresh.
    bool isLoaded() const { return loaded_; }
    int16_t windowStateCode() const;

    // ---- controls ----
    QTabWidget* SSTab1 = nullptr;
    CoordinateSheets vaSpread3{this};
    PageControl<SpreadGrid> SpdTisou{this, SheetPage::Strata};
    QComboBox* CmbTisouNo = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* ChkDrawAshiba = nullptr;
    QPushButton* CmdAllDelete = nullptr;
    QPushButton* CmdClose = nullptr;
    PageControl<QPushButton> CmdChangeColor{this, SheetPage::Strata};
    PageControl<QPushButton> CmbSuberiToTeityaku{this, SheetPage::Anchorage};
    PageControl<QPushButton> CmdTanenko{this, SheetPage::Slip};
    QPushButton* DkFBTisouNinshiki = nullptr;
    QPushButton* DkFBZuvenFile = nullptr;
    std::array<QPushButton*, 4> DkFBFlow{};
    std::array<QPushButton*, 2> CmdReplace{};
    QToolButton* CmdDataSave = nullptr;
    std::array<QToolButton*, 3> ReturnButtons{}; // Command23, Command24, Command25
    QLabel* Label_ShowXY = nullptr;
    QLabel* LblShiftZahyou1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* QuitCalcButton = nullptr;
    QMenu* CoordSpreadPopup = nullptr;
    // The place of the section view's widget, and of the result pane of the automatic design.
    QWidget* drawArea() const { return drawArea_; }
    QWidget* resultPane() const { return resultPane_; }
    // Makes the tab page if it is not made yet; true once it is.
    void MakePage(SheetPage page);
    bool IsPageMade(SheetPage page) const;

    // ---- the events, as the controls raise them (public for the tests) ----
    void sheetChanged(int sheet, int col, int row);
    void sheetLeaveCell(int sheet, int col, int row, int newCol, int newRow);
    void sheetClicked(int sheet, int col, int row);
    void insertClicked(bool popup);
    void deleteClicked(bool popup);
    void deleteLastClicked();
    void copyLineClicked();
    void pasteIntoSheet();
    void suberiToTeityakuClicked();
    void allDeleteClicked();
    void tabChanged(int tab);
    void strataComboChanged(int index);
    void strataCellChanged(int col, int row);
    void strataCellClicked(int col, int row);
    void changeColorClicked();

signals:
    // The window was closed (hidden) by the user.
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The pages not made at the opening are made this long after the screen's first paint,
    // unless needed before.
    static constexpr int kPagesAfterPaintMs = 50;

    void buildFlowPane(QWidget* parent);
    QWidget* buildSheetPane();
    void buildCoordinateTab(QWidget* page, int sheet, bool shapes);
    void buildStrataTab(QWidget* page);
    void makeRemainingPages();
    QWidget* buildDrawColumn();
    void connectSheet(int sheet);
    void closeSequence();
    void setCaption();
    SpreadGrid* currentSheet() const;
    int sheetOfLine(int16_t line) const;
    int16_t lineOfSheet(int sheet) const;
    void storeRow(int sheet, int row, bool report);
    // Stores row `row` of the sheet when both its cells hold a value.
    section::EntryResult storeCells(int sheet, int row);
    // SetZahyouSheet without keeping the rows typed past the shown line's points first.
    void fillSheet();
    // The rows the sheet shows past the points of the line it shows, as typed (kept with their
    // line while the sheet shows another, and shown again with it); forgotten with the section.
    void keepTypedAhead(int sheet);
    void forgetTypedAhead();
    // The rows typed past the points of a line after the line changed: a row a point took moves
    // below the line (the typed rows in their order), and a row that is the line's next row now
    // goes into it with the rows that follow it; the rows taken in.
    std::vector<int> settleTypedAhead(int16_t line);
    // The note under a sheet showing `line`: the rows just taken in, what the line makes or does
    // wrong, the first row still waiting.
    QString lineNote(int16_t line, const std::vector<int>& taken) const;
    void showUntakenRow(const section::UntakenRow& r);
    // The note under a coordinate sheet: what the line as typed makes or does wrong
    // (section::LineEntryNote), or a row that waits for the rows before it
    // (section::WaitingRowNote), shown without a box, so that the next key typed goes on into
    // the sheet; hidden when empty.
    void showLineNote(int sheet, const QString& text);
    void afterEdit(int markRow, bool focus);
    void redrawIfHooked() const;

    Design& d_;
    section::SectionShell shell_;
    section::StrataRecognition strata_;
    QWidget* drawArea_ = nullptr;
    QWidget* sheetPane_ = nullptr;
    QWidget* resultPane_ = nullptr;
    // The tab pages (by SheetPage), whether each is made, and whether the pages not made yet are
    // queued to be made after the first paint.
    std::array<QWidget*, 5> pages_{};
    std::array<bool, 5> pageMade_{};
    // The notes under the coordinate sheets (by sheet).
    std::array<QLabel*, 4> lineNotes_{};
    bool pagesQueued_ = false;
    // The strata table waits for the state a load gives it until its page is made.
    bool strataLoadPending_ = false;
    std::unique_ptr<frmZahyouCopy> copyDialog_;
    std::unique_ptr<Enko_type> shapeDialog_;
    std::unique_ptr<DkColorDialog> colorChooser_;
    // The view strip's copy, zoom, size, display-range buttons and the scaffold switch.
    std::vector<QWidget*> viewStrip_;
    bool loaded_ = false;
    bool pasting_ = false;
    bool filling_ = false;
    std::set<int> pastedRows_;
    // The line each coordinate sheet shows (-1 before its first filling) and its points shown, and by line the texts
    // of X and Y typed past the line's points, by row.
    std::array<int16_t, 4> shownLine_{-1, -1, -1, -1};
    std::array<int, 4> shownCount_{}; // the points of that line the sheet shows
    std::map<int16_t, std::map<int, std::array<QString, 2>>> typedAhead_;
};

template <class T>
T* PageControl<T>::get() const
{
    if (!control_)
        screen_->MakePage(page_);
    return control_;
}

} // namespace sectionui
