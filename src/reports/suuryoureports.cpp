#include "reports/suuryoureports.h"

#include "reports/reportfolder.h"
#include "engines/cost/qtytables.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/vberror.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace reports {

namespace {

const QString kSheetsSource = QStringLiteral("basPreview.PrintSuuryouSheets");
const QString kListSource = QStringLiteral("basPreview.PrintSuuryouIchiran");

// The page grid of both reports: the title part at 1000, 1400 high, then 31 row slots of
// 800; the closing line lies at 1000 + 1400 + 31 × 800 = 27200.
constexpr int kSlotsPerPage = 31;
constexpr double kPageTop = 1000;
constexpr double kQtyTitleHeight = 1400;
constexpr double kRowHeight = 800;
// The list's columns per block; the last column of the last block is the total.
constexpr int kColumnsPerBlock = 14;

// Widths (CP932 bytes) above which a text goes to the second field of its pair.
constexpr int32_t kKindWidth = 20;
constexpr int32_t kDetailWidth = 62;
constexpr int32_t kRemarkWidth = 10;

const QString kQtyNone = QStringLiteral("－");


// A table text as it is printed: a number at or below the fillers of an unset value
// (-32768, -99999, -1E+38, -1E+308, with or without a unit after it) prints as "－", so
// that no filler ever reaches the page. Quantities, lengths and counts are never negative.
QString printable(const QString& text)
{
    static const QRegularExpression filler(QStringLiteral(R"(^\s*(-\d[\d,]*(?:\.\d*)?(?:[Ee][+-]?\d+)?)\D*$)"));
    const QRegularExpressionMatch m = filler.match(text);
    if (!m.hasMatch())
        return text;
    bool ok = false;
    const double v = m.captured(1).remove(QLatin1Char(',')).toDouble(&ok);
    return ok && v <= -32768.0 ? kQtyNone : text;
}

QString pairField(const char* stem, const QString& text, int32_t limit)
{
    return QString::fromLatin1(stem) + (GetAnsiLenB(text) > limit ? QLatin1Char('2') : QLatin1Char('1'));
}

// The row slots a row part needs for its texts (`needed`, 0.01 mm), one at least and a page
// at most.
int SlotsFor(double needed)
{
    const int rowSlots = static_cast<int>(std::ceil((needed - 1.0) / kRowHeight));
    return std::clamp(rowSlots, 1, kSlotsPerPage);
}

QString numbered(const char* stem, int column) { return QString::fromLatin1(stem) + QString::number(column); }

// The table a report needs, or a message naming the one that is missing: the tables are
// released when the quantity results window closes, and none exist before the first build.
// `p`: a shared pointer, or a table the design holds (const through a const design).
template <class P>
const auto& qtyRequired(const P& p, const QString& source, const QString& report, const QString& what)
{
    if (!p)
        vb::raise(vb::ErrInvalidProcedureCall, source,
                  QStringLiteral("%1を印刷できません。%2がありません。\r"
                                 "数量計算の「計算書作成」で数量計算書を作り直して下さい。")
                      .arg(report, what));
    return *p;
}

const QtyTables::Table& tableOf(const QtyTables::TableList& list, int i, const QString& source, const QString& report,
                                const QString& what)
{
    return qtyRequired(list.Item(i), source, report, QStringLiteral("%1（%2 番目）").arg(what).arg(i));
}

const QtyTables::Row& rowOf(const QtyTables::Table& t, int k, const QString& source, const QString& report)
{
    return qtyRequired(t.Item(k), source, report, QStringLiteral("「%1」の %2 行目").arg(t.Title).arg(k));
}

// ---- the calculation sheets ----

enum class SheetKind { Summary, Sheet, Aggregate };

// Writes the sheets step by step: a step that fails shows the overflow warning with the
// failure's own message and the build goes on with the next step.
class SheetsWriter {
public:
    explicit SheetsWriter(Vireolib80::ReportApi& r) : r_(r) {}

    template<class F>
    void step(F&& f)
    {
        try {
            std::forward<F>(f)();
        } catch (const vb::VbError& e) {
            warn(e.description());
        } catch (const std::exception& e) {
            warn(QString::fromLocal8Bit(e.what()));
        }
    }

    void setUp()
    {
        step([&] { r_.setOutDevice(5); });
        step([&] { r_.setImageFileName(AncSetFile()); });
        step([&] { r_.setImageWidth(0); });
        step([&] { r_.setImageHeight(0); });
        step([&] { r_.setTopMargin(kPageTop); });
        step([&] { r_.setFormName(AutoForm(QStringLiteral("SuuryouTitle"))); });
        step([&] { r_.setCharOverFlow(1); });
        step([&] { r_.setPrintMode(2); });
        step([&] { r_.Start(); });
        step([&] { r_.setCharOverFlow(1); });
    }

