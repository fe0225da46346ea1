#pragma once
// The quantity conditions window ("数量計算の条件", `frmSuuryouJyouken`) without the window: its
// working copy `WorkJyouken`, the material codes, the option frames and flags, what every
// control holds (number-box texts, lists with their item data, check boxes, labels, enabled
// states) and the anchor-type grid. The window shows this state and hands every user action
// to the operations below; the quantity sheets run on it as the window's procedures.
//
// The operations are grouped by the file that implements them.
#include "masterdb/basdb.h"
#include "model/commands.h"
#include "platform/savefolders.h"
#include "quantity/ancgrid.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CDataSuuryouJyouken;
class CDataAncTyouList;
class Design;

namespace quantity {

// A drop-down list: its items, each item's 32-bit item data, the selected item (-1 none)
// and whether it is enabled.
struct ListBox {
    QStringList items;
    std::vector<int32_t> itemData;
    int listIndex = -1;
    bool enabled = true;

    void clear()
    {
        items.clear();
        itemData.clear();
        listIndex = -1;
    }
    void addItem(const QString& text, int32_t data = 0)
    {
        items.push_back(text);
        itemData.push_back(data);
    }
    int count() const { return static_cast<int>(items.size()); }
    // The selected item's text, "" when none.
    QString text() const { return listIndex >= 0 && listIndex < count() ? items[listIndex] : QString(); }
    // The selected item's data, -1 when none.
    int32_t selectedData() const { return listIndex >= 0 && listIndex < count() ? itemData[listIndex] : -1; }
    // Selects the item whose data equals `data`; false (selection unchanged) when none has it.
    bool selectData(int32_t data)
    {
        for (int i = 0; i < count(); ++i)
            if (itemData[i] == data) {
                listIndex = i;
                return true;
            }
        return false;
    }
};

// The twelve number boxes.
enum class Box : int {
    Td,              // imNTd "設計荷重" (kN)
    Yotyou,          // imNYotyou "緊張余長" (m)
    La,              // imNLa "アンカー体長" (m)
    Sakukoukei,      // imNSakukoukei "削孔径" (mm)
    PlateH,          // imNPlateH "プレート辺長" (mm)
    PlateThick,      // imNPlateThick "プレート厚さ" (mm)
    Extenshion,      // imNExtenshion "エキステンションキット" (本)
    Heisokutyou,     // imNHeisokutyou "芯抜き閉塞長" (m)
    KusabiKousokugu, // imNKusabiKousokugu "アンカー体拘束具長" (m)
    Loss,            // imNLoss "ロス率"
    Isetu,           // imNIsetu "ボーリングマシン移設" (回/式)
    Ashiba,          // imNAshiba "足場工" (空m3/式)
};
inline constexpr int kBoxCount = 12;

// A box's input and display pattern, its range and whether leaving it recalculates the grid.
struct BoxSpec {
    QString pattern;
    double min = 0;
    double max = 0;
    bool recalcOnLeave = false;
};
const BoxSpec& boxSpec(Box box);

// The six option frames that share one slot of the material frame (at most one shows).
enum class OptionFrame { None, SEEE, SSL, KTB, RSI, SSLMP, Kusabi };

// The windows and messages the logic opens; the window installs them. An empty hook does
// nothing and answers "cancelled".
struct SuuryouHooks {
    // frmSuuryouList.ShowForm(printAll, headerType): the quantity results window, modal.
    std::function<void(int16_t& printAll, int16_t& headerType)> showList;
    // DlgSuuryouAncName.ShowForm(basis, suffix): -1 "一括入力", 0 otherwise.
    std::function<int16_t(int16_t& basis, QString& suffix)> showAncName;
    // DlgSuuryouTougou.ShowForm(tendon-length text, source rows, merged row): -1 "統合".
    std::function<int16_t(const QString& tendonText, CDataAncTyouList& source, CDataAncTyouList& merged)>
        showTougou;
    // The three reference dialogs; each -1 after "代入" with its outputs set.
    std::function<int16_t(int16_t steel, int16_t method, int16_t standard, int16_t row, const QString& methodName,
                          const QString& standardName, int32_t& diameter)>
        showSakukoukeiList;
    std::function<int16_t(int16_t steel, int16_t method, int16_t standard, int16_t row, const QString& methodName,
                          const QString& standardName, int32_t& surplusMm)>
        showYotyouList;
    std::function<int16_t(int16_t steel, int16_t method, int16_t standard, int16_t row, const QString& label,
                          int32_t& plateSide, int32_t& plateThickness)>
        showPlateList;
    // The explanation dialogs of the three "解説" buttons: 0 the anchor quantities
    // (DlgSuuryouInfo), 1 the loss ratio (DlgSuuryouLoss), 2 the machine moves and the
    // scaffolding (DlgSuuryouIsetu).
    std::function<void(int which)> showExplanation;
    // The mouse pointer: true hourglass, false default.
    std::function<void(bool busy)> setBusy;
    // frmPreview.ShowForm(tate, report type, report number, heading kind) and
    // frmPreview.NotShowForm(report type, report number, heading kind): the print preview and
    // the direct print of the quantity sheets and list, installed by the program.
    std::function<void(commands::PageOrientation orientation, commands::ReportType reportType, int16_t reptNum,
                       int16_t headerType)>
        showPreview;
    std::function<void(commands::ReportType reportType, int16_t reptNum, int16_t headerType)> printNow;
    // The save folders of the run, where the list's workbook is asked for (none: the dialog
    // opens in the documents folder and remembers nothing), installed by the program.
    savefolders::SaveFolders* saveFolders = nullptr;
};

class SuuryouForm {
public:
    SuuryouForm();
    ~SuuryouForm();

