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

// True when the decimals of a display pattern are all shown only as needed ("0.########": a
// scale that is 1, 0.001 or 0.00000001).
bool optionalDecimals(const QString& mask);

// The plain pattern used while a number is edited: no grouping, the given decimals (shown only
// as needed when `optional`).
QString editMask(int decimals, bool optional = false);

// A number through a pattern, vb::Format's text; a pattern of optional decimals writes no
// lone decimal point ("1", not "1.").
QString formatted(double value, const QString& mask);

// What to enter instead of a number outside [minValue, maxValue], the bounds with the given
// decimals: "0.01～99.99の範囲で入力して下さい。", "1以上の値を入力して下さい。" or
// "99.9以下の値を入力して下さい。" (the largest and the lowest double are no bounds); with
// `optional` decimals the bounds as short as they are ("0.00000001～10000000").
QString rangeText(double minValue, double maxValue, int decimals, bool optional = false);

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

// The key filter of the number boxes and the number cells: a decimal too many, a second point
// or a point in a whole number is refused as it is typed; any other text (letters, a sign
// where none is allowed) goes in, so that the box or cell can say why it does not take it
// when the editing ends, naming itself, instead of dropping the keys without a word. Such a
// text is Intermediate (a box tells it as it is left); a cell's editor, which hands on only an
// acceptable text, sets it Acceptable, and the cell refuses it when it takes it.
class TypedNumberValidator : public NumberValidator {
public:
    using NumberValidator::NumberValidator;
    State validate(QString& input, int& pos) const override;
    void setRefusedTextState(State state) { refusedText_ = state; }

private:
    State refusedText_ = Intermediate;
};

} // namespace numbertext
