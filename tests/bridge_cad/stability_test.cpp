// Stability documents: recognised by version and signature, never read; the exports answer
// failure with the messages the user needs, and write nothing they should not.
#include "bridge_cad_support.h"
#include "bridge/stability.h"

#include "platform/messages.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace trelstab;
using cadtest::fixturePath;

namespace {

struct ModelReset {
    ~ModelReset()
    {
        setStabilityModel({});
        setDocumentPathChooser(nullptr);
    }
};

} // namespace

TEST(StabilityDocument, SignatureMustBeExact)
{
    struct Case {
        const char* file;
        DocumentKind kind;
        int32_t version;
    };
    const Case cases[] = {
        {"doc_v440.qw7", DocumentKind::Document, 440},      {"doc_unicode.qw6", DocumentKind::Document, 370},
        {"doc_one_off.qw7", DocumentKind::NotADocument, 0}, {"doc_trailing.qw7", DocumentKind::NotADocument, 0},
        {"doc_short.qw7", DocumentKind::Unreadable, 0},     {"no_such.qw7", DocumentKind::Unreadable, 0},
        {"section.dxf", DocumentKind::NotADocument, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 0;
        EXPECT_EQ(inspectDocument(fixturePath(c.file), &v), c.kind) << c.file;
        EXPECT_EQ(v, c.version) << c.file;
    }
}

TEST(StabilityDocument, OpenSelectExplainsAndAnswersZero)
{
    ModelReset reset;
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"doc_one_off.qw7", "VorarIDOファイルの読み込みに失敗しました。"},
        {"doc_v440.qw7", "このVorarIDOファイル（データバージョン440）の断面データは、このプログラムでは読み込めません。"},
    };
    for (const Case& c : cases) {
        const QString path = fixturePath(c.file);
        setDocumentPathChooser([path] { return path; });
        msg::ScriptedMessages messages;
        char buffer[8] = "unused";
        EXPECT_EQ(TrelIn_OpenSelect(buffer), 0);
        EXPECT_STREQ(buffer, "unused");
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.startsWith(QString::fromUtf8(c.message)))
            << messages.calls()[0].text.toStdString();
        // The library's own copy of the messages is titled as the program's boxes are.
        EXPECT_EQ(messages.calls()[0].title, QStringLiteral("TELVOR Version16"));
        EXPECT_EQ(TrelIn_Load(path.toLocal8Bit().constData()), 0);
    }
    setDocumentPathChooser([] { return QString(); });
    msg::ScriptedMessages messages;
    EXPECT_EQ(TrelIn_OpenSelect(nullptr), 0); // cancelled: no message
    EXPECT_TRUE(messages.calls().empty());
}

TEST(StabilityDocument, CasePacIsWrittenOnlyWithACurrentCaseAndWithinItsFields)
{
    ModelReset reset;
    unsigned char pac[330];
    std::memset(pac, 0xAB, sizeof pac);
    TrelIn_GetCasePac(reinterpret_cast<TrelCasePac*>(pac)); // no model
    EXPECT_EQ(pac[0], 0xAB);

    bool hasCase = false;
    setStabilityModel({[] { return true; },
                       [&hasCase](QString& name) {
                           name = QStringLiteral("ケース") + QString(60, QChar(u'長'));
                           return hasCase;
                       },
                       {},
                       {},
                       {}});
    TrelIn_GetCasePac(reinterpret_cast<TrelCasePac*>(pac)); // a model without a case
    EXPECT_EQ(pac[0], 0xAB);
    hasCase = true;
    TrelIn_GetCasePac(reinterpret_cast<TrelCasePac*>(pac));
    // The name is cut at a character boundary within 81 bytes: 3 + 37 characters of 2 bytes.
    const char* name = reinterpret_cast<const char*>(pac);
    EXPECT_EQ(std::strlen(name), 80u);
    EXPECT_EQ(pac[81], 0xAB); // the byte behind the terminator is the caller's
    EXPECT_EQ(pac[82], 0);    // empty survey line name
    EXPECT_EQ(pac[246], 0xAB); // padding untouched
    for (int i = 248; i < 320; ++i)
        EXPECT_EQ(pac[i], 0) << i;
    for (int i = 320; i < 330; ++i)
        EXPECT_EQ(pac[i], 0xAB) << i; // nothing behind the record

    char site[4] = "abc";
    TrelIn_GetMainName(site);
    EXPECT_STREQ(site, "");
}
