#include "conditions/patterncount.h"

#include "platform/messages.h"
#include "platform/vbnum.h"

#include <cmath>
#include <utility>

namespace cond {

namespace {

// Ten-thousandths of a metre, degree or row.
constexpr double kTicksPerUnit = 10000.0;
// The walk stops at 9999 (the value the loop uses as its end mark).
constexpr int64_t kLimitTicks = 9999LL * 10000LL;
// Beyond this a value cannot be held as ticks; such a range counts as empty.
constexpr double kLargestValue = 1e12;

struct TickRange {
    int64_t start = 0;
    int64_t end = 0;
    int64_t pitch = 0;
    bool valid = false;
};

bool takeable(double v) { return std::isfinite(v) && std::fabs(v) < kLargestValue; }

TickRange ticksOf(double start, double end, double pitch)
{
    TickRange t;
    if (!takeable(start) || !takeable(end) || !takeable(pitch))
        return t;
    t.start = std::llround(start * kTicksPerUnit);
    t.end = std::llround(end * kTicksPerUnit);
    t.pitch = std::llround(pitch * kTicksPerUnit);
    t.valid = t.pitch > 0 && t.start <= t.end;
    return t;
}

// Values start + k * pitch below the end (all of them when the end is below the limit), then
// the end; of these only the ones below the limit.
int64_t countTicks(const TickRange& t)
{
    if (!t.valid || t.start >= kLimitTicks)
        return 0;
    if (t.end < kLimitTicks) {
        const int64_t span = t.end - t.start;
        return span / t.pitch + 1 + (span % t.pitch != 0 ? 1 : 0);
    }
    const int64_t span = kLimitTicks - t.start; // > 0: values start + k * pitch < limit
    return (span + t.pitch - 1) / t.pitch;
}

} // namespace

int64_t StepCount(double start, double end, double pitch) { return countTicks(ticksOf(start, end, pitch)); }

int64_t StepCount(const AutoRange& range) { return StepCount(range.Start, range.End, range.Pitch); }

std::vector<double> PatternSteps(double start, double end, double pitch)
{
    const TickRange t = ticksOf(start, end, pitch);
    std::vector<double> values;
    const int64_t n = countTicks(t);
    values.reserve(static_cast<size_t>(n));
    int64_t v = t.start;
    for (int64_t i = 0; i < n; ++i) {
        values.push_back(static_cast<double>(v) / kTicksPerUnit);
        const int64_t next = v + t.pitch;
        v = next > t.end ? t.end : next;
    }
    return values;
}

std::vector<double> PatternSteps(const AutoRange& range) { return PatternSteps(range.Start, range.End, range.Pitch); }

int64_t GetCaseCount(const AutoRange& a, const AutoRange& rows, const AutoRange& alpha, int tendonCount)
{
    if (vb::isUnset(alpha.Start) || vb::isUnset(alpha.End) || vb::isUnset(alpha.Pitch))
        return 0;
    if (tendonCount <= 0)
        return 0;
    return StepCount(a) * StepCount(rows) * StepCount(alpha) * static_cast<int64_t>(tendonCount);
}

QString PatternLimitMessage()
{
    return QStringLiteral("パターン数が") + QString::number(kMaxPatterns)
           + QStringLiteral("件を超えてしまいました。もう少し範囲を限定してください。");
}

QString PatternCountText(int64_t count)
{
    if (count < 1)
        return {};
    constexpr int64_t kShownMax = 9999999;
    if (count > kShownMax)
        return vb::Format(static_cast<double>(kShownMax), QStringLiteral("0")) + QLatin1Char('+');
    return vb::Format(static_cast<double>(count), QStringLiteral("0"));
}

QString RangeBoxName(int range, int part)
{
    static const char* const ranges[3] = {"水平間隔 a", "施工段数 m", "アンカー傾角 α"};
    static const char* const parts[3] = {"開始", "終了", "ピッチ"};
    if (range < 0 || range > 2 || part < 0 || part > 2)
        return {};
    return QString::fromUtf8(ranges[range]) + QStringLiteral("の") + QString::fromUtf8(parts[part]);
}

namespace {

// The first range value not entered, as (range, part); (-1, -1) when all are.
std::pair<int, int> firstNotEntered(const AutoRange& a, const AutoRange& rows, const AutoRange& alpha)
{
    const AutoRange* ranges[3] = {&a, &rows, &alpha};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 3; ++i) {
            const double v = ranges[r]->value(i);
            if (r == 2 ? vb::isUnset(v) : v == 0)
                return {r, i};
        }
    }
    return {-1, -1};
}

} // namespace

bool RangesEntered(const AutoRange& a, const AutoRange& rows, const AutoRange& alpha)
{
    return firstNotEntered(a, rows, alpha).first < 0;
}

QString PatternCountLabel(const AutoRange& a, const AutoRange& rows, const AutoRange& alpha, int tendonCount)
{
    if (const auto [r, i] = firstNotEntered(a, rows, alpha); r >= 0)
        return msg::NotEntered(RangeBoxName(r, i), msg::StatementOnly);
    return PatternCountText(GetCaseCount(a, rows, alpha, tendonCount));
}

} // namespace cond
