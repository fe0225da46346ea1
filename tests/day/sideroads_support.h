#pragma once
// What the side roads of the day need besides the day's rig.
#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace sideroads {

// Web addresses the program asks the desktop to open, caught: no browser is started.
class WebCatcher : public QObject {
    Q_OBJECT
public:
    WebCatcher()
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~WebCatcher() override
    {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

} // namespace sideroads
