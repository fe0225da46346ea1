#include "reports/ui/reportrender.h"

#include "platform/savefile.h"
#include "reports/reportfonts.h"
#include "reports/textwrap.h"
#include "reports/ui/reportfontfiles.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace reports {

namespace {

QFont makeReportQFont(const TextFont& font)
{
    QFont f;
    QStringList families = ReportFontFamilies(font.name);
    // The copies without radical aliases first, so a PDF's text reads back as it was written.
    const ReportFontCopies& copies = RegisterReportFonts();
    const QString copy = IsGothicFont(font.name) ? copies.gothic : copies.mincho;
    if (!copy.isEmpty() && (families.value(0) == QStringLiteral("IPAexMincho") ||
                            families.value(0) == QStringLiteral("IPAexGothic")))
        families.prepend(copy);
    f.setFamilies(families);
    f.setPointSizeF(font.size > 0 ? font.size : 10.5);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setStyleHint(IsGothicFont(font.name) ? QFont::SansSerif : QFont::Serif);
    return f;
}

// The fonts a process has made, by the form's font: a report uses a handful of them over and
// over, and each text of every page asks again.
struct MadeFont {
    TextFont key;
    QFont font;
};

} // namespace

QFont ReportQFont(const TextFont& font)
{
    thread_local std::vector<MadeFont> made;
    thread_local int forgotten = 0;
    if (forgotten != ReportFontsForgotten()) {
        made.clear();
        forgotten = ReportFontsForgotten();
    }
    for (const MadeFont& m : made)
        if (m.key == font)
            return m.font;
    made.push_back({font, makeReportQFont(font)});
    return made.back().font;
}

