#pragma once
// Helpers of the link tests.
#include "links/trelinlibrary.h"
#include "platform/messages.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace linkstest {

// The path of a generated file below the fixture folder of these tests.
inline QString fixturePath(const QString& name) { return QStringLiteral(TELVOR_FIXTURE_DIR "/links/") + name; }

// The client against the library built beside the tests, shared while a test runs.
struct WithLibrary : ::testing::Test {
    void SetUp() override
    {
        QString error;
        lib = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
        ASSERT_TRUE(lib) << error.toStdString();
        links::TrelInLibrary::setShared(lib);
    }
    void TearDown() override { links::TrelInLibrary::setShared(nullptr); }
    std::shared_ptr<links::TrelInLibrary> lib;
    msg::ScriptedMessages messages;
};

} // namespace linkstest
