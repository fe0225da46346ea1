#pragma once
// Another start that holds a program folder for a while (appfolder::FillLock's lock, taken by a
// process of its own through the system's flock command): what takes the fill lock after it has
// to wait until it lets go.
#include "platform/appfolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>

namespace testsupport {

class FillHolder {
public:
    // Holds `folder` (with a closing "/") for `seconds` from the moment the constructor returns;
    // the file `marker` is written just before the hold ends.
    FillHolder(const QString& folder, const QString& marker, double seconds)
    {
        p_.start(QStringLiteral("flock"), {folder + appfolder::kFillLockName, QStringLiteral("sh"), QStringLiteral("-c"),
                                           QStringLiteral("echo held; sleep %1; echo done > \"$0\"").arg(seconds), marker});
        held_ = p_.waitForStarted(60000) && p_.waitForReadyRead(60000) && p_.readLine().trimmed() == "held";
    }
    ~FillHolder()
    {
        if (!p_.waitForFinished(60000)) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    FillHolder(const FillHolder&) = delete;
    FillHolder& operator=(const FillHolder&) = delete;

    bool held() const { return held_; }

private:
    QProcess p_;
    bool held_ = false;
};

} // namespace testsupport
