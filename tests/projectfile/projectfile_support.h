#pragma once
// Helpers of the project-file tests: designs wired to the scripted engines, the bytes the
// writer gives for a design, the generated fixtures and their description.
#include "engines/cost/gaisanengine.h"
#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "fakes/fakehancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "projectfile/projectitems.h"

#include <testsupport.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

namespace pftest {

// The buttons and icon of the warnings that a refused read or save shows.
inline const int kWarning = msg::vbOKOnly + msg::vbExclamation;

// A design reset as the program resets a new one, on the scripted engines.
struct EngineDesign {
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Pavek16::FakeHanCalc> han = std::make_shared<Pavek16::FakeHanCalc>();
    std::shared_ptr<Ostrel16::FakeGaisanEngine> cost = std::make_shared<Ostrel16::FakeGaisanEngine>();
    Design d;

    EngineDesign()
    {
        d.AncEngine = anc;
        d.HanEngine = han;
        d.CostEngine = cost;
        d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
        ResetNewDesign(d);
        anc->calls.clear();
        cost->calls.clear();
    }
    // The names of the anchor engine's calls since the last clear.
    std::vector<std::string> ancCalls() const
    {
        std::vector<std::string> names;
        for (const auto& c : anc->calls)
            names.push_back(c.name);
        return names;
    }
};

// The bytes the writer gives for the design as it stands (on a copy: the writer may set the
// RSI options; a copy shares the design's objects, so it is made from a writable design).
inline QByteArray imageOf(Design copy)
{
    return testsupport::written([&](int16_t fnum) { projectfile::WriteProjectItems(copy, fnum); });
}

// The generated project files and their description.
inline QByteArray fixtureFile(const QString& name)
{
    return testsupport::fixture(QStringLiteral("projectfile/") + name + QStringLiteral(".tw16"));
}

inline const QJsonObject& fixtureInfo(const QString& name)
{
    static const QJsonObject all =
        QJsonDocument::fromJson(testsupport::fixture(QStringLiteral("projectfile/projectfile.json"))).object();
    static std::map<QString, QJsonObject> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, all.value(name).toObject()).first;
    return it->second;
}

// The byte offset of a labelled value of a fixture.
inline qsizetype markOf(const QString& fixture, const QString& label)
{
    const QJsonValue v = fixtureInfo(fixture).value(QStringLiteral("marks")).toObject().value(label);
    EXPECT_TRUE(v.isDouble()) << "no mark " << label.toStdString();
    return static_cast<qsizetype>(v.toInteger());
}

// The save environment whose texts the fixtures hold.
inline projectfile::SaveEnvironment fixtureEnvironment()
{
    projectfile::SaveEnvironment env;
    env.versionText = projectfile::MakeVersionText(16, 1);
    env.osText = QStringLiteral("OS : Ubuntu 24.04 Build: 6.8.0");
    env.memory.loadPercent = 37;
    env.memory.totalBytes = 17179869184LL;
    env.memory.availableBytes = 10737418240LL;
    return env;
}

// Writes `bytes` to a file of the folder and returns its path.
inline QString fileWith(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    testsupport::writeFile(path, bytes);
    return path;
}

// A little-endian value put over the bytes at `offset`.
template <class T> void patch(QByteArray& bytes, qsizetype offset, T value)
{
    bytes.replace(offset, sizeof(T), QByteArray(reinterpret_cast<const char*>(&value), sizeof(T)));
}

} // namespace pftest
