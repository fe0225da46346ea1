// libFuzzer target of the records of an unfinished change of the master folder
// (masterfolder/repairnote.h, masterfolder/takeoverplan.h), the files a start reads before it
// looks at the working databases: every input goes through the reader of the repair's note and
// through the reader of the take-over's plan, each with its invariants (repairnote_fuzz.cpp,
// takeoverplan_fuzz.cpp). Linked with the master folder's layer alone. Built with
// -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with tests/run_fuzz.sh masterrecord.
#include <cstddef>
#include <cstdint>

int fuzzRepairNote(const uint8_t* data, size_t size);
int fuzzTakeOverPlan(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzRepairNote(data, size);
    fuzzTakeOverPlan(data, size);
    return 0;
}