    // ---- window variables ----
    std::shared_ptr<CDataSuuryouJyouken> WorkJyouken;
    basDB::ConnectionPtr ConnTmst;
    basDB::ConnectionPtr ConnTendon;
    int16_t IsLoading = 0;
    int16_t KouzaiCode = -1;
    int16_t KouhouCode = -1;
    int16_t KikakuCode = -1;
    int16_t YobinaCode = -1;
    int32_t AncRowCount = 1;
    int16_t IsCommitted = 0;
    int16_t HasSSLFrame = 0;
    int16_t HasSSLMPFrame = 0;
    int16_t HasKTBFrame = 0;
    int16_t HasKusabiFrame = 0;
    int16_t PrintSoukatuWork = 0;
    int16_t HeaderTypeWork = 0;
    int16_t MailslotOpen = 0;

    // ---- controls ----
    std::array<QString, kBoxCount> boxText{};
    std::array<bool, kBoxCount> boxEnabled{};
    QString& box(Box b) { return boxText[static_cast<int>(b)]; }
    const QString& box(Box b) const { return boxText[static_cast<int>(b)]; }

    ListBox CmbKouzai, CmbKouhouName, CmbKikaku, CmbYobina;
    ListBox CmbSakukouType, CmbKumitate, CmbTeityaku, CmbKakudoDaiza;
    ListBox CmbHanryokuType, CmbInjectionPipe;
    bool ChkBousyoku = false;
    bool ChkIsetu = false;
    bool ChkAshiba = false;
    int OptSEEE = 0; // the selected option button, 0 or 1

    // The corrosion-kind label ("簡易防食", "二重防食" or "") and its enabled state; the
    // shape's fill and border follow SetBousyokuEnabled.
    QString LblBousyoku;
    bool bousyokuEnabled = false;
    int32_t shapeBousyokuFill = 0;
    int32_t shapeBousyokuBorder = 0;
    bool isetuEnabled = false;  // imNIsetu, LblIsetu
    bool ashibaEnabled = false; // imNAshiba, LblAshiba
    bool plateEnabled = true;   // the plate labels, CmdSankou, imNPlateH, imNPlateThick
    OptionFrame shownFrame = OptionFrame::None;

    // Where the drilling method comes from, as the hand-over that filled the conditions said it
    // (the cost settings', or why the design's differs from them; "" when nothing handed it
    // over); shown beside 削孔方式 while that method is chosen.
    QString SakukouNote;
    int SakukouNoteIndex = -1;

    QString LblSouHonsuu;
    QString LblAncCount;
    AncGrid grid;

    // The mailslot state line (`txtMessage`) and whether it shows.
    QString txtMessage;
    bool txtMessageVisible = false;

