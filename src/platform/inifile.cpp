#include "platform/inifile.h"
#include "platform/boundedfile.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <climits>
#include <mutex>

namespace ini {
namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\v' || u == u'\f';
}

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The default of a read as the system hands it back: without its trailing spaces.
QString withoutTrailingSpaces(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.left(e);
}

// Trims ASCII blanks only: a full-width space belongs to the text.
QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

QChar asciiLower(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? QChar(u + (u'a' - u'A')) : c;
}

bool sameName(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a.at(i)) != asciiLower(b.at(i)))
            return false;
    return true;
}

// The value text of a key line's bytes: after the first "=", blanks trimmed, and a pair
// of enclosing quotes removed.
QString valueOf(const QByteArray& content)
{
    const qsizetype eq = content.indexOf('=');
    QString v = trimBlanks(cp932::toUnicode(content.mid(eq + 1)));
    if (v.size() >= 2) {
        const QChar q = v.front();
        if ((q == u'"' || q == u'\'') && v.back() == q)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

// Blanks, an optional sign and decimal digits; false when no digit follows.
bool leadingInt(const QString& text, int* result)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    long long v = 0;
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
        if (v <= static_cast<long long>(INT_MAX) + 1)
            v = v * 10 + (text.at(i).unicode() - u'0');
        ++i;
    }
    if (i == firstDigit)
        return false;
    if (negative)
        v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    *result = static_cast<int>(v);
    return true;
}

bool hasLineBreakOrNul(const QString& s)
{
    for (QChar c : s)
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            return true;
    return false;
}

bool validSection(const QString& section)
{
    const QString t = trimBlanks(section);
    return !t.isEmpty() && !hasLineBreakOrNul(section) && !section.contains(u']');
}

bool validKey(const QString& key)
{
    const QString t = trimBlanks(key);
    return !t.isEmpty() && !hasLineBreakOrNul(key) && !key.contains(u'=') && !t.startsWith(u'[')
        && !t.startsWith(u';');
}

const QByteArray kCrLf("\r\n");

// A settings file too large to be one, or one that is no regular file, is told once a run: the
// free functions read it again at every key, and each read refuses it the same way.
void tellRefused(const QString& path, const QString& message)
{
    static std::mutex guard;
    static QSet<QString> told;
    {
        const std::lock_guard<std::mutex> lock(guard);
        const QString key = QFileInfo(path).absoluteFilePath();
        if (told.contains(key))
            return;
        told.insert(key);
    }
    msg::MsgBox(message + QLatin1Char('\r')
                    + QStringLiteral("このファイルの設定は使われず、書き換えられません。"),
                msg::vbOKOnly + msg::vbExclamation);
}

} // namespace

IniFile::IniFile(const QString& path)
{
    load(path);
}

IniFile::Line IniFile::parseLine(QByteArray content, QByteArray eol)
{
    Line line;
    line.content = std::move(content);
    line.eol = std::move(eol);
    // Decoded before looking for "[", "]" and "=": a trail byte of a double-byte character
    // may be "[" or "]" ("=" cannot be one, so byte offsets of "=" are safe).
    const QString text = trimBlanks(cp932::toUnicode(line.content));
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimBlanks(text.mid(1, close - 1));
        }
        return line;
    }
    if (text.startsWith(u';'))
        return line;
    const qsizetype eq = text.indexOf(u'=');
    if (eq >= 0) {
        line.kind = Kind::Key;
        line.name = trimBlanks(text.left(eq));
    }
    return line;
}

bool IniFile::load(const QString& path)
{
    path_ = path;
    lines_.clear();
    modified_ = false;
    exists_ = false;
    unreadable_ = false;
    QFileInfo fi(path);
    if (!fi.exists())
        return false;
    QByteArray all;
    const boundedfile::Read read = boundedfile::read(path, kMaxIniFileBytes, &all);
    if (read != boundedfile::Read::Ok) {
        unreadable_ = true;
        if (read == boundedfile::Read::TooLarge)
            tellRefused(path, boundedfile::tooLargeMessage(path, kMaxIniFileBytes));
        else if (read == boundedfile::Read::NotAFile)
            tellRefused(path, boundedfile::notAFileMessage(path));
        return false;
    }
    setBytes(all);
    exists_ = true;
    modified_ = false;
    return true;
}

