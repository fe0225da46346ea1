// The tendon material of the quantity conditions: the four lists from the master tables, the
// option frames, the plate rule and the tendon values of a material.
#include "quantity/tendonmaster.h"

#include "data/suuryoujyouken.h"
#include "design/bas_gaisan.h"
#include "engines/anchor/tendonmaster.h"
#include "platform/messages.h"
#include "platform/vbraise.h"

#include <algorithm>

namespace quantity {

namespace {

// Exact, case-sensitive comparison from the top, so the first of two equal texts wins.
// MatchMaterialLists takes the -1 for "no such name" and clears the stored code.
int findText(const ListBox& list, const QString& text)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.items[i] == text)
            return i;
    return -1;
}

} // namespace

// ---- queries ----------------------------------------------------------------------------

std::vector<MasterItem> QueryKouzai(const basDB::ConnectionPtr& tmst)
{
    // The rows are collected in full before the caller sees any, so the recordset can be closed
    // here and the list fills need no open cursor.
    std::vector<MasterItem> rows;
    basDB::RecordsetPtr rs;
    basDB::OpenKinds(tmst, rs);
    // The end test comes before the first read, so an empty result gives an empty vector.
    for (; !rs->eof(); rs->moveNext())
        rows.push_back({rs->int16(QStringLiteral("MT_CODE")), rs->text(QStringLiteral("MT_MENAME"))});
    basDB::CloseRecordset(rs);
    return rows;
}

std::vector<MasterItem> QueryKouhou(const basDB::ConnectionPtr& tmst, int16_t steel)
{
    // The code comes from MT_MECODE here, not from MT_CODE as for the materials; the name column
    // is MT_MENAME in both queries.
    std::vector<MasterItem> rows;
    basDB::RecordsetPtr rs;
    basDB::OpenMethods(tmst, rs, steel);
    for (; !rs->eof(); rs->moveNext())
        rows.push_back({rs->int16(QStringLiteral("MT_MECODE")), rs->text(QStringLiteral("MT_MENAME"))});
    basDB::CloseRecordset(rs);
    return rows;
}

KikakuRow QueryKikaku(const basDB::ConnectionPtr& tmst, int16_t steel, int16_t method)
{
    // Just the first row is read. Without a row, found is not set, and SetKikakuList tests it
    // before it uses count or the names.
    KikakuRow row;
    basDB::RecordsetPtr rs;
    basDB::OpenStandards(tmst, rs, steel, method);
    if (!rs->eof()) {
        row.found = true;
        // The count is passed on as stored and may exceed the five names read below; SetKikakuList
        // limits it.
        row.count = rs->int16(QStringLiteral("MT_STANUM"));
        // The column numbers start at 1 and the array at 0, so names[0] comes from column number
        // 1.
        for (int i = 0; i < 5; ++i)
            row.names[i] = rs->text(basDB::columnName("MT_STANAME", i + 1));
    }
    basDB::CloseRecordset(rs);
    return row;
}

std::vector<TendonListRow> QueryTendons(const basDB::ConnectionPtr& tendon, int16_t steel, int16_t method,
                                        int16_t standard)
{
    std::vector<TendonListRow> rows;
    basDB::RecordsetPtr rs;
    basDB::OpenTendons(tendon, rs, steel, method, standard);
    for (; !rs->eof(); rs->moveNext()) {
        TendonListRow r;
        r.standard = rs->int16(QStringLiteral("TD_STCODE"));
        r.num = rs->int16(QStringLiteral("TD_NUM"));
        r.name = rs->text(QStringLiteral("TD_NAME"));
        for (int i = 0; i < 5; ++i)
            r.saku[i] = rs->number(basDB::columnName("TD_SAKU", i + 1));
        r.remain = rs->number(QStringLiteral("TD_REMAIN"));
        // Side and thickness with the same k come from columns with the same number and belong
        // together as one plate.
        for (int k = 0; k < 10; ++k) {
            r.plateSide[k] = rs->number(basDB::columnName("TD_PLTLEG", k + 1));
            r.plateThick[k] = rs->number(basDB::columnName("TD_PLTTHK", k + 1));
        }
        rows.push_back(std::move(r));
    }
    basDB::CloseRecordset(rs);
    return rows;
}

