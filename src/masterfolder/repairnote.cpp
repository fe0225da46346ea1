#include "masterfolder/repairnote.h"

#include "masterdb/basdb.h"
#include "masterfolder/record.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace masterfolder {

using repairnote::PlannedFile;
using NoteRecord = repairnote::Record;
using repairnote::Repair;
using repairnote::Why;

namespace {

// The note's words for the reasons' codes.
const std::pair<Why, const char*> kWhyWords[] = {{Why::Missing, "missing"}, {Why::Damaged, "damaged"}, {Why::Replaced, "replaced"}};

QJsonArray recordsJson(const std::vector<NoteRecord>& records)
{
    QJsonArray out;
    for (const NoteRecord& r : records) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), r.name);
        o.insert(QStringLiteral("size"), static_cast<double>(r.size));
        o.insert(QStringLiteral("sha256"), QString::fromLatin1(r.sha256.toHex()));
        out.append(o);
    }
    return out;
}

// The records of `value` whose names are all among `allowed`, each once; none when any is not.
std::optional<std::vector<NoteRecord>> recordsOf(const QJsonValue& value, const QStringList& allowed)
{
    if (!value.isArray())
        return std::nullopt;
    static const QRegularExpression hex(QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    std::vector<NoteRecord> out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        const QJsonValue name = o.value(QStringLiteral("name"));
        const QJsonValue size = o.value(QStringLiteral("size"));
        const QJsonValue digest = o.value(QStringLiteral("sha256"));
        if (!name.isString() || !size.isDouble() || !digest.isString())
            return std::nullopt;
        const double bytes = size.toDouble();
        if (!(bytes >= 0 && bytes <= static_cast<double>(record::kMaxRecordedSize)) || bytes != std::floor(bytes))
            return std::nullopt;
        if (!allowed.contains(name.toString()) || repairnote::RecordNamed(out, name.toString()) || !hex.match(digest.toString()).hasMatch())
            return std::nullopt;
        out.push_back(NoteRecord{name.toString(), static_cast<qint64>(bytes), QByteArray::fromHex(digest.toString().toLatin1())});
    }
    return out;
}


} // namespace

QByteArray repairnote::Bytes(const Repair& r)
{
    QJsonArray files;
    for (const PlannedFile& p : r.files) {
        QJsonObject o;
        o.insert(QStringLiteral("name"), p.name);
        for (const auto& [why, word] : kWhyWords)
            if (why == p.why)
                o.insert(QStringLiteral("why"), QLatin1String(word));
        o.insert(QStringLiteral("keptAs"), p.keptAs);
        o.insert(QStringLiteral("done"), p.done);
        o.insert(QStringLiteral("found"), recordsJson(p.found));
        o.insert(QStringLiteral("kept"), recordsJson(p.kept));
        files.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("form"), QLatin1String(kForm));
    root.insert(QStringLiteral("first"), r.first);
    root.insert(QStringLiteral("files"), files);
    return QJsonDocument(root).toJson();
}

std::optional<Repair> repairnote::Parse(const QByteArray& bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("form")).toString() != QLatin1String(kForm) || !root.value(QStringLiteral("first")).isBool()
        || !root.value(QStringLiteral("files")).isArray())
        return std::nullopt;
    // The JSON form is decoded into the repair as it stands; the rules are Holds's, one for
    // every form. It knew repairs only, and never the reason of a putting back.
    Repair r;
    r.first = root.value(QStringLiteral("first")).toBool();
    for (const QJsonValue& v : root.value(QStringLiteral("files")).toArray()) {
        if (!v.isObject())
            return std::nullopt;
        const QJsonObject o = v.toObject();
        PlannedFile p;
        const QJsonValue name = o.value(QStringLiteral("name"));
        const QJsonValue keptAs = o.value(QStringLiteral("keptAs"));
        const QJsonValue done = o.value(QStringLiteral("done"));
        if (!name.isString() || !keptAs.isString() || !done.isBool())
            return std::nullopt;
        p.name = name.toString();
        p.keptAs = keptAs.toString();
        p.done = done.toBool();
        bool known = false;
        for (const auto& [why, word] : kWhyWords) {
            if (o.value(QStringLiteral("why")) == QJsonValue(QLatin1String(word))) {
                p.why = why;
                known = true;
            }
        }
        if (!known)
            return std::nullopt;
        // Every name the records may carry, so that the decoding refuses no more than the rules.
        QStringList names;
        for (const QString& e : repairnote::DatabaseEndings())
            names << p.name + e << p.keptAs + e;
        const std::optional<std::vector<NoteRecord>> found = recordsOf(o.value(QStringLiteral("found")), names);
        const std::optional<std::vector<NoteRecord>> kept = recordsOf(o.value(QStringLiteral("kept")), names);
        if (!found || !kept)
            return std::nullopt;
        p.found = *found;
        p.kept = *kept;
        r.files.push_back(p);
    }
    if (!repairnote::Holds(r))
        return std::nullopt;
    return r;
}