    void printTable(const QtyTables::Table& t, SheetKind kind)
    {
        QString title = t.Title, atari;
        if (kind == SheetKind::Sheet) {
            title = QStringLiteral("アンカー設置 (") + t.Title + QStringLiteral(") 計算書");
            atari = QStringLiteral("(アンカー1本当たり)");
        }
        beginPage(title, atari);
        const int rows = t.Count();
        for (int k = 1; k <= rows; ++k) {
            if (onPage_ == kSlotsPerPage) {
                closePage();
                beginPage(title, atari);
            }
            const QtyTables::Row& row = rowOf(t, k, kSheetsSource, QStringLiteral("数量計算書"));
            step([&] { r_.setFormName(AutoForm(QStringLiteral("SuuryouRow"))); });
            fillRow(row, kind);
            // A row whose texts wrap onto more lines than a slot holds takes the slots they
            // need, on one page.
            int rowSlots = 1;
            step([&] { rowSlots = SlotsFor(r_.NeededHeight()); });
            if (onPage_ > 0 && onPage_ + rowSlots > kSlotsPerPage) {
                closePage();
                beginPage(title, atari);
                step([&] { r_.setFormName(AutoForm(QStringLiteral("SuuryouRow"))); });
                fillRow(row, kind);
            }
            onPage_ += rowSlots;
            if (rowSlots > 1)
                step([&] { r_.DrawFormGrown(rowSlots * kRowHeight); });
            else
                step([&] { r_.DrawForm(); });
            advance(rowSlots * kRowHeight);
        }
        // Every page shows all its row slots; the ones left stay empty. A page without rows
        // still has its title part chosen: the slots are row parts all the same.
        if (onPage_ == 0)
            step([&] { r_.setFormName(AutoForm(QStringLiteral("SuuryouRow"))); });
        for (int slot = onPage_ + 1; slot <= kSlotsPerPage; ++slot) {
            step([&] { r_.DrawForm(); });
            advance(kRowHeight);
        }
        closePage();
    }

    int16_t finish()
    {
        int16_t count = 0;
        step([&] { r_.setMaxPage(pages_); });
        step([&] { count = r_.maxPage(); });
        step([&] { r_.End(); });
        return count;
    }

private:
    void warn(const QString& cause)
    {
        msg::MsgBox(cause + QStringLiteral("\r\r") + QStringLiteral("桁数がオーバーした箇所があります。確認して下さい。")
                        + QStringLiteral("\r") + QStringLiteral("もしくは、Excel出力で回避して下さい。"),
                    msg::vbOKOnly + msg::vbExclamation);
    }

    void advance(double height)
    {
        step([&] { r_.setTopMargin(r_.TopMargin() + height); });
    }

    void beginPage(const QString& title, const QString& atari)
    {
        ++pages_;
        step([&] { r_.setTopMargin(kPageTop); });
        step([&] { r_.setFormName(AutoForm(QStringLiteral("SuuryouTitle"))); });
        step([&] { r_.SetFieldText(QStringLiteral("Title"), title); });
        step([&] { r_.SetFieldText(QStringLiteral("Atari"), atari); });
        step([&] { r_.DrawForm(); });
        advance(kQtyTitleHeight);
        onPage_ = 0;
    }

    void closePage()
    {
        step([&] { r_.setFormName(AutoForm(QStringLiteral("SuuryouLine"))); });
        step([&] { r_.DrawForm(); });
        step([&] { r_.NewPage(); });
    }

    void fillRow(const QtyTables::Row& row, SheetKind kind)
    {
        step([&] { r_.SetFieldText(pairField("Syubetu", row.Syubetu, kKindWidth), row.Syubetu); });
        step([&] { r_.SetFieldText(pairField("Saibetu", row.Saibetu, kDetailWidth), row.Saibetu); });
        step([&] { r_.SetFieldText(QStringLiteral("Tani"), row.Tani); });
        step([&] { r_.SetFieldText(QStringLiteral("Suuryou"), printable(row.SuuryouText)); });
        const QString remark = kind == SheetKind::Summary ? row.Bikou : GetLossRituText(row.Bikou);
        step([&] { r_.SetFieldText(pairField("Bikou", row.Bikou, kRemarkWidth), remark); });
    }

