#pragma once
// The print preview's logic without its window: the zoom list and its fitting zoom, the place
// of the viewer in a resized window, the page label and buttons, and the table of report
// builders by report type with the one refusal for a type whose builder is not there.
#include "reports/vireolib.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace reports {

// --- the zoom list cboScale ---
constexpr int kZoomPageWidth = 5; // "ページ幅を基準に"
constexpr int kZoomWholePage = 6; // "ページ全体を表示"
const QStringList& ZoomEntries();
// The fixed zoom of an entry 0 to 4 (150, 100, 75, 50, 25); none for the fitting entries.
std::optional<int> FixedZoom(int index);

// CalcFitZoom: the zoom (percent) that fits a page into a viewer of the given size in twips.
// `tate` non-zero: portrait page 2200 × 3080 tenths of a millimetre, 0: landscape 3080 × 2200.
// `mode` 0: page width; any other: the whole page (the smaller of the width and height fits).
// Rounded halves to even, then kept within 25 to 150. None when the size cannot be read
// (not a positive finite number).
std::optional<int> CalcFitZoom(double viewerWidthTwips, double viewerHeightTwips, int16_t tate, int mode);

// The zoom an entry gives, fitting entries computed for the viewer; none when it has no value.
std::optional<int> ZoomForEntry(int index, double viewerWidthTwips, double viewerHeightTwips, int16_t tate);

// --- the resize rule (twips) ---
struct ViewerPlace {
    int left = 200, top = 700, width = 0, height = 0;
    friend bool operator==(const ViewerPlace&, const ViewerPlace&) = default;
};
// The viewer at 200, 700; its width the window's less 700 and its height the window's less 1250
// where those are positive, else as they were.
ViewerPlace ResizeViewer(int windowWidth, int windowHeight, ViewerPlace current);

// --- page label and buttons ---
QString PageLabel(int currentPage, int pageCount); // "P.2/5"
bool NextEnabled(int currentPage, int pageCount);
bool PrevEnabled(int currentPage);

// --- report types and their builders ---
constexpr int kReportTypeCount = 7;
// The name of a report type 0 to 6 as the messages give it.
QString ReportTypeName(int reportType);
// "<name>を作成する処理が組み込まれていないため、印刷できません。"
QString BuilderMissingMessage(int reportType);

struct ReportRequest;

// What the preview hands a builder.
struct BuildArgs {
    int16_t ReportScale = 100; // types 0 and 4
    int16_t Rept_Num = 0;      // types 1 and 4
    int16_t HeaderType = 0;    // type 6
    // The report as it was asked for, with its context (null: the builder's owner gathers it
    // now from type, Rept_Num and HeaderType).
    const ReportRequest* Request = nullptr;
};
// A builder writes the whole report from Start to End on the library and returns its page
// count; a failure passes to the caller as a vb::VbError.
using Builder = std::function<int16_t(Vireolib80::Report& report, const BuildArgs& args)>;

class BuilderTable {
public:
    // Registers the builder of a report type 0 to 6 (an empty one takes it away again).
    void setBuilder(int reportType, Builder builder);
    bool hasBuilder(int reportType) const;
    // Runs the builder of the type; a type without one raises the refusal naming the report
    // (BuilderMissingMessage), the one place a later registration replaces.
    int16_t Build(int reportType, Vireolib80::Report& report, const BuildArgs& args) const;

private:
    std::array<Builder, kReportTypeCount> builders_;
};

// The outcome of building a report for the preview or the printer.
struct BuiltReport {
    ReportDocument document;
    int16_t pageCount = 0; // what the builder returned
    QString error;         // the message naming the failure; empty when built
    bool ok() const { return error.isEmpty(); }
};
// Builds a report of the type on a fresh library: the document, or the message of the failure
// (a library error, a missing form, part or field, a missing builder, a builder that left the
// report open). A failed build never yields pages.
BuiltReport BuildReport(const BuilderTable& table, int reportType, const BuildArgs& args);

} // namespace reports
