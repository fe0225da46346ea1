#pragma once
// The one run-time error of the program: a number, a source and a description, as the
// data classes and the platform layers raise it and the windows turn it into a message.
#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace vb {

enum ErrNumber : int32_t {
    ErrOverflow = 6,
    ErrSubscript = 9,
    ErrTypeMismatch = 13,
    ErrBadFileNumber = 52,
    ErrFileNotFound = 53,
    ErrBadFileMode = 54,
    ErrFileAlreadyOpen = 55,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrBadRecordNumber = 63,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrInvalidProcedureCall = 5,
    ErrSecondInstance = -2147220504, // object-error base -2147221504 + 1000
};

class VbError : public std::exception {
public:
    VbError(int32_t number, QString source = {}, QString description = {});

    int32_t number() const noexcept { return number_; }
    const QString& source() const noexcept { return source_; }
    const QString& description() const noexcept { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    QString source_;
    QString description_;
    std::string what_;
};

// The standard text of a run-time error number (the system's Japanese error texts).
QString standardDescription(int32_t number);

// Raises the error; an empty description takes the standard text of the number.
[[noreturn]] void raise(int32_t number, const QString& source = {}, const QString& description = {});

} // namespace vb
