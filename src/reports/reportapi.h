#pragma once
// The operations of the report library as a report builder calls them. `Vireolib80::Report`
// is the one implementation; the builders of the list and range reports take this interface,
// so that their call sequences can be checked on a recording stand-in.
#include <QString>

#include <cstdint>
#include <variant>

namespace Vireolib80 {

// What a builder hands to a field: a text, or a number that the field's mask formats.
using FieldValue = std::variant<QString, double, float, int32_t>;

class ReportApi {
public:
    virtual ~ReportApi() = default;

    // --- set-up (before Start) ---
    virtual void setOutDevice(int16_t v) = 0;
    virtual void SetPrinter(int16_t v) = 0;
    virtual void setImageFileName(const QString& v) = 0;
    virtual void setImageWidth(int16_t v) = 0;
    virtual void setImageHeight(int16_t v) = 0;
    virtual void setPrinterDevMode(const QString& v) = 0;
    virtual void setCharOverFlow(int16_t v) = 0;
    virtual void setPrintMode(int16_t v) = 0;

    // --- position (0.01 mm) ---
    virtual double TopMargin() const = 0;
    virtual void setTopMargin(double v) = 0;
    virtual double LeftMargin() const = 0;
    virtual void setLeftMargin(double v) = 0;

    // --- the current form and part ---
    virtual void setFormName(const QString& path) = 0;
    virtual void setPageName(const QString& name) = 0;
    virtual void setPageNo(int32_t v) = 0;

    // --- the report ---
    virtual void Start() = 0;
    virtual int32_t SetFieldText(const QString& fieldName, const FieldValue& value) = 0;
    virtual void DrawForm() = 0;
    // The height (0.01 mm) the current part needs for the texts set so far: its own height, or
    // more where a text wraps onto more lines than its field holds (see textwrap.h).
    virtual double NeededHeight() const = 0;
    // DrawForm with the part grown to `height`: the frames, fields and lines that reach the
    // part's foot reach the new foot; a height at or below the part's own draws it as it is.
    virtual void DrawFormGrown(double height) = 0;
    virtual void NewPage() = 0;
    virtual int16_t maxPage() const = 0;
    virtual void setMaxPage(int16_t v) = 0;
    virtual void End() = 0;
};

} // namespace Vireolib80
