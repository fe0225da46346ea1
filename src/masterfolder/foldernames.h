#pragma once
// Every name the program keeps in the master folder TelvorData/AncDB00/ besides the four
// databases, in one place (docs/master-folder.md, "The folder's own names", says the same to the
// engineer). The layer's files take their names from here.
//
//   the record of an unfinished change (masterfolder/record.h): a repair, a reset or a restore
//     kRecord                          ".telvor-rebuild"
//     kRecord + kRefusedInfix + <UTC>  a record the start did not go by, set aside whole
//     kUntoldPrefix + <set-aside name> the mark of a set-aside record still to be told
//     kSetAsideFolder                  older set-aside records that may be the engineer's
//   the take-over's stage: kStage/ with kStagePlan (its record) and "<database>.before"
//     (takeoverplan::kKeptSuffix, the working files it keeps there) and the copies it makes, made
//     first in its folder of copies "copying-<16 hexadecimal digits>" (takeoverplan::kCopiesPrefix)
//     that the plan names before it is made
//   the kept copies "<database>.damaged-<number>-<UTC>Z" and "<database>.replaced-<number>-<UTC>Z"
//     (basDB's kept names), numbered from the count kKeptCount
//   the locks of the program folder (platform/appfolder.h: kFillLockName, kNoticeLockName)
namespace masterfolder::names {

inline constexpr char kRecord[] = ".telvor-rebuild";
inline constexpr char kRefusedInfix[] = ".refused-";
inline constexpr char kUntoldPrefix[] = ".telvor-untold-";
inline constexpr char kSetAsideFolder[] = ".telvor-set-aside";
inline constexpr char kStage[] = ".takeover";
inline constexpr char kStagePlan[] = "plan";
inline constexpr char kKeptCount[] = ".telvor-kept-count";

} // namespace masterfolder::names
