/*
 * Lays out the selection conditions from one context in two ways, as a printed page through the
 * report API and as Word pages through the builder. The two share the helpers that give a group's
 * part name, its number of captioned checks, the text for flags beyond them and the tendon lines,
 * so a change to a helper shows in both. On the printed page a part is drawn at the top margin,
 * which moves down by a fixed step before the next. The Word pages grow by appended templates,
 * each filled before the next.
 */
#include "reports/sentei.h"

#include "reports/reportfolder.h"
#include "platform/vbraise.h"
#include "platform/vbnum.h"
#include "reports/wordbuilder.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace reports {

namespace {

// The part heights: the step after the heading and after each group's part.
constexpr double kHeaderStep = 4000;
// Indexed by group slot without a check, so it needs an entry for each group of the context. With
// the heading's step, the tendon list starts at 4000 + 3000 + 3600 + 3000 + 2500 = 16100.
constexpr std::array<double, 4> kGroupSteps{3000, 3600, 3000, 2500};
// The captioned checks of each group's part and template (see docs/engineering.md).
constexpr std::array<int, 4> kCheckCounts{6, 9, 6, 6};
// The flag numbers a CheckOther text names before it counts the rest.
constexpr int kOtherNamed = 8;

const QString kTick = QStringLiteral("○");
const QString kSenteiNone = QStringLiteral("なし");


QString senteiNumber(int i) { return vb::Format(i, QStringLiteral("0")); }

bool anySet(const std::vector<bool>& flags) { return std::find(flags.begin(), flags.end(), true) != flags.end(); }

// ReplaceText that insists on the placeholder being in the part just appended.
void replace(word::Builder& b, const QString& templateName, const QString& placeholder, const QString& value)
{
    const int32_t replaced = b.ReplaceText(placeholder, value, 0);
    if (replaced == 0 && b.Status() != word::kStatusCancelled)
        vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("basWordOut.WriteSenteiPages"),
                  QStringLiteral("テンプレート「%1」に「%2」がありません。").arg(templateName, placeholder));
}

} // namespace

int SenteiCheckCount(size_t slot) { return slot < kCheckCounts.size() ? kCheckCounts[slot] : 0; }

QString SenteiGroupName(size_t slot)
{
    return slot < SenteiContext::kGroupNumbers.size() ? senteiNumber(SenteiContext::kGroupNumbers[slot]) : QString();
}

QString SenteiOtherChecks(const std::vector<bool>& flags, int carried)
{
    QStringList named;
    int rest = 0;
    // Flag i has the number i + 1, so with 6 carried checks the search starts at index 6, No.7.
    // The clamp keeps a negative count from turning into a huge unsigned index.
    for (size_t i = static_cast<size_t>(std::max(carried, 0)); i < flags.size(); ++i) {
        if (!flags[i])
            continue;
        if (named.size() < kOtherNamed)
            named << QStringLiteral("No.") + senteiNumber(static_cast<int>(i) + 1);
        else
            ++rest;
    }
    if (named.isEmpty())
        return {};
    QString text = named.join(QStringLiteral(", "));
    if (rest > 0)
        text += QStringLiteral(" ほか") + senteiNumber(rest) + QStringLiteral("件");
    return QStringLiteral("このほかに設定されている条件：") + text;
}

QString SenteiListPart(int tendonCount)
{
    if (tendonCount <= 17)
        return QStringLiteral("一覧17");
    if (tendonCount <= 30)
        return QStringLiteral("一覧30");
    return QStringLiteral("一覧33");
}

int SenteiListedTendons(const SenteiContext& c)
{
    // The smaller of the two bounds keeps the loop inside the array when the count exceeds the
    // entries; a negative count lists nothing.
    const int limit = std::min<int>(c.TendonCount, static_cast<int>(c.Tendons.size()));
    int n = 0;
    while (n < limit && c.Tendons[static_cast<size_t>(n)].Method != 0)
        ++n;
    return n;
}

QString SenteiTendonText(const SenteiTendon& t)
{
    return QStringLiteral("・") + t.Name + QStringLiteral(" [") + t.Name2 + QStringLiteral("]");
}

int16_t PrintSenteiJyouken(Vireolib80::ReportApi& r, const SenteiContext& c)
{
    r.setOutDevice(5);
    r.setImageFileName(AncSetFile());
    r.setImageWidth(0);
    r.setImageHeight(0);
    r.setTopMargin(0);
    r.setFormName(AutoForm(QStringLiteral("選定条件")));
    r.setCharOverFlow(1);
    r.setPrintMode(2);
    r.Start();
    PrintSenteiJyoukenPage(r, c);
    r.setMaxPage(1);
    const int16_t pages = r.maxPage();
    r.End();
    return pages;
}

