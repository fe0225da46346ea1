#include "projectfile/signatures.h"

#include <array>

namespace projectfile {

namespace {

struct Accepted {
    const char* text;
    float version;
};

// In the order of FileVersion. Note the spacing: "WindowsB3.002UsrData" has no blanks, three-
// decimal versions have no blank before "UsrData", and from 10.000 on "(c)" runs into the year.
constexpr std::array<Accepted, 26> kAccepted{{
    {"TELVOR for Windows 1.00 UsrData (c) 1999 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 2.02 UsrData (c) 2001 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for WindowsB3.002UsrData (c) 2002 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 3.02 UsrData (c) 2002 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 4.00 UsrData (c) 2003 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 5.00 UsrData (c) 2004 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 6.00 UsrData (c) 2005 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 6.03 UsrData (c) 2006 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 7.002UsrData (c) 2006 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 8.001UsrData (c) 2007 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 8.002UsrData (c) 2007 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 8.041UsrData (c) 2008 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 9.00 UsrData (c) 2008 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 9.02 UsrData (c) 2009 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 10.000UsrData (c)2009 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 11.004UsrData (c)2011 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 11.021UsrData (c)2011 ZUVEN Development Corp.", 11.02f},
    {"TELVOR for Windows 12.001UsrData (c)2012 ZUVEN Development Corp.", 12.0f},
    {"TELVOR for Windows 13.001UsrData (c)2014 ZUVEN Development Corp.", 13.0f},
    {"TELVOR for Windows 13.002UsrData (c)2014 ZUVEN Development Corp.", 13.002f},
    {"TELVOR for Windows 13.010UsrData (c)2014 ZUVEN Development Corp.", 13.01f},
    {"TELVOR for Windows 13.030UsrData (c)2014 ZUVEN Development Corp.", 13.03f},
    {"TELVOR for Windows 14.001UsrData (c)2016 ZUVEN Development Corp.", 14.01f},
    {"TELVOR for Windows 14.021UsrData (c)2017 ZUVEN Development Corp.", 14.02f},
    {"TELVOR for Windows 15.002UsrData (c)2017 ZUVEN Development Corp.", 15.0f},
    {"TELVOR for Windows 16.00 UsrData (c)2021 ZUVEN Development Corp.", 16.0f},
}};

static_assert(static_cast<size_t>(FileVersion::V1600) + 1 == kAccepted.size());

// True for every accepted version after `last`, and for a text that is none of them.
bool after(const QByteArray& signature, FileVersion last)
{
    const FileVersion v = versionOf(signature);
    return v == FileVersion::Unknown || v > last;
}

} // namespace

QByteArray signatureOf(FileVersion version)
{
    if (version == FileVersion::Unknown)
        return {};
    return QByteArray(kAccepted[static_cast<size_t>(version)].text);
}

FileVersion versionOf(const QByteArray& signature)
{
    if (signature.size() != kSignatureBytes)
        return FileVersion::Unknown;
    for (size_t i = 0; i < kAccepted.size(); ++i)
        if (signature == kAccepted[i].text)
            return static_cast<FileVersion>(i);
    return FileVersion::Unknown;
}

float GetAncFileVersion(const QByteArray& signature)
{
    const FileVersion v = versionOf(signature);
    return v == FileVersion::Unknown ? 0.0f : kAccepted[static_cast<size_t>(v)].version;
}

bool IsSigAfter400(const QByteArray& s) { return after(s, FileVersion::V400); }
bool IsSigAfter500(const QByteArray& s) { return after(s, FileVersion::V500); }
bool IsSigAfter7002(const QByteArray& s) { return after(s, FileVersion::V7002); }
bool IsSigAfter8041(const QByteArray& s) { return after(s, FileVersion::V8041); }
bool IsSigAfter900(const QByteArray& s) { return after(s, FileVersion::V900); }
bool IsSigAfter902(const QByteArray& s) { return after(s, FileVersion::V902); }
bool IsSigAfter10000(const QByteArray& s) { return after(s, FileVersion::V10000); }
bool IsSigAfter11004(const QByteArray& s) { return after(s, FileVersion::V11004); }
bool IsSigAfter11021(const QByteArray& s) { return after(s, FileVersion::V11021); }
bool IsSigAfter12001(const QByteArray& s) { return after(s, FileVersion::V12001); }
bool IsSigAfter13030(const QByteArray& s) { return after(s, FileVersion::V13030); }
bool IsSigAfter14001(const QByteArray& s) { return after(s, FileVersion::V14001); }
bool IsSigAfter14021(const QByteArray& s) { return after(s, FileVersion::V14021); }

bool IsSigAfter15002(const QByteArray& s)
{
    return after(s, FileVersion::V14021) && versionOf(s) != FileVersion::V15002;
}

bool IsSigV12001(const QByteArray& s) { return versionOf(s) == FileVersion::V12001; }

bool IsSigV13001Or13002(const QByteArray& s)
{
    const FileVersion v = versionOf(s);
    return v == FileVersion::V13001 || v == FileVersion::V13002;
}

} // namespace projectfile
