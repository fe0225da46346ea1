#pragma once
// Helpers shared by the platform tests.
#include "testsupport.h"

namespace platformtest {

// The generated fixtures of the platform tests: fixture("x.bin") reads "platform/x.bin".
inline const testsupport::FixtureFolder fixture("platform");

} // namespace platformtest
