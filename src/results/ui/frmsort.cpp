/*
 * Builds the sort dialog for the calculation results and keeps its controls in step with a
 * results::SortDialog, which holds the choices while the dialog is open. A change in a box or an
 * option goes straight into logic_; at the start and after a reset, showChoices() copies logic_
 * back into the controls with showing_ set, so that the copying is not taken for input. The
 * project's sort keys are handed to logic_.Accept() on OK only.
 */
#include "results/ui/frmsort.h"

#include "model/design.h"
#include "platform/widgets/screenkit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace resultsui {

namespace {

// A push button inside a QDialog starts as auto-default and would take Enter when focused, so both
// flags are cleared here and the constructor then makes Command1 the default.
QPushButton* sortButton(const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

frmSort::frmSort(Design& d, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      d_(d), logic_(d)
{
    setWindowTitle(QStringLiteral("計算結果の並べ替え"));
    setModal(true);
    auto* v = new QVBoxLayout(this);
    const QString captions[3] = {QStringLiteral("最優先されるキー"), QStringLiteral("２番目に優先されるキー"),
                                 QStringLiteral("３番目に優先されるキー")};
    for (int k = 0; k < 3; ++k) {
        const size_t i = static_cast<size_t>(k);
        Frame1[i] = new QGroupBox(captions[k], this);
        auto* row = new QHBoxLayout(Frame1[i]);
        Combo1[i] = new QComboBox(Frame1[i]);
        for (const results::SortKeyItem& item : logic_.Items)
            Combo1[i]->addItem(item.Text, static_cast<int>(item.Key));
        // The drop-down shows every item at once.
        Combo1[i]->setMaxVisibleItems(Combo1[i]->count());
        Combo1[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        row->addWidget(Combo1[i], 1);
        auto* group = new QButtonGroup(Frame1[i]);
        sortkey[i][0] = new QRadioButton(QStringLiteral("昇順"), Frame1[i]);
        sortkey[i][1] = new QRadioButton(QStringLiteral("降順"), Frame1[i]);
        for (int o = 0; o < 2; ++o) {
            group->addButton(sortkey[i][static_cast<size_t>(o)], o);
            row->addWidget(sortkey[i][static_cast<size_t>(o)]);
        }
        v->addWidget(Frame1[i]);
        // setCurrentIndex() in showChoices() emits this signal too; without the guard, showing the
        // choices would feed them back through SelectItem().
        connect(Combo1[i], &QComboBox::currentIndexChanged, this, [this, k](int position) {
            if (!showing_)
                logic_.SelectItem(k, position);
        });
        connect(group, &QButtonGroup::idClicked, this, [this, k](int order) {
            if (!showing_)
                logic_.SetDirection(k, static_cast<int16_t>(order));
        });
    }
    auto* buttons = new QHBoxLayout;
    CmdDefault = sortButton(QStringLiteral("初期値に戻す"), this);
    Command1 = sortButton(QStringLiteral("OK"), this);
    Command1->setDefault(true); // Enter in a list or on an option takes the keys
    Command2 = sortButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(CmdDefault);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    v->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdDefault, &QPushButton::clicked, this, [this] {
        logic_.Defaults();
        showChoices();
    });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { reject(); });
    showChoices();
}

void frmSort::showChoices()
{
    showing_ = true;
    for (size_t k = 0; k < 3; ++k) {
        Combo1[k]->setCurrentIndex(logic_.Selected[k]);
        // Order 0 checks the ascending option and any other value the descending one; the group
        // ids 0 and 1 send the same two values to SetDirection().
        sortkey[k][logic_.Orders[k] == 0 ? 0 : 1]->setChecked(true);
    }
    showing_ = false;
}

void frmSort::Command1_Click()
{
    logic_.Accept(d_.Results.KekkaSortKeys);
    accept();
}

int16_t frmSort::ShowForm()
{
    // Cleared before each run, so that cancelling does not return the result of an earlier OK.
    logic_.Result = 0;
    tablekit::placeOver(this, {});
    exec();
    return logic_.Result;
}

} // namespace resultsui