namespace {

QRectF toDevice(const Box& b, double s)
{
    return {b.x * s, b.y * s, b.w * s, b.h * s};
}

Qt::PenStyle penStyle(LineStyle s)
{
    switch (s) {
    case LineStyle::Dash: return Qt::DashLine;
    case LineStyle::Dot: return Qt::DotLine;
    default: return Qt::SolidLine;
    }
}

// One line of a text at its own size, narrowed to `r`'s width where it is wider and `narrow`;
// `top` is the line's top.
void drawLine(QPainter& p, const QString& line, const QRectF& r, double top, const QFontMetricsF& fm, HAlign align,
              bool narrow)
{
    const double width = fm.horizontalAdvance(line);
    const double squeeze = narrow && width > r.width() && r.width() > 0 ? r.width() / width : 1.0;
    const double drawn = width * squeeze;
    double x = r.left();
    if (align == HAlign::Center)
        x = r.left() + (r.width() - drawn) / 2;
    else if (align == HAlign::Right)
        x = r.right() - drawn;
    p.save();
    p.translate(x, top + fm.ascent());
    if (squeeze < 1.0)
        p.scale(squeeze, 1.0);
    p.drawText(QPointF(0, 0), line);
    p.restore();
}

// A text in its box at its form's size: narrowed down to 80 % of its width to fit, and, when
// still wider, wrapped onto as many lines as the box holds (textwrap.h); what the box cannot
// hold stays on its last line, narrowed further. A number or a run of Latin letters and digits
// is never cut: one wider than the box is narrowed on one line as far as it must be. Never
// drawn smaller than its size.
void drawText(QPainter& p, const PageText& t, double s)
{
    if (t.text.isEmpty())
        return;
    const QRectF r = toDevice(t.box, s);
    const QFont font = ReportQFont(t.font);
    if (p.font() != font)
        p.setFont(font);
    const QFontMetricsF fm(p.font(), p.device());
    // The lines stand an em and a little apart (the fonts' own line spacing leaves room for
    // marks these texts do not have), as the builders reckon with (textwrap.h).
    const double em = p.font().pointSizeF() * p.device()->logicalDpiY() / 72.0;
    const double pitch = std::min(fm.lineSpacing(), em * kLinePitchEm);
    QStringList lines{t.text};
    if (t.shrinkToFit && r.width() > 0 && pitch > 0) {
        // The last line needs an em, every other one its pitch.
        const int room = std::max(1, static_cast<int>(std::floor((r.height() - em) / pitch + 1e-6)) + 1);
        lines = WrapText(t.text, [&fm](const QString& l) { return fm.horizontalAdvance(l); }, r.width() / kNarrowest,
                         room);
    }
    const double height = fm.height() + pitch * static_cast<double>(lines.size() - 1);
    double y = r.top();
    if (t.valign == VAlign::Middle)
        y = r.top() + (r.height() - height) / 2;
    else if (t.valign == VAlign::Bottom)
        y = r.bottom() - height;
    for (const QString& line : lines) {
        drawLine(p, line, r, y, fm, t.align, t.shrinkToFit);
        y += pitch;
    }
}

// A picture reduced to `shown` pixels for the screen: each pixel of the reduction takes the
// darkest of the picture's pixels it covers, channel by channel, so that a line one pixel wide
// in the full picture stays a whole line in its own colour (an average would fade it into the
// white around it, a pick of every n-th pixel would break it into dots).
QImage reduceKeepingLines(const QImage& picture, QSize shown)
{
    if (shown.width() >= picture.width() || shown.height() >= picture.height() || shown.isEmpty())
        return picture;
    // The picture's rows in RGB32 as Qt converts them, one row at a time: a converted copy of
    // the whole picture (13 MB of fresh memory for a section picture of 1800 pixels) would cost
    // the first preview of a process more than the reduction itself.
    const bool rgb32 = picture.format() == QImage::Format_RGB32;
    const QList<QRgb> colours = picture.colorTable();
    QImage converted;
    auto rowOf = [&](int sy) -> const QRgb* {
        if (rgb32)
            return reinterpret_cast<const QRgb*>(picture.constScanLine(sy));
        QImage row(picture.constScanLine(sy), picture.width(), 1, picture.bytesPerLine(), picture.format());
        if (!colours.isEmpty())
            row.setColorTable(colours);
        converted = row.convertToFormat(QImage::Format_RGB32);
        return reinterpret_cast<const QRgb*>(converted.constScanLine(0));
    };
    const int sw = picture.width(), sh = picture.height(), w = shown.width(), h = shown.height();
    // Source pixels [from(i), to(i)) fall in reduced pixel i of n out of s.
    auto from = [](int i, int s, int n) { return static_cast<int>(static_cast<int64_t>(i) * s / n); };
    auto to = [](int i, int s, int n) {
        return static_cast<int>((static_cast<int64_t>(i + 1) * s + n - 1) / n);
    };
    std::vector<int> xFrom(static_cast<size_t>(w)), xTo(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x) {
        xFrom[static_cast<size_t>(x)] = from(x, sw, w);
        xTo[static_cast<size_t>(x)] = std::min(sw, to(x, sw, w));
    }
    QImage out(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgb(255, 255, 255);
        for (int sy = from(y, sh, h); sy < std::min(sh, to(y, sh, h)); ++sy) {
            const QRgb* in = rowOf(sy);
            for (int x = 0; x < w; ++x) {
                int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
                for (int sx = xFrom[static_cast<size_t>(x)]; sx < xTo[static_cast<size_t>(x)]; ++sx) {
                    r = std::min(r, qRed(in[sx]));
                    g = std::min(g, qGreen(in[sx]));
                    b = std::min(b, qBlue(in[sx]));
                }
                row[x] = qRgb(r, g, b);
            }
        }
    }
    return out;
}

// The pictures of the pages decoded, and reduced for the screen, once for the process: a
// report shows the same picture on many pages, and the preview draws its pages again at every
// zoom. The last few are kept, by their bytes (a picture in memory by its cache key) and the size
// shown.
struct KeptPicture {
    QByteArray bytes;
    qint64 memoryKey = 0; // a picture in memory: its QImage::cacheKey (bytes empty)
    QSize shown; // empty: the picture as decoded
    QImage image;
};

std::vector<KeptPicture>& keptPictures()
{
    thread_local std::vector<KeptPicture> kept;
    return kept;
}

const QImage* findKept(const QByteArray& bytes, QSize shown)
{
    for (const KeptPicture& k : keptPictures())
        if (k.memoryKey == 0 && k.shown == shown && k.bytes.size() == bytes.size()
            && (k.bytes.constData() == bytes.constData() || k.bytes == bytes))
            return &k.image;
    return nullptr;
}

const QImage& keep(const QByteArray& bytes, qint64 memoryKey, QSize shown, QImage image)
{
    constexpr size_t kKept = 8;
    std::vector<KeptPicture>& kept = keptPictures();
    if (kept.size() >= kKept)
        kept.erase(kept.begin());
    kept.push_back({bytes, memoryKey, shown, std::move(image)});
    return kept.back().image;
}

// A picture in memory reduced for the screen, kept by its cache key (unique in the process, and
// changed by any change of its pixels) without a copy of the picture itself.
QImage reducedMemoryPicture(const QImage& picture, QSize shown)
{
    const qint64 key = picture.cacheKey();
    for (const KeptPicture& k : keptPictures())
        if (k.memoryKey == key && k.shown == shown)
            return k.image;
    return keep(QByteArray(), key, shown, reduceKeepingLines(picture, shown));
}

QImage decodedPicture(const QByteArray& bytes)
{
    if (const QImage* found = findKept(bytes, QSize()))
        return *found;
    return keep(bytes, 0, QSize(), QImage::fromData(bytes));
}

QImage reducedPicture(const QByteArray& bytes, const QImage& decoded, QSize shown)
{
    if (const QImage* found = findKept(bytes, shown))
        return *found;
    return keep(bytes, 0, shown, reduceKeepingLines(decoded, shown));
}

void setPageOf(QPagedPaintDevice& device, const ReportPage& page)
{
    // A page size is named upright; the orientation turns it.
    const QPageSize portrait(QSizeF(std::min(page.width, page.height) / 100.0,
                                    std::max(page.width, page.height) / 100.0),
                             QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    device.setPageLayout(QPageLayout(portrait, page.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
}

} // namespace

void RenderPage(QPainter& p, const ReportPage& page, double s, double imageDpi)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const PageRect& r : page.rects) {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(r.width * s, 0.0));
        p.setPen(r.width > 0 ? pen : QPen(Qt::NoPen));
        p.setBrush(r.fill.isEmpty() ? QBrush(Qt::NoBrush) : QBrush(QColor(r.fill)));
        p.drawRect(toDevice(r.box, s));
    }
    p.setBrush(Qt::NoBrush);
    for (const PageLine& l : page.lines) {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(l.width * s, 1.0));
        pen.setStyle(penStyle(l.style));
        p.setPen(pen);
        p.drawLine(QPointF(l.x1 * s, l.y1 * s), QPointF(l.x2 * s, l.y2 * s));
    }
    for (const PageImage& i : page.images) {
        const bool inMemory = !i.image.isNull();
        QImage img = inMemory ? i.image : decodedPicture(i.bytes);
        if (img.isNull())
            continue;
        const QRectF box = toDevice(i.box, s);
        QSizeF sz = img.size();
        sz.scale(box.size(), Qt::KeepAspectRatio);
        const QRectF target(box.left() + (box.width() - sz.width()) / 2, box.top() + (box.height() - sz.height()) / 2,
                            sz.width(), sz.height());
        if (imageDpi > 0 && s > 0) {
            // The picture's size on the screen: 0.01 mm units of the page at the resolution shown.
            const QSize shown(std::max(1, qRound(target.width() / s / kUnitsPerInch * imageDpi)),
                              std::max(1, qRound(target.height() / s / kUnitsPerInch * imageDpi)));
            if (shown.width() < img.width())
                img = inMemory ? reducedMemoryPicture(img, shown) : reducedPicture(i.bytes, img, shown);
        }
        p.drawImage(target, img);
    }
    p.setPen(Qt::black);
    for (const PageText& t : page.texts)
        drawText(p, t, s);
    p.restore();
}

