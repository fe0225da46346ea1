#pragma once
// The two dialogs of the single circular slip surface: "単円弧の設定" (frmTanenko), the centre
// and radius of the circle, and "円弧の選択" (frmTanenkoList), the choice of the arc when the
// circle meets the ground line more than twice. Both are modal, open with their top-left
// corner at the given place (twips) and follow ShowForm: values copied in, back only on OK,
// -1 after OK and 0 after Cancel or the window's close box.
#include "section/circleslip.h"

#include <QDialog>
#include <QList>

#include <array>
#include <cstdint>

class NumberBox;
class QPushButton;
class SpreadGrid;

namespace sectionui {

class frmTanenko : public QDialog {
    Q_OBJECT
public:
    explicit frmTanenko(QWidget* parent = nullptr);
    // X, y and R in the three boxes (an empty box for -1E+308); after OK each comes back as
    // its box's value, or -1E+308 for an empty box. No other check is made.
    static int16_t ShowForm(float Ftop, float FLeft, double& X, double& y, double& R, QWidget* parent = nullptr);

    // The values into the boxes, and the boxes' values (-1E+308 for an empty one).
    void load(double X, double y, double R);
    double boxValue(int index) const;

    std::array<NumberBox*, 3> imNumber1{}; // 中心Ｘ, 中心Ｙ, 半径Ｒ
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
};

class frmTanenkoList : public QDialog {
    Q_OBJECT
public:
    explicit frmTanenkoList(QWidget* parent = nullptr);
    // The crossings' X and Y in table order (n of each): the sheet shows n - 1 arcs, arc r
    // from crossing r to crossing r + 1. After OK retIndex is the active row of the sheet.
    static int16_t ShowForm(float Ftop, float FLeft, const QList<double>& retSuberiListX,
                            const QList<double>& retSuberiListY, int16_t& retIndex, QWidget* parent = nullptr);

    void load(const QList<double>& X, const QList<double>& Y);

    SpreadGrid* SprdSuberi = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
};

// The dialog half of what the single circular slip surface needs of the section screen: the
// two dialogs, opened over `owner`. The section screen derives from it and adds its sheet
// and its drawn view.
class TanenkoDialogHost : public circleslip::TanenkoHost {
public:
    explicit TanenkoDialogHost(QWidget* owner) : owner_(owner) {}
    int16_t ShowTanenkoForm(float Ftop, float FLeft, double& X, double& y, double& R) override
    {
        return frmTanenko::ShowForm(Ftop, FLeft, X, y, R, owner_);
    }
    int16_t ShowTanenkoListForm(float Ftop, float FLeft, const QList<double>& retSuberiListX,
                                const QList<double>& retSuberiListY, int16_t& retIndex) override
    {
        return frmTanenkoList::ShowForm(Ftop, FLeft, retSuberiListX, retSuberiListY, retIndex, owner_);
    }

private:
    QWidget* owner_;
};

} // namespace sectionui
