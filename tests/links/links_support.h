#pragma once
// Helpers of the link tests.
#include <QString>

namespace linkstest {

// The path of a generated file below the fixture folder of these tests.
inline QString fixturePath(const QString& name) { return QStringLiteral(TELVOR_FIXTURE_DIR "/links/") + name; }

} // namespace linkstest
