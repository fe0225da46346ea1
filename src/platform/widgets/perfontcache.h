#pragma once
// What was worked out for a text in a given font (its layout, its width), kept from one paint
// or fill to the next: a section repeats its point numbers on every line and a grid refilled
// case after case shows the same numbers, so each text is worked out once per font. The store
// is emptied when it grows past `kMaxTexts` texts, so a long session does not grow it forever.
#include <QHash>
#include <QString>

namespace widgets {

template <class Value>
class PerFontCache {
public:
    static constexpr int kMaxTexts = 4096;

    // The kept value of `text` in the font named by `fontKey`, made by `make()` the first time.
    // The reference holds until the next call.
    template <class Make>
    const Value& get(const QString& fontKey, const QString& text, Make&& make)
    {
        if (!shown_ || fontKey != shownKey_) {
            shownKey_ = fontKey;
            shown_ = &fonts_[fontKey];
        }
        auto found = shown_->constFind(text);
        if (found != shown_->constEnd())
            return *found;
        if (++count_ > kMaxTexts) {
            fonts_.clear();
            count_ = 1;
            shown_ = &fonts_[fontKey];
        }
        return *shown_->insert(text, make());
    }

    void clear()
    {
        fonts_.clear();
        shownKey_.clear();
        shown_ = nullptr;
        count_ = 0;
    }

private:
    QHash<QString, QHash<QString, Value>> fonts_;
    QString shownKey_;
    QHash<QString, Value>* shown_ = nullptr;
    int count_ = 0;
};

} // namespace widgets
