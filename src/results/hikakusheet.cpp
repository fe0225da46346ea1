/*
 * Builds the comparison workbook that sets anchor patterns side by side, three to a sheet, each
 * with its drawing, dimensions and cost block. ExportComparison is the interactive road: it has
 * the form collect its proposals, asks for the target and calls WriteComparisonWorkbook, which
 * turns a run-time error into a failed outcome and leaves the work to writeBook. There the
 * proposals are priced before a sheet is filled, because the longest cost list decides how many
 * rows each sheet needs; SheetWriter then fills the sheets in turn, and the target is written
 * last. Pricing through ProposalCostTable replaces the cost list held by the design, so the two
 * share that state.
 */
#include "results/hikakusheet.h"

#include "design/bas_gaisan.h"
#include "engines/cost/gaisantable.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "results/xlsxtemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace hikaku {

namespace {

// Marks a figure that was not computed; set() compares with it exactly, so a value must be tested
// before any arithmetic is done on it.
constexpr double kUnset = vb::kUnsetDouble;
constexpr int kFirstCostRow = 19;
constexpr int kTemplateCostRows = 25;
constexpr double kDrawingSizePt = 220;
// A float on purpose: 9E+10 has no exact float form, so a double constant would not compare equal
// to a float holding the same figure.
constexpr float kDaysNoValue = -9E+10f;

bool set(double v) { return v != kUnset; }

// The mask is read as Latin-1, which is enough for masks such as "0.00"; one with Japanese text
// would come out garbled.
QString fmt(double v, const char* mask) { return vb::Format(v, QString::fromLatin1(mask)); }

struct Product {
    int typeIndex;
    int offset; // byte of the shape option; 0 none; negative: of the auxiliary record
    // In the order of the shape codes, counted from 0: the code read for the type is the index
    // into this list.
    std::vector<const char*> names;
};

// The product pictures by reaction-body type index and shape option.
const std::vector<Product>& products()
{
    static const std::vector<Product> table = {
        {5, 0, {"GRASP.bmp"}},
        {6, 40, {"PCクロス.bmp", "PCセミスクエア.bmp", "PCスクエア.bmp"}},
        {7, 44, {"PUCクロス.bmp", "PUCセミスクエア.bmp", "PUCスクエア.bmp"}},
        {8, 50, {"FITN型.bmp", "FITWEB型.bmp"}},
        {11, 52, {"FFUクロス.bmp", "FFUスクエア.bmp", "FFUスクエアRF.bmp", "FFUスクエアFRC.bmp"}},
        {12, 1252, {"KTBクロス.bmp", "KTBセミスクエア.bmp", "KTBスクエア.bmp", "KTBオクト.bmp"}},
        {14, 1256, {"ACRクロス.bmp", "ACRセミスクエア.bmp"}},
        {15, 1258, {"GETポリゴン.bmp", "GETスター.bmp"}},
        {16, 1260, {"KALクロス.bmp", "KALクロス組立.bmp", "KALセミスクエア.bmp"}},
        {17, 1298, {"RCCクロス.bmp", "RCCスクエア.bmp"}},
        {18, 1300, {"KITクロス.bmp", "KITセミスクエア.bmp"}},
        {19, 1302, {"DSCD.bmp", "DSCDS.bmp"}},
        {20, 0, {"アンカーパネル.bmp"}},
        {21, 0, {"AS.bmp"}},
        {22, -70, {"ASRCクロス.bmp", "ASRCスクエア.bmp"}},
        {23, -72, {"ESCONクロス.bmp", "ESCONセミスクエア.bmp"}},
    };
    return table;
}

// The offset serves here as a key that picks the accessor; no byte is read through it. A table
// entry whose offset has no case gets option 0, and so its first picture.
int16_t shapeOption(const HanDesignRecord& han, const HanAuxRecord& aux, int offset)
{
    switch (offset) {
    case 40: return han.shapeCode6();
    case 44: return han.shapeCode7();
    case 50: return han.shapeCode8();
    case 52: return han.shapeCode11();
    case 1252: return han.shapeCode12();
    case 1256: return han.shapeCode14();
    case 1258: return han.shapeCode15();
    case 1260: return han.shapeCode16();
    case 1298: return han.shapeCode17();
    case 1300: return han.shapeCode18();
    case 1302: return han.shapeCode19();
    case -70: return aux.shapeCode22();
    case -72: return aux.shapeCode23();
    default: return 0;
    }
}

// The placeholders of position n that a sheet may still hold.
QStringList placeholderKeys()
{
    // Must hold each key that SheetWriter::proposal and the title use, since a place left without
    // a value is emptied through this list. A new placeholder in the template has to be added here
    // too.
    QStringList keys{QStringLiteral("Title")};
    for (int n = 1; n <= 3; ++n) {
        const QString s = QString::number(n);
        for (const char* k : {"ItemNo", "HanImg", "Image", "Pr", "AncName", "HanryokuName", "AncLen", "d", "Dansu", "Td",
                              "TateKankaku", "SuiheiKankaku", "Kakudo", "La"})
            keys << QString::fromLatin1(k) + s;
        // The number is doubled, "Image11" for place 1: the place of the drawing when there is no
        // product picture beside it.
        keys << QStringLiteral("Image") + s + s;
    }
    return keys;
}

// The rows of a cost list: N of its head row (0 without a list).
int rowCount(const std::shared_ptr<Ostrel16::GaisanTable>& t)
{
    if (!t)
        return 0;
    // The head is item 0 and its count includes itself, so a count of 7 means the cost rows 1 to
    // 6.
    const auto head = t->Item(Ostrel16::GaisanTable::kGroupList, 0, 0, 0);
    return head ? head->Count : 0;
}

// Days as the result list shows them, to a tenth of a day.
QString daysText(double days) { return vb::Format(days, QStringLiteral("0.0")); }

// Fills the place of one proposal on a sheet. Its methods stop at the first write that fails and
// return false, with the reason left in the caller's error text. It keeps references to the book
// and the settings, which must outlive it.
class SheetWriter {
public:
    SheetWriter(xlsx::TemplateBook& book, const SheetSettings& s, QString* error)
        : book_(book), s_(s), error_(error)
    {
    }