namespace {

// Every page of `doc` laid on `device` in order, a new device page for each; a page is drawn
// when `draw` is null or marks it. `progress` is asked after each page: false cancels, and a
// printer's job then goes nowhere.
outputs::Outcome layPagesOnDevice(QPagedPaintDevice& device, const ReportDocument& doc, const std::vector<bool>* draw,
                                  const RenderProgress& progress, double imageDpi)
{
    if (doc.pages.empty())
        return outputs::Outcome::Done;
    setPageOf(device, doc.pages.front());
    QPainter painter;
    if (!painter.begin(&device))
        return outputs::Outcome::Failed;
    const double s = device.logicalDpiX() / kUnitsPerInch;
    const int total = doc.pageCount();
    for (int i = 0; i < total; ++i) {
        const auto at = static_cast<size_t>(i);
        const ReportPage& page = doc.pages[at];
        if (i > 0) {
            if (page.width != doc.pages[at - 1].width || page.height != doc.pages[at - 1].height)
                setPageOf(device, page);
            if (!device.newPage()) {
                painter.end();
                return outputs::Outcome::Failed;
            }
        }
        if (!draw || (at < draw->size() && (*draw)[at]))
            RenderPage(painter, page, s, imageDpi);
        if (progress && !progress(i + 1, total)) {
            if (auto* printer = dynamic_cast<QPrinter*>(&device))
                printer->abort(); // the job goes nowhere
            painter.end();
            return outputs::Outcome::Cancelled;
        }
    }
    return painter.end() ? outputs::Outcome::Done : outputs::Outcome::Failed;
}

} // namespace

