/*
 * Fills the showList hook with a handler that opens the quantity results window afresh on each
 * call. The handler copies the design's report tables, connects the window's output hooks to the
 * form's hooks, a save dialog and the clipboard, then runs the window modally. The form is
 * captured by reference, so it must outlive the hook.
 */
#include "quantity/ui/listwindow.h"

#include "model/design.h"
#include "platform/savefolders.h"
#include "quantity/ui/frmsuuryoulist.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>

namespace quantityui {

void InstallListWindow(quantity::SuuryouForm& form, QWidget* owner)
{
    form.hooks.showList = [&form, owner](int16_t& printAll, int16_t& headerType) {
        // With no design the window opens on empty tables; otherwise it gets its own copy, so the
        // later move leaves the design's report intact.
        quantity::SuuryouReportTables report =
            form.design ? form.design->SuuryouReport : quantity::SuuryouReportTables{};
        frmSuuryouList window(std::move(report), owner);
        quantity::OutputHooks& h = window.outputHooks();
        // The preview and the printer lie above the quantity windows: asked at the time of use.
        h.showPreview = [&form](commands::PageOrientation tate, commands::ReportType type, int16_t num, int16_t header) {
            if (form.hooks.showPreview)
                form.hooks.showPreview(tate, type, num, header);
        };
        h.printNow = [&form](commands::ReportType type, int16_t num, int16_t header) {
            if (form.hooks.printNow)
                form.hooks.printNow(type, num, header);
        };
        // The raw window pointer holds because ShowForm below is modal and the window outlives it.
        h.saveDialog = [w = &window, &form](const QString& defaultName) {
            using savefolders::Kind;
            savefolders::SaveFolders none;
            // Without shared folders a temporary set stands in, and what it remembers is lost on
            // return.
            savefolders::SaveFolders& folders = form.hooks.saveFolders ? *form.hooks.saveFolders : none;
            const QString path = QFileDialog::getSaveFileName(
                w, QStringLiteral("名前を付けて保存"),
                folders.StartPath(Kind::QuantityWorkbook, defaultName + QStringLiteral(".xlsx")),
                QStringLiteral("Excelファイル (*.xlsx)"));
            folders.Remember(Kind::QuantityWorkbook, path);
            return path;
        };
        h.setClipboard = [](const QString& text) {
            if (QClipboard* c = QGuiApplication::clipboard()) {
                c->clear();
                c->setText(text);
            }
        };
        window.ShowForm(printAll, headerType);
    };
}

} // namespace quantityui
