#pragma once
// The grid of the fifteen safety factors of the limit-state check: one row per factor with
// its caption and value. Used by the reaction-body settings and by the safety-factor screen.
#include "engines/reaction/settingsmodel.h"

#include <QWidget>

class SpreadGrid;

namespace Pavek16::ui {

class GammaGrid : public QWidget {
    Q_OBJECT
public:
    explicit GammaGrid(QWidget* parent = nullptr);

    void setForm(const GammaForm& form);
    GammaForm form() const;
    // Makes a cell of the form current and gives the grid the focus.
    void focusCell(int cell);
    SpreadGrid* grid() const { return grid_; }

signals:
    void changed();

private:
    SpreadGrid* grid_;
};

} // namespace Pavek16::ui
