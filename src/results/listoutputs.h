#pragma once
// The list outputs of the result list, without a window: the cost list of every pattern
// ("工事費一覧表印刷", its preview and its Word document) and the anchor selection conditions
// (Word, preview, "アンカー選定条件印刷"). None needs a ticked row; the cost list of a list without
// any pattern (after a hand-over, or a project opened again) says so and writes nothing. The cost list is taken from
// the text table of the list as it is shown (`KekkaGridText`, rebuilt before every output), so
// it follows the current sort.
//
// The preview, the printer, the Word outputs, the wait window and the windows brought to the
// front lie above the result list and are reached through the list's host (kekkahost.h).
#include "model/commands.h"
#include "results/kekkahost.h"

#include <QString>

#include <cstdint>
#include <functional>

class Design;

namespace results {

class KekkaForm;

// The report's list variant of the kind chosen in OptIchiranType: 0 "金額", 1 "金額＋施工日数".
int16_t ListVariant(commands::CostListKind kind);

// CmdIchiranPrinter: the cost list printed at once with the window disabled meanwhile.
void IchiranPrinter(KekkaForm& form, int16_t variant, KekkaHost& host);
// CmdIchiranPreview: the cost list in the preview, landscape.
void IchiranPreview(KekkaForm& form, int16_t variant, KekkaHost& host);
// CmdIchiranWord: the cost list to Word in the busy state under the wait window. A run-time
// error ends it with the window ready again and a message with its description.
void IchiranWord(KekkaForm& form, const Design& d, int16_t variant, KekkaHost& host);
// CmdAncJyouken: the selection conditions in Word, in the preview (portrait) or printed. A
// run-time error of the Word output ends it with the window ready again, without a message.
void AncJyouken(KekkaForm& form, commands::ReportOutput output, KekkaHost& host);

} // namespace results
