#pragma once
// The one renderer of built reports: draws the pages of a display list with QPainter on any
// paged device — the print preview, a printer, a PDF — and writes PDF files whole or not at all.
#include "platform/outputs.h"
#include "reports/reportpages.h"

#include <QFont>
#include <QString>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace reports {

// The Qt font of a report font (the Japanese families of reports/reportfonts.h).
QFont ReportQFont(const TextFont& font);

// Draws one page with the paper's top left corner at the device origin; `dotsPerUnit` is the
// device's dots per 0.01 mm. With `imageDpi` above 0 (a page shown on the screen) a picture
// larger than that resolution is first reduced to it from its full resolution, every pixel of
// the picture counted and the darkest kept, so that its thin lines stay whole lines in their
// colour; otherwise pictures are drawn at their full resolution.
void RenderPage(QPainter& painter, const ReportPage& page, double dotsPerUnit, double imageDpi = 0);

// Told after each page (pages done, pages in all); false stops the output.
using RenderProgress = std::function<bool(int done, int total)>;

// Draws every page on the device, each on a page of its own paper size, without margins.
// The painter must not be active yet. Returns false when the progress stopped it.
// Failed when the device cannot be drawn on. imageDpi: the resolution pictures are drawn at
// (0: the device's own).
outputs::Outcome RenderDocument(QPagedPaintDevice& device, const ReportDocument& doc,
                                 const RenderProgress& progress = {}, double imageDpi = 0);

// Draws the pages `draw` names (by index from 0) on the device and leaves the others blank, each
// page on its own paper size as RenderDocument does: the print preview draws the pages it shows
// and keeps the place of the others. Failed when the device cannot be drawn on.
outputs::Outcome RenderChosenPages(QPagedPaintDevice& device, const ReportDocument& doc,
                                    const std::vector<bool>& draw, double imageDpi = 0);

struct OutputResult {
    bool ok = false;
    bool cancelled = false;
    QString message; // the failure, naming the file or printer; empty when ok or cancelled
    QString pdfFile; // the PDF file written (empty for a printer, a failure or a cancel)
    outputs::Outcome outcome() const
    {
        return ok ? outputs::Outcome::Done : cancelled ? outputs::Outcome::Cancelled : outputs::Outcome::Failed;
    }
};

// The PDF of the report at `target`, fonts embedded. The file is made in memory and then
// takes the target's place through a temporary file beside it: a cancelled or failed output
// leaves no file and an old file as it was.
OutputResult WritePdf(const ReportDocument& doc, const QString& target, const RenderProgress& progress = {},
                      const QString& title = {});
// The same in a run of `feedback` (begun unless its caller has): its progress told page by
// page, stopped (cancelled, no file) once its cancel is requested, ended with the outcome and
// the failure's message.
OutputResult WritePdf(const ReportDocument& doc, const QString& target, outputs::Feedback& feedback,
                      const QString& title = {});

// Prints the report on the printer as the print dialog set it up: a printer set to PDF output
// writes its file through WritePdf; any other printer is drawn on page by page (cancel
// aborts the job). A printer that cannot print gives a message naming it.
OutputResult PrintDocument(const ReportDocument& doc, QPrinter& printer, const RenderProgress& progress = {});
// The same in a run of `feedback`, as WritePdf runs it.
OutputResult PrintDocument(const ReportDocument& doc, QPrinter& printer, outputs::Feedback& feedback);

} // namespace reports
