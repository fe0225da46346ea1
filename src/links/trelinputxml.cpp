// The result exchange file for the stability program.
#include "links/trelinputxml.h"

#include "data/trelkekka.h"
#include "links/xmlmodule.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ConectXML {

namespace {

// Whether this run has told a failure of the file already.
bool s_told = false;

// The other helpers write through this one, so each leaf of the document is a text element. The
// name is read as Latin-1, which suits the plain ASCII element names used below; the text is a
// QString and may hold Japanese.
void value(pugi::xml_node parent, const char* name, const QString& text)
{
    XMLModule::AppendTextElement(parent, QString::fromLatin1(name), text);
}

void integer(pugi::xml_node parent, const char* name, int v) { value(parent, name, IntegerText(v)); }

void number(pugi::xml_node parent, const char* name, double v) { value(parent, name, NumberText(v)); }

// A point as "x,y" with no space after the comma. A null point is written with the values of a
// default-made CDataXY, so its element is still present and the sequence of elements in an area
// stays the same.
QString pointText(const std::shared_ptr<const CDataXY>& p)
{
    const CDataXY unset;
    const CDataXY& q = p ? *p : unset;
    return NumberText(q.Xvalue()) + QLatin1Char(',') + NumberText(q.Yvalue());
}

// The file belongs in the program folder, named by its absolute path: without one (a caller
// that knows no program folder) nothing is written or deleted, never a file of the current
// folder.
bool isProgramFolder(const QString& folder) { return !folder.isEmpty() && QDir::isAbsolutePath(folder); }

// Failed writes and failed deletions share the one flag, so the first failure of either kind
// silences both until ResetTrelInputXmlWarning clears it.
void tell(const QString& path, const QString& reason)
{
    if (s_told)
        return;
    // Set before the box opens, so a further failure while it is showing opens no second one.
    s_told = true;
    msg::MsgBox(TrelInputXmlFailureText(path, reason), msg::vbExclamation);
}

// A write that did not happen: the file of an earlier result must not stay for the
// stability program to read.
void writeFailed(const QString& path, QString reason)
{
    QFile old(path);
    // The removal is tried only when a file is there: a missing file is already the wanted state
    // and adds nothing to the reason.
    if (QFileInfo(path).isFile() && !old.remove())
        reason += QStringLiteral("\n前の結果のファイルも削除できませんでした。");
    tell(path, reason);
}

} // namespace

