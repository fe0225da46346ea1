#pragma once
// DkFileIO: typed reads and the text field at the current position of an open file
// (a file number of vb::FileTable). One program-wide instance, reached by instance();
// constructing a second one raises -2147220504 with the class name as source.
#include "platform/vbfile.h"

#include <QString>

#include <cstdint>

class DkFileIO {
public:
    static DkFileIO& instance();
    DkFileIO(); // raises when an instance exists already
    ~DkFileIO();
    DkFileIO(const DkFileIO&) = delete;
    DkFileIO& operator=(const DkFileIO&) = delete;

    int32_t GetFileLong(int16_t fileNumber) const { return vb::File(fileNumber).readInt32(); }
    int16_t GetFileInt(int16_t fileNumber) const { return vb::File(fileNumber).readInt16(); }
    vb::Currency GetFileCur(int16_t fileNumber) const { return vb::File(fileNumber).readCurrency(); }
    double GetFileDbl(int16_t fileNumber) const { return vb::File(fileNumber).readDouble(); }
    int16_t GetFileBool(int16_t fileNumber) const { return vb::File(fileNumber).readBool(); }
    // 16-bit byte count, then the CP932 bytes. Past the end or a negative count: error 62.
    QString GetFileStr(int16_t fileNumber) const { return vb::File(fileNumber).readText(); }
    // Error 6, before anything is written, when the CP932 form is over 32767 bytes.
    void PutFileStr(int16_t fileNumber, const QString& str) const { vb::File(fileNumber).writeText(str); }
};
