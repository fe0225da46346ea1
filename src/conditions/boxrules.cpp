/*
 * Maps a box's text, value and empty state to a BoxRuleResult; it stores nothing itself, so the
 * caller must apply both the value and the emptying.
 */
#include "conditions/boxrules.h"

namespace cond {

BoxRuleResult ApplyBoxRule(BoxRule rule, const QString& text, double value, bool isEmpty,
                           const QStringList& zeroTexts, double unset)
{
    const bool blank = text.isEmpty();
    // The match is on the exact text: with zeroTexts {"0.00"}, "0.00" counts as zero but "0.0"
    // does not, and its value is stored as usual.
    const bool zeroOrBlank = blank || zeroTexts.contains(text);
    BoxRuleResult r;
    switch (rule) {
    case BoxRule::Z:
        if (zeroOrBlank)
            return {0.0, true};
        break;
    case BoxRule::U:
        if (zeroOrBlank)
            return {unset, true};
        break;
    case BoxRule::UK:
        if (zeroOrBlank)
            return {unset, false};
        break;
    case BoxRule::ZK:
        if (zeroOrBlank)
            return {0.0, false};
        break;
    case BoxRule::E:
        if (blank)
            return {0.0, true};
        break;
    case BoxRule::EK:
        if (blank)
            return {0.0, false};
        break;
    case BoxRule::EU:
        if (blank)
            return {-1E+308, false};
        break;
    case BoxRule::N:
        if (isEmpty)
            return {0.0, false};
        break;
    case BoxRule::V:
        return {isEmpty ? 0.0 : value, false};
    }
    // Rules whose condition did not hold arrive here, and the box keeps its text.
    r.store = value;
    return r;
}

} // namespace cond
