#pragma once
// Helpers of the CAD import's tests.
#include <QString>

namespace cadtest {

// The path of a generated drawing below the fixture folder of these tests.
inline QString fixturePath(const char* name)
{
    return QStringLiteral(TELVOR_FIXTURE_DIR "/bridge_cad/") + QString::fromUtf8(name);
}

} // namespace cadtest