    bool text(int sheet, const QString& key, const QString& value) { return book_.setTextAt(sheet, key, value, error_); }
    bool cell(int sheet, int row, int col, const QString& value) { return book_.setCell(sheet, row, col, value, error_); }

    // `n` is the place on the sheet (1 to 3) and `k` the number of the proposal through the whole
    // workbook: the fifth proposal is written at place 2 of sheet 2 and headed 第5案.
    bool proposal(int sheet, int n, int k, const results::ProposalSlot& slot, const ProposalDrawing& drawing,
                  const std::shared_ptr<Ostrel16::GaisanTable>& costs)
    {
        const QString sn = QString::number(n);
        if (!text(sheet, QStringLiteral("ItemNo") + sn, QStringLiteral("第") + QString::number(k) + QStringLiteral("案")))
            return false;
        // The drawing of the pattern goes into the workbook from memory.
        const QString drawingLabel = QStringLiteral("kentou.png");
        // The template has two places for the drawing: "Image1" next to the product picture and
        // "Image11" for a drawing alone. The one not used keeps its placeholder until writeBook
        // clears the sheet.
        if (!s_.hanImage.isEmpty()) {
            if (!book_.setPictureScaledAt(sheet, QStringLiteral("HanImg") + sn, s_.pictureFolder + s_.hanImage, 100, error_))
                return false;
            if (!drawing.png.isEmpty()
                && !book_.setPictureDataAt(sheet, QStringLiteral("Image") + sn, drawing.png, drawingLabel, kDrawingSizePt,
                                           kDrawingSizePt, error_))
                return false;
        } else if (!drawing.png.isEmpty()
                   && !book_.setPictureDataAt(sheet, QStringLiteral("Image") + sn + sn, drawing.png, drawingLabel,
                                              kDrawingSizePt, kDrawingSizePt, error_)) {
            return false;
        }
        // The required force comes from the settings, not from the slot, so it reads the same for
        // all proposals. The unit in the text relies on SettingsOf taking the SI value.
        if (!text(sheet, QStringLiteral("Pr") + sn, QStringLiteral("必要抑止力 : ") + vb::Format(s_.pr, QStringLiteral("0.0")) +
                                                         QStringLiteral(" (kN/m)")))
            return false;
        if (!text(sheet, QStringLiteral("AncName") + sn, slot.AncMethod))
            return false;
        if (!text(sheet, QStringLiteral("HanryokuName") + sn,
                  slot.HanryokuName + QLatin1Char('(') + slot.HanryokuYobina + QLatin1Char(')')))
            return false;
        // A pattern without rows has the lengths 9999 and -1: no length is shown.
        const double l1 = drawing.shortest, l2 = drawing.longest;
        // Equal lengths are shown once: 12.5 and 12.5 give "12.5", while 12.5 and 14 give
        // "12.5～14.0".
        if (set(l1) && set(l2) && l2 >= 0 && l1 < 9999) {
            const QString len = l1 == l2 ? fmt(l1, "0.0") : fmt(l1, "0.0") + QStringLiteral("～") + fmt(l2, "0.0");
            if (!text(sheet, QStringLiteral("AncLen") + sn, len))
                return false;
        }
        struct Figure {
            const char* key;
            double value;
            const char* mask;
        };
        // The row count is an integer with an unset mark of its own; it is turned into kUnset so
        // that the one test in the loop below covers all figures.
        const Figure figures[] = {
            {"d", slot.Sakukoukei, "0.00"},
            {"Dansu", slot.Dan == vb::kUnsetInt ? kUnset : double(slot.Dan), "0"},
            {"Td", slot.Td, "0.0"},
            {"TateKankaku", slot.TateKankaku, "0.00"},
            {"SuiheiKankaku", slot.SuiheiKankaku, "0.00"},
            {"Kakudo", slot.kakudo, "0.00"},
            {"La", slot.La, "0.00"},
        };
        // Numbers in the cells, shown with their formats.
        for (const Figure& f : figures)
            if (set(f.value)
                && !book_.setNumberAt(sheet, QString::fromLatin1(f.key) + sn, f.value, QString::fromLatin1(f.mask), error_))
                return false;
        return costBlock(sheet, n, slot, costs);
    }

