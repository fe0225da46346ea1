#include "model/sectionstate.h"

namespace {

[[noreturn]] void outside(const char* source)
{
    vb::raise(vb::ErrSubscript, QString::fromLatin1(source));
}

} // namespace

double& NorimenRange::Jyogai(int k)
{
    switch (k) {
    case 0: return JyogaiTop;
    case 1: return JyogaiBottom;
    case 2: return YuukouNorinaga;
    default: outside("Jyogai");
    }
}

double NorimenRange::Jyogai(int k) const
{
    return const_cast<NorimenRange&>(*this).Jyogai(k);
}

double& AutoRange::value(int index)
{
    switch (index) {
    case 0: return Start;
    case 1: return End;
    case 2: return Pitch;
    default: outside("AutoRange");
    }
}

double AutoRange::value(int index) const
{
    return const_cast<AutoRange&>(*this).value(index);
}
