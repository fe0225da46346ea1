// libFuzzer target of the plan of a take-over of older master data (shell/takeoverplan.h), the
// file a start reads to finish a take-over a killed program left: every input is parsed twice (the
// same answer each time); a plan accepted starts with the header line, holds a line of its state's
// word, knows only the four master databases and, in commit or rollback, each of the four; written
// again by the program's writer it parses back to the same plan. The input also gives the values
// of a plan the writer writes (its state, then which of the four files it knows and whether each
// was there): that plan parses back to them, unless it is a commit or rollback that lacks a file,
// which is refused. Built with -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with
// tests/run_fuzz.sh takeoverplan.
#include "masterdb/basdb.h"
#include "shell/takeoverplan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using shell::takeoverplan::Plan;
using shell::takeoverplan::PlanState;

QByteArray planStateWord(PlanState s)
{
    switch (s) {
    case PlanState::Staging: return "staging";
    case PlanState::Commit: return "commit";
    case PlanState::Rollback: return "rollback";
    case PlanState::Done: return "done";
    }
    return {};
}

bool namesEveryFile(const Plan& plan) { return plan.existed.size() == 4; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<Plan> plan = shell::takeoverplan::Parse(bytes);
    if (shell::takeoverplan::Parse(bytes) != plan)
        std::abort(); // the same bytes, the same answer
    const QStringList databases = basDB::MasterDBFiles();
    if (plan) {
        const QList<QByteArray> lines = bytes.split('\n');
        if (lines.front() != QByteArray(shell::takeoverplan::kHeader))
            std::abort(); // a plan starts with its header line
        if (!lines.contains("state " + planStateWord(plan->state)))
            std::abort(); // its state is one it states
        for (const auto& entry : plan->existed)
            if (!databases.contains(entry.first))
                std::abort(); // only the master databases
        if ((plan->state == PlanState::Commit || plan->state == PlanState::Rollback) && !namesEveryFile(*plan))
            std::abort(); // a commit or a rollback knows each of the four files
        if (shell::takeoverplan::Parse(shell::takeoverplan::Bytes(*plan)) != plan)
            std::abort(); // written again, it reads back the same
    }
    // A plan the program writes, from the first two bytes: the state, then for each file whether
    // the plan knows it and whether it was there.
    if (size >= 2) {
        Plan written;
        written.state = static_cast<PlanState>(data[0] % 4);
        for (int i = 0; i < 4; ++i)
            if (data[1] & (1 << i))
                written.existed[databases[i]] = (data[1] & (0x10 << i)) != 0;
        const std::optional<Plan> back = shell::takeoverplan::Parse(shell::takeoverplan::Bytes(written));
        const bool whole = (written.state != PlanState::Commit && written.state != PlanState::Rollback) || namesEveryFile(written);
        if (whole ? back != written : back.has_value())
            std::abort(); // it reads back to its values, or is refused as a plan of a lacking set
    }
    return 0;
}
