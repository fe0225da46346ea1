// libFuzzer target of the project-file reader: every input is written to a file and opened
// as a project on the scripted engines; a design that loads is saved again. Built with
// -DTELVOR_FUZZ=ON by clang (see tests/CMakeLists.txt); run with the generated project
// files as the seed corpus.
#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Session {
    QTemporaryDir dir;
    QString input = dir.filePath(QStringLiteral("input.tw16"));
    QString output = dir.filePath(QStringLiteral("output.tw16"));
    msg::ScriptedMessages messages;
};

Session& session()
{
    static Session s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Session& s = session();
    {
        QFile f(s.input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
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
    s.messages.clear();
    return 0;
}