bool QueryTendonValues(const basDB::ConnectionPtr& tendon, int16_t steel, int16_t method, int16_t standard,
                       int16_t nominal, TendonValueRow& out)
{
    // Only the first matching row is used, and out is written only when there is one. The caller
    // must test the result before it reads out.
    basDB::RecordsetPtr rs;
    basDB::OpenTendonValues(tendon, rs, steel, method, standard, nominal, basDB::UnsetStandard::Any);
    const bool found = !rs->eof();
    if (found) {
        // Narrows each number to float, the type in which GetTendonValues hands the values on.
        auto single = [&](const char* name) { return static_cast<float>(rs->number(QLatin1String(name))); };
        out.man1 = single("TD_MAN1");
        out.fix1 = single("TD_FIX1");
        out.rng1 = single("TD_RNG1");
        out.man2 = single("TD_MAN2");
        out.fix2 = single("TD_FIX2");
        out.rng2 = single("TD_RNG2");
        out.rsiMansyon = single("TD_RSI_Mansyon");
        out.sslShiatutai = single("TD_SSL_Shiatutai");
        out.kusabiSentanLen = single("TD_Kusabi_SentanLen");
        // The strand count is not read from a column of its own but worked out from the tendon's
        // name; the two numeric arguments are passed as zero.
        out.strands = Ostrel16::strandCountOf(0.0, 0.0, rs->text(QStringLiteral("TD_NAME")));
    }
    basDB::CloseRecordset(rs);
    return found;
}

DrillTypes QueryDrillTypes(const basDB::ConnectionPtr& tmst, int16_t steel, int16_t method, int16_t standard)
{
    DrillTypes types;
    basDB::RecordsetPtr rs;
    basDB::OpenMethodRow(tmst, rs, steel, method);
    // Should several rows match, the headings of the last one stay, while typeIndex keeps the last
    // valid value found.
    for (; !rs->eof(); rs->moveNext()) {
        types.found = true;
        // The standard is a zero-based list position and the columns count from 1: standard 2
        // reads column 3. No standard (-1) reads column 1, the same as standard 0. A number
        // outside 1 to 7 leaves typeIndex at its default.
        const int n = standard == -1 ? 1 : standard + 1;
        if (n >= 1 && n <= 7) {
            const QVariant v = rs->field(basDB::columnName("MT_SAKUF", n));
            // ok stays false for a null field, so null does not pass as type 0. "3" gives type 3,
            // while "2.5", "7" and text that is no number are ignored. The range is tested before
            // the cast, so the cast to int cannot overflow.
            bool ok = false;
            const double d = v.isNull() ? 0 : v.toString().toDouble(&ok);
            if (ok && d >= 0 && d <= 4 && d == static_cast<int>(d))
                types.typeIndex = static_cast<int>(d);
        }
        // The tens digit is the heading and the units digit its line: i = 0 reads 11 to 14, i = 4
        // reads 51 to 54. Empty lines are dropped, so the remaining ones move up.
        for (int i = 0; i < 5; ++i) {
            QStringList lines;
            for (int j = 1; j <= 4; ++j) {
                const QString t = rs->text(basDB::columnName("MT_TYPNAME", (i + 1) * 10 + j));
                if (!t.isEmpty())
                    lines << t;
            }
            // A heading without any line becomes one blank instead of an empty text; the lines are
            // separated by a carriage return alone.
            types.headings[i] = lines.isEmpty() ? QStringLiteral(" ") : lines.join(QChar(13));
        }
    }
    basDB::CloseRecordset(rs);
    return types;
}

// ---- rules ------------------------------------------------------------------------------

OptionFrame OptionFrameFor(int16_t steel, int16_t method, int16_t standard)
{
    // The cases exclude one another, so their order does not matter. Only the SEEE case looks at
    // the standard: steel 2, method 1 gives SEEE with standard 2 and None with standard 0. A steel
    // or method of -1 matches no case.
    if (steel == 1 && method == 7)
        return OptionFrame::SSL;
    if (steel == 1 && (method == 15 || method == 16))
        return OptionFrame::SSLMP;
    if (steel == 1 && method == 17)
        return OptionFrame::RSI;
    if (steel == 1 && (method == 6 || method == 8))
        return OptionFrame::KTB;
    if (steel == 2 && method == 1 && (standard == 2 || standard == 3))
        return OptionFrame::SEEE;
    if (steel == 1 && method == 19)
        return OptionFrame::Kusabi;
    return OptionFrame::None;
}

// ---- connections ------------------------------------------------------------------------

int16_t OpenTendonDB(SuuryouForm& f)
{
    // Success is -1 and failure 0, as elsewhere in the form. If the second database fails, the
    // first is still open, which is why the callers run CloseTendonDB whatever the result.
    if (!basDB::ConnectDB(f.ConnTmst, basDB::MasterDBPath(basDB::kTmstFile)))
        return 0;
    return basDB::ConnectDB(f.ConnTendon, basDB::MasterDBPath(basDB::kTendonFile)) ? -1 : 0;
}

