#pragma once
// Helpers of the tests of older project files: the generated files of each version family and
// a load of one of them into a design on the scripted engines.
#include "projectfile_support.h"

#include "platform/messages.h"

namespace pftest {

inline QByteArray oldFixture(const QString& name)
{
    return testsupport::fixture(QStringLiteral("oldproject/") + name + QStringLiteral(".tw"));
}

inline QJsonObject oldFixtureInfo(const QString& name)
{
    static const QJsonObject all =
        QJsonDocument::fromJson(testsupport::fixture(QStringLiteral("oldproject/oldproject.json"))).object();
    return all.value(name).toObject();
}

// Loads `bytes` as a file into `e.d`; the messages shown are recorded in `messages`.
inline projectfile::LoadResult loadBytes(EngineDesign& e, const QByteArray& bytes, msg::ScriptedMessages& messages,
                                         const projectfile::LoadHooks& hooks = {})
{
    QTemporaryDir dir;
    const QString path = fileWith(dir, QStringLiteral("old.tw15"), bytes);
    (void)messages;
    return projectfile::Load_AncFile(e.d, path, hooks);
}

// The texts of the recorded messages.
inline QStringList texts(const msg::ScriptedMessages& messages)
{
    QStringList out;
    for (const auto& r : messages.calls())
        out << r.text;
    return out;
}

} // namespace pftest
