#pragma once
// basZahyou: the section written as coordinate tables, one table per section line with its
// numbered points (and on the slip surface and the anchorage ground the shape of each point),
// then the table of the strata layers that have a soil type. Two outputs share one page
// layout of 37 rows a page: the print preview's report (report type 3, PrintZahyouTable on
// the form "Zahyou2.vfm") and the Word document (WriteZahyouWord on the templates
// "Zahyou2_*.doc").
//
// The layout is planned once (ZahyouLayout) as a list of items with their rows and pages;
// both outputs only walk it. A page break is made only when something follows it, so no
// output ends with an empty page.
#include "reports/vireolib.h"
#include "reports/wordbuilder.h"
#include "reports/wordout.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Design;

namespace basZahyou {

// Rows 0 to 36 of a page; the row counter is 2 after the report header and after a page
// break; a title block takes 3 rows.
constexpr int kPageRows = 37;
constexpr int kFirstRow = 2;
constexpr int kTitleRows = 3;

enum class ZahyouItemKind {
    Title,      // the title block of a line table (3 rows)
    Row,        // a data row of a line table: up to three points
    UnderLine,  // the bottom rule that closes a part
    PageBreak,  // the page ends; the next item starts at row 2 of a new page
    TisouTitle, // the title block of the layer table (3 rows)
    TisouRow,   // a row of the layer table: up to four layers
};

struct ZahyouItem {
    ZahyouItemKind kind = ZahyouItemKind::Title;
    // The section line of a line table's item; -1 for the layer table and page breaks.
    int16_t line = -1;
    // The line has shape codes (slip surface, anchorage ground).
    bool shapes = false;
    // The page (from 1) and the first row the item takes on it (for a rule or a break: the row
    // counter at that moment).
    int page = 1;
    int row = 0;
    QString title;
    // Row: the point numbers (index + 1) of columns 1 to 3; TisouRow: the layer numbers
    // (index + 1) of columns 1 to 4. 0 leaves the cell empty.
    std::array<int16_t, 4> cells{};
};

// The page layout of the coordinate tables, item by item.
class ZahyouLayout {
public:
    explicit ZahyouLayout(int startRow = kFirstRow) : r_(startRow) {}

    // One line table of n points.
    void AddLine(int16_t line, int n, const QString& title, bool shapes);
    // The layer table of the listed layer numbers (index + 1), in order.
    void AddTisou(const std::vector<int16_t>& layers);

    const std::vector<ZahyouItem>& items() const { return items_; }
    // The next free row (2 after a page break, also one not yet made).
    int r() const { return r_; }
    int pageCount() const { return page_; }

private:
    void push(ZahyouItem item);
    void breakPage();

    std::vector<ZahyouItem> items_;
    int r_;
    int page_ = 1;
    // The current page is full: the break is made before the next item, never at the end.
    bool pendingBreak_ = false;
};

// The title of a line table: "地表面", "地層線①" … "地層線⑳", "すべり面", "定着地盤".
QString LineTitle(int16_t line);
// The lines with a table, in the order of the report: ground surface, strata lines 1 to 20
// that have points, slip surface, anchorage ground.
std::vector<int16_t> TableLines(const Design& d);
// The layers 0 to 20 with a soil type, as numbers (index + 1).
std::vector<int16_t> ListedLayers(const Design& d);
// The whole layout of the design's coordinate tables.
ZahyouLayout PlanZahyouTables(const Design& d);

// The folder of the forms and templates: TelvorAuto in the program folder.
QString ZahyouFolder();

// PrintZahyouTable: builds the coordinate tables into the report (forms "Zahyou2.vfm" and
// "ページ.vfm" of `folder`) and returns the page count. printPageNo -1 prints the page numbers.
int16_t PrintZahyouTable(Vireolib80::Report& report, const Design& d, int16_t printPageNo,
                         const QString& folder = ZahyouFolder());

// The pages of the Word document on a started builder (header, tables, page numbers, page
// set-up). A failure raises vb::VbError naming the table and row it was writing.
void WriteZahyouPages(word::Builder& b, const Design& d, int16_t printPageNo, const QString& folder = ZahyouFolder());

// WriteZahyouWord: the Word document of the coordinate tables in one Start … Finish bracket.
// Status 3 or 4 after Start: nothing written, a message names why. Cancel (Status 2):
// Cancelled, no file, nothing opened. A failure: the partial document is neither saved nor
// opened, and a message names the step. `feedback` (when given) is run as every Word output
// runs it (word::WordOut).
word::WordOutResult WriteZahyouWord(word::Builder& b, const Design& d, int16_t printPageNo, outputs::Feedback* feedback,
                                    const QString& folder = ZahyouFolder());

} // namespace basZahyou
