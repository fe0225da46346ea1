#pragma once
// What an empty or zero number box means for the field behind it. Each number box of the
// conditions window has one rule; the window's value handler asks ApplyBoxRule with the text
// the box shows ("" when empty), its value and its empty state, and stores what it answers.
//
//   Z   "" or a zero text: the box is emptied, the field := 0
//   U   "" or a zero text: the box is emptied, the field := the unset value
//   UK  "" or a zero text: the field := the unset value, the box keeps its text
//   ZK  "" or a zero text: the field := 0, the box keeps its text
//   E   "": the box is emptied, the field := 0
//   EK  "": the field := 0, the box keeps its text
//   EU  "": the field := -1E+308
//   N   the box is empty: the field := 0
//   V   the field := the value (0 for an empty box)
// Otherwise the field takes the box's value.
#include <QString>
#include <QStringList>

#include <optional>

namespace cond {

enum class BoxRule { Z, U, UK, ZK, E, EK, EU, N, V };

struct BoxRuleResult {
    std::optional<double> store; // the value to store; none: the field keeps its value
    bool emptyBox = false;       // the box is to be emptied
};

// `zeroTexts`: the texts that count as zero (rules Z, U, UK, ZK); `unset`: the unset value of
// rules U and UK.
BoxRuleResult ApplyBoxRule(BoxRule rule, const QString& text, double value, bool isEmpty,
                           const QStringList& zeroTexts = {}, double unset = 0);

} // namespace cond