    bool costBlock(int sheet, int n, const results::ProposalSlot& slot, const std::shared_ptr<Ostrel16::GaisanTable>& costs)
    {
        // Places are eight columns apart: the texts, amount and days go to columns 4, 6, 8 and 9
        // for place 1, and to 12, 14, 16 and 17 for place 2.
        const int c = 8 * (n - 1);
        // The last row written so far. It starts one above the block, so that the rows after the
        // list find their place even when there is no list.
        int last = kFirstCostRow - 1;
        // A pattern the search stopped for the ground its anchors drill has no cost list: its
        // anchor gives the reason where its amount would be.
        if (!slot.Reason.isEmpty()) {
            if (!cell(sheet, kFirstCostRow, c + 4, QStringLiteral("アンカー工")) || !cell(sheet, kFirstCostRow, c + 8, slot.Reason))
                return false;
            last = kFirstCostRow;
        }
        const int count = rowCount(costs);
        // Row j of the list goes to sheet row 18 + j. The head, item 0, is not written.
        for (int j = 1; j <= count - 1; ++j) {
            const auto row = costs->Item(Ostrel16::GaisanTable::kGroupList, static_cast<int16_t>(j), 0, 0);
            // A gap ends the list early; `last` then still names the last row written, and the
            // rows below move up to it.
            if (!row)
                break;
            const int r = kFirstCostRow - 1 + j;
            if (!cell(sheet, r, c + 4, row->Field1) || !cell(sheet, r, c + 6, row->Field2))
                return false;
            // Without an amount the cell is left as the template has it, but the row keeps its
            // texts.
            if (row->Field6 != Ostrel16::kNoAmount && !cell(sheet, r, c + 8, QString::number(row->Field6)))
                return false;
            if (s_.constructionDays) {
                // Field8 decides what is shown and Field9 supplies the figure: -1 gives a dash,
                // kDaysNoValue an empty cell, anything else the days.
                QString days;
                if (row->Field8 == -1.0f)
                    days = QStringLiteral("-  ");
                else if (row->Field8 != kDaysNoValue)
                    days = daysText(row->Field9);
                if (!cell(sheet, r, c + 9, days))
                    return false;
            }
            last = r;
        }
        // Leaves one empty row after the list: six cost rows end on row 24, the reaction body goes
        // to row 26 and the maintenance to row 27. writeBook counts this gap when it sizes the
        // block, so the two must change together.
        int r = last + 2;
        if (!cell(sheet, r, c + 4, slot.HanryokuName) || !cell(sheet, r, c + 6, slot.HanryokuYobina))
            return false;
        if (set(slot.HanMoney) && !cell(sheet, r, c + 8, vb::CStr(slot.HanMoney)))
            return false;
        if (s_.constructionDays && set(slot.HanDay) && !cell(sheet, r, c + 9, daysText(slot.HanDay)))
            return false;
        if (s_.maintenance) {
            ++r;
            if (!cell(sheet, r, c + 4, QStringLiteral("維持管理工")) || !cell(sheet, r, c + 6, QStringLiteral("一式")))
                return false;
            if (set(slot.Iji) && !cell(sheet, r, c + 8, vb::CStr(slot.Iji)))
                return false;
            if (s_.constructionDays && !cell(sheet, r, c + 9, QStringLiteral("-  ")))
                return false;
        }
        return true;
    }

private:
    xlsx::TemplateBook& book_;
    const SheetSettings& s_;
    QString* error_;
};

// `error` must not be null. The target path is used by the final save alone, so a failure or a
// cancel before that leaves an existing file there as it was.
outputs::Outcome writeBook(const results::ProposalSet& p, const SheetSettings& s, const QString& target, const WriteHooks& hooks,
                  QString* error)
{
    // The template is read whole into memory and the drawings go in from memory: no work
    // copy and no working folder exist while the workbook is written.
    if (!QFileInfo::exists(s.templatePath)) {
        *error = QStringLiteral("比較表のテンプレートが見つかりません。\n") + QDir::toNativeSeparators(s.templatePath);
        return outputs::Outcome::Failed;
    }
    xlsx::TemplateBook book;
    if (!book.open(s.templatePath, error))
        return outputs::Outcome::Failed;

    const int count = std::clamp<int>(p.SlotCount, 0, results::kMaxProposals);
    // A missing hook counts as not cancelled. The same check is handed to the save, so that a
    // cancel can still take effect there.
    const auto cancelled = [&hooks] { return hooks.cancelled && hooks.cancelled(); };
    // Every proposal is priced once; the largest cost list sizes the block of every sheet.
    std::vector<std::shared_ptr<Ostrel16::GaisanTable>> costs(static_cast<size_t>(count));
    int largest = -1;
    for (int k = 1; k <= count; ++k) {
        const results::ProposalSlot& slot = p.Slots[static_cast<size_t>(k - 1)];
        // Unused slots and those stopped with a reason keep a null table, which counts as 0 rows.
        if (slot.Used == vb::True && hooks.cost && slot.Reason.isEmpty())
            costs[static_cast<size_t>(k - 1)] = hooks.cost(slot.Index);
        largest = std::max(largest, rowCount(costs[static_cast<size_t>(k - 1)]));
    }
    // The list count includes its head, which is not written, and that one stands for the empty
    // row after the list. With a count of 28 and maintenance on, 27 cost rows, the gap and two
    // more rows make 30, so 5 rows are added to the template's 25.
    const int needed = largest + (s.maintenance ? 2 : 1);
    const int extraRows = needed >= kTemplateCostRows + 1 ? needed - kTemplateCostRows : 0;

    // Rounded up to whole sheets: 3 proposals need one, 4 need two. Without proposals one sheet
    // remains.
    const int sheets = std::max(1, (count + 2) / 3);
    if (!book.renameSheet(1, QStringLiteral("1"), error))
        return outputs::Outcome::Failed;
    // The copies are taken while sheet 1 is still the untouched template. They must come before
    // its rows are added and its places filled, because each further sheet gets its own extra rows
    // when the loop below reaches it.
    for (int e = 2; e <= sheets; ++e)
        if (book.copySheet(1, e - 1, QString::number(e), error) <= 0)
            return outputs::Outcome::Failed;
    if (!book.insertRowCopies(1, kFirstCostRow, extraRows, error))
        return outputs::Outcome::Failed;

    const QStringList keys = placeholderKeys();
    SheetWriter w(book, s, error);
    int sheet = 1;
    int n = 0;
    for (int k = 1; k <= count; ++k) {
        const results::ProposalSlot& slot = p.Slots[static_cast<size_t>(k - 1)];
        // Counted for an unused slot as well: its place stays empty and the proposals after it
        // keep their position and number.
        ++n;
        if (n == 1 && !w.text(sheet, QStringLiteral("Title"), p.Title))
            return outputs::Outcome::Failed;
        if (slot.Used == vb::True) {
            ProposalDrawing drawing;
            if (hooks.picture)
                drawing = hooks.picture(slot.Index);
            if (!w.proposal(sheet, n, k, slot, drawing, costs[static_cast<size_t>(k - 1)]))
                return outputs::Outcome::Failed;
        }
        if (hooks.progress)
            hooks.progress(k, count);
        if (cancelled())
            return outputs::Outcome::Cancelled;
        // Moves on only when more proposals follow: with six, the third opens sheet 2 and the
        // sixth opens nothing, which matches the number of sheets made above.
        if (k % 3 == 0 && k != count) {
            book.clearPlaceholders(sheet, keys);
            ++sheet;
            if (!book.insertRowCopies(sheet, kFirstCostRow, extraRows, error))
                return outputs::Outcome::Failed;
            n = 0;
        }
    }
    book.clearPlaceholders(sheet, keys);
    return book.save(target, error, cancelled);
}

} // namespace

