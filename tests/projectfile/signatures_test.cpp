// The signatures of the project file: version numbers and the predicates the readers use.
#include "projectfile/signatures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace projectfile;

struct Sig {
    const char* label;
    const char* text;
    float version;
};

// Written out here from the format table, not taken from the code.
const Sig kSigs[] = {
    {"1.00", "TELVOR for Windows 1.00 UsrData (c) 1999 ZUVEN Development Corp.", 11.02f},
    {"2.02", "TELVOR for Windows 2.02 UsrData (c) 2001 ZUVEN Development Corp.", 11.02f},
    {"B3.002", "TELVOR for WindowsB3.002UsrData (c) 2002 ZUVEN Development Corp.", 11.02f},
    {"3.02", "TELVOR for Windows 3.02 UsrData (c) 2002 ZUVEN Development Corp.", 11.02f},
    {"4.00", "TELVOR for Windows 4.00 UsrData (c) 2003 ZUVEN Development Corp.", 11.02f},
    {"5.00", "TELVOR for Windows 5.00 UsrData (c) 2004 ZUVEN Development Corp.", 11.02f},
    {"6.00", "TELVOR for Windows 6.00 UsrData (c) 2005 ZUVEN Development Corp.", 11.02f},
    {"6.03", "TELVOR for Windows 6.03 UsrData (c) 2006 ZUVEN Development Corp.", 11.02f},
    {"7.002", "TELVOR for Windows 7.002UsrData (c) 2006 ZUVEN Development Corp.", 11.02f},
    {"8.001", "TELVOR for Windows 8.001UsrData (c) 2007 ZUVEN Development Corp.", 11.02f},
    {"8.002", "TELVOR for Windows 8.002UsrData (c) 2007 ZUVEN Development Corp.", 11.02f},
    {"8.041", "TELVOR for Windows 8.041UsrData (c) 2008 ZUVEN Development Corp.", 11.02f},
    {"9.00", "TELVOR for Windows 9.00 UsrData (c) 2008 ZUVEN Development Corp.", 11.02f},
    {"9.02", "TELVOR for Windows 9.02 UsrData (c) 2009 ZUVEN Development Corp.", 11.02f},
    {"10.000", "TELVOR for Windows 10.000UsrData (c)2009 ZUVEN Development Corp.", 11.02f},
    {"11.004", "TELVOR for Windows 11.004UsrData (c)2011 ZUVEN Development Corp.", 11.02f},
    {"11.021", "TELVOR for Windows 11.021UsrData (c)2011 ZUVEN Development Corp.", 11.02f},
    {"12.001", "TELVOR for Windows 12.001UsrData (c)2012 ZUVEN Development Corp.", 12.0f},
    {"13.001", "TELVOR for Windows 13.001UsrData (c)2014 ZUVEN Development Corp.", 13.0f},
    {"13.002", "TELVOR for Windows 13.002UsrData (c)2014 ZUVEN Development Corp.", 13.002f},
    {"13.010", "TELVOR for Windows 13.010UsrData (c)2014 ZUVEN Development Corp.", 13.01f},
    {"13.030", "TELVOR for Windows 13.030UsrData (c)2014 ZUVEN Development Corp.", 13.03f},
    {"14.001", "TELVOR for Windows 14.001UsrData (c)2016 ZUVEN Development Corp.", 14.01f},
    {"14.021", "TELVOR for Windows 14.021UsrData (c)2017 ZUVEN Development Corp.", 14.02f},
    {"15.002", "TELVOR for Windows 15.002UsrData (c)2017 ZUVEN Development Corp.", 15.0f},
    {"16.00", "TELVOR for Windows 16.00 UsrData (c)2021 ZUVEN Development Corp.", 16.0f},
};

int indexOf(const char* label)
{
    for (size_t i = 0; i < std::size(kSigs); ++i)
        if (std::string(kSigs[i].label) == label)
            return static_cast<int>(i);
    ADD_FAILURE() << label;
    return -1;
}

TEST(Signatures, EveryAcceptedSignatureGivesItsSinglePrecisionVersion)
{
    for (const Sig& s : kSigs) {
        SCOPED_TRACE(s.label);
        const QByteArray text(s.text);
        ASSERT_EQ(text.size(), 64);
        // Compared as Singles: 14.021 reads 14.02, 10.000 reads 11.02.
        EXPECT_EQ(GetAncFileVersion(text), s.version);
        EXPECT_NE(versionOf(text), FileVersion::Unknown);
        EXPECT_EQ(signatureOf(versionOf(text)), text);
    }
    EXPECT_EQ(currentSignature(), QByteArray(kSigs[25].text));
}

TEST(Signatures, TextsThatAreNoAcceptedSignatureGiveZero)
{
    const QByteArray v16(kSigs[25].text);
    QByteArray lower = v16;
    lower[0] = 't';
    const QByteArray known105("TELVOR for Windows 1.05 UsrData (c) 2000 ZUVEN Development Corp.");
    const QByteArray known11000("TELVOR for Windows 11.000UsrData (c)2010 ZUVEN Development Corp.");
    for (const QByteArray& text : {QByteArray(), v16.left(63), v16 + ' ', lower, known105, known11000,
                                   QByteArray(64, '\0')}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(GetAncFileVersion(text), 0.0f);
        EXPECT_EQ(versionOf(text), FileVersion::Unknown);
    }
}

TEST(Signatures, AfterPredicatesAreTrueForEveryLaterVersionAndForUnknownTexts)
{
    struct Pred {
        bool (*fn)(const QByteArray&);
        const char* last;
    };
    const Pred preds[] = {
        {IsSigAfter400, "4.00"},     {IsSigAfter500, "5.00"},     {IsSigAfter7002, "7.002"},
        {IsSigAfter8041, "8.041"},   {IsSigAfter900, "9.00"},     {IsSigAfter902, "9.02"},
        {IsSigAfter10000, "10.000"}, {IsSigAfter11004, "11.004"}, {IsSigAfter11021, "11.021"},
        {IsSigAfter12001, "12.001"}, {IsSigAfter13030, "13.030"}, {IsSigAfter14001, "14.001"},
        {IsSigAfter14021, "14.021"},
    };
    for (const Pred& p : preds) {
        const int last = indexOf(p.last);
        for (int i = 0; i < static_cast<int>(std::size(kSigs)); ++i) {
            SCOPED_TRACE(std::string(p.last) + " / " + kSigs[i].label);
            EXPECT_EQ(p.fn(QByteArray(kSigs[i].text)), i > last);
        }
        EXPECT_TRUE(p.fn(QByteArray("not a signature")));
    }
}

TEST(Signatures, ExactAndCurrentVersionPredicates)
{
    for (const Sig& s : kSigs) {
        SCOPED_TRACE(s.label);
        const QByteArray text(s.text);
        const std::string label = s.label;
        EXPECT_EQ(IsSigAfter15002(text), label == "16.00");
        EXPECT_EQ(IsSigV12001(text), label == "12.001");
        EXPECT_EQ(IsSigV13001Or13002(text), label == "13.001" || label == "13.002");
    }
    EXPECT_TRUE(IsSigAfter15002(QByteArray("unknown")));
    EXPECT_FALSE(IsSigV12001(QByteArray("unknown")));
}

} // namespace
