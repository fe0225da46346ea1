#include "shell/program.h"

namespace shell {

Design& programDesign()
{
    static Design design;
    return design;
}

ProgramState& programState()
{
    static ProgramState state;
    return state;
}

} // namespace shell
