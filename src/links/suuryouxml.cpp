// The quantity-condition file of the CAD program: checks of the path, reading into a
// SuuryouXmlData and putting that into the quantity conditions.
#include "links/suuryouxml.h"

#include "data/suuryoujyouken.h"
#include "links/xmlmodule.h"
#include "platform/boundedfile.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace ConectXML {

namespace {

// The limits of the quantity window's grid.
constexpr int kMaxHonsuu = 999;
constexpr double kMaxAtusa = 9.9;
constexpr double kMaxSakukou = 999.9;
constexpr int kMaxNameLength = 30;

const char* const kSakukouTags[5] = {"NENSEIDO_SASHITUDO", "REKISHITUDO", "TAMAISHI", "NANGAN", "KOUGAN"};

struct Fault {
    QString detail;
};

QString tag(const char* name) { return QString::fromLatin1(name); }

// Where a value lies: "ANCINFO の YOTYOU" or "3番目の SURYOU_LIST の ANCNUM".
QString place(int row, const char* name)
{
    if (row <= 0)
        return QStringLiteral("ANCINFO の ") + tag(name);
    return QStringLiteral("%1番目の SURYOU_LIST の ").arg(row) + tag(name);
}

// The trimmed text of the child `name`; a missing child is a fault.
QString rowChildText(pugi::xml_node parent, const char* name, int row)
{
    const pugi::xml_node c = parent.child(name);
    if (!c)
        throw Fault{place(row, name) + QStringLiteral(" がありません。")};
    return GetNodeText(c, QString());
}

[[noreturn]] void notANumber(const QString& text, int row, const char* name)
{
    throw Fault{place(row, name) + QStringLiteral(" の値「%1」が数値ではありません。").arg(text)};
}

double readDouble(pugi::xml_node parent, const char* name, int row)
{
    const QString t = rowChildText(parent, name, row);
    if (t.isEmpty())
        return vb::kUnsetDouble;
    double v = 0;
    if (!ReadNumber(t, v))
        notANumber(t, row, name);
    return v;
}

float readSingle(pugi::xml_node parent, const char* name, int row)
{
    const QString t = rowChildText(parent, name, row);
    if (t.isEmpty())
        return vb::kUnsetSingle;
    double v = 0;
    // The Single range, with the unset value -1E+38 inside it.
    if (!ReadNumber(t, v) || std::abs(v) > static_cast<double>(std::numeric_limits<float>::max()))
        notANumber(t, row, name);
    return static_cast<float>(v);
}

// A grid value outside its limits (the unset value is no value and passes).
void checkRange(double v, double low, double high, const QString& limits, int row, const char* name)
{
    if (vb::isUnset(v) || (v >= low && v <= high))
        return;
    throw Fault{place(row, name) + QStringLiteral(" の値「%1」が範囲（%2）を超えています。").arg(vb::CStr(v), limits)};
}

// A count within low to high (inside the 16-bit range): a fraction rounds half to even; a
// number outside the limits, however large, gets the range message.
int16_t readCount(pugi::xml_node parent, const char* name, int row, int low, int high, const QString& limits)
{
    const QString t = rowChildText(parent, name, row);
    if (t.isEmpty())
        return vb::kUnsetInt;
    double v = 0;
    if (!ReadNumber(t, v))
        notANumber(t, row, name);
    const double r = std::nearbyint(v); // the default rounding mode: half to even
    checkRange(r, low, high, limits, row, name);
    return static_cast<int16_t>(r);
}

SuuryouXmlRow readRow(pugi::xml_node list, int row)
{
    SuuryouXmlRow r;
    r.AncName = rowChildText(list, "ANCTYPE", row);
    if (r.AncName.size() > kMaxNameLength)
        throw Fault{place(row, "ANCTYPE") + QStringLiteral(" が%1文字を超えています。").arg(kMaxNameLength)};
    r.AncHonsuu = readCount(list, "ANCNUM", row, 0, kMaxHonsuu, QStringLiteral("0～999"));
    r.HanPlateAtusa = readDouble(list, "HANRYOKUATUSA", row);
    checkRange(r.HanPlateAtusa, 0, kMaxAtusa, QStringLiteral("0～9.9"), row, "HANRYOKUATUSA");
    for (size_t k = 0; k < r.Sakukou.size(); ++k) {
        r.Sakukou[k] = readDouble(list, kSakukouTags[k], row);
        checkRange(r.Sakukou[k], 0, kMaxSakukou, QStringLiteral("0～999.9"), row, kSakukouTags[k]);
    }
    return r;
}

// True when the bytes declare a document type. The same bytes parse without one, so only the
// prolog matters here; the tree of this parse is not used.
bool declaresDocumentType(const QByteArray& bytes)
{
    pugi::xml_document probe;
    probe.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_doctype,
                      pugi::encoding_utf8);
    for (pugi::xml_node n : probe.children())
        if (n.type() == pugi::node_doctype)
            return true;
    return false;
}

} // namespace