void CloseTendonDB(SuuryouForm& f)
{
    basDB::CloseConnection(f.ConnTmst);
    basDB::CloseConnection(f.ConnTendon);
}

// ---- the lists --------------------------------------------------------------------------

// Every fill empties its list first; a database that does not open (its message shown)
// leaves the list empty and gives 0.

int16_t SetKouzaiList(SuuryouForm& f)
{
    f.CmbKouzai.clear();
    // Emptying the list also drops the chosen code, so a caller that wants to keep a code must set
    // it again after the fill.
    f.KouzaiCode = -1;
    bool ok = OpenTendonDB(f) == -1;
    // The query is skipped when the databases did not open. Its rows are complete before the first
    // addItem, so a query that breaks off adds nothing to the list.
    ok = ok && ReportedRead([&] {
        for (const MasterItem& r : QueryKouzai(f.ConnTmst))
            f.CmbKouzai.addItem(r.name, r.code);
    });
    CloseTendonDB(f);
    return ok ? -1 : 0;
}

int16_t SetKouhouList(SuuryouForm& f, int16_t steel)
{
    f.CmbKouhouName.clear();
    // With the method reset to -1, the option frame chosen after a change of material is None.
    f.KouhouCode = -1;
    bool ok = OpenTendonDB(f) == -1;
    ok = ok && ReportedRead([&] {
        for (const MasterItem& r : QueryKouhou(f.ConnTmst, steel))
            f.CmbKouhouName.addItem(r.name, r.code);
    });
    CloseTendonDB(f);
    return ok ? -1 : 0;
}

int16_t SetKikakuList(SuuryouForm& f, int16_t steel, int16_t method)
{
    // An earlier method with a single standard may have disabled the list, so it is enabled again
    // before the new row is looked at.
    f.CmbKikaku.enabled = true;
    f.CmbKikaku.clear();
    f.KikakuCode = -1;
    bool ok = OpenTendonDB(f) == -1;
    ok = ok && ReportedRead([&] {
        const KikakuRow row = QueryKikaku(f.ConnTmst, steel, method);
        // A method without a row leaves the list enabled and empty, and the fill still counts as
        // successful.
        if (!row.found)
            return;
        // One standard leaves nothing to choose: the list stays empty and KikakuCode stays -1. The
        // click handlers read the disabled state as "no standard needed".
        if (row.count == 1) {
            f.CmbKikaku.enabled = false;
            return;
        }
        // A method never offers more standards than the five names of its row.
        const int n = std::min<int>(row.count, 5);
        // The item data is the zero-based position, not a code from the table. OptionFrameFor and
        // QueryDrillTypes expect the standard in this form.
        for (int i = 0; i < n; ++i)
            f.CmbKikaku.addItem(row.names[i], i);
    });
    CloseTendonDB(f);
    return ok ? -1 : 0;
}

int16_t SetYobinaList(SuuryouForm& f, int16_t steel, int16_t method, int16_t standard)
{
    f.CmbYobina.clear();
    bool ok = OpenTendonDB(f) == -1;
    ok = ok && ReportedRead([&] {
        // The item data is the tendon's TD_NUM, which CmbYobinaClick and MatchMaterialLists store
        // as the nominal code.
        for (const TendonListRow& r : QueryTendons(f.ConnTendon, steel, method, standard))
            f.CmbYobina.addItem(r.name, r.num);
    });
    CloseTendonDB(f);
    return ok ? -1 : 0;
}

// ---- the cascade ------------------------------------------------------------------------

namespace {

// Runs a cascade step unless the window is loading; the step itself counts as loading.
template <class F>
void cascadeStep(SuuryouForm& f, F&& step)
{
    // Stops a handler that is triggered while another step fills or clears the lists; otherwise
    // one click could run the cascade again inside itself.
    if (f.IsLoading == -1)
        return;
    f.IsLoading = -1;
    step();
    // Frames and corrosion label depend on the codes that the step has just set, so both are
    // brought up to date after it.
    SetOptionFrames(f);
    ShowBousyokuType(f);
    f.IsLoading = 0;
}

} // namespace