// Type 7 with shape code 1, for instance, gives "PUCセミスクエア.bmp". A type outside the table or a
// code outside its names gives an empty name, and the sheet then shows the drawing alone.
QString GetHanImageName(const HanDesignRecord& han, const HanAuxRecord& aux)
{
    const int16_t type = han.hanTypeIndex();
    for (const Product& p : products()) {
        if (p.typeIndex != type)
            continue;
        const int option = p.offset == 0 ? 0 : shapeOption(han, aux, p.offset);
        if (option < 0 || option >= static_cast<int>(p.names.size()))
            return {};
        // The names are Japanese literals, so they must be read as UTF-8; Latin-1 would give a
        // file name that does not exist.
        return QString::fromUtf8(p.names[static_cast<size_t>(option)]);
    }
    return {};
}

// Lists the names in table order, whatever the design has chosen.
QStringList HanImageNames()
{
    QStringList out;
    for (const Product& p : products())
        for (const char* n : p.names)
            out << QString::fromUtf8(n);
    return out;
}

// The folder and the relative path are joined without a separator, so appPath() has to end with
// one.
QString TemplatePath() { return appfolder::appPath() + QStringLiteral("TelvorAuto/Default/template比較表.xlsx"); }

// Reads the design once for the whole workbook; the proposals differ in their slots, drawings and
// costs, not in these values.
SheetSettings SettingsOf(const Design& d)
{
    SheetSettings s;
    s.templatePath = TemplatePath();
    s.pictureFolder = appfolder::appPath() + QStringLiteral("HanData/BMP/");
    s.hanImage = GetHanImageName(d.HanInput, d.HanAuxInput);
    s.pr = d.AncInput.pr(AncDesignRecord::unitIndex(UnitSystemCode::SI));
    s.constructionDays = d.CostSettings.constructionDaysOn() == vb::True;
    s.maintenance = d.CostSettings.maintenanceOn() == vb::True;
    return s;
}