    Vireolib80::ReportApi& r_;
    int16_t pages_ = 0;
    int onPage_ = 0;
};

// ---- the quantity list ----

class ListWriter {
public:
    ListWriter(Vireolib80::ReportApi& r, const QtyTables::TableList& list, const QtyTables::Table& total,
               int16_t headerType)
        : r_(r), list_(list), total_(total), headerType_(headerType), n_(list.Count()), rows_(total.Count())
    {
    }

    // Every list table must hold the aggregate's rows, row k the same item in each.
    void checkRows() const
    {
        for (int t = 1; t <= n_; ++t) {
            const QtyTables::Table& tbl = table(t);
            if (tbl.Count() != rows_)
                vb::raise(vb::ErrSubscript, kListSource,
                          QStringLiteral("数量計算一覧表を印刷できません。一覧表（No.%1 %2）の行数 %3 が集計表の行数 %4 と"
                                         "一致しません。\r数量計算の「計算書作成」で数量計算書を作り直して下さい。")
                              .arg(t)
                              .arg(tbl.Title)
                              .arg(tbl.Count())
                              .arg(rows_));
        }
    }

    int16_t write()
    {
        r_.setOutDevice(5);
        r_.setImageFileName(AncSetFile());
        r_.setImageWidth(0);
        r_.setImageHeight(0);
        r_.setTopMargin(0);
        r_.setFormName(AutoForm(QStringLiteral("SuuryouIchiranTitle")));
        r_.setCharOverFlow(1);
        r_.setPrintMode(2);
        r_.Start();

        const int blocks = n_ / kColumnsPerBlock + 1;
        for (int b = 1; b <= blocks; ++b) {
            base_ = kColumnsPerBlock * (b - 1);
            last_ = b == blocks;
            columns_ = last_ ? n_ - base_ : kColumnsPerBlock;
            head();
            int onPage = 0;
            for (int k = 1; k <= rows_; ++k) {
                if (onPage == kSlotsPerPage) {
                    closePage();
                    head();
                    onPage = 0;
                }
                r_.setFormName(AutoForm(QStringLiteral("SuuryouIchiranRow")));
                fillRow(k);
                // A row whose texts wrap onto more lines than a slot holds takes the slots
                // they need, on one page.
                const int rowSlots = SlotsFor(r_.NeededHeight());
                if (onPage > 0 && onPage + rowSlots > kSlotsPerPage) {
                    closePage();
                    head();
                    onPage = 0;
                    r_.setFormName(AutoForm(QStringLiteral("SuuryouIchiranRow")));
                    fillRow(k);
                }
                onPage += rowSlots;
                if (rowSlots > 1)
                    r_.DrawFormGrown(rowSlots * kRowHeight);
                else
                    r_.DrawForm();
                r_.setTopMargin(r_.TopMargin() + rowSlots * kRowHeight);
            }
            // Every page shows all its row slots; the ones left stay empty. A page without rows
            // still has its title part chosen: the slots are row parts all the same.
            if (onPage == 0)
                r_.setFormName(AutoForm(QStringLiteral("SuuryouIchiranRow")));
            for (int slot = onPage + 1; slot <= kSlotsPerPage; ++slot) {
                r_.DrawForm();
                r_.setTopMargin(r_.TopMargin() + kRowHeight);
            }
            closePage();
        }
        r_.setMaxPage(pages_);
        const int16_t count = r_.maxPage();
        r_.End();
        return count;
    }

private:
    const QtyTables::Table& table(int t) const
    {
        return tableOf(list_, t, kListSource, QStringLiteral("数量計算一覧表"), QStringLiteral("一覧表"));
    }
    const QtyTables::Row& row(const QtyTables::Table& t, int k) const
    {
        return rowOf(t, k, kListSource, QStringLiteral("数量計算一覧表"));
    }

    void head()
    {
        r_.setTopMargin(kPageTop);
        r_.setFormName(AutoForm(QStringLiteral("SuuryouIchiranTitle")));
        r_.SetFieldText(QStringLiteral("Title"), QStringLiteral("アンカー設置 数量計算一覧表"));
        r_.SetFieldText(QStringLiteral("HyoujiType"), headerType_ == 0 ? QStringLiteral("(アンカー長別一覧)")
                                                                        : QStringLiteral("(全長[テンドン長]別一覧)"));
        for (int c = 1; c <= kColumnsPerBlock; ++c) {
            const int t = base_ + c;
            if (t <= n_) {
                const QtyTables::Table& tbl = table(t);
                r_.SetFieldText(numbered("AncNo", c), QStringLiteral("No.") + QString::number(t));
                r_.SetFieldText(numbered("Anctyo", c),
                                printable(headerType_ == 0 ? tbl.AncTyouText : tbl.TendonTyouText));
                r_.SetFieldText(numbered("Hon", c), printable(tbl.HonsuuText));
            } else if (t == n_ + 1) {
                r_.SetFieldText(QStringLiteral("Anctyo14"), QStringLiteral("合計"));
            }
        }
        r_.DrawForm();
        r_.setTopMargin(r_.TopMargin() + kQtyTitleHeight);
    }

