#include "bridge/model.h"

#include <QApplication>
#include <QMessageBox>

namespace trel {

void showMessage(const char* utf8)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), QString::fromUtf8(utf8),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace trel
