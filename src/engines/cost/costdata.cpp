#include "engines/cost/costdata.h"

#include "platform/appfolder.h"
#include "platform/boundedfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace Ostrel16 {

namespace {

QString lineMessage(int line, const QString& text)
{
    return QStringLiteral("%1行目: %2").arg(line).arg(text);
}

QStringList splitFields(const QString& line)
{
    QStringList fields = line.split(QLatin1Char(','));
    for (QString& f : fields)
        f = f.trimmed();
    return fields;
}

} // namespace

CostDataFile CostDataFile::parse(const QString& text)
{
    CostDataFile f;
    f.exists_ = true;
    QString body = text;
    if (body.startsWith(QChar(0xFEFF)))
        body.remove(0, 1);
    const QStringList lines = body.split(QLatin1Char('\n'));
    int fixed = 0; // fixed lines seen: identity, edition, columns
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const int lineNo = n + 1;
        const QStringList fields = splitFields(trimmed);
        if (fixed == 0) {
            ++fixed;
            if (fields.size() != 3 || fields[0] != kCostFileMagic) {
                f.errors_ << lineMessage(lineNo, QStringLiteral("概算工事費データファイルの識別行がありません。"));
                continue;
            }
            f.kind_ = fields[1];
            f.format_ = fields[2];
            if (f.format_ != kCostFileFormat)
                f.errors_ << lineMessage(lineNo, QStringLiteral("ファイル形式 %1 には対応していません。").arg(f.format_));
            continue;
        }
        if (fixed == 1) {
            ++fixed;
            if (fields.size() != 2 || fields[0] != QLatin1String("EDITION") || fields[1].isEmpty())
                f.errors_ << lineMessage(lineNo, QStringLiteral("版の行(EDITION)がありません。"));
            else
                f.edition_ = fields[1];
            continue;
        }
        if (fixed == 2) {
            ++fixed;
            if (fields.join(QLatin1Char(',')) != kCostColumns)
                f.errors_ << lineMessage(lineNo, QStringLiteral("列名の行が %1 ではありません。").arg(kCostColumns));
            continue;
        }
        if (fields.size() != 6) {
            f.errors_ << lineMessage(lineNo, QStringLiteral("項目は6列(コード,名称,規格,単位,値,出典)で記述してください。"));
            continue;
        }
        CostItem item;
        item.code = fields[0];
        item.name = fields[1];
        item.spec = fields[2];
        item.unit = fields[3];
        item.source = fields[5];
        item.line = lineNo;
        if (item.code.isEmpty()) {
            f.errors_ << lineMessage(lineNo, QStringLiteral("コードがありません。"));
            continue;
        }
        if (!fields[4].isEmpty()) {
            bool ok = false;
            const double v = fields[4].toDouble(&ok);
            if (!ok || !(v >= 0.0) || !std::isfinite(v)) {
                f.errors_ << lineMessage(lineNo, QStringLiteral("値 \"%1\" は0以上の数値ではありません。").arg(fields[4]));
                continue;
            }
            item.value = v;
        }
        if (item.source.isEmpty()) {
            f.errors_ << lineMessage(lineNo, QStringLiteral("コード %1 の出典がありません。").arg(item.code));
            continue;
        }
        if (f.items_.contains(item.code)) {
            f.errors_ << lineMessage(lineNo, QStringLiteral("コード %1 が重複しています。").arg(item.code));
            continue;
        }
        f.items_.insert(item.code, item);
    }
    if (fixed < 3)
        f.errors_ << QStringLiteral("識別行・版の行・列名の行がそろっていません。");
    return f;
}

bool CostDataFile::isValid(const QString& expectedKind) const
{
    return exists_ && kind_ == expectedKind && format_ == kCostFileFormat && edition_ == kCostEdition
        && errors_.isEmpty();
}

const CostItem* CostDataFile::item(const QString& code) const
{
    const auto it = items_.constFind(code);
    return it == items_.constEnd() ? nullptr : &it.value();
}

std::optional<double> CostDataFile::value(const QString& code) const
{
    const CostItem* i = item(code);
    return i ? i->value : std::nullopt;
}

CostDataFile CostDataFile::refused(const QString& why)
{
    CostDataFile f;
    f.exists_ = true;
    f.errors_ << why;
    return f;
}

CostDataCache& CostDataCache::instance()
{
    static CostDataCache cache;
    return cache;
}

CostDataFilePtr CostDataCache::file(const QString& path)
{
    static const CostDataFilePtr missing = std::make_shared<const CostDataFile>();
    if (path.isEmpty())
        return missing;
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    if (!info.isFile()) {
        entries_.remove(key);
        return missing;
    }
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const qint64 size = info.size();
    const auto it = entries_.constFind(key);
    if (it != entries_.constEnd() && it->modified == modified && it->size == size)
        return it->file;
    QByteArray bytes;
    const boundedfile::Read read = boundedfile::read(key, kMaxCostFileBytes, &bytes);
    if (read != boundedfile::Read::Ok && read != boundedfile::Read::TooLarge) {
        entries_.remove(key);
        return missing;
    }
    ++parseCount_;
    auto parsed = std::make_shared<const CostDataFile>(
        read == boundedfile::Read::TooLarge ? CostDataFile::refused(boundedfile::tooLargeReason(kMaxCostFileBytes))
                                            : CostDataFile::parse(QString::fromUtf8(bytes)));
    entries_.insert(key, Entry{modified, size, parsed});
    return parsed;
}

void CostDataCache::clear()
{
    entries_.clear();
    parseCount_ = 0;
}

QString costFolder()
{
    return appfolder::appPath() + kCostFolder + QLatin1Char('/');
}

QString costFilePath(const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return costFolder() + name;
}

} // namespace Ostrel16