namespace {

// Whether the records of one list are each named among `allowed`, once, with a size the note
// may record and a digest of SHA-256's length.
bool recordsHold(const std::vector<NoteRecord>& records, const QStringList& allowed)
{
    for (size_t i = 0; i < records.size(); ++i) {
        const NoteRecord& r = records[i];
        if (!allowed.contains(r.name) || r.size < 0 || r.size > record::kMaxRecordedSize || r.sha256.size() != 32)
            return false;
        for (size_t j = 0; j < i; ++j)
            if (records[j].name == r.name)
                return false;
    }
    return true;
}

// The rules of one database of the record.
bool plannedFileHolds(const Repair& r, const PlannedFile& p)
{
    // Only the master databases; a putting back names the reason of the engineer's action or a
    // missing file, a repair never that reason; the menu's restore leaves dbAncKensaku.
    if (!basDB::MasterDBFiles().contains(p.name))
        return false;
    if (r.action == repairnote::Action::Repair ? p.why == Why::Reset : p.why != Why::Reset && p.why != Why::Missing)
        return false;
    if (r.action == repairnote::Action::Restore && p.name == basDB::kKensakuFile)
        return false;
    // Only a name of the forms basDB::FreeKeptName gives: a NUL, a '/' or other characters
    // would move the file to a name the notice cannot tell.
    if (!p.keptAs.isEmpty() && !basDB::IsKeptNameOf(p.keptAs, p.name))
        return false;
    QStringList foundNames;
    QStringList keptNames;
    for (const QString& e : repairnote::DatabaseEndings()) {
        if (e.isEmpty() && p.journalsOnly())
            continue;
        foundNames << p.name + e;
        if (!p.keptAs.isEmpty())
            keptNames << p.keptAs + e;
    }
    if (!recordsHold(p.found, foundNames) || !recordsHold(p.kept, keptNames))
        return false;
    // The database itself recorded unless it was missing; something found to keep; a kept
    // copy only of a file found.
    if (!p.journalsOnly() && !repairnote::RecordNamed(p.found, p.name))
        return false;
    if (!p.keptAs.isEmpty() && p.found.empty())
        return false;
    for (const NoteRecord& k : p.kept)
        if (!repairnote::RecordNamed(p.found, p.name + k.name.mid(p.keptAs.size())))
            return false;
    // A file found with bytes is kept before its default is put there: a note that would put
    // the default over it without a kept name is none of this program's.
    for (const NoteRecord& f : p.found)
        if (f.size > 0 && p.keptAs.isEmpty())
            return false;
    // A first start finds no database and keeps nothing: at most an empty journal.
    if (r.first) {
        if (p.why != Why::Missing || !p.keptAs.isEmpty())
            return false;
        for (const NoteRecord& f : p.found)
            if (f.size != 0)
                return false;
    }
    return true;
}

} // namespace

bool repairnote::Holds(const Repair& r)
{
    const QStringList databases = basDB::MasterDBFiles();
    if (r.files.empty() || (r.first && (r.action != Action::Repair || r.files.size() != static_cast<size_t>(databases.size()))))
        return false;
    for (size_t i = 0; i < r.files.size(); ++i) {
        if (!plannedFileHolds(r, r.files[i]))
            return false;
        for (size_t j = 0; j < i; ++j)
            if (r.files[j].name == r.files[i].name)
                return false;
    }
    // A sound file is replaced only because dbTMST was missing: that repair names dbTMST missing.
    bool replaces = false;
    bool tmstMissing = false;
    for (const PlannedFile& p : r.files) {
        replaces = replaces || p.why == Why::Replaced;
        tmstMissing = tmstMissing || (p.name == basDB::kTmstFile && p.why == Why::Missing);
    }
    return !replaces || tmstMissing;
}

QStringList repairnote::DatabaseEndings() { return QStringList{QString()} + basDB::JournalSuffixes(); }

const NoteRecord* repairnote::RecordNamed(const std::vector<NoteRecord>& records, const QString& name)
{
    for (const NoteRecord& r : records)
        if (r.name == name)
            return &r;
    return nullptr;
}

} // namespace masterfolder