std::shared_ptr<Ostrel16::GaisanTable> ProposalCostTable(Design& d, int index)
{
    // Never the price of a pattern the search stopped for the ground its anchors drill (its
    // lengths by soil would be those of the layer above).
    if (index >= 0 && static_cast<size_t>(index) < d.Results.KekkaList.size()
        && StoppedForUnseenGround(d.Results.KekkaList[static_cast<size_t>(index)]))
        return nullptr;
    // The cost database is open for this one pricing and released before the result is looked at,
    // so a refused pricing releases it too.
    bas_Gaisan::CreateGaisanDB(d);
    // The design lets go of its former list first: a table returned for an earlier proposal, which
    // writeBook still holds, is then not reached through the design by this pricing.
    d.GaisanList.reset();
    // The pricing takes the record number, which is the result index + 1.
    const bool priced = bas_Gaisan::SetGaisanData(d, index + 1, 2, 0, 1);
    bas_Gaisan::ReleaseGaisanDB(d);
    return priced ? d.GaisanList : nullptr;
}

outputs::Outcome WriteComparisonWorkbook(const results::ProposalSet& proposals, const SheetSettings& settings,
                                const QString& target, const WriteHooks& hooks, QString* error)
{
    // Collected here so that writeBook always has somewhere to put its message, even when the
    // caller passes no `error`.
    QString message;
    outputs::Outcome w = outputs::Outcome::Failed;
    try {
        // Run-time errors of the hooks, such as one raised while pricing, end up here as well and
        // become a failed outcome with their description. Other exceptions pass through to the
        // caller.
        w = writeBook(proposals, settings, target, hooks, &message);
    } catch (const vb::VbError& e) {
        message = e.description();
        w = outputs::Outcome::Failed;
    }
    if (w == outputs::Outcome::Failed && message.isEmpty())
        message = QStringLiteral("Excelファイルへの出力ができませんでした。");
    // A cancelled or successful run clears the caller's text, so a message left there means a
    // failure.
    if (error)
        *error = w == outputs::Outcome::Failed ? message : QString();
    return w;
}

