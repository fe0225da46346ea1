#pragma once
// The number input box of every window. It holds a number or nothing: "empty" is a state of
// its own, apart from 0, -32768 and -1E+308, which are ordinary numbers to the box.
//
// Display: without focus the box shows its value through its display pattern ("##0.0",
// "#,##0" …, vb::Format); with focus it shows the plain number for editing (no grouping,
// the decimals of the pattern). A pattern whose decimals are all "#" ("0.########") shows
// only the decimals a value needs, in the box, while it is edited and in its range ("1",
// "0.001"). Typing accepts digits, one point with at most the pattern's decimals, and "-"
// only when the smallest value is negative.
//
// Range: a typed number outside [minValue, maxValue], or a text that is no number, is not
// taken: the box keeps the value it had when the editing began (not a shorter number typed on
// the way). While it is typed the box turns red with the allowed range as its tooltip and
// emits refused(reason); when the editing ends (the focus leaves, or Enter) the box shows the
// kept value again, holds no refusal any more, and tells it once in a message titled
// "入力条件エラー" that names the box (boxName()): "<name>は0.01～99.99の範囲で入力
// して下さい。". A keystroke that cannot make a number of the pattern (a decimal too many, a
// second point) is refused as it is typed: a beep and the reason. Values set by the program
// are stored as given (the range guards the user's input only), so a caller that puts -32768
// or -1E+308 in gets it back unchanged.
//
// Notifications: changed() whenever the value or the empty state changes (typing, Delete,
// or the program), leave() when the focus leaves the box, keyDown(keyCode, shift) for every
// key pressed, with the window key codes of vbkeys.h. The Delete key empties the box before
// keyDown(46, shift) is sent. Enter (either key) stays in the box: it never reaches a button of
// the window, default or not.
#include <QLineEdit>

#include <cstdint>
#include <optional>

namespace numbertext { class NumberValidator; }

class NumberBox : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);

    // --- value ---
    bool isEmpty() const { return !value_.has_value(); }
    // The number; 0 when the box is empty (test isEmpty() first, or use valueOr()).
    double value() const { return value_.value_or(0.0); }
    double valueOr(double whenEmpty) const { return value_.value_or(whenEmpty); }
    std::optional<double> optionalValue() const { return value_; }
    void setValue(double v);
    // Empties the box.
    void clear();

    // The text as shown without focus: the value through the display pattern, "" when empty.
    QString text() const;
    // "" empties the box; a number text sets the value; any other text is ignored.
    void setText(const QString& text);

    // --- fixed settings ---
    QString displayFormat() const { return mask_; }
    void setDisplayFormat(const QString& mask);
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    void setMinValue(double v);
    void setMaxValue(double v);
    void setRange(double minValue, double maxValue);
    // The name of the box in its messages: its accessible name, or else the caption of the
    // label (or check or option button) its layout places just before it on its row, without
    // a closing "＝" or colon; empty when it has neither.
    QString boxName() const;
    // The reason of the refusal that the box shows now; empty when the typed text is taken.
    QString refusal() const { return refusal_; }
    // What to enter, as the box's refusals say it ("0.01～99.99の範囲で入力して下さい。").
    QString rangeText() const;

    // The Delete key empties the box (on by default).
    void setDeleteClears(bool on) { deleteClears_ = on; }
    bool deleteClears() const { return deleteClears_; }

    // --- colours (0x00BBGGRR or system colours) ---
    void setForeColor(int32_t color);
    int32_t foreColor() const { return foreColor_; }
    void setBackColor(int32_t color);
    int32_t backColor() const { return backColor_; }

signals:
    void changed();
    void leave();
    void keyDown(int keyCode, int shift);
    void refused(const QString& reason);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void onTextChanged(const QString& t);
    void showValue();
    void store(std::optional<double> v);
    QString editText() const;
    bool inRange(double v) const { return v >= min_ && v <= max_; }
    void updateValidator();
    void setRefusal(const QString& reason);
    QString keyRefusal(const QString& typed) const;
    void endRefusal();

    std::optional<double> value_;
    std::optional<double> editStart_; // the value when the editing began
    QString refusal_;
    QString mask_ = QStringLiteral("0");
    double min_;
    double max_;
    bool editing_ = false;
    bool unfinished_ = false; // the text is a number only begun ("-", ".")
    bool updating_ = false;
    bool deleteClears_ = true;
    int32_t foreColor_ = 0x80000008;
    int32_t backColor_ = 0x80000005;
    numbertext::NumberValidator* validator_;
};
