// The quantity conditions window's frame, data and anchor-type grid without the window.
#include "quantity/suuryouform.h"

#include "data/checkcontrol.h"
#include "data/suuryoujyouken.h"
#include "design/bas_gaisan.h"
#include "links/suuryouxml.h"
#include "platform/angles.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "quantity/tendonmaster.h"

#include <initializer_list>

namespace quantity {

SuuryouForm::SuuryouForm()
{
    // Every box starts enabled; in this code only SetAshibaEnabled and SetIsetuEnabled change an
    // entry later, each its own one.
    boxEnabled.fill(true);
}

SuuryouForm::~SuuryouForm() = default;

// The table is indexed by the numeric value of Box, so its rows must stay in the order of the
// enum. The last column, recalcOnLeave, is true for exactly the four boxes RecalcAnchorRows reads:
// Yotyou, La, Sakukoukei and Loss. A further box used in that calculation needs the flag too, or
// the grid keeps old figures after the box is left.
const BoxSpec& boxSpec(Box box)
{
    static const std::array<BoxSpec, kBoxCount> specs = {{
        {SuuryouPattern::Td, 0.1, 9999.9, false},
        {SuuryouPattern::Yotyou, 0, 9.999, true},
        {SuuryouPattern::La, 0.1, 99.9, true},
        {SuuryouPattern::Sakukoukei, 1, 999, true},
        {SuuryouPattern::Plate, 0, 999, false},
        {SuuryouPattern::Plate, 0, 999, false},
        {SuuryouPattern::Extension, 0, 99, false},
        {SuuryouPattern::Heisoku, 0, 2.0, false},
        {SuuryouPattern::Kousokugu, 0, 9.9, false},
        {SuuryouPattern::Loss, 0.1, 9.9, true},
        {SuuryouPattern::Isetu, 0.1, 99.9, false},
        {SuuryouPattern::Ashiba, 0.1, 99999.9, false},
    }};
    return specs[static_cast<int>(box)];
}

namespace {

const QString kAllClearQuestion = QStringLiteral("数量計算の条件を全て削除しますか？");
const QString kTooManyTypes = QStringLiteral("アンカータイプ数は、100までです。");

// One unset marker for each numeric type, because the setBox overloads pass the marker of their
// own type to FormatValue. The float and double markers are different numbers and cannot stand in
// for each other.
constexpr float kUnsetSng = -1E+38f;
constexpr double kUnsetDbl = -1E+308;
constexpr int16_t kUnsetInt = -32768;

// Each entry's data is its position, counted from 0. The fixed lists are stored by position
// through indexOf, so reordering the items would change the meaning of data already stored.
void fillList(ListBox& combo, std::initializer_list<const char*> items)
{
    combo.clear();
    int32_t data = 0;
    for (const char* item : items)
        combo.addItem(QString::fromUtf8(item), data++);
}

// A stored option index into its list: -1 (none) when it lies outside the list.
void selectIndex(ListBox& combo, int16_t index)
{
    combo.listIndex = index >= 0 && index < combo.count() ? index : -1;
}

// The way back from selectIndex. A stored index outside its list was shown as no choice, so it is
// stored as -1 the next time the window is saved.
int16_t indexOf(const ListBox& combo) { return static_cast<int16_t>(combo.listIndex >= 0 ? combo.listIndex : -1); }

void setBox(SuuryouForm& f, Box b, float v) { f.box(b) = CheckControl::FormatValue(v, kUnsetSng, boxSpec(b).pattern); }
void setBox(SuuryouForm& f, Box b, double v) { f.box(b) = CheckControl::FormatValue(v, kUnsetDbl, boxSpec(b).pattern); }
void setBox(SuuryouForm& f, Box b, int16_t v) { f.box(b) = CheckControl::FormatValue(v, kUnsetInt, boxSpec(b).pattern); }

// Copies the calculated columns along with the typed ones, which is why the row operations end
// with RecalcAnchorRows.
void copyRow(AncGrid& g, int from, int to)
{
    for (int c = 1; c <= kAncColumns; ++c)
        g.setText(c, to, g.value(c, from));
}

} // namespace

void InitFixedLists(SuuryouForm& f)
{
    fillList(f.CmbSakukouType, {"単管", "二重管"});
    fillList(f.CmbKumitate, {"現場組立加工", "工場組立加工"});
    fillList(f.CmbTeityaku, {"くさび定着", "くさびナット定着"});
    fillList(f.CmbKakudoDaiza, {"使用する", "使用しない"});
    fillList(f.CmbHanryokuType, {"PCフレーム", "スーパーメタルフレーム", "その他の反力体"});
    fillList(f.CmbInjectionPipe, {"Aタイプ（100cm)", "Bタイプ（50cm)"});
}

// Editing works on WorkJyouken, filled from the caller's data, and the caller gets it back only
// through EndShowForm. Must run before FormLoad, whose DataToForm dereferences WorkJyouken. The
// summary print flag and the header type are held beside the copy until the window closes.
void BeginShowForm(SuuryouForm& f, const CDataSuuryouJyouken& data)
{
    f.MailslotOpen = 0;
    f.IsCommitted = 0;
    f.HasSSLFrame = 0;
    f.HasSSLMPFrame = 0;
    f.HasKTBFrame = 0;
    f.HasKusabiFrame = 0;
    f.WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
    f.WorkJyouken->Copy(data);
    f.PrintSoukatuWork = f.WorkJyouken->PrintSoukatu();
    f.HeaderTypeWork = f.WorkJyouken->IchiranHeaderType();
}

void FormLoad(SuuryouForm& f)
{
    f.IsLoading = -1;
    // The fixed lists must be filled before DataToForm: selectIndex checks against the list's
    // count, so with an empty list every stored choice would become -1.
    InitFixedLists(f);
    f.AncRowCount = 1;
    f.grid.clearSelection();
    f.grid.setActiveCell(1, 1);
    f.grid.setRowCount(f.AncRowCount);
    f.grid.clearAll();
    SetupAnchorRow(f, f.AncRowCount);
    SetKouzaiList(f);
    DataToForm(f);
    UpdateAncTypeCount(f);
    SetOptionFrames(f);
    // Comes after DataToForm, which still needs the names to match the material lists.
    ClearCadNames(f);
    f.IsLoading = 0;
}

// Replaces the caller's pointer only after CmdOK has set IsCommitted; otherwise the caller's data
// stays as it was. The working copy is released either way.
void EndShowForm(SuuryouForm& f, std::shared_ptr<CDataSuuryouJyouken>& data)
{
    if (f.IsCommitted == -1 && f.WorkJyouken) {
        f.WorkJyouken->setPrintSoukatu(f.PrintSoukatuWork);
        // Puts back the header type held since BeginShowForm or CmdAllClear, because FormToData
        // has overwritten it with the input type.
        f.WorkJyouken->setIchiranHeaderType(f.HeaderTypeWork);
        data = f.WorkJyouken;
    }
    f.WorkJyouken.reset();
}

// Stores the controls without checking them; CheckInput is a separate call. Needs WorkJyouken, so
// it belongs between BeginShowForm and EndShowForm.
void CmdOK(SuuryouForm& f)
{
    f.IsCommitted = -1;
    FormToData(f);
}

// Flags here are -1 for yes and 0 for no. The two tests differ for other values: a flag of 1 would
// enable the box but leave ashibaEnabled false.
void SetAshibaEnabled(SuuryouForm& f, int16_t flag)
{
    f.ashibaEnabled = flag == -1;
    f.boxEnabled[static_cast<int>(Box::Ashiba)] = flag != 0;
}

void SetIsetuEnabled(SuuryouForm& f, int16_t flag)
{
    f.isetuEnabled = flag == -1;
    f.boxEnabled[static_cast<int>(Box::Isetu)] = flag != 0;
}

void SetBousyokuEnabled(SuuryouForm& f, int16_t flag)
{
    f.bousyokuEnabled = flag != 0;
    if (flag == -1) {
        f.shapeBousyokuFill = kBousyokuFillOn;
        f.shapeBousyokuBorder = 0;
    } else {
        f.shapeBousyokuFill = kBousyokuFillOff;
        f.shapeBousyokuBorder = kBousyokuBorderOff;
    }
}

// Key code 46 empties the whole box, not one character, and is the only key that returns true. The
// grid is not recalculated here; that waits for BoxLostFocus.
bool BoxKeyDown(SuuryouForm& f, Box box, int keyCode)
{
    if (keyCode != 46)
        return false;
    f.box(box).clear();
    return true;
}

void BoxLostFocus(SuuryouForm& f, Box box)
{
    if (boxSpec(box).recalcOnLeave)
        RecalcAnchorRows(f);
}

// Fills the controls and the grid from WorkJyouken, replacing whatever was typed. FormToData is
// the way back, so a stored field added to one usually needs its line in the other.
void DataToForm(SuuryouForm& f)
{
    CDataSuuryouJyouken& w = *f.WorkJyouken;
    // The material lists, each filled once the code above it is known; the CAD program's
    // names replace the stored codes where they are given, once.
    MatchMaterialLists(f);

    setBox(f, Box::Td, w.Td());
    setBox(f, Box::Yotyou, w.yotyou());
    setBox(f, Box::La, w.La());
    setBox(f, Box::Sakukoukei, w.fai());
    setBox(f, Box::PlateH, w.PlateHaba());
    setBox(f, Box::PlateThick, w.PlateAtusa());
    f.OptSEEE = w.SEEEKousoku() == 1 ? 1 : 0;
    setBox(f, Box::Extenshion, w.SSLExtention());
    setBox(f, Box::Heisokutyou, w.SSLHeisoutyou());
    setBox(f, Box::KusabiKousokugu, w.KusabiKousokugutyou());
    selectIndex(f.CmbSakukouType, w.Sakukoutype());
    f.SakukouNote = w.SakukoutypeNote();
    // The note is kept together with the choice it was stored for, so that SakukouTypeNote can
    // tell whether it still applies.
    f.SakukouNoteIndex = w.Sakukoutype();
    f.ChkBousyoku = w.IsBousyoku() == -1;
    ShowBousyokuType(f);
    SetBousyokuEnabled(f, w.IsBousyoku());
    selectIndex(f.CmbKumitate, w.KumitateType());
    selectIndex(f.CmbTeityaku, w.TeityakuMethodType());
    // Despite its name this value is a list position, not a -1/0 flag: 0 is 使用する, 1 is 使用しない and
    // -1 is no choice.
    selectIndex(f.CmbKakudoDaiza, w.IsDaiza());
    setBox(f, Box::Loss, w.LossRitu());
    setBox(f, Box::Isetu, w.Isetu());
    f.ChkIsetu = w.IsIsetu() == -1;
    SetIsetuEnabled(f, w.IsIsetu());
    setBox(f, Box::Ashiba, w.Ashiba());
    f.ChkAshiba = w.IsAshiba() == -1;
    SetAshibaEnabled(f, w.IsAshiba());
    selectIndex(f.CmbHanryokuType, w.HanryokuType());
    selectIndex(f.CmbInjectionPipe, w.RSITyuunyuuType());

    // The anchor types, one row each (one empty row when there are none).
    AncGrid& g = f.grid;
    const std::shared_ptr<CDataAncTyouList> list = w.AnctyouList();
    const int n = list ? static_cast<int>(list->size()) : 0;
    // An empty list still gets one row, and FormToData makes an item of every row, so zero stored
    // types come back as one item after a save.
    f.AncRowCount = n == 0 ? 1 : n;
    g.clearSelection();
    g.setRowCount(f.AncRowCount);
    g.clearAll();
    for (int i = 1; i <= n; ++i) {
        // The lengths to the grid's 0.1 m, closed to the anchor length as the hand-overs close
        // them: a row from an older file or from the CAD program shows lengths that add up.
        CDataAncTyouItem item;
        // Rounding is done on a local copy, so showing the data does not alter the stored item;
        // the rounded lengths reach the list only when FormToData rebuilds it.
        item.Copy(*list->item(i));
        item.RoundLengthsToTenths();
        SetupAnchorRow(f, i);
        g.setText(ColName, i, item.AncName());
        g.setText(ColHonsuu, i, CheckControl::FormatValue(item.AncHonsuu(), kUnsetInt, SuuryouPattern::Count));
        g.setText(ColPlate, i, CheckControl::FormatValue(item.HanPlateAtusa(), kUnsetDbl, SuuryouPattern::Length));
        const SakukouLengthsPtr lengths = item.SakukouList();
        for (int k = 1; k <= SakukouLengths::kCount; ++k)
            g.setText(ColSoil1 + k - 1, i,
                      lengths ? CheckControl::FormatValue(lengths->item(k), kUnsetDbl, SuuryouPattern::Length)
                              : QString());
        g.setText(ColBikou, i, item.Bikou());
    }
    // Total length, free length and grout are not taken from the items, so they are worked out
    // here once all rows and boxes are filled.
    RecalcAnchorRows(f);
}

// The note belongs to the drilling type it was loaded with. If it came with index 1, choosing 0
// gives an empty note, and going back to 1 gives it again.
QString SakukouTypeNote(const SuuryouForm& f)
{
    return f.CmbSakukouType.listIndex == f.SakukouNoteIndex ? f.SakukouNote : QString();
}

QString SakukouNoteText(const QString& note)
{
    return note.isEmpty() ? QString() : QStringLiteral("※削孔方式：") + note;
}

// Overwrites WorkJyouken from the controls and the grid; WorkJyouken must not be null.
void FormToData(SuuryouForm& f)
{
    CDataSuuryouJyouken& w = *f.WorkJyouken;
    // The material lists store the data of the chosen entry, not its position as the fixed lists
    // below do.
    w.setKouzaiIndex(static_cast<int16_t>(f.CmbKouzai.selectedData()));
    w.setKouhouIndex(static_cast<int16_t>(f.CmbKouhouName.selectedData()));
    w.setKikakuIndex(static_cast<int16_t>(f.CmbKikaku.selectedData()));
    w.setYobinaIndex(static_cast<int16_t>(f.CmbYobina.selectedData()));
    w.setTd(CheckControl::StrToSng(f.box(Box::Td)));
    w.setYotyou(CheckControl::StrToDbl(f.box(Box::Yotyou)));
    w.setLa(CheckControl::StrToDbl(f.box(Box::La)));
    w.setFai(CheckControl::StrToDbl(f.box(Box::Sakukoukei)));
    w.setPlateHaba(CheckControl::StrToDbl(f.box(Box::PlateH)));
    w.setPlateAtusa(CheckControl::StrToDbl(f.box(Box::PlateThick)));
    w.setSakukoutype(indexOf(f.CmbSakukouType));
    w.setSakukoutypeNote(SakukouTypeNote(f));
    w.setIsBousyoku(f.ChkBousyoku ? int16_t(-1) : int16_t(0));
    // Not read from a control: the type follows from the current material codes, even when
    // ChkBousyoku is off.
    w.setBousyokuType(bas_Gaisan::GetBousyokuType(f.KouzaiCode, f.KouhouCode, f.KikakuCode));
    w.setKumitateType(indexOf(f.CmbKumitate));
    w.setTeityakuMethodType(indexOf(f.CmbTeityaku));
    w.setIsDaiza(indexOf(f.CmbKakudoDaiza));
    w.setLossRitu(CheckControl::StrToSng(f.box(Box::Loss)));
    w.setIsetu(CheckControl::StrToSng(f.box(Box::Isetu)));
    w.setAshiba(CheckControl::StrToSng(f.box(Box::Ashiba)));
    w.setIsIsetu(f.ChkIsetu ? int16_t(-1) : int16_t(0));
    w.setIsAshiba(f.ChkAshiba ? int16_t(-1) : int16_t(0));
    w.setSEEEKousoku(f.OptSEEE == 0 ? int16_t(0) : int16_t(1));
    w.setSSLExtention(CheckControl::StrToInt(f.box(Box::Extenshion)));
    w.setSSLHeisoutyou(CheckControl::StrToDbl(f.box(Box::Heisokutyou)));
    // Without the KTB frame the previously stored reaction body type is kept, unlike the other
    // frames' values, which are stored regardless.
    if (f.HasKTBFrame == -1)
        w.setHanryokuType(indexOf(f.CmbHanryokuType));
    w.setRSITyuunyuuType(indexOf(f.CmbInjectionPipe));
    w.setKusabiKousokugutyou(CheckControl::StrToDbl(f.box(Box::KusabiKousokugu)));

    // The anchor types rebuilt from the rows, each cell as the grid shows it.
    const AncGrid& g = f.grid;
    const std::shared_ptr<CDataAncTyouList> list = w.AnctyouList();
    list->Clear();
    list->reserve(static_cast<size_t>(g.rowCount()));
    for (int i = 1; i <= g.rowCount(); ++i) {
        auto item = list->AddNew();
        item->setAncName(g.text(ColName, i));
        item->setAncHonsuu(CheckControl::StrToInt(g.text(ColHonsuu, i)));
        item->setHanPlateAtusa(CheckControl::StrToDbl(g.text(ColPlate, i)));
        std::array<double, SakukouLengths::kCount> lengths{};
        for (int k = 1; k <= SakukouLengths::kCount; ++k)
            lengths[k - 1] = CheckControl::StrToDbl(g.text(ColSoil1 + k - 1, i));
        // Each row gets its own lengths object, and it is const, so a change means setting a new
        // one.
        item->setSakukouList(std::make_shared<const SakukouLengths>(lengths));
        item->setBikou(g.text(ColBikou, i));
    }
    w.setIchiranHeaderType(w.InputType());
}

// Answers -1 for found and 0 for not found; the result is not a list position. The text must match
// exactly.
int16_t FindComboText(const ListBox& combo, const QString& text)
{
    for (const QString& item : combo.items)
        if (item == text)
            return -1;
    return 0;
}

void CmdAllClear(SuuryouForm& f)
{
    if (msg::MsgBox(kAllClearQuestion, msg::vbInformation + msg::vbYesNo, msg::appTitle()) != msg::vbYes)
        return;
    // Only the working copy is replaced. The caller's data stays as it was until the window is
    // committed, so leaving without OK also undoes the clearing.
    f.WorkJyouken = std::make_shared<CDataSuuryouJyouken>();
    f.PrintSoukatuWork = f.WorkJyouken->PrintSoukatu();
    f.HeaderTypeWork = f.WorkJyouken->IchiranHeaderType();
    DataToForm(f);
    UpdateAncTypeCount(f);
    SetOptionFrames(f);
}

void ClearCadNames(SuuryouForm& f)
{
    if (!f.WorkJyouken)
        return;
    f.WorkJyouken->setKouzai({});
    f.WorkJyouken->setKouhou({});
    f.WorkJyouken->setKikaku({});
    f.WorkJyouken->setYobina({});
}

void SetupAnchorRow(SuuryouForm&, int32_t)
{
    // The headless grid gives every row its column's settings by itself.
}

void UpdateAncTypeCount(SuuryouForm& f)
{
    f.LblAncCount = QStringLiteral("アンカータイプ数 ：  ") + QString::number(f.grid.rowCount());
}

namespace {

// On false, *v is left untouched, so callers start it at 0; GetYotyouFormat relies on that for
// empty text.
bool formNumericText(const QString& text, double* v)
{
    if (text.trimmed().isEmpty() || !vb::IsNumeric(text))
        return false;
    *v = vb::CDbl(text);
    return true;
}

} // namespace

// Rewrites the calculated cells of every row from the boxes as typed, not from WorkJyouken. A
// result whose inputs are missing or not numeric becomes empty rather than 0.
void RecalcAnchorRows(SuuryouForm& f)
{
    AncGrid& g = f.grid;
    const QString yotyouText = f.box(Box::Yotyou);
    const QString mask = GetYotyouFormat(yotyouText);
    double yotyou = 0;
    const bool hasYotyou = formNumericText(yotyouText, &yotyou);
    double la = 0;
    const bool hasLa = formNumericText(f.box(Box::La), &la);
    double d = 0;
    const bool hasD = formNumericText(f.box(Box::Sakukoukei), &d);
    double kText = 0;
    const bool hasK = formNumericText(f.box(Box::Loss), &kText);
    // The loss rate goes through float because FormToData stores it as one, so the grid calculates
    // with the same precision as the stored value.
    const double k = static_cast<double>(static_cast<float>(kText));
    // The running total is wider than the count the grid's label was designed for, so that
    // 100 types of up to 999 anchors add up correctly.
    int32_t total = 0;
    for (int i = 1; i <= g.rowCount(); ++i) {
        double ancLength = 0;
        const bool hasAnc = formNumericText(g.text(ColAncLength, i), &ancLength);
        // The total shows as many decimals as the extra length needs: 12.5 with 1.25 gives 13.75
        // under the mask 0.00.
        g.setText(ColTotalLength, i, hasAnc && hasYotyou ? vb::Format(ancLength + yotyou, mask) : QString());
        // May come out negative when the anchor body is longer than the anchor; it is shown as it
        // is, and rowsComplete refuses it at the check.
        g.setText(ColFreeLength, i,
                  hasAnc && hasLa ? vb::Format(ancLength - la, QStringLiteral("0.000")) : QString());
        double count = 0;
        if (formNumericText(g.text(ColHonsuu, i), &count))
            total += static_cast<int32_t>(count);
        double drill = 0;
        if (formNumericText(g.text(ColDrillLength, i), &drill) && hasD && hasK) {
            // Volume of the drilled cylinder, with the diameter brought from mm to m, plus the
            // loss. For d = 135, drill = 10 and k = 0.5: 0.135² × π / 4 × 10 is about 0.143, times
            // 1.5 about 0.215, shown as 0.21.
            const double v = ((d / 1000.0) * (d / 1000.0) * angles::kPi15 / 4.0 * drill) * (1.0 + k);
            g.setText(ColGrout, i, vb::Format(v, QStringLiteral("0.00")));
        } else {
            // Clears a figure from an earlier calculation that no longer has its inputs.
            g.setText(ColGrout, i, QString());
        }
    }
    f.LblSouHonsuu = total == 0 ? QString() : QString::number(total);
}

QString GetYotyouFormat(const QString& text)
{
    double v = 0;
    formNumericText(text, &v);
    const QString t = vb::Format(v, QStringLiteral("0.000")).right(3);
    if (t == QLatin1String("000"))
        return QStringLiteral("0.0");
    // The third decimal is tested before the second: 1.255 has both, and the other order would cut
    // it to two places.
    if (t.size() == 3 && t.at(2) > QLatin1Char('0'))
        return QStringLiteral("0.000");
    if (t.size() == 3 && t.at(1) > QLatin1Char('0'))
        return QStringLiteral("0.00");
    return QStringLiteral("0.0");
}
// At the row limit only the message appears and no row is added; the selection is cleared and the
// rows are recalculated in either case.
void AddAnchorRow(SuuryouForm& f)
{
    AncGrid& g = f.grid;
    if (g.rowCount() >= kMaxAncRows) {
        msg::MsgBox(kTooManyTypes, msg::vbInformation, msg::appTitle());
    } else {
        f.AncRowCount = g.rowCount() + 1;
        g.setRowCount(f.AncRowCount);
        SetupAnchorRow(f, f.AncRowCount);
        UpdateAncTypeCount(f);
        g.setActiveCell(1, f.AncRowCount);
    }
    g.clearSelection();
    RecalcAnchorRows(f);
}

void InsertAnchorRow(SuuryouForm& f)
{
    AncGrid& g = f.grid;
    if (g.rowCount() >= kMaxAncRows) {
        msg::MsgBox(kTooManyTypes, msg::vbInformation, msg::appTitle());
    } else {
        // Read before the row count changes, so the insertion point is the row that was active
        // when the command came.
        const int active = g.activeRow();
        f.AncRowCount = g.rowCount() + 1;
        g.setRowCount(f.AncRowCount);
        SetupAnchorRow(f, f.AncRowCount);
        UpdateAncTypeCount(f);
        // ShiftRowsDown: the rows from the active one move down by one; the active row is
        // left empty.
        for (int r = g.rowCount(); r >= active; --r) {
            // Runs from the bottom up so that no row is overwritten before it is copied. With 3
            // rows and row 2 active, row 3 goes to 4, row 2 to 3, and row 2 is emptied.
            if (r == active)
                g.clearRow(r);
            else
                copyRow(g, r - 1, r);
        }
    }
    g.clearSelection();
    RecalcAnchorRows(f);
}

void DeleteAnchorRow(SuuryouForm& f)
{
    AncGrid& g = f.grid;
    // The last remaining row is emptied instead of removed, so the grid keeps at least one row and
    // the type count stays the same.
    if (g.rowCount() <= 1) {
        g.clearAll();
    } else {
        // ShiftRowsUp: the rows below the active one move up by one; the last row goes.
        for (int r = g.activeRow(); r <= g.rowCount() - 1; ++r)
            copyRow(g, r + 1, r);
        // The count shrinks only after the shift, when the last row's content has already moved
        // up. With 3 rows and row 1 active, row 2 goes to 1, row 3 to 2, and row 3 is dropped.
        f.AncRowCount = g.rowCount() - 1;
        g.setRowCount(f.AncRowCount);
        UpdateAncTypeCount(f);
    }
    g.clearSelection();
    RecalcAnchorRows(f);
}

bool PopupOffersMergeOnly(const SuuryouForm& f)
{
    const AncBlock& b = f.grid.selection();
    // True only when the selected block spans more than one row; a block within a single row does
    // not count.
    return !b.empty() && f.grid.selFirstRow() != f.grid.selLastRow();
}

// Reads the file into a fresh copy and adopts it only if the read succeeds. Returns false without
// a working copy or when the read fails.
bool ImportCadQuantityFile(SuuryouForm& f, const QString& path)
{
    if (!f.WorkJyouken)
        return false;
    // What the controls hold goes into the fresh copy first, so that the receipt changes only
    // what the file brings and keeps what was typed since the last store.
    const std::shared_ptr<CDataSuuryouJyouken> previous = f.WorkJyouken;
    auto fresh = std::make_shared<CDataSuuryouJyouken>();
    fresh->Copy(*previous);
    // FormToData writes to whatever WorkJyouken points to, so the fresh copy takes its place for
    // that one call.
    f.WorkJyouken = fresh;
    FormToData(f);
    // Put back before the file is read, so a failed read leaves the working data and the controls
    // as they were.
    f.WorkJyouken = previous;
    if (!ConectXML::ReadSuuryouXml(path, *fresh))
        return false;
    f.WorkJyouken = fresh;
    // The earlier value is saved and restored instead of set to 0, so an import during loading
    // does not end the loading state early.
    const int16_t loading = f.IsLoading;
    f.IsLoading = -1;
    DataToForm(f);
    UpdateAncTypeCount(f);
    SetOptionFrames(f);
    ClearCadNames(f);
    f.IsLoading = loading;
    // Shown last, because AncRowCount holds the imported number of rows only after DataToForm.
    msg::MsgBox(ConectXML::SuuryouXmlArrivedText(path, f.AncRowCount), msg::vbInformation);
    return true;
}

} // namespace quantity
