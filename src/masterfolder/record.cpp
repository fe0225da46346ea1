/*
 * Turns a repair note or a take-over plan into one text form and back. Writing starts in Bytes,
 * which puts the header and a kind line before the lines of the repair or plan, and ends in a save
 * of the whole text. For reading, ReadFile fetches the bytes, then Parse chooses a reader by the
 * first line: the form's own here, or else those of the earlier plan and note. The readers here
 * gather the words first and accept the record only if its module's Holds agrees, so callers get a
 * complete record or an empty one.
 */
#include "masterfolder/record.h"

#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QList>

namespace masterfolder::record {

namespace {

using repairnote::PlannedFile;
using repairnote::Repair;
using repairnote::Why;
using takeoverplan::Plan;

const QByteArray kRepairKind = "kind repair";
const QByteArray kTakeOverKind = "kind take-over";

const QByteArray kResetKind = "kind reset";
const QByteArray kRestoreKind = "kind restore";

// Used both to write and to read. A reason without a row here would be written without its word,
// and fileOf would then refuse the line.
const std::pair<Why, const char*> kWhyWords[] = {
    {Why::Missing, "missing"}, {Why::Damaged, "damaged"}, {Why::Replaced, "replaced"}, {Why::Reset, "reset"}};

// The kind line of each action of the repair's lines.
const std::pair<repairnote::Action, const QByteArray*> kActionKinds[] = {
    {repairnote::Action::Repair, &kRepairKind}, {repairnote::Action::Reset, &kResetKind}, {repairnote::Action::Restore, &kRestoreKind}};

// ---- writing -----------------------------------------------------------------------------------

QByteArray recordLine(const char* word, const repairnote::Record& r)
{
    // The name goes in unescaped and the reader splits at each space, so it must hold no space:
    // one would make five words, which recordOf refuses.
    return QByteArray(word) + ' ' + r.name.toUtf8() + ' ' + QByteArray::number(r.size) + ' ' + r.sha256.toHex() + '\n';
}

QByteArray repairLines(const Repair& r)
{
    QByteArray out = "first " + QByteArray(r.first ? "1" : "0") + '\n';
    for (const PlannedFile& p : r.files) {
        out += "file " + p.name.toUtf8();
        for (const auto& [why, word] : kWhyWords)
            if (why == p.why)
                out += QByteArray(" ") + word;
        out += p.done ? " 1" : " 0";
        // Left out altogether when empty, so that the line has four words and not a fifth, empty
        // one.
        if (!p.keptAs.isEmpty())
            out += ' ' + p.keptAs.toUtf8();
        out += '\n';
        for (const repairnote::Record& f : p.found)
            out += recordLine("found", f);
        for (const repairnote::Record& k : p.kept)
            out += recordLine("kept", k);
    }
    return out;
}

// The lines of a plan of version 2 after its header.
QByteArray planLines(Plan plan)
{
    // The plan is taken by value, so the caller's record keeps its own version.
    plan.version = 2;
    const QByteArray bytes = takeoverplan::Bytes(plan);
    // Drops the plan's own header line, whose place the form's header and kind line take.
    return bytes.mid(bytes.indexOf('\n') + 1);
}

// ---- reading the form --------------------------------------------------------------------------

// A size and a digest of a record line.
std::optional<repairnote::Record> recordOf(const QList<QByteArray>& words)
{
    if (words.size() != 4)
        return std::nullopt;
    const std::optional<qint64> size = SizeWord(words[2]);
    const std::optional<QByteArray> digest = DigestWord(words[3]);
    if (!size || !digest)
        return std::nullopt;
    return repairnote::Record{QString::fromUtf8(words[1]), *size, *digest};
}

// The file line of a repair: its database, reason, state and kept name.
std::optional<PlannedFile> fileOf(const QList<QByteArray>& words)
{
    if (words.size() != 4 && words.size() != 5)
        return std::nullopt;
    PlannedFile p;
    p.name = QString::fromUtf8(words[1]);
    // Needed because an unmatched word would leave p.why at its initial value, which looks like a
    // real reason.
    bool known = false;
    for (const auto& [why, word] : kWhyWords) {
        if (words[2] == word) {
            p.why = why;
            known = true;
        }
    }
    if (!known || (words[3] != "0" && words[3] != "1"))
        return std::nullopt;
    p.done = words[3] == "1";
    if (words.size() == 5)
        p.keptAs = QString::fromUtf8(words[4]);
    return p;
}

// The repair of the lines after the kind: every line of its words, "first" once before the
// files, each record after its file; then held to the note's rules.
std::optional<Repair> repairOf(const QList<QByteArray>& lines, repairnote::Action action)
{
    Repair r;
    r.action = action;
    bool first = false;
    for (const QByteArray& line : lines) {
        // split gives at least one piece even for an empty line, so words[0] exists; an empty line
        // ends in the refusal below, as does a second "first".
        const QList<QByteArray> words = line.split(' ');
        const QByteArray& word = words[0];
        if (word == "first" && !first && r.files.empty() && words.size() == 2 && (words[1] == "0" || words[1] == "1")) {
            first = true;
            r.first = words[1] == "1";
        } else if (word == "file" && first) {
            std::optional<PlannedFile> p = fileOf(words);
            if (!p)
                return std::nullopt;
            r.files.push_back(std::move(*p));
        } else if ((word == "found" || word == "kept") && !r.files.empty()) {
            std::optional<repairnote::Record> rec = recordOf(words);
            if (!rec)
                return std::nullopt;
            (word == "found" ? r.files.back().found : r.files.back().kept).push_back(std::move(*rec));
        } else {
            return std::nullopt;
        }
    }
    if (!first || !repairnote::Holds(r))
        return std::nullopt;
    return r;
}

// The record of the bytes of the form; none when they are not of it whole.
Record parseForm(const QByteArray& bytes)
{
    // Header, kind and one body line split into four pieces, the last empty. Header and kind alone
    // give three, the fewest that pass.
    QList<QByteArray> lines = bytes.split('\n');
    // Each line ends with a line feed: the last piece is empty.
    if (lines.size() < 3 || !lines.back().isEmpty())
        return {};
    lines.removeLast();
    // A copy, since the next line takes the kind out of the list.
    const QByteArray kind = lines[1];
    lines.remove(0, 2);
    if (kind == kTakeOverKind) {
        // Read into the plan here and held to its rules, as the earlier text is.
        Plan plan;
        // Set by hand, because the form does not carry the plan's own header.
        plan.version = 2;
        if (takeoverplan::ReadLines(lines, &plan, takeoverplan::OtherWords::Refuse) && takeoverplan::Holds(plan))
            return plan;
        return {};
    }
    // Lines that repairOf refuses do not return here; the loop runs out and the empty record
    // follows.
    for (const auto& [action, word] : kActionKinds)
        if (kind == *word)
            if (std::optional<Repair> read = repairOf(lines, action))
                return std::move(*read);
    return {};
}

// The line feed is part of the match, so a first line that merely begins with the header, such as
// one ending in "12", is not of the form.
bool isOfForm(const QByteArray& bytes) { return bytes.startsWith(QByteArray(kHeader) + '\n'); }

} // namespace

std::optional<qint64> SizeWord(const QByteArray& word)
{
    // Fifteen digits stay far inside qint64, so the conversion below cannot overflow. "0" passes,
    // "007" does not.
    if (word.isEmpty() || word.size() > 15 || (word.size() > 1 && word[0] == '0'))
        return std::nullopt;
    // Checked before converting because toLongLong would also accept a sign, as in "-5".
    for (const char c : word)
        if (c < '0' || c > '9')
            return std::nullopt;
    const qint64 size = word.toLongLong();
    if (size > kMaxRecordedSize)
        return std::nullopt;
    return size;
}

std::optional<QByteArray> DigestWord(const QByteArray& word)
{
    if (word.size() != 64)
        return std::nullopt;
    // fromHex skips characters that are not hexadecimal, so without this check a bad word would
    // give a shorter digest instead of a refusal.
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    return QByteArray::fromHex(word);
}

Record Parse(const QByteArray& bytes)
{
    if (bytes.size() > kMaxRecordBytes)
        return {};
    // Once the header matches, the earlier readers are not tried: a broken record of this form
    // gives none.
    if (isOfForm(bytes))
        return parseForm(bytes);
    // The earlier forms, each with the meaning it has always had.
    if (std::optional<takeoverplan::Plan> plan = takeoverplan::Parse(bytes))
        return std::move(*plan);
    if (std::optional<repairnote::Repair> repair = repairnote::Parse(bytes))
        return std::move(*repair);
    return {};
}

QByteArray Bytes(const Record& record)
{
    const QByteArray header = QByteArray(kHeader) + '\n';
    if (const Repair* r = std::get_if<Repair>(&record))
        for (const auto& [action, word] : kActionKinds)
            if (action == r->action)
                return header + *word + '\n' + repairLines(*r);
    if (const Plan* p = std::get_if<Plan>(&record))
        return header + kTakeOverKind + '\n' + planLines(*p);
    return {};
}

bool Write(const QString& path, const Record& record, QByteArray* written, QString* why)
{
    const QByteArray bytes = Bytes(record);
    if (savefile::save(path, bytes, why) != savefile::Failure::None)
        return false;
    // Set only after the save succeeded, so on failure the caller still has the bytes it held
    // before.
    if (written)
        *written = bytes;
    return true;
}

Read ReadFile(const QString& path, QByteArray* bytes)
{
    // Whatever is neither Ok nor Missing becomes Unreadable, so callers cannot tell those causes
    // apart.
    switch (boundedfile::read(path, kMaxRecordBytes, bytes)) {
    case boundedfile::Read::Ok: return Read::Ok;
    case boundedfile::Read::Missing: return Read::Missing;
    default: return Read::Unreadable;
    }
}

} // namespace masterfolder::record
