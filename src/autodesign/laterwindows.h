#pragma once
// The windows of the automatic design that other subsystems build: the result list, the
// explanation of the status texts, the result exchange file, the reports of the section screen
// and the CAD export. The automatic-design flow reaches each of them through one callback
// here; the program's session fills them (session::SectionScreenHost). A button whose window is not there says so with
// WindowMissingMessage (information icon, application title); the exchange file, written whenever a
// result is shown, is simply not written.
#include "model/commands.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace autodesign {

// "この機能の画面が組み込まれていないため、実行できません。"
QString WindowMissingMessage();
// Shows WindowMissingMessage.
void ShowWindowMissing();

struct LaterWindows {
    // frmKekka.ShowForm(IsCalc, the screen): the result list, modal; IsCalc -1 right after a
    // completed search.
    std::function<void(int16_t isCalc)> openResultList;
    // frmKekkaOUT: the explanation of the status texts, modal.
    std::function<void()> showStatusExplanation;
    // ConectXML.WriteTrelInputXml for result number `number` (from 1).
    std::function<void(int16_t number)> writeResultExchange;
    // The brief design report of the result shown: the print preview, printed at once, or a
    // Word document with the section drawing.
    std::function<void(commands::ReportOutput output)> briefReport;
    // The coordinate tables: the print preview or a Word document.
    std::function<void(commands::ReportOutput output)> coordinateTables;
    // DlgExportCAD.ShowForm with the screen's drawing and hidden CAD control.
    std::function<void()> exportCad;
};

} // namespace autodesign
