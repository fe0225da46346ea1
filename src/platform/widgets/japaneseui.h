#pragma once
// The program speaks Japanese whatever the locale of the machine: Qt's own texts (standard
// buttons, the right-click menus of text boxes, the colour and file dialogs) come from Qt's
// Japanese translations, and every widget draws with a Japanese font, so that kanji keep their
// Japanese glyph forms (a font picked for a Chinese locale draws some of them in Chinese forms).
// The program calls installJapaneseUi once at start-up, the window tests before they run.
#include <QString>
#include <QStringList>

class QApplication;

namespace jpui {

// The Japanese font families asked for, in order of preference (both ship as Debian packages
// that the set-up installs: fonts-noto-cjk and fonts-ipaexfont).
const QStringList& fontFamilies();

struct JapaneseUi {
    bool translations = false; // Qt's Japanese translations are loaded
    QString fontFamily;        // the family the application draws with; empty when none is installed
};

// Loads Qt's Japanese translations into the application with the few texts of the file dialogs
// that they lack (once; a second call changes nothing), makes Japanese the default language
// (the system's descriptions of file types), has the file and colour dialogs drawn by Qt (not
// by the desktop, whose dialogs follow its own language) and makes the first installed family of fontFamilies() the application's font at its
// present size. Says what could be installed: a missing translation file or font leaves Qt's
// defaults.
JapaneseUi installJapaneseUi(QApplication& app);

} // namespace jpui
