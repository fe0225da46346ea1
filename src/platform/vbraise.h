#pragma once
// The run-time error numbers and the one way to raise an error. The error object that a
// raise throws, and that the windows catch, is in platform/vberror.h.
#include <QString>
#include <cstdint>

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

// Raises the error; an empty description takes the standard text of the number.
[[noreturn]] void raise(int32_t number, const QString& source = {}, const QString& description = {});

} // namespace vb
