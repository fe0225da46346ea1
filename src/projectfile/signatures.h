#pragma once
// The signatures of the project file: the 64 ASCII characters at its start that name the
// program version that wrote it, the single-precision version number each stands for, and the
// predicates by which every reader decides what a file holds.
#include <QByteArray>

#include <cstdint>

namespace projectfile {

constexpr int kSignatureBytes = 64;

// The accepted versions in their order.
enum class FileVersion : int8_t {
    Unknown = -1,
    V100, V202, VB3002, V302, V400, V500, V600, V603, V7002, V8001, V8002, V8041, V900, V902,
    V10000, V11004, V11021, V12001, V13001, V13002, V13010, V13030, V14001, V14021, V15002, V1600,
};

// The signature text of an accepted version (64 bytes).
QByteArray signatureOf(FileVersion version);
// The signature this program writes.
inline QByteArray currentSignature() { return signatureOf(FileVersion::V1600); }

// The accepted version whose signature is exactly `signature` (all 64 bytes), else Unknown.
FileVersion versionOf(const QByteArray& signature);

// The version number every reader goes by (AncFileVersion): 11.02 for all signatures up to
// 11.021, then 12, 13, 13.002, 13.01, 13.03, 14.01, 14.02, 15 and 16; 0 for any other text.
float GetAncFileVersion(const QByteArray& signature);

// After X: the signature is none of the accepted signatures from 1.00 up to and including X
// (so also true for a text that is no accepted signature).
bool IsSigAfter400(const QByteArray& signature);
bool IsSigAfter500(const QByteArray& signature);
bool IsSigAfter7002(const QByteArray& signature);
bool IsSigAfter8041(const QByteArray& signature);
bool IsSigAfter900(const QByteArray& signature);
bool IsSigAfter902(const QByteArray& signature);
bool IsSigAfter10000(const QByteArray& signature);
bool IsSigAfter11004(const QByteArray& signature);
bool IsSigAfter11021(const QByteArray& signature);
bool IsSigAfter12001(const QByteArray& signature);
bool IsSigAfter13030(const QByteArray& signature);
bool IsSigAfter14001(const QByteArray& signature);
bool IsSigAfter14021(const QByteArray& signature);
// After 14.021 and not 15.002: the current version only (and any unknown text).
bool IsSigAfter15002(const QByteArray& signature);
// Exactly 12.001; exactly 13.001 or 13.002.
bool IsSigV12001(const QByteArray& signature);
bool IsSigV13001Or13002(const QByteArray& signature);

} // namespace projectfile