    void closePage()
    {
        r_.setFormName(AutoForm(QStringLiteral("SuuryouIchiranLine")));
        r_.DrawForm();
        if (last_) {
            r_.setTopMargin(kPageTop);
            r_.setFormName(AutoForm(QStringLiteral("SuuryouIchiranTotalLine")));
            r_.DrawForm();
        }
        r_.NewPage();
        ++pages_;
    }

    void labels(const QtyTables::Row& from)
    {
        r_.SetFieldText(pairField("Syubetu", from.Syubetu, kKindWidth), from.Syubetu);
        r_.SetFieldText(pairField("Saibetu", from.Saibetu, kDetailWidth), from.Saibetu);
        r_.SetFieldText(QStringLiteral("Tani"), from.Tani);
    }

    void remarkAndTotal(const QtyTables::Row& sum)
    {
        r_.SetFieldText(pairField("Bikou", sum.Bikou, kRemarkWidth), GetLossRituText(sum.Bikou));
        if (last_)
            r_.SetFieldText(QStringLiteral("Suuryou14"), printable(sum.SuuryouText));
    }

    void fillRow(int k)
    {
        const QtyTables::Row& sum = row(total_, k);
        if (columns_ == 0) {
            labels(sum);
            remarkAndTotal(sum);
            return;
        }
        for (int c = 1; c <= columns_; ++c) {
            const QtyTables::Row& item = row(table(base_ + c), k);
            if (c == 1) {
                labels(item);
                remarkAndTotal(sum);
            }
            r_.SetFieldText(numbered("Suuryou", c), printable(item.SuuryouText));
        }
    }

    Vireolib80::ReportApi& r_;
    const QtyTables::TableList& list_;
    const QtyTables::Table& total_;
    const int16_t headerType_;
    const int n_;
    const int rows_;
    int base_ = 0, columns_ = 0;
    bool last_ = false;
    int16_t pages_ = 0;
};

} // namespace

int16_t PrintSuuryouSheets(Vireolib80::ReportApi& report, const Design::SuuryouReportTables& t)
{
    const QString name = QStringLiteral("数量計算書");
    const QtyTables::Table& summary = qtyRequired(t.SoukatuHyou, kSheetsSource, name, QStringLiteral("総括表"));
    const QtyTables::TableList& sheets = qtyRequired(t.KeisanHyouList, kSheetsSource, name, QStringLiteral("計算書の表"));
    const QtyTables::Table& aggregate = qtyRequired(t.SyuukeiHyou, kSheetsSource, name, QStringLiteral("集計表"));
    for (int i = 1; i <= sheets.Count(); ++i)
        tableOf(sheets, i, kSheetsSource, name, QStringLiteral("計算書の表"));

    SheetsWriter w(report);
    w.setUp();
    if (summary.IsPrint == -1)
        w.printTable(summary, SheetKind::Summary);
    for (int i = 1; i <= sheets.Count(); ++i) {
        const QtyTables::Table& sheet = *sheets.Item(i);
        if (sheet.IsPrint == -1)
            w.printTable(sheet, SheetKind::Sheet);
    }
    if (aggregate.IsPrint == -1)
        w.printTable(aggregate, SheetKind::Aggregate);
    return w.finish();
}

int16_t PrintSuuryouIchiran(Vireolib80::ReportApi& report, const Design::SuuryouReportTables& t,
                            int16_t& headerType)
{
    const QString name = QStringLiteral("数量計算一覧表");
    const QtyTables::TableList& list = qtyRequired(t.IchiranHyouList, kListSource, name, QStringLiteral("一覧表"));
    const QtyTables::Table& aggregate = qtyRequired(t.SyuukeiHyou, kListSource, name, QStringLiteral("集計表"));
    ListWriter w(report, list, aggregate, headerType);
    w.checkRows();
    return w.write();
}

int32_t GetAnsiLenB(const QString& text) { return static_cast<int32_t>(cp932::byteLength(text)); }

QString GetLossRituText(const QString& text)
{
    const qsizetype at = text.lastIndexOf(QStringLiteral("K="));
    if (at < 0)
        return text;
    return QStringLiteral("ロス率    ") + text.mid(at);
}

} // namespace reports
