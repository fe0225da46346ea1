#pragma once
// The windows of the automatic design that other subsystems build: the result list, the
// explanation of the status texts, the result exchange file, the reports of the section screen
// and the CAD export. The automatic-design flow reaches each of them through one callback
// here; the program fills the ones that exist. A button whose window is not there says so with
// WindowMissingMessage (information icon, application title); the exchange file, written whenever a
// result is shown, is simply not written.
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
    // The brief design report of the result shown: 0 print preview, 1 printed at once.
    std::function<void(int index)> briefReport;
    // The brief design report as a Word document with the section drawing.
    std::function<void()> briefReportWord;
    // The coordinate tables: 0 print preview, 1 Word document.
    std::function<void(int index)> coordinateTables;
    // DlgExportCAD.ShowForm with the screen's drawing and hidden CAD control.
    std::function<void()> exportCad;
};

} // namespace autodesign
