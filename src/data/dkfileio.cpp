/*
 * Keeps DkFileIO to one living object through a count that the constructor raises and the
 * destructor lowers.
 */
#include "data/dkfileio.h"

namespace {
int g_dkFileIOInstances = 0;
}

DkFileIO& DkFileIO::instance()
{
    static DkFileIO io;
    return io;
}

DkFileIO::DkFileIO()
{
    if (g_dkFileIOInstances > 0)
        vb::raise(vb::ErrSecondInstance, QStringLiteral("DkFileIO"));
    ++g_dkFileIOInstances;
}

DkFileIO::~DkFileIO()
{
    --g_dkFileIOInstances;
}
