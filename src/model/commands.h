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

// ---- the main window's commands ----
// The main window's controls and menu entries come in indexed arrays; the window turns the
// index of the control clicked into one of these names, and the commands read the names.

// The design steps of "自動計算", "アンカー工計算" and "反力体計算" (cmdAnchor; index 1 is unused).
enum class DesignStep : int16_t {
    AutoDesign = 0,
    AnchorCalculation = 2,
    ReactionBodyCalculation = 3,
};

// The settings screens of "アンカー設定", "反力体設定" and "概算工事費設定" (cmdCommon).
enum class SettingsScreen : int16_t {
    Anchor = 0,
    ReactionBody = 1,
    Cost = 2,
};

// The earth-retaining works: "土留めアンカー工" and "鋼製腹起こし工" (cmdDodome).
enum class RetainingWork : int16_t {
    Anchors = 0,
    SteelWales = 1,
};

// The File menu's commands (mnuFileX; indices 2 and 3 are separators).
enum class FileCommand : int16_t {
    New = 0,
    Open = 1,
    Save = 4,
    SaveAs = 5,
};

// What leaves out the coordinates typed into the section screen's sheets and not taken into their
// lines yet: the screen's closing, a save of the design, the program's end.
enum class TypedRowsRoad : int16_t {
    Close,
    Save,
    End,
};

// The site texts of the main window (imTxtGenba).
enum class SiteText : int16_t {
    District = 0,   // 地区名
    SurveyLine = 1, // 測線
    Remarks = 2,    // 備考
};

// The manuals of the help menu (mnuManual).
enum class Manual : int16_t {
    Operation = 0, // 操作編
    Cost = 1,      // 概算工事費編
};

// The tendon materials of the anchor menu's standard and drilling-diameter screens, in the
// anchor engine's numbering.
enum class TendonMaterial : int16_t {
    Strand = 0,           // PC鋼線より線
    CompositeStrand = 1,  // 複合PC鋼線より線束
    Bar = 2,              // PC鋼棒
    CarbonFibre = 3,      // 炭素繊維より線
    OrganicComposite = 4, // 有機複合材
    UserDefined = 5,      // ﾕｰｻﾞｰ登録
};

// The allowable values of the anchor menu (mnuAKyoX), in the anchor engine's numbering.
enum class AnchorAllowable : int16_t {
    BondStress = 0,       // 許容付着応力度
    SkinFriction = 1,     // アンカー体の周面摩擦抵抗
    SafetyFactor = 2,     // 安全率(設計安全率)
    TensileForce = 3,     // 許容引張り力
    GroutCompression = 4, // グラウトの許容圧縮応力度（SSL、QSAアンカー）
};

// The anchor limits of the anchor menu (mnuALimitX), in the anchor engine's numbering.
enum class AnchorLimit : int16_t {
    Inclination = 0,   // アンカー傾角の制限
    RequiredForce = 1, // 必要アンカー力の計算上の制限
    BondLength = 2,    // アンカー体長の制限
    FreeLength = 3,    // アンカー自由長の制限
};

// The allowable stresses of the reaction-body menu (mnuAllowableStress), in the reaction-body
// engine's numbering.
enum class ReactionAllowable : int16_t {
    Concrete = 0,      // コンクリートの許容応力度
    Steel = 1,         // 鋼材の許容応力度
    GroundBearing = 2, // 地盤の許容支持力
};

// The steel sections of the earth-retaining works (mnuSteel), in the reaction-body engine's
// numbering.
enum class RetainingSteel : int16_t {
    HShape = 1,       // Ｈ形鋼
    Channel = 2,      // 溝形鋼
    EqualAngle = 3,   // 等辺山形鋼
    UnequalAngle = 4, // 不等辺山形鋼
};

// The productivity screens of the cost menu (OpenBugakariScreen), in the cost engine's numbering.
enum class Productivity : int16_t {
    NationalStandard = 0,  // 国土交通省基準
    AnchorAssociation = 1, // 日本ｱﾝｶｰ協会基準 (hidden)
    NmAnchor = 2,          // NMグラウンドアンカー工
    AramidFrp = 3,         // ｱﾗﾐﾄﾞFRPｸﾞﾗｳﾝﾄﾞｱﾝｶｰ工 (hidden)
    ReactionBody = 4,      // 反力体工
    SslQsa = 5,            // SSL、QSAアンカー工
    Rsi = 6,               // RSIグラウンドアンカー工
    Maintenance = 7,       // 日本アンカー協会 維持管理編
};

// The unit-price screens of the cost menu (mnuTanka).
enum class UnitPrices : int16_t {
    Anchor = 0,       // アンカー
    ReactionBody = 1, // 反力体
    Other = 2,        // その他
};

// ---- the result list's commands ----

// The work kinds of the cost detail (CmdGaisan), in the cost engine's numbering.
enum class CostWorkKind : int16_t {
    Anchor = 0,       // アンカー工
    ReactionBody = 1, // 反力体工
    Maintenance = 2,  // 維持管理工
};

// The cost list's variant, the option OptIchiranType.
enum class CostListKind : int16_t {
    Amounts = 0,         // 金額
    AmountsAndDays = 1,  // 金額＋施工日数
};

template <typename E>
constexpr auto Number(E e)
{
    return static_cast<std::underlying_type_t<E>>(e);
}

} // namespace commands
