#pragma once
// The fuzz targets hand each input to the reader under test as a file: a folder of the target's
// own, the input file every run overwrites and an output file beside it for what is saved back.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzzsupport {

struct InputFolder {
    // `suffix` is the file kind the reader expects, with its dot (".ini").
    explicit InputFolder(const QString& suffix)
        : input(dir.filePath(QStringLiteral("input") + suffix)), output(dir.filePath(QStringLiteral("output") + suffix))
    {
    }

    // The input file holds exactly these bytes afterwards; false when it cannot be written.
    bool write(const uint8_t* data, size_t size) const
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const auto n = static_cast<qint64>(size);
        return f.write(reinterpret_cast<const char*>(data), n) == n;
    }

    QTemporaryDir dir;
    const QString input;
    const QString output;
};

} // namespace fuzzsupport