void CmbKouzaiClick(SuuryouForm& f)
{
    cascadeStep(f, [&] {
        f.KouzaiCode = static_cast<int16_t>(f.CmbKouzai.selectedData());
        // Only the methods can be listed at this point. Standards and nominal names belong to a
        // method, so the two lists are just emptied.
        SetKouhouList(f, f.KouzaiCode);
        f.CmbKikaku.clear();
        f.CmbYobina.clear();
    });
}

void CmbKouhouNameClick(SuuryouForm& f)
{
    cascadeStep(f, [&] {
        f.KouhouCode = static_cast<int16_t>(f.CmbKouhouName.selectedData());
        // This must run before the nominal names are filled: it resets KikakuCode and decides
        // whether the standards list is enabled. With a single standard, the tendons are queried
        // with standard -1 and remain listed.
        SetKikakuList(f, f.KouzaiCode, f.KouhouCode);
        SetYobinaList(f, f.KouzaiCode, f.KouhouCode, f.KikakuCode);
        // A method that offers its standards shows nominal names only once one is chosen.
        if (f.CmbKikaku.enabled)
            f.CmbYobina.clear();
    });
}

void CmbKikakuClick(SuuryouForm& f)
{
    cascadeStep(f, [&] {
        // Without a selection the former standard stays in force, and the nominal names are listed
        // again for it.
        if (f.CmbKikaku.listIndex >= 0)
            f.KikakuCode = static_cast<int16_t>(f.CmbKikaku.selectedData());
        SetYobinaList(f, f.KouzaiCode, f.KouhouCode, f.KikakuCode);
    });
}

void CmbYobinaClick(SuuryouForm& f)
{
    // No cascade step here, because neither another list nor the frames depend on the nominal
    // name.
    if (f.CmbYobina.listIndex < 0)
        return;
    // The name counts only once the standard is settled, either chosen or not open to choice.
    if (!f.CmbKikaku.enabled || f.CmbKikaku.listIndex >= 0)
        f.YobinaCode = static_cast<int16_t>(f.CmbYobina.selectedData());
}

void ShowBousyokuType(SuuryouForm& f)
{
    // -1 means no type and empties the label; every value other than -1 and 0 shows the second
    // text.
    const int16_t t = bas_Gaisan::GetBousyokuType(f.KouzaiCode, f.KouhouCode, f.KikakuCode);
    if (t == -1)
        f.LblBousyoku.clear();
    else if (t == 0)
        f.LblBousyoku = QStringLiteral("簡易防食");
    else
        f.LblBousyoku = QStringLiteral("二重防食");
}

void SetOptionFrames(SuuryouForm& f)
{
    // All four flags are cleared first, so at most one is set afterwards. RSI and SEEE have no
    // flag here and show only in shownFrame.
    f.HasSSLFrame = 0;
    f.HasSSLMPFrame = 0;
    f.HasKTBFrame = 0;
    f.HasKusabiFrame = 0;
    f.shownFrame = OptionFrameFor(f.KouzaiCode, f.KouhouCode, f.KikakuCode);
    switch (f.shownFrame) {
    case OptionFrame::SSL: f.HasSSLFrame = -1; break;
    case OptionFrame::SSLMP: f.HasSSLMPFrame = -1; break;
    case OptionFrame::KTB: f.HasKTBFrame = -1; break;
    case OptionFrame::Kusabi: f.HasKusabiFrame = -1; break;
    default: break;
    }
    // The plate rule reads HasKTBFrame, so it has to follow the switch.
    SetPlateInputEnabled(f);
}

int16_t IsPlateInputEnabled(const SuuryouForm& f)
{
    // The plate input is off only for the KTB frame with the first or second reaction type. No
    // selection (-1) leaves it on.
    const int kind = f.CmbHanryokuType.listIndex;
    if (f.HasKTBFrame == -1 && (kind == 0 || kind == 1))
        return 0;
    return -1;
}

void SetPlateInputEnabled(SuuryouForm& f)
{
    // plateEnabled and the two boxes are set from the same answer so that they cannot disagree.
    const bool on = IsPlateInputEnabled(f) == -1;
    f.plateEnabled = on;
    f.boxEnabled[static_cast<int>(Box::PlateH)] = on;
    f.boxEnabled[static_cast<int>(Box::PlateThick)] = on;
}

// ---- the CAD program's names --------------------------------------------------------------

