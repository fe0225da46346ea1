// libFuzzer target of the project-file reader: every input is written to a file and opened
// as a project on the scripted engines; a design that loads is saved again. Built with
// -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with the generated project
// files as the seed corpus.
#include "fakes/fakeanccalc.h"
#include "fuzzinput.h"
#include "fakes/fakecost.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"

#include <QCoreApplication>
#include <QDir>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzsupport::InputFolder s(QStringLiteral(".tw16"));
    static msg::ScriptedMessages messages;
    if (!s.write(data, size))
        return 0;
    Design d;
    d.AncEngine = std::make_shared<Ostrel16::FakeAncCalc>();
    d.HanEngine = std::make_shared<Pavek16::FakeHanCalc>();
    d.CostEngine = std::make_shared<Ostrel16::FakeGaisanEngine>();
    d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    ResetNewDesign(d);
    projectfile::LoadHooks hooks;
    hooks.showOldVersionNotice = [] {};
    if (projectfile::Load_AncFile(d, s.input, hooks).loaded)
        projectfile::Save_AncFile(d, s.output);
    messages.clear();
    return 0;
}
