#pragma once
// Answering the toolkit's own file dialog from a test, as a user types the name.
#include <QFileDialog>
#include <QLineEdit>
#include <QString>

namespace testsupport {

// Puts `path` into an open file dialog's name box. The dialog's selectFile leaves the box as it
// is while the box has the keyboard focus, which it gets as soon as the dialog is active, so a
// dialog answered a moment later would accept nothing and stay open; the name is therefore also
// typed into the box.
inline void typeFileName(QFileDialog* dialog, const QString& path)
{
    dialog->selectFile(path);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(path);
}

} // namespace testsupport
