#include "engines/cost/costfileedit.h"

#include "engines/cost/costdata.h"
#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace Ostrel16 {

namespace {

const QString kNotCostFile = QStringLiteral("概算工事費のデータファイルではありません。");

bool holdable(const QString& field)
{
    return !field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'));
}

} // namespace

bool CostFileText::load(const QString& path, QString& error)
{
    QFile f(path);
    if (!f.exists()) {
        error = QStringLiteral("ファイルが見つかりません。") + QLatin1Char('\r') + path;
        return false;
    }
    QByteArray bytes;
    switch (boundedfile::read(path, kMaxCostFileBytes, &bytes)) {
    case boundedfile::Read::Ok:
        return parse(bytes, error);
    case boundedfile::Read::TooLarge:
        error = boundedfile::tooLargeMessage(path, kMaxCostFileBytes);
        return false;
    case boundedfile::Read::NotAFile:
        error = boundedfile::notAFileMessage(path);
        return false;
    case boundedfile::Read::Missing:
    case boundedfile::Read::Damaged:
        break;
    }
    error = QStringLiteral("ファイルを開けません。") + QLatin1Char('\r') + path;
    return false;
}

bool CostFileText::parse(const QByteArray& input, QString& error)
{
    lines_.clear();
    ends_.clear();
    items_.clear();
    kind_.clear();
    edition_.clear();
    editionLine_ = -1;
    QByteArray bytes = input;
    bom_ = bytes.startsWith("\xEF\xBB\xBF");
    if (bom_)
        bytes.remove(0, 3);
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0) {
            lines_.append(bytes.mid(start));
            ends_.append(QByteArray());
            break;
        }
        QByteArray line = bytes.mid(start, nl - start);
        QByteArray end("\n");
        if (line.endsWith('\r')) {
            line.chop(1);
            end = "\r\n";
        }
        lines_.append(line);
        ends_.append(end);
        start = nl + 1;
    }

    int fixed = 0; // identity, edition, column names
    for (int i = 0; i < lines_.size(); ++i) {
        const QString text = QString::fromUtf8(lines_[i]).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        QStringList fields = text.split(QLatin1Char(','));
        for (QString& f : fields)
            f = f.trimmed();
        if (fixed == 0) {
            if (fields.size() < 3 || fields[0] != kCostFileMagic) {
                error = kNotCostFile;
                return false;
            }
            kind_ = fields[1];
            ++fixed;
        } else if (fixed == 1) {
            if (fields.size() < 2 || fields[0] != QLatin1String("EDITION")) {
                error = kNotCostFile;
                return false;
            }
            edition_ = fields[1];
            editionLine_ = i;
            ++fixed;
        } else if (fixed == 2) {
            ++fixed;
        } else {
            if (fields.size() != 6) {
                error = QStringLiteral("%1行目の形式が正しくありません。").arg(i + 1);
                return false;
            }
            items_.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], i});
        }
    }
    if (fixed < 3) {
        error = kNotCostFile;
        return false;
    }
    return true;
}

const CostFileText::Item* CostFileText::item(const QString& code) const
{
    for (const Item& it : items_)
        if (it.code == code)
            return &it;
    return nullptr;
}

void CostFileText::rebuildLine(const Item& it)
{
    lines_[it.line] = QStringList{it.code, it.name, it.spec, it.unit, it.value, it.source}.join(QLatin1Char(',')).toUtf8();
}

bool CostFileText::set(const QString& code, const QString& value, const QString& source)
{
    const QString v = value.trimmed();
    const QString s = source.trimmed();
    if (!holdable(v) || !holdable(s))
        return false;
    for (Item& it : items_) {
        if (it.code != code)
            continue;
        if (it.value == v && it.source == s)
            return true;
        it.value = v;
        it.source = s;
        rebuildLine(it);
        return true;
    }
    return false;
}

void CostFileText::setEdition(const QString& edition)
{
    edition_ = edition;
    if (editionLine_ >= 0)
        lines_[editionLine_] = QStringLiteral("EDITION,%1").arg(edition).toUtf8();
}

QByteArray CostFileText::bytes() const
{
    QByteArray out;
    if (bom_)
        out += "\xEF\xBB\xBF";
    for (int i = 0; i < lines_.size(); ++i)
        out += lines_[i] + ends_[i];
    return out;
}

bool CostFileText::save(const QString& path, QString& error) const
{
    // The reason (a full disk, a file-size limit, no permission) on a line of its own.
    QString reason;
    if (savefile::save(path, bytes(), &reason) != savefile::Failure::None) {
        error = QStringLiteral("ファイルを書き込めません。") + QLatin1Char('\r') + path + QLatin1Char('\r') + reason;
        return false;
    }
    CostDataCache::instance().clear();
    return true;
}

bool ItemGroup::contains(const QString& code) const
{
    for (const QString& e : excluded)
        if (code.startsWith(e))
            return false;
    if (prefixes.isEmpty())
        return true;
    for (const QString& p : prefixes)
        if (code.startsWith(p))
            return true;
    return false;
}

bool convertCostFile(const QString& source, const QString& templatePath, const QString& target,
                     ConversionReport& report, QString& error)
{
    report = ConversionReport{};
    CostFileText old;
    if (!old.load(source, error))
        return false;
    if (old.kind() != kKindUnitPrice && old.kind() != kKindProductivity) {
        error = kNotCostFile;
        return false;
    }
    if (old.edition() == kCostEdition) {
        error = QStringLiteral("このファイルは%1年度版です。変換の必要はありません。").arg(kCostEdition);
        return false;
    }
    CostFileText current;
    if (!current.load(templatePath, error))
        return false;
    if (current.kind() != old.kind() || current.edition() != kCostEdition) {
        error = QStringLiteral("変換先の書式のファイルが正しくありません。") + QLatin1Char('\r') + templatePath;
        return false;
    }
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath()) {
        error = QStringLiteral("変換元と同じファイルには書き込めません。");
        return false;
    }
    for (const CostFileText::Item& it : current.items()) {
        const CostFileText::Item* from = old.item(it.code);
        if (from && !from->value.isEmpty()) {
            current.set(it.code, from->value, from->source);
            ++report.taken;
        } else {
            ++report.kept;
        }
    }
    report.kind = current.kind();
    return current.save(target, error);
}

} // namespace Ostrel16
