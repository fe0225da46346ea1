#pragma once
// The notice after a written file speaks for the lifetime of this object (the test programs
// keep it quiet otherwise); the tests of the notice itself hold one.
#include "platform/outputs.h"

namespace testsupport {

class SpeakingNotices {
public:
    SpeakingNotices() : previous_(outputs::setQuietWhen({})) {}
    ~SpeakingNotices() { outputs::setQuietWhen(std::move(previous_)); }
    SpeakingNotices(const SpeakingNotices&) = delete;
    SpeakingNotices& operator=(const SpeakingNotices&) = delete;

private:
    outputs::QuietWhen previous_;
};

} // namespace testsupport