    SuuryouHooks hooks;
    // The program-wide design the build prices through (its cost engine and settings);
    // null in tests of the input alone.
    Design* design = nullptr;
};

// ---- suuryouform.cpp: the window's frame, its data and the grid ----------------------------

// The standard texts and items of the lists that the window fills itself.
void InitFixedLists(SuuryouForm& f);
// ShowForm steps 1 to 3 (the working copy of `data`); Form_Load; the commit at the end.
void BeginShowForm(SuuryouForm& f, const CDataSuuryouJyouken& data);
void FormLoad(SuuryouForm& f);
// Steps 5 and 6: on a commit `data` is made to refer to the working copy.
void EndShowForm(SuuryouForm& f, std::shared_ptr<CDataSuuryouJyouken>& data);
void CmdOK(SuuryouForm& f);
// The text beside 削孔方式: the hand-over's note while its method is chosen, else "".
QString SakukouTypeNote(const SuuryouForm& f);
// A note on the drilling method as the window and the quantity sheets show it: "※削孔方式："
// followed by the note; "" for no note.
QString SakukouNoteText(const QString& note);
void SetAshibaEnabled(SuuryouForm& f, int16_t flag);
void SetIsetuEnabled(SuuryouForm& f, int16_t flag);
void SetBousyokuEnabled(SuuryouForm& f, int16_t flag);
// The Delete key in a number box: empties it; true when the key was Delete (code 46).
bool BoxKeyDown(SuuryouForm& f, Box box, int keyCode);
// Leaving a number box: recalculates the grid for the four boxes that feed it.
void BoxLostFocus(SuuryouForm& f, Box box);
void DataToForm(SuuryouForm& f);
void FormToData(SuuryouForm& f);
int16_t FindComboText(const ListBox& combo, const QString& text);
// "全削除".
void CmdAllClear(SuuryouForm& f);
void SetupAnchorRow(SuuryouForm& f, int32_t row);
void UpdateAncTypeCount(SuuryouForm& f);
void RecalcAnchorRows(SuuryouForm& f);
QString GetYotyouFormat(const QString& text);
void AddAnchorRow(SuuryouForm& f);
void InsertAnchorRow(SuuryouForm& f);
void DeleteAnchorRow(SuuryouForm& f);
// The grid's context menu for the current selection: true offers only "アンカー長を統合".
bool PopupOffersMergeOnly(const SuuryouForm& f);
// The CAD program's quantity data received (the file at `path`): read whole into a fresh
// copy of the conditions; only a complete read replaces WorkJyouken and refreshes the
// controls. False (a message shown, nothing changed) otherwise.
bool ImportCadQuantityFile(SuuryouForm& f, const QString& path);
// Empties the four material names of the CAD program in WorkJyouken once they were matched.
void ClearCadNames(SuuryouForm& f);
// The corrosion-kind shape's colours (BGR as the window's colour values): the fill while
// protection is on, the fill (the button face) and border while it is off.
inline constexpr int32_t kBousyokuFillOn = 0xDDFFFF;
inline constexpr int32_t kBousyokuFillOff = static_cast<int32_t>(0x8000000Fu);
inline constexpr int32_t kBousyokuBorderOff = 0x808080;

// ---- suuryoucheck.cpp: the input check ---------------------------------------------------

// -1 when every check passes; otherwise the first failing check's message is shown and 0.
int16_t CheckInput(SuuryouForm& f);

// ---- tendonselect.cpp: tendon material selection ------------------------------------------

int16_t OpenTendonDB(SuuryouForm& f);
void CloseTendonDB(SuuryouForm& f);
int16_t SetKouzaiList(SuuryouForm& f);
int16_t SetKouhouList(SuuryouForm& f, int16_t steel);
int16_t SetKikakuList(SuuryouForm& f, int16_t steel, int16_t method);
int16_t SetYobinaList(SuuryouForm& f, int16_t steel, int16_t method, int16_t standard);
void CmbKouzaiClick(SuuryouForm& f);
void CmbKouhouNameClick(SuuryouForm& f);
void CmbKikakuClick(SuuryouForm& f);
void CmbYobinaClick(SuuryouForm& f);
void ShowBousyokuType(SuuryouForm& f);
void SetOptionFrames(SuuryouForm& f);
int16_t IsPlateInputEnabled(const SuuryouForm& f);
void SetPlateInputEnabled(SuuryouForm& f);
// The tendon values of one material, with its strands when asked; 0 when no tendon row matched
// (outputs unchanged).
int16_t GetTendonValues(SuuryouForm& f, int16_t steel, int16_t method, int16_t standard, int16_t nominal,
                        int16_t longType, float& man, float& fix, float& rng, float& rsiMansyon,
                        float& sslShiatutai, float& kusabiSentanLen, int16_t* strands = nullptr);

// ---- referencelookup.cpp: the reference-value buttons -------------------------------------

void CmdFai(SuuryouForm& f);
void CmdYotyou(SuuryouForm& f);
void CmdSankou(SuuryouForm& f);

// ---- ancrows.cpp: sorting, moving, naming and merging anchor types -----------------------

void CmdSort(SuuryouForm& f, int16_t index);
void MoveAnchorRow(SuuryouForm& f, int16_t direction);
void CmbSetAncName(SuuryouForm& f);
void MergeAncTyou(SuuryouForm& f);

// ---- suuryoubuilder.cpp: "計算書作成" ---------------------------------------------------------

void CmdMakeSuuryouList(SuuryouForm& f);

} // namespace quantity
