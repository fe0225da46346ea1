#pragma once
// Text inside the program is UTF-8 (QString); files and records hold Windows-31J bytes.
// Every conversion between the two goes through here.
#include <QByteArray>
#include <QString>

namespace cp932 {

// UTF-8 → CP932 bytes. A character that CP932 cannot hold becomes "?" (as the system's
// ANSI conversion does), so the byte count of the result is what a file would hold.
QByteArray fromUnicode(const QString& text);

// CP932 bytes → text. Invalid byte sequences become U+FFFD and never fail (an unassigned
// double-byte pair becomes one U+FFFD). Every byte the Windows code page maps comes back
// unchanged through fromUnicode, including 0x80, 0xA0 and 0xFD to 0xFF.
QString toUnicode(const QByteArray& bytes);
QString toUnicode(const char* bytes, qsizetype length);

// Number of CP932 bytes of the text (a double-byte character counts 2).
qsizetype byteLength(const QString& text);

} // namespace cp932
