#pragma once
// Saving the built CAD drawing to the user's file: the save dialog's file types, the path
// that the chosen name and type give, the refusal of the types that are not written, and the
// save with its message.
//
// Only DXF is written. The other types stay in the list, so that the engineer sees them, and
// are refused before anything is written, naming the type; the export dialog stays open.
#include "platform/outputs.h"

#include <QString>
#include <QStringList>

#include <array>

namespace cad {
class CadDocument;
}

namespace drawing {

// One entry of the save dialog's type list.
struct CadFileType {
    QString filter;    // the list text, "DXFファイル (*.dxf)"
    QString extension; // without the dot, lower case
    QString name;      // the type as a refusal names it
    bool written = false;
};
constexpr int kCadFileTypeCount = 5;
// The five types in list order: VELDT5 (*.qzv), DWG, DXF, SXF (*.sfc), STEP AP202 (*.p21).
const std::array<CadFileType, kCadFileTypeCount>& CadFileTypes();
// The entry chosen when the save dialog opens: DXF.
constexpr int kCadDefaultFileType = 2;
// The list texts in order, for a file dialog.
QStringList CadSaveFilters();
// The position of a list text in CadSaveFilters(); -1 for another text.
int CadFileTypeOfFilter(const QString& filter);

// "この形式（DWG）への書き出しには対応していません。DXFファイル (*.dxf) を選んでください。"
QString CadTypeRefusal(const QString& typeName);
// "CAD出力が完了しました。"
QString CadSaveDoneMessage();
// "CAD出力に失敗しました。" followed by the reason on its own line (when there is one).
QString CadSaveFailedMessage(const QString& reason);

// The name the save dialog proposes, as the project's own save proposes its name: the project
// file's name up to its last full stop with the default type's extension ("現場A.tw16" →
// "現場A.dxf"); empty without a project file.
QString ProposedCadFileName(const QString& projectFile);

// The path that a name chosen in the save dialog stands for. A name without an extension gets
// the chosen type's extension; a name with one is judged by it (whatever type was chosen).
// `refusal` is set for every type but DXF: the path is not to be written.
struct CadSavePath {
    QString path;
    QString refusal;
    bool accepted() const { return refusal.isEmpty() && !path.isEmpty(); }
};
CadSavePath ResolveCadSavePath(const QString& chosen, int fileType);

// Saves `doc` under the chosen name: an empty name (the dialog cancelled) does nothing and
// says nothing (Cancelled); a refused type is reported (exclamation) and nothing is written
// (Failed); otherwise the document writes the file, and the outcome is reported with the
// application title: "CAD出力が完了しました。" with the file's full path and the offer to
// open it (outputs::AnnounceWritten) only when the document says it was written (Done),
// "CAD出力に失敗しました。" with the document's reason otherwise (Failed). `written` gets the
// path used. `feedback` (when given) runs the save as every output runs it: begun unless its
// caller has, the failure's message recorded, ended with the outcome before any message.
outputs::Outcome SaveCadDrawing(cad::CadDocument& doc, const QString& chosen, int fileType, QString* written = nullptr,
                                outputs::Feedback* feedback = nullptr);

} // namespace drawing
