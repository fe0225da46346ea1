#pragma once
// The one run-time error of the program: a number, a source and a description, as the
// data classes and the platform layers raise it (platform/vbraise.h) and the windows turn it
// into a message.
#include "platform/vbraise.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace vb {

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

} // namespace vb
