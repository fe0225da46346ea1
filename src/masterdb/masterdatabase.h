#pragma once
// The master-database object as every engine knows it: the program folder, the folder of the
// master databases below it, and the Init call. The anchor engine's cost database object
// (Ostrel16::AncDB) is one; the program hands the same object to the reaction-body engine.
#include <QString>

#include <cstdint>

namespace masterdb {

class IMasterDatabase {
public:
    virtual ~IMasterDatabase() = default;
    virtual void SetAppPath(const QString& path) = 0;
    virtual void SetDBFolder(const QString& folder) = 0;
    virtual void Init(int16_t& ready) const = 0;
};

} // namespace masterdb
