#pragma once
// The colour chooser of the strata colours: a colour dialog that keeps the current colour and
// sixteen custom colours of its own between uses. Colours are 32-bit values 0x00BBGGRR.
#include <QWidget>

#include <array>
#include <cstdint>

class DkColorDialog {
public:
    // Flags of Show.
    static constexpr int32_t CC_RGBINIT = 1;  // start from Color (else from black)
    static constexpr int32_t CC_FULLOPEN = 2; // custom-colour part open (always open here)

    DkColorDialog();

    // The result colour as stored: before Show the colour the dialog starts from, after a
    // confirmed Show the colour the user chose.
    int32_t Color() const { return color_; }
    void setColor(int32_t vData) { color_ = vData; }

    // Custom colour 0..15 translated (system colours to their current colour, -1 when a
    // colour does not translate); 0 for any other index.
    int32_t CustomColor(int32_t index) const;
    // Stores custom colour 0..15; any other index is ignored.
    void setCustomColor(int32_t index, int32_t vData);

    // Runs the dialog over the owner. Returns -1 when the user confirmed (Color and the custom
    // colours take the dialog's) and 0 when it was cancelled (nothing changes).
    int16_t Show(QWidget* owner, int32_t flags);

private:
    int32_t color_ = 0;
    std::array<int32_t, 16> custom_;
};
