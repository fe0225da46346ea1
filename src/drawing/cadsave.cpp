/*
 * Turns the name and type chosen in a save dialog into a path, decides whether that path may be
 * written, and runs the save. One static table of types drives the filter list, the filter lookup,
 * the added extension and the refusals. SaveCadDrawing resolves the path first, hands it to the
 * document only when no refusal is set, and ends the feedback run before a message is shown.
 */
#include "drawing/cadsave.h"

#include "platform/cadsink.h"
#include "platform/messages.h"
#include "platform/outputs.h"

#include <QFileInfo>

namespace drawing {

const std::array<CadFileType, kCadFileTypeCount>& CadFileTypes()
{
    // The position in this table is the file type number used everywhere else, so
    // kCadDefaultFileType (2) has to stay the position of the DXF entry. Extensions are lower case
    // because ResolveCadSavePath compares them with a lowered suffix.
    static const std::array<CadFileType, kCadFileTypeCount> types = {{
        {QStringLiteral("VELDT5ファイル (*.qzv)"), QStringLiteral("qzv"), QStringLiteral("VELDT5"), false},
        {QStringLiteral("DWGファイル (*.dwg)"), QStringLiteral("dwg"), QStringLiteral("DWG"), false},
        {QStringLiteral("DXFファイル (*.dxf)"), QStringLiteral("dxf"), QStringLiteral("DXF"), true},
        {QStringLiteral("SXFファイル (*.sfc)"), QStringLiteral("sfc"), QStringLiteral("SXF"), false},
        {QStringLiteral("STEP AP202ファイル (*.p21)"), QStringLiteral("p21"), QStringLiteral("STEP AP202"), false},
    }};
    return types;
}

QStringList CadSaveFilters()
{
    QStringList list;
    for (const CadFileType& t : CadFileTypes())
        list << t.filter;
    return list;
}

// The text must match a table entry exactly. The -1 for another text may be passed on:
// ResolveCadSavePath takes a type out of range as the default.
int CadFileTypeOfFilter(const QString& filter)
{
    const auto& types = CadFileTypes();
    for (int i = 0; i < kCadFileTypeCount; ++i)
        if (types[static_cast<size_t>(i)].filter == filter)
            return i;
    return -1;
}

QString CadTypeRefusal(const QString& typeName) { return cad::CadDocument::FormatRefusal(typeName); }

QString CadSaveDoneMessage() { return QStringLiteral("CAD出力が完了しました。"); }

QString CadSaveFailedMessage(const QString& reason)
{
    QString text = QStringLiteral("CAD出力に失敗しました。");
    if (!reason.trimmed().isEmpty())
        text += QLatin1Char('\n') + reason.trimmed();
    return text;
}

QString ProposedCadFileName(const QString& projectFile)
{
    // Only the last extension is dropped, with the folder: "現場A.v2.tw16" proposes "現場A.v2.dxf".
    const QString base = QFileInfo(projectFile).completeBaseName();
    if (base.trimmed().isEmpty())
        return QString();
    return base + QLatin1Char('.') + CadFileTypes()[static_cast<size_t>(kCadDefaultFileType)].extension;
}

CadSavePath ResolveCadSavePath(const QString& chosen, int fileType)
{
    CadSavePath out;
    if (chosen.trimmed().isEmpty())
        return out;
    const auto& types = CadFileTypes();
    const int type = fileType >= 0 && fileType < kCadFileTypeCount ? fileType : kCadDefaultFileType;
    QString path = chosen;
    // "plan." has no extension: the dots at the end go, the chosen type's extension comes.
    const QFileInfo info(path);
    QString name = info.fileName();
    // The name is the tail of the path, so both lose the same character in each pass: "plan.."
    // takes two passes to become "plan".
    while (name.endsWith(QLatin1Char('.'))) {
        name.chop(1);
        path.chop(1);
    }
    // The suffix is read from the file name alone, so a dot in a folder name does not count as an
    // extension.
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.isEmpty()) {
        path += QLatin1Char('.') + types[static_cast<size_t>(type)].extension;
        out.path = path;
        // The path is filled in even when the type is refused, so the caller can still report it.
        if (!types[static_cast<size_t>(type)].written)
            out.refusal = CadTypeRefusal(types[static_cast<size_t>(type)].name);
        return out;
    }
    out.path = path;
    // Only the comparison is in lower case; "PLAN.DXF" is accepted and keeps its spelling in the
    // path.
    const QString ext = suffix.toLower();
    for (const CadFileType& t : types)
        if (t.extension == ext) {
            if (!t.written)
                out.refusal = CadTypeRefusal(t.name);
            return out;
        }
    // Any other extension: named as the file shows it.
    out.refusal = CadTypeRefusal(QLatin1Char('.') + suffix);
    return out;
}

outputs::Outcome SaveCadDrawing(cad::CadDocument& doc, const QString& chosen, int fileType, QString* written,
                                outputs::Feedback* feedback)
{
    outputs::Feedback own;
    outputs::Feedback& run = feedback ? *feedback : own;
    QString failure;
    outputs::Outcome outcome = outputs::Outcome::Failed;
    {
        outputs::FeedbackRun scope(run);
        const CadSavePath target = ResolveCadSavePath(chosen, fileType);
        if (written)
            *written = target.path;
        if (target.path.isEmpty())
            return run.end(outputs::Outcome::Cancelled);
        if (!target.accepted())
            failure = target.refusal;
        else if (doc.SaveFile(target.path) == 0)
            failure = CadSaveFailedMessage(doc.LastFileError());
        // The run is ended with Done on both ways and the outcome is what end() returns, so a
        // failure has to be recorded before that call.
        if (!failure.isEmpty())
            static_cast<void>(run.fail(failure));
        // The wait window goes before any message.
        outcome = run.end(outputs::Outcome::Done);
        if (outcome == outputs::Outcome::Done)
            outputs::AnnounceWritten(outputs::CadFile(), target.path, CadSaveDoneMessage());
    }
    // Shown outside the block, when the FeedbackRun scope is already gone, so the run is not held
    // open while the box waits for the user.
    if (!failure.isEmpty())
        msg::MsgBox(failure, msg::vbExclamation);
    return outcome;
}

} // namespace drawing
