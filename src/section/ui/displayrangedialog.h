#pragma once
// The display-range dialog "表示範囲の設定": the ends of the display range, the axis and
// grid switches, the grid intervals and the intervals of the axis numbers. Works on a copy
// of the record; OK puts the copy back, cancel leaves the record as it was.
#include "records/designrecords.h"

#include <QDialog>

class NumberBox;
class QCheckBox;

class DisplayRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DisplayRangeDialog(QWidget* parent = nullptr);

    // Shows the dialog modally on `range`: -1 after OK (the record replaced), 0 after cancel.
    int ShowForm(ViewSettingsRecord& range);

    // Loads the copy into the boxes (ShowForm does it; tests drive the boxes afterwards).
    void load(const ViewSettingsRecord& range);
    const ViewSettingsRecord& working() const { return work_; }
    // OK: refuses a zero width, height or interval with a message and stays open.
    void okClicked();

    NumberBox* xFrom = nullptr;
    NumberBox* xTo = nullptr;
    NumberBox* yFrom = nullptr;
    NumberBox* yTo = nullptr;
    NumberBox* width = nullptr;
    NumberBox* height = nullptr;
    QCheckBox* axisFlag = nullptr;
    QCheckBox* gridFlag = nullptr;
    NumberBox* gridX = nullptr;
    NumberBox* gridY = nullptr;
    NumberBox* numberX = nullptr;
    NumberBox* numberY = nullptr;

private:
    void readEnds();
    ViewSettingsRecord work_;
};
