#pragma once
// The cost engine's screens on its data files: unit prices ("単価"), material information
// ("材料情報"), the productivity tables ("歩掛") of each method, the conversion of files of an
// older edition, and the explanation of the RSI options. Each table screen edits the values
// and sources of one group of items of the file the cost settings name (costitemsource.h) and
// answers -1 when the file was saved, 0 otherwise.
#include "engines/cost/costitemsource.h"
#include "platform/windowrect.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ostrel16 {
class GaisanEngine;
}

namespace Ostrel16::costui {

// Each screen belongs to `parent` (when given) and opens centred over it, else over `rect`.

// Unit prices: 1 anchors, 2 reaction bodies, 3 others.
int TankaDialog(GaisanEngine& engine, int16_t index, const WindowRect& rect = {}, QWidget* parent = nullptr);
int MaterialInfoDialog(GaisanEngine& engine, const WindowRect& rect = {}, QWidget* parent = nullptr);
// Productivity tables.
int BugakariMlitDialog(GaisanEngine& engine, const WindowRect& rect = {}, QWidget* parent = nullptr);
int BugakariRsiDialog(GaisanEngine& engine, const WindowRect& rect = {}, QWidget* parent = nullptr);
int BugakariSslDialog(GaisanEngine& engine, const WindowRect& rect = {}, QWidget* parent = nullptr);
int BugakariNmDialog(GaisanEngine& engine, const WindowRect& rect = {}, QWidget* parent = nullptr);
int BugakariHanDialog(GaisanEngine& engine, const WindowRect& rect = {}, QWidget* parent = nullptr);
int BugakariMaintDialog(GaisanEngine& engine, const WindowRect& rect = {}, QWidget* parent = nullptr);

// The explanation of the injection-hole types and the number of injections of RSI anchors.
class RsiOptionWindow : public QDialog {
    Q_OBJECT
public:
    explicit RsiOptionWindow(QWidget* parent = nullptr);
};
int RsiOptionDialog(QWidget* parent = nullptr);

// "歩掛・単価ファイルの変換": an older productivity or unit-price file into the current edition.
class ConvertFileWindow : public QDialog {
    Q_OBJECT
public:
    explicit ConvertFileWindow(QWidget* parent = nullptr);
    QLineEdit* sourceEdit() const { return source_; }
    QLineEdit* targetEdit() const { return target_; }
    QPushButton* convertButton() const { return convert_; }
    // Converts; true when the file was written (its message shown).
    bool convert();
    bool converted() const { return converted_; }

private:
    void browse();

    QLineEdit* source_;
    QLineEdit* target_;
    QPushButton* convert_;
    bool converted_ = false;
};
int ConvertFileDialog(const WindowRect& rect = {}, QWidget* parent = nullptr);

} // namespace Ostrel16::costui
