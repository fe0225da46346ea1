#pragma once
// The small dialogs of the section screen, each shown modally through ShowForm (-1 after its
// confirming button, 0 otherwise; values written back only on -1):
//   frmZahyouCopy  "座標データコピー": the source line of a line copy;
//   Enko_type      "円弧のタイプ": the shape code of a slip-surface or anchorage-ground point;
//   DlgTisouColor  "地層の配色設定": the default fill colour of each soil type.
#include "platform/windowrect.h"
#include "section/strata.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>

class DkColorDialog;
class QComboBox;
class QLabel;

namespace sectionui {

class frmZahyouCopy : public QDialog {
    Q_OBJECT
public:
    explicit frmZahyouCopy(QWidget* owner = nullptr);
    // TabType: the visible tab; TisouType: the strata combo's list index. Moto receives the
    // source line and Saki the destination line (the line of the tab) after "コピー".
    int16_t ShowForm(int16_t& Moto, int16_t& Saki, int16_t TabType, int16_t TisouType);

    QComboBox* Combo1 = nullptr;
    QLabel* Label8 = nullptr;

private:
    void copyClicked();
    int16_t result_ = 0;
    int16_t saki_ = 0;
};

class Enko_type : public QDialog {
    Q_OBJECT
public:
    explicit Enko_type(QWidget* owner = nullptr);
    // intVal takes the chosen code only when a shape button was pressed.
    int16_t ShowForm(int16_t& intVal);

    std::array<QWidget*, 6> Command4{};

private:
    int16_t result_ = 0;
    int16_t code_ = 0;
};

class DlgTisouColor : public QDialog {
    Q_OBJECT
public:
    // `defaults`: the program's default colours (written on OK); `builtIn`: the colours of
    // "初期値に戻す"; `writeIni`: writes the colour settings file after OK.
    DlgTisouColor(section::LayerColorTable& defaults, const section::LayerColorTable& builtIn,
                  std::function<void()> writeIni, QWidget* owner = nullptr);
    ~DlgTisouColor() override;
    int16_t ShowForm();

    std::array<QLabel*, 11> Label1{};
    // The colour of swatch k as shown.
    int32_t swatch(int k) const { return swatches_[static_cast<size_t>(k)]; }
    void setSwatch(int k, int32_t color);
    // A double click on swatch k: the colour chooser from its colour.
    void pickSwatch(int k);
    void restoreBuiltIn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    section::LayerColorTable& defaults_;
    section::LayerColorTable builtIn_;
    std::function<void()> writeIni_;
    section::LayerColorTable swatches_{};
    std::unique_ptr<DkColorDialog> chooser_;
    int16_t result_ = 0;
};

} // namespace sectionui
