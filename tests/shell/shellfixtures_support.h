#pragma once
// The generated fixtures of the program shell's tests.
#include "testsupport.h"

namespace shelltest {

// fixture("x.ini") reads "shell/x.ini".
inline const testsupport::FixtureFolder fixture("shell");

} // namespace shelltest
