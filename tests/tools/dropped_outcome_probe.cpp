// Compiled by the ctest `warnings_are_errors` only (the target is never built otherwise): an
// output's outcome dropped without a look must stop the build of the project's code, not pass
// as a warning.
#include "platform/outputs.h"

namespace {
outputs::Outcome writeSomething() { return outputs::Outcome::Failed; }
} // namespace

void dropsTheOutcome()
{
    writeSomething();
}
