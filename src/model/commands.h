#pragma once
// The program's commands and answers by name, as they travel between the logic, the session and
// the windows. Their numbers are the ones the preview's report numbers, the engines and the
// stored print settings read, so an enum converts to its number where one of those reads it
// (Number) and nowhere else.
#include <cstdint>
#include <type_traits>

namespace commands {

// The reports of the print preview and the Word output.
enum class ReportType : int16_t {
    Brief = 0,               // the brief design report of the result shown on the section screen
    RangeList = 1,           // the installation ranges of the reaction-body window by range
    SelectionConditions = 2, // the selection conditions of the result list
    CoordinateTables = 3,    // the coordinate tables of the section
    CostList = 4,            // the cost list of the result list
    QuantitySheets = 5,      // the quantity calculation sheets
    QuantityList = 6,        // the quantity list
};

// The page of a preview: Tate -1 portrait, 0 landscape.
enum class PageOrientation : int16_t {
    Portrait = -1,
    Landscape = 0,
};

// How a report of the section screen goes out: the print preview, printed at once, or Word.
enum class ReportOutput : int16_t {
    Preview,
    Print,
    Word,
};

// An engine's own report: its output code as the engines hand it over.
enum class EngineReportOutput : int16_t {
    Print = 0,
    Preview = 1,
    Word = 2,
};

// "土質の設定": -1 after "数量計算へ", 0 after "キャンセル".
enum class SoilDialogAnswer : int16_t {
    ToQuantity = -1,
    Cancelled = 0,
};

// `frmAnchorCalc.ShowForm`: where the single anchor calculation window leaves the main window.
enum class AnchorCalcNext : uint8_t {
    Closed = 0,             // cancelled or OK
    ToAnchorSettings = 1,   // "アンカー設定へ"
    Calculated = 2,         // calculated
    QuantityConditions = 3, // the quantity conditions were built in the window
};

template <typename E>
constexpr auto Number(E e)
{
    return static_cast<std::underlying_type_t<E>>(e);
}

} // namespace commands
