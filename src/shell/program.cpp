#include "shell/program.h"

namespace shell {

Design& programDesign()
{
    static Design design;
    return design;
}

} // namespace shell
