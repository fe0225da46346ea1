#pragma once
// The generated files of the tests of the quantity hand-over: the quantity conditions sent
// and the link files they are read from.
#include "testsupport.h"

#include <QString>

namespace sendtest {

// The generated quantity fixtures: fixture("x.xml") reads "quantity/x.xml".
inline const testsupport::FixtureFolder fixture("quantity");

// The path of a generated link file.
inline QString linksFixture(const char* name) { return QStringLiteral(TELVOR_FIXTURE_DIR "/links/") + QString::fromUtf8(name); }

} // namespace sendtest
