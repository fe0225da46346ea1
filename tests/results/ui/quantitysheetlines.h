#pragma once
// The quantity sheets of a build and the messages of a run as lines of text, for the tests that
// compare two roads or two builds line by line.
#include "engines/cost/qtytables.h"
#include "model/design.h"
#include "platform/messages.h"

#include <QStringList>

namespace quantitylines {

// A table: its title with the anchor type it is of, then one line per row.
inline QStringList TableLines(const QtyTables::Table& t)
{
    QStringList out;
    out << QStringLiteral("## ") + t.Title + QLatin1Char('|') + t.AncTyouText;
    for (int i = 1; i <= t.Count(); ++i) {
        const auto row = t.Item(i);
        out << row->Syubetu + QLatin1Char('|') + row->Saibetu + QLatin1Char('|') + row->Tani + QLatin1Char('|') +
                   row->SuuryouText + QLatin1Char('|') + row->Bikou;
    }
    return out;
}

// Every table of the last build, in the order the sheets print them.
inline QStringList SheetLines(const Design::SuuryouReportTables& r)
{
    QStringList out;
    if (r.SoukatuHyou)
        out << TableLines(*r.SoukatuHyou);
    if (r.KeisanHyouList)
        for (int j = 1; j <= r.KeisanHyouList->Count(); ++j)
            out << TableLines(*r.KeisanHyouList->Item(j));
    if (r.SyuukeiHyou)
        out << TableLines(*r.SyuukeiHyou);
    if (r.IchiranHyouList)
        for (int j = 1; j <= r.IchiranHyouList->Count(); ++j)
            out << TableLines(*r.IchiranHyouList->Item(j));
    return out;
}

inline QStringList MessageTexts(const msg::ScriptedMessages& messages)
{
    QStringList out;
    for (const msg::Request& r : messages.calls())
        out << r.text;
    return out;
}

} // namespace quantitylines
