#pragma once
// The first few faults of one generated section, each line led by the section's name, for the
// searches over generated sections.
#include <iomanip>
#include <sstream>
#include <string>
#include <utility>

namespace sectiongen {

class Faults {
public:
    // Keeps the text of the first `keep` faults, numbers with `precision` digits.
    explicit Faults(std::string name, int keep = 4, int precision = 10)
        : name_(std::move(name)), keep_(keep), precision_(precision)
    {
    }
    template <class... T>
    void add(const T&... parts)
    {
        if (count_++ >= keep_)
            return;
        std::ostringstream s;
        s << std::setprecision(precision_);
        ((s << parts), ...);
        text_ += name_ + ": " + s.str() + "\n";
    }
    bool empty() const { return count_ == 0; }
    const std::string& text() const { return text_; }

private:
    std::string name_, text_;
    int keep_;
    int precision_;
    int count_ = 0;
};

} // namespace sectiongen