void IniFile::setBytes(const QByteArray& bytes)
{
    // A line ends at CR LF, at LF or at a CR alone, as the system's reader takes them; each
    // line keeps its own end, so that a write changes no other byte of the file.
    lines_.clear();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        if (end == n) {
            lines_.push_back(parseLine(bytes.mid(start), {}));
            break;
        }
        const qsizetype eolSize = (bytes.at(end) == '\r' && end + 1 < n && bytes.at(end + 1) == '\n') ? 2 : 1;
        lines_.push_back(parseLine(bytes.mid(start, end - start), bytes.mid(end, eolSize)));
        start = end + eolSize;
    }
    modified_ = true;
}

QByteArray IniFile::bytes() const
{
    QByteArray out;
    for (const Line& l : lines_) {
        out += l.content;
        out += l.eol;
    }
    return out;
}

qsizetype IniFile::findKey(const QString& section, const QString& key) const
{
    const QString s = trimBlanks(section);
    const QString k = trimBlanks(key);
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Section)
            inSection = sameName(l.name, s);
        else if (inSection && l.kind == Kind::Key && sameName(l.name, k))
            return static_cast<qsizetype>(i);
    }
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const qsizetype i = findKey(section, key);
    return i < 0 ? withoutTrailingSpaces(defaultValue) : valueOf(lines_[static_cast<size_t>(i)].content);
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    const qsizetype i = findKey(section, key);
    int v = 0;
    if (i < 0 || !leadingInt(valueOf(lines_[static_cast<size_t>(i)].content), &v))
        return defaultValue;
    return v;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!validSection(section) || !validKey(key) || hasLineBreakOrNul(value))
        return false;
    const QByteArray valueBytes = cp932::fromUnicode(value);
    const qsizetype found = findKey(section, key);
    if (found >= 0) {
        // Keep the key as the file spells it, with its blanks up to the value.
        Line& l = lines_[static_cast<size_t>(found)];
        qsizetype p = l.content.indexOf('=') + 1;
        while (p < l.content.size() && isBlankByte(l.content.at(p)))
            ++p;
        const QByteArray content = l.content.left(p) + valueBytes;
        if (content != l.content) {
            l.content = content;
            modified_ = true;
        }
        return true;
    }

    Line added = parseLine(cp932::fromUnicode(trimBlanks(key)) + '=' + valueBytes, kCrLf);
    const QString s = trimBlanks(section);
    // After the last line of the first section of that name that is not blank, so that
    // blank lines before the next section stay between the sections.
    qsizetype insertAfter = -1;
    bool inSection = false;
    bool seen = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Section) {
            if (seen)
                break;
            inSection = sameName(l.name, s);
            seen = inSection;
        }
        if (inSection && !trimBlanks(cp932::toUnicode(l.content)).isEmpty())
            insertAfter = static_cast<qsizetype>(i);
    }
    std::vector<Line> newLines;
    if (insertAfter < 0) {
        newLines.push_back(parseLine(QByteArray("[") + cp932::fromUnicode(s) + ']', kCrLf));
        insertAfter = static_cast<qsizetype>(lines_.size()) - 1;
    }
    newLines.push_back(std::move(added));
    if (insertAfter >= 0 && lines_[static_cast<size_t>(insertAfter)].eol.isEmpty())
        lines_[static_cast<size_t>(insertAfter)].eol = kCrLf; // the old last line gets its end
    lines_.insert(lines_.begin() + (insertAfter + 1), newLines.begin(), newLines.end());
    modified_ = true;
    return true;
}

bool IniFile::save()
{
    if (unreadable_ || path_.isEmpty())
        return false;
    if (!modified_)
        return true;
    return save(path_);
}

bool IniFile::save(const QString& path)
{
    if (path.isEmpty())
        return false;
    if (savefile::save(path, bytes()) != savefile::Failure::None)
        return false;
    path_ = path;
    exists_ = true;
    unreadable_ = false;
    modified_ = false;
    return true;
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path)
{
    return IniFile(path).value(section, key, defaultValue);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path)
{
    return IniFile(path).intValue(section, key, defaultValue);
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& path)
{
    IniFile f(path);
    return f.setValue(section, key, value) && f.save();
}

} // namespace ini