// `written` is emptied at the start and gets the path only after a successful run. The outcome is
// Failed, with a message shown, when no row is ticked, and Cancelled when no file is chosen.
outputs::Outcome ExportComparison(Design& d, results::HikakuForm& form, const ExportHooks& hooks, QString* written)
{
    if (written)
        written->clear();
    if (!form.HasCheckedRow()) {
        msg::MsgBox(results::NothingTickedMessage(), msg::vbInformation);
        return outputs::Outcome::Failed;
    }
    // Fills form.Proposals, which the writing below reads; it has to run after the tick check and
    // before the workbook is made.
    form.CollectProposals(d);
    const QString target = hooks.chooseFile ? hooks.chooseFile() : QString();
    if (target.isEmpty())
        return outputs::Outcome::Cancelled;
    WriteHooks w;
    w.picture = hooks.picture;
    w.cost = hooks.cost ? hooks.cost : CostTableSource([&d](int index) { return ProposalCostTable(d, index); });
    // Stands in when the caller brings no feedback. It is declared outside the try block because
    // the hooks in `w` refer to it for the whole run.
    outputs::Feedback own;
    outputs::Feedback& feedback = hooks.feedback ? *hooks.feedback : own;
    if (hooks.started)
        hooks.started();
    QString error;
    outputs::Outcome result = outputs::Outcome::Failed;
    try {
        // Lives inside the try block, so on an exception it is destroyed before the handler below
        // calls finished().
        outputs::FeedbackRun run(feedback, QStringLiteral("比較表を作成しています。"));
        w.cancelled = feedback.asker();
        w.progress = [&feedback](int done, int total) { feedback.setProgress(done, total); };
        const outputs::Outcome wrote = WriteComparisonWorkbook(form.Proposals, SettingsOf(d), target, w, &error);
        if (wrote == outputs::Outcome::Failed)
            static_cast<void>(feedback.fail(error));
        // The wait window goes before any message.
        result = feedback.end(wrote);
    } catch (...) {
        // Keeps started() and finished() paired when an exception leaves this function.
        if (hooks.finished)
            hooks.finished();
        throw;
    }
    if (hooks.finished)
        hooks.finished();
    // What counts from here is the outcome returned by feedback.end, not the one of the writing
    // itself.
    if (result == outputs::Outcome::Failed) {
        msg::MsgBox(error, msg::vbInformation);
        return result;
    }
    // A cancel ends without a message, and `written` stays empty.
    if (result == outputs::Outcome::Cancelled)
        return result;
    if (written)
        *written = target;
    outputs::AnnounceWritten(outputs::ExcelFile(), target);
    return result;
}

} // namespace hikaku
