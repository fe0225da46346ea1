#pragma once
// The fonts of the report forms: the names the forms give ("ＭＳ 明朝", "ＭＳ ゴシック" and
// their proportional "Ｐ" variants) stand for the Japanese fonts installed here: IPAex Mincho
// and IPAex Gothic (fonts-ipaexfont), Noto CJK JP (fonts-noto-cjk) where those are missing.
#include <QString>
#include <QStringList>

namespace reports {

// The families to ask for, in order of preference, for a font name of a form. A name that is
// none of the Japanese ones keeps its own family first, then the mincho families.
QStringList ReportFontFamilies(const QString& formFontName);
// Whether the name is a gothic (sans-serif) one.
bool IsGothicFont(const QString& formFontName);

} // namespace reports
