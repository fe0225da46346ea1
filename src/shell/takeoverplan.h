#pragma once
// The plan of a take-over of older master data (TelvorData/AncDB00/.takeover/plan, text): the
// state the take-over reached and, from the commit on, which of the four working files were there
// (shell/mastertakeover.h). Its bytes are made and parsed here; the file, its path and its bounded
// read belong to the take-over and the start.
//
//   TELVOR take-over 1
//   state staging|commit|rollback|done
//   existed <file> 0|1        (one line each of the four master databases, from the commit on)
#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace shell::takeoverplan {

enum class PlanState { Staging, Commit, Rollback, Done };

struct Plan {
    PlanState state = PlanState::Staging;
    std::map<QString, bool> existed; // whether each working file was there at the commit
    friend bool operator==(const Plan&, const Plan&) = default;
};

// The first line of every plan.
inline constexpr char kHeader[] = "TELVOR take-over 1";

// The plan's bytes.
QByteArray Bytes(const Plan& plan);

// The plan of the bytes; none when they are no plan of this kind: no header line, no state or a
// state of another word, or a commit or rollback that does not name each of the four files.
// Lines of other words, and "existed" lines of other files, are passed over.
std::optional<Plan> Parse(const QByteArray& bytes);

} // namespace shell::takeoverplan