// Builds the whole document in memory and touches no file, so the caller has the complete bytes
// before it starts to replace anything on disk.
QByteArray TrelInputXmlBytes(const CDataTRELKekkaItem& item)
{
    pugi::xml_document doc;
    pugi::xml_node root = XMLModule::BuildHeader(doc, XMLModule::kAppVersionMajor, XMLModule::kAppVersionMinor);

    pugi::xml_node anc = XMLModule::AppendElement(root, QStringLiteral("ANCINFO"));
    integer(anc, "AncTaValid", item.AncTaValid());
    value(anc, "AncName", item.AncName());
    value(anc, "AncSyubetu", item.AncSyubetu());
    value(anc, "AncYobina", item.AncYobina());
    number(anc, "Tys", item.Tys());
    number(anc, "Tus", item.Tus());
    number(anc, "Syutyo", item.Syutyo());
    number(anc, "Sakukoukei", item.Sakukoukei());

    pugi::xml_node slope = XMLModule::AppendElement(root, QStringLiteral("SlopeRange"));
    const std::shared_ptr<const CDataTRELKekkaNoriList> ranges = item.NoriList();
    // A null list is written like an empty one, with a count of 0 and no AncArea.
    integer(slope, "SlopeRangeCount", ranges ? static_cast<int>(ranges->size()) : 0);
    if (ranges) {
        for (const auto& r : *ranges) {
            pugi::xml_node area = XMLModule::AppendElement(slope, QStringLiteral("AncArea"));
            integer(area, "AncNum", r->AncNum());
            value(area, "TopPoint", pointText(r->TopPoint()));
            value(area, "BottomPoint", pointText(r->BottomPoint()));
            integer(area, "haitiType", r->haitiType());
            integer(area, "LineType", r->lineType());
            number(area, "hanare", r->AncHanare());
            number(area, "TateKankaku", r->Tate());
            number(area, "JyogaiTop", r->JyogaiTop());
            number(area, "JyogaiBottom", r->JyogaiBottom());
        }
    }

    pugi::xml_node cond = XMLModule::AppendElement(root, QStringLiteral("Conditions"));
    integer(cond, "BookType", item.BookType());
    number(cond, "SuiheiKankaku", item.Suihei());
    number(cond, "Kakudo", item.kakudo());
    integer(cond, "SlopeType", item.SlopeType());
    number(cond, "SlopeValue", item.SlopeValue());
    integer(cond, "FormulaType", item.FormulaType());
    integer(cond, "Hikitome", item.Hikitome());
    integer(cond, "Simetuke", item.Simetuke());
    integer(cond, "phiType", item.phiType());
    number(cond, "Tanphi", item.Tanphi());
    integer(cond, "coefficientType", item.coefficientType());
    number(cond, "coefficientTusValue", item.coefficientTusValue());
    number(cond, "coefficientTysValue", item.coefficientTysValue());
    number(cond, "Td", item.Td());
    number(cond, "Tau", item.Tau());
    number(cond, "Taub", item.Taub());
    number(cond, "Fs", item.Fs());

    pugi::xml_node length = XMLModule::AppendElement(root, QStringLiteral("AncLength"));
    number(length, "La", item.La());
    // Unlike the slope ranges, the rows get no element of their own: two rows give JiyutyoCount 2,
    // then HanryokuAtu, Length, HanryokuAtu, Length as siblings. Only their order ties a length to
    // its thickness, so the two calls in the loop must stay together.
    pugi::xml_node free = XMLModule::AppendElement(length, QStringLiteral("Jiyutyo"));
    const std::shared_ptr<const CDataAncLenList> rows = item.AncTyoList();
    integer(free, "JiyutyoCount", rows ? static_cast<int>(rows->size()) : 0);
    if (rows) {
        for (const auto& r : *rows) {
            number(free, "HanryokuAtu", r->HanAtusa());
            number(free, "Length", r->Jiyutyo());
        }
    }
    return XMLModule::DocumentBytes(doc);
}

// Returns true only when the file was saved. With no results or no absolute folder it returns
// false silently and leaves an existing file alone; the later failures go through writeFailed,
// which also removes the earlier file.
bool WriteTrelInputXml(const Design& d, const QString& folder, int16_t number)
{
    const ConstShared<CDataTRELKekkaList>& list = d.Results.TrelKekkaList;
    if (!list || list->size() == 0 || !isProgramFolder(folder))
        return false;
    // The two parts are joined as they stand; no separator is put between them here.
    const QString path = folder + kTrelInputXmlName;
    // Result numbers start at 1: with 3 results, 1 to 3 pass while 0 and 4 are refused. Testing
    // for less than 1 first keeps a negative number from reaching the unsigned cast.
    if (number < 1 || static_cast<size_t>(number) > list->size()) {
        writeFailed(path, QStringLiteral("結果番号%1の結果がありません。").arg(number));
        return false;
    }
    const QByteArray bytes = TrelInputXmlBytes(*list->item(number));
    XMLModule::MakePathFolder(path);
    QString reason;
    if (savefile::save(path, bytes, &reason) != savefile::Failure::None) {
        writeFailed(path, reason);
        return false;
    }
    return true;
}

// Having no file to delete counts as success and stays quiet; only a removal that fails is told.
void DeleteTrelInputXml(const QString& folder)
{
    if (!isProgramFolder(folder))
        return;
    const QString path = folder + kTrelInputXmlName;
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.remove())
        tell(path, QStringLiteral("ファイルを削除できませんでした。\n") + file.errorString());
}

QString TrelInputXmlFailureText(const QString& path, const QString& reason)
{
    // Both texts go into a single arg call, which fills the places in one pass, so a "%2" within
    // the path is not taken for the place of the reason.
    return QStringLiteral("安定計算ソフト用の結果ファイル「%1」を更新できませんでした。\n%2\n"
                          "（このメッセージはプログラムを終了するまで再び表示しません。）")
        .arg(QDir::toNativeSeparators(path), reason);
}

void ResetTrelInputXmlWarning() { s_told = false; }

} // namespace ConectXML
