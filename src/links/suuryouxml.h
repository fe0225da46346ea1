#pragma once
// The quantity-condition file of the CAD program: an XML file (CP932) with the anchor's
// surplus length, bond length, load, drilling diameter and tendon names under ANCINFO, and
// one SURYOU_LIST element per anchor type with its count, plate thickness and drilling
// lengths by soil class. The program only reads it: at a CAD hand-over start (tmpVD5.XML of
// the program folder) and when the quantity window receives the path of one.
//
// A file is read whole into SuuryouXmlData first; only a file read without any fault is put
// into the quantity conditions, so a broken file changes nothing. The file must be a regular
// file of at most kSuuryouMaxFileBytes (a FIFO or a device is never opened for reading in a
// way that could block); a document type declaration is refused, so no entity of the file's
// own is ever defined or expanded.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CDataSuuryouJyouken;

namespace ConectXML {

// The most anchor types a file may hand over (the quantity window's grid holds 100 rows).
constexpr int kSuuryouMaxTypes = 100;
// The largest file that is read (4 MiB).
constexpr qint64 kSuuryouMaxFileBytes = qint64(4) * 1024 * 1024;

// One SURYOU_LIST element.
struct SuuryouXmlRow {
    QString AncName;
    int16_t AncHonsuu = 0;
    double HanPlateAtusa = 0;
    // Drilling lengths of the soil classes 1 to 5, as read (not yet rounded).
    std::array<double, 5> Sakukou{};
};

// The content of one file.
struct SuuryouXmlData {
    double yotyou = 0;
    double La = 0;
    float Td = 0;
    double fai = 0;
    QString kouzai;
    QString kouhou;
    QString kikaku;
    QString Yobina;
    // False when the file has no SURYOU_LIST element: the anchor types stay as they are.
    bool HasRows = false;
    std::vector<SuuryouXmlRow> Rows;
};

// Why a file could not be read: the parser's reason (a file that is not well-formed) or a
// fault of its content.
struct SuuryouXmlError {
    bool ParseError = false;
    QString Detail;
};

// Reads the bytes of a whole file. False with the error when the file is not well-formed,
// declares a document type, lacks ANCINFO or one of the children that are read, holds a text
// that is no number of its field's type, holds more than kSuuryouMaxTypes anchor types, or a
// value outside the limits of the quantity window's grid (count 0 to 999, thickness 0 to 9.9,
// drilling lengths 0 to 999.9, name at most 30 characters). Empty texts give the unset values.
bool ParseSuuryouXml(const QByteArray& bytes, SuuryouXmlData& data, SuuryouXmlError& error);

// Puts a file's content into the conditions: the eight ANCINFO fields, and when the file had
// anchor types, the anchor-type list emptied and refilled in file order (the drilling lengths
// stored class by class through SetSakukouList, so classes 1 to 4 keep three decimals and
// class 5 its value as read).
void ApplySuuryouXml(const SuuryouXmlData& data, CDataSuuryouJyouken& target);

// True when `path` names an existing regular file (a symbolic link to one included) of at
// most kSuuryouMaxFileBytes; otherwise false with the reason in `reason`.
bool CheckSuuryouXmlPath(const QString& path, QString* reason = nullptr);
// The bytes of the file, read through the one bounded reader (platform/boundedfile), when
// CheckSuuryouXmlPath holds for the opened file itself; otherwise false with the reason. Never
// blocks on a FIFO or a device.
bool ReadSuuryouXmlBytes(const QString& path, QByteArray& bytes, QString* reason);

// Reads the file into `target`: true when it was read whole and put into `target`; false
// after a message that names the file and the fault, `target` unchanged.
bool ReadSuuryouXml(const QString& path, CDataSuuryouJyouken& target);
// The message of a file that cannot be read: "数量条件ファイル「<path>」を読み込めませんでした。",
// a line feed and the reason.
QString SuuryouXmlFailedText(const QString& path, const QString& reason);
// The notice of a file received whole: "数量条件ファイル「<path>」を受信しました。" and the
// number of anchor types the conditions now hold.
QString SuuryouXmlArrivedText(const QString& path, int anchorTypes);

} // namespace ConectXML