// Only picks parts by page name and leaves the form itself alone, so the caller must have named
// the form and called Start first, as PrintSenteiJyouken does.
int16_t PrintSenteiJyoukenPage(Vireolib80::ReportApi& r, const SenteiContext& c)
{
    r.setTopMargin(0);
    r.setLeftMargin(0);
    r.setPageName(QStringLiteral("ヘッダー"));
    r.DrawForm();
    r.setTopMargin(r.TopMargin() + kHeaderStep);

    for (size_t g = 0; g < c.Groups.size(); ++g) {
        const std::vector<bool>& flags = c.Groups[g];
        const QString part = SenteiGroupName(g);
        const int carried = SenteiCheckCount(g);
        // The part is chosen at the first set flag, before any of its fields are written; if this
        // is still true after the loop, no flag was set and the "なし" part is drawn.
        bool first = true;
        for (size_t i = 0; i < flags.size(); ++i) {
            if (!flags[i])
                continue;
            if (first) {
                r.setPageNo(0);
                r.setPageName(part);
                first = false;
            }
            // A flag beyond the part's checks has no field of its own: CheckOther names it.
            if (static_cast<int>(i) < carried)
                r.SetFieldText(QStringLiteral("Check") + senteiNumber(static_cast<int>(i) + 1), kTick);
        }
        if (first) {
            r.setPageNo(0);
            r.setPageName(part + kSenteiNone);
        } else if (const QString other = SenteiOtherChecks(flags, carried); !other.isEmpty()) {
            r.SetFieldText(QStringLiteral("CheckOther"), other);
        }
        r.DrawForm();
        r.setTopMargin(r.TopMargin() + kGroupSteps[g]);
    }

    r.setPageNo(0);
    // The part follows TendonCount, the lines follow the listed entries: a count of 20 with the
    // fifth entry empty takes "一覧30" and fills four lines.
    r.setPageName(SenteiListPart(c.TendonCount));
    const int listed = SenteiListedTendons(c);
    for (int i = 0; i < listed; ++i)
        r.SetFieldText(QStringLiteral("Anc") + senteiNumber(i + 1), SenteiTendonText(c.Tendons[static_cast<size_t>(i)]));
    r.DrawForm();
    r.NewPage();
    return 1;
}

void WriteSenteiJyouken(word::Builder& b, const SenteiContext& c)
{
    b.TemplateFolder(AutoFolder());
    if (b.Status() == word::kStatusNoTemplates)
        return;
    WriteSenteiPages(b, c);
    b.Finalize(1);
    if (c.PrintPageNo == -1)
        b.PageNumbers(1, 0);
    b.PageSetup(20, 20, 15, 15, 10, 10, 210, 297);
}

void WriteSenteiPages(word::Builder& b, const SenteiContext& c)
{
    b.AppendTemplate(QStringLiteral("選定条件ヘッダー.doc"));
    for (size_t g = 0; g < c.Groups.size(); ++g) {
        const std::vector<bool>& flags = c.Groups[g];
        const QString name = QStringLiteral("選定条件") + SenteiGroupName(g);
        const int carried = SenteiCheckCount(g);
        // Looks at all flags, also those without a caption, so a group whose only set flag lies
        // past its checks still takes the full template and has that flag named in CheckOther.
        if (!anySet(flags)) {
            b.AppendTemplate(name + kSenteiNone + QStringLiteral(".doc"));
        } else {
            const QString file = name + QStringLiteral(".doc");
            b.AppendTemplate(file);
            for (int i = 0; i < std::min<int>(carried, static_cast<int>(flags.size())); ++i)
                if (flags[static_cast<size_t>(i)])
                    replace(b, file, QStringLiteral("#Check") + senteiNumber(i + 1) + QLatin1Char('#'), kTick);
            // Replaced even when the text is empty, so that the placeholder does not stay in the
            // document; the printed page just leaves the field unset.
            replace(b, file, QStringLiteral("#CheckOther#"), SenteiOtherChecks(flags, carried));
        }
        // Each group's placeholders are its own: nothing later reaches back into this part.
        b.FinishPart();
    }
    const QString list = QStringLiteral("選定条件一覧.doc");
    b.AppendTemplate(list);
    const int listed = SenteiListedTendons(c);
    // One template serves any count here, so it must hold a placeholder for each listed tendon, or
    // replace raises.
    for (int i = 0; i < listed; ++i)
        replace(b, list, QStringLiteral("#Anc") + senteiNumber(i + 1) + QLatin1Char('#'),
                SenteiTendonText(c.Tendons[static_cast<size_t>(i)]));
}

} // namespace reports
