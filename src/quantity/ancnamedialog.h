#pragma once
// The bulk naming dialog "アンカータイプ呼び名の一括入力" (`DlgSuuryouAncName`) without its
// window: the naming basis (0 the anchor length, any other value the total length), the
// suffix put after "m", the label that names the basis, and the result.
#include <QString>

#include <cstdint>

namespace quantity {

// The basis label `LbLName`: "アンカー長" for 0, "全長(テンドン長)" otherwise.
QString AncNameBasisLabel(int16_t basis);

class AncNameDialog {
public:
    // The dialog on the caller's basis and suffix; the result starts at 0.
    AncNameDialog(int16_t basis, const QString& suffix) : basis_(basis), suffix_(suffix) {}

    // -1 after "一括入力", 0 otherwise.
    int16_t result() const { return result_; }
    int16_t basis() const { return basis_; }
    const QString& suffix() const { return suffix_; }
    QString basisLabel() const { return AncNameBasisLabel(basis_); }

    // An option button chosen: index 0 the anchor length, 1 the total length.
    void optionClicked(int16_t index) { basis_ = index; }
    // "一括入力" with the text of the suffix box (an empty text is allowed).
    void inputClicked(const QString& suffixText)
    {
        result_ = -1;
        suffix_ = suffixText;
    }

private:
    int16_t result_ = 0;
    int16_t basis_;
    QString suffix_;
};

} // namespace quantity