bool ParseSuuryouXml(const QByteArray& bytes, SuuryouXmlData& data, SuuryouXmlError& error)
{
    pugi::xml_document doc;
    QString reason;
    if (!XMLModule::LoadDocument(bytes, doc, &reason)) {
        error = {true, reason};
        return false;
    }
    if (declaresDocumentType(bytes)) {
        error = {false, QStringLiteral("文書型定義（DOCTYPE）を含むファイルは読み込めません。")};
        return false;
    }
    SuuryouXmlData out;
    try {
        const pugi::xml_node anc = doc.select_node("//ANCINFO").node();
        if (!anc)
            throw Fault{QStringLiteral("ANCINFO がありません。")};
        out.yotyou = readDouble(anc, "YOTYOU", 0);
        out.La = readDouble(anc, "ANCTAITYOU", 0);
        out.Td = readSingle(anc, "KAJYUU", 0);
        out.fai = readDouble(anc, "SAKUKOUKEI", 0);
        out.kouzai = rowChildText(anc, "KOUZAI", 0);
        out.kouhou = rowChildText(anc, "KOUHOU", 0);
        out.kikaku = rowChildText(anc, "KIKAKU", 0);
        out.Yobina = rowChildText(anc, "YOBINA", 0);

        const pugi::xpath_node_set lists = doc.select_nodes("//SURYOU_LIST");
        out.HasRows = !lists.empty();
        if (lists.size() > static_cast<size_t>(kSuuryouMaxTypes))
            throw Fault{QStringLiteral("アンカータイプ数は、100までです。")};
        int row = 0;
        for (const pugi::xpath_node& xn : lists)
            out.Rows.push_back(readRow(xn.node(), ++row));
    } catch (const Fault& f) {
        error = {false, f.detail};
        return false;
    }
    data = std::move(out);
    return true;
}

void ApplySuuryouXml(const SuuryouXmlData& data, CDataSuuryouJyouken& target)
{
    target.setYotyou(data.yotyou);
    target.setLa(data.La);
    target.setTd(data.Td);
    target.setFai(data.fai);
    target.setKouzai(data.kouzai);
    target.setKouhou(data.kouhou);
    target.setKikaku(data.kikaku);
    target.setYobina(data.Yobina);
    if (!data.HasRows)
        return;
    const std::shared_ptr<CDataAncTyouList> list = target.AnctyouList();
    list->InitData();
    for (const SuuryouXmlRow& r : data.Rows) {
        const auto item = list->AddNew();
        item->setAncName(r.AncName);
        item->setAncHonsuu(r.AncHonsuu);
        item->setHanPlateAtusa(r.HanPlateAtusa);
        for (int16_t k = 1; k <= 5; ++k)
            item->SetSakukouList(r.Sakukou[static_cast<size_t>(k - 1)], k);
    }
}

namespace {

// The reason a file with these attributes cannot be read, or an empty text.
QString notAFileReason() { return QStringLiteral("通常のファイルではありません（フォルダ、FIFO、デバイスなど）。"); }

QString statReason(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return notAFileReason();
    if (st.st_size > kSuuryouMaxFileBytes)
        return QStringLiteral("ファイルが大きすぎます（4MiBまで）。");
    return QString();
}

QString missingReason() { return QStringLiteral("ファイルがありません。"); }

} // namespace

bool CheckSuuryouXmlPath(const QString& path, QString* reason)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    QString why;
    if (path.isEmpty() || path.contains(QChar(0)) || ::stat(native.constData(), &st) != 0)
        why = missingReason();
    else
        why = statReason(st);
    if (reason)
        *reason = why;
    return why.isEmpty();
}

bool ReadSuuryouXmlBytes(const QString& path, QByteArray& bytes, QString* reason)
{
    // Through the one bounded reader: a FIFO or a device is refused unopened, a larger file by
    // its size before it is read.
    QByteArray out;
    QString why;
    switch (boundedfile::read(path, kSuuryouMaxFileBytes, &out)) {
    case boundedfile::Read::Ok: break;
    case boundedfile::Read::TooLarge: why = QStringLiteral("ファイルが大きすぎます（4MiBまで）。"); break;
    case boundedfile::Read::NotAFile: why = notAFileReason(); break;
    case boundedfile::Read::Missing:
        why = QFileInfo(path).isDir()   ? notAFileReason()
              : QFileInfo::exists(path) ? QStringLiteral("ファイルを開けませんでした。")
                                        : missingReason();
        break;
    case boundedfile::Read::Damaged: why = QStringLiteral("ファイルを読み込めませんでした。"); break;
    }
    if (!why.isEmpty()) {
        if (reason)
            *reason = why;
        return false;
    }
    bytes = std::move(out);
    return true;
}

QString SuuryouXmlFailedText(const QString& path, const QString& reason)
{
    return QStringLiteral("数量条件ファイル「%1」を読み込めませんでした。").arg(path) + QLatin1Char('\n') + reason;
}

bool ReadSuuryouXml(const QString& path, CDataSuuryouJyouken& target)
{
    QByteArray bytes;
    QString reason;
    if (!ReadSuuryouXmlBytes(path, bytes, &reason)) {
        msg::MsgBox(SuuryouXmlFailedText(path, reason), msg::vbExclamation);
        return false;
    }
    SuuryouXmlData data;
    SuuryouXmlError error;
    if (!ParseSuuryouXml(bytes, data, error)) {
        // The parser's reason as a plain box; a fault of the content with the warning icon.
        msg::MsgBox(SuuryouXmlFailedText(path, error.Detail),
                    error.ParseError ? msg::vbOKOnly : msg::vbExclamation);
        return false;
    }
    ApplySuuryouXml(data, target);
    return true;
}

QString SuuryouXmlArrivedText(const QString& path, int anchorTypes)
{
    return QStringLiteral("数量条件ファイル「%1」を受信しました。\nアンカータイプ数：%2").arg(path).arg(anchorTypes);
}

} // namespace ConectXML
