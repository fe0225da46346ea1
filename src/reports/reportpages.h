#pragma once
// A built report as pure data: its pages, each a list of what is drawn on it, in the report's
// unit of 0.01 mm from the paper's top left corner. One renderer (reports/ui/reportrender.h)
// draws it on the preview, on a printer and into a PDF; tests read it without a display.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace reports {

// 0.01 mm to the inch.
constexpr double kUnitsPerInch = 2540.0;
// A4 in 0.01 mm.
constexpr int kA4Short = 21000;
constexpr int kA4Long = 29700;

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class LineStyle { Solid, Dash, Dot };

// A rectangle in 0.01 mm: left, top, width, height.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The font of a text: the name as the form gives it ("ＭＳ 明朝" …) and its size in points.
struct TextFont {
    QString name;
    double size = 10.5;
    bool bold = false;
    bool italic = false;
    friend bool operator==(const TextFont&, const TextFont&) = default;
};

struct PageLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 10; // 0.01 mm
    LineStyle style = LineStyle::Solid;
};

struct PageRect {
    Box box;
    double width = 10;   // frame width, 0.01 mm; 0 = no frame
    QString fill;        // "#rrggbb", empty = none
};

struct PageText {
    Box box;
    QString text;
    TextFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool shrinkToFit = true; // a text wider than its box is drawn narrower, never cut
    QString source;          // the field's name, empty for a fixed text
};

struct PageImage {
    Box box;
    QByteArray bytes; // the picture file's content (PNG, BMP …)
    QString source;   // the field's name
    // The picture itself when the builder had it in memory (the brief report's section
    // picture): drawn as it is, nothing encoded or decoded; `bytes` are then empty.
    QImage image;
};

struct ReportPage {
    int width = kA4Short;  // paper, 0.01 mm
    int height = kA4Long;
    std::vector<PageLine> lines;
    std::vector<PageRect> rects;
    std::vector<PageText> texts;
    std::vector<PageImage> images;

    bool landscape() const { return width > height; }
    bool isEmpty() const { return lines.empty() && rects.empty() && texts.empty() && images.empty(); }
    // The texts of the page in drawing order (for tests and searches).
    QStringList textList() const;
    // The text drawn from the named field (the first), or an empty text.
    QString fieldText(const QString& field) const;
    bool hasField(const QString& field) const;
};

struct ReportDocument {
    std::vector<ReportPage> pages;
    int pageCount() const { return static_cast<int>(pages.size()); }
};

} // namespace reports
