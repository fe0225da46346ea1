#pragma once
// Number texts of the input widgets: reading what the user typed or pasted, the decimals of
// a display pattern, and the key filter that lets only number text into an editor.
#include <QString>
#include <QValidator>

namespace numbertext {

// Reads a number text: blanks around it, an optional sign, digits with an optional decimal
// point, thousands commas allowed ("1,234.5"), an optional exponent ("-1e+308"), converted by
// vb::CDbl. False for anything else ("&H", letters, a lone sign or point) and for a number
// beyond the range of a Double.
bool parse(const QString& text, double* value);

// Number of decimals that a display pattern shows ("##0.0" → 1, "#,##0" → 0).
int maskDecimals(const QString& mask);

// The plain pattern used while a number is edited: no grouping, the given decimals.
QString editMask(int decimals);

// What to enter instead of a number outside [minValue, maxValue], the bounds with the given
// decimals: "0.01～99.99の範囲で入力して下さい。", "1以上の値を入力して下さい。" or
// "99.9以下の値を入力して下さい。" (the largest and the lowest double are no bounds).
QString rangeText(double minValue, double maxValue, int decimals);

// Lets only number text in: an optional "-" (when negatives are allowed), digits, and at
// most `decimals` digits after one decimal point (no point when decimals is 0).
class NumberValidator : public QValidator {
public:
    NumberValidator(int decimals, bool allowNegative, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

    void setDecimals(int decimals) { decimals_ = decimals; }
    void setAllowNegative(bool allow) { allowNegative_ = allow; }
    bool allowsNegative() const { return allowNegative_; }

private:
    int decimals_;
    bool allowNegative_;
};

} // namespace numbertext