void MatchMaterialLists(SuuryouForm& f)
{
    // Works from material down to nominal name, because each list is filled for the codes above
    // it. Each of the first three fills resets its code in the form, so the code is copied from
    // the working conditions after the fill.
    CDataSuuryouJyouken& w = *f.WorkJyouken;
    // Looks a name up in a list: found, the item is selected and its code stored; not
    // found, the code is cleared.
    auto byName = [](ListBox& list, const QString& name, auto setCode) {
        const int i = findText(list, name);
        if (i >= 0) {
            list.listIndex = i;
            setCode(static_cast<int16_t>(list.itemData[i]));
        } else {
            setCode(int16_t(-1));
        }
    };

    SetKouzaiList(f);
    if (!w.kouzai().isEmpty())
        byName(f.CmbKouzai, w.kouzai(), [&](int16_t c) { w.setKouzaiIndex(c); });
    // If no name was given, this is the code already stored, so conditions that carry only codes
    // pass through unchanged.
    f.KouzaiCode = w.KouzaiIndex();
    SetKouhouList(f, f.KouzaiCode);

    if (!w.kouhou().isEmpty())
        byName(f.CmbKouhouName, w.kouhou(), [&](int16_t c) { w.setKouhouIndex(c); });
    f.KouhouCode = w.KouhouIndex();
    SetKikakuList(f, f.KouzaiCode, f.KouhouCode);

    // The test is on the names above, not on the standard's own: given material and method but an
    // empty standard name, the lookup normally fails and the standard becomes -1.
    if (!w.kouzai().isEmpty() && !w.kouhou().isEmpty())
        byName(f.CmbKikaku, w.kikaku(), [&](int16_t c) { w.setKikakuIndex(c); });
    f.KikakuCode = w.KikakuIndex();
    SetYobinaList(f, f.KouzaiCode, f.KouhouCode, f.KikakuCode);

    if (!w.Yobina().isEmpty()) {
        // An empty standards list counts as chosen, since a method with one standard leaves it
        // empty. Otherwise a nominal name without its standard is dropped.
        const bool standardChosen = (f.CmbKikaku.listIndex >= 0 && !f.CmbKikaku.text().isEmpty()) ||
                                    f.CmbKikaku.count() == 0;
        const int i = findText(f.CmbYobina, w.Yobina());
        if (i >= 0 && standardChosen) {
            f.CmbYobina.listIndex = i;
            w.setYobinaIndex(static_cast<int16_t>(f.CmbYobina.itemData[i]));
        } else {
            w.setYobinaIndex(-1);
        }
    }
    f.YobinaCode = w.YobinaIndex();

    // Selects by code once more, which also covers the codes that came without a name.
    f.CmbKouzai.selectData(w.KouzaiIndex());
    f.CmbKouhouName.selectData(w.KouhouIndex());
    f.CmbKikaku.selectData(w.KikakuIndex());
    f.CmbYobina.selectData(w.YobinaIndex());

    // Matched once: the names never override a material chosen after this refresh.
    w.setKouzai(QString());
    w.setKouhou(QString());
    w.setKikaku(QString());
    w.setYobina(QString());
}

// ---- tendon values ------------------------------------------------------------------------

int16_t GetTendonValues(SuuryouForm& f, int16_t steel, int16_t method, int16_t standard, int16_t nominal,
                        int16_t longType, float& man, float& fix, float& rng, float& rsiMansyon, float& sslShiatutai,
                        float& kusabiSentanLen, int16_t* strands)
{
    // The databases are opened and closed within this call. When nothing is found, the caller's
    // variables keep their values and the result is 0.
    TendonValueRow v;
    bool found = false;
    if (OpenTendonDB(f) == -1)
        ReportedRead([&] { found = QueryTendonValues(f.ConnTendon, steel, method, standard, nominal, v); });
    CloseTendonDB(f);
    if (!found)
        return 0;
    // man, fix and rng are written only for steel 2, method 1 and standards 0 to 3. For any other
    // tendon they keep the caller's values, although the result is still -1.
    if (steel == 2 && method == 1) {
        // Standards 0 and 1 take the first set whatever longType is. Standards 2 and 3 take it
        // only for longType 0: standard 3 with longType 1 gets man2, fix2 and rng2.
        if (standard == 0 || standard == 1 || ((standard == 2 || standard == 3) && longType == 0)) {
            man = v.man1;
            fix = v.fix1;
            rng = v.rng1;
        } else if (standard == 2 || standard == 3) {
            man = v.man2;
            fix = v.fix2;
            rng = v.rng2;
        }
    }
    rsiMansyon = v.rsiMansyon;
    sslShiatutai = v.sslShiatutai;
    kusabiSentanLen = v.kusabiSentanLen;
    // The strand count is optional; a null pointer means that the caller does not need it.
    if (strands)
        *strands = v.strands;
    return -1;
}

} // namespace quantity
