#pragma once
// What the result list hands on to the rest of the program. The result window forwards each
// of its hand-over and output buttons here with its form; the program implements it over its
// windows, engines and reports (the ticked row, its checks and the busy state are the
// implementation's to read and set through the form). Without a host those buttons do nothing.
#include <cstdint>

class QWidget;

namespace results {

class KekkaForm;

class KekkaHost {
public:
    virtual ~KekkaHost() = default;
    // CmdNijiList "規格一覧": the reaction-body engine's list of bought products.
    virtual void NijiList(QWidget* owner) = 0;
    // CmdSettingAnchor "アンカー設定へ（詳細計算）": the ticked pattern to the single anchor design.
    virtual void SettingAnchor(KekkaForm& form, QWidget* owner) = 0;
    // CmdAncSuuryouList "数量計算（アンカー工）": the quantity conditions of the ticked pattern.
    virtual void AncSuuryouList(KekkaForm& form, QWidget* owner) = 0;
    // CmdHanryokutai "反力体範囲別計算": the reaction-body window by installation range.
    virtual void Hanryokutai(KekkaForm& form, QWidget* owner) = 0;
    // CmdGaisan(kind): the cost detail of one work kind (0 anchor, 1 reaction body, 2 maintenance).
    virtual void Gaisan(KekkaForm& form, int16_t kind, QWidget* owner) = 0;
    // CmdAnchorReport(index) 0 to 2: the anchor engine's design report of the ticked pattern.
    virtual void AnchorReport(KekkaForm& form, int16_t index, QWidget* owner) = 0;
    // CmdAncJyouken(index) 0 to 2: the selection conditions.
    virtual void AncJyouken(KekkaForm& form, int16_t index, QWidget* owner) = 0;
    // The cost list: button 0 CmdIchiranPrinter, 1 CmdIchiranPreview, 2 CmdIchiranWord;
    // listType the chosen OptIchiranType (0 amounts, 1 amounts and construction days).
    virtual void Ichiran(KekkaForm& form, int16_t button, int16_t listType, QWidget* owner) = 0;
    // CmdHikakuTable "比較表": the proposals of the list and the comparison window.
    virtual void HikakuTable(KekkaForm& form, QWidget* owner) = 0;
};

} // namespace results
