#include "masterfolder/record.h"

#include "platform/boundedfile.h"

namespace masterfolder::record {

Record Parse(const QByteArray& bytes)
{
    if (bytes.size() > kMaxRecordBytes)
        return {};
    if (std::optional<takeoverplan::Plan> plan = takeoverplan::Parse(bytes))
        return std::move(*plan);
    if (std::optional<repairnote::Repair> repair = repairnote::Parse(bytes))
        return std::move(*repair);
    return {};
}

Read ReadFile(const QString& path, QByteArray* bytes)
{
    switch (boundedfile::read(path, kMaxRecordBytes, bytes)) {
    case boundedfile::Read::Ok: return Read::Ok;
    case boundedfile::Read::Missing: return Read::Missing;
    default: return Read::Unreadable;
    }
}

} // namespace masterfolder::record