outputs::Outcome RenderDocument(QPagedPaintDevice& device, const ReportDocument& doc, const RenderProgress& progress,
                                 double imageDpi)
{
    return layPagesOnDevice(device, doc, nullptr, progress, imageDpi);
}

outputs::Outcome RenderChosenPages(QPagedPaintDevice& device, const ReportDocument& doc,
                                    const std::vector<bool>& draw, double imageDpi)
{
    return layPagesOnDevice(device, doc, &draw, {}, imageDpi);
}

OutputResult WritePdf(const ReportDocument& doc, const QString& target, const RenderProgress& progress,
                      const QString& title)
{
    OutputResult r;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("TELVOR16"));
        if (!title.isEmpty())
            writer.setTitle(title);
        switch (RenderDocument(writer, doc, progress)) {
        case outputs::Outcome::Cancelled:
            r.cancelled = true;
            return r;
        case outputs::Outcome::Failed:
            r.message = QStringLiteral("PDF を作成できませんでした。\n%1").arg(QDir::toNativeSeparators(target));
            return r;
        case outputs::Outcome::Done:
            break;
        }
    }
    QString reason;
    if (savefile::save(target, bytes, &reason) != savefile::Failure::None) {
        r.message = QStringLiteral("PDF ファイルを保存できませんでした。\n%1\n%2")
                        .arg(QDir::toNativeSeparators(target), reason);
        return r;
    }
    r.ok = true;
    r.pdfFile = target;
    return r;
}

OutputResult PrintDocument(const ReportDocument& doc, QPrinter& printer, const RenderProgress& progress)
{
    // Without a printer the pages can still be kept: the print dialog of the preview writes PDF.
    static const QString kPdfHint =
        QStringLiteral("\n印刷プレビューの「印刷」からは、PDFファイルに出力することもできます。");
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return WritePdf(doc, printer.outputFileName(), progress, printer.docName());
    OutputResult r;
    printer.setFullPage(true);
    const QString name = printer.printerName().isEmpty() ? QStringLiteral("（既定のプリンタ）") : printer.printerName();
    if (!printer.isValid()) {
        r.message = QStringLiteral("プリンタ「%1」に印刷できません。").arg(name) + kPdfHint;
        return r;
    }
    switch (RenderDocument(printer, doc, progress)) {
    case outputs::Outcome::Cancelled:
        r.cancelled = true;
        return r;
    case outputs::Outcome::Failed:
        r.message = QStringLiteral("プリンタ「%1」に印刷できませんでした。").arg(name) + kPdfHint;
        return r;
    case outputs::Outcome::Done:
        break;
    }
    if (printer.printerState() == QPrinter::Error) {
        r.message = QStringLiteral("プリンタ「%1」に印刷できませんでした。").arg(name) + kPdfHint;
        return r;
    }
    r.ok = true;
    return r;
}

namespace {
// The feedback told each page, and asked whether to go on.
RenderProgress toldTo(outputs::Feedback& feedback)
{
    return [&feedback](int done, int total) {
        feedback.setProgress(done, total);
        return !feedback.cancelled();
    };
}

// Runs an output in `feedback` and ends the run with its outcome and message.
OutputResult inRun(outputs::Feedback& feedback, const std::function<OutputResult()>& output)
{
    outputs::FeedbackRun run(feedback);
    const OutputResult r = output();
    if (!r.ok && !r.cancelled)
        static_cast<void>(feedback.fail(r.message));
    static_cast<void>(feedback.end(r.outcome()));
    return r;
}
} // namespace

OutputResult WritePdf(const ReportDocument& doc, const QString& target, outputs::Feedback& feedback,
                      const QString& title)
{
    return inRun(feedback, [&] { return WritePdf(doc, target, toldTo(feedback), title); });
}

OutputResult PrintDocument(const ReportDocument& doc, QPrinter& printer, outputs::Feedback& feedback)
{
    return inRun(feedback, [&] { return PrintDocument(doc, printer, toldTo(feedback)); });
}

} // namespace reports
