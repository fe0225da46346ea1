// libFuzzer target of the records of an unfinished change of the master folder
// (masterfolder/record.h, masterfolder/repairnote.h, masterfolder/takeoverplan.h), the files a
// start reads before it looks at the working databases: every input goes through the one reader
// of the records, through the reader of the repair's note and through the reader of the
// take-over's plan, each with its invariants (repairnote_fuzz.cpp, takeoverplan_fuzz.cpp; the
// one reader's here: it takes a plan exactly when the plan's reader does, else a note exactly when
// the note's reader does, each the very same record, and nothing larger than its bound). Linked
// with the master folder's layer alone. Built with -DTELVOR_FUZZ=ON by clang (see
// tests/CMakeLists.txt); run with tests/run_fuzz.sh masterrecord.
#include "masterfolder/record.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

int fuzzRepairNote(const uint8_t* data, size_t size);
int fuzzTakeOverPlan(const uint8_t* data, size_t size);

namespace {

void fuzzOneReader(const uint8_t* data, size_t size)
{
    namespace record = masterfolder::record;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const record::Record r = record::Parse(bytes);
    if (r != record::Parse(bytes))
        std::abort();
    if (bytes.size() > record::kMaxRecordBytes) {
        if (!std::holds_alternative<std::monostate>(r))
            std::abort();
        return;
    }
    if (bytes.startsWith(QByteArray(record::kHeader) + '\n')) {
        if (std::holds_alternative<std::monostate>(r))
            return;
        if (record::Parse(record::Bytes(r)) != r)
            std::abort();
        if (const auto* repair = std::get_if<masterfolder::repairnote::Repair>(&r); repair && !masterfolder::repairnote::Holds(*repair))
            std::abort();
        if (const auto* plan = std::get_if<masterfolder::takeoverplan::Plan>(&r);
            plan && (plan->version != 2 || !masterfolder::takeoverplan::Holds(*plan)))
            std::abort();
        return;
    }
    // Written anew by the one writer, a record of an earlier form means the same.
    if (!std::holds_alternative<std::monostate>(r)) {
        const record::Record anew = record::Parse(record::Bytes(r));
        const auto* plan = std::get_if<masterfolder::takeoverplan::Plan>(&r);
        if (!(plan && plan->version == 1) && anew != r)
            std::abort();
    }
    const auto plan = masterfolder::takeoverplan::Parse(bytes);
    const auto note = masterfolder::repairnote::Parse(bytes);
    if (plan) {
        const auto* read = std::get_if<masterfolder::takeoverplan::Plan>(&r);
        if (!read || *read != *plan)
            std::abort();
    } else if (note) {
        const auto* read = std::get_if<masterfolder::repairnote::Repair>(&r);
        if (!read || *read != *note)
            std::abort();
    } else if (!std::holds_alternative<std::monostate>(r)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzOneReader(data, size);
    fuzzRepairNote(data, size);
    fuzzTakeOverPlan(data, size);
    return 0;
}
