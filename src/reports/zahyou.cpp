/*
 * Lays out the coordinate tables of a section's lines and the table of its layers, and writes them
 * as a printed report or a Word document. PlanZahyouTables feeds a ZahyouLayout, which makes a
 * flat list of titles, rows, rules and page breaks. PrintZahyouTable and WriteZahyouPages both
 * walk that list in order, so the two outputs share one division into pages. Its cells carry point
 * and layer numbers counted from 1, with 0 for an empty cell; coordinates and layer names are
 * fetched from the design while writing.
 */
#include "reports/zahyou.h"

#include "reports/reportfolder.h"
#include "model/design.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "section/zahyoucodes.h"

#include <algorithm>

namespace basZahyou {

// ---- the page layout ----

void ZahyouLayout::push(ZahyouItem item)
{
    // A break asked for earlier is put in only when something follows it, so a full last page
    // leaves no empty page behind. The break item still carries the number of the page it ends;
    // page_ goes up after it.
    if (pendingBreak_) {
        pendingBreak_ = false;
        ZahyouItem br;
        br.kind = ZahyouItemKind::PageBreak;
        br.page = page_;
        br.row = kPageRows;
        items_.push_back(br);
        ++page_;
    }
    item.page = page_;
    items_.push_back(std::move(item));
}

// The rest of the page is given up; r is 2 at once, the break itself waits for the next item.
void ZahyouLayout::breakPage()
{
    // Being a flag, it makes two requests without an item between them give a single break.
    pendingBreak_ = true;
    r_ = kFirstRow;
}

// Sets the n points of a line in rows of up to three, numbered down the columns, in as many parts
// as the pages need. Each part has its own title and rule.
void ZahyouLayout::AddLine(int16_t line, int n, const QString& title, bool shapes)
{
    if (n <= 0)
        return;
    // Up to 5 points stand one a row; more are divided by three and rounded up, so 6 points need 2
    // rows and 7 need 3.
    int rows = n <= 5 ? n : (n + 2) / 3;
    int free = kPageRows - r_;
    // Moves the table only when fewer than 5 rows are free under its title and it does not fit in
    // them; with 5 or more free it starts here and is split if need be.
    if (free - kTitleRows < 5 && rows > free - kTitleRows) {
        breakPage();
        free = kPageRows - r_;
    }
    int placed = 0;       // the points of the parts before
    int previousRows = 0; // the rows of the part before
    while (rows > 0) {
        free -= kTitleRows;
        ZahyouItem t;
        t.kind = ZahyouItemKind::Title;
        t.line = line;
        t.shapes = shapes;
        t.row = r_;
        t.title = title;
        push(t);
        r_ += kTitleRows;

        int d = 0;
        // Taking every free row brings r_ to kPageRows or beyond, so the check after the rule
        // breaks the page. Example: 40 points need 14 rows; with 12 free this part holds points 1
        // to 36 and 2 rows remain. In the last part m is then 40 - 36 = 4, so points 37 to 40
        // stand one a row in 4 rows.
        if (free <= rows) {
            d = free;
            rows -= free;
        } else {
            // The last part: n less three times the rows of the part before it; when that
            // is at most 5 the points run one a row.
            const int m = n - 3 * previousRows;
            d = m <= 5 ? m : rows;
            rows = 0;
        }
        for (int i = 0; i < d; ++i) {
            ZahyouItem row;
            row.kind = ZahyouItemKind::Row;
            row.line = line;
            row.shapes = shapes;
            row.row = r_;
            for (int c = 0; c < 3; ++c) {
                // Counts down the column first: 7 points in 3 rows give 1 4 7, then 2 5 and 3 6;
                // the numbers past n become 0.
                const int number = placed + c * d + i + 1;
                row.cells[static_cast<size_t>(c)] = number <= n ? static_cast<int16_t>(number) : int16_t(0);
            }
            push(row);
            ++r_;
        }
        placed += 3 * d;
        previousRows = d;

        ZahyouItem u;
        u.kind = ZahyouItemKind::UnderLine;
        u.line = line;
        u.shapes = shapes;
        u.row = r_;
        push(u);
        if (r_ >= kPageRows)
            breakPage();
        free = kPageRows; // a further part starts a new page
    }
}

// The layer table is kept in one piece, unlike the lines. Up to 5 layers stand one a row, more run
// down four columns: 6 layers take (6 + 3) / 4 = 2 rows, the first with the 1st, 3rd and 5th
// entry, the second with the 2nd, 4th and 6th.
void ZahyouLayout::AddTisou(const std::vector<int16_t>& layers)
{
    const int k = static_cast<int>(layers.size());
    if (k == 0)
        return;
    const int rows = k <= 5 ? k : (k + 3) / 4;
    // The table moves to a new page when fewer than 5 rows are free under its title and it
    // does not fit there; and also when it would run past the last row of the page (only 21
    // layers need more than 5 rows).
    const int free = kPageRows - r_ - kTitleRows;
    if ((free < 5 && rows > free) || rows > free)
        breakPage();
    ZahyouItem t;
    t.kind = ZahyouItemKind::TisouTitle;
    t.row = r_;
    push(t);
    r_ += kTitleRows;
    for (int i = 0; i < rows; ++i) {
        ZahyouItem row;
        row.kind = ZahyouItemKind::TisouRow;
        row.row = r_;
        if (k <= 5) {
            row.cells[0] = layers[static_cast<size_t>(i)];
        } else {
            for (int c = 0; c < 4; ++c) {
                const int index = c * rows + i;
                row.cells[static_cast<size_t>(c)] = index < k ? layers[static_cast<size_t>(index)] : int16_t(0);
            }
        }
        push(row);
        ++r_;
    }
    ZahyouItem u;
    u.kind = ZahyouItemKind::UnderLine;
    u.row = r_;
    push(u);
}

QString LineTitle(int16_t line)
{
    switch (line) {
    case section::SectionLine::Ground: return QStringLiteral("地表面");
    case section::SectionLine::Slip: return QStringLiteral("すべり面");
    case section::SectionLine::Anchorage: return QStringLiteral("定着地盤");
    default:
        if (line >= section::SectionLine::FirstStratum && line <= section::SectionLine::LastStratum)
            return QStringLiteral("地層線") + section::CircledNumber(line - section::SectionLine::FirstStratum + 1);
        return {};
    }
}

namespace {
// The stored count is held within 0 and kPoints, so that a count out of range does not lead past
// the table's points.
int pointCount(const Design& d, int16_t line)
{
    const int n = d.ZahyouCount[static_cast<size_t>(line)];
    return n < 0 ? 0 : std::min(n, ZahyouTable::kPoints);
}
} // namespace

// Gives the order of the tables on paper: ground, strata, slip, anchorage. Lines without points
// are left out.
std::vector<int16_t> TableLines(const Design& d)
{
    std::vector<int16_t> lines;
    if (pointCount(d, section::SectionLine::Ground) > 0)
        lines.push_back(section::SectionLine::Ground);
    for (int16_t l = section::SectionLine::FirstStratum; l <= section::SectionLine::LastStratum; ++l)
        if (pointCount(d, l) > 0)
            lines.push_back(l);
    for (int16_t l : {section::SectionLine::Slip, section::SectionLine::Anchorage})
        if (pointCount(d, l) > 0)
            lines.push_back(l);
    return lines;
}

// Returns numbers, not indexes: with only entries 0 and 2 set the result is 1 and 3, so a layer
// keeps its number when others are missing. The writers take 1 off again to find the name.
std::vector<int16_t> ListedLayers(const Design& d)
{
    std::vector<int16_t> out;
    for (int i = 0; i < kStratumEntries; ++i)
        if (d.TisouTishitu[static_cast<size_t>(i)] != 0)
            out.push_back(static_cast<int16_t>(i + 1));
    return out;
}

ZahyouLayout PlanZahyouTables(const Design& d)
{
    ZahyouLayout layout;
    for (int16_t line : TableLines(d))
        layout.AddLine(line, pointCount(d, line), LineTitle(line), section::HasShapeCodes(line));
    layout.AddTisou(ListedLayers(d));
    return layout;
}

QString ZahyouFolder() { return reports::AutoFolder(); }

namespace {
// Any line but the slip line reads the anchorage's codes, so this is asked only for items with
// shapes set.
int16_t shapeCode(const Design& d, int16_t line, int index)
{
    const auto& codes = line == section::SectionLine::Slip ? d.SuberiKeijyou : d.TeityakuKeijyou;
    return codes[static_cast<size_t>(index)];
}

QString digit(int c) { return QString::number(c); }

// What a failing step was writing, for the message.
QString placeOf(const ZahyouItem& item)
{
    // A negative line stands for the layer table, whose items are given no line.
    const QString table = item.line >= 0 ? QStringLiteral("「%1」の表").arg(LineTitle(item.line))
                                         : QStringLiteral("地層の表");
    switch (item.kind) {
    case ZahyouItemKind::Title:
    case ZahyouItemKind::TisouTitle: return QStringLiteral("%1の見出し（%2 ページ %3 行目）").arg(table).arg(item.page).arg(item.row);
    case ZahyouItemKind::Row:
        return QStringLiteral("%1の点番号 %2 の行（%3 ページ %4 行目）").arg(table).arg(item.cells[0]).arg(item.page).arg(item.row);
    case ZahyouItemKind::TisouRow:
        return QStringLiteral("%1の地層番号 %2 の行（%3 ページ %4 行目）").arg(table).arg(item.cells[0]).arg(item.page).arg(item.row);
    case ZahyouItemKind::UnderLine: return QStringLiteral("%1の下罫線（%2 ページ）").arg(table).arg(item.page);
    case ZahyouItemKind::PageBreak: return QStringLiteral("%1 ページの改ページ").arg(item.page);
    }
    return table;
}

// Changes the form and the top margin of the report, so both have to be set again before the next
// table. The page number is filled in only for printPageNo -1.
void pageFooter(Vireolib80::Report& rep, const QString& folder, int16_t printPageNo, int page)
{
    rep.setFormName(folder + QStringLiteral("ページ.vfm"));
    rep.setTopMargin(0);
    if (printPageNo == -1)
        rep.SetFieldText(QStringLiteral("ページ"), int32_t(page));
    rep.DrawForm();
}
} // namespace

// Draws the plan with the report engine and returns the number of pages. The position on the page
// is kept in the report's top margin, which titles and rows move on.
int16_t PrintZahyouTable(Vireolib80::Report& rep, const Design& d, int16_t printPageNo, const QString& folder)
{
    const QString form = folder + QStringLiteral("Zahyou2.vfm");
    rep.setOutDevice(5);
    rep.setImageFileName(folder + QStringLiteral("ANC_SET.rdf"));
    rep.setImageWidth(0);
    rep.setImageHeight(0);
    rep.setTopMargin(0);
    rep.setFormName(form);
    rep.setCharOverFlow(1);
    rep.setPrintMode(2);
    rep.Start();
    rep.setMaxPage(0);

    rep.setTopMargin(1400);
    rep.setPageName(QStringLiteral("Header"));
    rep.DrawForm();
    rep.setTopMargin(700);

    const ZahyouLayout layout = PlanZahyouTables(d);
    for (const ZahyouItem& item : layout.items()) {
        switch (item.kind) {
        case ZahyouItemKind::Title:
        case ZahyouItemKind::TisouTitle:
            // From 700 the first title comes to 2800. The first row is drawn at that same margin
            // and each row then adds 700, so 3 rows bring the rule to 4900 and the next title to
            // 7000.
            rep.setTopMargin(rep.TopMargin() + 2100);
            rep.setLeftMargin(0);
            rep.setFormName(form); // the page footer chose its own form
            if (item.kind == ZahyouItemKind::TisouTitle) {
                rep.setPageName(QStringLiteral("TitleTisou"));
            } else {
                rep.setPageName(item.shapes ? QStringLiteral("TitleEnko") : QStringLiteral("Title"));
                rep.SetFieldText(QStringLiteral("ZahyouTitle"), item.title);
            }
            rep.DrawForm();
            break;
        case ZahyouItemKind::Row:
            rep.setPageName(item.shapes ? QStringLiteral("GyouEnko") : QStringLiteral("Gyou"));
            for (int c = 1; c <= 3; ++c) {
                const int number = item.cells[static_cast<size_t>(c - 1)];
                if (number == 0)
                    continue;
                const ZahyouPoint& p = d.ZahyouXY.at(item.line, number - 1);
                rep.SetFieldText(QStringLiteral("No") + digit(c), vb::CStr(number));
                // The coordinates as the screen and the Word document show them.
                rep.SetFieldText(QStringLiteral("X") + digit(c), vb::Format(p.X, QStringLiteral("0.000")));
                rep.SetFieldText(QStringLiteral("Y") + digit(c), vb::Format(p.Y, QStringLiteral("0.000")));
                if (item.shapes)
                    rep.SetFieldText(QStringLiteral("Keijyou") + digit(c),
                                     GetKeijyouName(shapeCode(d, item.line, number - 1)));
            }
            rep.DrawForm();
            rep.setTopMargin(rep.TopMargin() + 700);
            break;
        case ZahyouItemKind::TisouRow:
            rep.setPageName(QStringLiteral("GyouTisou"));
            for (int c = 1; c <= 4; ++c) {
                const int number = item.cells[static_cast<size_t>(c - 1)];
                if (number == 0)
                    continue;
                rep.SetFieldText(QStringLiteral("No") + digit(c), vb::CStr(number));
                rep.SetFieldText(QStringLiteral("Tisou") + digit(c), d.TisouName[static_cast<size_t>(number - 1)]);
            }
            rep.DrawForm();
            rep.setTopMargin(rep.TopMargin() + 700);
            break;
        case ZahyouItemKind::UnderLine:
            rep.setPageName(QStringLiteral("UnderLine"));
            rep.DrawForm();
            break;
        case ZahyouItemKind::PageBreak:
            // The footer closes the page that ends here, so it comes before NewPage. The margin it
            // changed is set back below; its form is replaced by the title, which is the first
            // item after any break in the plan.
            pageFooter(rep, folder, printPageNo, item.page);
            rep.NewPage();
            rep.setTopMargin(700);
            break;
        }
    }
    const int16_t pages = static_cast<int16_t>(layout.pageCount());
    rep.setMaxPage(pages);
    // The plan holds no break after its last item, so the last page gets its footer here.
    pageFooter(rep, folder, printPageNo, pages);
    rep.NewPage();
    rep.End();
    return pages;
}

void WriteZahyouPages(word::Builder& b, const Design& d, int16_t printPageNo, const QString& folder)
{
    b.TemplateFolder(folder);
    b.AppendTemplate(QStringLiteral("Zahyou2_Header.doc"));
    const ZahyouLayout layout = PlanZahyouTables(d);
    for (const ZahyouItem& item : layout.items()) {
        // The try stands inside the loop so that the message can name the item being written;
        // number and source of the error are kept.
        try {
            switch (item.kind) {
            case ZahyouItemKind::Title:
                b.AppendTemplate(item.shapes ? QStringLiteral("Zahyou2_TitleEnko.doc") : QStringLiteral("Zahyou2_Title.doc"));
                b.ReplaceText(QStringLiteral("#ZahyouTitle#"), item.title, 0);
                b.FinishPart();
                break;
            case ZahyouItemKind::TisouTitle:
                b.AppendTemplate(QStringLiteral("Zahyou2_TitleTisou.doc"));
                b.FinishPart();
                break;
            case ZahyouItemKind::Row:
                b.AppendTemplate(item.shapes ? QStringLiteral("Zahyou2_GyouEnko.doc") : QStringLiteral("Zahyou2_Gyou.doc"));
                for (int c = 1; c <= 3; ++c) {
                    const int number = item.cells[static_cast<size_t>(c - 1)];
                    if (number == 0)
                        continue;
                    const ZahyouPoint& p = d.ZahyouXY.at(item.line, number - 1);
                    b.ReplaceText(QStringLiteral("#No%1#").arg(c), QVariant(number), 0);
                    b.ReplaceText(QStringLiteral("#X%1#").arg(c), vb::Format(p.X, QStringLiteral("0.000")), 0);
                    b.ReplaceText(QStringLiteral("#Y%1#").arg(c), vb::Format(p.Y, QStringLiteral("0.000")), 0);
                    if (item.shapes)
                        b.ReplaceText(QStringLiteral("#Keijyou%1#").arg(c),
                                      GetKeijyouName(shapeCode(d, item.line, number - 1)), 0);
                }
                b.FinishPart();
                break;
            case ZahyouItemKind::TisouRow:
                b.AppendTemplate(QStringLiteral("Zahyou2_GyouTisou.doc"));
                for (int c = 1; c <= 4; ++c) {
                    const int number = item.cells[static_cast<size_t>(c - 1)];
                    if (number == 0)
                        continue;
                    b.ReplaceText(QStringLiteral("#No%1#").arg(c), QVariant(number), 0);
                    b.ReplaceText(QStringLiteral("#Tisou%1#").arg(c), d.TisouName[static_cast<size_t>(number - 1)], 0);
                }
                b.FinishPart();
                break;
            // The row count is that of the table appended last, so the rule has to follow its rows
            // directly, as the plan orders them.
            case ZahyouItemKind::UnderLine:
                // Every appended row is a table of its own: the rule goes under its last row.
                b.SetRowBorder(b.CurrentTableRowCount(), -3, 6);
                break;
            case ZahyouItemKind::PageBreak: b.NewPage(); break;
            }
        } catch (const vb::VbError& e) {
            throw vb::VbError(e.number(), e.source(), e.description() + QStringLiteral("\n") + placeOf(item));
        }
    }
    if (printPageNo == -1)
        b.PageNumbers(1, 0);
    b.PageSetup(20, 20, 15, 15, 10, 10, 297, 210);
}

// The frame gets no page writers, since WordWriterOut uses only the one passed to it. That writer
// runs before the call returns, so it may hold references to the arguments.
word::WordOutResult WriteZahyouWord(word::Builder& b, const Design& d, int16_t printPageNo, outputs::Feedback* feedback,
                                    const QString& folder)
{
    // The Word output frame's own Start … Finish bracket, with this document as its writer.
    word::WordOut out(b, {});
    out.setFeedback(feedback);
    return out.WordWriterOut(QStringLiteral("座標一覧表"),
                             [&](word::Builder& builder) { WriteZahyouPages(builder, d, printPageNo, folder); });
}

} // namespace basZahyou
